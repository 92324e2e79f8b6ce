#pragma once

// The parameter hint: a small window above the call that shows the hint lines of the code
// manager, drawing their \color{...} and \style{B+}/\style{B-} commands, with the current
// argument's part in bold.

#include "codeintel/insight/CodeParamHint.h"

#include <QWidget>

class QsciScintilla;

class TCodeParamHintWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Margin = 3;

    explicit TCodeParamHintWindow(QWidget *parent = nullptr);

    // Shows the result for the editor (hides when it may not show). Unless the completion list
    // stands above the caret, the hint stands above the call.
    void ShowHint(const TCodeParamHintResult &result, QsciScintilla *editor, bool listAbove);
    const TCodeParamHintResult &Result() const { return FResult; }

    // A line as runs of text with their colour and weight, as drawn.
    struct TRun
    {
        QString Text;
        QColor Colour;
        bool Bold = false;
    };
    static QList<TRun> LineRuns(const QString &line, int boldIndex);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TCodeParamHintResult FResult;
};

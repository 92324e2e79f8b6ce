#pragma once

#include <QObject>

class QLabel;
class QStatusBar;

// The main window's status bar: the caret position, the modified mark, the line ending and
// encoding, the active document's folder, the PHP error of the live check and the project. The
// document windows and the commands write it through these setters; its labels stay its own.
class TMainStatusBar : public QObject
{
    Q_OBJECT

public:
    // Makes the labels on the bar (the project at the right, the rest from the left).
    explicit TMainStatusBar(QStatusBar *bar);

    void SetPosition(int line, int column);
    void SetModified(bool modified);
    void SetEncoding(const QString &text);
    // The folder of the active document (shown with a leading space).
    void SetInfo(const QString &text);
    // The info label's hint; with a link, the hand cursor too (else the arrow).
    void SetInfoHint(const QString &hint);
    void SetInfoLink(const QString &hint, bool link);
    // The PHP error of the live check at a 1-based line; ClearSyntaxError removes it.
    void SetSyntaxError(int line, const QString &message);
    void ClearSyntaxError();
    bool HasSyntaxError() const;
    // The project's title and hint, and whether the active document lies in it (then blue).
    void SetProject(const QString &title, const QString &hint);
    void SetProjectHint(const QString &hint);
    void SetProjectInside(bool inside);
    QString ProjectTitle() const;
    // Shows the project's hint at the label, as a click on it does.
    void ShowProjectHint();
    // The project and info labels as clickable (the project bold, both with a hand cursor).
    void MakeClickable(const QString &projectHint);
    // Shown while documents are open, cleared when the last one closes.
    void ShowDocumentLabels();
    void ClearDocumentLabels();

signals:
    void syntaxErrorClicked();
    void projectClicked();
    void infoClicked();
    void infoHovered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStatusBar *FBar;
    QLabel *FPosition;
    QLabel *FModified;
    QLabel *FEncoding;
    QLabel *FInfo;
    QLabel *FSyntaxError;
    QLabel *FProject;
};

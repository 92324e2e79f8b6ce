#pragma once

#include "codeintel/beautifier/uWebCodeFormat.h"

class QsciScintilla;

// A code editor as the beautifier reads and writes it: its lines and line break, the caret and
// the first visible line, and the whole text replaced as one undoable edit.
class TCodeFormatEditor : public ICodeFormatEditor
{
public:
    explicit TCodeFormatEditor(QsciScintilla *editor) : FEditor(editor) {}

    QStringList Lines() const override;
    QString LineBreak() const override;
    int CaretLine() const override;
    int CaretChar() const override;
    int TopLine() const override;
    void ReplaceText(const QString &text, bool asEdit) override;
    void SetCaret(int line, int ch) override;
    void SetTopLine(int line) override;

private:
    QsciScintilla *FEditor;
};

/*
 * Adapts a QsciScintilla editor to the interface the code formatter works with. Lines and columns
 * count from 1 on this side and from 0 in the editor, so the getters add 1 and the setters take it
 * off.
 */
#include "codeintel/beautifier/ui/uCodeFormatEditor.h"

#include "syntax/WebLineSource.h"

#include <Qsci/qsciscintilla.h>

QStringList TCodeFormatEditor::Lines() const
{
    return TWebLineList::SplitLines(FEditor->text());
}

QString TCodeFormatEditor::LineBreak() const
{
    switch (FEditor->eolMode()) {
    case QsciScintilla::EolWindows:
        return QStringLiteral("\r\n");
    case QsciScintilla::EolMac:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\n");
    }
}

int TCodeFormatEditor::CaretLine() const
{
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    return line + 1;
}

int TCodeFormatEditor::CaretChar() const
{
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    return index + 1;
}

int TCodeFormatEditor::TopLine() const
{
    return FEditor->firstVisibleLine() + 1;
}

// As an edit, the replacement is grouped into one undo step, so a single undo brings the old text
// back. Otherwise setText clears the undo history.
void TCodeFormatEditor::ReplaceText(const QString &text, bool asEdit)
{
    if (!asEdit) {
        FEditor->setText(text);
        return;
    }
    FEditor->beginUndoAction();
    FEditor->selectAll();
    FEditor->replaceSelectedText(text);
    FEditor->endUndoAction();
}

void TCodeFormatEditor::SetCaret(int line, int ch)
{
    FEditor->setCursorPosition(qMax(line, 1) - 1, qMax(ch, 1) - 1);
}

void TCodeFormatEditor::SetTopLine(int line)
{
    FEditor->setFirstVisibleLine(qMax(line, 1) - 1);
}

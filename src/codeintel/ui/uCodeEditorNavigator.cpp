/*
 * Adapts a code editor to the interface that the code insight features work with. Callers count
 * lines and columns from 1, while the editor's selection and insertion calls count from 0, so the
 * conversion happens here. Both pointers are borrowed; the line source may be null, the editor may
 * not.
 */
#include "codeintel/ui/uCodeEditorNavigator.h"

#include "shell/ui/editor/uCodeEditor.h"
#include "syntax/ui/editor/uEditorLineSource.h"

TCodeEditorNavigator::TCodeEditorNavigator(TCodeEditor *editor, TEditorLineSource *lines)
    : FEditor(editor), FLines(lines)
{}

QObject *TCodeEditorNavigator::EditorObject() const
{
    return FEditor;
}

const IWebLineSource *TCodeEditorNavigator::Lines() const
{
    return FLines;
}

TWebBase *TCodeEditorNavigator::Highlighter() const
{
    return FLines ? FLines->Highlighter() : nullptr;
}

int TCodeEditorNavigator::CaretLine() const
{
    return FEditor->CaretLine();
}

int TCodeEditorNavigator::CaretColumn() const
{
    return FEditor->CaretColumn();
}

void TCodeEditorNavigator::SetCaret(int line, int column)
{
    FEditor->SetCaret(line, column);
}

void TCodeEditorNavigator::CentreLine(int line)
{
    FEditor->SetCaret(line, 1);
    const int visible = FEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    FEditor->setFirstVisibleLine(std::max(0, line - 1 - visible / 2));
}

void TCodeEditorNavigator::SelectText(int line, int column, int length)
{
    FEditor->setSelection(line - 1, column - 1, line - 1, column - 1 + length);
}

void TCodeEditorNavigator::InsertLine(int line, const QString &text)
{
    // Inserting at the line's start pushes the existing line down.
    FEditor->insertAt(text + LineBreak(), line - 1, 0);
}

QString TCodeEditorNavigator::LineBreak() const
{
    static const char *const breaks[] = {"\r\n", "\n", "\r", "\u2028"};
    const int ending = FEditor->LineEnding();
    // An ending outside 0 to 3 falls back to "\n".
    return QString::fromUtf8(breaks[ending >= 0 && ending < 4 ? ending : 1]);
}

void TCodeEditorNavigator::ReplaceText(int line, int column, int length, const QString &text)
{
    FEditor->setSelection(line - 1, column - 1, line - 1, column - 1 + length);
    FEditor->replaceSelectedText(text);
}

bool TCodeEditorNavigator::ReadOnly() const
{
    return FEditor->isReadOnly();
}

bool TCodeEditorNavigator::HasFocus() const
{
    return FEditor->hasFocus();
}

void TCodeEditorNavigator::BeginEditBlock()
{
    // Must be paired with EndEditBlock, or the editor stays without repaints and the undo step
    // stays open.
    FEditor->setUpdatesEnabled(false);
    FEditor->beginUndoAction();
}

void TCodeEditorNavigator::EndEditBlock()
{
    FEditor->endUndoAction();
    FEditor->setUpdatesEnabled(true);
}

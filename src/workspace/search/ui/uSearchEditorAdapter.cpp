/*
 * Search and replace reach a document's Scintilla editor through these calls. Each call looks the
 * editor up afresh through a guarded window pointer, so once the window is gone reads give empty
 * values and edits do nothing. Places come in as zero-based lines and UTF-16 columns; PositionOf
 * turns them into byte positions before a message is sent, and PosOf turns Scintilla's answers
 * back.
 */
#include "workspace/search/ui/uSearchEditorAdapter.h"

#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uDocumentWindow.h"

TSearchEditorAdapter::TSearchEditorAdapter(TDocumentWindow *window) : FWindow(window) {}

TCodeEditor *TSearchEditorAdapter::editor() const
{
    return FWindow ? FWindow->EditMemo() : nullptr;
}

int TSearchEditorAdapter::LineCount() const
{
    return editor() ? editor()->lines() : 0;
}

QString TSearchEditorAdapter::LineText(int line) const
{
    if (!editor())
        return QString();
    QString text = editor()->text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// With a line that starts at byte 10 and reads "äb", column 1 gives 12, since "ä" is one UTF-16
// unit but two UTF-8 bytes; columns 2 and 9 both give 13, the end before the line break. A line
// past the document starts at -1, which becomes 0.
int TSearchEditorAdapter::PositionOf(const TSearchPos &pos) const
{
    TCodeEditor *e = editor();
    if (!e)
        return 0;
    using SB = QsciScintillaBase;
    const long start = e->SendScintilla(SB::SCI_POSITIONFROMLINE, pos.Line);
    const long end = e->SendScintilla(SB::SCI_GETLINEENDPOSITION, pos.Line);
    if (pos.Column <= 0 || start < 0)
        return int(qMax(start, 0L));
    // Counted in the editor's own text, without reading the line out of it: a Replace All asks
    // for two places on each line it edits. A column past the line's text is its end.
    const long at = e->SendScintilla(SB::SCI_POSITIONRELATIVECODEUNITS, start, long(pos.Column));
    // Scintilla answers 0 when the count runs past the document, so a result at or before the
    // start also means the line's end.
    return int(at <= start || at > end ? end : at);
}

TSearchPos TSearchEditorAdapter::PosOf(int position) const
{
    TCodeEditor *e = editor();
    if (!e)
        return {};
    const int line = int(e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    const int start = int(e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    // The bytes before the position are decoded and counted in UTF-16 units. A position inside the
    // line break gives the text's end, as LineText has dropped the break.
    const QByteArray bytes = LineText(line).toUtf8();
    return {line, int(QString::fromUtf8(bytes.left(position - start)).size())};
}

TSearchPos TSearchEditorAdapter::CaretPos() const
{
    return editor() ? PosOf(int(editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)))
                    : TSearchPos{};
}

TSearchPos TSearchEditorAdapter::SelStart() const
{
    return editor() ? PosOf(int(editor()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)))
                    : TSearchPos{};
}

TSearchPos TSearchEditorAdapter::SelEnd() const
{
    return editor() ? PosOf(int(editor()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)))
                    : TSearchPos{};
}

void TSearchEditorAdapter::SetSelection(const TSearchPos &anchor, const TSearchPos &caret)
{
    TCodeEditor *e = editor();
    if (!e)
        return;
    e->ShowLine(caret.Line);
    // The caret goes second, so a selection made backwards keeps its direction.
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, PositionOf(anchor), PositionOf(caret));
}

void TSearchEditorAdapter::ReplaceText(const TSearchPos &start, const TSearchPos &end,
                                       const QString &text)
{
    TCodeEditor *e = editor();
    if (!e)
        return;
    // Both places are resolved against the text as it stands before this edit.
    e->ReplaceRange(PositionOf(start), PositionOf(end), text.toUtf8());
}

void TSearchEditorAdapter::BeginUndoBlock()
{
    if (editor())
        editor()->beginUndoAction();
}

void TSearchEditorAdapter::EndUndoBlock()
{
    if (editor())
        editor()->endUndoAction();
}

void TSearchEditorAdapter::BeginEditRun(int lines)
{
    // Over more lines than a page shows, wrapping them afresh afterwards costs less than
    // wrapping each one as it is edited.
    constexpr int kLineByLine = 200;
    // A run of 200 lines still passes false; 201 is the first to pass true.
    if (editor())
        editor()->BeginEditRun(lines > kLineByLine, true);
}

void TSearchEditorAdapter::EndEditRun()
{
    if (editor())
        editor()->EndEditRun();
}

ISearchEditor::TReplaceAnswer TSearchEditorAdapter::AskReplace(const QString &search,
                                                               const QString &replace,
                                                               const TSearchPos &at)
{
    if (!FWindow)
        return raCancel;
    switch (FWindow->EditMemoReplaceText(search, replace, at.Line + 1, at.Column + 1)) {
    case TDocumentWindow::raSkip:
        return raSkip;
    case TDocumentWindow::raReplace:
        return raReplace;
    case TDocumentWindow::raReplaceAll:
        return raReplaceAll;
    default:
        return raCancel;
    }
}

void TSearchEditorAdapter::ClearMarks(int imageIndex)
{
    if (FWindow && FWindow->Gutter())
        FWindow->Gutter()->DeleteMarks(imageIndex);
}

void TSearchEditorAdapter::AddMark(int line, int imageIndex)
{
    if (FWindow && FWindow->Gutter())
        FWindow->Gutter()->AddMark(line, imageIndex);
}

/*
 * Gives scanning code the lines of an editor's document and the range word each line ends with, so
 * a scan can start at a line without repeating those above. The words cover an unbroken run of
 * lines from the top: LineRange extends it on demand, and a text change cuts it back to the
 * changed line. The last line read is kept too, until the next text change.
 */
#include "syntax/ui/editor/uEditorLineSource.h"

#include "shell/document/uTextLines.h"
#include "shell/ui/editor/uEditorPositions.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"

#include <Qsci/qsciscintilla.h>

TEditorLineSource::TEditorLineSource(QsciScintilla *editor) : FEditor(editor)
{
    QObject::connect(
        editor, &QsciScintilla::SCN_MODIFIED, editor,
        [this](int position, int type, const char *, int, int, int, int, int, int, int) {
            // Scintilla tells style and line state changes through this signal too; only changed
            // text makes the words stale.
            if (type & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT)) {
                ++FRevision;
                Invalidate(
                    int(FEditor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position)));
            }
        });
}

void TEditorLineSource::SetHighlighter(TWebBase *highlighter)
{
    FHighlighter = highlighter;
    FRanges.clear();
}

int TEditorLineSource::LineCount() const
{
    return FEditor->lines();
}

QString TEditorLineSource::Line(int index) const
{
    if (index == FReadIndex && FRevision == FReadRevision)
        return FReadText;
    // Cut in place: a copy of a line of a million characters costs as much as reading it.
    QString text = FEditor->text(index);
    text.truncate(WithoutLineBreak(text).size());
    FReadIndex = index;
    FReadRevision = FRevision;
    FReadText = text;
    return text;
}

qsizetype TEditorLineSource::LineLength(int index) const
{
    // Counted in bytes of the document, not in UTF-16 units as Line's text is; an index past the
    // end gives 0.
    const qsizetype start = FEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, index);
    const qsizetype end = FEditor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, index);
    return start < 0 || end < start ? 0 : end - start;
}

quint32 TEditorLineSource::LineRange(int index) const
{
    if (!FHighlighter || index < 0)
        return 0;
    if (index < FRanges.size())
        return FRanges[index];
    quint32 range = StartRange(int(FRanges.size()));
    while (FRanges.size() <= index && FRanges.size() < LineCount()) {
        const int line = int(FRanges.size());
        range = WebScanLine(*FHighlighter, range, Line(line), line);
        FRanges.append(range);
        ++FScanned;
    }
    // Past the last line, the last line's end word is returned.
    return index < FRanges.size() ? FRanges[index] : range;
}

quint32 TEditorLineSource::StartRange(int index) const
{
    if (!FHighlighter)
        return 0;
    if (index > 0)
        return LineRange(index - 1);
    FHighlighter->ResetRange();
    return FHighlighter->GetRange();
}

void TEditorLineSource::Invalidate(int line)
{
    if (line < FRanges.size())
        FRanges.resize(qMax(line, 0));
}

TBufferCoord TEditorLineSource::CoordOf(int position) const
{
    int line = 0, index = 0;
    EditorLineIndex(FEditor, position, &line, &index);
    return {index + 1, line + 1};
}

int TEditorLineSource::PositionOf(TBufferCoord coord) const
{
    return int(EditorPosition(FEditor, coord.Line - 1, coord.Char - 1));
}

TWebBase *CreateDocumentHighlighter(const QString &item, QObject *parent)
{
    // The program's engine lives as long as the program.
    static TWebEngine *engine = new TWebEngine;
    TWebBase *h = nullptr;
    if (item == cmd::SyntaxItemMulti2 || item == cmd::SyntaxItemHTML)
        h = new TWebHtmlSyn(parent);
    else if (item == cmd::SyntaxItemPHP)
        h = new TWebPhpCliSyn(parent);
    else if (item == cmd::SyntaxItemXML)
        h = new TWebXmlSyn(parent);
    else if (item == cmd::SyntaxItemCSS)
        h = new TWebCssSyn(parent);
    else if (item == cmd::SyntaxItemJS)
        h = new TWebEsSyn(parent);
    // An item matched by no branch gives null.
    if (h)
        h->SetEngine(engine);
    return h;
}

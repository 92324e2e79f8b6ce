#pragma once

#include "syntax/SynTokenMatch.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QList>
#include <QPointer>

class QsciScintilla;

// The lines of an editor as the syntax engine reads them: each line's text (UTF-16) and the range
// word at its end. The range words are kept here, computed on demand from the first line whose
// word is not known yet and dropped from the first changed line on every edit, so moving the
// caret costs no re-scan and an edit costs a re-scan only of the lines read afterwards.
class TEditorLineSource : public IWebLineSource
{
public:
    explicit TEditorLineSource(QsciScintilla *editor);

    // The highlighter the range words belong to; changing it forgets every word.
    void SetHighlighter(TWebBase *highlighter);
    TWebBase *Highlighter() const { return FHighlighter; }

    int LineCount() const override;
    QString Line(int index) const override;
    // In bytes, read without copying the line.
    qsizetype LineLength(int index) const override;
    quint32 LineRange(int index) const override;
    // The range the line starts in: the word of the line above, or the reset range on line 0.
    quint32 StartRange(int index) const;

    // The text changed from line `line` (0-based) on.
    void Invalidate(int line);

    // How many lines were scanned for range words since the last reset (tests, benchmark).
    qint64 LinesScanned() const { return FScanned; }
    void ResetLinesScanned() { FScanned = 0; }

    // Editor positions and engine coordinates (1-based character and line).
    TBufferCoord CoordOf(int position) const;
    int PositionOf(TBufferCoord coord) const;

private:
    QsciScintilla *FEditor;
    QPointer<TWebBase> FHighlighter;
    mutable QList<quint32> FRanges;
    mutable qint64 FScanned = 0;
    // The text's changes, counted, and the line last read, with the count it was read at: the
    // readers of one keystroke (matching, captions, the languages at the caret) ask for the
    // caret's line one after another, and a line of a million characters takes milliseconds to
    // read out of the editor.
    quint64 FRevision = 0;
    mutable int FReadIndex = -1;
    mutable quint64 FReadRevision = 0;
    mutable QString FReadText;
};

// The web highlighter of a document for its highlighter item ("SyntaxItemMulti2", "SyntaxItemPHP",
// "SyntaxItemHTML", "SyntaxItemXML", "SyntaxItemCSS", "SyntaxItemJS"), owned by `parent`; null for
// the other items. Every one shares the program's engine.
TWebBase *CreateDocumentHighlighter(const QString &item, QObject *parent);

/*
 * Runs a highlighter over lines without an editor and keeps each line's end range word, so that
 * scanning can resume at a later line. WebScanLine turns a line's start word into its end word,
 * and the rescans chain these calls, feeding each result into the next line. Edits to the list
 * leave the stored words as they were until a rescan.
 */
#include "syntax/WebLineSource.h"

#include "shell/document/uTextLines.h"
#include "syntax/WebHighlighter.h"

quint32 WebScanLine(TWebBase &h, quint32 range, const QString &line, int lineNumber,
                    QList<TWebToken> *tokens)
{
    h.SetRange(range);
    h.SetLine(line, lineNumber);
    while (!h.GetEol()) {
        if (tokens)
            tokens->append({h.GetTokenPos(), h.GetTokenLen(), quint8(h.GetTokenKind())});
        h.Next();
    }
    return h.GetRange();
}

TWebLineList::TWebLineList(const QStringList &lines)
{
    SetLines(lines);
}

QStringList TWebLineList::SplitLines(const QString &text)
{
    return SplitTextLines(text);
}

void TWebLineList::SetLines(const QStringList &lines)
{
    FLines = lines;
    FRanges = QList<quint32>(lines.size(), 0);
}

void TWebLineList::InsertLine(int index, const QString &text)
{
    FLines.insert(index, text);
    // A placeholder that keeps both lists equally long; a rescan fills in the real word.
    FRanges.insert(index, 0);
}

void TWebLineList::RemoveLine(int index)
{
    FLines.removeAt(index);
    FRanges.removeAt(index);
}

quint32 TWebLineList::StartRange(TWebBase &h, int index) const
{
    if (index > 0)
        return FRanges.at(index - 1);
    h.ResetRange();
    return h.GetRange();
}

void TWebLineList::Rescan(TWebBase &h)
{
    quint32 range = StartRange(h, 0);
    for (int i = 0; i < FLines.size(); ++i) {
        range = WebScanLine(h, range, FLines.at(i), i);
        FRanges[i] = range;
    }
}

int TWebLineList::RescanFrom(TWebBase &h, int from)
{
    if (from < 0 || from >= FLines.size())
        return from - 1;
    quint32 range = StartRange(h, from);
    int i = from;
    for (; i < FLines.size(); ++i) {
        range = WebScanLine(h, range, FLines.at(i), i);
        // Compared before the store, or each line would look unchanged and the loop would stop at
        // once.
        const bool same = FRanges.at(i) == range;
        FRanges[i] = range;
        if (same)
            break;
    }
    // Without a break i ends one past the last line: with 5 lines, 5 becomes 4.
    return qMin(i, int(FLines.size()) - 1);
}

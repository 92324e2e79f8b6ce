#pragma once

// Helpers shared by the syntax engine tests: render the tokens of a text compactly so a table row
// can state them, e.g. "Tag(<) TagName(p) Tag(>)".

#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QStringList>

namespace WebTestUtil {

// "stkMLTagName" -> "TagName", "stkCssProp" -> "CssProp", "stkPhpKey" -> "PhpKey".
inline QString shortKind(int kind)
{
    QString n = WebTokenKindName(kind).mid(3);
    if (n.startsWith("ML"))
        n = n.mid(2);
    return n;
}

// The tokens of every line, "Kind(text)" separated by spaces, lines separated by " / ".
inline QString render(TWebBase &h, const QString &text, QList<quint32> *endRanges = nullptr)
{
    const QStringList lines = TWebLineList::SplitLines(text);
    h.ResetRange();
    quint32 range = h.GetRange();
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        QList<TWebToken> tokens;
        range = WebScanLine(h, range, lines[i], i, &tokens);
        QStringList parts;
        for (const TWebToken &t : tokens)
            parts << shortKind(t.kind) + "(" + lines[i].mid(t.pos, t.len) + ")";
        out << parts.join(' ');
        if (endRanges)
            endRanges->append(range);
    }
    return out.join(" / ");
}

} // namespace WebTestUtil

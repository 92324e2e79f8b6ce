#pragma once

// Test helper: scans a text with a highlighter and writes its tokens as "[text]Kind" (the kind's
// name without "stk"), separated by blanks; " | " separates lines. Whitespace tokens are left out
// unless asked for.

#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebTypes.h"

#include <QStringList>

inline QString WebTokenDump(TWebBase &h, const QString &text, bool withWhitespace = false)
{
    const QStringList lines = TWebLineList::SplitLines(text);
    h.ResetRange();
    quint32 range = h.GetRange();
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        QList<TWebToken> tokens;
        range = WebScanLine(h, range, lines.at(i), i, &tokens);
        QStringList line;
        for (const TWebToken &t : tokens) {
            const QString kind = WebTokenKindName(t.kind).mid(3);
            if (!withWhitespace && kind.endsWith(QLatin1String("Whitespace")))
                continue;
            line << QStringLiteral("[%1]%2").arg(lines.at(i).mid(t.pos, t.len), kind);
        }
        out << line.join(QLatin1Char(' '));
    }
    return out.join(QLatin1String(" | "));
}

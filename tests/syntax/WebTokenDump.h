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

// Scans the lines from the reset range and checks that the tokens of every line tile it: each
// token starts where the one before ended, none is empty, and they end at the line's end. Returns
// a description of the first fault, or an empty string.
inline QString WebTilingFault(TWebBase &h, const QStringList &lines)
{
    h.ResetRange();
    quint32 range = h.GetRange();
    for (int i = 0; i < lines.size(); ++i) {
        QList<TWebToken> tokens;
        range = WebScanLine(h, range, lines.at(i), i, &tokens);
        int pos = 0;
        for (const TWebToken &t : tokens) {
            if (t.pos != pos || t.len <= 0)
                return QStringLiteral("line %1: token at %2+%3 after %4")
                    .arg(i)
                    .arg(t.pos)
                    .arg(t.len)
                    .arg(pos);
            pos += t.len;
        }
        if (pos != lines.at(i).size())
            return QStringLiteral("line %1: tokens end at %2 of %3")
                .arg(i)
                .arg(pos)
                .arg(lines.at(i).size());
    }
    return QString();
}

// Edits every line of the text in a few ways (opening and closing comments, strings, braces and
// blocks at its start and end, and deleting it), re-scans incrementally from the edited line as
// the editor does, and compares the stored range words with a full scan; then undoes the edit the
// same way. Returns a description of the first difference, or an empty string.
inline QString WebIncrementalFault(TWebBase &h, const QString &text)
{
    static const char *const inserts[] = {"/*",       "*/",       "\"",        "'",   "\\",
                                          "{",        "}",        "(",         "//",  "<style>",
                                          "</style>", "<script>", "</script>", "<!--"};
    TWebLineList doc;
    doc.SetText(text);
    doc.Rescan(h);
    const QStringList original = TWebLineList::SplitLines(text);
    auto compare = [&](const QString &what) -> QString {
        QStringList lines;
        for (int i = 0; i < doc.LineCount(); ++i)
            lines << doc.Line(i);
        TWebLineList full(lines);
        full.Rescan(h);
        for (int i = 0; i < doc.LineCount(); ++i)
            if (doc.LineRange(i) != full.LineRange(i))
                return QStringLiteral("%1: line %2 stored %3, full scan %4")
                    .arg(what)
                    .arg(i)
                    .arg(doc.LineRange(i), 8, 16, QLatin1Char('0'))
                    .arg(full.LineRange(i), 8, 16, QLatin1Char('0'));
        return QString();
    };
    for (int i = 0; i < original.size(); ++i) {
        for (const char *ins : inserts) {
            for (bool atEnd : {false, true}) {
                const QString edited = atEnd ? original.at(i) + QLatin1String(ins)
                                             : QLatin1String(ins) + original.at(i);
                doc.SetLine(i, edited);
                doc.RescanFrom(h, i);
                QString fault = compare(QStringLiteral("\"%1\" on line %2").arg(ins).arg(i));
                if (fault.isEmpty()) {
                    doc.SetLine(i, original.at(i));
                    doc.RescanFrom(h, i);
                    fault = compare(QStringLiteral("undo of \"%1\" on line %2").arg(ins).arg(i));
                }
                if (!fault.isEmpty())
                    return fault;
            }
        }
        doc.RemoveLine(i);
        doc.RescanFrom(h, qMin(i, doc.LineCount() - 1));
        QString fault = compare(QStringLiteral("deleting line %1").arg(i));
        doc.InsertLine(i, original.at(i));
        doc.RescanFrom(h, i);
        if (fault.isEmpty())
            fault = compare(QStringLiteral("restoring line %1").arg(i));
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

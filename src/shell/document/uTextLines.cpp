/*
 * Copies a text's lines out without their breaks, and trims breaks off a single line's end.
 */
#include "shell/document/uTextLines.h"

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    ForEachTextLine(text, [&](qsizetype start, qsizetype length, qsizetype) {
        lines.append(text.mid(start, length));
    });
    return lines;
}

QStringView WithoutLineBreak(QStringView line)
{
    qsizetype end = line.size();
    // Takes off the whole run, not one break: "a\n\r\n" gives "a".
    while (end > 0 && IsLineBreakChar(line[end - 1]))
        --end;
    return line.left(end);
}

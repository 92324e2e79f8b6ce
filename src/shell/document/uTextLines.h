#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How every part of the program cuts a text into lines: the file reader and writer, the syntax
// engine's line lists and the parser thread. A line ends at CR LF, LF or CR. U+2028 and U+2029
// are characters like any other: PHP, JavaScript strings and the editor read them so, and a save
// must give them back unchanged. A text ending in a line break ends with an empty line, so
// joining the lines with their breaks gives the text back.

inline bool IsLineBreakChar(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The length of the line break at `i` (2 for CR LF, 1 for CR or LF, 0 for none).
inline qsizetype LineBreakLength(QStringView text, qsizetype i)
{
    if (i >= text.size() || !IsLineBreakChar(text[i]))
        return 0;
    return text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')
               ? 2
               : 1;
}

// Calls visit(start, length, breakLength) for each line of `text`, first to last.
template <typename Visit> void ForEachTextLine(QStringView text, Visit &&visit)
{
    const qsizetype n = text.size();
    // The next LF and CR are found by Qt's vectorised search; a text without CR (most) is
    // searched for it once.
    const auto next = [&](char16_t c, qsizetype from) {
        const qsizetype i = text.indexOf(QChar(c), from);
        return i < 0 ? n : i;
    };
    qsizetype start = 0;
    qsizetype lf = next(u'\n', 0);
    qsizetype cr = next(u'\r', 0);
    while (lf < n || cr < n) {
        const qsizetype i = qMin(lf, cr);
        const qsizetype breakLength = LineBreakLength(text, i);
        visit(start, i - start, breakLength);
        start = i + breakLength;
        if (lf < start)
            lf = next(u'\n', start);
        if (cr < start)
            cr = next(u'\r', start);
    }
    visit(start, n - start, qsizetype(0));
}

// The lines of a text (see above).
QStringList SplitTextLines(const QString &text);

// The text of a line without the line break at its end.
QStringView WithoutLineBreak(QStringView line);

/*
 * Turns plain text into edited text for the edit commands, and picks the bookmark to jump to from
 * a caret position. The functions keep no state between calls: each result depends on the
 * arguments, apart from the system locale used for timestamps. Line handling rests on one test for
 * line breaks, which the splitter and the line trimmer share. The commands that wrap or prefix
 * selected lines first take the selection apart into lines plus a flag for a final break, then
 * build the output with the caller's line break and put that final break back last.
 */
#include "shell/uTextCommands.h"

#include <QLocale>

namespace {

bool isBlank(QChar c)
{
    // Besides the space this takes in tab, CR, LF and the other control characters, but not the
    // no-break space (code 160).
    return c.unicode() <= 32;
}

// The length of the line break at `pos`, or 0.
int breakLength(QStringView text, qsizetype pos)
{
    // TrimLines also asks at the position just past the end, so that position must answer 0 rather
    // than read a character.
    if (pos >= text.size())
        return 0;
    // CR is looked at together with what follows, so CR LF counts as one break of length 2; taken
    // singly it would yield an extra empty line.
    if (text[pos] == u'\r')
        return pos + 1 < text.size() && text[pos + 1] == u'\n' ? 2 : 1;
    return text[pos] == u'\n' ? 1 : 0;
}

// The lines of a text: CR LF, LF and CR all end a line; "a\n" gives "a" and "".
QStringList splitLines(const QString &text)
{
    QStringList lines;
    const QStringView view(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < view.size();) {
        const int len = breakLength(view, i);
        if (len == 0) {
            ++i;
            continue;
        }
        lines << view.mid(start, i - start).toString();
        i += len;
        start = i;
    }
    // The rest after the last break is added even when empty, so the list holds at least one line.
    // SelectionLines relies on this when it looks at the last one.
    lines << view.mid(start).toString();
    return lines;
}

QString leadingBlanks(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && isBlank(line[n]))
        ++n;
    return line.left(n);
}

QString trimBlanks(QStringView text, bool left, bool right)
{
    qsizetype from = 0, to = text.size();
    if (left)
        while (from < to && isBlank(text[from]))
            ++from;
    // Stopping at `from` keeps the range valid when the left pass has already used up a line of
    // blanks only; the result is then empty.
    if (right)
        while (to > from && isBlank(text[to - 1]))
            --to;
    return text.mid(from, to - from).toString();
}

QString escapeQuotes(const QString &text, QChar quote, bool surround)
{
    if (text.isEmpty())
        return text;
    // Quotes already escaped are first reduced to bare ones, then every quote is escaped: a"b\"c
    // becomes a"b"c and then a\"b\"c. Without the first step the second quote would end up with
    // two backslashes.
    const QString escaped = QString(QLatin1Char('\\')) + quote;
    QString result = text;
    result.replace(escaped, QString(quote));
    result.replace(quote, escaped);
    if (surround)
        result = quote + result + quote;
    return result;
}

// Distance of a bookmark from the caret in the direction of the search, wrapping round; marks
// at the caret itself come last.
int bookmarkChoice(const TBookmarks &marks, int caretLine, int caretColumn, int lineCount,
                   bool forward)
{
    int best = -1, bestDistance = 0, bestColumn = 0;
    for (int i = 0; i < int(marks.size()); ++i) {
        const TBookmarkPos &m = marks[i];
        if (!m.Set)
            continue;
        int distance;
        if (forward) {
            const bool ahead =
                m.Line > caretLine || (m.Line == caretLine && m.Column > caretColumn);
            distance = ahead ? m.Line - caretLine : m.Line + lineCount - caretLine;
        } else {
            const bool ahead =
                m.Line < caretLine || (m.Line == caretLine && m.Column < caretColumn);
            distance = ahead ? caretLine - m.Line : lineCount + caretLine - m.Line;
        }
        // The first set mark is taken unconditionally. Because the comparisons are strict, a later
        // mark with the same distance and column does not replace an earlier one.
        if (best < 0 || distance < bestDistance ||
            (distance == bestDistance && m.Column < bestColumn)) {
            best = i;
            bestDistance = distance;
            bestColumn = m.Column;
        }
    }
    return best;
}

} // namespace

QString CapitalizeWords(const QString &text)
{
    // Lower-casing everything first means the loop only has to touch the letters that start words.
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isLetter()) {
            if (wordStart)
                c = c.toTitleCase();
            // An apostrophe reaches neither branch, so it leaves the flag as it was: "o'neil" goes
            // on as one word, while in "'tis" the "t" still counts as a word start and gives
            // "'Tis".
            wordStart = false;
        } else if (c != u'\'') {
            wordStart = true;
        }
    }
    return result;
}

QString EscapeDoubleQuotes(const QString &text, bool surround)
{
    return escapeQuotes(text, QLatin1Char('"'), surround);
}

QString EscapeSingleQuotes(const QString &text, bool surround)
{
    return escapeQuotes(text, QLatin1Char('\''), surround);
}

QString TrimLines(const QString &text, TTrimMode mode)
{
    const bool left = mode != TTrimMode::Right;
    const bool right = mode != TTrimMode::Left;
    QString result;
    result.reserve(text.size());
    const QStringView view(text);
    qsizetype start = 0;
    // The loop runs one step past the last character so that a final line without a break is
    // trimmed too. With both sides trimmed, "a \nb " handles "a " at the break and "b " at the
    // end, giving "a\nb".
    for (qsizetype i = 0; i <= view.size();) {
        const int len = breakLength(view, i);
        if (len == 0 && i < view.size()) {
            ++i;
            continue;
        }
        result += trimBlanks(view.mid(start, i - start), left, right);
        result += view.mid(i, len);
        if (i == view.size())
            break;
        i += len;
        start = i;
    }
    return result;
}

QString FindLineIndent(const std::function<QString(int)> &lineText, int line)
{
    // A line of blanks only is not empty, so it ends the search and is returned whole. A negative
    // `line` skips the loop and gives an empty result.
    for (int y = line; y >= 0; --y) {
        const QString text = lineText(y);
        if (!text.isEmpty())
            return leadingBlanks(text);
    }
    return QString();
}

QString FindLineIndent(const QStringList &lines, int line)
{
    // A line past the end is pulled back to the last one. For an empty list that is -1, so
    // `lines.at` is never called.
    if (line >= lines.size())
        line = int(lines.size()) - 1;
    return FindLineIndent([&lines](int y) { return lines.at(y); }, line);
}

QStringList SelectionLines(const QString &text, bool *trailingBreak)
{
    QStringList lines = splitLines(text);
    // The size check keeps an empty text as one empty line without a trailing break, whereas "\n"
    // is one empty line with one. Only one break is taken off: "a\n\n" gives "a" and "".
    const bool trailing = lines.size() > 1 && lines.last().isEmpty();
    if (trailing)
        lines.removeLast();
    if (trailingBreak)
        *trailingBreak = trailing;
    return lines;
}

QString PhpStringContent(const QString &text, const QString &quote)
{
    QString result = text;
    // Backslashes must be doubled before the quotes are escaped, or the backslashes added for the
    // quotes would be doubled as well.
    result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    result.replace(quote, QLatin1Char('\\') + quote);
    if (quote == QLatin1String("\""))
        result.replace(QLatin1Char('$'), QLatin1String("\\$"));
    return result;
}

QString PhpOutputStatement(const QString &line, const QString &keyword, const QString &quote,
                           const QString &suffix, const QString &terminator)
{
    // The suffix is added after escaping, so its backslash stays single: a$b with print, double
    // quotes and suffix \n gives print "a\$b\n"; as the statement. Trimming acts on the finished
    // statement, so blanks of the line itself are protected by the quotes around them.
    return trimBlanks(
        QString(keyword + quote + PhpStringContent(line, quote) + suffix + quote + terminator),
        true, true);
}

// The suffixes are two characters, a backslash and a letter, written into the PHP source; they are
// not control characters. Even indexes use double quotes, odd ones single quotes.
const std::array<TPhpOutputForm, 12> PhpOutputForms = {{
    {"print ", "\"", "", ";"},
    {"print ", "'", "", ";"},
    {"echo ", "\"", "", ";"},
    {"echo ", "'", "", ";"},
    {"", "\"", "", ""},
    {"", "'", "", ""},
    {"", "\"", "\\n", ";"},
    {"", "'", "\\n", ";"},
    {"", "\"", "\\r", ";"},
    {"", "'", "\\r", ";"},
    {"", "\"", "\\t", ";"},
    {"", "'", "\\t", ";"},
}};

QString ConvertLinesToPhpOutput(const QString &selection, const QString &indent,
                                const QString &startIndent, const QString &keyword,
                                const QString &quote, const QString &suffix,
                                const QString &terminator, const QString &eol)
{
    bool trailingBreak = false;
    const QStringList lines = SelectionLines(selection, &trailingBreak);
    QString result;
    // The first statement stays where the selection began; later ones take the indentation of
    // the line it landed on.
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // A line indented less than `indent` keeps its blanks, which then become part of the
        // string. A line consisting of exactly `indent` turns empty here and gets no statement.
        if (!indent.isEmpty() && line.startsWith(indent))
            line.remove(0, indent.size());
        // The break is written before the check for an empty line, so skipped lines still take up
        // a line in the output.
        if (i > 0)
            result += eol;
        if (line.isEmpty())
            continue;
        if (!first)
            result += startIndent;
        result += PhpOutputStatement(line, keyword, quote, suffix, terminator);
        first = false;
    }
    if (trailingBreak)
        result += eol;
    return result;
}

// Without the split-off final break, "a\n" would also put a prefix at the start of the line after
// the selection. An empty selection still counts as one line and gives the prefix alone.
QString PrefixLines(const QString &selection, const QString &prefix, const QString &eol)
{
    bool trailingBreak = false;
    const QStringList lines = SelectionLines(selection, &trailingBreak);
    QString result;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result += eol;
        result += prefix + lines.at(i);
    }
    if (trailingBreak)
        result += eol;
    return result;
}

QString DocCommentBody(const QString &selection, const QString &indent, const QString &eol)
{
    bool trailingBreak = false;
    const QStringList lines = SelectionLines(selection, &trailingBreak);
    QString result;
    for (const QString &line : lines) {
        // With an empty indent, "a", "" and "b" give " * a", an empty line and " * b". Every line
        // gets its break here, so the closing mark starts on a new line.
        if (!line.isEmpty())
            result += indent + QLatin1String(" * ") + line;
        result += eol;
    }
    result += indent + QLatin1String(" */");
    if (trailingBreak)
        result += eol;
    return result;
}

QString HtmlCommentLines(const QString &selection, const QString &eol)
{
    bool trailingBreak = false;
    const QStringList lines = SelectionLines(selection, &trailingBreak);
    QString result = QLatin1String("<!--") + eol;
    for (const QString &line : lines)
        result += line + eol;
    result += QLatin1String("-->");
    if (trailingBreak)
        result += eol;
    return result;
}

QString UncommentText(const QString &rest)
{
    // At most one marker is removed, so "//#x" gives "#x". Blanks before the marker are not
    // skipped, and such a text comes back as it was.
    if (rest.startsWith(QLatin1String("//")))
        return rest.mid(2);
    if (rest.startsWith(QLatin1Char('#')))
        return rest.mid(1);
    return rest;
}

QString TimestampNow(const QDateTime &now)
{
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

// Modes 1 and 2 carry the stamp inside a single marker and leave Closing empty; 3 and 4 write it
// after the opening marker and supply a closing one. Any other mode gives two empty texts.
TTimestampTexts TimestampTexts(int mode, const QDateTime &now)
{
    const QString stamp = TimestampNow(now);
    switch (mode) {
    case 1:
        return {QLatin1String("// <!-- Tarvelo :: Timestamp [") + stamp + QLatin1String("] -->"),
                QString()};
    case 2:
        return {QLatin1String("<!-- Tarvelo :: Timestamp [") + stamp + QLatin1String("] -->"),
                QString()};
    case 3:
        return {QLatin1String("// <!-- Tarvelo :: Timestamp -->") + stamp,
                QStringLiteral("<!-- /Timestamp -->")};
    case 4:
        return {QLatin1String("<!-- Tarvelo :: Timestamp -->") + stamp,
                QStringLiteral("<!-- /Timestamp -->")};
    default:
        return {};
    }
}

int NextBookmark(const TBookmarks &marks, int caretLine, int caretColumn, int lineCount)
{
    return bookmarkChoice(marks, caretLine, caretColumn, lineCount, true);
}

int PreviousBookmark(const TBookmarks &marks, int caretLine, int caretColumn, int lineCount)
{
    return bookmarkChoice(marks, caretLine, caretColumn, lineCount, false);
}

QString WithLineBreak(const QString &text, const QString &lineBreak)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // The LF of a CR LF pair is stepped over so that the pair yields one break:
            // "a\r\nb\rc" with LF as line break gives "a\nb\nc".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += lineBreak;
        } else if (c == QLatin1Char('\n')) {
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

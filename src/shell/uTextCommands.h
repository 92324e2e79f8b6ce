#pragma once

// The text transformations behind the edit commands of the main window: plain text in, text out,
// so the commands only take the editor's text and put the result back. Texts stay wide (QString):
// characters outside the conversion code page pass through unchanged. Line breaks that a
// transformation adds are given by the caller (the document's line-ending mode); line breaks read
// from a text may be CR LF, LF or CR.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Lower-cases the text, then upper-cases every letter that starts a word (any letter with an
// upper-case form: "école" gives "École"). An apostrophe keeps the word going ("o'neil" gives
// "O'neil"); every other character that is not a letter starts a new word (digits,
// punctuation, white space).
QString CapitalizeWords(const QString &text);

// Every double (single) quote of the result escaped exactly once, whether or not it was
// escaped before; with surround, the whole text put between two quotes. Empty stays empty.
QString EscapeDoubleQuotes(const QString &text, bool surround);
QString EscapeSingleQuotes(const QString &text, bool surround);

// Trims every line of a text of the characters of code 32 or below; the line breaks are kept as
// they are.
enum class TTrimMode
{
    Both,
    Left,
    Right
};
QString TrimLines(const QString &text, TTrimMode mode);

// The leading white space (characters of code 32 or below) of the first line that is not empty,
// starting at `line` (0-based) and going up; all of a line of white space only; empty when there
// is no such line.
QString FindLineIndent(const std::function<QString(int)> &lineText, int line);
QString FindLineIndent(const QStringList &lines, int line);

// A selected text as lines. A line break at the very end of the text does not make a last empty
// line: it is reported in `trailingBreak` and the transformations put one back after their
// output, so the text that followed the selection stays on its own line.
QStringList SelectionLines(const QString &text, bool *trailingBreak = nullptr);

// A text written between PHP quotes so that the string holds it exactly: backslashes and the
// quote escaped, and in double quotes "$" too, so nothing is read as a variable.
QString PhpStringContent(const QString &text, const QString &quote);

// One line turned into an output statement: keyword + quote + the line as string content +
// suffix + quote + terminator, white space trimmed from both ends. The statement outputs the
// line exactly and always parses.
QString PhpOutputStatement(const QString &line, const QString &keyword, const QString &quote,
                           const QString &suffix, const QString &terminator);

// The twelve forms of "Convert to PHP" (index 0 to 11).
struct TPhpOutputForm
{
    const char *Keyword;
    const char *Quote;
    const char *Suffix;
    const char *Terminator;
};
extern const std::array<TPhpOutputForm, 12> PhpOutputForms;

// Selected lines turned into output statements, one per line. `indent` (the indentation of the
// line the selection ends on) is taken off the start of every selected line; the first statement
// stays where the selection began and every later one starts with `startIndent`, the leading
// white space of the line the selection begins on. Empty lines stay empty.
QString ConvertLinesToPhpOutput(const QString &selection, const QString &indent,
                                const QString &startIndent, const QString &keyword,
                                const QString &quote, const QString &suffix,
                                const QString &terminator, const QString &eol);

// Every line of the selection, empty lines included, with `prefix` ("//" or "#") in front.
QString PrefixLines(const QString &selection, const QString &prefix, const QString &eol);

// What follows "/**" and a line break when a selection is made a documentation comment: each
// non-empty line as indent + " * " + line, an empty line as an empty line, then indent + " */".
QString DocCommentBody(const QString &selection, const QString &indent, const QString &eol);

// A selection put between "<!--" and "-->" on lines of their own.
QString HtmlCommentLines(const QString &selection, const QString &eol);

// The comment text after the caret's comment start with its leading "//" (or else its leading
// "#") taken off; any other text is returned unchanged.
QString UncommentText(const QString &rest);

// Opening and closing texts of the timestamp markers, modes 1 to 4; `now` is written in the
// system's short date and long time format.
struct TTimestampTexts
{
    QString Opening;
    QString Closing;
};
TTimestampTexts TimestampTexts(int mode, const QDateTime &now);
// The local date and time as the timestamps write it.
QString TimestampNow(const QDateTime &now);

// The numbered bookmarks 0 to 9 of a document (line and column counted from 1).
struct TBookmarkPos
{
    bool Set = false;
    int Line = 0;
    int Column = 0;
};
using TBookmarks = std::array<TBookmarkPos, 10>;

// The bookmark that "Next Bookmark" goes to from the caret: the nearest set bookmark after the
// caret, wrapping round from the end of the document to its start; on equal distance the smaller
// column, then the lower number wins. -1 when no bookmark is set.
int NextBookmark(const TBookmarks &marks, int caretLine, int caretColumn, int lineCount);
// The mirror image for "Previous Bookmark".
int PreviousBookmark(const TBookmarks &marks, int caretLine, int caretColumn, int lineCount);

// CR LF, and a lone CR or LF, in a text inserted into a document become the document's line
// break.
QString WithLineBreak(const QString &text, const QString &lineBreak);

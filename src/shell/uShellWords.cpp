/*
 * Splits a text in one pass from left to right, keeping the word built so far and whether one has
 * begun. Quoted and bare pieces add to the same word until a blank ends it, so a"b c"d is one
 * word. Each branch leaves the index on the last character it used, and the loop then steps past
 * it. An unclosed quote ends the work at once, with an error and no words.
 */
#include "shell/uShellWords.h"

#include <QCoreApplication>

namespace {

bool isWordBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The characters a backslash stands for inside double quotes; before any other the backslash
// stays.
bool escapableInDoubleQuotes(QChar c)
{
    return c == u'$' || c == u'`' || c == u'"' || c == u'\\' || c == u'\n';
}

QString unclosed(QChar quote, qsizetype at)
{
    const QString kind = quote == u'\''
                             ? QCoreApplication::translate("TShellWords", "single quote")
                             : QCoreApplication::translate("TShellWords", "double quote");
    return QCoreApplication::translate(
               "TShellWords",
               "The %1 at character %2 is never closed. Close it, or put a backslash before it "
               "to pass it on as it is.")
        .arg(kind)
        .arg(at + 1);
}

} // namespace

TShellWords SplitShellWords(const QString &text)
{
    TShellWords result;
    QString word;
    // A word has begun (an empty pair of quotes is a word too).
    bool inWord = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (isWordBreak(c)) {
            // A run of blanks adds no empty words, since only the first one finds a word begun.
            if (inWord)
                result.Words << word;
            word.clear();
            inWord = false;
        } else if (c == u'\\') {
            if (i + 1 == n) {
                word += c;
                inWord = true;
            } else if (text.at(++i) != u'\n') {
                word += text.at(i);
                inWord = true;
            }
        } else if (c == u'\'') {
            const qsizetype close = text.indexOf(u'\'', i + 1);
            if (close < 0)
                return {{}, unclosed(c, i)};
            word += QStringView(text).mid(i + 1, close - i - 1);
            inWord = true;
            i = close;
        } else if (c == u'"') {
            const qsizetype open = i;
            for (++i; i < n && text.at(i) != u'"'; ++i) {
                // Stepping over the escaped character here keeps an escaped quote from reaching
                // the loop's test and closing the string.
                if (text.at(i) == u'\\' && i + 1 < n && escapableInDoubleQuotes(text.at(i + 1))) {
                    ++i;
                    if (text.at(i) != u'\n')
                        word += text.at(i);
                } else {
                    word += text.at(i);
                }
            }
            // The text ran out before a closing quote; the error names the opening one, counted
            // from 1.
            if (i == n)
                return {{}, unclosed(u'"', open)};
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to add it to the list.
    if (inWord)
        result.Words << word;
    return result;
}

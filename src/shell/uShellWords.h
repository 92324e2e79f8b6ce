#pragma once

#include <QString>
#include <QStringList>

// A text split into words the way a POSIX shell splits a command line, with nothing expanded:
// blanks (space, tab, line break) separate words; single quotes keep everything up to the next
// single quote; double quotes keep everything but a backslash before $ ` " \ or a line break,
// which stands for that character (a line break then vanishes); outside quotes a backslash keeps
// the next character, a backslash before a line break vanishes with it, and one at the very end
// stays. Quotes that enclose nothing make an empty word. $, `, ~, *, #, & and ; are ordinary
// characters: there are no variables, commands, globs, comments or operators.
struct TShellWords
{
    QStringList Words;
    // Empty when the text splits; else why not (a quote that is never closed), and nothing is in
    // Words.
    QString Error;

    bool Ok() const { return Error.isEmpty(); }
};

TShellWords SplitShellWords(const QString &text);

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The PHP interpreter's printed output turned into messages: fatal errors, parse errors,
// warnings, notices and deprecations with their line numbers, the stack traces of uncaught
// exceptions, and where a message leads back to in the source.

struct TPhpMessage
{
    // "Fatal error", "Parse error", "Warning", "Notice", "Deprecated", or "Stack trace" for a
    // frame of the trace that follows an uncaught exception's message
    QString Kind;
    QString Line;     // the line number as text; may be empty
    QString Message;  // the cleaned output line
    QString FileName; // the document that was run
};

// Rewrites the lines in place (the script copy's name, `copyName`, becomes the document's file
// name; bold and line-break markup go) and appends one message per line and kind found, all
// fatal errors first, then parse errors, warnings, notices and deprecations, each group in
// output order. The frames of a stack trace ("#0 /site/a.php(12): f()") follow the message they
// belong to, with their own line. Messages are cleaned as CleanPhpMessage says. True when one
// was added.
bool ParsePhpOutput(QStringList &lines, const QString &copyName, const QString &documentPath,
                    QList<TPhpMessage> &messages);

// The line number of an output line: the run of digits that ends at its last digit (the first
// character never counts). Empty when there is none.
QString PhpMessageLineNumber(const QString &line);

// Strips the table markup the debugger's error pages wrap around a message: everything before
// the first "</span> " (and that text wherever else it occurs), "</span> ", "<i>", "</i>",
// "</th>" and "</tr>".
QString CleanPhpMessage(const QString &message);

// The file and line a message names: "... in /site/a.php on line 12", PHP 8's uncaught
// "... in /site/a.php:12" and a stack frame "#0 /site/a.php(12): f()" all give "/site/a.php"
// and "12". Where the text before the file holds " in " too, the file is the first reading that
// exists, else the shortest absolute one. Both parts are empty where it names none.
struct TPhpMessageSource
{
    QString File;
    QString Line;
};
TPhpMessageSource PhpMessageSource(const QString &message);

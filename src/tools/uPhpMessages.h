#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The PHP interpreter's printed output turned into messages: fatal errors, parse errors and
// notices with their line numbers, and where a message leads back to in the source.

struct TPhpMessage
{
    QString Kind;     // "Fatal error", "Parse error" or "Notice"
    QString Line;     // the line number as text; may be empty
    QString Message;  // the cleaned output line
    QString FileName; // the document that was run
};

// Rewrites the lines in place (the script copy's name, `copyName`, becomes the document's file
// name; bold and line-break markup go) and appends one message per line and kind found, all
// fatal errors first, then parse errors, then notices, each group in output order. Messages are
// cleaned as CleanPhpMessage says. Other kinds (warnings) are not listed. True when one was
// added.
bool ParsePhpOutput(QStringList &lines, const QString &copyName, const QString &documentPath,
                    QList<TPhpMessage> &messages);

// The line number of an output line: the run of digits that ends at its last digit (the first
// character never counts). Empty when there is none.
QString PhpMessageLineNumber(const QString &line);

// Strips the table markup the debugger's error pages wrap around a message: everything before
// the first "</span> " (and that text wherever else it occurs), "</span> ", "<i>", "</i>",
// "</th>" and "</tr>".
QString CleanPhpMessage(const QString &message);

// The file and line a message names ("... in /site/a.php on line 12" gives "/site/a.php" and
// "12"); empty parts where it names none.
struct TPhpMessageSource
{
    QString File;
    QString Line;
};
TPhpMessageSource PhpMessageSource(const QString &message);

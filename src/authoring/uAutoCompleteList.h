#pragma once

#include "shell/uXmlLists.h"

#include <QString>
#include <QStringList>

// The parsed entries of a template auto-completion list: names, descriptions and bodies in list
// order (bodies' lines joined by CR LF).
struct TAutoCompleteEntries
{
    QStringList Names;
    QStringList Descriptions;
    QStringList Bodies;
};

// Parses a list text in either layout, chosen by its first line: "[name | description]" heads
// followed by body lines, or names followed by "=" body lines.
TAutoCompleteEntries ParseCompletionList(const QStringList &lines);
// The entries of "autocomplete.xml" (name, result) taken as they are: a result line that
// begins with "[" stays a body line.
TAutoCompleteEntries CompletionEntriesFromItems(const TItemList &items);

// The token before the caret: scanning back from the caret over characters above the blank that
// are not in `endOfTokenChr`; a "<" in front of the name is taken in. `caretColumn` is 1-based.
// Null when the caret stands beyond the line's end.
QString CompletionToken(const QString &line, int caretColumn, const QString &endOfTokenChr);

// The entry a token expands: a name equal to it (searched from the last), else the only name it
// begins; -1 for none or several.
int FindCompletion(const QStringList &names, const QString &token, bool caseSensitive);

// A body expanded at a 1-based column: the lines after the first indented to the column, the
// first "|" removed and where it stood (line offset from the first line, 1-based column).
struct TCompletionExpansion
{
    QString Text; // lines joined by CR LF, without a final line break
    bool HasCaret = false;
    int CaretLine = 0;
    int CaretColumn = 0;
};
TCompletionExpansion ExpandCompletion(const QString &body, int startColumn);

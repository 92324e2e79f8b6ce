/*
 * Turns completion lists into entries and finds and expands the one typed before the caret. Both
 * builders fill three parallel lists, so the index FindCompletion gives for a CompletionToken
 * result also picks the body for ExpandCompletion. Nothing is kept between calls.
 */
#include "authoring/uAutoCompleteList.h"

#include "authoring/uInsertCrLf.h"

namespace {

// The entry being gathered: its body lines follow its name, so it can be stored only once the next
// name or the end of the list is reached.
struct TPending
{
    QString Name;
    QString Description;
    QString Body;
};

// Appends to all three lists together, which keeps one index valid across them. An entry without a
// name is not added.
void store(TAutoCompleteEntries &entries, TPending &pending)
{
    if (pending.Name.isEmpty())
        return;
    entries.Names.append(pending.Name);
    entries.Descriptions.append(pending.Description);
    entries.Bodies.append(pending.Body);
    pending = TPending();
}

void appendBody(TPending &pending, const QString &line)
{
    // No separator goes before the first text, so empty lines at the start of a body vanish, while
    // those after it are kept.
    if (!pending.Body.isEmpty())
        pending.Body += InsertCrLf;
    pending.Body += line;
}

// "[name | description]": the name up to a blank or control character, then the description
// after one optional "|", less a final "]".
void readHead(const QString &line, TPending &pending)
{
    // Starts past the "[": "[tbl | Table]" gives the name "tbl" and the description "Table".
    qsizetype i = 1;
    while (i < line.size() && line.at(i).unicode() > 32)
        ++i;
    pending.Name = line.mid(1, i - 1);
    while (i < line.size() && line.at(i).unicode() <= 32)
        ++i;
    if (i < line.size() && line.at(i) == QLatin1Char('|'))
        ++i;
    while (i < line.size() && line.at(i).unicode() <= 32)
        ++i;
    QString description = line.mid(i);
    if (description.endsWith(QLatin1Char(']')))
        description.chop(1);
    pending.Description = description;
}

} // namespace

TAutoCompleteEntries ParseCompletionList(const QStringList &lines)
{
    TAutoCompleteEntries entries;
    if (lines.isEmpty())
        return entries;
    // Decided once for the whole list: without a "[" on the first line, a later line starting with
    // "[" is an ordinary name.
    const bool sections = lines.first().startsWith(QLatin1Char('['));
    TPending pending;
    for (const QString &line : lines) {
        if (sections) {
            if (line.startsWith(QLatin1Char('['))) {
                store(entries, pending);
                readHead(line, pending);
            } else {
                appendBody(pending, line);
            }
        } else if (!line.isEmpty()) {
            // Empty lines are skipped in this layout, so an empty body line has to be written as a
            // lone "=".
            if (line.startsWith(QLatin1Char('='))) {
                appendBody(pending, line.mid(1));
            } else {
                store(entries, pending);
                pending.Name = line;
            }
        }
    }
    // No further name follows the last entry to store it.
    store(entries, pending);
    return entries;
}

TAutoCompleteEntries CompletionEntriesFromItems(const TItemList &items)
{
    TAutoCompleteEntries entries;
    for (const QStringList &item : items) {
        const QString name = item.value(0);
        if (name.isEmpty())
            continue;
        QString body = item.value(1);
        // CR LF goes first; replacing the lone CR earlier would turn each pair into two breaks.
        body.replace(InsertCrLf, QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        body.replace(QLatin1Char('\n'), InsertCrLf);
        entries.Names.append(name);
        entries.Descriptions.append(QString());
        entries.Bodies.append(body);
    }
    return entries;
}

QString CompletionToken(const QString &line, int caretColumn, const QString &endOfTokenChr)
{
    qsizetype i = caretColumn - 1;
    if (i < 0 || i > line.size())
        return QString();
    // i counts characters 1-based as the scan reads them: line[i] is line.at(i - 1).
    while (i > 0 && line.at(i - 1).unicode() > 32 && !endOfTokenChr.contains(line.at(i - 1))) {
        --i;
        // The "<" is taken even when it is an end character: "a <tab" with the caret at column 7
        // gives "<tab".
        if (i > 0 && line.at(i - 1) == QLatin1Char('<')) {
            --i;
            break;
        }
    }
    return line.mid(i, caretColumn - 1 - i);
}

int FindCompletion(const QStringList &names, const QString &token, bool caseSensitive)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int prefix = -1;
    int prefixCount = 0;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const QString &name = names.at(i);
        if (name.compare(token, cs) == 0)
            return int(i);
        // With "table", "tr" and "td", "ta" gives 0 but "t" gives -1. An equal name wins however
        // many others the token begins.
        if (name.startsWith(token, cs)) {
            prefix = int(i);
            ++prefixCount;
        }
    }
    return prefixCount == 1 ? prefix : -1;
}

TCompletionExpansion ExpandCompletion(const QString &body, int startColumn)
{
    QString normalized = body;
    normalized.replace(InsertCrLf, QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // A text that ends with a line break has no further line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (startColumn > 1 && lines.size() > 1) {
        const QString blanks(startColumn - 1, QLatin1Char(' '));
        for (qsizetype i = 1; i < lines.size(); ++i)
            lines[i].prepend(blanks);
    }
    TCompletionExpansion result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype bar = lines.at(i).indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        lines[i].remove(bar, 1);
        result.HasCaret = true;
        result.CaretLine = int(i);
        // Later lines already contain their indent, so only the first needs the start column: at
        // column 5, "<b>|</b>" puts the caret at 5 + 3 = 8.
        result.CaretColumn = i == 0 ? startColumn + int(bar) : int(bar) + 1;
        break;
    }
    result.Text = lines.join(InsertCrLf);
    return result;
}

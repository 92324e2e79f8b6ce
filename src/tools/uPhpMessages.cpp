#include "tools/uPhpMessages.h"

#include "shell/uGeneral.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The kinds listed, in the order their groups come. PHP 8 made most notices warnings, so
// warnings and deprecations are listed too; those two are matched with their colon, as PHP
// writes them, so that a message merely holding the word is not taken for one.
struct TPhpMessageKind
{
    const char *kind;
    const char *match;
};
const TPhpMessageKind kMessageKinds[] = {{"Fatal error", "Fatal error"},
                                         {"Parse error", "Parse error"},
                                         {"Warning", "Warning:"},
                                         {"Notice", "Notice"},
                                         {"Deprecated", "Deprecated:"}};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A frame of an uncaught exception's stack trace: "#0 /site/a.php(12): f()".
const QRegularExpression &stackFrameLine()
{
    static const QRegularExpression re(QStringLiteral("^#\\d+ (.+?)\\((\\d+)\\): "));
    return re;
}

// Lines that carry on an uncaught exception's message: its trace and the frame without a file.
bool continuesMessage(const QString &line)
{
    if (line.startsWith(QLatin1String("Stack trace:")))
        return true;
    return line.startsWith(QLatin1Char('#')) &&
           (line.contains(QLatin1String(" {main}")) || stackFrameLine().match(line).hasMatch());
}

} // namespace

QString PhpMessageLineNumber(const QString &line)
{
    qsizetype last = 0;
    for (qsizetype i = line.size() - 1; i >= 1; --i) {
        if (isDigit(line.at(i))) {
            last = i;
            break;
        }
    }
    qsizetype first = last;
    while (first > 0 && isDigit(line.at(first)))
        --first;
    return line.mid(first + 1, last - first);
}

QString CleanPhpMessage(const QString &message)
{
    // Every piece of markup it removes holds a "<".
    if (!message.contains(QLatin1Char('<')))
        return message;
    const QString lead = TextBefore(message, QStringLiteral("</span> "));
    QString text = message;
    if (!lead.isEmpty())
        text.remove(lead);
    for (const char *markup : {"</span> ", "<i>", "</i>", "</th>", "</tr>"})
        text.remove(QLatin1String(markup));
    return text;
}

bool ParsePhpOutput(QStringList &lines, const QString &copyName, const QString &documentPath,
                    QList<TPhpMessage> &messages)
{
    const QString fileName = GetFileName(documentPath);
    // The rewriting is the same in every pass: done once.
    for (QString &line : lines) {
        if (!copyName.isEmpty() && line.contains(copyName))
            line.replace(copyName, fileName);
        if (line.contains(QLatin1Char('<'))) {
            for (const char *markup : {"<b>", "</b>", "<br />"})
                line.remove(QLatin1String(markup));
        }
    }
    auto holdsKind = [](const QString &line) {
        for (const TPhpMessageKind &k : kMessageKinds) {
            if (line.contains(QLatin1String(k.match)))
                return true;
        }
        return false;
    };
    const qsizetype before = messages.size();
    for (const TPhpMessageKind &k : kMessageKinds) {
        const QString kind = QLatin1String(k.kind);
        const QString match = QLatin1String(k.match);
        // The stack trace of an uncaught exception follows its message, frame by frame.
        bool inMessage = false;
        for (const QString &line : std::as_const(lines)) {
            if (line.contains(match)) {
                messages.append(
                    {kind, PhpMessageLineNumber(line), CleanPhpMessage(line), documentPath});
                inMessage = true;
                continue;
            }
            if (!inMessage || holdsKind(line) || !continuesMessage(line)) {
                inMessage = false;
                continue;
            }
            const QRegularExpressionMatch frame = stackFrameLine().match(line);
            if (frame.hasMatch())
                messages.append(
                    {QStringLiteral("Stack trace"), frame.captured(2), line, documentPath});
        }
    }
    return messages.size() > before;
}

TPhpMessageSource PhpMessageSource(const QString &message)
{
    const QRegularExpressionMatch frame = stackFrameLine().match(message);
    if (frame.hasMatch())
        return {frame.captured(1), frame.captured(2)};
    // "... in FILE on line N" (the last such), or PHP 8's "... in FILE:N" at the end.
    static const QRegularExpression onLine(QStringLiteral(" on line (\\d+|\\S+)"));
    static const QRegularExpression colonLine(QStringLiteral(":(\\d+)\\s*$"));
    QRegularExpressionMatch at;
    for (QRegularExpressionMatchIterator it = onLine.globalMatch(message); it.hasNext();)
        at = it.next();
    if (!at.hasMatch())
        at = colonLine.match(message);
    if (!at.hasMatch())
        return {};
    // The file starts after one of the " in " before it: the message's own text and the path
    // may hold " in " too, so the first that names an existing file wins, else the shortest
    // absolute one.
    const QString in = QStringLiteral(" in ");
    const qsizetype end = at.capturedStart();
    QString named;
    for (qsizetype i = message.indexOf(in); i >= 0 && i + in.size() < end;
         i = message.indexOf(in, i + 1)) {
        const QString candidate = message.mid(i + in.size(), end - i - in.size());
        if (QFileInfo(candidate).isFile())
            return {candidate, at.captured(1)};
        if (named.isEmpty() || candidate.startsWith(QLatin1Char('/')))
            named = candidate;
    }
    if (named.isEmpty())
        return {};
    return {named, at.captured(1)};
}

#include "tools/uPhpMessages.h"

#include "shell/uGeneral.h"

namespace {

const char *const kKinds[] = {"Fatal error", "Parse error", "Notice"};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString removeAll(QString text, const QString &what)
{
    if (!what.isEmpty())
        text.remove(what);
    return text;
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
    QString text = removeAll(message, lead);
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
    const qsizetype before = messages.size();
    for (const char *kind : kKinds) {
        const QString text = QLatin1String(kind);
        for (const QString &line : std::as_const(lines)) {
            if (line.contains(text))
                messages.append(
                    {text, PhpMessageLineNumber(line), CleanPhpMessage(line), documentPath});
        }
    }
    return messages.size() > before;
}

TPhpMessageSource PhpMessageSource(const QString &message)
{
    const QString in = QStringLiteral(" in ");
    const QString onLine = QStringLiteral(" on line ");
    const QString head = TextBefore(message, in);
    const QString rest = removeAll(message, head);
    const QString file = removeAll(TextBefore(rest, onLine), in);
    QString line = rest;
    line.remove(file + onLine);
    line.remove(in);
    return {file, line};
}

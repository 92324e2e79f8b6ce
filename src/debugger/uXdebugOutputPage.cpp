/*
 * Splits the output into lines, looks for a header block at the top, adds the comment's marks and
 * joins the lines again. Carriage returns stay at the line ends throughout.
 */
#include "debugger/uXdebugOutputPage.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString withoutCr(const QString &line)
{
    return line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
}

// Appends to a line, before its CR.
void append(QString &line, const QString &text)
{
    if (line.endsWith(QLatin1Char('\r')))
        line.insert(line.size() - 1, text);
    else
        line += text;
}

} // namespace

QString XdebugOutputPage(const QString &output)
{
    static const QString htmlType = QStringLiteral("text/html");
    static const QString close = QStringLiteral(" -->");
    QStringList lines = output.split(QLatin1Char('\n'));
    // The header block: the lines before the first empty one, each "Name: value".
    static const QRegularExpression header(QStringLiteral("^[A-Za-z0-9-]+:"));
    // Stays -1 when a line that is no header comes before the first empty one, or no empty line
    // comes at all. For "A: b", "", "text" it becomes 1.
    qsizetype blockEnd = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = withoutCr(lines[i]);
        if (line.isEmpty()) {
            blockEnd = i;
            break;
        }
        if (!header.match(line).hasMatch())
            break;
    }
    bool typeInBlock = false;
    for (qsizetype i = 0; i < blockEnd; ++i)
        typeInBlock = typeInBlock || lines[i].contains(htmlType);

    for (QString &line : lines)
        if (line.contains(htmlType))
            append(line, close);
    // Splitting yields at least one line even for empty output, so the first line exists.
    if (typeInBlock)
        lines[0].prepend(QStringLiteral("<!-- "));
    else if (blockEnd > 0) {
        lines[0].prepend(QStringLiteral("<!-- "));
        if (!lines[blockEnd - 1].contains(htmlType))
            append(lines[blockEnd - 1], close);
    } else {
        // Also reached when the very first line is empty (blockEnd 0). The comment opens and
        // closes at once, hiding nothing.
        lines[0].prepend(QStringLiteral("<!-- ") + close);
    }
    return lines.join(QLatin1Char('\n'));
}

/*
 * Builds the starting text of new documents, by filling in a template or by assembling an HTML
 * skeleton. Both are worked on as separate lines and joined with the caller's line break at the
 * end. The markup functions share one rule for version numbers, so that the declaration and the
 * way empty elements are closed agree for the same number.
 */
#include "shell/uNewDocument.h"

#include <QStringList>

namespace {

struct TDoctype
{
    const char *publicId;
    const char *systemId;
};

// Indexed directly by the version number, so the rows must stay in the order of TNewHtmlVersion,
// one for each value.
const TDoctype kDoctypes[] = {
    {"-//W3C//DTD HTML 4.01//EN", "http://www.w3.org/TR/html4/strict.dtd"},
    {"-//W3C//DTD HTML 4.01 Transitional//EN", "http://www.w3.org/TR/html4/loose.dtd"},
    {"-//W3C//DTD HTML 4.01 Frameset//EN", "http://www.w3.org/TR/html4/frameset.dtd"},
    {"-//W3C//DTD XHTML 1.0 Strict//EN", "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd"},
    {"-//W3C//DTD XHTML 1.0 Transitional//EN",
     "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd"},
    {"-//W3C//DTD XHTML 1.0 Frameset//EN", "http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd"},
};

int knownVersion(int version)
{
    // Keeps the table index in range: 0 to 5 pass through, while -1 or 6 becomes 4, the XHTML 1.0
    // Transitional row.
    return version >= nhHtml401Strict && version <= nhXHtml10Frameset ? version
                                                                      : nhXHtml10Transitional;
}

} // namespace

QString UntitledName(const QString &untitledText, int counter)
{
    return untitledText + QLatin1Char(' ') + QString::number(counter);
}

TExpandedTemplate ExpandTemplate(const QString &templateText, const TTemplateValues &values,
                                 const QString &lineBreak)
{
    const QDate date = values.Now.date();
    const QTime time = values.Now.time();
    const std::pair<const char *, QString> replacements[] = {
        {"[$username]", values.UserName},
        {"[$email]", values.Email},
        {"[$company]", values.Company},
        {"[$project]", values.Project},
        {"[$filename]", values.FileName},
        {"[$year]", QString::number(date.year())},
        {"[$month]", QString::number(date.month())},
        {"[$day]", QString::number(date.day())},
        {"[$time]", QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute())},
    };
    QString text = templateText;
    // With "\n" as the one kind of break, the caret can be counted and the text split below.
    // "\r\n" goes first, or each pair would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), u'\n');
    for (const auto &[placeholder, value] : replacements)
        text.replace(QLatin1String(placeholder), value);

    TExpandedTemplate out;
    static const QString cursor = QStringLiteral("[$cursor]");
    const qsizetype at = text.indexOf(cursor);
    if (at >= 0) {
        const QStringView before = QStringView(text).left(at);
        out.CaretLine = int(before.count(u'\n')) + 1;
        out.CaretColumn = int(at - (before.lastIndexOf(u'\n') + 1)) + 1;
        text.remove(cursor);
    }
    out.Text = text.split(QLatin1Char('\n')).join(lineBreak);
    return out;
}

QString HtmlDoctype(int version)
{
    const TDoctype &doctype = kDoctypes[knownVersion(version)];
    return QStringLiteral("<!DOCTYPE %1 PUBLIC \"%2\" \"%3\">")
        .arg(IsXhtmlVersion(version) ? QStringLiteral("html") : QStringLiteral("HTML"),
             QLatin1String(doctype.publicId), QLatin1String(doctype.systemId));
}

bool IsXhtmlVersion(int version)
{
    // An unknown number counts as XHTML, in step with HtmlDoctype(): 9 becomes 4, which is not
    // below 3.
    return knownVersion(version) >= nhXHtml10Strict;
}

QString NewHtmlDocumentText(int version, const QString &author, const QString &title,
                            const QString &lineBreak)
{
    const QString end = IsXhtmlVersion(version) ? QStringLiteral(" />") : QStringLiteral(">");
    // NewHtmlCaretLine depends on this list: the 13th entry is the middle one of the three empty
    // body lines, so adding or removing a line above it means changing that constant too.
    const QStringList lines = {
        HtmlDoctype(version),
        QStringLiteral("<html>"),
        QString(),
        QStringLiteral("<head>"),
        QStringLiteral("\t<meta http-equiv=\"content-type\" content=\"text/html; "
                       "charset=iso-8859-1\"") +
            end,
        QStringLiteral("\t<meta name=\"author\" content=\"") + author + QLatin1Char('"') + end,
        QString(),
        QStringLiteral("\t<title>") + title + QStringLiteral("</title>"),
        QStringLiteral("</head>"),
        QString(),
        QStringLiteral("<body>"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(lineBreak);
}

/*
 * Builds the starting texts of new documents from constant tables and the caller's values, keeping
 * no state between calls. For HTML, NewHtmlDocumentText takes the declaration from HtmlDoctype and
 * the tag ending from IsXhtmlVersion. Both pass the version through knownVersion, so an unknown
 * number gives a matching pair. ExpandTemplate works apart from the tables: it fills placeholders
 * in plain text and works out the caret from the result.
 */
#include "shell/document/uNewDocument.h"

#include <QStringList>

namespace {

// The standards body's address before each system identifier's path.
const char *const kW3Address = "http://www.w3.org";

const TDoctypeRow kDoctypes[] = {
    {"btn_doctype_html_strict", "HTML 4.01 Strict", "HTML", "-//W3C//DTD HTML 4.01//EN",
     "/TR/html4/strict.dtd"},
    {"btn_doctype_html_transitional", "HTML 4.01 Transitional", "HTML",
     "-//W3C//DTD HTML 4.01 Transitional//EN", "/TR/html4/loose.dtd"},
    {"btn_doctype_html_frameset", "HTML 4.01 Frameset", "HTML",
     "-//W3C//DTD HTML 4.01 Frameset//EN", "/TR/html4/frameset.dtd"},
    {"btn_doctype_xhtml2", "XHTML 2.0", "html", "-//W3C//DTD XHTML 2.0//EN",
     "/MarkUp/DTD/xhtml2.dtd"},
    {"btn_doctype_xhtml1", "XHTML 1.1", "html", "-//W3C//DTD XHTML 1.1//EN",
     "/TR/xhtml11/DTD/xhtml11.dtd"},
    {"btn_doctype_xhtml_strict", "XHTML 1.0 Strict", "html", "-//W3C//DTD XHTML 1.0 Strict//EN",
     "/TR/xhtml1/DTD/xhtml1-strict.dtd"},
    {"btn_doctype_xhtml_transitional", "XHTML 1.0 Transitional", "html",
     "-//W3C//DTD XHTML 1.0 Transitional//EN", "/TR/xhtml1/DTD/xhtml1-transitional.dtd"},
    {"btn_doctype_xhtml_frameset", "XHTML 1.0 Frameset", "html",
     "-//W3C//DTD XHTML 1.0 Frameset//EN", "/TR/xhtml1/DTD/xhtml1-frameset.dtd"},
    {"btn_doctype_html3", "HTML 3.2", "HTML", "-//W3C//DTD HTML 3.2 Final//EN", nullptr},
    {"btn_doctype_html2", "HTML 2.0", "HTML", "-//IETF//DTD HTML//EN", nullptr},
};

// The rows of the markup versions, in the order of the markup-version setting.
const int kVersionRows[] = {0, 1, 2, 5, 6, 7};

// Keeps the index into kVersionRows within 0 to 5: both -1 and 6 become 4, XHTML 1.0 Transitional.
int knownVersion(int version)
{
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
    // "\r\n" goes first; the other way round, its "\r" would become a second break. From here on a
    // line ends in a single "\n", which the caret count relies on.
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
    // The caller's line break comes in last, so its length never enters the caret's column.
    out.Text = text.split(QLatin1Char('\n')).join(lineBreak);
    return out;
}

const QList<TDoctypeRow> &DoctypeRows()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const QList<TDoctypeRow> rows(std::begin(kDoctypes), std::end(kDoctypes));
    return rows;
}

QString DoctypeText(const TDoctypeRow &row)
{
    QString text = QStringLiteral("<!DOCTYPE ") + QLatin1String(row.Keyword) +
                   QStringLiteral(" PUBLIC \"") + QLatin1String(row.PublicId) + QLatin1Char('"');
    // A null path must be caught here: the row then ends after its public identifier.
    if (row.SystemPath)
        text += QStringLiteral(" \"") + QLatin1String(kW3Address) + QLatin1String(row.SystemPath) +
                QLatin1Char('"');
    return text + QLatin1Char('>');
}

QString HtmlDoctype(int version)
{
    return DoctypeText(kDoctypes[kVersionRows[knownVersion(version)]]);
}

bool IsXhtmlVersion(int version)
{
    // Relies on the enum listing the three HTML versions before the XHTML ones.
    return knownVersion(version) >= nhXHtml10Strict;
}

QString NewHtmlDocumentText(int version, const QString &author, const QString &title,
                            const QString &lineBreak, const QString &charset)
{
    const QString end = IsXhtmlVersion(version) ? QStringLiteral(" />") : QStringLiteral(">");
    // A name holding "&", "<" or a quote must not break the markup.
    const QString authorText = author.toHtmlEscaped();
    const QString titleText = title.toHtmlEscaped();
    const QStringList lines = {
        HtmlDoctype(version),
        QStringLiteral("<html>"),
        QString(),
        QStringLiteral("<head>"),
        QStringLiteral("\t<meta http-equiv=\"content-type\" content=\"text/html; charset=") +
            charset.toHtmlEscaped() + QLatin1Char('"') + end,
        QStringLiteral("\t<meta name=\"author\" content=\"") + authorText + QLatin1Char('"') + end,
        QString(),
        QStringLiteral("\t<title>") + titleText + QStringLiteral("</title>"),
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

/*
 * Renders a document of styled runs as an HTML page, an RTF file or a LaTeX file, returned as
 * bytes. Each exporter first gathers the style numbers in use and writes a header from them (CSS
 * classes, a colour table or colour definitions), then walks the runs in order and refers back to
 * that header. Header and body must therefore name styles and colours in the same way. Run text
 * passes through the escape function of its format before it is written. Nothing is kept between
 * calls.
 */
#include "shell/uExporters.h"

#include "shell/document/uCodePages.h"

#include <QSet>

#include <algorithm>

namespace {

// The mask and the padding to six digits keep the form valid: 0x0000FF gives "#0000ff".
QString htmlColor(quint32 rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

int red(quint32 rgb)
{
    return int((rgb >> 16) & 0xFF);
}

int green(quint32 rgb)
{
    return int((rgb >> 8) & 0xFF);
}

int blue(quint32 rgb)
{
    return int(rgb & 0xFF);
}

// The styles the runs use, in order of number.
QList<int> usedStyles(const TExportDocument &document)
{
    // The set drops repeats but has no dependable order; sorting makes the same document give the
    // same header each time. Styles of empty runs are included, though the exporters write no text
    // for them.
    QSet<int> seen;
    for (const TExportRun &run : document.Runs)
        seen.insert(run.Style);
    QList<int> styles(seen.begin(), seen.end());
    std::sort(styles.begin(), styles.end());
    return styles;
}

// A style number outside the table gives the default style, black and plain, so a run with such a
// number is still exported.
TExportStyle styleOf(const TExportDocument &document, int style)
{
    return style >= 0 && style < document.Styles.size() ? document.Styles.at(style)
                                                        : TExportStyle();
}

// Tabs to spaces for the formats that have no tab of their own (TeX).
QString expandTabs(const QString &text, int tabWidth, int *column)
{
    // `column` is the caller's and lives on from run to run, because a tab may stand in a later
    // run than the text before it. With a width of 8, a tab at column 5 becomes 3 spaces and one
    // at column 8 becomes 8.
    QString out;
    out.reserve(text.size());
    // A width of zero would make the remainder below a division by zero.
    const int width = qMax(1, tabWidth);
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            const int spaces = width - *column % width;
            out += QString(spaces, QLatin1Char(' '));
            *column += spaces;
        } else if (c == QLatin1Char('\n')) {
            out += c;
            *column = 0;
        } else {
            out += c;
            ++*column;
        }
    }
    return out;
}

} // namespace

QString EscapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            if (c.unicode() < 0x80) {
                out += c;
            } else if (c.isHighSurrogate() && i + 1 < text.size() &&
                       text.at(i + 1).isLowSurrogate()) {
                // A surrogate pair is one character and needs one reference: D83D DE00 becomes
                // "&#128512;". The extra step of the index passes over the second half.
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text.at(i + 1)));
                ++i;
            } else {
                out += QStringLiteral("&#%1;").arg(c.unicode());
            }
        }
    }
    return out;
}

QByteArray EscapeRtf(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\':
            out += "\\\\";
            break;
        case '{':
            out += "\\{";
            break;
        case '}':
            out += "\\}";
            break;
        case '\t':
            // The blank ends the control word and is not shown. Without it a following letter
            // would become part of the word.
            out += "\\tab ";
            break;
        case '\n':
            out += "\\par\n";
            break;
        // CR is dropped since LF already writes the paragraph mark; a CR LF pair thus gives one
        // break.
        case '\r':
            break;
        default:
            if (u < 0x80)
                out += char(u);
            else // \u takes a signed 16-bit number; each UTF-16 unit on its own
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// Works character by character in one pass, so the braces and backslashes it adds are not escaped
// again. The code page conversion comes last, on the finished text.
QByteArray EscapeTex(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            // The empty braces end the command, so that letters after the backslash do not run
            // into its name.
            out += QLatin1String("\\textbackslash{}");
            break;
        case '{':
        case '}':
        case '$':
        case '&':
        case '#':
        case '%':
        case '_':
            out += QLatin1Char('\\');
            out += c;
            break;
        case '^':
            // As a bare command this would put an accent on the next character; the empty group
            // gives it nothing to sit on, so the sign stands alone.
            out += QLatin1String("\\^{}");
            break;
        case '~':
            out += QLatin1String("\\~{}");
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return UnicodeToAnsi(out);
}

QByteArray ExportHtml(const TExportDocument &document)
{
    QString html;
    html += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    html += EscapeHtml(document.Title);
    html += QLatin1String("</title>\n<style type=\"text/css\">\npre { font-family: '");
    html += EscapeHtml(document.FontName);
    html += QStringLiteral("', monospace; font-size: %1px; tab-size: %2; }\n")
                .arg(document.FontPixels)
                .arg(document.TabWidth);
    // One class for each style in use, named by its number; the spans below use the same names.
    for (const int style : usedStyles(document)) {
        const TExportStyle s = styleOf(document, style);
        html += QStringLiteral(".s%1 { color: %2;").arg(style).arg(htmlColor(s.Foreground));
        if (s.Bold)
            html += QLatin1String(" font-weight: bold;");
        if (s.Italic)
            html += QLatin1String(" font-style: italic;");
        if (s.Underline)
            html += QLatin1String(" text-decoration: underline;");
        html += QLatin1String(" }\n");
    }
    // The line break after <pre> is dropped by every HTML reader, so a document that begins with
    // an empty line keeps it.
    html += QLatin1String("</style>\n</head>\n<body>\n<pre>\n");
    // No blanks or line breaks are added between spans, since a <pre> element would show them.
    for (const TExportRun &run : document.Runs) {
        if (run.Text.isEmpty())
            continue;
        html += QStringLiteral("<span class=\"s%1\">").arg(run.Style);
        html += EscapeHtml(run.Text);
        html += QLatin1String("</span>");
    }
    html += QLatin1String("</pre>\n</body>\n</html>\n");
    return html.toUtf8();
}

QByteArray ExportRtf(const TExportDocument &document)
{
    const QList<int> styles = usedStyles(document);
    // Styles that share a colour share one entry here; bold, italic and underline are written with
    // each run instead.
    QList<quint32> colors;
    for (const int style : styles) {
        const quint32 c = styleOf(document, style).Foreground;
        if (!colors.contains(c))
            colors.append(c);
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720";
    rtf += "{\\fonttbl{\\f0\\fmodern " + EscapeRtf(document.FontName) + ";}}\n";
    // The semicolon right after the word closes an empty entry 0, the reader's automatic colour.
    // The document's own colours therefore count from 1.
    rtf += "{\\colortbl;";
    for (const quint32 c : colors)
        rtf += "\\red" + QByteArray::number(red(c)) + "\\green" + QByteArray::number(green(c)) +
               "\\blue" + QByteArray::number(blue(c)) + ';';
    rtf += "}\n";
    rtf += "{\\info{\\title " + EscapeRtf(document.Title) + "}}\n";
    // Pixels at 96 per inch to half points.
    const int halfPoints = qRound(document.FontPixels * 72.0 / 96.0 * 2.0);
    // With the default of 13 pixels: 13 * 72 / 96 * 2 = 19.5, rounded to 20, which is 10 points.
    rtf += "\\f0\\fs" + QByteArray::number(halfPoints) + '\n';
    for (const TExportRun &run : document.Runs) {
        if (run.Text.isEmpty())
            continue;
        const TExportStyle s = styleOf(document, run.Style);
        // Each run is a group of its own, so its colour and attributes end at the closing brace.
        // The colour is sure to be in the list, because the list was built from the styles of
        // these same runs; the 1 added skips the automatic entry.
        rtf += "{\\cf" + QByteArray::number(colors.indexOf(s.Foreground) + 1);
        if (s.Bold)
            rtf += "\\b";
        if (s.Italic)
            rtf += "\\i";
        if (s.Underline)
            rtf += "\\ul";
        // Ends the last control word. Otherwise a run that starts with a digit would change the
        // colour number.
        rtf += ' ';
        rtf += EscapeRtf(run.Text);
        rtf += '}';
    }
    rtf += "\n}\n";
    return rtf;
}

QByteArray ExportTex(const TExportDocument &document)
{
    QByteArray tex = "\\documentclass{article}\n\\usepackage[T1]{fontenc}\n";
    const int codePage = AnsiCodePage();
    // The input encoding is declared for these four code pages only; with another one the line is
    // left out. The page has to be the one EscapeTex converts to, or accented letters would be
    // read wrongly.
    if (codePage == 1250 || codePage == 1251 || codePage == 1252 || codePage == 1257)
        tex += "\\usepackage[cp" + QByteArray::number(codePage) + "]{inputenc}\n";
    tex += "\\usepackage{alltt}\n\\usepackage{xcolor}\n";
    const QList<int> styles = usedStyles(document);
    // A colour is defined for each style, even if two are equal, so that a run can name its colour
    // by style number alone.
    for (const int style : styles) {
        const quint32 c = styleOf(document, style).Foreground;
        tex += "\\definecolor{s" + QByteArray::number(style) + "}{RGB}{" +
               QByteArray::number(red(c)) + ',' + QByteArray::number(green(c)) + ',' +
               QByteArray::number(blue(c)) + "}\n";
    }
    tex += "\\title{" + EscapeTex(document.Title) + "}\n";
    // In alltt blanks and line breaks are kept as typed, while backslash and braces still work as
    // commands. That is why colours can be set inside it and why the text must be escaped.
    tex += "\\begin{document}\n\\begin{alltt}\n";
    // Counts across all runs, so tab stops depend on the position in the line and not in the run.
    int column = 0;
    for (const TExportRun &run : document.Runs) {
        if (run.Text.isEmpty())
            continue;
        const TExportStyle s = styleOf(document, run.Style);
        // Commands end at each line break so that every line stands on its own.
        const QStringList lines = expandTabs(run.Text, document.TabWidth, &column).split('\n');
        // The pieces were separated by line breaks, so one is written before each piece but the
        // first. An empty piece adds no command: "a\n\nb" gives a coloured "a", an empty line and
        // a coloured "b".
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                tex += '\n';
            if (lines.at(i).isEmpty())
                continue;
            QByteArray body = EscapeTex(lines.at(i));
            if (s.Bold)
                body = "\\textbf{" + body + '}';
            if (s.Italic)
                body = "\\textit{" + body + '}';
            if (s.Underline)
                body = "\\underline{" + body + '}';
            tex += "\\textcolor{s" + QByteArray::number(run.Style) + "}{" + body + '}';
        }
    }
    tex += "\n\\end{alltt}\n\\end{document}\n";
    return tex;
}

QByteArray ExportDocument(const TExportDocument &document, TExportFormat format)
{
    // The switch has no default branch, which lets a compiler warn when a new format is not
    // handled. A value outside the enum gives empty bytes.
    switch (format) {
    case TExportFormat::Html:
        return ExportHtml(document);
    case TExportFormat::Rtf:
        return ExportRtf(document);
    case TExportFormat::Tex:
        return ExportTex(document);
    }
    return {};
}

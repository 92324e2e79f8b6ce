#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Exporters of coloured source text: HTML, RTF and (La)TeX. They take the document as styled runs
// and a table of styles; where the runs come from (an editor and its highlighter) is the caller's
// business.

struct TExportStyle
{
    quint32 Foreground = 0x000000; // 0xRRGGBB
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// A piece of text in one style. Lines end with "\n" inside the runs.
struct TExportRun
{
    QString Text;
    int Style = 0;
};

struct TExportDocument
{
    QList<TExportStyle> Styles;
    QList<TExportRun> Runs;
    QString Title = QStringLiteral("Untitled");
    QString FontName = QStringLiteral("Courier New");
    int FontPixels = 13;
    int TabWidth = 8;
};

// Text escaped for each format: HTML (markup characters as entities, non-ASCII as numeric
// character references), RTF (control characters escaped, non-ASCII as \u with a "?" fallback),
// TeX (special characters as commands, the rest in the conversion code page).
QString EscapeHtml(const QString &text);
QByteArray EscapeRtf(const QString &text);
QByteArray EscapeTex(const QString &text);

// A whole file of each format. The HTML page keeps the text in one <pre> element whose text
// is the document's text; the TeX file is written in the conversion code page.
QByteArray ExportHtml(const TExportDocument &document);
QByteArray ExportRtf(const TExportDocument &document);
QByteArray ExportTex(const TExportDocument &document);

enum class TExportFormat
{
    Html,
    Rtf,
    Tex,
};
QByteArray ExportDocument(const TExportDocument &document, TExportFormat format);

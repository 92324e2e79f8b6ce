#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The texts of new documents: the PHP template with its placeholders, the HTML skeleton by markup
// version, and the names of untitled documents. Line breaks are given by the caller (the new
// document's line ending).

// "Untitled 3" from the "Untitled" text and the counter.
QString UntitledName(const QString &untitledText, int counter);

struct TTemplateValues
{
    QString UserName;
    QString Email;
    QString Company;
    QString Project;  // the project label's text
    QString FileName; // file-name part of the new document's name
    QDateTime Now;
};

struct TExpandedTemplate
{
    QString Text;
    // Where the first "[$cursor]" stood, 1-based; line 1, column 1 without a marker.
    int CaretLine = 1;
    int CaretColumn = 1;
};

// Replaces "[$username]", "[$email]", "[$company]", "[$project]", "[$filename]", "[$year]",
// "[$month]", "[$day]", "[$time]" in that order, then removes every "[$cursor]", noting where the
// first stood. The template's line breaks become `lineBreak`.
TExpandedTemplate ExpandTemplate(const QString &templateText, const TTemplateValues &values,
                                 const QString &lineBreak);

// Markup versions, in the order of the markup-version setting.
enum TNewHtmlVersion
{
    nhHtml401Strict,
    nhHtml401Transitional,
    nhHtml401Frameset,
    nhXHtml10Strict,
    nhXHtml10Transitional,
    nhXHtml10Frameset,
};

// The document type declarations the HTML menu offers: the item's name, its caption, the keyword,
// the public identifier and the path of the system identifier at the standards body's address
// (none for HTML 3.2 and 2.0).
struct TDoctypeRow
{
    const char *Item;
    const char *Caption;
    const char *Keyword;
    const char *PublicId;
    const char *SystemPath;
};
// The ten rows in menu order; the six markup versions are among them.
const QList<TDoctypeRow> &DoctypeRows();
// `<!DOCTYPE keyword PUBLIC "public" "address">`, without the system part where there is none.
QString DoctypeText(const TDoctypeRow &row);

// The document type declaration of a markup version (an unknown one gives XHTML 1.0
// Transitional).
QString HtmlDoctype(int version);
bool IsXhtmlVersion(int version);

// The 16 lines of a new HTML document (the author and title escaped for markup); its meta line
// declares `charset`, the encoding the document is saved in (CharsetName). The caret belongs on
// line 13, column 1.
inline constexpr int NewHtmlCaretLine = 13;
QString NewHtmlDocumentText(int version, const QString &author, const QString &title,
                            const QString &lineBreak, const QString &charset);

#pragma once

#include <QDateTime>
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

// The document type declaration of a markup version (an unknown one gives XHTML 1.0
// Transitional).
QString HtmlDoctype(int version);
bool IsXhtmlVersion(int version);

// The 16 lines of a new HTML document; the caret belongs on line 13, column 1.
inline constexpr int NewHtmlCaretLine = 13;
QString NewHtmlDocumentText(int version, const QString &author, const QString &title,
                            const QString &lineBreak);

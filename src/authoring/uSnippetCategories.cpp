/*
 * Maps category keys to rows of one static table and turns raw snippet contents into text ready
 * for the editor. A row found by key then yields the names of its snippet and template files.
 * Snippet contents take one of two paths: insertion at the caret, which expands tabs and works out
 * a caret offset, or wrapping, which splits the contents around a selection.
 */
#include "authoring/uSnippetCategories.h"

const QList<TSnippetCategory> &SnippetCategories()
{
    static const QList<TSnippetCategory> categories = {
        {"General", "general", "general", "SyntaxItemNone", false, "SyntaxItemPHP"},
        {"PHP", "php", "php", "SyntaxItemPHP", true, "SyntaxItemPHP"},
        {"HTML", "html", "html", "SyntaxItemHTML", true, "SyntaxItemHTML"},
        {"CSS", "css", "css", "SyntaxItemCSS", true, "SyntaxItemCSS"},
        {"XML", "xml", "xml", "SyntaxItemXML", false, "SyntaxItemXML"},
        {"SQL", "sql", "sql", "SyntaxItemSQL", false, "SyntaxItemSQL"},
        {"JavaScript", "javascript", "javascript", "SyntaxItemJS", true, "SyntaxItemJS"},
        {"VBScript", "vbscript", "vbscript", "SyntaxItemVB", false, "SyntaxItemVB"},
        {"Java", "java", "java", "SyntaxItemJava", false, "SyntaxItemJava"},
        {"Perl", "perl", "perl", "SyntaxItemPerl", false, "SyntaxItemPerl"},
        {"C#", "c#", "csharp", "SyntaxItemCSharp", false, "SyntaxItemCSharp"},
        {"Python", "python", "python", "SyntaxItemPython", false, "SyntaxItemPython"},
        {"Ruby", "ruby", "ruby", "SyntaxItemRuby", false, "SyntaxItemRuby"},
    };
    return categories;
}

// Compares keys exactly, case included. The pointer leads into the static table, so it stays valid
// and must not be deleted.
const TSnippetCategory *FindSnippetCategory(const QString &key)
{
    for (const TSnippetCategory &category : SnippetCategories()) {
        if (key == QLatin1String(category.Key))
            return &category;
    }
    return nullptr;
}

QString SnippetFileName(const TSnippetCategory &category)
{
    return QStringLiteral("snippets_%1.xml").arg(QLatin1String(category.FileWord));
}

QString TemplateFileName(const TSnippetCategory &category)
{
    return QStringLiteral("templates_%1.xml").arg(QLatin1String(category.FileWord));
}

QString SnippetIndentUnit(bool tabsToSpaces, int width)
{
    return tabsToSpaces ? QString(qMax(width, 1), QLatin1Char(' ')) : QStringLiteral("\t");
}

TSnippetText SnippetAtCaret(const QString &content, const QString &indentUnit)
{
    const QString marker = QLatin1String(SnippetCaretMarker);
    TSnippetText result;
    result.Text = content;
    // Tabs are expanded before the marker is looked for, so the offset counts the blanks: with a
    // unit of four, a tab, "if " and the marker give 7.
    result.Text.replace(QLatin1Char('\t'), indentUnit);
    const qsizetype at = result.Text.indexOf(marker);
    if (at >= 0)
        result.CaretOffset = int(at);
    // Later markers lie behind the offset, so removing them does not shift it.
    result.Text.remove(marker);
    return result;
}

TSnippetWrap SnippetAroundSelection(const QString &content)
{
    const QString marker = QLatin1String(SnippetCaretMarker);
    const qsizetype at = content.indexOf(marker);
    // Without a marker the whole content goes before the selection.
    if (at < 0)
        return {content, QString()};
    // "a[[|]]b[[|]]c" gives "a" before and "bc" after.
    QString after = content.mid(at + marker.size());
    after.remove(marker);
    return {content.left(at), after};
}

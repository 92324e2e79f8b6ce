/*
 * Holds the HTML insert commands as constant tables of captions with the text before and after the
 * selection, and hands them out in expanded form. The public functions pass a table and an indent
 * to ExpandWrapRows, which does the expansion for all of them. The paragraph format list takes
 * both its item names and its lookup from one table, so the two cannot drift apart. Only the
 * horizontal line is built without a table, since its ending depends on the markup version.
 */
#include "authoring/uHtmlInsertTexts.h"

namespace {

// Each row gives the handler name, the caption, the text before and the text after the selection.
// An empty last text marks something that encloses nothing, such as the line break or the
// non-breaking space.
const TInsertWrapRow kFormat[] = {
    {"ItemBoldClick", "Bold", "<b>", "</b>"},
    {"ItemItalicClick", "Italic", "<i>", "</i>"},
    {"ItemUnderlineClick", "Underline", "<u>", "</u>"},
    {"btn_item_strikeoutClick", "Strike-through", "<strike>", "</strike>"},
    {"ItemLeftClick", "Left", "<p align=\"left\">", "</p>"},
    {"ItemCenterClick", "Center", "<p align=\"center\">", "</p>"},
    {"ItemRightClick", "Right", "<p align=\"right\">", "</p>"},
    {"ItemJustifyClick", "Justify", "<p align=\"justify\">", "</p>"},
    {"ItemParagraphClick", "New Paragraph", "<p>", "</p>"},
    {"ItemBRClick", "Break Line", "<br />", ""},
    {"btn_item_nonbreakingspaceClick", "Non-Breaking Space", "&nbsp;", ""},
    {"btn_item_heading1Click", "Heading 1", "<h1>", "</h1>"},
    {"btn_item_heading2Click", "Heading 2", "<h2>", "</h2>"},
    {"btn_item_heading3Click", "Heading 3", "<h3>", "</h3>"},
    {"btn_item_heading4Click", "Heading 4", "<h4>", "</h4>"},
    {"btn_item_heading5Click", "Heading 5", "<h5>", "</h5>"},
    {"btn_item_heading6Click", "Heading 6", "<h6>", "</h6>"},
    {"btn_item_letterspacing100Click", "Line Spacing: 100%", "<p style=\"line-height: 100%\">",
     "</p>"},
    {"btn_item_letterspacing150Click", "Line Spacing: 150%", "<p style=\"line-height: 150%\">",
     "</p>"},
    {"btn_item_letterspacing200Click", "Line Spacing: 200%", "<p style=\"line-height: 200%\">",
     "</p>"},
    {"btn_item_preformattedClick", "Preformatted", "<pre>", "</pre>"},
    {"btn_item_teletypeClick", "Teletype", "<tt>", "</tt>"},
    {"btn_item_sampleClick", "Sample", "<samp>", "</samp>"},
    {"btn_item_codeClick", "Code", "<code>", "</code>"},
    {"btn_item_variableClick", "Variable", "<var>", "</var>"},
    {"btn_item_keybordClick", "Keyboard", "<kbd>", "</kbd>"},
    {"btn_item_addressClick", "Address", "<address>", "</address>"},
    {"btn_item_longquotationClick", "Long Quotation", "<blockquote>", "</blockquote>"},
    {"btn_item_shortquotationClick", "Short Quotation", "<q>", "</q>"},
    {"btn_item_abbreviationClick", "Abbreviation", "<abbr>", "</abbr>"},
    {"btn_item_acronymClick", "Acronym", "<acronym>", "</acronym>"},
    {"btn_item_textdirectionClick", "Text Direction", "<bdo>", "</bdo>"},
    {"btn_item_definitiontermClick", "Definition Term", "<dfn>", "</dfn>"},
    {"btn_item_citationClick", "Citation", "<cite>", "</cite>"},
    {"btn_item_insertionClick", "Insertion", "<ins>", "</ins>"},
    {"btn_item_emphasisClick", "Emphasis", "<em>", "</em>"},
    {"btn_item_strongClick", "Strong", "<strong>", "</strong>"},
    {"btn_item_subClick", "SubScript", "<sub>", "</sub>"},
    {"btn_item_supClick", "SuperScript", "<sup>", "</sup>"},
};

// The rows hold line breaks and tabs, so unlike the format rows they have to be expanded with the
// caller's indent.
const TInsertWrapRow kLists[] = {
    {"btnListNumberedClick", "Numbered List", "<ol>\n\t<li>", "</li>\n</ol>"},
    {"btnListBulletedClick", "Bulleted List", "<ul>\n\t<li>", "</li>\n</ul>"},
};

// These rows have no handler; they are found by caption alone. Captions must therefore be unique,
// as the lookup stops at the first match, and the row order is the order of the items shown.
const TInsertWrapRow kFormatOptions[] = {
    {nullptr, "Normal", "<p>", "</p>"},
    {nullptr, "Formatted", "<pre>", "</pre>"},
    {nullptr, "Address", "<address>", "</address>"},
    {nullptr, "Heading 1", "<h1>", "</h1>"},
    {nullptr, "Heading 2", "<h2>", "</h2>"},
    {nullptr, "Heading 3", "<h3>", "</h3>"},
    {nullptr, "Heading 4", "<h4>", "</h4>"},
    {nullptr, "Heading 5", "<h5>", "</h5>"},
    {nullptr, "Heading 6", "<h6>", "</h6>"},
    {nullptr, "List Item", "<li>", "</li>"},
    {nullptr, "Numbered List", "<ol>\n\t<li>", "</li>\n</ol>"},
    {nullptr, "Bulleted List", "<ul>\n\t<li>", "</li>\n</ul>"},
    {nullptr, "Directory List", "<dir>", "</dir>"},
    {nullptr, "Menu List", "<menu>", "</menu>"},
    {nullptr, "Defined Term", "<dl>\n\t<dt>", "</dt>\n</dl>"},
    {nullptr, "Definition", "<dl>\n\t<dd>", "</dd>\n</dl>"},
};

} // namespace

QList<TInsertWrapText> HtmlFormatTexts()
{
    // An empty indent is enough here, because no row of this table contains a line break or a tab.
    // A row over several lines would need an indent parameter as in HtmlListTexts.
    return ExpandWrapRows(kFormat, int(std::size(kFormat)), QString());
}

QList<TInsertWrapText> HtmlListTexts(const QString &indent)
{
    return ExpandWrapRows(kLists, int(std::size(kLists)), indent);
}

const QStringList &FormatOptionItems()
{
    // Filled once, on the first call, from the captions of the table; later calls return the same
    // list.
    static const QStringList items = [] {
        QStringList list;
        for (const TInsertWrapRow &row : kFormatOptions)
            list << QLatin1String(row.Caption);
        return list;
    }();
    return items;
}

bool FormatOptionText(const QString &item, const QString &indent, TInsertWrapText *wrap)
{
    // The table is expanded anew on each call, since the indent may have changed in between.
    for (const TInsertWrapText &row :
         ExpandWrapRows(kFormatOptions, int(std::size(kFormatOptions)), indent)) {
        // The comparison is exact, including letter case: "Heading 2" finds the h2 wrap, "heading
        // 2" finds nothing. The target is written only on a match, so after false it still holds
        // what the caller put there, and it must not be null when an item can match.
        if (item == QLatin1String(row.Caption)) {
            *wrap = row;
            return true;
        }
    }
    return false;
}

QString HorizontalLineText(int htmlVersion)
{
    // No ">" is added here; the ending supplies it, with or without the slash.
    return QStringLiteral("<hr") + EmptyElementEnding(htmlVersion);
}

/*
 * Builds the texts for the PHP and phpDoc insert commands and holds the expansion shared by all
 * wrap tables. Constant rows keep line breaks and indents as placeholders; ExpandWrapRows turns a
 * table into ready Before and After texts with the caller's indent filled in on each call. The key
 * and tag lists are built once, on first use, and handed out by reference. The remaining functions
 * are independent helpers that keep no state, so no order of calls is needed.
 */
#include "authoring/uPhpInsertTexts.h"

#include "authoring/uInsertCrLf.h"

namespace {

// A text of the tables below: "\n" is a line break, "\t" the indent text.
QString expand(const char *text, const QString &indent)
{
    QString out;
    // The scan ends at the terminating zero, so a row with nothing on one side needs "" and not a
    // null pointer. The indent is appended whole and not scanned again, so tabs inside it survive.
    for (const char *p = text; *p; ++p) {
        if (*p == '\n')
            out += InsertCrLf;
        else if (*p == '\t')
            out += indent;
        else
            out += QLatin1Char(*p);
    }
    return out;
}

// The selection becomes the indented body. With an indent of two blanks the first row gives
// "<?php", CR LF and two blanks before it, then CR LF and "?>" after it.
const TInsertWrapRow kTags[] = {
    {"ItemPHPInsertPHPClick", "<?php ... ?>", "<?php\n\t", "\n?>"},
    {"ItemPHPInsertQClick", "<? ... ?>", "<?\n\t", "\n?>"},
    {"btn_item_php_tags3Click", "<?= ... ?>", "<?=\n\t", "\n?>"},
    {"ItemPHPInsertPClick", "<% ... %>", "<%\n\t", "\n%>"},
    {"btn_item_php_tags5Click", "<%= ... %>", "<%=\n\t", "\n%>"},
    {"ItemPHPInsertScriptClick", "<script language=\"php\">...</script>",
     "<script language=\"php\">\n\t", "\n</script>"},
};

// Where Before ends in "(", the selection lands inside the parentheses; in "do..while" it becomes
// the body instead. "break", "continue" and "return" have an empty After, so their whole text
// stands before the selection.
const TInsertWrapRow kControls[] = {
    {"itemPHPCS_1Click", "if", "if (", ") {\n\t\n}"},
    {"itemPHPCS_2Click", "if...else", "if (", ") {\n\n\t} else {\n\n}"},
    {"itemPHPCS_4Click", "elseif", "if (", ") {\n\n\t} elseif () {\n\n\t} else {\n\n}"},
    {"itemPHPCS_5Click", "while", "while (", ") {\n\t\n}"},
    {"itemPHPCS_6Click", "do..while", "do {\n\t", "\n} while ();"},
    {"itemPHPCS_7Click", "for", "for (", ") {\n\t\n}"},
    {"itemPHPCS_8Click", "foreach", "foreach (", ") {\n\t\n}"},
    {"itemPHPCS_9Click", "break", "break;", ""},
    {"itemPHPCS_10Click", "continue", "continue;", ""},
    {"itemPHPCS_11Click", "switch", "switch (",
     "){ \n\tcase :\n\tbreak;\n\n\tcase :\n\tbreak;\n\n\tcase :\n\tbreak;\n\n\tdefault :\n}"},
    {"itemPHPCS_12Click", "declare full", "declare (", ") {\n\t\n}"},
    {"itemPHPCS_12BClick", "declare single", "declare (", ");"},
    {"itemPHPCS_13Click", "return", "return();", ""},
};

// Each text appears twice because the two handlers need their own rows; change both rows of a pair
// together.
const TInsertWrapRow kDeclarations[] = {
    {"ItemPHPClassClick", "Class", "class ", "{\n\t\n}"},
    {"btnClassClick", "Class", "class ", "{\n\t\n}"},
    {"ItemPHPFunctionClick", "Function", "function ", "(){\n\t\n}"},
    {"btnFunctionClick", "Function", "function ", "(){\n\t\n}"},
    {"btn_item_php_variableClick", "Variable", "$", ";"},
    {"btnVariableClick", "Variable", "$", ";"},
};

// The selection becomes the quoted path: a.php gives include ('a.php');.
const TInsertWrapRow kFiles[] = {
    {"btn_item_php_includefileClick", "Include", "include ('", "');"},
    {"btn_item_php_requirefileClick", "Require", "require ('", "');"},
    {"btn_item_php_includefileonceClick", "Include Once", "include_once ('", "');"},
    {"btn_item_php_requirefileonceClick", "Require Once", "require_once ('", "');"},
};

} // namespace

QList<TInsertWrapText> ExpandWrapRows(const TInsertWrapRow *rows, int count, const QString &indent)
{
    QList<TInsertWrapText> out;
    // Row order is kept, so the position in the result equals the position in the table. Handler
    // and Caption are copied as pointers only, so the strings behind them must outlive the
    // returned list; the literals in the tables do.
    for (int i = 0; i < count; ++i)
        out.append({rows[i].Handler, rows[i].Caption, expand(rows[i].Before, indent),
                    expand(rows[i].After, indent)});
    return out;
}

QList<TInsertWrapText> PhpTagTexts(const QString &indent)
{
    return ExpandWrapRows(kTags, int(std::size(kTags)), indent);
}

QList<TInsertWrapText> PhpControlTexts(const QString &indent)
{
    return ExpandWrapRows(kControls, int(std::size(kControls)), indent);
}

QList<TInsertWrapText> PhpDeclarationTexts(const QString &indent)
{
    return ExpandWrapRows(kDeclarations, int(std::size(kDeclarations)), indent);
}

QList<TInsertWrapText> PhpFileTexts()
{
    // No row of this table holds "\t", so the empty indent changes nothing. A tab added to a row
    // would vanish unless an indent is passed here.
    return ExpandWrapRows(kFiles, int(std::size(kFiles)), QString());
}

const QStringList &PhpServerVariables()
{
    static const QStringList keys = {"PHP_SELF",
                                     "ARGV",
                                     "ARGC",
                                     "GATEWAY_INTERFACE",
                                     "SERVER_NAME",
                                     "SERVER_SOFTWARE",
                                     "SERVER_PROTOCOL",
                                     "REQUEST_METHOD",
                                     "REQUEST_TIME",
                                     "QUERY_STRING",
                                     "DOCUMENT_ROOT",
                                     "HTTP_ACCEPT",
                                     "HTTP_ACCEPT_CHARSET",
                                     "HTTP_ACCEPT_ENCODING",
                                     "HTTP_ACCEPT_LANGUAGE",
                                     "HTTP_CONNECTION",
                                     "HTTP_HOST",
                                     "HTTP_REFERER",
                                     "HTTP_USER_AGENT",
                                     "HTTPS",
                                     "REMOTE_ADDR",
                                     "REMOTE_HOST",
                                     "REMOTE_PORT",
                                     "SCRIPT_FILENAME",
                                     "SERVER_ADMIN",
                                     "SERVER_PORT",
                                     "SERVER_SIGNATURE",
                                     "PATH_TRANSLATED",
                                     "SCRIPT_NAME",
                                     "REQUEST_URI",
                                     "PHP_AUTH_DIGEST",
                                     "PHP_AUTH_USER",
                                     "PHP_AUTH_PW",
                                     "AUTH_TYPE"};
    return keys;
}

// The key is placed between the quotes unchanged: HTTPS gives $_SERVER["HTTPS"].
QString PhpServerVariableText(const QString &key)
{
    return QStringLiteral("$_SERVER[\"") + key + QStringLiteral("\"]");
}

const QList<TPhpDocTag> &PhpDocTags()
{
    // Numbers are stored explicitly because 12 is skipped: index 10 holds number 11, but index 11
    // holds number 13. Search by Number instead of computing an index from it.
    static const QList<TPhpDocTag> tags = {
        {1, "@abstract"},   {2, "@access"},      {3, "@author"},        {4, "@category"},
        {5, "@copyright"},  {6, "@deprecated"},  {7, "@example"},       {8, "@final"},
        {9, "@filesource"}, {10, "@global"},     {11, "@ignore"},       {13, "@internal"},
        {14, "@license"},   {15, "@link"},       {16, "@name"},         {17, "@package"},
        {18, "@param"},     {19, "@return"},     {20, "@see"},          {21, "@since"},
        {22, "@static"},    {23, "@staticvar"},  {24, "@subpackage"},   {25, "@todo"},
        {26, "@tutorial"},  {27, "@uses"},       {28, "@var"},          {29, "@version"},
        {30, "{@id}"},      {31, "{@internal}"}, {32, "{@inheritdoc}"}, {33, "{@link}"},
        {34, "{@source}"},  {35, "{@toc}"},      {36, "{@tutorial}"}};
    return tags;
}

const QStringList &PhpDocFixedTags()
{
    // These names match the first 28 entries of PhpDocTags in the same order, without the "@"; the
    // inline tags have no counterpart here.
    static const QStringList tags = {
        "abstract",  "access",     "author", "category", "copyright", "deprecated", "example",
        "final",     "filesource", "global", "ignore",   "internal",  "license",    "link",
        "name",      "package",    "param",  "return",   "see",       "since",      "static",
        "staticvar", "subpackage", "todo",   "tutorial", "uses",      "var",        "version"};
    return tags;
}

TDocBlock PhpDocBlock(const QStringList &lines)
{
    TDocBlock block;
    // Only a list without entries selects the wrap form. A list holding one empty string still
    // produces a block with one "* " line.
    if (lines.isEmpty()) {
        block.Wrap = true;
        block.Before = QStringLiteral("/**") + InsertCrLf + QLatin1Char('*');
        block.After = InsertCrLf + QLatin1Char('*') + InsertCrLf + QStringLiteral("*/");
        return block;
    }
    block.Text = QStringLiteral("/**") + InsertCrLf;
    for (const QString &line : lines)
        block.Text += QStringLiteral("* ") + line + InsertCrLf;
    block.Text += QStringLiteral("*/");
    return block;
}

QStringList SplitMemoLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break, so its LF is skipped before start is set; otherwise "a\r\nb"
        // would yield an extra empty line between "a" and "b".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only a non-empty rest is added: "a\n" gives one line, while "a\n\nb" keeps its empty middle
    // line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString IndentTextFromLines(const QStringList &lines)
{
    // Breaks go between lines only: one line comes back unchanged, and no lines give an empty
    // indent.
    return lines.join(InsertCrLf);
}

QString EmptyElementEnding(int htmlVersion)
{
    // Any value outside 0 to 2, negative ones included, gets the XHTML form, whose leading blank
    // is part of the result.
    return htmlVersion >= 0 && htmlVersion <= 2 ? QStringLiteral(">") : QStringLiteral(" />");
}

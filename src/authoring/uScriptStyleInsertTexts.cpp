/*
 * Supplies the insert texts for JavaScript, CSS and Smarty commands, plus the lists of Smarty
 * class members and CSS selectors. The fixed commands are table rows that pass through
 * ExpandWrapRows, the same expansion the PHP commands use, so "\n" and "\t" in a row are
 * placeholders. Two functions instead build a single wrap from a name given at run time, and leave
 * its Handler and Caption null. The lists are created on first use and returned by reference;
 * nothing else is kept between calls.
 */
#include "authoring/uScriptStyleInsertTexts.h"

namespace {

// Before and After meet at the selection, so the split decides what selected text becomes. In the
// first row it is the script body, in "Function" it is the parameter list, and in the message rows
// it is the first string argument. Selecting Hello and using "Alert" gives alert("Hello"). Only
// the first row contains "\t", so the indent affects no other row.
const TInsertWrapRow kJavaScript[] = {
    {"btnJavaScriptClick", "JavaScript", "<script type=\"text/javascript\">\n\t", "\n</script>"},
    {"btnJavaScriptFunctionClick", "Function", "function (", "){\n\n}"},
    {"btnJavaScriptMsgAlertClick", "Alert", "alert(\"", "\")"},
    {"btnJavaScriptMsgConfirmClick", "Confirm", "confirm(\"", "\")"},
    {"btnJavaScriptMsgPromptClick", "Prompt", "prompt(\"", "\", \"\")"},
    {"btnJavaScriptDocumentWriteClick", "Document.write()", "document.write('", "')"},
};

// The "Selector" row has an empty Before, so the selected text itself becomes the selector: p
// gives "p {", a line holding just the indent, and "}". CssRuleText covers the opposite case,
// where the selector is already known and the selection becomes the body.
const TInsertWrapRow kCss[] = {
    {"btnCssClick", "CSS", "<style type=\"text/css\">\n\t", "\n</style>"},
    {"btnCssSelectorClick", "Selector", "", " {\n\t\n}"},
};

// The selection fills the inside of the braces: name becomes {$name} with the second row and {*
// name *} with the first.
const TInsertWrapRow kSmarty[] = {
    {"btnSmartyCommentClick", "Comment", "{* ", " *}"},
    {"btnSmartyVariableClick", "Variable", "{$", "}"},
};

// Three shapes occur here. Paired tags such as {strip} enclose the selection; single tags such as
// {else} have an empty After and stand in front of it; the second row opens the file attribute, so
// the selection becomes its value. The caption {config_load} appears twice, as item 2 with the
// open attribute and as item 14 with the complete tag, so rows must be told apart by Handler and
// not by Caption.
const TInsertWrapRow kSmartyBuiltIn[] = {
    {"btn_smarty_built_in_func_1Click", "{capture}", "{capture name=\"\" assign=\"\"}",
     "{/capture}"},
    {"btn_smarty_built_in_func_2Click", "{config_load}", "{config_load file=\"",
     "\" section=\"\" scope=\"\" global=\"\"}"},
    {"btn_smarty_built_in_func_3Click", "{foreach}",
     "{foreach from=\"\" item=\"\" key=\"\" name=\"\"}", "{/foreach}"},
    {"btn_smarty_built_in_func_4Click", "{foreachelse}", "{foreachelse}", ""},
    {"btn_smarty_built_in_func_5Click", "{if}", "{if}", "{/if}"},
    {"btn_smarty_built_in_func_6Click", "{elseif}", "{elseif}", ""},
    {"btn_smarty_built_in_func_7Click", "{else}", "{else}", ""},
    {"btn_smarty_built_in_func_8Click", "{include}", "{include file=\"\" assign=\"\"}", ""},
    {"btn_smarty_built_in_func_9Click", "{include_php}",
     "{include_php file=\"\" once=\"\" assign=\"\"}", ""},
    {"btn_smarty_built_in_func_10Click", "{insert}", "{insert name=\"\" assign=\"\" script=\"\"}",
     ""},
    {"btn_smarty_built_in_func_11Click", "{ldelim}{rdelim}", "{ldelim}", "{rdelim}"},
    {"btn_smarty_built_in_func_12Click", "{literal}", "{literal}", "{/literal}"},
    {"btn_smarty_built_in_func_13Click", "{php}", "{php}", "{/php}"},
    {"btn_smarty_built_in_func_14Click", "{config_load}",
     "{config_load file=\"\" section=\"\" scope=\"\" global=\"\"}", ""},
    {"btn_smarty_built_in_func_15Click", "{section}",
     "{section name=\"\" loop=\"\" start=\"\" step=\"\" max=\"\" show=\"\"}", "{/section}"},
    {"btn_smarty_built_in_func_16Click", "{strip}", "{strip}", "{/strip}"},
};

// The ninth item is numbered 19; there is no item 9.
const TInsertWrapRow kSmartyCustom[] = {
    {"btn_smarty_custom_func_1Click", "{assign}", "{assign var=\"", "\" value=\"\"}"},
    {"btn_smarty_custom_func_2Click", "{counter}", "{counter name=\"",
     "\" start=\"\" skip=\"\" direction=\"\" print=\"\" assign=\"\"}"},
    {"btn_smarty_custom_func_3Click", "{cycle}", "{cycle name=\"",
     "\" values=\"\" print=\"\" advance=\"\" delimiter=\"\" assign=\"\" reset=\"\"}"},
    {"btn_smarty_custom_func_4Click", "{debug}", "{debug output=\"", "\"}"},
    {"btn_smarty_custom_func_5Click", "{eval}", "{eval var=\"", "\" assign=\"\"}"},
    {"btn_smarty_custom_func_6Click", "{fetch}", "{fetch file=\"", "\" assign=\"\"}"},
    {"btn_smarty_custom_func_7Click", "{html_checkboxes}", "{html_checkboxes name=\"",
     "\" values=\"\" output=\"\" selected=\"\" options=\"\" separator=\"\" labels=\"\"}"},
    {"btn_smarty_custom_func_8Click", "{html_image}", "{html_image file=\"",
     "\" height=\"\" width=\"\" basedir=\"\" alt=\"\" href=\"\" path_prefix=\"\"}"},
    {"btn_smarty_custom_func_19Click", "{html_options}", "{html_options values=\"",
     "\" output=\"\" selected=\"\" options=\"\" name=\"\"}"},
    {"btn_smarty_custom_func_10Click", "{html_radios}", "{html_radios name=\"",
     "\" values=\"\" output=\"\" selected=\"\" options=\"\" separator=\"\"}"},
    {"btn_smarty_custom_func_11Click", "{html_select_date}", "{html_select_date prefix=\"",
     "\" time=\"\"}"},
    {"btn_smarty_custom_func_12Click", "{html_select_time}", "{html_select_time prefix=\"",
     "\" time=\"\"}"},
    {"btn_smarty_custom_func_13Click", "{html_table}", "{html_table loop=\"",
     "\" cols=\"\" rows=\"\" inner=\"\" table_attr=\"\" tr_attr=\"\" td_attr=\"\" trailpad=\"\" "
     "hdir=\"\" vdir=\"\"}"},
    {"btn_smarty_custom_func_14Click", "{mailto}", "{mailto address=\"",
     "\" text=\"\" encode=\"\" cc=\"\" bcc=\"\" subject=\"\" newsgroups=\"\" followupto=\"\" "
     "extra=\"\"}"},
    {"btn_smarty_custom_func_15Click", "{math}", "{math equation=\"", "\" format=\"\" var=\"\"}"},
    {"btn_smarty_custom_func_16Click", "{popup_init}", "{popup_init src=\"", "\"}"},
    {"btn_smarty_custom_func_17Click", "{popup}", "{popup text=\"", "\"}"},
    {"btn_smarty_custom_func_18Click", "{textformat}", "{textformat style=\"",
     "\" indent=\"\" indent_first=\"\" indent_char=\"\" wrap=\"\" wrap_char=\"\" wrap_cut=\"\" "
     "assign=\"\" value=\"\"}"},
};

} // namespace

QList<TInsertWrapText> JavaScriptTexts(const QString &indent)
{
    // The row count comes from the array itself, so a row can be added to the table without any
    // change here.
    return ExpandWrapRows(kJavaScript, int(std::size(kJavaScript)), indent);
}

QList<TInsertWrapText> CssTexts(const QString &indent)
{
    // The indent reaches both rows: in "CSS" it precedes the selection, in "Selector" it fills the
    // empty body line after it.
    return ExpandWrapRows(kCss, int(std::size(kCss)), indent);
}

QList<TInsertWrapText> SmartyTexts()
{
    // The rows are single-line texts without "\t", so no indent is asked from the caller.
    return ExpandWrapRows(kSmarty, int(std::size(kSmarty)), QString());
}

QList<TInsertWrapText> SmartyBuiltInTexts()
{
    // Paired tags are written without line breaks, so {if} and {/if} sit directly against the
    // selected text. An empty indent is enough because no row holds "\t".
    return ExpandWrapRows(kSmartyBuiltIn, int(std::size(kSmartyBuiltIn)), QString());
}

QList<TInsertWrapText> SmartyCustomTexts()
{
    // Each row breaks off inside the quotes of its first attribute, so the selection becomes that
    // value and the other attributes stay empty: a.txt with {fetch} gives {fetch file="a.txt"
    // assign=""}. The result follows table order, so the entry at index 8 is the one whose handler
    // is numbered 19; do not derive a position from a handler's number.
    return ExpandWrapRows(kSmartyCustom, int(std::size(kSmartyCustom)), QString());
}

const QStringList &SmartyClassVariables()
{
    // The entries carry their "$" and no "()", which is why SmartyClassMethodText returns false
    // for them.
    static const QStringList items = {"$template_dir",
                                      "$compile_dir",
                                      "$config_dir",
                                      "$plugins_dir",
                                      "$debugging",
                                      "$debug_tpl",
                                      "$debugging_ctrl",
                                      "$autoload_filters",
                                      "$compile_check",
                                      "$force_compile",
                                      "$caching",
                                      "$cache_dir",
                                      "$cache_lifetime",
                                      "$cache_handler_func",
                                      "$cache_modified_check",
                                      "$config_overwrite",
                                      "$config_booleanize",
                                      "$config_read_hidden",
                                      "$config_fix_newlines",
                                      "$default_template_handler_func",
                                      "$php_template_handler_func",
                                      "$php_handling",
                                      "$security",
                                      "$security_dir",
                                      "$security_settings",
                                      "$trusted_dir",
                                      "$left_delimiter",
                                      "$right_delimiter",
                                      "$compiler_class",
                                      "$request_vars_order",
                                      "$request_use_auto_globals",
                                      "$error_reporting",
                                      "$compile_id",
                                      "$use_sub_dirs",
                                      "$default_modifiers",
                                      "$default_resource_type"};
    return items;
}

const QStringList &SmartyClassMethods()
{
    // Keep the "()" on each entry: SmartyClassMethodText recognises a method by it and splits the
    // call there.
    static const QStringList items = {"append()",
                                      "append_by_ref()",
                                      "assign()",
                                      "assign_by_ref()",
                                      "clear_all_assign()",
                                      "clear_all_cache()",
                                      "clear_assign()",
                                      "clear_cache()",
                                      "clear_compiled_tpl()",
                                      "clear_config()",
                                      "config_load()",
                                      "display()",
                                      "fetch()",
                                      "get_config_vars()",
                                      "get_registered_object()",
                                      "get_template_vars()",
                                      "is_cached()",
                                      "load_filter()",
                                      "register_block()",
                                      "register_compiler_function()",
                                      "register_function()",
                                      "register_modifier()",
                                      "register_object()",
                                      "register_outputfilter()",
                                      "register_postfilter()",
                                      "register_prefilter()",
                                      "register_resource()",
                                      "trigger_error()",
                                      "template_exists()",
                                      "unregister_compiler_function()",
                                      "unregister_function()",
                                      "unregister_modifier()",
                                      "unregister_object()",
                                      "unregister_outputfilter()",
                                      "postfilter()",
                                      "unregister_prefilter()",
                                      "unregister_resource()"};
    return items;
}

// Tells a method caption from other captions by its "()" and, for a method, splits the call so
// that the selection becomes the argument: "assign()" gives "assign(" before and ")" after. For
// "$caching" it returns false.
bool SmartyClassMethodText(const QString &caption, TInsertWrapText *wrap)
{
    // On false, *wrap is left as it was, so the caller must check the result before using it. On
    // true it is overwritten without a null test, so a valid pointer is required.
    if (!caption.contains(QStringLiteral("()")))
        return false;
    QString name = caption;
    // remove() works in place and takes out all occurrences, hence the copy of the caption. The
    // parentheses are then added back one on each side of the selection.
    name.remove(QStringLiteral("()"));
    *wrap = {nullptr, nullptr, name + QLatin1Char('('), QStringLiteral(")")};
    return true;
}

const QStringList &CssSelectorElements()
{
    // Entries such as "a:hover" are complete selectors, so each one can be passed to CssRuleText
    // unchanged.
    static const QStringList items = {
        "a",    "a:hover", "a:link",   "a:visited", "address", "b",     "big",  "blockquote",
        "body", "cite",    "code",     "comment",   "dfn",     "div",   "em",   "h1",
        "h2",   "h3",      "h4",       "h5",        "h6",      "hr",    "i",    "kbd",
        "li",   "listing", "multicol", "ol",        "p",       "pre",   "samp", "small",
        "span", "strike",  "strong",   "sub",       "sup",     "table", "td",   "tr",
        "tt",   "u",       "ul",       "var"};
    return items;
}

// Puts the selector and the opening brace into Before, so the selection or caret lands in the
// rule's body. With "h1" and an indent of two blanks, Before is "h1 {", CR LF and two blanks, and
// After is CR LF and "}".
TInsertWrapText CssRuleText(const QString &selector, const QString &indent)
{
    // This text bypasses ExpandWrapRows, so the line breaks are written out as CR LF and the
    // indent is appended directly; a "\n" alone would not be converted here. Handler and Caption
    // are null because no table row stands behind the result, so they must not be read as strings.
    return {nullptr, nullptr, selector + QStringLiteral(" {\r\n") + indent,
            QStringLiteral("\r\n}")};
}

/*
 * Maps a click on an entry of the code library tree to the edit it causes, without touching a
 * document. CodeLibInsertAction filters by tree level first, then hands the Smarty library to a
 * helper of its own and settles the others itself. The caller gets a kind plus the texts to place
 * before and after the selection, and carries the action out. Apart from the constant tables, no
 * state is kept between calls.
 */
#include "authoring/uCodeLibrary.h"

#include <utility>

const QList<TCodeLibraryInfo> &CodeLibraries()
{
    // The rows stand in the order of TCodeLibraryIndex, so a library number such as clSQL, 7, also
    // finds its row here. Insert a new library at the same place in both.
    static const QList<TCodeLibraryInfo> libraries = {
        {"PHP", "codelib_php.xml"},       {"phpDocumentor", "codelib_phpdocumentor.xml"},
        {"Smarty", "codelib_smarty.xml"}, {"HTML", "codelib_html.xml"},
        {"CSS", "codelib_css.xml"},       {"JavaScript", "codelib_js.xml"},
        {"VBScript", "codelib_vb.xml"},   {"SQL", "codelib_sql.xml"},
        {"Perl", "codelib_perl.xml"},     {"Java", "codelib_java.xml"},
        {"C#", "codelib_csharp.xml"},     {"Python", "codelib_python.xml"},
        {"Ruby", "codelib_ruby.xml"},
    };
    return libraries;
}

namespace {

using TAction = TCodeLibInsertAction;

TAction wrap(const QString &before, const QString &after)
{
    return {TAction::Wrap, before, after, false};
}

TAction insert(const QString &text)
{
    return {TAction::Insert, text, QString(), false};
}

TAction nothing()
{
    return {TAction::Nothing, QString(), QString(), false};
}

// The Smarty tags that wrap with a text of their own.
TAction smartyTag(const QString &lower)
{
    // The keys must be lower case, because they are compared with the lowered entry value. An
    // empty second text means that nothing follows the selection.
    static const std::pair<const char *, const char *> pairs[] = {
        {"{capture}", "{/capture}"},
        {"{config_load}", ""},
        {"{foreach}", "{/foreach}"},
        {"{foreachelse}", ""},
        {"{if}", "{/if}"},
        {"{elseif}", ""},
        {"{else}", ""},
        {"{include_php}", ""},
        {"{insert}", ""},
        {"{literal}", "{/literal}"},
        {"{php}", "{/php}"},
        {"{section}", "{/section}"},
        {"{sectionelse}", ""},
        {"{strip}", "{/strip}"},
    };
    if (lower == QLatin1String("{include}"))
        return wrap(QStringLiteral("{include file=\"\"}"), QString());
    if (lower == QLatin1String("{ldelim}{rdelim}"))
        return wrap(QStringLiteral("{ldelim}"), QStringLiteral("{rdelim}"));
    for (const auto &[tag, closing] : pairs) {
        if (lower == QLatin1String(tag))
            return wrap(QLatin1String(tag), QLatin1String(closing));
    }
    // Stop serves here as the mark for "not in the table"; smarty() tests for it and tries its
    // other rules, so it is not the final action.
    return {TAction::Stop, {}, {}, false};
}

TAction smarty(int level, const QString &value, int imageIndex, bool hasDocument)
{
    TAction action = nothing();
    const QString lower = value.toLower();
    if (level == 2) {
        // Entries with this image index are settled here alone: a value other than the two named
        // ones inserts nothing and is not looked up among the tags.
        if (imageIndex == 11) {
            if (lower == QLatin1String("comment"))
                action = wrap(QStringLiteral("{* "), QStringLiteral(" *}"));
            else if (lower == QLatin1String("variable"))
                action = wrap(QStringLiteral("{$"), QStringLiteral("}"));
        } else if (TAction tag = smartyTag(lower); tag.Kind != TAction::Stop) {
            action = tag;
        } else if (hasDocument) {
            // The parentheses are split around the selection: "count()" with "x" selected becomes
            // "count(x)".
            if (value.contains(QLatin1String("()"))) {
                QString name = value;
                name.remove(QStringLiteral("()"));
                action = wrap(name + QLatin1Char('('), QStringLiteral(")"));
            } else {
                action = wrap(value, QString());
            }
        }
    } else if (level == 3 && hasDocument) {
        action = wrap(value + QStringLiteral("=\""), QStringLiteral("\""));
    }
    // Set after all branches, so the node collapses even when nothing is inserted.
    action.Collapse = true;
    return action;
}

} // namespace

TCodeLibInsertAction CodeLibInsertAction(int library, int level, const QString &value,
                                         int imageIndex, bool hasDocument)
{
    if (level < 0)
        return {};
    // SQL has to be tested before the general level check, since its entries start one level
    // deeper, at 3 instead of 2.
    if (library == clSQL) {
        if (level < 3)
            return {};
        return hasDocument ? insert(value) : nothing();
    }
    if (level < 2)
        return {};
    if (library == clSmarty)
        return smarty(level, value, imageIndex, hasDocument);
    if (library == clHTML) {
        TAction action = nothing();
        // Elements need an open document, while attributes at level 3 are wrapped without asking
        // for one: "HREF" gives href=" before and " after.
        if (level == 2 && hasDocument)
            action = insert(value.toLower());
        else if (level == 3)
            action = wrap(value.toLower() + QStringLiteral("=\""), QStringLiteral("\""));
        action.Collapse = true;
        return action;
    }
    if (level > 2)
        return nothing();
    switch (library) {
    case clPHP:
        // Without a document the entry's value travels in Before as the term to look up.
        if (!hasDocument)
            return {TAction::Lookup, value, QString(), false};
        return wrap(value.toLower() + QLatin1Char('('), QStringLiteral(")"));
    case clPhpDocumentor:
        return hasDocument ? wrap(value + QLatin1Char(' '), QString()) : nothing();
    case clCSS:
        return hasDocument ? insert(value + QLatin1Char(':')) : nothing();
    case clJavaScript:
    case clVBScript:
        return wrap(value + QLatin1Char('('), QStringLiteral(")"));
    default:
        return hasDocument ? insert(value) : nothing();
    }
}

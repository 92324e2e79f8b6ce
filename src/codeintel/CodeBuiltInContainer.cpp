/*
 * Fills a code container with the names PHP brings along: keywords, constants, functions, classes
 * and superglobals, besides fixed lists of Smarty names, doc tags and the like. The fixed lists
 * are made once in the constructor and last until the destructor, while the rest is dropped and
 * built anew by each LoadBuiltInDefinitions. A load takes the keywords from the TWebPhpNames
 * table, then walks an XML tree whose element kinds are told by the first letter of their names.
 * Counts are brought up to date at the end of it.
 */
#include "codeintel/CodeBuiltInContainer.h"

#include "codeintel/CodeItemManager.h"
#include "codeintel/VirtualXML.h"
#include "syntax/WebPhpNames.h"

#include <QFile>

#include <initializer_list>

namespace {

constexpr int FunctionsCapacity = 4397;

// These names stand without the dollar sign, as do those in SuperGlobalNames; the Smarty variables
// carry theirs.
const char *const LongArrayNames[] = {
    "HTTP_SERVER_VARS", "HTTP_GET_VARS", "HTTP_POST_VARS",    "HTTP_COOKIE_VARS",
    "HTTP_POST_FILES",  "HTTP_ENV_VARS", "HTTP_SESSION_VARS",
};

const char *const MagicMethodNames[] = {
    "__construct", "__get", "__call", "__set", "__clone", "__sleep", "__toString",
};

const char *const DocTagNames[] = {
    "abstract",  "access",     "author", "category", "copyright", "deprecated", "example",
    "final",     "filesource", "global", "ignore",   "internal",  "license",    "link",
    "name",      "package",    "param",  "return",   "see",       "since",      "static",
    "staticvar", "subpackage", "todo",   "tutorial", "uses",      "var",        "version",
};

const char *const SmartyTagNames[] = {
    "capture",
    "config_load",
    "foreach",
    "foreachelse",
    "if",
    "elseif",
    "else",
    "include",
    "include_php",
    "insert",
    "ldelim",
    "literal",
    "php",
    "config_load",
    "section",
    "strip",
    "assign",
    "counter",
    "cycle",
    "debug",
    "eval",
    "fetch",
    "html_checkboxes",
    "html_image",
    "html_options",
    "html_radios",
    "html_select_date",
    "html_select_time",
    "html_table",
    "mailto",
    "math",
    "popup_init",
    "popup",
    "textformat",
};

const char *const SmartyVariableNames[] = {
    "$template_dir",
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
    "$php_handling",
    "$security",
    "$secure_dir",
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
    "$default_resource_type",
};

const char *const SmartyMethodNames[] = {
    "append",
    "append_by_ref",
    "assign",
    "assign_by_ref",
    "clear_all_assign",
    "clear_all_cache",
    "clear_assign",
    "clear_cache",
    "clear_compiled_tpl",
    "clear_config",
    "config_load",
    "display",
    "fetch",
    "get_config_vars",
    "get_registered_object",
    "get_template_vars",
    "is_cached",
    "load_filter",
    "register_block",
    "register_compiler_function",
    "register_function",
    "register_modifier",
    "register_object",
    "register_outputfilter",
    "register_outputfilter",
    "register_postfilter(register_prefilter)",
    "register_resource",
    "trigger_error",
    "template_exists",
    "unregister_block",
    "unregister_compiler_function",
    "unregister_function",
    "unregister_modifier",
    "unregister_outputfilter",
    "unregister_postfilter",
    "unregister_prefilter",
    "unregister_resource",
};

const char *const SuperGlobalNames[] = {
    "GLOBALS", "_SERVER", "_GET", "_POST", "_COOKIE", "_FILES", "_ENV", "_REQUEST", "_SESSION",
};

// A node without a name gives '\0', which matches no case in the switches below, so such a node is
// skipped.
char firstChar(const TVirtualXmlNode *node)
{
    return node->Name.isEmpty() ? '\0' : node->Name.front();
}

// A missing attribute reads as "0", and nothing but exactly "1" counts as set.
bool isOne(const TVirtualXmlNode *node, QByteArrayView attribute)
{
    return TVirtualXML::GetAttribute(node, attribute, "0") == "1";
}

// No node gives an empty text, so a parameter's first and last child can be passed in untested.
QByteArrayView nodeChildText(const TVirtualXmlNode *node)
{
    return node ? node->Text : QByteArrayView();
}

} // namespace

TCodeBuiltInContainer::TCodeBuiltInContainer(TCodeItemManager *manager) : TCodeContainer(manager)
{
    for (const char *name : LongArrayNames)
        addFixed(LongArrays, name, cikVariable);
    for (const char *name : MagicMethodNames)
        addFixed(MagicMethods, name, cikFunction, cifPublic);
    for (const char *name : DocTagNames)
        addFixed(DocTags, name, cikDocTag);
    for (const char *name : SmartyTagNames)
        addFixed(SmartyItems, name, cikSmartyTag);
    for (const char *name : SmartyVariableNames)
        addFixed(SmartyItems, name, cikSmartyVariable);
    for (const char *name : SmartyMethodNames)
        addFixed(SmartyItems, name, cikSmartyMethod);
    Functions.SetCapacity(FunctionsCapacity);
    Recount();
}

// Clear leaves the four fixed lists alone so that they survive a reload, which is why they are
// freed here.
TCodeBuiltInContainer::~TCodeBuiltInContainer()
{
    Clear();
    for (TCodeItemSortedList *list : {&LongArrays, &MagicMethods, &DocTags, &SmartyItems})
        ClearList(*list);
}

void TCodeBuiltInContainer::addFixed(TCodeItemSortedList &list, QByteArrayView name, quint8 kind,
                                     quint8 flags)
{
    TCodeItem *item = Manager->NewItem(name, kind);
    item->Flags = flags;
    list.AddChained(item);
}

// Runs before each load, after a load that broke off halfway, and on destruction.
void TCodeBuiltInContainer::Clear()
{
    // A name may point into the engine's name table: it is dropped before the items are freed.
    for (TCodeItem *head : Functions)
        if (!head->OwnsName()) {
            // The pointer and the length go together, so that no item is left with a length but no
            // text.
            head->Name = nullptr;
            head->NameLen = 0;
        }
    ClearList(Keywords);
    TCodeContainer::Clear();
}

// Of the lists this class fills by itself, the long arrays and the keywords are counted; magic
// methods, doc tags and Smarty items stay out.
void TCodeBuiltInContainer::Recount()
{
    TCodeContainer::Recount();
    Count += LongArrays.Count() + Keywords.Count();
}

// Decodes the three entities &gt; &lt; and &amp; in a single pass and copies anything else as it
// stands, &quot; included. Decoded text is not looked at again: "&amp;lt;" becomes "&lt;", not
// "<".
QByteArray TCodeBuiltInContainer::DecodeXmlText(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            const QByteArrayView rest = text.sliced(i);
            if (rest.startsWith("&gt;")) {
                out += '>';
                // The entity has four characters: three are skipped here and the fourth by the
                // loop's own step. For &amp; with its five it is four and one.
                i += 3;
                continue;
            }
            if (rest.startsWith("&lt;")) {
                out += '<';
                i += 3;
                continue;
            }
            if (rest.startsWith("&amp;")) {
                out += '&';
                i += 4;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Replaces what an earlier load left. The result is false when reading the XML throws
// EVirtualException; the keywords are there even then, as they come from the name table and not
// from the stream.
bool TCodeBuiltInContainer::LoadBuiltInDefinitions(QIODevice *stream, int phpVersion,
                                                   const QByteArray &key)
{
    Clear();
    // The table holds other kinds of names too, so an entry must be a keyword and also exist in
    // the PHP version asked for.
    for (int id = 0; id < TWebPhpNames::KeywordCount; ++id)
        if (TWebPhpNames::kind(id) == TWebPhpNames::KindKeyword &&
            TWebPhpNames::existsIn(id, phpVersion))
            Keywords.AddChained(Manager->NewItemStaticName(
                TWebPhpNames::name(id), TWebPhpNames::nameLength(id), cikKeyword));

    TVirtualXML xml;
    bool result = true;
    try {
        xml.LoadFromStream(stream, key);
    } catch (const EVirtualException &) {
        result = false;
    }
    // The name of the attribute that marks a function as present: version 0 looks at "v4", any
    // other number at "v5". A function with v4="1" and no v5 is thus loaded for version 0 and left
    // out for version 1.
    const QByteArrayView version = phpVersion == 0 ? "v4" : "v5";
    if (result && xml.Root && xml.Root->Name == "p") {
        try {
            // Groups are told apart by first letter: "c" holds constants, "f" functions and "o"
            // classes. Other groups are passed over.
            for (const TVirtualXmlNode *node = xml.Root->FirstChild; node; node = node->NextSibling)
                switch (firstChar(node)) {
                case 'c':
                    addConstants(node, this, nullptr);
                    break;
                case 'f':
                    addFunctions(node, this, nullptr, version);
                    break;
                case 'o':
                    for (const TVirtualXmlNode *c = node->FirstChild; c; c = c->NextSibling)
                        addClass(c);
                    break;
                default:
                    break;
                }
            // Superglobals go into the container itself rather than into a fixed list, so they are
            // added again with each load.
            for (const char *name : SuperGlobalNames)
                AddVariable(name);
        } catch (...) {
            // A walk that throws leaves no half-filled set behind; the keywords added above go as
            // well.
            Clear();
        }
    }
    // Must follow both the walk and the clearing above, or Count would tell of the state before
    // them.
    Recount();
    return result;
}

// Serves global constants, with a null owner, and class constants. The "s" attribute is looked at
// only when there is an owner, so a global constant is never marked static.
void TCodeBuiltInContainer::addConstants(const TVirtualXmlNode *group, TCodeContainer *target,
                                         TCodeInterfaceContainer *owner)
{
    for (const TVirtualXmlNode *node = group->FirstChild; node; node = node->NextSibling) {
        TCodeItem *item = target->AddConstant(node->Text);
        item->Flags = owner && isOne(node, "s") ? quint8(cifPublic | cifStatic) : quint8(cifPublic);
        item->SetMemberOwner(owner);
    }
}

// Serves global functions, with a null owner, and the methods of a class. Only global functions
// are filtered by version; methods are all taken, so addClass passes an empty attribute name that
// is never read.
void TCodeBuiltInContainer::addFunctions(const TVirtualXmlNode *group, TCodeContainer *target,
                                         TCodeClassContainer *owner,
                                         QByteArrayView versionAttribute)
{
    for (const TVirtualXmlNode *fn = group->FirstChild; fn; fn = fn->NextSibling) {
        if (!owner && !isOne(fn, versionAttribute))
            continue;
        const TVirtualXmlNode *nameNode = fn->FirstChild;
        // The name node has to come first: a function that starts with another node is skipped,
        // and the parts are read from the node after it.
        if (!nameNode || firstChar(nameNode) != 'n')
            continue;
        // With an "i" attribute the name is borrowed from the name table and not owned by the
        // item, which is why Clear has to detach it. Without one the index is -1 and the node's
        // own text is used.
        const int index = TVirtualXML::GetAttribute(nameNode, "i", "-1").toInt();
        TCodeItem *item;
        if (index != -1 && TWebPhpNames::name(index)) {
            item = Manager->NewItemStaticName(TWebPhpNames::name(index),
                                              TWebPhpNames::nameLength(index), cikFunction);
            Functions.Insert(item);
        } else {
            item = Manager->NewItem(nameNode->Text, cikFunction);
            target->Functions.Insert(item);
        }
        if (owner) {
            item->Flags = isOne(fn, "s") ? quint8(cifPublic | cifStatic) : quint8(cifPublic);
            item->SetFunctionOwner(owner);
        }
        for (const TVirtualXmlNode *part = nameNode->NextSibling; part; part = part->NextSibling) {
            switch (firstChar(part)) {
            case 'd': {
                // The first description wins; later ones are ignored.
                if (item->Doc)
                    break;
                // The entities are plain ASCII, so decoding them before the UTF-8 conversion
                // cannot break a multi-byte character.
                const QString text = QString::fromUtf8(DecodeXmlText(part->Text)).trimmed();
                // The text is stored as the raw bytes of its UTF-16 form, two per code unit: "abc"
                // takes 6 bytes. Whoever reads a Doc item must turn it back the same way, not as
                // UTF-8.
                item->Doc = Manager->NewItem(
                    QByteArrayView(reinterpret_cast<const char *>(text.constData()),
                                   text.size() * 2),
                    cikDoc);
                break;
            }
            case 'p': {
                // The name is built from the first and the last child with a space between:
                // children "int" and "x" give "int x".
                QByteArray name = nodeChildText(part->FirstChild).toByteArray();
                name += ' ';
                name += nodeChildText(part->LastChild);
                TCodeItem *param = Manager->NewItem(name, cikParameter);
                param->SetOptional(isOne(part, "o"));
                param->SetByRef(isOne(part, "r"));
                item->AddParam(param);
                break;
            }
            default:
                break;
            }
        }
    }
}

// Classes are loaded whatever the PHP version. The cast relies on AddClass giving the item a class
// container for its members.
void TCodeBuiltInContainer::addClass(const TVirtualXmlNode *node)
{
    TCodeItem *cls = AddClass(TVirtualXML::GetAttribute(node, "n"));
    auto *members = static_cast<TCodeClassContainer *>(cls->Members());
    for (const TVirtualXmlNode *group = node->FirstChild; group; group = group->NextSibling) {
        switch (firstChar(group)) {
        case 'c':
            addConstants(group, members, members);
            break;
        case 'v':
            // Variables are handled in place: public each of them, and static too where "s" is
            // "1".
            for (const TVirtualXmlNode *v = group->FirstChild; v; v = v->NextSibling) {
                TCodeItem *item = members->AddVariable(v->Text);
                item->Flags = isOne(v, "s") ? quint8(cifPublic | cifStatic) : quint8(cifPublic);
                item->SetMemberOwner(members);
            }
            break;
        case 'f':
            addFunctions(group, members, members, QByteArrayView());
            break;
        default:
            break;
        }
    }
    // The members have a count of their own, taken once all groups of the class are in.
    members->Recount();
}

// Opens the definitions from the resources built into the program. The caller owns the returned
// device and must delete it; null means it could not be opened.
QIODevice *OpenBuiltInDefinitionsStore()
{
    auto *file = new QFile(QStringLiteral(":/codeintel/phpdefs.xml"));
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return nullptr;
    }
    return file;
}

/*
 * Keeps the markup names as constant arrays whose positions are the ids, and joins everything else
 * to them by position. A word enters through Find of one of the three shared families, which
 * offers candidate ids to the caller's check; the id that comes back then indexes the mask arrays,
 * or goes to AttrAllowed together with a version and a tag id. Find itself consults no mask, so
 * filtering by version is up to the caller. Inserting or moving a name shifts the ids after it,
 * and the masks, the attribute bit table and the id constants in the header must shift with it.
 */
#include "syntax/tables/WebMLTables.h"

#include "syntax/WebWordFamily.h"

#include <cstring>

namespace WebMLTables {

// The markup names in id order (sorted by byte value; entities without regard to case, lower case
// first) and their availability by markup version.
const char *const MLTagNames[TagCount] = {
    "a",      "abbr",     "access",    "acronym",  "address", "anchor",   "applet",
    "area",   "b",        "base",      "basefont", "bdo",     "big",      "blockquote",
    "body",   "br",       "button",    "caption",  "card",    "center",   "cite",
    "code",   "col",      "colgroup",  "dd",       "del",     "dfn",      "dir",
    "div",    "dl",       "do",        "dt",       "em",      "fieldset", "font",
    "form",   "frame",    "frameset",  "go",       "h1",      "h2",       "h3",
    "h4",     "h5",       "h6",        "head",     "hr",      "html",     "i",
    "iframe", "img",      "input",     "ins",      "isindex", "kbd",      "label",
    "legend", "li",       "link",      "map",      "menu",    "meta",     "noframes",
    "noop",   "noscript", "object",    "ol",       "onevent", "optgroup", "option",
    "p",      "param",    "postfield", "pre",      "prev",    "q",        "refresh",
    "s",      "samp",     "script",    "select",   "setvar",  "small",    "span",
    "strike", "strong",   "style",     "sub",      "sup",     "table",    "tbody",
    "td",     "template", "textarea",  "tfoot",    "th",      "thead",    "timer",
    "title",  "tr",       "tt",        "u",        "ul",      "var",      "wml",
    "xml",
};

// Entry i belongs to MLTagNames[i]. Bits 0-8 are the markup versions that have the tag, bits 29-31
// the flags named in the header. For br, 0x800001ff is TagEmpty plus all nine versions; for
// applet, 0x036 is binary 110110, so versions 1, 2, 4 and 5; for xml, 0x600001f8 is TagXmlDecl and
// TagNoCssSelector plus versions 3-8. An entry left out at the end would compile as 0, a tag that
// exists in no version.
const quint32 MLTagMasks[TagCount] = {
    0x000001ff, // a
    0x0000003f, // abbr
    0x800001c0, // access
    0x0000003f, // acronym
    0x0000003f, // address
    0x000001c0, // anchor
    0x00000036, // applet
    0x8000003f, // area
    0x000001ff, // b
    0xc000003f, // base
    0xc0000036, // basefont
    0x0000003f, // bdo
    0x000001ff, // big
    0x0000003f, // blockquote
    0x0000003f, // body
    0x800001ff, // br
    0x0000003f, // button
    0x0000003f, // caption
    0x000001c0, // card
    0x00000036, // center
    0x0000003f, // cite
    0x0000003f, // code
    0x8000003f, // col
    0x0000003f, // colgroup
    0x0000003f, // dd
    0x0000003f, // del
    0x0000003f, // dfn
    0x00000036, // dir
    0x0000003f, // div
    0x0000003f, // dl
    0x000001c0, // do
    0x0000003f, // dt
    0x000001ff, // em
    0x000001ff, // fieldset
    0x00000036, // font
    0x0000003f, // form
    0x80000024, // frame
    0x00000024, // frameset
    0x000001c0, // go
    0x0000003f, // h1
    0x0000003f, // h2
    0x0000003f, // h3
    0x0000003f, // h4
    0x0000003f, // h5
    0x0000003f, // h6
    0x400001ff, // head
    0x8000003f, // hr
    0x4000003f, // html
    0x000001ff, // i
    0x00000036, // iframe
    0x800001ff, // img
    0x800001ff, // input
    0x0000003f, // ins
    0x80000036, // isindex
    0x0000003f, // kbd
    0x0000003f, // label
    0x0000003f, // legend
    0x0000003f, // li
    0x8000003f, // link
    0x0000003f, // map
    0x00000036, // menu
    0xc00001ff, // meta
    0x00000036, // noframes
    0x800001c0, // noop
    0x0000003f, // noscript
    0x0000003f, // object
    0x0000003f, // ol
    0x000001c0, // onevent
    0x000001ff, // optgroup
    0x000001ff, // option
    0x000001ff, // p
    0xc000003f, // param
    0x000001c0, // postfield
    0x000001bf, // pre
    0x000001c0, // prev
    0x0000003f, // q
    0x000001c0, // refresh
    0x00000036, // s
    0x0000003f, // samp
    0x4000003f, // script
    0x000001ff, // select
    0x800001c0, // setvar
    0x000001ff, // small
    0x0000003f, // span
    0x00000036, // strike
    0x000001ff, // strong
    0x4000003f, // style
    0x0000003f, // sub
    0x0000003f, // sup
    0x000001ff, // table
    0x0000003f, // tbody
    0x000001ff, // td
    0x000001c0, // template
    0x0000003f, // textarea
    0x0000003f, // tfoot
    0x0000003f, // th
    0x0000003f, // thead
    0x800001c0, // timer
    0x4000003f, // title
    0x000001ff, // tr
    0x0000003f, // tt
    0x000001f6, // u
    0x0000003f, // ul
    0x0000003f, // var
    0x000001c0, // wml
    0x600001f8, // xml
};

// Attributes have no mask array of their own, because their availability depends on the tag as
// well: the row of the same id in kAttrTags holds it. The position of "language" has to stay equal
// to AttrLanguage, which is 67.
const char *const MLAttrNames[AttrCount] = {
    "abbr",
    "accept",
    "accept-charset",
    "accesskey",
    "action",
    "align",
    "alink",
    "alt",
    "archive",
    "axis",
    "background",
    "bgcolor",
    "border",
    "cache-control",
    "cellpadding",
    "cellspacing",
    "char",
    "charoff",
    "charset",
    "checked",
    "cite",
    "class",
    "classid",
    "clear",
    "code",
    "codebase",
    "codetype",
    "color",
    "cols",
    "colspan",
    "columns",
    "compact",
    "content",
    "coords",
    "data",
    "datafld",
    "dataformatas",
    "datapagesize",
    "datasrc",
    "datetime",
    "declare",
    "defer",
    "dir",
    "disabled",
    "domain",
    "emptyok",
    "encoding",
    "enctype",
    "event",
    "face",
    "for",
    "format",
    "forua",
    "frame",
    "frameborder",
    "headers",
    "height",
    "href",
    "hreflang",
    "hspace",
    "http-equiv",
    "id",
    "iname",
    "ismap",
    "ivalue",
    "label",
    "lang",
    "language",
    "link",
    "localsrc",
    "longdesc",
    "marginheight",
    "marginwidth",
    "maxlength",
    "media",
    "method",
    "mode",
    "multiple",
    "name",
    "newcontext",
    "nohref",
    "noresize",
    "noshade",
    "nowrap",
    "object",
    "onblur",
    "onchange",
    "onclick",
    "ondblclick",
    "onenterbackward",
    "onenterforward",
    "onfocus",
    "onkeydown",
    "onkeypress",
    "onkeyup",
    "onload",
    "onmousedown",
    "onmousemove",
    "onmouseout",
    "onmouseover",
    "onmouseup",
    "onpick",
    "onreset",
    "onselect",
    "onsubmit",
    "ontimer",
    "onunload",
    "optional",
    "ordered",
    "path",
    "profile",
    "prompt",
    "readonly",
    "rel",
    "rev",
    "rows",
    "rowspan",
    "rules",
    "scheme",
    "scope",
    "scrolling",
    "selected",
    "sendreferer",
    "shape",
    "size",
    "span",
    "src",
    "standby",
    "start",
    "style",
    "summary",
    "tabindex",
    "target",
    "text",
    "title",
    "type",
    "usemap",
    "valign",
    "value",
    "valuetype",
    "version",
    "vlink",
    "vspace",
    "width",
    "xml:lang",
    "xml:space",
    "xmlns",
};

// Names that differ only in case, such as "dagger" and "Dagger", are separate entities with
// separate ids. A check given to Find has to compare case if it is to tell them apart.
const char *const MLEntityNames[EntityCount] = {
    "aacute",  "Aacute", "acirc",  "Acirc",   "acute",    "aelig",   "AElig",   "agrave",  "Agrave",
    "alefsym", "alpha",  "Alpha",  "amp",     "and",      "ang",     "apos",    "aring",   "Aring",
    "asymp",   "atilde", "Atilde", "auml",    "Auml",     "bdquo",   "beta",    "Beta",    "brvbar",
    "bull",    "cap",    "ccedil", "Ccedil",  "cedil",    "cent",    "chi",     "Chi",     "circ",
    "clubs",   "cong",   "copy",   "crarr",   "cup",      "curren",  "dagger",  "Dagger",  "darr",
    "dArr",    "deg",    "delta",  "Delta",   "diams",    "divide",  "eacute",  "Eacute",  "ecirc",
    "Ecirc",   "egrave", "Egrave", "empty",   "emsp",     "ensp",    "epsilon", "Epsilon", "equiv",
    "eta",     "Eta",    "eth",    "ETH",     "euml",     "Euml",    "euro",    "exist",   "fnof",
    "forall",  "frac12", "frac14", "frac34",  "frasl",    "gamma",   "Gamma",   "ge",      "gt",
    "harr",    "hArr",   "hearts", "hellip",  "iacute",   "Iacute",  "icirc",   "Icirc",   "iexcl",
    "igrave",  "Igrave", "image",  "infin",   "int",      "iota",    "Iota",    "iquest",  "isin",
    "iuml",    "Iuml",   "kappa",  "Kappa",   "lambda",   "Lambda",  "lang",    "laquo",   "larr",
    "lArr",    "lceil",  "ldquo",  "le",      "lfloor",   "lowast",  "loz",     "lrm",     "lsaquo",
    "lsquo",   "lt",     "macr",   "mdash",   "micro",    "middot",  "minus",   "mu",      "Mu",
    "nabla",   "nbsp",   "ndash",  "ne",      "ni",       "not",     "notin",   "nsub",    "ntilde",
    "Ntilde",  "nu",     "Nu",     "oacute",  "Oacute",   "ocirc",   "Ocirc",   "oelig",   "OElig",
    "ograve",  "Ograve", "oline",  "omega",   "Omega",    "omicron", "Omicron", "oplus",   "or",
    "ordf",    "ordm",   "oslash", "Oslash",  "otilde",   "Otilde",  "otimes",  "ouml",    "Ouml",
    "para",    "part",   "permil", "perp",    "phi",      "Phi",     "pi",      "Pi",      "piv",
    "plusmn",  "pound",  "prime",  "Prime",   "prod",     "prop",    "psi",     "Psi",     "quot",
    "radic",   "rang",   "raquo",  "rarr",    "rArr",     "rceil",   "rdquo",   "real",    "reg",
    "rfloor",  "rho",    "Rho",    "rlm",     "rsaquo",   "rsquo",   "sbquo",   "scaron",  "Scaron",
    "sdot",    "sect",   "shy",    "sigma",   "Sigma",    "sigmaf",  "sim",     "spades",  "sub",
    "sube",    "sum",    "sup",    "sup1",    "sup2",     "sup3",    "supe",    "szlig",   "tau",
    "Tau",     "there4", "theta",  "Theta",   "thetasym", "thinsp",  "thorn",   "THORN",   "tilde",
    "times",   "trade",  "uacute", "Uacute",  "uarr",     "uArr",    "ucirc",   "Ucirc",   "ugrave",
    "Ugrave",  "uml",    "upsih",  "upsilon", "Upsilon",  "uuml",    "Uuml",    "weierp",  "xi",
    "Xi",      "yacute", "Yacute", "yen",     "yuml",     "Yuml",    "zeta",    "Zeta",    "zwj",
    "zwnj",
};

// Entry i belongs to MLEntityNames[i]. 0x03f means versions 0-5 and 0x1ff all nine, which here are
// amp, gt, lt, nbsp, quot and shy. The one 0x1f8, at id 15, is apos: versions 3-8, so not 0-2.
const quint16 MLEntityMasks[EntityCount] = {
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x1ff,
    0x03f, 0x03f, 0x1f8, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x1ff, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x1ff, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x1ff, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x1ff, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x1ff, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
    0x03f, 0x03f, 0x03f, 0x03f, 0x03f, 0x03f,
};

namespace {

// A set of tag ids, one bit each. There are 106 tags, too many for one 64-bit word, so ids 0-63
// sit in low and ids 64-105 in bits 0-41 of high. The pair has room up to id 127.
struct TagBits
{
    quint64 low, high;
};

// One attribute's tag sets, indexed directly by markup version 0-8. Version 9 has no slot, so the
// index must be checked before use.
struct AttrRow
{
    TagBits byVersion[9];
};

// For each attribute id and markup version 0-8 the tags on which it is allowed: the attribute
// declarations of the HTML 4.01 and XHTML 1.0 DTDs and of WML 1.1-1.3 (gen/mlattrs.py), and the
// XML declaration's version and encoding in versions 3-8.
const AttrRow kAttrTags[AttrCount] = {
#include "syntax/tables/WebMLTablesAttr.inc"
};

} // namespace

// Defined here and only declared in the header, so that users of TFamily need not include
// WebWordFamily.h.
struct TFamily::Table
{
    WebWordFamily::THashFamily hash;
};

// The family keeps the names_ pointer and not a copy of the array, so the array has to outlive it;
// the arrays above last for the whole program. Each of the count entries must be a real string,
// since strlen reads them all.
TFamily::TFamily(const char *const *names_, int count)
    : names(names_),
      table(std::make_unique<Table>(Table{WebWordFamily::THashFamily(names_, count)}))
{
    lengths.reserve(size_t(count));
    // Filled in id order, so lengths[id] goes with names[id]. A quint8 holds lengths up to 255,
    // far above the longest name here.
    for (int i = 0; i < count; ++i)
        lengths.push_back(quint8(std::strlen(names_[i])));
}

// Defaulted here and not in the header: unique_ptr can delete a Table only where the type is
// complete.
TFamily::~TFamily() = default;

// The hash picks the slot and check makes the decision, so the caller chooses how text is compared
// and may also turn down ids by version. The cast changes only the pointer type; the bytes stay as
// they are.
int TFamily::Find(const uchar *word, int length, const std::function<bool(int)> &check) const
{
    return table->hash.find(reinterpret_cast<const char *>(word), length, check);
}

int TFamily::SlotCount() const
{
    return table->hash.slotCount();
}

int TFamily::UsedSlotCount() const
{
    return table->hash.usedSlots();
}

// Looks up one bit: the attribute id picks the row, the version picks the tag set and the tag id
// picks the bit.
bool AttrAllowed(int attrId, int mlVersion, int tagId)
{
    // Ids come from lookups that return -1 for an unknown word, so such a result can be passed
    // straight in and gives false. Version 9 is turned down here too, before it could index past
    // byVersion.
    if (attrId < 0 || attrId >= AttrCount || mlVersion < 0 || mlVersion > 8 || tagId < 0 ||
        tagId >= TagCount)
        return false;
    const TagBits &b = kAttrTags[attrId].byVersion[mlVersion];
    // Shifting a 64-bit value by 64 or more is undefined, hence the split. For script, tag id 79,
    // the bit is number 79 - 64 = 15 of high; for a, tag id 0, it is bit 0 of low.
    return tagId < 64 ? (b.low >> tagId) & 1 : (b.high >> (tagId - 64)) & 1;
}

// Built on the first call and then shared; C++ makes this initialization run once even if threads
// race for it. The reference stays valid until the program ends. TFamily cannot be copied, because
// of its unique_ptr, so callers keep the reference. The two functions below work alike.
const TFamily &TagFamily()
{
    static const TFamily f(MLTagNames, TagCount);
    return f;
}

const TFamily &AttrFamily()
{
    static const TFamily f(MLAttrNames, AttrCount);
    return f;
}

const TFamily &EntityFamily()
{
    static const TFamily f(MLEntityNames, EntityCount);
    return f;
}

} // namespace WebMLTables

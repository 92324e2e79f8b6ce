/*
 * Holds the CSS word lists and answers which properties and values exist or go together in CSS 1
 * and CSS 2.1. Readable rows of space-separated words are expanded once, on the first query, into
 * one shared read-only table object of masks and bit sets. The find functions turn text into an
 * id, which is a position in a name list, and the mask and set functions take that id and index
 * the tables with it. Ids that are out of range, including the -1 of a failed find, give a zero
 * mask or an empty set.
 */
#include "syntax/tables/WebCssData.h"

#include "syntax/WebWordFamily.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

// A name's position is its id, and that id also selects the row in PropRows, the entry in
// PropMasks and the bit in every value set. Inserting a name therefore needs a row at the same
// position and a new CssPropCount; a count larger than the list would leave null pointers at the
// end. The sets keep bit 127 for the function mark, so property ids must stay below it.
const char *const CssPropNames[CssPropCount] = {
    "azimuth",
    "background",
    "background-attachment",
    "background-color",
    "background-image",
    "background-position",
    "background-repeat",
    "border",
    "border-bottom",
    "border-bottom-color",
    "border-bottom-style",
    "border-bottom-width",
    "border-collapse",
    "border-color",
    "border-left",
    "border-left-color",
    "border-left-style",
    "border-left-width",
    "border-right",
    "border-right-color",
    "border-right-style",
    "border-right-width",
    "border-spacing",
    "border-style",
    "border-top",
    "border-top-color",
    "border-top-style",
    "border-top-width",
    "border-width",
    "bottom",
    "caption-side",
    "clear",
    "clip",
    "color",
    "content",
    "counter-increment",
    "counter-reset",
    "cue",
    "cue-after",
    "cue-before",
    "cursor",
    "direction",
    "display",
    "elevation",
    "empty-cells",
    "float",
    "font",
    "font-family",
    "font-size",
    "font-style",
    "font-variant",
    "font-weight",
    "height",
    "left",
    "letter-spacing",
    "line-height",
    "list-style",
    "list-style-image",
    "list-style-position",
    "list-style-type",
    "margin",
    "margin-bottom",
    "margin-left",
    "margin-right",
    "margin-top",
    "max-height",
    "max-width",
    "min-height",
    "min-width",
    "orphans",
    "outline",
    "outline-color",
    "outline-style",
    "outline-width",
    "overflow",
    "padding",
    "padding-bottom",
    "padding-left",
    "padding-right",
    "padding-top",
    "page-break-after",
    "page-break-before",
    "page-break-inside",
    "pause",
    "pause-after",
    "pause-before",
    "pitch",
    "pitch-range",
    "play-during",
    "position",
    "quotes",
    "richness",
    "right",
    "speak",
    "speak-header",
    "speak-numeral",
    "speak-punctuation",
    "speech-rate",
    "stress",
    "table-layout",
    "text-align",
    "text-decoration",
    "text-indent",
    "text-transform",
    "top",
    "unicode-bidi",
    "vertical-align",
    "visibility",
    "voice-family",
    "volume",
    "white-space",
    "widows",
    "width",
    "word-spacing",
    "z-index",
};

// The fixed ids in TCssValId are positions in this list, for example "attr" at 5, so they must
// move when a name is inserted before them. Names are sorted as if they had no hyphens, which is
// why "e-resize" follows "embed".
const char *const CssValNames[CssValCount] = {
    "above",
    "absolute",
    "always",
    "aqua",
    "armenian",
    "attr",
    "auto",
    "avoid",
    "baseline",
    "behind",
    "below",
    "bidi-override",
    "black",
    "blink",
    "block",
    "blue",
    "bold",
    "bolder",
    "both",
    "bottom",
    "capitalize",
    "caption",
    "center",
    "center-left",
    "center-right",
    "child",
    "circle",
    "close-quote",
    "code",
    "collapse",
    "continuous",
    "counter",
    "counters",
    "crosshair",
    "cursive",
    "dashed",
    "decimal",
    "decimal-leading-zero",
    "default",
    "digits",
    "disc",
    "dotted",
    "double",
    "embed",
    "e-resize",
    "fantasy",
    "far-left",
    "far-right",
    "fast",
    "faster",
    "female",
    "fixed",
    "fuchsia",
    "georgian",
    "gray",
    "green",
    "groove",
    "help",
    "hidden",
    "hide",
    "high",
    "higher",
    "icon",
    "inherit",
    "inline",
    "inline-block",
    "inline-table",
    "inset",
    "inside",
    "invert",
    "italic",
    "justify",
    "large",
    "larger",
    "left",
    "left-side",
    "leftwards",
    "level",
    "lighter",
    "lime",
    "line-through",
    "list-item",
    "loud",
    "low",
    "lower",
    "lower-alpha",
    "lowercase",
    "lower-greek",
    "lower-latin",
    "lower-roman",
    "ltr",
    "male",
    "maroon",
    "medium",
    "menu",
    "message-box",
    "middle",
    "mix",
    "monospace",
    "move",
    "navy",
    "ne-resize",
    "no-close-quote",
    "none",
    "no-open-quote",
    "no-repeat",
    "normal",
    "nowrap",
    "n-resize",
    "nw-resize",
    "oblique",
    "olive",
    "once",
    "open-quote",
    "orange",
    "outset",
    "outside",
    "overline",
    "pointer",
    "pre",
    "pre-line",
    "pre-wrap",
    "progress",
    "purple",
    "rect",
    "red",
    "relative",
    "repeat",
    "repeat-x",
    "repeat-y",
    "rgb",
    "ridge",
    "right",
    "right-side",
    "rightwards",
    "rtl",
    "run-in",
    "sans-serif",
    "scroll",
    "separate",
    "se-resize",
    "serif",
    "show",
    "silent",
    "silver",
    "slow",
    "slower",
    "small",
    "small-caps",
    "small-caption",
    "smaller",
    "soft",
    "solid",
    "spell-out",
    "square",
    "s-resize",
    "static",
    "status-bar",
    "sub",
    "super",
    "sw-resize",
    "table",
    "table-caption",
    "table-cell",
    "table-column",
    "table-column-group",
    "table-footer-group",
    "table-header-group",
    "table-row",
    "table-row-group",
    "teal",
    "text",
    "text-bottom",
    "text-top",
    "thick",
    "thin",
    "top",
    "transparent",
    "underline",
    "upper-alpha",
    "uppercase",
    "upper-latin",
    "upper-roman",
    "url",
    "visible",
    "wait",
    "white",
    "w-resize",
    "x-fast",
    "x-high",
    "x-large",
    "x-loud",
    "x-low",
    "x-slow",
    "x-small",
    "x-soft",
    "xx-large",
    "xx-small",
    "yellow",
};

// Some words also occur in the value list under an unrelated id: "auto" is 3 here but 6 among the
// values. The ids in TCssSpecialId depend on this order.
const char *const CssSpecialNames[CssSpecialCount] = {
    "active",       "after",      "all",       "auto",      "before",  "braille",  "charset",
    "cm",           "deg",        "em",        "embossed",  "ex",      "first",    "first-child",
    "first-letter", "first-line", "focus",     "font-face", "grad",    "handheld", "hover",
    "hz",           "import",     "important", "in",        "khz",     "lang",     "left",
    "link",         "media",      "mm",        "ms",        "page",    "pc",       "print",
    "projection",   "pt",         "px",        "rad",       "right",   "s",        "screen",
    "speech",       "tty",        "tv",        "url",       "visited",
};

namespace {

// Takes the bit position itself, so the rows can use the header's number classes in short form:
// CssNum(28) is 0x10000000, the same as CssNumLength.
constexpr uint32_t CssNum(int bit)
{
    // The unsigned 1 matters for bit 31, the angle class, which would not fit a signed 32-bit int.
    return 1u << bit;
}
// These flags occupy bits 16 and 18 to 20, clear of the version bits 0 and 1 and the number
// classes 21 to 31, so all of them can be ORed into one mask.
constexpr uint32_t CssColour = CssPropColour;
constexpr uint32_t CssComma = CssPropComma;
constexpr uint32_t CssString = CssPropString;
constexpr uint32_t CssFreeWord = CssPropFreeWord;

// Per property: whether it exists in CSS 1, its flags and number classes, its keyword values in
// CSS 2.1 (besides "inherit"; "@colours", "@borders" and "@widths" stand for the three groups),
// the CSS 2.1 values that CSS 1 lacks (besides "inherit" and "orange") and the values only CSS 1
// has.
struct TCssPropRow
{
    const char *Name;
    bool Css1;
    uint32_t Flags;
    uint32_t Numbers;
    // An empty list still leaves "inherit" allowed in CSS 2.1, because the constructor adds it for
    // each property. "orphans" is such a row.
    const char *Values;
    // Cleared from the CSS 1 set after Values has been added, so it can take single members out of
    // a group: "border" gets "hidden" through "@borders" and loses it here. It has no effect when
    // Css1 is false.
    const char *NotCss1;
    // Added to the CSS 1 set last and never to the CSS 2.1 set from here. Like NotCss1, it is read
    // only when Css1 is true.
    const char *Css1Only;
};

// Row p describes CssPropNames[p]; the pairing is by position, so both lists must keep the same
// order. Each word in the value columns must be spelt as in CssValNames or be one of the three
// group names, otherwise building the tables aborts.
const TCssPropRow PropRows[CssPropCount] = {
    {"azimuth", false, 0, CssNum(31),
     "behind center center-left center-right far-left far-right left left-side leftwards right "
     "right-side rightwards",
     "", ""},
    {"background", true, CssColour, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28),
     "@colours bottom center fixed left none no-repeat repeat repeat-x repeat-y rgb right scroll "
     "top transparent url",
     "", ""},
    {"background-attachment", true, 0, 0, "fixed scroll", "", ""},
    {"background-color", true, CssColour, 0, "@colours rgb transparent", "", ""},
    {"background-image", true, 0, 0, "none url", "", ""},
    {"background-position", true, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28),
     "bottom center left right top", "", ""},
    {"background-repeat", true, 0, 0, "no-repeat repeat repeat-x repeat-y", "", ""},
    {"border", true, CssColour, CssNum(28), "@colours @borders @widths rgb transparent",
     "hidden transparent", ""},
    {"border-bottom", true, CssColour, CssNum(28), "@colours @borders @widths rgb transparent",
     "hidden transparent", ""},
    {"border-bottom-color", false, CssColour, 0, "@colours rgb transparent", "", ""},
    {"border-bottom-style", false, 0, 0, "@borders", "", ""},
    {"border-bottom-width", true, 0, CssNum(28), "@widths", "", ""},
    {"border-collapse", false, 0, 0, "collapse separate", "", ""},
    {"border-color", true, CssColour, 0, "@colours rgb transparent", "transparent", ""},
    {"border-left", true, CssColour, CssNum(28), "@colours @borders @widths rgb transparent",
     "hidden transparent", ""},
    {"border-left-color", false, CssColour, 0, "@colours rgb transparent", "", ""},
    {"border-left-style", false, 0, 0, "@borders", "", ""},
    {"border-left-width", true, 0, CssNum(28), "@widths", "", ""},
    {"border-right", true, CssColour, CssNum(28), "@colours @borders @widths rgb transparent",
     "hidden transparent", ""},
    {"border-right-color", false, CssColour, 0, "@colours rgb transparent", "", ""},
    {"border-right-style", false, 0, 0, "@borders", "", ""},
    {"border-right-width", true, 0, CssNum(28), "@widths", "", ""},
    {"border-spacing", false, 0, CssNum(28), "", "", ""},
    {"border-style", true, 0, 0, "@borders", "hidden", ""},
    {"border-top", true, CssColour, CssNum(28), "@colours @borders @widths rgb transparent",
     "hidden transparent", ""},
    {"border-top-color", false, CssColour, 0, "@colours rgb transparent", "", ""},
    {"border-top-style", false, 0, 0, "@borders", "", ""},
    {"border-top-width", true, 0, CssNum(28), "@widths", "", ""},
    {"border-width", true, 0, CssNum(28), "@widths", "", ""},
    {"bottom", false, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"caption-side", false, 0, 0, "bottom top", "", ""},
    {"clear", true, 0, 0, "both left none right", "", ""},
    {"clip", false, 0, 0, "auto rect", "", ""},
    {"color", true, CssColour, 0, "@colours rgb", "", ""},
    {"content", false, CssString, 0,
     "attr close-quote counter counters no-close-quote none no-open-quote normal open-quote url",
     "", ""},
    {"counter-increment", false, CssFreeWord, CssNum(21) | CssNum(22), "none", "", ""},
    {"counter-reset", false, CssFreeWord, CssNum(21) | CssNum(22), "none", "", ""},
    {"cue", false, 0, 0, "none url", "", ""},
    {"cue-after", false, 0, 0, "none url", "", ""},
    {"cue-before", false, 0, 0, "none url", "", ""},
    {"cursor", false, 0, 0,
     "auto crosshair default e-resize help move ne-resize n-resize nw-resize pointer progress "
     "se-resize s-resize sw-resize text url wait w-resize",
     "", ""},
    {"direction", false, 0, 0, "ltr rtl", "", ""},
    {"display", true, 0, 0,
     "block inline inline-block inline-table list-item none run-in table table-caption table-cell "
     "table-column table-column-group table-footer-group table-header-group table-row "
     "table-row-group",
     "inline-block inline-table run-in table table-caption table-cell table-column "
     "table-column-group table-footer-group table-header-group table-row table-row-group",
     ""},
    {"elevation", false, 0, CssNum(31), "above below higher level lower", "", ""},
    {"empty-cells", false, 0, 0, "hide show", "", ""},
    {"float", true, 0, 0, "left none right", "", ""},
    {"font", true, CssComma | CssString | CssFreeWord, CssNum(26) | CssNum(28),
     "bold bolder caption cursive fantasy icon italic large larger lighter medium menu message-box "
     "monospace normal oblique sans-serif serif small small-caps small-caption smaller status-bar "
     "x-large x-small xx-large xx-small",
     "caption icon menu message-box small-caption status-bar", ""},
    {"font-family", true, CssComma | CssString | CssFreeWord, 0,
     "cursive fantasy monospace sans-serif serif", "", ""},
    {"font-size", true, 0, CssNum(26) | CssNum(28),
     "large larger medium small smaller x-large x-small xx-large xx-small", "", ""},
    {"font-style", true, 0, 0, "italic normal oblique", "", ""},
    {"font-variant", true, 0, 0, "normal small-caps", "", ""},
    {"font-weight", true, 0, 0, "bold bolder lighter normal", "", ""},
    {"height", true, 0, CssNum(26) | CssNum(28), "auto", "", ""},
    {"left", false, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"letter-spacing", true, 0, CssNum(27) | CssNum(28), "normal", "", ""},
    {"line-height", true, 0, CssNum(24) | CssNum(26) | CssNum(28), "normal", "", ""},
    {"list-style", true, 0, 0,
     "armenian circle decimal decimal-leading-zero disc georgian inside lower-greek lower-latin "
     "lower-roman none outside square upper-latin upper-roman url",
     "armenian decimal-leading-zero georgian lower-greek lower-latin upper-latin",
     "lower-alpha upper-alpha"},
    {"list-style-image", true, 0, 0, "none url", "", ""},
    {"list-style-position", true, 0, 0, "inside outside", "", ""},
    {"list-style-type", true, 0, 0,
     "armenian circle decimal decimal-leading-zero disc georgian lower-greek lower-latin "
     "lower-roman none square upper-latin upper-roman",
     "armenian decimal-leading-zero georgian lower-greek lower-latin upper-latin",
     "lower-alpha upper-alpha"},
    {"margin", true, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"margin-bottom", true, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"margin-left", true, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"margin-right", true, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"margin-top", true, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"max-height", false, 0, CssNum(26) | CssNum(28), "none", "", ""},
    {"max-width", false, 0, CssNum(26) | CssNum(28), "none", "", ""},
    {"min-height", false, 0, CssNum(26) | CssNum(28), "", "", ""},
    {"min-width", false, 0, CssNum(26) | CssNum(28), "", "", ""},
    {"orphans", false, 0, CssNum(22), "", "", ""},
    {"outline", false, CssColour, CssNum(28), "@colours @borders @widths invert rgb", "", ""},
    {"outline-color", false, CssColour, 0, "@colours invert rgb", "", ""},
    {"outline-style", false, 0, 0, "@borders", "", ""},
    {"outline-width", false, 0, CssNum(28), "@widths", "", ""},
    {"overflow", false, 0, 0, "auto hidden scroll visible", "", ""},
    {"padding", true, 0, CssNum(26) | CssNum(28), "", "", ""},
    {"padding-bottom", true, 0, CssNum(26) | CssNum(28), "", "", ""},
    {"padding-left", true, 0, CssNum(26) | CssNum(28), "", "", ""},
    {"padding-right", true, 0, CssNum(26) | CssNum(28), "", "", ""},
    {"padding-top", true, 0, CssNum(26) | CssNum(28), "", "", ""},
    {"page-break-after", false, 0, 0, "always auto avoid left right", "", ""},
    {"page-break-before", false, 0, 0, "always auto avoid left right", "", ""},
    {"page-break-inside", false, 0, 0, "auto avoid", "", ""},
    {"pause", false, 0, CssNum(26) | CssNum(29), "", "", ""},
    {"pause-after", false, 0, CssNum(26) | CssNum(29), "", "", ""},
    {"pause-before", false, 0, CssNum(26) | CssNum(29), "", "", ""},
    {"pitch", false, 0, CssNum(30), "high low medium x-high x-low", "", ""},
    {"pitch-range", false, 0, CssNum(24), "", "", ""},
    {"play-during", false, 0, 0, "auto mix none repeat url", "", ""},
    {"position", false, 0, 0, "absolute fixed relative static", "", ""},
    {"quotes", false, CssString, 0, "none", "", ""},
    {"richness", false, 0, CssNum(24), "", "", ""},
    {"right", false, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"speak", false, 0, 0, "none normal spell-out", "", ""},
    {"speak-header", false, 0, 0, "always once", "", ""},
    {"speak-numeral", false, 0, 0, "continuous digits", "", ""},
    {"speak-punctuation", false, 0, 0, "code none", "", ""},
    {"speech-rate", false, 0, CssNum(24), "fast faster medium slow slower x-fast x-slow", "", ""},
    {"stress", false, 0, CssNum(24), "", "", ""},
    {"table-layout", false, 0, 0, "auto fixed", "", ""},
    {"text-align", true, 0, 0, "center justify left right", "", ""},
    {"text-decoration", true, 0, 0, "blink line-through none overline underline", "", ""},
    {"text-indent", true, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "", "", ""},
    {"text-transform", true, 0, 0, "capitalize lowercase none uppercase", "", ""},
    {"top", false, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28), "auto", "", ""},
    {"unicode-bidi", false, 0, 0, "bidi-override embed normal", "", ""},
    {"vertical-align", true, 0, CssNum(25) | CssNum(26) | CssNum(27) | CssNum(28),
     "baseline bottom middle sub super text-bottom text-top top", "", ""},
    {"visibility", false, 0, 0, "collapse hidden visible", "", ""},
    {"voice-family", false, CssString | CssFreeWord, 0, "child female male", "", ""},
    {"volume", false, 0, CssNum(24) | CssNum(26), "loud medium silent soft x-loud x-soft", "", ""},
    {"white-space", true, 0, 0, "normal nowrap pre pre-line pre-wrap", "pre-line pre-wrap", ""},
    {"widows", false, 0, CssNum(22), "", "", ""},
    {"width", true, 0, CssNum(26) | CssNum(28), "auto", "", ""},
    {"word-spacing", true, 0, CssNum(27) | CssNum(28), "normal", "", ""},
    {"z-index", false, 0, CssNum(21) | CssNum(22), "auto", "", ""},
};

// Includes "orange" for CSS 2.1; the constructor clears it again for CSS 1, so no row has to list
// it as an exception.
const char *const Colours = "aqua black blue fuchsia gray green lime maroon navy olive orange "
                            "purple red silver teal white yellow";
// "hidden" is part of the group, so a CSS 1 property that uses "@borders" must name it in NotCss1.
const char *const BorderStyles = "dashed dotted double groove hidden inset none outset ridge solid";
const char *const Widths = "medium thick thin";

// Special-word masks by name; every word not named here has mask 0 ("important").
struct TSpecialMaskRow
{
    const char *Words;
    uint32_t Mask;
};
// A word may stand in several rows and collects the bits of each: "active" is in the first two and
// ends with bits 15 and 14, 0xC000. Each word must exist in CssSpecialNames, since its index is
// used without a check.
const TSpecialMaskRow SpecialMaskRows[] = {
    {"active first-letter first-line link", CssSpecialPseudo1},
    {"active after before first-child first-letter first-line focus hover lang link visited",
     CssSpecialPseudo21},
    {"all braille embossed handheld print projection screen speech tty tv", CssSpecialMedia},
    {"charset font-face import media page", CssSpecialAtRule},
    {"first left right", CssSpecialPagePseudo},
    {"cm em ex in mm pc pt px", CssSpecialLength},
    {"ms s", CssNumTime},
    {"hz khz", CssNumFrequency},
    {"deg grad rad", CssNumAngle},
    {"auto url", CssSpecialAutoUrl},
};

using WebWordFamily::fold;
using WebWordFamily::THashFamily;

// Word without escapes against a stored lower-case name.
bool equalsUnescaped(const char *word, int len, const char *name)
{
    // i walks the word and name walks the stored text. They advance separately because a backslash
    // uses up a byte of the word but none of the name.
    int i = 0;
    for (; i < len; ++i, ++name) {
        // Skips the backslash and compares the byte after it literally, so "c\olor" matches
        // "color" and a doubled backslash stands for one. A backslash that is the last byte has
        // nothing to escape and is compared as itself.
        if (word[i] == '\\' && i + 1 < len)
            ++i;
        // The terminator test comes first so that a word longer than the name stops here instead
        // of reading past the name's end.
        if (*name == 0 || fold(word[i]) != fold(*name))
            return false;
    }
    // The word is used up, so the name must be too; otherwise "colo" would match "color".
    return *name == 0;
}

bool equalsRaw(const char *word, int len, const char *name)
{
    // Equal lengths keep name[i] within the name in the loop below. The word is bounded by len and
    // needs no terminator.
    if (int(std::strlen(name)) != len)
        return false;
    for (int i = 0; i < len; ++i)
        if (fold(word[i]) != fold(name[i]))
            return false;
    return true;
}

template <typename F> void forEachWord(const char *list, F f)
{
    std::string_view rest(list);
    // An empty list makes no calls, and repeated or trailing spaces yield no empty words. The
    // views passed to f point into the list itself.
    while (!rest.empty()) {
        const size_t sp = rest.find(' ');
        const std::string_view w = rest.substr(0, sp);
        if (!w.empty())
            f(w);
        // The last word has no space after it. Without this exit, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would never end.
        if (sp == std::string_view::npos)
            break;
        rest.remove_prefix(sp + 1);
    }
}

// Linear and case-sensitive, which is enough here because it serves only the building of the
// tables; lookups of scanned words go through the hash families. Returns -1 when the word is
// absent.
int indexOf(const char *const *names, int count, std::string_view w)
{
    for (int i = 0; i < count; ++i)
        if (w == names[i])
            return i;
    return -1;
}

struct TCssTables
{
    // Each family is built from its name list, and the ids it hands to the match callback in the
    // find functions index that same list.
    THashFamily Props{CssPropNames, CssPropCount};
    THashFamily Vals{CssValNames, CssValCount};
    THashFamily Specials{CssSpecialNames, CssSpecialCount};
    // The plain arrays have no initialisers, so the constructor body must fill or clear every
    // element before anything is ORed into it.
    uint32_t PropMasks[CssPropCount];
    uint32_t SpecialMasks[CssSpecialCount];
    TCssValPropSets ValSets[CssValCount];

    // Builds the property masks, then the special-word masks, then the value sets. Within the
    // value sets, the CSS 1 additions and removals for a property must run in the order written,
    // since a later step overrides an earlier one.
    TCssTables()
    {
        for (int p = 0; p < CssPropCount; ++p) {
            const TCssPropRow &row = PropRows[p];
            // Every property gets the CSS 2.1 bit and only some the CSS 1 bit. "color" becomes
            // bits 0, 1 and 18, which is 0x40003; "azimuth" becomes bits 1 and 31, which is
            // 0x80000002.
            PropMasks[p] = (row.Css1 ? CssPropCss1 : 0) | CssPropCss21 | row.Flags | row.Numbers;
        }
        // The rows below only OR bits in, and a word without a row, such as "important", has to
        // end at 0.
        for (uint32_t &m : SpecialMasks)
            m = 0;
        for (const TSpecialMaskRow &row : SpecialMaskRows)
            forEachWord(row.Words, [&](std::string_view w) {
                SpecialMasks[indexOf(CssSpecialNames, CssSpecialCount, w)] |= row.Mask;
            });

        for (TCssValPropSets &s : ValSets)
            s = TCssValPropSets{};
        for (int p = 0; p < CssPropCount; ++p) {
            const TCssPropRow &row = PropRows[p];
            // Sets or clears the bit of property p for one word or a whole group. The version
            // follows the header's numbering: 0 selects the CSS 1 set, 1 the CSS 2.1 set.
            auto allow = [&](std::string_view w, int version, bool on) {
                auto each = [&](std::string_view v) {
                    // The table is indexed by value, with the property as the bit. For
                    // "margin-top", id 64, the bit is number 0 of the second 64-bit word; for
                    // "z-index", id 114, it is number 50 of that word.
                    uint64_t *set = version == 0 ? ValSets[valId(v)].Css1 : ValSets[valId(v)].Css21;
                    if (on)
                        set[p / 64] |= uint64_t(1) << (p % 64);
                    else
                        set[p / 64] &= ~(uint64_t(1) << (p % 64));
                };
                // Group names are not in CssValNames, so they must be expanded before valId sees
                // them, or it would abort.
                if (w == "@colours")
                    forEachWord(Colours, each);
                else if (w == "@borders")
                    forEachWord(BorderStyles, each);
                else if (w == "@widths")
                    forEachWord(Widths, each);
                else
                    each(w);
            };
            forEachWord(row.Values, [&](std::string_view w) { allow(w, 1, true); });
            // CSS 2.1 allows "inherit" under every property. CSS 1 has no such value, so there is
            // no matching call for version 0.
            allow("inherit", 1, true);
            // A property that is new in CSS 2.1 leaves its bit clear in the CSS 1 set of every
            // value.
            if (!row.Css1)
                continue;
            // CSS 1 starts from the CSS 2.1 list and is then corrected. For "list-style-type" this
            // adds "armenian", the next step removes it, and the last one adds "lower-alpha".
            forEachWord(row.Values, [&](std::string_view w) { allow(w, 0, true); });
            forEachWord(row.NotCss1, [&](std::string_view w) { allow(w, 0, false); });
            // Clearing a bit that was never set changes nothing, so this can run for properties
            // that take no colours. For "color" it leaves 16 of the 17 colour names, plus "rgb".
            allow("orange", 0, false);
            forEachWord(row.Css1Only, [&](std::string_view w) { allow(w, 0, true); });
        }
        // The function mark is set in both versions and is independent of the property bits:
        // "attr" carries it in CSS 1 although no CSS 1 property allows that value.
        for (const char *f : {"attr", "counter", "rect", "rgb", "url"}) {
            TCssValPropSets &s = ValSets[indexOf(CssValNames, CssValCount, f)];
            // Bit 127 of the whole set is bit 63 of its second word, hence the subtraction of 64.
            s.Css1[1] |= uint64_t(1) << (CssValFunctionBit - 64);
            s.Css21[1] |= uint64_t(1) << (CssValFunctionBit - 64);
        }
    }

    static int valId(std::string_view w)
    {
        const int id = indexOf(CssValNames, CssValCount, w);
        // Unlike an assert, this check also runs in release builds. It keeps a -1 from being used
        // as an index into ValSets.
        if (id < 0)
            std::abort(); // a misspelt value in the rows above: caught by the first test run
        return id;
    }
};

const TCssTables &tables()
{
    // A local static is built on the first call, exactly once even if several threads arrive
    // together, and it also serves callers that run during static initialisation. The references
    // handed out from it stay valid until the program's static objects are destroyed.
    static const TCssTables t;
    return t;
}

bool testBit(const uint64_t *set, int bit)
{
    // Does no range check: the set has two words, so bit must lie between 0 and 127. Callers check
    // the property id or pass the function bit.
    return (set[bit / 64] >> (bit % 64)) & 1;
}

} // namespace

uint32_t CssPropMask(int propId)
{
    // A mask of 0 has neither version bit, so an unknown id counts as absent from both versions
    // and accepts no number class or flag.
    return propId >= 0 && propId < CssPropCount ? tables().PropMasks[propId] : 0;
}

uint32_t CssSpecialMask(int specialId)
{
    return specialId >= 0 && specialId < CssSpecialCount ? tables().SpecialMasks[specialId] : 0;
}

const TCssValPropSets &CssValPropSet(int valId)
{
    // A zeroed record that outlives the call, so a bad id can still return a reference. The result
    // of a failed CssValFind can be passed on directly and reads as allowed nowhere.
    static const TCssValPropSets none{};
    return valId >= 0 && valId < CssValCount ? tables().ValSets[valId] : none;
}

bool CssPropInVersion(int propId, int version)
{
    // Any version other than 0 is treated as CSS 2.1. "azimuth" has only bit 1 set, so it gives
    // false for version 0 and true for version 1.
    return CssPropMask(propId) & (version == 0 ? CssPropCss1 : CssPropCss21);
}

bool CssValAllowed(int valId, int propId, int version)
{
    // The range is checked here because the bit test does not do it. A propId of 127 would
    // otherwise read the function mark, and a negative or larger one could reach outside the two
    // words.
    if (propId < 0 || propId >= CssPropCount)
        return false;
    return testBit(CssValPropSet(valId).set(version), propId);
}

bool CssValIsFunction(int valId, int version)
{
    // An invalid valId gets the empty record, whose bit 127 is clear, so the answer is false.
    return testBit(CssValPropSet(valId).set(version), CssValFunctionBit);
}

int CssPropFind(const char *word, int len)
{
    // The callback decides whether a candidate id really is the word, with escapes dropped and
    // case ignored. It captures word and len by reference, so it is valid only during this call.
    return tables().Props.find(
        word, len, [&](int id) { return equalsUnescaped(word, len, CssPropNames[id]); });
}

int CssValFind(const char *word, int len)
{
    return tables().Vals.find(word, len,
                              [&](int id) { return equalsUnescaped(word, len, CssValNames[id]); });
}

int CssSpecialFind(const char *word, int len)
{
    // Compares the raw bytes, unlike the two lookups above: "im\port" has seven bytes and does not
    // match the six of "import".
    return tables().Specials.find(
        word, len, [&](int id) { return equalsRaw(word, len, CssSpecialNames[id]); });
}

TCssFamilyShape CssFamilyShape(int family)
{
    // Any family number other than 0 and 1 selects the special words. Asking for a shape also
    // builds the tables if nothing has used them yet.
    const THashFamily &f = family == 0   ? tables().Props
                           : family == 1 ? tables().Vals
                                         : tables().Specials;
    return {f.slotCount(), f.usedSlots()};
}

#pragma once

// The 32-bit range word: the scan state a highlighter carries from the end of one line to the
// start of the next. The editor stores it per line, so its layout is an interface and every field
// is defined here once. Code reads and writes the word only through these fields.
//
//   bits  0-16  host language state (markup, CSS or JavaScript; kept untouched while PHP runs)
//   bits 17-28  PHP state, plus the two <script> flags of markup (27, 28)
//   bits 29-31  the language in force at the end of the line
//
// Markup:      0-6 tag id + 1 | 7-8 DOCTYPE sub-state | 12 closing tag | 13-16 markup range
// CSS:         0-7 property id + 1 | 8,9,10 flags A,B,C | 11 @media block | 12 comment
//              | 13-16 CSS range
// JavaScript:  14-16 JavaScript range
// PHP:         17 member | 18 declared name | 19 long tag / name list / doc tag | 20-22 sub-state
//              | 23-25 PHP range | 26 heredoc (then 17-25 hold the heredoc identifier)

#include "syntax/WebTypes.h"

#include <QtGlobal>

namespace WebRange {

// One field of the range word: `width` bits starting at bit `shift`.
struct Field
{
    unsigned shift;
    unsigned width;

    constexpr quint32 lowMask() const { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u); }
    constexpr quint32 mask() const { return lowMask() << shift; }
};

constexpr quint32 get(quint32 range, Field f)
{
    return (range >> f.shift) & f.lowMask();
}

// Stores the low bits of value in the field; every other bit is kept.
constexpr quint32 set(quint32 range, Field f, quint32 value)
{
    return (range & ~f.mask()) | ((value << f.shift) & f.mask());
}

constexpr bool bit(quint32 range, unsigned n)
{
    return (range >> n) & 1u;
}

constexpr quint32 setBit(quint32 range, unsigned n, bool on)
{
    return on ? (range | (1u << n)) : (range & ~(1u << n));
}

constexpr quint32 bitsMask(unsigned first, unsigned last)
{
    return Field{first, last - first + 1}.mask();
}

// --- shared -------------------------------------------------------------------------------------
inline constexpr Field Language{29, 3};
inline constexpr quint32 HostMask = bitsMask(0, 16); // cleared by a switch between ML, CSS and JS
inline constexpr quint32 PhpMask = bitsMask(17, 28); // cleared when PHP is entered or left

// --- markup
// ----------------------------------------------------------------------------------------
inline constexpr Field MLTagId{0, 7};               // tag id + 1, 0 for none or an unknown tag
inline constexpr Field MLDoctype{7, 2};             // DOCTYPE sub-state 0-3
inline constexpr Field MLClosing{12, 1};            // the tag being scanned is a closing tag
inline constexpr Field MLRange{13, 4};              // TWebMLRange
inline constexpr Field MLScriptLanguageAttr{27, 1}; // last attribute of <script> was "language"
inline constexpr Field MLScriptIsPhp{28, 1};        // the <script> language value is PHP

// --- CSS
// ---------------------------------------------------------------------------------------------
inline constexpr Field CssProperty{0, 8}; // property id + 1
inline constexpr Field CssFlagA{8, 1};
inline constexpr Field CssFlagB{9, 1};
inline constexpr Field CssFlagC{10, 1};
inline constexpr Field CssMedia{11, 1};   // inside the braces of an @media rule
inline constexpr Field CssComment{12, 1}; // inside /* */; the effective range is then 13
inline constexpr Field CssRange{13, 4};   // TWebCssRange 0-12
// Per-range reuse of the low bits.
inline constexpr Field CssAttribStep{8, 3}; // range 1: attribute selector step 0-5
inline constexpr Field CssAtRuleKind{8, 2}; // range 3: 0 @import, 1 @media, 2 @page, 3 @charset
inline constexpr Field CssImportStep{4, 4}; // range 3: @import prelude step 0-10
inline constexpr Field CssMediaStep{7, 1};  // range 3: @media prelude step
inline constexpr Field CssPageStep{6, 2};   // range 3: @page and @charset prelude step 0-3
inline constexpr Field CssFuncStep{8, 2};   // ranges 8, 11: 0 normal, 1 '..', 2 "..", 3 url read
inline constexpr unsigned CssCommentRange = 13; // effective range while CssComment is set

// --- JavaScript --------------------------------------------------------------------------------
inline constexpr Field EsRange{14, 3}; // TWebEsRange 0-4

// --- PHP
// ---------------------------------------------------------------------------------------------
inline constexpr Field PhpMember{17, 1};   // the next name is a method or property
inline constexpr Field PhpDeclared{18, 1}; // the next name is a plain identifier
inline constexpr Field PhpFlag19{19, 1};   // range 0: long tag; 1: name list; 3: doc tag goes on
inline constexpr Field PhpKeywordSubKind{18, 2}; // a keyword's sub-kind lands in bits 18-19
inline constexpr Field PhpSubState{20, 3};       // range 0: 0 open tag, 1 after it, 2 heredoc id
inline constexpr Field PhpRange{23, 3};          // TWebPhpRange 0-6
inline constexpr Field PhpHeredoc{26, 1};        // heredoc text: the PHP range reads as 7
inline constexpr Field PhpHeredocId{17, 9};      // while PhpHeredoc is set: the heredoc identifier
inline constexpr unsigned PhpHeredocRange = 7;

// --- layout checks
// -----------------------------------------------------------------------------------
constexpr bool disjoint(Field a, Field b)
{
    return (a.mask() & b.mask()) == 0;
}

constexpr bool within(Field f, quint32 area)
{
    return (f.mask() & ~area) == 0;
}

static_assert(Language.mask() == 0xE0000000u);
static_assert(HostMask == 0x0001FFFFu && PhpMask == 0x1FFE0000u);
static_assert((HostMask | PhpMask | Language.mask()) == 0xFFFFFFFFu);
static_assert(disjoint(Field{0, 17}, Field{17, 12}));

static_assert(MLTagId.width == 7 && MLDoctype.width == 2 && MLRange.width == 4);
static_assert(within(MLTagId, HostMask) && within(MLDoctype, HostMask) &&
              within(MLClosing, HostMask) && within(MLRange, HostMask));
static_assert(disjoint(MLTagId, MLDoctype) && disjoint(MLDoctype, MLClosing) &&
              disjoint(MLClosing, MLRange) && disjoint(MLTagId, MLRange));
static_assert(within(MLScriptLanguageAttr, PhpMask) && within(MLScriptIsPhp, PhpMask));

static_assert(CssProperty.width == 8 && CssRange.width == 4);
static_assert(within(CssProperty, HostMask) && within(CssRange, HostMask) &&
              within(CssComment, HostMask) && within(CssMedia, HostMask));
static_assert(disjoint(CssProperty, CssFlagA) && disjoint(CssFlagC, CssMedia) &&
              disjoint(CssMedia, CssComment) && disjoint(CssComment, CssRange));
static_assert(disjoint(CssAttribStep, CssMedia) && disjoint(CssFuncStep, CssFlagC));
static_assert(disjoint(CssImportStep, CssAtRuleKind) && disjoint(CssPageStep, CssAtRuleKind));

static_assert(EsRange.width == 3 && within(EsRange, HostMask));

static_assert(within(PhpMember, PhpMask) && within(PhpRange, PhpMask) &&
              within(PhpHeredoc, PhpMask) && within(PhpHeredocId, PhpMask));
static_assert(disjoint(PhpSubState, PhpRange) && disjoint(PhpRange, PhpHeredoc) &&
              disjoint(PhpFlag19, PhpSubState) && disjoint(PhpHeredocId, PhpHeredoc));
static_assert(disjoint(PhpHeredoc, MLScriptLanguageAttr) && disjoint(PhpHeredoc, MLScriptIsPhp));

// Worked example: the plain-PHP highlighter starts in PHP code (language 3, PHP range 1).
static_assert(set(set(0, Language, slPhpML), PhpRange, 1) == 0x60800000u);

} // namespace WebRange

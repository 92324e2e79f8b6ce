#pragma once

// The shared vocabulary of the web syntax engine: languages, token kinds, markup ranges,
// version enumerations and the options record. The numbers are part of the interface (code
// intelligence and the editor's stored line states read them) and never change.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A language of the engine (3 bits of the range word). A PHP language is always its host plus 3.
enum TWebLanguage : quint8
{
    slML = 0,     // markup (HTML, XHTML, WML, XML, Smarty template text)
    slCss = 1,    // CSS
    slEs = 2,     // JavaScript
    slPhpML = 3,  // PHP inside markup (or in a PHP file / plain PHP)
    slPhpCss = 4, // PHP inside CSS
    slPhpEs = 5,  // PHP inside JavaScript
};

inline constexpr int WebPhpLanguageOffset = 3;

constexpr bool IsPhpLanguage(quint8 lang)
{
    return lang >= slPhpML;
}

// A set of languages in one byte, bit n standing for language n.
using TWebLanguages = quint8;

constexpr TWebLanguages WebLanguageSet(TWebLanguage l)
{
    return TWebLanguages(1u << l);
}

inline constexpr TWebLanguages WebAllLanguages = 63;
inline constexpr TWebLanguages WebPhpLanguages =
    WebLanguageSet(slPhpML) | WebLanguageSet(slPhpCss) | WebLanguageSet(slPhpEs);
static_assert(WebPhpLanguages == 0x38);

// Token kinds produced by the scanners.
enum TWebTokenKind : quint8
{
    stkMLWhitespace = 0,
    stkMLText = 1,
    stkMLEscape = 2,
    stkMLComment = 3,
    stkMLSymbol = 4,
    stkMLTag = 5,
    stkMLTagName = 6,
    stkMLTagNameUndef = 7,
    stkMLTagKey = 8,
    stkMLTagKeyUndef = 9,
    stkMLTagKeyValue = 10,
    stkMLTagKeyValueQuoted = 11,
    stkMLError = 12,
    stkCssWhitespace = 13,
    stkCssSelector = 14,
    stkCssSelectorUndef = 15,
    stkCssSelectorClass = 16,
    stkCssSelectorId = 17,
    stkCssSpecial = 18,
    stkCssComment = 19,
    stkCssProp = 20,
    stkCssPropUndef = 21,
    stkCssVal = 22,
    stkCssValUndef = 23,
    stkCssValString = 24,
    stkCssValNumber = 25,
    stkCssSymbol = 26,
    stkCssError = 27,
    stkEsWhitespace = 28,
    stkEsIdentifier = 29,
    stkEsKey = 30,
    stkEsString = 31,
    stkEsComment = 32,
    stkEsSymbol = 33,
    stkEsNumber = 34,
    stkEsError = 35,
    stkPhpWhitespace = 36,
    stkPhpInlineText = 37,
    stkPhpIdentifier = 38,
    stkPhpKey = 39,
    stkPhpFunction = 40,
    stkPhpVariable = 41,
    stkPhpConst = 42,
    stkPhpString = 43,
    stkPhpStringSpecial = 44,
    stkPhpComment = 45,
    stkPhpMethod = 46,
    stkPhpDocComment = 47,
    stkPhpDocCommentTag = 48,
    stkPhpSymbol = 49,
    stkPhpNumber = 50,
    stkPhpError = 51,
    stkNull = 52,
};

inline constexpr int WebTokenKindCount = 53;

// The name of a token kind as written in code ("stkMLTag"); empty for an out-of-range value.
QString WebTokenKindName(int kind);
// The kind of a name written as above, or -1.
int WebTokenKindFromName(const QString &name);

// Markup range state (range word bits 13-16).
enum TWebMLRange : quint8
{
    srsMLText = 0,
    srsMLComment = 1,
    srsMLCommentClose = 2,
    srsMLTag = 3,
    srsMLTagClose = 4,
    srsMLTagDOCTYPE = 5,
    srsMLTagCDATA = 6,
    srsMLTagKey = 7,
    srsMLTagKeyEq = 8,
    srsMLTagKeyValue = 9,
    srsMLTagKeyValueQuoted1 = 10,
    srsMLTagKeyValueQuoted2 = 11,
};

inline constexpr int WebMLRangeCount = 12;

enum TWebHtmlVersion : quint8
{
    shvHtml401Strict,
    shvHtml401Transitional,
    shvHtml401Frameset,
    shvXHtml10Strict,
    shvXHtml10Transitional,
    shvXHtml10Frameset,
};

enum TWebWmlVersion : quint8
{
    swvWml11,
    swvWml12,
    swvWml13
};

enum TWebCssVersion : quint8
{
    scvCss1,
    scvCss21
};

enum TWebPhpVersion : quint8
{
    spvPhp4,
    spvPhp5
};

// Markup versions (MLVersion), the one number the markup tables are indexed by.
inline constexpr quint8 WebMLVersionWmlFirst = 6; // WML 1.1; 7 and 8 are WML 1.2 and 1.3
inline constexpr quint8 WebMLVersionXml = 9;
inline constexpr quint8 WebMLVersionCount = 10;

// Versions 3 and above use the XML syntax: names with case, "<?", "<![CDATA[", "/>", quoted values.
constexpr bool IsXmlSyntaxVersion(quint8 mlVersion)
{
    return mlVersion >= 3;
}

// The options record. Every highlighter holds one inside its scan state; the engine holds its own.
struct TWebOptions
{
    quint8 MLVersion = 0;
    TWebHtmlVersion HtmlVersion = shvXHtml10Transitional;
    TWebWmlVersion WmlVersion = swvWml13;
    TWebCssVersion CssVersion = scvCss21;
    TWebPhpVersion PhpVersion = spvPhp5;
    bool PhpShortOpenTag = true; // "<?" opens PHP
    bool PhpAspTags = false;     // "<%" opens PHP
    bool PhpEmbeded = false;     // PHP blocks inside markup, CSS and JavaScript
    bool CssEmbeded = false;     // CSS inside <style>
    bool EsEmbeded = false;      // JavaScript inside <script>
    // Smarty delimiters, held 8-bit as the scanners see the line (a unit above 0xFF reads "a").
    QByteArray SmartyLDelim;
    QByteArray SmartyRDelim;

    friend bool operator==(const TWebOptions &a, const TWebOptions &b) = default;
};

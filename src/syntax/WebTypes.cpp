/*
 * Maps token kind numbers to their names and back through one table whose index is the kind value,
 * so both directions always agree.
 */
#include "syntax/WebTypes.h"

#include <array>

namespace {

// Entry k must name the enumerator with value k. The array size rejects surplus entries, but a
// swapped pair still compiles and mislabels both kinds, and a missing entry leaves a null pointer
// at the end.
constexpr std::array<const char *, WebTokenKindCount> kKindNames = {
    "stkMLWhitespace",
    "stkMLText",
    "stkMLEscape",
    "stkMLComment",
    "stkMLSymbol",
    "stkMLTag",
    "stkMLTagName",
    "stkMLTagNameUndef",
    "stkMLTagKey",
    "stkMLTagKeyUndef",
    "stkMLTagKeyValue",
    "stkMLTagKeyValueQuoted",
    "stkMLError",
    "stkCssWhitespace",
    "stkCssSelector",
    "stkCssSelectorUndef",
    "stkCssSelectorClass",
    "stkCssSelectorId",
    "stkCssSpecial",
    "stkCssComment",
    "stkCssProp",
    "stkCssPropUndef",
    "stkCssVal",
    "stkCssValUndef",
    "stkCssValString",
    "stkCssValNumber",
    "stkCssSymbol",
    "stkCssError",
    "stkEsWhitespace",
    "stkEsIdentifier",
    "stkEsKey",
    "stkEsString",
    "stkEsComment",
    "stkEsSymbol",
    "stkEsNumber",
    "stkEsError",
    "stkPhpWhitespace",
    "stkPhpInlineText",
    "stkPhpIdentifier",
    "stkPhpKey",
    "stkPhpFunction",
    "stkPhpVariable",
    "stkPhpConst",
    "stkPhpString",
    "stkPhpStringSpecial",
    "stkPhpComment",
    "stkPhpMethod",
    "stkPhpDocComment",
    "stkPhpDocCommentTag",
    "stkPhpSymbol",
    "stkPhpNumber",
    "stkPhpError",
    "stkNull",
};

} // namespace

QString WebTokenKindName(int kind)
{
    // The last valid kind is 52 (stkNull), so 53 and -1 both give an empty string.
    if (kind < 0 || kind >= WebTokenKindCount)
        return {};
    return QString::fromLatin1(kKindNames[size_t(kind)]);
}

int WebTokenKindFromName(const QString &name)
{
    // A linear, case-sensitive scan: "stkMLText" gives 1, "stkmltext" gives -1.
    for (int k = 0; k < WebTokenKindCount; ++k)
        if (name == QLatin1String(kKindNames[size_t(k)]))
            return k;
    return -1;
}

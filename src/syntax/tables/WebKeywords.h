#pragma once

// The compare tables of the keyword lookups (the hash tables themselves are
// WebWordFamily::THashFamily): markup names compare through the scan state's CompareTable,
// FoldTable for the HTML 4.01 versions and IdentityTable for the XML-syntax ones.

#include <QtGlobal>

#include <array>

namespace WebKeywords {

constexpr std::array<uchar, 256> makeCompareTable(bool fold)
{
    std::array<uchar, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = uchar((fold && c >= 'a' && c <= 'z') ? c - 32 : c);
    return t;
}

// "a"-"z" mapped to "A"-"Z", every other byte (0x80-0xFF too) to itself.
inline constexpr std::array<uchar, 256> FoldTable = makeCompareTable(true);
// Every byte to itself.
inline constexpr std::array<uchar, 256> IdentityTable = makeCompareTable(false);

} // namespace WebKeywords

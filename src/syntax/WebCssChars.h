#pragma once

// Character classes, flag bits and number-class masks of the CSS scanner (selectors, at-rules,
// rulesets and declaration values).

#include "syntax/WebCssScanner.h"
#include "syntax/WebEngine.h"

#include <QtGlobal>

#include <array>

namespace WebCssChars {

// Character classes.
enum : quint8
{
    cLetter = 1,
    cDigit = 2,
    cHex = 4,
    cNameChar = 8,    // letters, digits, "_", "-", "\"
    cPseudoChar = 16, // letters and "-"
    cValueDispatch = 32,
    cUrlStop = 64,
};

constexpr std::array<quint8, 256> makeCssClasses()
{
    std::array<quint8, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) {
        t[c] |= cLetter | cNameChar | cPseudoChar;
        t[c - 32] |= cLetter | cNameChar | cPseudoChar;
    }
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= cDigit | cHex | cNameChar | cValueDispatch;
    for (int c = 'a'; c <= 'f'; ++c) {
        t[c] |= cHex;
        t[c - 32] |= cHex;
    }
    t['_'] |= cNameChar;
    t['-'] |= cNameChar | cPseudoChar;
    t['\\'] |= cNameChar;
    for (int c = 0; c <= 32; ++c)
        t[c] |= cValueDispatch | cUrlStop;
    for (char c : {'!', '"', '#', '\'', '+', ',', '-', '.', '/', ';', '<', '}'})
        t[uchar(c)] |= cValueDispatch;
    for (char c : {'(', ')', ',', '<', '\\', '{'})
        t[uchar(c)] |= cUrlStop;
    return t;
}
inline constexpr std::array<quint8, 256> CssClasses = makeCssClasses();

inline bool cssIs(uchar c, quint8 cls)
{
    return CssClasses[c] & cls;
}

// Flags A, B and C are range word bits 8, 9 and 10.
inline constexpr int FlagA = 8;
inline constexpr int FlagB = 9;
inline constexpr int FlagC = 10;

// Number-class masks.
inline constexpr quint32 MaskDigitStart = 0xF5400000;
inline constexpr quint32 MaskDotStart = 0xF5000000;
inline constexpr quint32 MaskMinusStart = 0x8AA00000;
inline constexpr quint32 MaskNoInteger = 0xFF800000;
inline constexpr quint32 MaskPercent = 0x06000000;
inline constexpr quint32 MaskPlain = 0x01E00000;
inline constexpr quint32 MaskAfterSlash = 0x18000000;

} // namespace WebCssChars

// The instance being scanned and its current character; inline in both halves, since every step
// of the scanner asks.
inline TWebInstance &TWebCssScanner::S() const
{
    return *E.I;
}

inline uchar TWebCssScanner::Cur() const
{
    return S().Line[S().Run];
}

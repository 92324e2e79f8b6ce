#pragma once

// Character classes and range-word bits of the PHP scanner (blocks and code; comments, strings
// and heredoc).

#include "syntax/WebEngine.h"
#include "syntax/WebPhpScanner.h"
#include "syntax/WebRangeWord.h"

#include <QtGlobal>

#include <array>

namespace WebPhpChars {

// Character classes of the PHP scanner.
enum : quint8
{
    ccNameStart = 0x01, // A-Z, a-z, "_", 0x7F-0xFF
    ccName = 0x02,      // name-start characters and 0-9
    ccBlank = 0x04,     // 1-32
    ccDigit = 0x08,
    ccHex = 0x10,
    ccOctal = 0x20,
    ccLetter = 0x40, // A-Z, a-z
    ccEscape = 0x80, // the characters a backslash escapes in double-quoted text
};

constexpr std::array<quint8, 256> makePhpClasses()
{
    std::array<quint8, 256> t{};
    for (int c = 1; c <= 32; ++c)
        t[size_t(c)] |= ccBlank;
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[size_t(c)] |= ccNameStart | ccName | ccLetter;
        t[size_t(c + 32)] |= ccNameStart | ccName | ccLetter;
    }
    for (int c = 0x7F; c <= 0xFF; ++c)
        t[size_t(c)] |= ccNameStart | ccName;
    t['_'] |= ccNameStart | ccName;
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] |= ccName | ccDigit | ccHex;
    for (int c = 'A'; c <= 'F'; ++c) {
        t[size_t(c)] |= ccHex;
        t[size_t(c + 32)] |= ccHex;
    }
    for (int c = '0'; c <= '7'; ++c)
        t[size_t(c)] |= ccOctal | ccEscape;
    for (char c : {'"', '$', '\\', 'n', 'r', 't', 'x'})
        t[size_t(uchar(c))] |= ccEscape;
    return t;
}

inline constexpr std::array<quint8, 256> PhpClasses = makePhpClasses();

inline bool phpIs(uchar c, quint8 cls)
{
    return PhpClasses[c] & cls;
}

// Nesting allowed in embedded expressions of strings ("{$a[$b[$c[...]]]}"); deeper nesting is
// scanned as an error instead of recursing without bound on a hostile line.
inline constexpr int MaxExpressionDepth = 32;

// PHP bits of the range word.
inline constexpr unsigned BitMember = 17;
inline constexpr unsigned BitDeclared = 18;
inline constexpr unsigned Bit19 = 19;
inline constexpr unsigned BitHeredoc = 26;
inline constexpr unsigned BitHeredocListed = 25;
// Heredoc text of a nowdoc (PHP 5 setting): no variables or escapes inside. The bit is one of the
// markup's <script> flags, which carry nothing while PHP runs (entering and leaving PHP clear it).
inline constexpr unsigned BitNowdoc = 27;
static_assert(WebRange::bit(WebRange::PhpMask, BitNowdoc));
inline constexpr quint32 Flags17to19 = WebRange::bitsMask(17, 19);
inline constexpr WebRange::Field HeredocCode{17, 8};

enum LeadingTag
{
    ltNone,
    ltFirst,
    ltLater
};

} // namespace WebPhpChars

// The instance being scanned; inline in both halves, since every step of the scanner asks.
inline TWebInstance &TWebPhpScanner::S() const
{
    return *E.I;
}

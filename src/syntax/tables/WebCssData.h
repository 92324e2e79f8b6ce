#pragma once

#include <cstdint>

// The three CSS word families: properties, values and special words (pseudo-classes, at-rule
// keywords, media types, page pseudo-classes, units, "important"), with the CSS version each word
// exists in. Ids are positions in the name lists and are shared with the CSS completion.
//
// CSS versions are numbered as the options record stores them: 0 CSS 1, 1 CSS 2.1.

inline constexpr int CssPropCount = 115;
inline constexpr int CssValCount = 199;
inline constexpr int CssSpecialCount = 47;

extern const char *const CssPropNames[CssPropCount];
extern const char *const CssValNames[CssValCount];
extern const char *const CssSpecialNames[CssSpecialCount];

// Property mask bits.
inline constexpr uint32_t CssPropCss1 = 1u << 0;
inline constexpr uint32_t CssPropCss21 = 1u << 1;
inline constexpr uint32_t CssPropComma = 1u << 16;
inline constexpr uint32_t CssPropColour = 1u << 18;
inline constexpr uint32_t CssPropString = 1u << 19;
inline constexpr uint32_t CssPropFreeWord = 1u << 20;

// Number classes (property mask bits 21-31, also the number mask of a scanned number).
inline constexpr uint32_t CssNumNegInteger = 1u << 21;
inline constexpr uint32_t CssNumInteger = 1u << 22;
inline constexpr uint32_t CssNumNegNumber = 1u << 23;
inline constexpr uint32_t CssNumNumber = 1u << 24;
inline constexpr uint32_t CssNumNegPercentage = 1u << 25;
inline constexpr uint32_t CssNumPercentage = 1u << 26;
inline constexpr uint32_t CssNumNegLength = 1u << 27;
inline constexpr uint32_t CssNumLength = 1u << 28;
inline constexpr uint32_t CssNumTime = 1u << 29;
inline constexpr uint32_t CssNumFrequency = 1u << 30;
inline constexpr uint32_t CssNumAngle = 1u << 31;

// Special-word mask bits.
inline constexpr uint32_t CssSpecialAutoUrl = 1u << 1;
inline constexpr uint32_t CssSpecialPagePseudo = 1u << 11;
inline constexpr uint32_t CssSpecialAtRule = 1u << 12;
inline constexpr uint32_t CssSpecialMedia = 1u << 13;
inline constexpr uint32_t CssSpecialPseudo21 = 1u << 14;
inline constexpr uint32_t CssSpecialPseudo1 = 1u << 15;
inline constexpr uint32_t CssSpecialLength = CssNumNegLength | CssNumLength;

// Ids the scanner refers to by name.
enum TCssSpecialId : int
{
    cssSpecialAuto = 3,
    cssSpecialCharset = 6,
    cssSpecialImport = 22,
    cssSpecialImportant = 23,
    cssSpecialLang = 26,
    cssSpecialMedia = 29,
    cssSpecialPage = 32,
    cssSpecialUrl = 45,
};
enum TCssValId : int
{
    cssValAttr = 5,
    cssValCounter = 31,
    cssValRect = 124,
    cssValRgb = 130,
    cssValUrl = 183,
};

// One value's record: two 128-bit little-endian sets, CSS 1 then CSS 2.1. Bit n (n < 115) allows
// the value for property n in that version; bit 127 marks a function value ("rgb(").
struct TCssValPropSets
{
    uint64_t Css1[2];
    uint64_t Css21[2];

    const uint64_t *set(int version) const { return version == 0 ? Css1 : Css21; }
};
inline constexpr int CssValFunctionBit = 127;

uint32_t CssPropMask(int propId);
uint32_t CssSpecialMask(int specialId);
const TCssValPropSets &CssValPropSet(int valId);

// True when the property exists in that CSS version.
bool CssPropInVersion(int propId, int version);
// True when the value may stand under the property in that CSS version.
bool CssValAllowed(int valId, int propId, int version);
// True when the value takes a parenthesised argument list in that version.
bool CssValIsFunction(int valId, int version);

// Hashed lookups of a word of len bytes. Properties and values compare the word with its escaping
// backslashes removed ("c\olor" is "color"); special words compare the raw text. All three ignore
// ASCII case. The result is the id, or -1.
int CssPropFind(const char *word, int len);
int CssValFind(const char *word, int len);
int CssSpecialFind(const char *word, int len);

// Hash table shape of a family (0 properties, 1 values, 2 special words): slot count and the
// number of slots holding at least one name.
struct TCssFamilyShape
{
    int Slots;
    int UsedSlots;
};
TCssFamilyShape CssFamilyShape(int family);

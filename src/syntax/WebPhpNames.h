#pragma once

#include <cstdint>
#include <span>

// The PHP name table: the keywords (ids 0-79), the built-in function names (ids 80-4397) of
// PHP 4 and PHP 5, and the keywords of the PHP 5 setting that later PHP versions added (ids
// 4398-4411, after the functions so that no earlier id moves), each with a mask word that gives
// its kind, the versions that have it and, for keywords, the sub-kind that steers how the next
// name is read. The ids and the mask layout are read by code intelligence as well as by the PHP
// scanner, so they are fixed.
//
// Names are found through a hash that sums fixed character weights; one slot per possible hash
// lists, in ascending id order, the ids of the names with that hash.
class TWebPhpNames
{
public:
    static constexpr int NameCount = 4412;
    static constexpr int KeywordCount = 80;
    static constexpr int FirstFunctionId = 80;
    static constexpr int LaterKeywordId = 4398; // first keyword after the functions
    static constexpr int LaterKeywordCount = NameCount - LaterKeywordId;
    static constexpr int SlotCount = 645;

    // Mask word layout.
    static constexpr uint32_t MaskKind = 0x0000000F;
    static constexpr uint32_t KindKeyword = 1;
    static constexpr uint32_t KindFunction = 8;
    static constexpr int VersionShift = 16; // bit 16 + PhpVersion (0 PHP 4, 1 PHP 5)
    static constexpr uint32_t MaskPhp4 = 1u << 16;
    static constexpr uint32_t MaskPhp5 = 1u << 17;
    static constexpr int SubKindShift = 30;
    static constexpr uint32_t MaskSubKind = 3u << SubKindShift;

    // Keyword sub-kinds (bits 30-31 of the mask).
    static constexpr uint32_t SubKindNone = 0;
    static constexpr uint32_t SubKindDeclaredName = 1; // a declared name follows
    static constexpr uint32_t SubKindNameList = 3;     // a list of declared names follows

    // Keyword ids the scanner and code intelligence refer to by name.
    enum KeywordId : int
    {
        kwClass = 15,
        kwEcho = 24,
        kwExtends = 37,
        kwFunction = 43,
        kwImplements = 46,
        kwInterface = 52,
        kwNew = 55,
        kwTrue = 73,
        kwCallable = LaterKeywordId,
        kwEnum,
        kwFinally,
        kwFn,
        kwGoto,
        kwInsteadof,
        kwMatch,
        kwNamespace,
        kwReadonly,
        kwTrait,
        kwYield,
        kwDirConst,
        kwNamespaceConst,
        kwTraitConst,
    };

    // The name of an id (plain ASCII), nullptr outside 0..NameCount-1.
    static const char *name(int id);
    static int nameLength(int id);
    // The mask word of an id, 0 outside 0..NameCount-1.
    static uint32_t mask(int id);

    static uint32_t kind(int id) { return mask(id) & MaskKind; }
    static uint32_t subKind(int id) { return (mask(id) & MaskSubKind) >> SubKindShift; }
    // True when the id exists in the PHP version (0 PHP 4, 1 PHP 5).
    static bool existsIn(int id, int phpVersion);

    // The hash of a word: the sum of the character weights (letters of either case 1-26,
    // digits 27-36, "_" 37, "-" 38, ":" 39, every other byte 0).
    static int hash(const uint8_t *word, int length);
    // The ids of one slot in ascending order; empty for a hash outside the table.
    static std::span<const int16_t> slot(int hash);

    // Compares a word with the name of an id without regard to ASCII case (bytes 0x80-0xFF
    // only equal themselves).
    static bool nameEquals(int id, const uint8_t *word, int length);

    // Whether the id is a function (ids FirstFunctionId to LaterKeywordId - 1).
    static bool isFunctionId(int id) { return id >= FirstFunctionId && id < LaterKeywordId; }

    // Finds a word for a PHP version: the first id of its slot, in ascending order, whose name
    // matches (case folded) and whose kind is a keyword or a function of that version. No name is
    // both a function and a later keyword, so a name that is both is found as the keyword. -1
    // when none matches.
    static int find(const uint8_t *word, int length, int phpVersion);
};

/*
 * Holds PHP's keywords and built-in function names in tables made at compile time, and finds a
 * word's id through a hash. The source list is flattened into one run of characters plus an offset
 * and mask for each name; a name's id is its place in that list. On first use the ids are also
 * grouped by hash into slots. A lookup hashes the word, walks that one slot, and compares length,
 * kind, version and finally the characters.
 */
#include "syntax/WebPhpNames.h"

#include "syntax/WebWordFamily.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t B = TWebPhpNames::MaskPhp4 | TWebPhpNames::MaskPhp5;
constexpr uint32_t P4 = TWebPhpNames::MaskPhp4;
constexpr uint32_t P5 = TWebPhpNames::MaskPhp5;
// Sub-kinds for keywords, shifted to their own place in the mask and OR-ed in beside the kind and
// version bits.
constexpr uint32_t Decl = TWebPhpNames::SubKindDeclaredName << TWebPhpNames::SubKindShift;
constexpr uint32_t List = TWebPhpNames::SubKindNameList << TWebPhpNames::SubKindShift;

struct TNameSource
{
    const char *name;
    uint32_t mask;
};

constexpr uint32_t Kw = TWebPhpNames::KindKeyword;
constexpr uint32_t Fn = TWebPhpNames::KindFunction;

// Keywords by id. The order is part of the interface (token ids). Read while compiling only: the
// program holds the table below, made from it.
constexpr TNameSource NameSource[] = {
    {"__CLASS__", Kw | B},
    {"__FILE__", Kw | B},
    {"__FUNCTION__", Kw | B},
    {"__LINE__", Kw | B},
    {"__METHOD__", Kw | B},
    {"abstract", Kw | P5},
    {"and", Kw | B},
    {"array", Kw | B},
    {"as", Kw | B},
    {"bool", Kw | B},
    {"boolean", Kw | B},
    {"break", Kw | B},
    {"case", Kw | B},
    {"catch", Kw | P5},
    {"cfunction", Kw | P4},
    {"class", Kw | B | Decl},
    {"clone", Kw | P5 | Decl},
    {"const", Kw | B},
    {"continue", Kw | B},
    {"declare", Kw | B},
    {"default", Kw | B},
    {"die", Kw | B},
    {"do", Kw | B},
    {"double", Kw | B},
    {"echo", Kw | B},
    {"else", Kw | B},
    {"elseif", Kw | B},
    {"empty", Kw | B},
    {"enddeclare", Kw | B},
    {"endfor", Kw | B},
    {"endforeach", Kw | B},
    {"endif", Kw | B},
    {"endswitch", Kw | B},
    {"endwhile", Kw | B},
    {"eval", Kw | B},
    {"exception", Kw | P5},
    {"exit", Kw | B},
    {"extends", Kw | B | List},
    {"false", Kw | B},
    {"final", Kw | P5},
    {"float", Kw | B},
    {"for", Kw | B},
    {"foreach", Kw | B},
    {"function", Kw | B | Decl},
    {"global", Kw | B},
    {"if", Kw | B},
    {"implements", Kw | P5 | List},
    {"include", Kw | B},
    {"include_once", Kw | B},
    {"instanceof", Kw | P5 | Decl},
    {"int", Kw | B},
    {"integer", Kw | B},
    {"interface", Kw | P5 | Decl},
    {"isset", Kw | B},
    {"list", Kw | B},
    {"new", Kw | B | Decl},
    {"null", Kw | B},
    {"object", Kw | B},
    {"old_function", Kw | P4},
    {"or", Kw | B},
    {"php_user_filter", Kw | P5},
    {"print", Kw | B},
    {"private", Kw | P5},
    {"protected", Kw | P5},
    {"public", Kw | P5},
    {"real", Kw | B},
    {"require", Kw | B},
    {"require_once", Kw | B},
    {"return", Kw | B},
    {"static", Kw | B},
    {"string", Kw | B},
    {"switch", Kw | B},
    {"throw", Kw | P5},
    {"true", Kw | B},
    {"try", Kw | P5},
    {"unset", Kw | B},
    {"use", Kw | B},
    {"var", Kw | B},
    {"while", Kw | B},
    {"xor", Kw | B},
// Built-in functions from id 80 on, held as data.
#define PHP_BUILTIN(versions, text) {text, Fn | versions},
#include "syntax/WebPhpFunctionNames.def"
#undef PHP_BUILTIN
    // Keywords of later PHP versions, read by the PHP 5 setting only.
    {"callable", Kw | P5},
    {"enum", Kw | P5 | Decl},
    {"finally", Kw | P5},
    {"fn", Kw | P5},
    {"goto", Kw | P5},
    {"insteadof", Kw | P5},
    {"match", Kw | P5},
    {"namespace", Kw | P5},
    {"readonly", Kw | P5},
    {"trait", Kw | P5 | Decl},
    {"yield", Kw | P5},
    {"__DIR__", Kw | P5},
    {"__NAMESPACE__", Kw | P5},
    {"__TRAIT__", Kw | P5},
};

// The names' characters, each name ended by a NUL, in id order, and for each id where its name
// begins and its kinds: tables of plain numbers, with no pointer the loader would have to
// relocate (and so copy into memory of the process's own) at every start.
constexpr size_t NameTextSize = [] {
    // Adds up each name plus its NUL: "and" takes 4 characters. NameText and Names must count in
    // the same way, or the offsets would point into the wrong name.
    size_t size = 0;
    for (const TNameSource &source : NameSource)
        size += std::string_view(source.name).size() + 1;
    return size;
}();

constexpr std::array<char, NameTextSize> NameText = [] {
    std::array<char, NameTextSize> text{};
    size_t at = 0;
    for (const TNameSource &source : NameSource) {
        for (const char c : std::string_view(source.name))
            text[at++] = c;
        // The NUL lets a bare pointer into the array serve as a C string, which name() hands out
        // and strlen measures.
        text[at++] = '\0';
    }
    return text;
}();

struct Entry
{
    uint32_t offset;
    uint32_t mask;
};

constexpr std::array<Entry, std::size(NameSource)> Names = [] {
    std::array<Entry, std::size(NameSource)> names{};
    // The running offset follows the layout of NameText: "__CLASS__" starts at 0 and takes 9 + 1,
    // so "__FILE__" starts at 10 and, after 8 + 1 more, "__FUNCTION__" at 19.
    uint32_t at = 0;
    for (size_t id = 0; id < std::size(NameSource); ++id) {
        names[id] = {at, NameSource[id].mask};
        at += uint32_t(std::string_view(NameSource[id].name).size() + 1);
    }
    return names;
}();

// Does not check the id; the public methods test the range before they call it.
constexpr const char *nameText(int id)
{
    return NameText.data() + Names[size_t(id)].offset;
}

// These checks tie the id constants to the list. A row added before "true", for example, moves
// that name away from kwTrue and stops the build instead of silently renumbering tokens.
static_assert(std::size(Names) == TWebPhpNames::NameCount, "PHP name table size");
static_assert(std::string_view(nameText(TWebPhpNames::kwTrue)) == "true");
static_assert(std::string_view(nameText(TWebPhpNames::FirstFunctionId)) == "__halt_compiler");
static_assert(std::string_view(nameText(TWebPhpNames::LaterKeywordId - 1)) ==
              "zlib_get_coding_type");
static_assert(std::string_view(nameText(TWebPhpNames::kwTraitConst)) == "__TRAIT__");

using WebWordFamily::fold;
using WebWordFamily::Weights;

// The slot table: for each hash the ids with that hash, in ascending order. Built once.
struct Slots
{
    std::vector<int16_t> ids;                             // all ids, grouped by slot
    std::array<int, TWebPhpNames::SlotCount + 1> begin{}; // slot h is ids[begin[h]..begin[h+1])
    std::array<uint8_t, TWebPhpNames::NameCount> length{};

    // Groups the ids by a counting sort: hash and count the names, turn the counts into slot
    // starts, then place each id.
    Slots()
    {
        std::array<int, TWebPhpNames::NameCount> h{};
        std::array<int, TWebPhpNames::SlotCount> count{};
        for (int id = 0; id < TWebPhpNames::NameCount; ++id) {
            const size_t n = std::strlen(nameText(id));
            // Lengths are kept in one byte, so a name must not be longer than 255 characters.
            length[id] = uint8_t(n);
            h[id] = TWebPhpNames::hash(reinterpret_cast<const uint8_t *>(nameText(id)), int(n));
            // The hash is used as an index unchecked, so each name in the list must hash below
            // SlotCount.
            ++count[h[id]];
        }
        // Each slot starts where the one before it ends: counts 2, 0, 3 give starts 0, 2, 2, 5.
        // The extra last entry closes the final slot, and an empty slot has equal bounds.
        for (int s = 0; s < TWebPhpNames::SlotCount; ++s)
            begin[s + 1] = begin[s] + count[s];
        ids.resize(TWebPhpNames::NameCount);
        std::array<int, TWebPhpNames::SlotCount> fill{};
        // Going through the ids upwards is what leaves each slot in ascending order.
        for (int id = 0; id < TWebPhpNames::NameCount; ++id)
            ids[begin[h[id]] + fill[h[id]]++] = int16_t(id);
    }
};

// The table is built on the first call; the language makes that initialisation run once, even with
// several threads.
const Slots &slotTable()
{
    static const Slots s;
    return s;
}

} // namespace

const char *TWebPhpNames::name(int id)
{
    return (id >= 0 && id < NameCount) ? nameText(id) : nullptr;
}

int TWebPhpNames::nameLength(int id)
{
    return (id >= 0 && id < NameCount) ? slotTable().length[id] : 0;
}

uint32_t TWebPhpNames::mask(int id)
{
    return (id >= 0 && id < NameCount) ? Names[id].mask : 0;
}

bool TWebPhpNames::existsIn(int id, int phpVersion)
{
    // An id out of range needs no test here, since mask() gives 0 for it. The version is checked
    // before it is used as a shift.
    return phpVersion >= 0 && phpVersion <= 1 && (mask(id) >> (VersionShift + phpVersion)) & 1;
}

// A plain sum of character weights, so the order of letters does not count: "abc" and "cab" share
// a hash. An equal hash therefore proves nothing until nameEquals has compared the characters.
int TWebPhpNames::hash(const uint8_t *word, int length)
{
    int h = 0;
    for (int i = 0; i < length; ++i)
        h += Weights[word[i]];
    return h;
}

std::span<const int16_t> TWebPhpNames::slot(int hash)
{
    if (hash < 0 || hash >= SlotCount)
        return {};
    const Slots &s = slotTable();
    // The span points into the static slot table, so it stays valid after the call.
    return std::span<const int16_t>(s.ids.data() + s.begin[hash],
                                    size_t(s.begin[hash + 1] - s.begin[hash]));
}

bool TWebPhpNames::nameEquals(int id, const uint8_t *word, int length)
{
    // With the lengths known to be equal, the loop below cannot run past the stored name.
    if (id < 0 || id >= NameCount || slotTable().length[id] != length)
        return false;
    const auto *n = reinterpret_cast<const uint8_t *>(nameText(id));
    for (int i = 0; i < length; ++i) {
        // Both sides are folded, because stored names may hold capitals themselves, as "__CLASS__"
        // does.
        if (fold(word[i]) != fold(n[i]))
            return false;
    }
    return true;
}

int TWebPhpNames::find(const uint8_t *word, int length, int phpVersion)
{
    if (phpVersion < 0 || phpVersion > 1)
        return -1;
    const uint32_t versionBit = 1u << (VersionShift + phpVersion);
    const Slots &s = slotTable();
    const int h = hash(word, length);
    // A long word can add up to more than the table covers. The listed names all lie below
    // SlotCount, so such a word cannot be one of them.
    if (h >= SlotCount)
        return -1;
    for (int i = s.begin[h]; i < s.begin[h + 1]; ++i) {
        const int id = s.ids[i];
        // A slot holds many names of other lengths: those are passed over before anything else.
        if (s.length[id] != length)
            continue;
        const uint32_t m = Names[id].mask;
        // The kind is compared as a whole value, not bit by bit. The version test then hides names
        // of the other setting: "cfunction" carries only the PHP 4 bit and "enum" only the PHP 5
        // one.
        const uint32_t k = m & MaskKind;
        if ((k != KindKeyword && k != KindFunction) || !(m & versionBit))
            continue;
        // The character comparison comes last, as the costliest test. Should a name be listed
        // twice for a version, the lower id wins, because slots are in ascending order.
        if (nameEquals(id, word, length))
            return id;
    }
    return -1;
}

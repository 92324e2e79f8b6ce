#pragma once

// The markup word families: tag, attribute and entity names with their availability by markup
// version (MLVersion 0-8; XML, version 9, looks no names up). Code intelligence reads the same
// lists and masks for its HTML completion, so ids and availability are fixed.

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace WebMLTables {

inline constexpr int TagCount = 106;
inline constexpr int AttrCount = 147;
inline constexpr int EntityCount = 253;

inline constexpr int TagScript = 79;
inline constexpr int TagStyle = 86;
inline constexpr int AttrLanguage = 67;

// Tag mask bits besides the version bits 0-8.
inline constexpr quint32 TagXmlDecl = 1u << 29;       // written "<?xml": must follow "<?"
inline constexpr quint32 TagNoCssSelector = 1u << 30; // no CSS type selector
inline constexpr quint32 TagEmpty = 1u << 31;         // empty element: no closing tag

extern const char *const MLTagNames[TagCount];
extern const quint32 MLTagMasks[TagCount];
extern const char *const MLAttrNames[AttrCount];
extern const char *const MLEntityNames[EntityCount];
extern const quint16 MLEntityMasks[EntityCount]; // bit v: the entity exists in version v

// Is the attribute allowed on the tag in markup version 0-8?
bool AttrAllowed(int attrId, int mlVersion, int tagId);

// A family's hash table with its names' lengths.
struct TFamily
{
    TFamily(const char *const *names, int count);
    ~TFamily();

    // The first id of the word's slot (ascending) for which check(id) holds, or -1.
    int Find(const uchar *word, int length, const std::function<bool(int)> &check) const;
    int SlotCount() const;
    int UsedSlotCount() const;

    const char *const *names;
    std::vector<quint8> lengths;

private:
    struct Table;
    std::unique_ptr<Table> table;
};

const TFamily &TagFamily();
const TFamily &AttrFamily();
const TFamily &EntityFamily();

} // namespace WebMLTables

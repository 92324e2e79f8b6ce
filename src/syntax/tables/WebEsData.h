#pragma once

// JavaScript keywords: the reserved words of the language and the future reserved words of
// its older editions. Ids are positions in the list.

inline constexpr int EsKeyCount = 58;
extern const char *const EsKeyNames[EsKeyCount];

// Hashed lookup without regard to ASCII case ("IF", "Function"): the keyword id, or -1.
int EsKeyFind(const char *word, int len);

// Slot count and used slots of the keyword hash table.
int EsKeySlots();
int EsKeyUsedSlots();

#pragma once

// A keyword family's hash table: a word hashes to the sum of its characters' weights, and slot h
// lists, in ascending id order, the ids of the names that hash to h. A lookup tries the ids of one
// slot only; a word whose hash lies beyond the last slot is not in the family.

#include <array>
#include <cstdint>
#include <vector>

namespace WebWordFamily {

// Letters 1-26 without regard to case, digits 27-36, "_" 37, "-" 38, ":" 39, every other byte 0.
constexpr std::array<uint8_t, 256> makeWeights()
{
    std::array<uint8_t, 256> w{};
    for (int c = 'a'; c <= 'z'; ++c) {
        w[c] = uint8_t(c - 'a' + 1);
        w[c - 'a' + 'A'] = uint8_t(c - 'a' + 1);
    }
    for (int c = '0'; c <= '9'; ++c)
        w[c] = uint8_t(c - '0' + 27);
    w['_'] = 37;
    w['-'] = 38;
    w[':'] = 39;
    return w;
}
inline constexpr std::array<uint8_t, 256> Weights = makeWeights();

inline int hashOf(const char *word, int len)
{
    int h = 0;
    for (int i = 0; i < len; ++i)
        h += Weights[static_cast<unsigned char>(word[i])];
    return h;
}

// ASCII upper-casing; bytes 0x80-0xFF stay as they are.
constexpr unsigned char fold(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

class THashFamily
{
public:
    THashFamily(const char *const *names, int count);

    int slotCount() const { return int(m_first.size()) - 1; }
    int usedSlots() const;

    // The first id of the word's slot for which check(id) holds, or -1.
    template <typename Check> int find(const char *word, int len, Check check) const
    {
        const int h = hashOf(word, len);
        if (h >= slotCount())
            return -1;
        for (int i = m_first[h]; i < m_first[h + 1]; ++i)
            if (check(m_ids[i]))
                return m_ids[i];
        return -1;
    }

private:
    std::vector<int> m_first; // slot h holds m_ids[m_first[h]] .. m_ids[m_first[h + 1] - 1]
    std::vector<int> m_ids;
};

} // namespace WebWordFamily

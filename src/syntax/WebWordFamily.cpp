/*
 * Builds the lookup table with a counting sort: hash each name, count per slot, turn counts into
 * start offsets, then place the ids.
 */
#include "syntax/WebWordFamily.h"

#include <algorithm>
#include <cstring>

namespace WebWordFamily {

THashFamily::THashFamily(const char *const *names, int count)
{
    std::vector<int> hashes(count);
    int maxHash = 0;
    for (int id = 0; id < count; ++id) {
        hashes[id] = hashOf(names[id], int(std::strlen(names[id])));
        maxHash = std::max(maxHash, hashes[id]);
    }
    // Counts go one place up so the running sum yields starts: hashes 3, 1, 3 count as 0 0 1 0 2
    // and sum to 0 0 1 1 3, so slot 3 spans m_ids[1] to m_ids[2].
    m_first.assign(maxHash + 2, 0);
    for (int id = 0; id < count; ++id)
        ++m_first[hashes[id] + 1];
    for (size_t i = 1; i < m_first.size(); ++i)
        m_first[i] += m_first[i - 1];
    m_ids.resize(count);
    std::vector<int> fill(m_first.begin(), m_first.end() - 1);
    for (int id = 0; id < count; ++id) // ascending ids, so each slot stays in id order
        m_ids[fill[hashes[id]]++] = id;
}

int THashFamily::usedSlots() const
{
    int used = 0;
    for (int h = 0; h < slotCount(); ++h)
        used += m_first[h + 1] > m_first[h];
    return used;
}

} // namespace WebWordFamily

/*
 * Merges two lists that both started from the same base by comparing keys, not whole entries.
 * Newest-first order takes the top part of this copy's list that is new or moved, then adds what
 * remains of theirs. Positional order walks theirs first, dropping or replacing entries as this
 * copy did, and then fits this copy's additions in beside their neighbours. Both cut the result at
 * the end when maxItems is not negative.
 */
#include "shell/settings/uListMerge.h"

#include <QHash>
#include <QSet>

#include <limits>

namespace {

QStringList keysOf(const QStringList &list, const TListKey &key)
{
    QStringList keys;
    keys.reserve(list.size());
    for (const QString &entry : list)
        keys.append(key ? key(entry) : entry);
    return keys;
}

QHash<QString, qsizetype> firstIndexes(const QStringList &keys)
{
    QHash<QString, qsizetype> index;
    // A repeated key keeps its first index: value() returns the stored one when there is one, and
    // that is the smaller.
    for (qsizetype i = 0; i < keys.size(); ++i)
        index.insert(keys.at(i), std::min(index.value(keys.at(i), i), i));
    return index;
}

} // namespace

QStringList MergeListChanges(const QStringList &base, const QStringList &mine,
                             const QStringList &theirs, TListOrder order, int maxItems,
                             const TListKey &key, const TListKey &content)
{
    const auto changed = [&content](const QString &read, const QString &now) {
        return content ? content(read) != content(now) : read != now;
    };
    const QStringList baseKeys = keysOf(base, key);
    const QStringList mineKeys = keysOf(mine, key);
    const QStringList theirKeys = keysOf(theirs, key);
    const QHash<QString, qsizetype> baseIndex = firstIndexes(baseKeys);
    const QSet<QString> mineSet(mineKeys.cbegin(), mineKeys.cend());

    if (order == TListOrder::NewestFirst) {
        // The entries below `fresh` are those this copy left as it read them: each was there,
        // spelt alike, in the order read.
        qsizetype fresh = 0;
        qsizetype below = std::numeric_limits<qsizetype>::max();
        // Going up from the bottom, the base positions must keep falling. With base A B C and mine
        // C A B, B is at 1 and A at 0, but C at 2 breaks the run, so fresh is 1 and only C counts
        // as put on top. With no break, fresh stays 0.
        for (qsizetype i = mine.size() - 1; i >= 0; --i) {
            const auto at = baseIndex.constFind(mineKeys.at(i));
            if (at == baseIndex.cend() || *at >= below || changed(base.at(*at), mine.at(i))) {
                fresh = i + 1;
                break;
            }
            below = *at;
        }
        const bool full = maxItems > 0 && mine.size() >= maxItems;
        QSet<QString> removed;
        for (qsizetype i = 0; i < base.size(); ++i) {
            if (mineSet.contains(baseKeys.at(i)))
                continue;
            // Pushed out by the entries put on top, not taken out.
            if (full && i >= maxItems - fresh)
                continue;
            removed.insert(baseKeys.at(i));
        }
        QStringList result = mine.mid(0, fresh);
        QSet<QString> listed(mineKeys.cbegin(), mineKeys.cbegin() + fresh);
        for (qsizetype i = 0; i < theirs.size(); ++i) {
            // Since listed grows as entries are added, a key that theirs repeats is taken once.
            if (removed.contains(theirKeys.at(i)) || listed.contains(theirKeys.at(i)))
                continue;
            listed.insert(theirKeys.at(i));
            result.append(theirs.at(i));
        }
        if (maxItems >= 0 && result.size() > maxItems)
            result.resize(maxItems);
        return result;
    }

    // An entry this copy changed (same key, other text) is taken as this copy has it.
    const QHash<QString, qsizetype> mineIndex = firstIndexes(mineKeys);
    QStringList result;
    QStringList resultKeys;
    for (qsizetype i = 0; i < theirs.size(); ++i) {
        const QString &k = theirKeys.at(i);
        const auto inBase = baseIndex.constFind(k);
        // Unknown to the base means the other copy added it, so it stays.
        if (inBase == baseIndex.cend()) {
            result.append(theirs.at(i));
        } else if (!mineSet.contains(k)) {
            continue; // removed here
        } else {
            const QString &own = mine.at(mineIndex.value(k));
            result.append(changed(base.at(*inBase), own) ? own : theirs.at(i));
        }
        resultKeys.append(k);
    }
    for (qsizetype j = 0; j < mine.size(); ++j) {
        if (baseIndex.contains(mineKeys.at(j)) || resultKeys.contains(mineKeys.at(j)))
            continue;
        // After the nearest entry before it here that the result holds; first when none.
        qsizetype at = 0;
        // With base A B, mine A N B and theirs A B X, N finds A at 0 and goes in at 1, giving A N
        // B X.
        for (qsizetype k = j - 1; k >= 0; --k) {
            const qsizetype found = resultKeys.indexOf(mineKeys.at(k));
            if (found >= 0) {
                at = found + 1;
                break;
            }
        }
        result.insert(at, mine.at(j));
        // The keys must stay in step with the result, so that a further addition following this
        // one finds it as its neighbour.
        resultKeys.insert(at, mineKeys.at(j));
    }
    if (maxItems >= 0 && result.size() > maxItems)
        result.resize(maxItems);
    return result;
}

#pragma once

#include "codeintel/CodeItem.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

// A growable array of items ordered by name: names compare byte by byte as unsigned values over
// the shorter length, and on a tie the shorter name comes first (case-sensitive). The list owns
// its array, not its items. Behind the capacity, the array is allocated as the list fills (from
// 16 slots, doubling up to the capacity), so the many lists that stay empty or hold a few items
// cost little; a cleared list keeps its array for the next fill.
class TCodeItemSortedList
{
public:
    static constexpr int InitialCapacity = 1024;

    TCodeItemSortedList() = default;
    ~TCodeItemSortedList();
    TCodeItemSortedList(const TCodeItemSortedList &) = delete;
    TCodeItemSortedList &operator=(const TCodeItemSortedList &) = delete;

    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }
    TCodeItem *Get(int index) const { return FItems[index]; }
    TCodeItem *const *begin() const { return FItems; }
    TCodeItem *const *end() const { return FItems + FCount; }

    // Binary search by the item's name; `index` receives the lower bound.
    bool Find(const TCodeItem *item, int &index) const;
    bool FindName(QByteArrayView name, int &index) const;
    bool FindName(const QByteArray &name, int &index) const
    {
        return FindName(QByteArrayView(name), index);
    }
    bool FindName(const QString &name, int &index) const { return FindName(name.toUtf8(), index); }
    // Linear search without regard to ASCII case; the first match, or Count.
    bool FindNameCI(QByteArrayView name, int &index) const;
    bool FindNameCI(const QByteArray &name, int &index) const
    {
        return FindNameCI(QByteArrayView(name), index);
    }
    bool FindNameCI(const QString &name, int &index) const
    {
        return FindNameCI(name.toUtf8(), index);
    }

    // Appends to the same-name chain of an equal entry, or inserts; returns the index found.
    int AddChained(TCodeItem *item);
    // Inserts before the existing equal names.
    int Insert(TCodeItem *item);
    void InsertAt(int index, TCodeItem *item);
    // Removes exactly this item (by identity), when present.
    void Remove(const TCodeItem *item);
    void Clear()
    {
        FCount = 0;
        FTails.clear();
    }
    void SetCapacity(int capacity);
    void Grow();
    // Shrinks the array to the items it holds (none: no array), once a list is filled for good.
    void Squeeze();

    static int Compare(QByteArrayView a, QByteArrayView b);

private:
    void reallocate(int count);

    TCodeItem **FItems = nullptr;
    int FCount = 0;
    int FCapacity = InitialCapacity;
    int FAllocated = 0;
    // The last item of each same-name chain of more than one item, so that appending to a chain
    // stays constant-time however long it grows (a generated file may declare one name many
    // thousands of times). Only a hint: an entry missing after Squeeze means walking the chain.
    QHash<const TCodeItem *, TCodeItem *> FTails;
};

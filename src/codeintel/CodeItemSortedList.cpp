/*
 * Keeps an array of item pointers in byte order of their names, so that a binary search yields
 * both a name's position and the place to insert it. FindName does that search for Find,
 * AddChained, Insert and Remove, which therefore depend on the order staying intact. Storage
 * follows two numbers: FCapacity is the limit that Grow raises, FAllocated the slots really
 * obtained.
 */
#include "codeintel/CodeItemSortedList.h"

#include <QtAlgorithms>

#include <cstdlib>
#include <cstring>
#include <new>

TCodeItemSortedList::~TCodeItemSortedList()
{
    std::free(FItems);
}

int TCodeItemSortedList::Compare(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    if (n > 0) {
        const int c = std::memcmp(a.data(), b.data(), size_t(n));
        if (c != 0)
            return c;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// A match does not stop the search: it goes on to the left, so index ends at the first of several
// equal names. In a, b, b, c a search for b hits slot 1, then rejects slot 0 and returns 1.
// Without a match, index is where the name belongs.
bool TCodeItemSortedList::FindName(QByteArrayView name, int &index) const
{
    int low = 0;
    int high = FCount - 1;
    bool found = false;
    while (high >= low) {
        const int mid = (low + high) / 2;
        const int c = Compare(FItems[mid]->NameView(), name);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    index = low;
    return found;
}

bool TCodeItemSortedList::Find(const TCodeItem *item, int &index) const
{
    return FindName(item->NameView(), index);
}

// The array order is case-sensitive, so spellings that differ only in case need not be neighbours
// and a binary search could miss them.
bool TCodeItemSortedList::FindNameCI(QByteArrayView name, int &index) const
{
    for (int i = 0; i < FCount; ++i) {
        const QByteArrayView n = FItems[i]->NameView();
        if (n.size() == name.size() && qstrnicmp(n.data(), name.data(), size_t(n.size())) == 0) {
            index = i;
            return true;
        }
    }
    index = FCount;
    return false;
}

int TCodeItemSortedList::AddChained(TCodeItem *item)
{
    int index;
    if (Find(item, index)) {
        TCodeItem *head = FItems[index];
        // A missing entry is created as null here, and the walk then starts at the head.
        TCodeItem *&tail = FTails[head];
        TCodeItem *last = tail ? tail : head;
        while (last->Next)
            last = last->Next;
        last->Next = item;
        tail = item;
    } else {
        InsertAt(index, item);
    }
    return index;
}

int TCodeItemSortedList::Insert(TCodeItem *item)
{
    int index;
    Find(item, index);
    InsertAt(index, item);
    return index;
}

void TCodeItemSortedList::InsertAt(int index, TCodeItem *item)
{
    if (FCount == FCapacity)
        Grow();
    // With the default capacity the array grows 16, 32, 64 and so on to 1024; then Grow adds a
    // quarter, giving 1280.
    if (FCount == FAllocated)
        reallocate(qMin(FCapacity, qMax(16, FAllocated * 2)));
    std::memmove(FItems + index + 1, FItems + index, sizeof(TCodeItem *) * size_t(FCount - index));
    FItems[index] = item;
    ++FCount;
}

void TCodeItemSortedList::Remove(const TCodeItem *item)
{
    int index;
    if (!Find(item, index))
        return;
    for (int i = index; i < FCount; ++i) {
        if (FItems[i] == item) {
            // The hint goes with its head, or a later item at the same address would inherit a
            // foreign tail.
            FTails.remove(item);
            std::memmove(FItems + i, FItems + i + 1, sizeof(TCodeItem *) * size_t(FCount - i - 1));
            --FCount;
            return;
        }
        if (Compare(FItems[i]->NameView(), item->NameView()) != 0)
            return;
    }
}

void TCodeItemSortedList::SetCapacity(int capacity)
{
    FCapacity = qMax(capacity, FCount);
    if (FItems)
        reallocate(FCapacity);
}

void TCodeItemSortedList::reallocate(int count)
{
    // At least one slot is requested, because realloc with size zero may return null, which would
    // look like a failure.
    void *p = std::realloc(FItems, sizeof(TCodeItem *) * size_t(qMax(count, 1)));
    if (!p)
        throw std::bad_alloc();
    FItems = static_cast<TCodeItem **>(p);
    FAllocated = count;
}

void TCodeItemSortedList::Squeeze()
{
    FTails = {};
    if (FAllocated <= FCount)
        return;
    if (FCount == 0) {
        std::free(FItems);
        FItems = nullptr;
        FAllocated = 0;
        return;
    }
    reallocate(FCount);
}

void TCodeItemSortedList::Grow()
{
    int delta = 4;
    if (FCapacity > 64)
        delta = FCapacity / 4;
    else if (FCapacity > 8)
        delta = 16;
    SetCapacity(FCapacity + delta);
}

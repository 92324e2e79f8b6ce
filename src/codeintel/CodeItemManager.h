#pragma once

#include "codeintel/CodeItemSortedList.h"

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <mutex>

// Allocates and frees every item of one code manager and keeps three lists across all of its
// containers: every class and interface item (duplicates included) and the shared type names.
//
// The parser thread makes items while the user-interface thread may free a file's model, so the
// three lists and the type items' reference counts are guarded by ListsLock(). Readers of the
// lists on another thread than the parser's take that lock too.
class TCodeItemManager
{
public:
    TCodeItemManager() = default;
    ~TCodeItemManager() = default;
    TCodeItemManager(const TCodeItemManager &) = delete;
    TCodeItemManager &operator=(const TCodeItemManager &) = delete;

    TCodeItemSortedList Classes;
    TCodeItemSortedList Interfaces;
    TCodeItemSortedList TypeNames;

    int ItemCount() const { return FItemCount.load(std::memory_order_relaxed); }
    std::mutex &ListsLock() { return FListsLock; }

    // A zero-filled item of the kind with a private copy of the name. Interface and class items
    // get their member container and go into Interfaces or Classes.
    TCodeItem *NewItem(QByteArrayView name, quint8 kind);
    TCodeItem *NewItem(const QByteArray &name, quint8 kind)
    {
        return NewItem(QByteArrayView(name), kind);
    }
    TCodeItem *NewItem(const char *name, quint8 kind)
    {
        return NewItem(QByteArrayView(name), kind);
    }
    TCodeItem *NewItem(const QString &name, quint8 kind) { return NewItem(name.toUtf8(), kind); }
    // A parameter item holding its default value (empty: none) behind its name.
    TCodeItem *NewParameter(QByteArrayView name, QByteArrayView defaultValue);
    // Puts `to` in the place of the parameter `from` in the function's list, with its position,
    // flags and type, and frees `from`.
    void MoveParameter(TCodeItem *function, TCodeItem *from, TCodeItem *to);
    // An item whose name points at text it does not own (built-in names from a static table).
    TCodeItem *NewItemStaticName(const char *name, int length, quint8 kind);
    // Frees the item with everything it owns: its chain, parameters, default value, doc item and
    // member container (with every member). Works without recursion, so long chains and deeply
    // nested declarations cannot exhaust the stack.
    void FreeItem(TCodeItem *item);
    // Gives the item the shared type item of the name (compared without regard to case).
    void SetItemType(QByteArrayView typeName, TCodeItem *item);
    void SetItemType(const QByteArray &typeName, TCodeItem *item)
    {
        SetItemType(QByteArrayView(typeName), item);
    }
    void SetItemType(const char *typeName, TCodeItem *item)
    {
        SetItemType(QByteArrayView(typeName), item);
    }
    void SetItemType(const QString &typeName, TCodeItem *item)
    {
        SetItemType(typeName.toUtf8(), item);
    }
    void ReleaseItemType(TCodeItem *item);

private:
    TCodeItem *allocate(int nameBytes, quint8 kind);
    // Drops the item's type reference; returns the type item when it is to be freed.
    TCodeItem *dropType(TCodeItem *item);

    std::atomic<int> FItemCount{0};
    std::mutex FListsLock;
};

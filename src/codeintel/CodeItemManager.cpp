/*
 * Creates and frees the records of the code model. A record and its copied name share one heap
 * block, and an interface or class item also owns a container for its members. Type names are
 * shared records, one per upper-cased name, counted by the items that use them. FListsLock guards
 * the lists of classes, interfaces and type names, while the item count is atomic.
 */
#include "codeintel/CodeItemManager.h"

#include "codeintel/CodeContainer.h"

#include <QVarLengthArray>

#include <cstring>
#include <new>
#include <vector>

TCodeItem *TCodeItemManager::allocate(int nameBytes, quint8 kind)
{
    // The extra byte is the closing NUL: a 3-byte name behind a 64-byte record takes 68 bytes.
    const size_t size = sizeof(TCodeItem) + (nameBytes > 0 ? size_t(nameBytes) + 1 : 0);
    void *mem = ::operator new(size);
    // No constructor runs, so zeroing is what makes the pointers null, the slots empty and the
    // name terminated.
    std::memset(mem, 0, size);
    auto *item = static_cast<TCodeItem *>(mem);
    item->Kind = kind;
    FItemCount.fetch_add(1, std::memory_order_relaxed);
    return item;
}

TCodeItem *TCodeItemManager::NewItem(QByteArrayView name, quint8 kind)
{
    const int length = int(name.size());
    TCodeItem *item = allocate(length, kind);
    if (length > 0) {
        // OwnsName recognises a copied name by this address right behind the record. An empty name
        // leaves Name null.
        item->Name = reinterpret_cast<char *>(item + 1);
        std::memcpy(item->Name, name.data(), size_t(length));
        item->NameLen = length;
    }
    if (kind == cikInterface || kind == cikClass) {
        TCodeInterfaceContainer *members =
            kind == cikClass ? new TCodeClassContainer(this) : new TCodeInterfaceContainer(this);
        members->OwnerItem = item;
        item->SlotA = reinterpret_cast<quintptr>(members);
        // The members are attached first, so whoever finds the item in the shared list finds them
        // set.
        std::lock_guard lock(FListsLock);
        (kind == cikClass ? Classes : Interfaces).Insert(item);
    }
    return item;
}

TCodeItem *TCodeItemManager::NewParameter(QByteArrayView name, QByteArrayView defaultValue)
{
    // An empty default is stored as none, so HasDefaultValue gives false.
    if (defaultValue.isEmpty())
        return NewItem(name, cikParameter);
    const int length = int(name.size());
    const int valueLength = int(defaultValue.size());
    // Name "ab" with default "10" takes 2 + 1 + 2 bytes and the closing NUL; SlotB becomes 3, and
    // the value starts at Name + 3.
    TCodeItem *item = allocate(length + 1 + valueLength, cikParameter);
    // Set even for an empty name, because the default value is located from it.
    item->Name = reinterpret_cast<char *>(item + 1);
    if (length > 0)
        std::memcpy(item->Name, name.data(), size_t(length));
    std::memcpy(item->Name + length + 1, defaultValue.data(), size_t(valueLength));
    item->NameLen = length;
    item->SlotB = quintptr(valueLength) + 1;
    return item;
}

// Puts `to` in the place of `from` in the function's list and frees `from`. `to` keeps its own
// name and default value; it must bring no Next, Doc or TypeItem, since these are overwritten
// without being released.
void TCodeItemManager::MoveParameter(TCodeItem *function, TCodeItem *from, TCodeItem *to)
{
    to->Flags = from->Flags;
    to->Char = from->Char;
    to->Line = from->Line;
    to->SlotA = from->SlotA;
    to->Next = from->Next;
    to->Doc = from->Doc;
    to->TypeItem = from->TypeItem;
    // FreeItem follows these links, so leaving them set would free the later parameters, the doc
    // and the type that `to` now holds. The type's count stays as it is, because the reference
    // only moves.
    from->Next = nullptr;
    from->Doc = nullptr;
    from->TypeItem = nullptr;
    if (function->FirstParam() == from) {
        function->SetFirstParam(to);
    } else {
        TCodeItem *before = function->FirstParam();
        while (before && before->Next != from)
            before = before->Next;
        if (before)
            before->Next = to;
    }
    FreeItem(from);
}

TCodeItem *TCodeItemManager::NewItemStaticName(const char *name, int length, quint8 kind)
{
    TCodeItem *item = allocate(0, kind);
    // The text is not copied, so it must outlive the item; freeing the item leaves it alone.
    item->Name = const_cast<char *>(name);
    item->NameLen = length;
    return item;
}

// Gives up the item's reference to its type. With two users the count goes from 2 to 1 and the
// result is null; the last user takes it to 0, and the record leaves the list and is returned for
// the caller to free once the lock is released.
TCodeItem *TCodeItemManager::dropType(TCodeItem *item)
{
    TCodeItem *type = item->TypeItem;
    if (!type)
        return nullptr;
    item->TypeItem = nullptr;
    std::lock_guard lock(FListsLock);
    type->SlotA = quintptr(qint32(type->SlotA) - 1);
    if (qint32(type->SlotA) > 0)
        return nullptr;
    TypeNames.Remove(type);
    return type;
}

void TCodeItemManager::ReleaseItemType(TCodeItem *item)
{
    if (TCodeItem *type = dropType(item))
        FreeItem(type);
}

void TCodeItemManager::SetItemType(QByteArrayView typeName, TCodeItem *item)
{
    // Type names are short: upper-cased on the stack, not in a new array per item.
    QVarLengthArray<char, 64> upperBytes(typeName.size());
    for (qsizetype i = 0; i < typeName.size(); ++i) {
        const char c = typeName[i];
        // Only ASCII letters change, so "int" and "Int" share the record "INT" while other UTF-8
        // bytes stay as they are.
        upperBytes[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    const QByteArrayView upper(upperBytes.constData(), upperBytes.size());
    // Must come before the lock, which dropType takes itself.
    ReleaseItemType(item);
    std::lock_guard lock(FListsLock);
    int index;
    TCodeItem *type;
    // On a miss, index is the place for the insertion below. Both happen under one lock, so two
    // threads cannot add the same name twice.
    if (TypeNames.FindName(upper, index)) {
        type = TypeNames.Get(index);
    } else {
        const int length = int(upper.size());
        type = allocate(length, cikTypeName);
        if (length > 0) {
            type->Name = reinterpret_cast<char *>(type + 1);
            std::memcpy(type->Name, upper.constData(), size_t(length));
            type->NameLen = length;
        }
        TypeNames.InsertAt(index, type);
    }
    // A new record is zeroed, so its first user brings the count to 1.
    type->SlotA = quintptr(qint32(type->SlotA) + 1);
    item->TypeItem = type;
}

// Frees the item, everything behind it by Next and what they own, without recursion; null is
// allowed. To free one item of a chain, clear its Next first, as MoveParameter does.
void TCodeItemManager::FreeItem(TCodeItem *item)
{
    // The chain is followed in place; only what an item owns besides it (parameters, members, a
    // doc item, a type item) waits in the work list, which most items never need.
    std::vector<TCodeItem *> work;
    TCodeItem *it = item;
    for (;;) {
        if (!it) {
            if (work.empty())
                return;
            it = work.back();
            work.pop_back();
        }
        switch (it->Kind) {
        case cikFunction:
            if (it->FirstParam())
                work.push_back(it->FirstParam());
            break;
        case cikInterface:
        case cikClass: {
            {
                // The inner block ends the lock before the members are handled and dropType locks
                // again.
                std::lock_guard lock(FListsLock);
                (it->Kind == cikClass ? Classes : Interfaces).Remove(it);
            }
            if (TCodeInterfaceContainer *members = it->Members()) {
                // Emptying the container first means its destructor finds nothing to free and does
                // not call back into FreeItem.
                members->TakeItems(work);
                delete members;
            }
            break;
        }
        case cikTypeName: {
            std::lock_guard lock(FListsLock);
            TypeNames.Remove(it);
            break;
        }
        default:
            break;
        }
        if (it->Doc)
            work.push_back(it->Doc);
        // Not null only when this was the type's last user.
        if (TCodeItem *type = dropType(it))
            work.push_back(type);
        // Read before the record is deleted; the delete also frees a name stored behind it.
        TCodeItem *next = it->Next;
        FItemCount.fetch_sub(1, std::memory_order_relaxed);
        ::operator delete(it);
        it = next;
    }
}

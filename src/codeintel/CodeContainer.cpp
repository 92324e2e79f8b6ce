/*
 * Keeps the declarations of one scope in sorted lists whose items the manager creates and frees.
 * Clear and the destructors give the items back to the manager, while TakeItems moves them into
 * the caller's vector and frees nothing. Count is a stored total that adding an item does not
 * change, so it holds only after Recount.
 */
#include "codeintel/CodeContainer.h"

#include "codeintel/CodeItemManager.h"

#include <algorithm>

TCodeContainer::TCodeContainer(TCodeItemManager *manager) : Manager(manager)
{
    Recount();
}

TCodeContainer::~TCodeContainer()
{
    // Derived parts are already gone here, so a descendant with a list of its own has to free it
    // in its own destructor.
    TCodeContainer::Clear();
}

void TCodeContainer::ClearList(TCodeItemSortedList &list)
{
    // Each entry is the head of a same-name chain, and FreeItem frees the whole chain. The list
    // holds dangling pointers until the Clear below.
    for (int i = list.Count() - 1; i >= 0; --i)
        Manager->FreeItem(list.Get(i));
    list.Clear();
}

void TCodeContainer::Clear()
{
    ClearList(Functions);
    ClearList(Variables);
    ClearList(Constants);
    ClearList(Interfaces);
    ClearList(Classes);
    ClearList(Locals);
    Recount();
}

void TCodeContainer::Recount()
{
    Count = Functions.Count() + Variables.Count() + Constants.Count() + Interfaces.Count() +
            Classes.Count() + Locals.Count();
}

void TCodeContainer::Squeeze()
{
    for (TCodeItemSortedList *list :
         {&Functions, &Variables, &Constants, &Interfaces, &Classes, &Locals})
        list->Squeeze();
    for (const TCodeItemSortedList *list : {&Interfaces, &Classes}) {
        for (TCodeItem *head : *list) {
            // A second class of the same name hangs behind the head by Next, so the chain is
            // walked to reach its members too.
            for (TCodeItem *item = head; item; item = item->Next) {
                if (TCodeInterfaceContainer *members = item->Members())
                    members->Squeeze();
            }
        }
    }
}

TCodeItem *TCodeContainer::add(TCodeItemSortedList &list, QByteArrayView name, quint8 kind)
{
    TCodeItem *item = Manager->NewItem(name, kind);
    list.AddChained(item);
    return item;
}

void TCodeContainer::takeList(TCodeItemSortedList &list, std::vector<TCodeItem *> &items)
{
    // Only the heads are copied; the rest of a chain stays reachable through Next.
    items.insert(items.end(), list.begin(), list.end());
    list.Clear();
}

void TCodeContainer::TakeItems(std::vector<TCodeItem *> &items)
{
    takeList(Functions, items);
    takeList(Variables, items);
    takeList(Constants, items);
    takeList(Interfaces, items);
    takeList(Classes, items);
    takeList(Locals, items);
    Recount();
}

// ---- interface and class members ----------------------------------------------------------------

void TCodeInterfaceContainer::Clear()
{
    Names.clear();
    OwnerItem = nullptr;
    TCodeContainer::Clear();
}

QString TCodeInterfaceContainer::OwnerName() const
{
    return OwnerItem ? OwnerItem->NameText() : QString();
}

void TCodeInterfaceContainer::AddName(const QString &name)
{
    auto less = [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    // Finds the first name not less than the new one. With "Countable" and "Iterator" held,
    // "ITERATOR" lands on "Iterator", compares equal and is dropped, so the first spelling stays.
    auto it = std::lower_bound(Names.begin(), Names.end(), name, less);
    if (it != Names.end() && QString::compare(*it, name, Qt::CaseInsensitive) == 0)
        return;
    Names.insert(it, name);
}

void TCodeClassContainer::Clear()
{
    ParentName.clear();
    ClassModifier = 0;
    Constructor = nullptr;
    Destructor = nullptr;
    TCodeInterfaceContainer::Clear();
}

// ---- file -------------------------------------------------------------------------------------

TCodeFileContainer::~TCodeFileContainer()
{
    // The base destructor does not know this list.
    ClearList(Includes);
}

void TCodeFileContainer::Clear()
{
    TCodeContainer::Clear();
    ClearList(Includes);
}

void TCodeFileContainer::Squeeze()
{
    TCodeContainer::Squeeze();
    Includes.Squeeze();
}

void TCodeFileContainer::TakeItems(std::vector<TCodeItem *> &items)
{
    // The base recounts before Includes is taken, which is harmless to Count because includes are
    // not part of it.
    TCodeContainer::TakeItems(items);
    takeList(Includes, items);
}

#pragma once

// The containers of the code model: the declarations of one scope in six sorted lists, and the
// descendants for an interface's or class's members and for one file.

#include "codeintel/CodeItemSortedList.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

class TCodeItemManager;

class TCodeContainer
{
public:
    explicit TCodeContainer(TCodeItemManager *manager);
    virtual ~TCodeContainer();
    TCodeContainer(const TCodeContainer &) = delete;
    TCodeContainer &operator=(const TCodeContainer &) = delete;

    // Frees every item of the list, last first, and empties it.
    void ClearList(TCodeItemSortedList &list);
    virtual void Clear();
    virtual void Recount();
    // Shrinks the lists of this container and of its classes' and interfaces' members to what
    // they hold, once it is filled for good (a parsed file's model).
    virtual void Squeeze();

    TCodeItem *AddFunction(QByteArrayView name) { return add(Functions, name, cikFunction); }
    TCodeItem *AddVariable(QByteArrayView name) { return add(Variables, name, cikVariable); }
    TCodeItem *AddConstant(QByteArrayView name) { return add(Constants, name, cikConstant); }
    TCodeItem *AddInterface(QByteArrayView name) { return add(Interfaces, name, cikInterface); }
    TCodeItem *AddClass(QByteArrayView name) { return add(Classes, name, cikClass); }

    // Moves every item out of the lists into `items` without freeing them (the item manager's
    // free walk uses it).
    virtual void TakeItems(std::vector<TCodeItem *> &items);

    TCodeItemManager *Manager;
    TCodeItemSortedList Functions;
    TCodeItemSortedList Variables;
    TCodeItemSortedList Constants;
    TCodeItemSortedList Interfaces;
    TCodeItemSortedList Classes;
    TCodeItemSortedList Locals;
    int Count = 0;

protected:
    TCodeItem *add(TCodeItemSortedList &list, QByteArrayView name, quint8 kind);
    static void takeList(TCodeItemSortedList &list, std::vector<TCodeItem *> &items);
};

// Members of an interface (Names: the interfaces it extends) and base of a class's members
// (Names: the interfaces it implements).
class TCodeInterfaceContainer : public TCodeContainer
{
public:
    using TCodeContainer::TCodeContainer;
    void Clear() override;

    QString OwnerName() const;
    // Adds a name to the sorted Names list; a name already there (in any case) is ignored.
    void AddName(const QString &name);
    bool IsClass() const { return OwnerItem && OwnerItem->Kind == cikClass; }

    TCodeItem *OwnerItem = nullptr;
    QStringList Names;
};

class TCodeClassContainer : public TCodeInterfaceContainer
{
public:
    using TCodeInterfaceContainer::TCodeInterfaceContainer;
    void Clear() override;

    QString ParentName;
    quint8 ClassModifier = 0; // 0 none, 1 abstract, 2 final
    TCodeItem *Constructor = nullptr;
    TCodeItem *Destructor = nullptr;
};

class TCodeFileContainer : public TCodeContainer
{
public:
    using TCodeContainer::TCodeContainer;
    ~TCodeFileContainer() override;
    void Clear() override;
    void Squeeze() override;
    void TakeItems(std::vector<TCodeItem *> &items) override;

    TCodeItem *AddInclude(QByteArrayView name) { return add(Includes, name, cikInclude); }

    QString FileName;
    TCodeItemSortedList Includes;
};

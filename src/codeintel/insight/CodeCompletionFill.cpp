/*
 * Collects the items for a code completion list and hands them to the insight provider. Fill is
 * the entry point: from the scope, the chain of names and the symbol it decides whether to list
 * static members, members reached through the chain, or the plain names that fit the scope.
 * ResolveChain and ResolveClass call each other to step along the chain. Items go out through add,
 * whose count tells Fill when a chain has led to nothing. Visited classes and variable names are
 * not reset by Fill, so an object is meant for one call.
 */
#include "codeintel/insight/CodeCompletionFill.h"

#include "codeintel/CodeBuiltInContainer.h"
#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/insight/uCodeInsightPhp.h"

#include <mutex>

TCodeCompletionFill::TCodeCompletionFill(TCodeInsightPhp &provider, TCodeCompletionOptions options,
                                         const std::vector<TCodeFileContainer *> &heldFiles,
                                         const TCodeBuiltInContainer *builtIn,
                                         TCodeItemManager *manager)
    : FProvider(provider), FOptions(options), FHeld(heldFiles), FBuiltIn(builtIn), FManager(manager)
{
    // Only classes of models that stay put while the list is open are walked: a file that is
    // not held may be parsed again meanwhile and its items freed.
    auto known = [this](const TCodeItemSortedList &classes) {
        // A class may stand behind another item in a Next chain, so whole chains are entered;
        // classesNamed later tests each class by its own pointer.
        for (TCodeItem *head : classes)
            for (TCodeItem *cls = head; cls; cls = cls->Next)
                FKnownClasses.insert(cls);
    };
    for (const TCodeFileContainer *file : FHeld)
        known(file->Classes);
    if (FBuiltIn)
        known(FBuiltIn->Classes);
}

void TCodeCompletionFill::add(const TCodeItem *item)
{
    FProvider.AddCodeItem(item);
    ++FAdded;
}

void TCodeCompletionFill::AddList(const TCodeItemSortedList &list)
{
    for (const TCodeItem *head : list)
        add(head);
}

// With the option set, a name is dropped if an earlier call has brought it, not just within one
// list, so the order of calls decides which item is kept. Names compare with letter case, as PHP
// variable names do.
void TCodeCompletionFill::AddFiltered(const TCodeItemSortedList &list)
{
    const bool unique = FOptions & ccoPhpRemoveDuplicatedVariables;
    for (const TCodeItem *head : list) {
        if (unique) {
            const QByteArray name(head->Name, head->NameLen);
            if (FVariableNames.contains(name))
                continue;
            FVariableNames.insert(name);
        }
        add(head);
    }
}

void TCodeCompletionFill::AddContainer(const TCodeContainer &container, bool constants,
                                       bool variables)
{
    if (variables) {
        AddFiltered(container.Locals);
        AddFiltered(container.Variables);
    }
    AddList(container.Functions);
    if (constants)
        AddList(container.Constants);
    AddList(container.Classes);
}

// Takes items that have all bits of the mask. With public and static asked for, a public member
// that is not static is left out, though AddVisible would take it.
void TCodeCompletionFill::AddWithFlags(const TCodeItemSortedList &list, quint8 mask)
{
    for (const TCodeItem *head : list) {
        if ((head->Flags & mask) == mask)
            add(head);
    }
}

// One shared bit with the mask is enough; an item without flags is left out.
void TCodeCompletionFill::AddVisible(const TCodeItemSortedList &list, quint8 mask)
{
    for (const TCodeItem *head : list) {
        if (head->Flags & mask)
            add(head);
    }
}

// Finds known classes by name, or all of them if the name is empty. The name must already be in
// upper case, as only the class's side is converted. Classes without members are skipped, so
// callers use Members() without a null test.
std::vector<const TCodeItem *> TCodeCompletionFill::classesNamed(const QString &upperName) const
{
    std::vector<const TCodeItem *> found;
    // Guards the manager's list only during the walk. The pointers are used after the lock is
    // released, which relies on the known classes staying in place.
    std::lock_guard lock(FManager->ListsLock());
    for (const TCodeItem *cls : FManager->Classes) {
        if (!FKnownClasses.contains(cls) || !cls->Members())
            continue;
        if (upperName.isEmpty() || cls->NameText().toUpper() == upperName)
            found.push_back(cls);
    }
    return found;
}

// Notes a class name at a chain position and tells whether it was new there. The position is part
// of the key, so 0:FOO does not block 1:FOO, as the same class may be needed again further along.
// An empty name is refused, which ends a walk at a class without a parent.
bool TCodeCompletionFill::visit(int index, const QString &upperName)
{
    if (upperName.isEmpty())
        return false;
    const QString key = QString::number(index) + QLatin1Char(':') + upperName;
    if (FVisited.contains(key))
        return false;
    FVisited.insert(key);
    return true;
}

void TCodeCompletionFill::AllMembers(quint8 mask)
{
    for (const TCodeItem *cls : classesNamed(QString())) {
        const TCodeInterfaceContainer &members = *cls->Members();
        AddVisible(members.Variables, mask);
        AddVisible(members.Functions, mask);
        AddVisible(members.Constants, mask);
    }
}

void TCodeCompletionFill::StaticMembers(const QString &className)
{
    // A list of names walked instead of recursion: a chain of parents (or a cycle) of any
    // length costs no stack.
    QStringList pending{className};
    while (!pending.isEmpty()) {
        const QString upper = pending.takeFirst().toUpper();
        // Index -1 keeps these keys apart from those of chain positions, which start at 0.
        if (!visit(-1, upper))
            continue;
        for (const TCodeItem *cls : classesNamed(upper)) {
            const auto &members = *static_cast<const TCodeClassContainer *>(cls->Members());
            const quint8 mask = cifPublic | cifStatic;
            AddWithFlags(members.Variables, mask);
            AddWithFlags(members.Functions, mask);
            AddWithFlags(members.Constants, mask);
            if (cls->Kind == cikClass)
                pending.append(members.ParentName);
        }
    }
}

// Looks up the chain's name at index in the list and follows the type of each item in that entry's
// Next chain. A missing name, or an item without a type, adds nothing.
void TCodeCompletionFill::ResolveChain(int index, const TCodeItemSortedList &list, quint8 mask)
{
    if (index < 0 || index >= FChain.size())
        return;
    int at = 0;
    if (!list.FindName(FChain.at(index), at))
        return;
    for (const TCodeItem *item = list.Get(at); item; item = item->Next) {
        // An item without flags passes under any mask.
        if (item->TypeItem && (item->Flags == 0 || (item->Flags & mask)))
            ResolveClass(index, item->TypeItem->NameText(), mask);
    }
}

// Handles one chain position for a class and its parents. For the chain a, b, position 0 is not
// the last, so b is looked up among the variables of a's class; at position 1 the members of b's
// class are listed. Each step raises the index, so the recursion goes no deeper than the chain is
// long.
void TCodeCompletionFill::ResolveClass(int index, const QString &className, quint8 mask)
{
    // Parents are followed in a loop; the visited names end a cycle of parents.
    QString name = className;
    while (visit(index, name.toUpper())) {
        QString parent;
        for (const TCodeItem *cls : classesNamed(name.toUpper())) {
            if (cls->Kind != cikClass)
                continue;
            const auto &members = *static_cast<const TCodeClassContainer *>(cls->Members());
            if (index < FChain.size() - 1) {
                ResolveChain(index + 1, members.Variables, mask & ~(cifProtected | cifPrivate));
            } else {
                AddVisible(members.Variables, mask);
                AddVisible(members.Functions, mask);
                AddVisible(members.Constants, mask);
            }
            // Where several classes share the name, the first one with a parent decides where the
            // loop goes next.
            if (parent.isEmpty())
                parent = members.ParentName;
        }
        // Protected members stay visible from every descendant, as in PHP; private ones only
        // in their own class.
        mask &= ~cifPrivate;
        name = parent;
    }
}

// Leaves out held classes that have the given modifier or the given name, in any letter case.
// Built-in classes are added without these tests.
void TCodeCompletionFill::ClassesExcept(quint8 classModifier, const QString &name)
{
    const QString upper = name.toUpper();
    for (const TCodeFileContainer *file : FHeld) {
        for (const TCodeItem *cls : file->Classes) {
            const auto *members = static_cast<const TCodeClassContainer *>(cls->Members());
            if (members && members->ClassModifier != classModifier &&
                cls->NameText().toUpper() != upper)
                add(cls);
        }
    }
    if (FBuiltIn)
        AddList(FBuiltIn->Classes);
}

void TCodeCompletionFill::InterfacesExcept(const QString &name)
{
    const QString upper = name.toUpper();
    for (const TCodeFileContainer *file : FHeld) {
        for (const TCodeItem *intf : file->Interfaces) {
            if (intf->NameText().toUpper() != upper)
                add(intf);
        }
    }
}

// Returns the number of items added by this call. For ccstLocalScope, scope.Locals must be set, as
// it is used without a null test.
int TCodeCompletionFill::Fill(const TCodeCompletionScope &scope, const QStringList &chain,
                              int symbol)
{
    FChain = chain;
    FAdded = 0;
    const bool builtInConstants = FOptions & ccoPhpUseBuildinConstants;
    const TCodeCompletionScopeType t = scope.ScopeType;
    // Only code scopes follow a chain; the other scopes list as if there were none.
    const bool hasChain = !chain.isEmpty() && (t == ccstGlobalScope || t == ccstLocalScope);
    const bool arrow = hasChain && symbol != 42;
    auto magic = [this] {
        if (FBuiltIn)
            AddList(FBuiltIn->MagicMethods);
    };
    // Symbol 42 selects static members, and only the first name of the chain is used for them.
    if (hasChain && symbol == 42) {
        StaticMembers(chain.first());
    } else if (arrow && t == ccstGlobalScope) {
        for (const TCodeFileContainer *file : FHeld)
            ResolveChain(0, file->Variables, MaskPublic);
        // The chain has led to no visible member, so those of all known classes are offered
        // instead. The magic methods have to wait until after this test, because adding them
        // raises the count.
        if (FAdded == 0)
            AllMembers(MaskPublic);
        magic();
    } else if (arrow) {
        const TCodeContainer &locals = *scope.Locals;
        if (chain.first() != QLatin1String("this")) {
            ResolveChain(0, locals.Variables, MaskPublic);
            if (FAdded == 0)
                AllMembers(MaskPublic);
        } else {
            // The name this is looked up in Locals, other names in Variables.
            ResolveChain(0, locals.Locals, MaskPrivate);
            if (FAdded == 0)
                AllMembers(chain.size() == 1 ? MaskPrivate : MaskProtected);
        }
        magic();
    } else {
        switch (scope.ScopeType) {
        case ccstGlobalScope:
            for (const TCodeFileContainer *file : FHeld)
                AddContainer(*file, true, true);
            if (FBuiltIn) {
                AddFiltered(FBuiltIn->LongArrays);
                AddContainer(*FBuiltIn, builtInConstants, true);
            }
            break;
        case ccstLocalScope:
            AddContainer(*scope.Locals, true, true);
            // File variables are left out here, since a PHP function does not see global variables
            // by itself.
            for (const TCodeFileContainer *file : FHeld)
                AddContainer(*file, true, false);
            if (FBuiltIn)
                AddContainer(*FBuiltIn, builtInConstants, true);
            break;
        case ccstGlobalVar:
            for (const TCodeFileContainer *file : FHeld)
                AddFiltered(file->Variables);
            if (FBuiltIn) {
                AddFiltered(FBuiltIn->LongArrays);
                AddFiltered(FBuiltIn->Variables);
            }
            break;
        case ccstNewInstance:
            ClassesExcept(1, QString());
            // Variables fit here too, because PHP accepts a variable holding the class name after
            // new.
            for (const TCodeFileContainer *file : FHeld)
                AddFiltered(file->Variables);
            if (FBuiltIn)
                AddFiltered(FBuiltIn->Variables);
            break;
        case ccstClass:
            for (const TCodeFileContainer *file : FHeld)
                AddList(file->Constants);
            if (FBuiltIn && builtInConstants)
                AddList(FBuiltIn->Constants);
            break;
        case ccstClassExtends:
            ClassesExcept(2, scope.CurrentClass ? scope.CurrentClass->OwnerName() : QString());
            break;
        case ccstClassImplements:
            InterfacesExcept(QString());
            break;
        case ccstInterfaceExtends:
            InterfacesExcept(scope.CurrentInterface ? scope.CurrentInterface->OwnerName()
                                                    : QString());
            break;
        default:
            break;
        }
        // The test for an empty chain is needed because scopes other than the two code scopes
        // reach this point even with a chain.
        if (FBuiltIn && chain.isEmpty() && (FOptions & ccoPhpUseKeywords) &&
            (t == ccstNone || t == ccstGlobalScope || t == ccstLocalScope || t == ccstClass ||
             t == ccstInterface))
            AddList(FBuiltIn->Keywords);
    }
    return FAdded;
}

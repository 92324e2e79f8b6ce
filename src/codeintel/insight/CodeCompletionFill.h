#pragma once

// Fills the PHP completion list from the code model: by the completion scope found at the caret
// and the chain of names before it, from the held files, the built-in declarations and the
// classes of the item manager. Items are added as references in the order met; nothing is copied.

#include "codeintel/insight/CodeCompletionScope.h"
#include "codeintel/insight/uCodeCompletionOptions.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <vector>

class TCodeBuiltInContainer;
class TCodeContainer;
class TCodeFileContainer;
class TCodeInsightPhp;
class TCodeItemManager;
class TCodeItemSortedList;
struct TCodeItem;

class TCodeCompletionFill
{
public:
    // Visibility masks of member lists.
    static constexpr quint8 MaskPublic = 0x41;
    static constexpr quint8 MaskProtected = 0x43;
    static constexpr quint8 MaskPrivate = 0x47;

    TCodeCompletionFill(TCodeInsightPhp &provider, TCodeCompletionOptions options,
                        const std::vector<TCodeFileContainer *> &heldFiles,
                        const TCodeBuiltInContainer *builtIn, TCodeItemManager *manager);

    // Adds what the scope and the chain call for; returns the number of items added.
    int Fill(const TCodeCompletionScope &scope, const QStringList &chain, int symbol);

    // The single steps (each appends heads of lists).
    void AddList(const TCodeItemSortedList &list);
    void AddFiltered(const TCodeItemSortedList &list);
    void AddContainer(const TCodeContainer &container, bool constants, bool variables);
    void AddWithFlags(const TCodeItemSortedList &list, quint8 mask);
    void AddVisible(const TCodeItemSortedList &list, quint8 mask);
    void AllMembers(quint8 mask);
    void StaticMembers(const QString &className);
    void ResolveChain(int index, const TCodeItemSortedList &list, quint8 mask);
    void ResolveClass(int index, const QString &className, quint8 mask);
    void ClassesExcept(quint8 classModifier, const QString &name);
    void InterfacesExcept(const QString &name);

private:
    void add(const TCodeItem *item);
    // The classes of the item manager that belong to a held file or to the built-in
    // declarations, of one upper-cased name (all of them for an empty name).
    std::vector<const TCodeItem *> classesNamed(const QString &upperName) const;
    bool visit(int index, const QString &upperName);

    TCodeInsightPhp &FProvider;
    TCodeCompletionOptions FOptions;
    const std::vector<TCodeFileContainer *> &FHeld;
    const TCodeBuiltInContainer *FBuiltIn;
    TCodeItemManager *FManager;
    QStringList FChain;
    int FAdded = 0;
    QSet<QByteArray> FVariableNames;
    QSet<QString> FVisited;
    QSet<const TCodeItem *> FKnownClasses;
};

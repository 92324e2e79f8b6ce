#pragma once

// The code explorer: a tree of the current file's declarations (includes, classes with their
// members, functions, variables, constants, interfaces) that follows every new parse in place,
// so expanded nodes stay expanded, with an incremental filter listing the matches under a
// separate root, a hint per declaration, and the jump to a declaration. A class's or interface's
// member nodes, and a variable's further assignments, are made the first time the node is
// expanded (or its children are fetched), so a file of many declarations costs one node per
// class or variable until the user looks inside one.

#include "codeintel/CodeExplorerLink.h"
#include "codeintel/CodeSearchRec.h"
#include "codeintel/insight/uCodeExplorerOptions.h"

#include <QByteArray>
#include <QStandardItem>
#include <QTreeView>

#include <functional>

class ICodeNavigatorEditor;
class QStandardItemModel;
class QTimer;
class TCodeContainer;
class TCodeExplorerModel;
class TCodeItemSortedList;
struct TCodeItem;

// What a node of the tree stands for; the order is the stored value.
enum TCodeNodeKind : quint8
{
    cnkNone,
    cnkRoot,
    cnkRootFilter,
    cnkIncludedFiles,
    cnkIncludeFile,
    cnkFunctions,
    cnkFunction,
    cnkConsts,
    cnkConst,
    cnkVariables,
    cnkVariableList,
    cnkVariable,
    cnkClasses,
    cnkClass,
    cnkClassConstructor,
    cnkClassDestructor,
    cnkClassExtends,
    cnkClassImplements,
    cnkClassImplement,
    cnkInterfaces,
    cnkInterface,
    cnkInterfaceExtends,
    cnkInterfaceExtend,
};

class TWebCodeExplorer;

// One node: its kind, the code item it stands for (nullptr for groups) and the item's name, kept
// to match the node with the next parse's item after the old item is gone.
class TCodeExplorerNode : public QStandardItem
{
public:
    TCodeExplorerNode(TWebCodeExplorer *explorer, TCodeNodeKind kind, TCodeItem *item = nullptr);
    QVariant data(int role = Qt::UserRole + 1) const override;
    void SetItem(TCodeItem *item);
    void Repaint() { emitDataChanged(); }
    // Repaints the node when its text, count or image differ from what it showed last.
    void RepaintChanged();

    TCodeNodeKind Kind;
    TCodeItem *Item;
    QByteArray Key;

private:
    TWebCodeExplorer *FExplorer;
    // What the node showed last (0: nothing yet).
    size_t FShown = 0;
};

class TWebCodeExplorer : public QTreeView, public ICodeExplorer
{
    Q_OBJECT

public:
    // The static text drawn in blue after a node's text.
    static constexpr int StaticTextRole = Qt::UserRole + 1;
    static constexpr int NodeKindRole = Qt::UserRole + 2;

    explicit TWebCodeExplorer(QWidget *parent = nullptr);
    ~TWebCodeExplorer() override;

    // ICodeExplorer
    void SetCodeManager(TWebCodeManager *manager) override { FCodeManager = manager; }
    void ClearTree() override { Clear(); }
    void UpdateTree(TCodeFileContainer *container) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void SaveTreeState(TCodeTreeState &state) override;
    void RestoreTreeState(TCodeTreeState &state) override;

    void Clear();
    // The filter text (compared without regard to case); delayed: applied FilterInterval ms after
    // the last change.
    void SetFilter(const QString &text, bool delayed);
    // Acts on a node: moves the editor to its declaration, or hands the declarations of a
    // referenced class or interface to OnGotoFile. True when it acted.
    bool GotoNode(const QModelIndex &index, ICodeNavigatorEditor &editor);

    bool ShowFunctionParams() const { return FShowFunctionParams; }
    void SetShowFunctionParams(bool on);
    int FilterInterval() const { return FFilterInterval; }
    void SetFilterInterval(int ms) { FFilterInterval = ms; }
    TCodeNodeTypes AutoExpandNode() const { return FAutoExpandNode; }
    void SetAutoExpandNode(TCodeNodeTypes types) { FAutoExpandNode = types; }
    // A node expands when it becomes the current one.
    bool AutoExpandFocused() const { return FAutoExpandFocused; }
    void SetAutoExpandFocused(bool on) { FAutoExpandFocused = on; }

    // The image of a node (an index of the code image list; -1 for none), answered by the
    // handler the explorer's owner sets once.
    using TGetImageIndex = std::function<int(const TCodeExplorerNode *node, bool expanded)>;
    void SetOnGetImageIndex(TGetImageIndex handler) { FOnGetImageIndex = std::move(handler); }
    int GetImageIndex(const TCodeExplorerNode *node, bool expanded) const
    {
        return FOnGetImageIndex ? FOnGetImageIndex(node, expanded) : -1;
    }

    QStandardItemModel *Model() const { return FModel; }
    QModelIndex FileRoot() const;
    QModelIndex FilterRoot() const;
    TCodeExplorerNode *Node(const QModelIndex &index) const;
    // The node's caption and hint as shown.
    QString NodeText(const TCodeExplorerNode *node) const;
    QString NodeHint(const TCodeExplorerNode *node) const;
    QString NodeStaticText(const TCodeExplorerNode *node) const;

signals:
    void OnGotoFile(const TCodeSearchRecArray &list);
    void OnUpdateTree(const QString &fileName);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // Hints show at once, as the mouse reaches a node.
    bool viewportEvent(QEvent *event) override;

private:
    friend class TCodeExplorerModel;

    TGetImageIndex FOnGetImageIndex;

    void buildStructure();
    void addGroups(TCodeExplorerNode *node, bool fileLevel);
    void updateGroups(TCodeExplorerNode *node, const TCodeContainer &container,
                      const TCodeItem *owner);
    void mergeList(TCodeExplorerNode *group, const TCodeItemSortedList &list, TCodeNodeKind kind);
    void mergeIncludes(TCodeExplorerNode *group, const TCodeItemSortedList &includes);
    void mergeChain(TCodeExplorerNode *node, const TCodeItem *head);
    void setNames(TCodeExplorerNode *group, const QStringList &names, TCodeNodeKind childKind,
                  const TCodeItem *owner);
    // A node of the file tree whose children are not made yet: a class or interface (its member
    // groups) or a variable assigned more than once (its further assignments).
    bool childrenPending(const TCodeExplorerNode *node) const;
    void buildChildren(TCodeExplorerNode *node);
    void setHidden(TCodeExplorerNode *node, bool hidden);
    void applyFilter();
    void clearFilterResults();
    bool matchesFilter(QByteArrayView name) const;
    // A match for the filter results (added to them after the walk).
    TCodeExplorerNode *addMatch(TCodeNodeKind kind, TCodeItem *item);
    // The further assignments of `head` that match: under `copy`, or as results of their own
    // when the head does not match.
    void addChainMatches(TCodeExplorerNode *copy, const TCodeItem *head);
    void collectMatches(TCodeExplorerNode *node);
    // The matches among the members of a class whose nodes are not made, in the order its
    // nodes would give.
    void collectMemberMatches(const TCodeContainer &members);
    void keepExpanded(const QModelIndex &index);
    void repaint(TCodeExplorerNode *node);
    // Repaints the nodes of the branch that show something else than before.
    void repaintChanged(TCodeExplorerNode *node);
    void expandOnce(const QModelIndex &index);
    bool expandedByDefault(TCodeNodeKind kind) const;

    QStandardItemModel *FModel;
    QString FFileName = QStringLiteral("Untitled");
    TCodeExplorerNode *FRoot = nullptr;
    TCodeExplorerNode *FFilterRoot = nullptr;
    bool FStructure = false;
    QTimer *FFilterTimer;
    QString FFilter;
    QList<QStandardItem *> FMatches;
    bool FShowFunctionParams = false;
    int FFilterInterval = 250;
    TCodeNodeTypes FAutoExpandNode = TCodeNodeTypes::fromInt(0xFF);
    bool FAutoExpandFocused = true;
    TWebCodeManager *FCodeManager = nullptr;
    int FUpdateDepth = 0;
    // Expanded nodes handed over while the tree is empty (the file not parsed yet): applied by the
    // next update, dropped by Clear.
    std::shared_ptr<void> FPendingState;
    QModelIndex FHintIndex;
};

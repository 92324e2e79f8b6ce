/*
 * Shows the declarations of one parsed file as a tree and acts on its nodes. UpdateTree takes a
 * file container and merges it into the existing nodes, which point at the container's items and
 * draw their texts, hints and images from them on demand. Two top-level rows share the view: the
 * file's tree and a flat list of filter matches, of which one is hidden. Members of classes and
 * further assignments of variables are made only when needed, so code that walks the tree has to
 * ask childrenPending and, where it matters, read the container instead.
 */
#include "codeintel/ui/uWebCodeExplorer.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeNavigator.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/uCodeImages.h"
#include "shell/document/uFileNames.h"
#include "syntax/WebLineSource.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kMaxNodeNameLength = 255;

// Draws a node's static text in blue after its text.
class TCodeExplorerDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The base class paints the row first; the extra text goes on top of it and is no part of
        // the display text.
        QStyledItemDelegate::paint(painter, option, index);
        const QString extra = index.data(TWebCodeExplorer::StaticTextRole).toString();
        if (extra.isEmpty())
            return;
        // After the text as the style placed it: past the node's image and the text's margin.
        QStyleOptionViewItem item = option;
        // The option passed in does not carry the index's text and icon yet; initStyleOption fills
        // them in, and both the text rectangle and the width of the text below depend on them.
        initStyleOption(&item, index);
        const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget);
        // With the text rectangle at 40, a margin of 3 and a text 50 wide, the extra text starts
        // at 40 + 3 + 1 + 50 + 6 = 100.
        const int x = text.left() + margin + 1 + item.fontMetrics.horizontalAdvance(item.text) + 6;
        painter->save();
        painter->setPen(Qt::blue);
        painter->drawText(
            QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
            Qt::AlignVCenter | Qt::AlignLeft, extra);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString extra = index.data(TWebCodeExplorer::StaticTextRole).toString();
        // The 6 is the same gap that paint leaves between the two texts; the two have to change
        // together.
        if (!extra.isEmpty())
            size.rwidth() += option.fontMetrics.horizontalAdvance(extra) + 6;
        return size;
    }
};

// A name of 255 characters stays whole, one of 256 loses its last. The hint is built from the full
// name.
QString cut(const QString &name)
{
    return name.size() > kMaxNodeNameLength ? name.left(kMaxNodeNameLength) : name;
}

// Each of the bits 0 to 6 that is set adds its name and a space, so the result can stand directly
// before the next word and is empty when no bit is set.
QString modifiers(quint8 flags)
{
    QString out;
    for (int bit = 0; bit < 7; ++bit)
        if (flags & (1 << bit))
            out += CodeFlagName(bit) + u' ';
    return out;
}

// The kinds that stand for an item of the source itself. Groups, and the nodes for a constructor,
// a destructor or a parent's name, are left out: they get no hint and are not copied into the
// filter results.
bool isDeclaration(TCodeNodeKind kind)
{
    switch (kind) {
    case cnkIncludeFile:
    case cnkFunction:
    case cnkConst:
    case cnkVariableList:
    case cnkVariable:
    case cnkClass:
    case cnkInterface:
        return true;
    default:
        return false;
    }
}

// The cast holds only for class items, which is why the kind is tested first; interfaces and other
// items give null, and the callers have to expect it.
const TCodeClassContainer *classMembers(const TCodeItem *item)
{
    return item && item->Kind == cikClass
               ? static_cast<const TCodeClassContainer *>(item->Members())
               : nullptr;
}

QStringList memberNames(const TCodeItem *item)
{
    return item && item->Members() ? item->Members()->Names : QStringList();
}

} // namespace

// ---- nodes -------------------------------------------------------------------------------------

TCodeExplorerNode::TCodeExplorerNode(TWebCodeExplorer *explorer, TCodeNodeKind kind,
                                     TCodeItem *item)
    : Kind(kind), Item(item), FExplorer(explorer)
{
    if (item)
        Key = item->NameView().toByteArray();
}

// Key is the node's own copy of the name. The merge and the saved tree state compare it, and it is
// replaced only when the name differs.
void TCodeExplorerNode::SetItem(TCodeItem *item)
{
    // The view hears of it once the whole update is done, and only when the node shows
    // something else (RepaintChanged).
    Item = item;
    const QByteArrayView name = item ? item->NameView() : QByteArrayView();
    if (Key != name)
        Key = name.toByteArray();
}

void TCodeExplorerNode::RepaintChanged()
{
    // The separator keeps the parts apart, so that "ab" followed by nothing and "a" followed by
    // "b" do not give the same string. The image is taken as for a collapsed node, so that opening
    // a node does not count as a change.
    QString shown = FExplorer->NodeText(this);
    shown += u'\x1f';
    shown += FExplorer->NodeStaticText(this);
    shown += u'\x1f' + QString::number(FExplorer->GetImageIndex(this, false));
    // Kept as a hash: a node costs a few bytes more, not a copy of its texts.
    const size_t hash = qHash(shown, size_t(1));
    if (hash == FShown)
        return;
    FShown = hash;
    emitDataChanged();
}

QVariant TCodeExplorerNode::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return FExplorer->NodeText(this);
    // QStandardItem::flags() reads its value from data() under this role.
    case Qt::UserRole - 1:
        // The flags, read through here: not editable (kept in no per-node value).
        return int(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled |
                   Qt::ItemIsDropEnabled);
    case Qt::ToolTipRole: {
        const QString hint = FExplorer->NodeHint(this);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    case TWebCodeExplorer::StaticTextRole:
        return FExplorer->NodeStaticText(this);
    case TWebCodeExplorer::NodeKindRole:
        return int(Kind);
    case Qt::DecorationRole:
        // The image depends on whether the view shows the node expanded, so it is looked up at
        // each request and not stored in the node.
        if (const int image = FExplorer->GetImageIndex(this, FExplorer->isExpanded(index()));
            image >= 0)
            return VSTImage(image);
        return QVariant();
    default:
        return QStandardItem::data(role);
    }
}

// ---- the model ---------------------------------------------------------------------------------

// Children not made yet wait until a view fetches them: the node has children before they are
// made (a class always shows its functions, variables and consts groups; a variable list has
// two assignments or more).
class TCodeExplorerModel : public QStandardItemModel
{
public:
    explicit TCodeExplorerModel(TWebCodeExplorer *explorer)
        : QStandardItemModel(explorer), FExplorer(explorer)
    {}

    // Pending children count as children, so the view treats the node as one that can be opened.
    // The invisible root's index gives a null node, for which childrenPending answers false.
    bool hasChildren(const QModelIndex &parent) const override
    {
        return FExplorer->childrenPending(FExplorer->Node(parent)) ||
               QStandardItemModel::hasChildren(parent);
    }

    bool canFetchMore(const QModelIndex &parent) const override
    {
        return FExplorer->childrenPending(FExplorer->Node(parent));
    }

    void fetchMore(const QModelIndex &parent) override
    {
        FExplorer->buildChildren(FExplorer->Node(parent));
    }

private:
    TWebCodeExplorer *FExplorer;
};

// ---- the tree ----------------------------------------------------------------------------------

TWebCodeExplorer::TWebCodeExplorer(QWidget *parent)
    : QTreeView(parent), FModel(new TCodeExplorerModel(this)), FFilterTimer(new QTimer(this))
{
    setModel(FModel);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setEditTriggers(NoEditTriggers);
    setItemDelegate(new TCodeExplorerDelegate(this));
    // Without tracking, move events come only while a button is held, and viewportEvent shows the
    // hints from those moves.
    setMouseTracking(true);
    FFilterTimer->setSingleShot(true);
    FFilterTimer->setInterval(FFilterInterval);
    connect(FFilterTimer, &QTimer::timeout, this, &TWebCodeExplorer::applyFilter);
    // The top-level rows have no expand arrows, but can still be collapsed by other means;
    // keepExpanded opens them again.
    connect(this, &QTreeView::collapsed, this, &TWebCodeExplorer::keepExpanded);
    // A view laid out fetches them itself; one expanded before its next layout does not.
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { buildChildren(Node(index)); });
}

// Takes this view out of the code manager, but only if the manager still points to it: another
// explorer may have been set since. Signals are blocked first, so nothing emitted during this step
// reaches a listener.
TWebCodeExplorer::~TWebCodeExplorer()
{
    blockSignals(true);
    if (FCodeManager && FCodeManager->CodeExplorer() == this)
        FCodeManager->SetCodeExplorer(nullptr);
}

QModelIndex TWebCodeExplorer::FileRoot() const
{
    return FRoot ? FRoot->index() : QModelIndex();
}

QModelIndex TWebCodeExplorer::FilterRoot() const
{
    return FFilterRoot ? FFilterRoot->index() : QModelIndex();
}

TCodeExplorerNode *TWebCodeExplorer::Node(const QModelIndex &index) const
{
    return static_cast<TCodeExplorerNode *>(FModel->itemFromIndex(index));
}

// Calls nest: applyFilter opens its own pair inside that of UpdateTree or SetFilter, and painting
// is switched on again only by the outermost EndUpdate. Each BeginUpdate needs its EndUpdate, or
// the view stays frozen.
void TWebCodeExplorer::BeginUpdate()
{
    if (FUpdateDepth++ == 0)
        setUpdatesEnabled(false);
}

void TWebCodeExplorer::EndUpdate()
{
    if (FUpdateDepth > 0 && --FUpdateDepth == 0)
        setUpdatesEnabled(true);
}

// The node pointers and FStructure are reset before the model deletes the nodes, so that nothing
// the view asks for during the deletion reaches a dead root. FFilter is kept: the next UpdateTree
// builds a new structure and filters it at once. The empty name tells listeners that no file is
// shown.
void TWebCodeExplorer::Clear()
{
    FStructure = false;
    FPendingState.reset();
    FFilterTimer->stop();
    FRoot = nullptr;
    FFilterRoot = nullptr;
    FModel->clear();
    emit OnUpdateTree(QString());
}

void TWebCodeExplorer::SetShowFunctionParams(bool on)
{
    if (FShowFunctionParams == on)
        return;
    FShowFunctionParams = on;
    viewport()->update();
}

bool TWebCodeExplorer::expandedByDefault(TCodeNodeKind kind) const
{
    switch (kind) {
    case cnkIncludedFiles:
        return FAutoExpandNode & cntIncludedFiles;
    case cnkFunctions:
        return FAutoExpandNode & cntFunctions;
    case cnkVariables:
        return FAutoExpandNode & cntVariables;
    case cnkConsts:
        return FAutoExpandNode & cntConsts;
    case cnkClasses:
        return FAutoExpandNode & cntClasses;
    case cnkInterfaces:
        return FAutoExpandNode & cntInterfaces;
    case cnkClassImplements:
        return FAutoExpandNode & cntClassImplements;
    case cnkInterfaceExtends:
        return FAutoExpandNode & cntInterfaceExtends;
    default:
        return false;
    }
}

void TWebCodeExplorer::setHidden(TCodeExplorerNode *node, bool hidden)
{
    // The view lays every row out again at each call, changed or not.
    const QStandardItem *parent = node->parent();
    // A top-level node has no parent item, and the invalid index stands for the top level in the
    // view's calls.
    const QModelIndex parentIndex = parent ? parent->index() : QModelIndex();
    if (isRowHidden(node->row(), parentIndex) != hidden)
        setRowHidden(node->row(), parentIndex, hidden);
}

void TWebCodeExplorer::repaint(TCodeExplorerNode *node)
{
    if (node)
        node->Repaint();
}

// Walks the nodes that exist; children not made yet have no row to repaint.
void TWebCodeExplorer::repaintChanged(TCodeExplorerNode *node)
{
    node->RepaintChanged();
    for (int row = 0; row < node->rowCount(); ++row)
        repaintChanged(static_cast<TCodeExplorerNode *>(node->child(row)));
}

void TWebCodeExplorer::expandOnce(const QModelIndex &index)
{
    // Expanding an expanded node still repaints the whole view.
    if (!isExpanded(index))
        expand(index);
}

// Tells whether a node has children that were not made yet. For a class or interface this holds
// only directly inside a group of the file's root, and only while it has no rows; addGroups gives
// it eight at once, after which it is never pending again. A variable list is pending until
// mergeChain has run.
bool TWebCodeExplorer::childrenPending(const TCodeExplorerNode *node) const
{
    // The filter's copies are made whole.
    if (!node || node->rowCount() > 0 || node->parent() == FFilterRoot)
        return false;
    switch (node->Kind) {
    case cnkClass:
    case cnkInterface:
        return node->parent() && node->parent()->parent() == FRoot;
    case cnkVariableList:
        return true;
    default:
        return false;
    }
}

// Reached from the expanded signal, from the model's fetchMore and from RestoreTreeState, possibly
// more than once for a node; the first test makes the later calls do nothing. For a class the
// groups have to be there before updateGroups, which fills existing groups and makes none.
void TWebCodeExplorer::buildChildren(TCodeExplorerNode *node)
{
    if (!childrenPending(node))
        return;
    if (node->Kind == cnkVariableList) {
        mergeChain(node, node->Item);
        return;
    }
    addGroups(node, false);
    if (node->Item && node->Item->Members())
        updateGroups(node, *node->Item->Members(), node->Item);
}

// Makes the two top-level rows and the empty file groups, once until the next Clear. The filter
// root exists before any row is inserted, because childrenPending compares a node's parent with
// it. FStructure is set last and tells the other methods that both roots can be used.
void TWebCodeExplorer::buildStructure()
{
    FRoot = new TCodeExplorerNode(this, cnkRoot);
    FFilterRoot = new TCodeExplorerNode(this, cnkRootFilter);
    FModel->appendRow(FRoot);
    FModel->appendRow(FFilterRoot);
    addGroups(FRoot, true);
    expand(FRoot->index());
    setHidden(FFilterRoot, true);
    FStructure = true;
}

void TWebCodeExplorer::addGroups(TCodeExplorerNode *node, bool fileLevel)
{
    static const TCodeNodeKind fileGroups[] = {cnkIncludedFiles, cnkClasses, cnkFunctions,
                                               cnkVariables,     cnkConsts,  cnkInterfaces};
    static const TCodeNodeKind memberGroups[] = {
        cnkClassExtends,    cnkClassImplements, cnkInterfaceExtends, cnkClassConstructor,
        cnkClassDestructor, cnkFunctions,       cnkVariables,        cnkConsts};
    if (fileLevel) {
        for (TCodeNodeKind kind : fileGroups)
            node->appendRow(new TCodeExplorerNode(this, kind));
        return;
    }
    // In one insertion; only a class's functions, variables and consts always show.
    QList<QStandardItem *> groups;
    for (TCodeNodeKind kind : memberGroups)
        groups << new TCodeExplorerNode(this, kind);
    // The insertion comes before the hiding: setHidden needs each group's row and parent index,
    // which it has only inside the model.
    node->appendRows(groups);
    for (QStandardItem *group : std::as_const(groups)) {
        const TCodeNodeKind kind = static_cast<TCodeExplorerNode *>(group)->Kind;
        if (kind != cnkFunctions && kind != cnkVariables && kind != cnkConsts)
            setHidden(static_cast<TCodeExplorerNode *>(group), true);
    }
}

void TWebCodeExplorer::UpdateTree(TCodeFileContainer *container)
{
    if (!container) {
        Clear();
        return;
    }
    if (FCodeManager) {
        const TCodeExplorerOptions &options = FCodeManager->ExplorerOptions();
        SetShowFunctionParams(options.ShowFunctionParams);
        FAutoExpandNode = options.AutoExpandNode;
        FAutoExpandFocused = options.HotTrack;
    }
    // Every parse of the file comes here, mostly after a key that changed no declaration: the
    // tree is merged in place and the view told only of the rows that show something new, so
    // that an unchanged tree is not drawn again.
    const bool filtered = !FFilter.isEmpty();
    // The filter's copies point at items of the container shown before. They are removed ahead of
    // the merge and collected again from the new container after it.
    if (filtered)
        BeginUpdate();
    if (!FStructure)
        buildStructure();
    else if (filtered)
        clearFilterResults();
    FFileName = ShownFileName(QFileInfo(container->FileName).fileName());
    updateGroups(FRoot, *container, nullptr);
    // A state handed over before there was a tree is applied here, after the merge, because its
    // paths can only match nodes that exist. FPendingState is emptied by the same step, so it
    // counts once and later parses keep what the user opened or closed since.
    if (FPendingState) {
        TCodeTreeState state{std::exchange(FPendingState, nullptr)};
        RestoreTreeState(state);
    }
    if (filtered) {
        // Runs at once even if SetFilter had started the delay; applyFilter stops that timer.
        applyFilter();
        EndUpdate();
        viewport()->update();
    }
    repaintChanged(FRoot);
    repaintChanged(FFilterRoot);
    emit OnUpdateTree(container->FileName);
}

// Brings the groups below a node in line with a container. Used for the file's root, where the
// owner is null, and for a class or interface, where the container is its members and the owner
// its item. It calls itself for classes whose member groups exist. The order of the groups plays
// no part, as each is handled by its kind.
void TWebCodeExplorer::updateGroups(TCodeExplorerNode *node, const TCodeContainer &container,
                                    const TCodeItem *owner)
{
    const TCodeClassContainer *cls = classMembers(owner);
    const bool isInterface = owner && owner->Kind == cikInterface;
    for (int row = 0; row < node->rowCount(); ++row) {
        auto *g = static_cast<TCodeExplorerNode *>(node->child(row));
        // Taken before the merge: an empty group counts as open, so it expands by default when it
        // gets its first rows, while a group with rows that the user closed stays closed.
        const bool was = isExpanded(g->index()) || g->rowCount() == 0;
        switch (g->Kind) {
        case cnkIncludedFiles:
            if (!owner)
                mergeIncludes(g, static_cast<const TCodeFileContainer &>(container).Includes);
            break;
        case cnkFunctions:
            mergeList(g, container.Functions, cnkFunction);
            break;
        case cnkConsts:
            mergeList(g, container.Constants, cnkConst);
            break;
        case cnkVariables:
            mergeList(g, container.Variables, cnkVariable);
            break;
        case cnkClasses:
        case cnkInterfaces: {
            const bool classes = g->Kind == cnkClasses;
            mergeList(g, classes ? container.Classes : container.Interfaces,
                      classes ? cnkClass : cnkInterface);
            // Only the classes whose members were made follow the parse inside.
            for (int i = 0; i < g->rowCount(); ++i) {
                auto *c = static_cast<TCodeExplorerNode *>(g->child(i));
                // This hasChildren is the item's own and counts only rows that exist, unlike the
                // model's, which also counts pending ones. A class never opened is skipped. The
                // merge above has already given the node its new item, so the members read here
                // are those of the current parse.
                if (c->hasChildren() && c->Item && c->Item->Members())
                    updateGroups(c, *c->Item->Members(), c->Item);
            }
            break;
        }
        case cnkClassConstructor:
        case cnkClassDestructor: {
            TCodeItem *item =
                cls ? (g->Kind == cnkClassConstructor ? cls->Constructor : cls->Destructor)
                    : nullptr;
            if (item)
                g->SetItem(item);
            setHidden(g, !item);
            break;
        }
        case cnkClassExtends:
            if (cls && !cls->ParentName.isEmpty())
                g->SetItem(const_cast<TCodeItem *>(owner));
            setHidden(g, !cls || cls->ParentName.isEmpty());
            break;
        case cnkClassImplements:
        case cnkInterfaceExtends: {
            const bool applies = g->Kind == cnkClassImplements ? bool(cls) : isInterface;
            // Both groups show the same list of names: for a class the interfaces it implements,
            // for an interface those it extends. When the group does not apply to the owner the
            // list is empty, so its rows go and it is hidden.
            const QStringList names = applies ? memberNames(owner) : QStringList();
            setNames(g, names,
                     g->Kind == cnkClassImplements ? cnkClassImplement : cnkInterfaceExtend, owner);
            setHidden(g, names.isEmpty());
            break;
        }
        default:
            break;
        }
        if (expandedByDefault(g->Kind) && was && g->rowCount() > 0)
            expandOnce(g->index());
    }
}

// Walks the sorted list and the group's rows side by side; both have to be in the order of
// Compare, or nodes would be dropped and made again. Take rows a, c, d and a list of b, c: a is
// removed, b waits in added, c is found and kept after b goes in before it, and d is cut off at
// the end. Kept nodes retain their expansion in the view.
void TWebCodeExplorer::mergeList(TCodeExplorerNode *group, const TCodeItemSortedList &list,
                                 TCodeNodeKind kind)
{
    // New nodes in a row go in at once: one insertion for the view instead of one per node.
    QList<QStandardItem *> added;
    int row = 0;
    // row counts the waiting nodes as if they were inserted already, so their place starts that
    // many rows earlier: with row 5 and two waiting, they go in at row 3.
    const auto insertAdded = [&] {
        if (added.isEmpty())
            return;
        group->insertRows(row - int(added.size()), added);
        added.clear();
    };
    int i = 0;
    while (i < list.Count()) {
        TCodeItem *item = list.Get(i);
        // A variable with a further assignment becomes a list node; one with a single assignment
        // stays a plain variable.
        const TCodeNodeKind itemKind = kind == cnkVariable && item->Next ? cnkVariableList : kind;
        TCodeExplorerNode *node = nullptr;
        const int existing = row - int(added.size());
        if (existing < group->rowCount()) {
            auto *child = static_cast<TCodeExplorerNode *>(group->child(existing));
            // Compares with the node's Key and not with its item, which is still the one from the
            // update before.
            const int order = TCodeItemSortedList::Compare(item->NameView(), child->Key);
            if (order > 0) {
                insertAdded();
                // The row's name comes before the current item, so it is no longer in the list.
                // After insertAdded the old child stands at row itself. The item is not used up
                // and is compared with the next child.
                group->removeRow(row);
                continue;
            }
            if (order == 0) {
                insertAdded();
                node = child;
                // A kept variable can gain or lose assignments between two parses, so its kind is
                // set anew each time.
                node->Kind = itemKind;
                node->SetItem(item);
            }
        }
        if (!node) {
            node = new TCodeExplorerNode(this, itemKind, item);
            added << node;
        }
        // A variable's further assignments are made when its node is first expanded.
        if (kind == cnkVariable && node->hasChildren())
            mergeChain(node, item);
        ++row;
        ++i;
    }
    insertAdded();
    // Rows behind the last item belong to names that are gone; an empty list removes every row.
    if (group->rowCount() > row)
        group->removeRows(row, group->rowCount() - row);
}

// The node itself stands for the first assignment and its children for those after it: three
// assignments give two children. Rows are reused by position and only surplus ones removed, so a
// head without a successor leaves the node with none.
void TWebCodeExplorer::mergeChain(TCodeExplorerNode *node, const TCodeItem *head)
{
    int row = 0;
    QList<QStandardItem *> added;
    for (TCodeItem *item = head->Next; item; item = item->Next, ++row) {
        if (row < node->rowCount())
            static_cast<TCodeExplorerNode *>(node->child(row))->SetItem(item);
        else
            added << new TCodeExplorerNode(this, cnkVariable, item);
    }
    node->appendRows(added);
    if (node->rowCount() > row)
        node->removeRows(row, node->rowCount() - row);
}

// Flattens the chains into one level: a head with one successor followed by a single head gives
// rows 0, 1 and 2. Rows are reused by position, which works because all of them have the same kind
// and no children.
void TWebCodeExplorer::mergeIncludes(TCodeExplorerNode *group, const TCodeItemSortedList &includes)
{
    int row = 0;
    for (TCodeItem *head : includes)
        for (TCodeItem *item = head; item; item = item->Next, ++row) {
            if (row < group->rowCount())
                static_cast<TCodeExplorerNode *>(group->child(row))->SetItem(item);
            else
                group->appendRow(new TCodeExplorerNode(this, cnkIncludeFile, item));
        }
    if (group->rowCount() > row)
        group->removeRows(row, group->rowCount() - row);
}

// The children hold the owning class or interface as their item, since a name in its list has no
// item of its own. Which name a child shows follows from its row, so only the number of rows has
// to match the list; a changed name shows when the row is repainted.
void TWebCodeExplorer::setNames(TCodeExplorerNode *group, const QStringList &names,
                                TCodeNodeKind childKind, const TCodeItem *owner)
{
    for (int row = 0; row < names.size(); ++row) {
        if (row < group->rowCount()) {
            auto *child = static_cast<TCodeExplorerNode *>(group->child(row));
            child->SetItem(const_cast<TCodeItem *>(owner));
        } else {
            group->appendRow(
                new TCodeExplorerNode(this, childKind, const_cast<TCodeItem *>(owner)));
        }
    }
    if (group->rowCount() > names.size())
        group->removeRows(int(names.size()), group->rowCount() - int(names.size()));
}

// ---- texts -------------------------------------------------------------------------------------

QString TWebCodeExplorer::NodeText(const TCodeExplorerNode *node) const
{
    const TCodeItem *item = node->Item;
    const QString name = item ? item->NameText() : QString();
    switch (node->Kind) {
    case cnkRoot:
        return FFileName;
    case cnkRootFilter:
        return tr("Search results in ") + FFileName;
    case cnkIncludedFiles:
        return tr("Dependencies");
    case cnkFunctions:
        return tr("Functions");
    case cnkConsts:
        return tr("Consts");
    case cnkVariables:
        return tr("Variables");
    case cnkClasses:
        return tr("Classes");
    case cnkInterfaces:
        return tr("Interfaces");
    case cnkClassConstructor:
        return tr("Class constructor");
    case cnkClassDestructor:
        return tr("Class destructor");
    case cnkClassImplements:
        return tr("Implements");
    case cnkInterfaceExtends:
        return tr("Extends");
    case cnkClassExtends: {
        const TCodeClassContainer *cls = classMembers(item);
        return tr("Extends") + QStringLiteral(": ") + (cls ? cls->ParentName : QString());
    }
    case cnkClassImplement:
    case cnkInterfaceExtend:
        // value() gives an empty string for a row beyond the list instead of failing.
        return memberNames(item).value(node->row());
    case cnkFunction: {
        // With parameters shown, a function that returns by reference and takes $a by reference
        // and $b by value reads "&name(&$a, $b)".
        if (!FShowFunctionParams || !item)
            return name;
        QStringList params;
        for (const TCodeItem *p = item->FirstParam(); p; p = p->Next)
            params << (p->ByRef() ? QStringLiteral("&$") : QStringLiteral("$")) + p->NameText();
        return (item->ReturnsByRef() ? QStringLiteral("&") : QString()) + cut(name) + u'(' +
               params.join(QStringLiteral(", ")) + u')';
    }
    case cnkVariableList:
    case cnkVariable:
        return u'$' + cut(name);
    default:
        return name;
    }
}

QString TWebCodeExplorer::NodeStaticText(const TCodeExplorerNode *node) const
{
    switch (node->Kind) {
    case cnkRootFilter:
        return QStringLiteral("(%1)").arg(node->rowCount());
    case cnkIncludedFiles:
    case cnkFunctions:
    case cnkConsts:
    case cnkVariableList:
        // While the children are pending their number is counted from the chain, without the head:
        // three assignments give "(2)", the same as the row count once they are made. Thus the
        // text does not change when the node opens.
        if (childrenPending(node)) {
            int count = 0;
            for (const TCodeItem *item = node->Item ? node->Item->Next : nullptr; item;
                 item = item->Next)
                ++count;
            return QStringLiteral("(%1)").arg(count);
        }
        [[fallthrough]];
    case cnkVariables:
    case cnkClasses:
    case cnkInterfaces:
        return node->rowCount() > 0 ? QStringLiteral("(%1)").arg(node->rowCount()) : QString();
    case cnkIncludeFile:
        return node->Item && node->Item->IsExpression()
                   ? QStringLiteral("(") + tr("dynamic") + QStringLiteral(")")
                   : QString();
    default:
        return QString();
    }
}

// Builds the hint from the item each time it is asked for: the declaration first, then where it
// stands, then its doc comment if it has one. Nodes without an item and kinds outside
// isDeclaration have none, and the empty result makes the view hide its tooltip.
QString TWebCodeExplorer::NodeHint(const TCodeExplorerNode *node) const
{
    const TCodeItem *item = node->Item;
    if (!item || !isDeclaration(node->Kind))
        return QString();
    const QString name = item->NameText();
    QString hint;
    switch (node->Kind) {
    case cnkIncludeFile:
        hint = (item->IsExpression() ? tr("dynamic") + u' ' : QString()) +
               CodeIncludeKindName(item->IncludeKind()) + u' ' + name;
        break;
    case cnkFunction: {
        // Modifiers are written only for functions with an owner; each ends with a space, so the
        // keyword can follow directly.
        if (item->FunctionOwner())
            hint = modifiers(item->Flags);
        hint += tr("Function").toLower() +
                (item->ReturnsByRef() ? QStringLiteral(" &") : QStringLiteral(" ")) + name + u'(';
        QStringList params;
        for (const TCodeItem *p = item->FirstParam(); p; p = p->Next) {
            QString text =
                (p->ByRef() ? QStringLiteral("&$") : QStringLiteral("$")) + p->NameText();
            if (p->HasDefaultValue())
                text += QStringLiteral(" = ") + p->DefaultValueText();
            params << text;
        }
        hint += params.join(QStringLiteral(", ")) + u')';
        break;
    }
    case cnkConst:
        hint = (item->MemberOwner() ? modifiers(item->Flags) : QString()) + tr("Consts").toLower() +
               u' ' + name;
        break;
    case cnkVariableList:
    case cnkVariable:
        hint = item->MemberOwner() ? modifiers(item->Flags) + QStringLiteral(" $") + name
                                   : tr("Variables").toLower() + QStringLiteral(" $") + name;
        break;
    case cnkClass: {
        const TCodeClassContainer *cls = classMembers(item);
        if (cls && cls->ClassModifier)
            hint = CodeClassModifierName(cls->ClassModifier) + u' ';
        hint += tr("Class").toLower() + u' ' + name;
        if (cls && !cls->ParentName.isEmpty())
            hint += u' ' + tr("Extends").toLower() + u' ' + cls->ParentName;
        if (cls && !cls->Names.isEmpty())
            hint +=
                u'\n' + tr("Implements").toLower() + u' ' + cls->Names.join(QStringLiteral(", "));
        break;
    }
    case cnkInterface: {
        hint = QStringLiteral("class ") + name;
        const QStringList names = memberNames(item);
        if (!names.isEmpty())
            hint += u'\n' + tr("Extends").toLower() + u' ' + names.join(QStringLiteral(", "));
        break;
    }
    default:
        break;
    }
    hint += QStringLiteral("\n\n*** ") + tr("Declared in") + u' ' + FFileName + u' ' + tr("at") +
            QStringLiteral(" [%1:%2]").arg(item->Line).arg(item->Char);
    if (item->Doc)
        hint += QStringLiteral("\n\n*** ") + tr("Description") + QStringLiteral(" \n") +
                item->Doc->NameText();
    hint.replace(u'\t', u' ');
    return hint;
}

// ---- filter ------------------------------------------------------------------------------------

void TWebCodeExplorer::SetFilter(const QString &text, bool delayed)
{
    if (!FStructure || text == FFilter)
        return;
    FFilterTimer->stop();
    // Stored in upper case, as matchesFilter compares it with names turned to upper case: "get" is
    // kept as "GET" and is found in "widgetCount".
    FFilter = text.toUpper();
    BeginUpdate();
    if (FFilter.isEmpty()) {
        clearFilterResults();
        setHidden(FFilterRoot, true);
        setHidden(FRoot, false);
        expand(FRoot->index());
    } else if (delayed) {
        FFilterTimer->start(FFilterInterval);
    } else {
        applyFilter();
    }
    EndUpdate();
}

void TWebCodeExplorer::clearFilterResults()
{
    if (FFilterRoot && FFilterRoot->rowCount() > 0)
        FFilterRoot->removeRows(0, FFilterRoot->rowCount());
    repaint(FFilterRoot);
}

void TWebCodeExplorer::applyFilter()
{
    if (FFilter.isEmpty() || !FStructure)
        return;
    FFilterTimer->stop();
    BeginUpdate();
    clearFilterResults();
    collectMatches(FRoot);
    // The matches were gathered in FMatches so that they go in with one insertion; the exchange
    // leaves the list empty for the next run.
    FFilterRoot->appendRows(std::exchange(FMatches, {}));
    repaint(FFilterRoot);
    setHidden(FFilterRoot, false);
    expand(FFilterRoot->index());
    // The file's tree is only hidden, not emptied, so later parses still merge into it and its
    // expansion is kept for when the filter is cleared.
    setHidden(FRoot, true);
    EndUpdate();
}

bool TWebCodeExplorer::matchesFilter(QByteArrayView name) const
{
    return QString::fromUtf8(name).toUpper().contains(FFilter);
}

TCodeExplorerNode *TWebCodeExplorer::addMatch(TCodeNodeKind kind, TCodeItem *item)
{
    auto *copy = new TCodeExplorerNode(this, kind, item);
    FMatches << copy;
    return copy;
}

// With a copy of the head, matching further assignments go below it; without one they are listed
// among the results themselves.
void TWebCodeExplorer::addChainMatches(TCodeExplorerNode *copy, const TCodeItem *head)
{
    for (TCodeItem *v = head ? head->Next : nullptr; v; v = v->Next) {
        if (!matchesFilter(v->NameView()))
            continue;
        if (copy)
            copy->appendRow(new TCodeExplorerNode(this, cnkVariable, v));
        else
            addMatch(cnkVariable, v);
    }
}

void TWebCodeExplorer::collectMatches(TCodeExplorerNode *node)
{
    for (int row = 0; row < node->rowCount(); ++row) {
        auto *c = static_cast<TCodeExplorerNode *>(node->child(row));
        TCodeExplorerNode *copy =
            isDeclaration(c->Kind) && matchesFilter(c->Key) ? addMatch(c->Kind, c->Item) : nullptr;
        // A variable list is read from its items whether its children exist or not, so they need
        // not be made for the search. Other nodes are walked through their rows, and a class still
        // pending is searched in its container. Groups are walked too, but never copied.
        if (c->Kind == cnkVariableList)
            addChainMatches(copy, c->Item);
        else if (!childrenPending(c))
            collectMatches(c);
        else if (c->Item && c->Item->Members())
            collectMemberMatches(*c->Item->Members());
    }
}

// The search for a class whose nodes do not exist yet. It goes through the functions, variables
// and constants and picks a variable's kind by the same rule as mergeList, so a match looks the
// same whether the class was opened before or not.
void TWebCodeExplorer::collectMemberMatches(const TCodeContainer &members)
{
    const std::pair<const TCodeItemSortedList *, TCodeNodeKind> groups[] = {
        {&members.Functions, cnkFunction},
        {&members.Variables, cnkVariable},
        {&members.Constants, cnkConst}};
    for (const auto &[list, kind] : groups)
        for (TCodeItem *item : *list) {
            const TCodeNodeKind itemKind =
                kind == cnkVariable && item->Next ? cnkVariableList : kind;
            TCodeExplorerNode *copy =
                matchesFilter(item->NameView()) ? addMatch(itemKind, item) : nullptr;
            if (itemKind == cnkVariableList)
                addChainMatches(copy, item);
        }
}

void TWebCodeExplorer::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (FAutoExpandFocused && current.isValid())
        expand(current);
}

bool TWebCodeExplorer::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        const QModelIndex index = indexAt(move->position().toPoint());
        // Moves within the same row change nothing; the hint is set again only when another row,
        // or none, comes under the mouse.
        if (index == FHintIndex)
            break;
        FHintIndex = index;
        const QString hint = index.data(Qt::ToolTipRole).toString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(move->globalPosition().toPoint(), hint, viewport(),
                               visualRect(index));
        break;
    }
    case QEvent::Leave:
        // Forgets the row, so that coming back to it shows its hint again.
        FHintIndex = QModelIndex();
        break;
    case QEvent::ToolTip:
        // Shown on the move already.
        return true;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

void TWebCodeExplorer::keepExpanded(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The results row can never stay closed, the file's row only while no filter is set, since it
    // is hidden otherwise.
    if (index == FilterRoot() || (index == FileRoot() && FFilter.isEmpty()))
        expand(index);
}

// ---- acting on nodes ---------------------------------------------------------------------------

bool TWebCodeExplorer::GotoNode(const QModelIndex &index, ICodeNavigatorEditor &editor)
{
    const TCodeExplorerNode *node = Node(index);
    if (!node || !node->Item)
        return false;
    const TCodeItem *item = node->Item;
    switch (node->Kind) {
    case cnkIncludeFile: {
        editor.CentreLine(item->Line);
        editor.SetCaret(item->Line, item->Char);
        int column = item->Char;
        // Two characters more than the name: one of 8 characters is selected with a length of 10,
        // starting at the item's column.
        int length = item->NameLen + 2;
        if (item->IsExpression()) {
            // the word at the caret
            length = 0;
            if (const IWebLineSource *lines = editor.Lines();
                lines && item->Line >= 1 && item->Line <= lines->LineCount()) {
                // The item's line counts from 1, the line source from 0, which the range test
                // before it takes into account.
                const QString text = lines->Line(item->Line - 1);
                const auto isWord = [&](int i) {
                    return i >= 0 && i < text.size() &&
                           (text[i].isLetterOrNumber() || text[i] == u'_');
                };
                // Char counts from 1 and start from 0. In "include $path;" with Char 12, start is
                // 11 and goes back to 9, end stops at 13, and the selection is column 10 with
                // length 4. If there is no word at that place, the length is 0 and only the caret
                // moves.
                int start = std::max(0, item->Char - 1);
                int end = start;
                while (isWord(start - 1))
                    --start;
                while (isWord(end))
                    ++end;
                column = start + 1;
                length = end - start;
            }
        }
        editor.SelectText(item->Line, column, length);
        return true;
    }
    case cnkFunction:
    case cnkConst:
    case cnkVariableList:
    case cnkVariable:
    case cnkClass:
    case cnkClassConstructor:
    case cnkClassDestructor:
    case cnkInterface:
        editor.CentreLine(item->Line);
        editor.SetCaret(item->Line, item->Char);
        editor.SelectText(item->Line, item->Char, int(item->NameText().size()));
        return true;
    case cnkClassExtends:
    case cnkClassImplement:
    case cnkInterfaceExtend: {
        // These nodes name a class or interface that may be declared elsewhere, so the editor is
        // not touched; the declarations found are handed to OnGotoFile. With nobody connected the
        // search would lead nowhere, and the answer is false.
        if (!FCodeManager ||
            !isSignalConnected(QMetaMethod::fromSignal(&TWebCodeExplorer::OnGotoFile)))
            return false;
        QString name;
        quint32 kinds;
        if (node->Kind == cnkClassExtends) {
            const TCodeClassContainer *cls = classMembers(item);
            name = cls ? cls->ParentName : QString();
            kinds = cskClass;
        } else {
            name = memberNames(item).value(node->row());
            kinds = cskInterface;
        }
        if (name.isEmpty())
            return false;
        TCodeSearchRecArray results;
        FCodeManager->SearchDeclarations(kinds, results, name);
        const bool found = !results.isEmpty();
        if (found)
            emit OnGotoFile(results);
        // The results are released as soon as the emit returns, so a slot has to use them during
        // the call; whether there were any is noted beforehand.
        TWebCodeManager::FreeSearchResults(results);
        return found;
    }
    default:
        return false;
    }
}

// ---- tree state --------------------------------------------------------------------------------

namespace {

// Identifies a node by the kinds and names from the top down, one "kind:name/" for each level,
// with an empty name for a group. It uses no pointers or rows, so it still fits after a parse has
// replaced the items or moved them.
QString nodePath(const QStandardItem *item)
{
    QString path;
    for (; item; item = item->parent()) {
        const auto *node = static_cast<const TCodeExplorerNode *>(item);
        path.prepend(QString::number(node->Kind) + u':' + QString::fromUtf8(node->Key) + u'/');
    }
    return path;
}

// The children are visited after f has run on their parent and the row count is read anew, so
// nodes that f makes are visited as well. RestoreTreeState depends on this.
template <typename F> void eachNode(QStandardItem *item, const F &f)
{
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem *child = item->child(row);
        f(child);
        eachNode(child, f);
    }
}

} // namespace

void TWebCodeExplorer::SaveTreeState(TCodeTreeState &state)
{
    if (!FStructure) {
        // Nothing shown yet: what was handed over stays the file's state.
        state.Data = FPendingState;
        return;
    }
    auto expanded = std::make_shared<QSet<QString>>();
    eachNode(FModel->invisibleRootItem(), [&](QStandardItem *item) {
        if (isExpanded(item->index()))
            expanded->insert(nodePath(item));
    });
    state.Data = expanded;
}

void TWebCodeExplorer::RestoreTreeState(TCodeTreeState &state)
{
    // The cast does not check the type: Data may only hold a set made by SaveTreeState, or null,
    // which leaves the tree as it is.
    const auto expanded = std::static_pointer_cast<QSet<QString>>(state.Data);
    if (!expanded)
        return;
    if (!FStructure) {
        FPendingState = state.Data;
        return;
    }
    eachNode(FModel->invisibleRootItem(), [&](QStandardItem *item) {
        auto *node = static_cast<TCodeExplorerNode *>(item);
        // Leaves are skipped, since there is nothing to open or close; pending nodes have no rows
        // either but can be opened.
        if (!item->hasChildren() && !childrenPending(node))
            return;
        const bool open = expanded->contains(nodePath(item));
        // The children are made before the node opens, so the walk goes on into them and can open
        // a class's inner groups too. Nodes missing from the set are closed, and their pending
        // children stay unmade.
        if (open)
            buildChildren(node);
        setExpanded(item->index(), open);
    });
}

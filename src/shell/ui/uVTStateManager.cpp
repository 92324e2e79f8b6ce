/*
 * Records a tree view's expansion as nested maps keyed by caption and applies it to the tree again
 * later. SaveState fills FState through the recursive saveNode and then counts the visible rows
 * down to the top one. RestoreState must expand first and scroll second, because that count only
 * means the same place once the same rows are visible. Both recursions skip hidden rows and fetch
 * lazily supplied children before they count rows.
 */
#include "shell/ui/uVTStateManager.h"

#include <QTreeView>

namespace {

QModelIndex firstNode(QTreeView *tree)
{
    QAbstractItemModel *model = tree->model();
    return model && model->rowCount(tree->rootIndex()) > 0 ? model->index(0, 0, tree->rootIndex())
                                                           : QModelIndex();
}

QString caption(const QModelIndex &index)
{
    return index.siblingAtColumn(0).data(Qt::DisplayRole).toString();
}

} // namespace

TVirtualTreeStateManager::~TVirtualTreeStateManager()
{
    ClearState();
}

void TVirtualTreeStateManager::ClearState()
{
    FState.reset();
    FTopIndex = -1;
}

std::unique_ptr<TVirtualTreeStateManager::TNodeState>
TVirtualTreeStateManager::saveNode(QTreeView *tree, const QModelIndex &node)
{
    auto state = std::make_unique<TNodeState>();
    // The root index is not a row that can expand, so its state stays false and restoreNode leaves
    // it alone.
    const bool isRoot = node == tree->rootIndex();
    state->Expanded = !isRoot && tree->isExpanded(node);
    QAbstractItemModel *model = tree->model();
    if (model->canFetchMore(node))
        model->fetchMore(node);
    const int rows = model->rowCount(node);
    for (int row = 0; row < rows; ++row) {
        if (tree->isRowHidden(row, node))
            continue;
        const QModelIndex child = model->index(row, 0, node);
        const QString text = caption(child);
        // Only the first of several siblings with one caption is recorded; restoring gives its
        // state to each of them.
        if (state->Children.count(text))
            continue;
        state->Children.emplace(text, saveNode(tree, child));
    }
    return state;
}

void TVirtualTreeStateManager::SaveState(QTreeView *tree, const QModelIndex &node)
{
    ClearState();
    if (!tree || !tree->model())
        return;
    FState = saveNode(tree, node.isValid() ? node.siblingAtColumn(0) : tree->rootIndex());

    // Column 0 is taken because the walk below starts in column 0 and compares whole indexes.
    const QModelIndex top = tree->indexAt(QPoint(1, 1)).siblingAtColumn(0);
    if (!top.isValid())
        return;
    int steps = 0;
    // With an expanded "a" holding "b", followed by "c" at the top of the view, the steps run a=0,
    // b=1, c=2, so 2 is stored.
    for (QModelIndex i = firstNode(tree); i.isValid(); i = tree->indexBelow(i), ++steps) {
        if (i == top) {
            FTopIndex = steps;
            return;
        }
    }
}

void TVirtualTreeStateManager::restoreNode(QTreeView *tree, const QModelIndex &node,
                                           const TNodeState &state)
{
    // Expansion comes before fetching and counting, so rows added by either are included in the
    // loop below.
    if (node != tree->rootIndex() && tree->isExpanded(node) != state.Expanded)
        tree->setExpanded(node, state.Expanded);
    QAbstractItemModel *model = tree->model();
    if (model->canFetchMore(node))
        model->fetchMore(node);
    const int rows = model->rowCount(node);
    for (int row = 0; row < rows; ++row) {
        if (tree->isRowHidden(row, node))
            continue;
        const QModelIndex child = model->index(row, 0, node);
        const auto found = state.Children.find(caption(child));
        if (found != state.Children.end())
            restoreNode(tree, child, *found->second);
    }
}

void TVirtualTreeStateManager::RestoreState(QTreeView *tree, const QModelIndex &node)
{
    if (!FState || !tree || !tree->model())
        return;
    // Painting is suspended while many nodes change; the earlier setting is put back, so a caller
    // that had already turned updates off keeps them off.
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    restoreNode(tree, node.isValid() ? node.siblingAtColumn(0) : tree->rootIndex(), *FState);
    tree->setUpdatesEnabled(updates);

    if (FTopIndex == -1)
        return;
    QModelIndex top = firstNode(tree);
    // If fewer rows are visible than before, the walk ends on an invalid index and the view is not
    // scrolled.
    for (int step = 0; step < FTopIndex && top.isValid(); ++step)
        top = tree->indexBelow(top);
    if (top.isValid())
        tree->scrollTo(top, QAbstractItemView::PositionAtTop);
}

/*
 * Builds the debugger's trees and carries out what their popup menus need: copying a cell and
 * deleting the selected rows. The popup menu is simply the tree's own list of actions, so entries
 * appear in the order they were added. Deletion works from a list of row numbers taken beforehand,
 * so it doesn't depend on how the selection changes while rows disappear.
 */
#include "debugger/ui/uXdebugTreeView.h"

#include "debugger/ui/uPropertyTreeModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>

QTreeView *NewXdebugTreeView(QWidget *parent, QAbstractItemModel *model,
                             const QList<int> &columnWidths)
{
    auto *tree = new QTreeView(parent);
    tree->setModel(model);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setUniformRowHeights(true);
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Only the platform's edit key starts editing, so a double click neither edits nor expands.
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    tree->setExpandsOnDoubleClick(false);
    QHeaderView *header = tree->header();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // The model must already be set, because the header has no sections to resize before that.
    for (int column = 0; column < columnWidths.size(); ++column)
        header->resizeSection(column, columnWidths.at(column));
    return tree;
}

QAction *AddPopupItem(QTreeView *tree, const QString &caption, std::function<void()> handler)
{
    auto *action = new QAction(caption, tree);
    // With the tree as context object the connection ends when the tree is destroyed.
    QObject::connect(action, &QAction::triggered, tree,
                     [handler = std::move(handler)] { handler(); });
    tree->addAction(action);
    return action;
}

void AddPopupSeparator(QTreeView *tree)
{
    auto *separator = new QAction(tree);
    separator->setSeparator(true);
    tree->addAction(separator);
}

void CopyFocusedCell(const QTreeView *tree)
{
    const QModelIndex focused = tree->currentIndex();
    if (!focused.isValid())
        return;
    // A long value is shown cut; the whole of it is copied.
    const QVariant whole = focused.data(TPropertyTreeModel::FullTextRole);
    QApplication::clipboard()->setText(whole.isValid() ? whole.toString()
                                                       : focused.data(Qt::DisplayRole).toString());
}

QList<int> SelectedTopLevelRows(const QTreeView *tree)
{
    QList<int> rows;
    // A tree without a model has no selection model.
    if (!tree->selectionModel())
        return rows;
    for (const QModelIndex &index : tree->selectionModel()->selectedRows(0))
        if (!index.parent().isValid())
            rows.append(index.row());
    // Sorting comes first because unique only drops equal neighbours.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void DeleteSelectedRows(QTreeView *tree, int count, const std::function<void(int row)> &deleteRow)
{
    const QList<int> rows = SelectedTopLevelRows(tree);
    tree->setUpdatesEnabled(false);
    // With rows 1, 3 and 5 selected and a count of 5, row 5 is skipped, then 3 and 1 are deleted.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row < count)
            deleteRow(*row);
    tree->setUpdatesEnabled(true);
}

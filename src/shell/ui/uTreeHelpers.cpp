/*
 * Helpers for tree widgets, plus a wrapper around ShellOpen. FindTreeNodeByText expands the tree,
 * picks a start node from the view and leaves the text comparison to FindTreeNodeAfter, then makes
 * the match current.
 */
#include "shell/ui/uTreeHelpers.h"

#include "shell/ui/uGeneralUi.h"

#include <QDesktopServices>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

void SetTreeNodeBold(QTreeWidgetItem *node, bool bold)
{
    if (!node)
        return;
    // An item without column data reports 0 columns; the lower bound of 1 still sets the font of
    // column 0.
    for (int column = 0; column < std::max(1, node->columnCount()); ++column) {
        QFont font = node->font(column);
        font.setBold(bold);
        node->setFont(column, font);
    }
}

QTreeWidgetItem *FindTreeNodeAfter(QTreeWidget *tree, QTreeWidgetItem *start, const QString &text,
                                   bool select)
{
    if (!tree || !start)
        return nullptr;
    QTreeWidgetItemIterator it(start);
    for (++it; *it; ++it) {
        QTreeWidgetItem *node = *it;
        if (node->text(0).contains(text, Qt::CaseInsensitive)) {
            node->setSelected(select);
            return node;
        }
    }
    return nullptr;
}

QTreeWidgetItem *FindTreeNodeByText(QTreeWidget *tree, const QString &text)
{
    if (!tree)
        return nullptr;
    tree->expandAll();
    QTreeWidgetItem *top = tree->itemAt(1, 1);
    // With nothing at the view's top corner the first top-level item is the start; an empty tree
    // gives null, which FindTreeNodeAfter answers with nullptr.
    if (!top)
        top = tree->topLevelItem(0);
    QTreeWidgetItem *found = FindTreeNodeAfter(tree, top, text, false);
    if (!found)
        return nullptr;
    tree->setFocus();
    tree->setCurrentItem(found);
    tree->scrollToItem(found, QAbstractItemView::PositionAtTop);
    return found;
}

bool ShellOpenWithParameter(const QString &path)
{
    ShellOpen(path);
    return true;
}

#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QAction;
class QTreeView;
class QWidget;

// A tree as the debugger windows show one: the header shown, its columns resizable and movable,
// the last one taking the free width, whole rows selected.
QTreeView *NewXdebugTreeView(QWidget *parent, QAbstractItemModel *model,
                             const QList<int> &columnWidths);

// An entry of the tree's popup menu.
QAction *AddPopupItem(QTreeView *tree, const QString &caption, std::function<void()> handler);
void AddPopupSeparator(QTreeView *tree);

// Puts the whole text of the focused cell (focused row, focused column) on the clipboard, also
// where the tree shows it cut; nothing without a focused row.
void CopyFocusedCell(const QTreeView *tree);

// The rows selected in the tree, top-level rows only, as row numbers in ascending order.
QList<int> SelectedTopLevelRows(const QTreeView *tree);
// Hands the selected top-level rows below count to deleteRow, from the last to the first so the
// rows still to delete keep their numbers, with the tree's painting held meanwhile.
void DeleteSelectedRows(QTreeView *tree, int count, const std::function<void(int row)> &deleteRow);

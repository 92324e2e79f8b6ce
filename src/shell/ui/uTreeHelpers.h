#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Sets or clears the bold face of a node (all its columns); a null node does nothing.
void SetTreeNodeBold(QTreeWidgetItem *node, bool bold);
// Walks the nodes after `start` in tree order (`start` itself is not examined); the first whose
// text contains `text`, ignoring case, gets its selection set to `select` and is returned.
// nullptr when none matches.
QTreeWidgetItem *FindTreeNodeAfter(QTreeWidget *tree, QTreeWidgetItem *start, const QString &text,
                                   bool select);
// Expands the whole tree and searches the nodes after the item at the top of the view; the one
// found is selected, scrolled to the top and the tree gets the focus.
QTreeWidgetItem *FindTreeNodeByText(QTreeWidget *tree, const QString &text);
// Opens a file, folder or address with the desktop's default handler; always true.
bool ShellOpenWithParameter(const QString &path);

#pragma once

#include "shell/uXmlLists.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// The data of one node of a code library tree, as read from its file.
struct TVirtualTreeNode
{
    QString Caption;
    int ImageIndex = 0;    // image of the selected node
    int SelectedIndex = 0; // image in every other state
    int StateIndex = 0;
    QTreeWidgetItem *Node = nullptr;
};

// Fills `tree` from a code library file: the records of a previous load are freed first, and
// the tree's text and image handling is installed (nodes without a record, such as the search
// results node the library search adds, show "Search results" and their count in blue). `images`
// are the tree's images by index. A file without any node shows the message "error"; a file that
// stops at an element without a number keeps the nodes read before it and reports it the same way.
TTreeLoadResult LoadTreeFromXml(QTreeWidget *tree, const QString &fileName,
                                const QList<QIcon> &images = {}, QString *error = nullptr);
// Frees the record of every node that has one and clears the tree.
void FreeTreeNodeRecords(QTreeWidget *tree);
// A node under `parent` that carries the record of another node (a search result): it shows and
// inserts as that node does, and is freed with its parent.
QTreeWidgetItem *AddTreeNodeLink(QTreeWidgetItem *parent, TVirtualTreeNode *record);
// The record of a node (for a link, the linked node's record); nullptr for a node without one.
TVirtualTreeNode *GetTreeNodeRecord(QTreeWidget *tree, QTreeWidgetItem *node);

// The tree's text and image handlers: a node's caption (or "Search results" for a node without
// a record), the static text painted blue after it ("(n)", the number of search results; empty
// for a node with a record) and its image index (the record's ImageIndex when selected, else its
// SelectedIndex; 0 without a record).
QString TreeNodeText(QTreeWidget *tree, QTreeWidgetItem *node);
QString TreeNodeStaticText(QTreeWidget *tree, QTreeWidgetItem *node);
int TreeNodeImageIndex(QTreeWidget *tree, QTreeWidgetItem *node, bool selected);

// How the tree loader shows its message (a plain message box by default); replaceable for
// tests. `detail` says what went wrong and may be empty.
using TTreeMessageHandler =
    std::function<void(QTreeWidget *tree, const QString &text, const QString &detail)>;
void SetTreeMessageHandler(TTreeMessageHandler handler);

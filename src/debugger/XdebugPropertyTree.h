#pragma once

#include "debugger/dbgp/xmlXdebug_property.h"

#include <QString>

#include <memory>
#include <vector>

// What one row of a variable tree shows: name, type, value.
struct TPropertyDataNode
{
    // Shown as ShownByteName shows an engine's name: bytes that are not UTF-8 as "\xE9", "\" as
    // "\\".
    QString Name;
    QString Type;
    QString Value;
    // The name the engine reads the variable back by, its bytes as it sent them; empty when it
    // sent none.
    QString Fullname{};
    // A string the engine sent cut: its whole length in bytes; -1 when the value is whole.
    qint64 CutSize = -1;
    // A row standing for the children of its parent not shown yet: how many (0 for any other
    // row), and the page of them the engine gives next.
    qint64 Missing = 0;
    int NextPage = 0;
};

// A row of a variable tree; owns its record and its child rows.
class TPropertyTreeNode
{
public:
    TPropertyDataNode Data;

    TPropertyTreeNode *Parent() const { return m_parent; }
    int Row() const { return m_row; }
    int ChildCount() const { return int(m_children.size()); }
    TPropertyTreeNode *Child(int index) const { return m_children[size_t(index)].get(); }

    ~TPropertyTreeNode();

private:
    friend class TPropertyTree;
    TPropertyTreeNode *m_parent = nullptr;
    int m_row = 0;
    std::vector<std::unique_ptr<TPropertyTreeNode>> m_children;
};

// The rows of a watches, evaluate, context or hover tree, apart from the view that shows them.
class TPropertyTree
{
public:
    TPropertyTree();
    ~TPropertyTree();
    TPropertyTree(const TPropertyTree &) = delete;
    TPropertyTree &operator=(const TPropertyTree &) = delete;

    // Appends a row under parent, or at the top level when parent is null.
    TPropertyTreeNode *AddNode(TPropertyTreeNode *parent, TPropertyDataNode data);
    int TopLevelCount() const { return m_root->ChildCount(); }
    TPropertyTreeNode *TopLevel(int index) const { return m_root->Child(index); }
    // Removes the node and everything below it.
    void DeleteNode(TPropertyTreeNode *node);
    // Moves the node, with everything below it, to that row among its siblings.
    void MoveNode(TPropertyTreeNode *node, int row);
    void Clear();

private:
    std::unique_ptr<TPropertyTreeNode> m_root;
};

// Adds a row for the property (and, when it has children, rows for everything nested in it, to
// any depth the reply holds) and returns it. Name: fullname, else name, as ShownByteName shows it.
// Type: "class " and the classname, else type. Value: empty for a property with children, else the
// text, base64-decoded when the encoding is "base64" (empty when that text is no valid base64); its
// size, when longer than the text, marks it cut. A property with fewer nested rows than its
// numchildren gets a last row "… N more" for the rest (Missing N, NextPage the page that follows
// those shown).
TPropertyTreeNode *AddPropertyNode(TPropertyTree &tree, TPropertyTreeNode *parent,
                                   const IXMLPropertyType &property);
// Adds a row for each property nested in property, under node, in document order, after the
// rows node has; the "… N more" row node had goes, and one for what is still missing follows.
void AddPropertyChildren(TPropertyTree &tree, TPropertyTreeNode *node,
                         const IXMLPropertyType &property);
// How many rows AddPropertyChildren adds directly under node (which has no "more" row).
int PropertyChildRows(const TPropertyTreeNode *node, const IXMLPropertyType &property);
// The text of a "… N more" row's name.
QString MissingRowName(qint64 missing);
TPropertyDataNode &GetPropertyDataNode(TPropertyTree &tree, TPropertyTreeNode *node);

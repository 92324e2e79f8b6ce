#include "debugger/XdebugPropertyTree.h"

#include "debugger/uXdebugTypes.h"

#include <algorithm>
#include <utility>

TPropertyTreeNode::~TPropertyTreeNode()
{
    // Take the subtree apart without recursion, so no nesting depth can exhaust the stack.
    std::vector<std::unique_ptr<TPropertyTreeNode>> doomed = std::move(m_children);
    while (!doomed.empty()) {
        std::unique_ptr<TPropertyTreeNode> node = std::move(doomed.back());
        doomed.pop_back();
        for (auto &child : node->m_children)
            doomed.push_back(std::move(child));
        node->m_children.clear();
    }
}

TPropertyTree::TPropertyTree() : m_root(std::make_unique<TPropertyTreeNode>()) {}

TPropertyTree::~TPropertyTree() = default;

TPropertyTreeNode *TPropertyTree::AddNode(TPropertyTreeNode *parent, TPropertyDataNode data)
{
    TPropertyTreeNode *owner = parent ? parent : m_root.get();
    auto node = std::make_unique<TPropertyTreeNode>();
    node->Data = std::move(data);
    node->m_parent = parent;
    node->m_row = owner->ChildCount();
    owner->m_children.push_back(std::move(node));
    return owner->m_children.back().get();
}

void TPropertyTree::DeleteNode(TPropertyTreeNode *node)
{
    TPropertyTreeNode *owner = node->m_parent ? node->m_parent : m_root.get();
    const auto index = size_t(node->m_row);
    owner->m_children.erase(owner->m_children.begin() + qsizetype(index));
    for (size_t i = index; i < owner->m_children.size(); ++i)
        owner->m_children[i]->m_row = int(i);
}

void TPropertyTree::MoveNode(TPropertyTreeNode *node, int row)
{
    TPropertyTreeNode *owner = node->m_parent ? node->m_parent : m_root.get();
    auto &siblings = owner->m_children;
    const auto from = siblings.begin() + node->m_row;
    const auto to = siblings.begin() + row;
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else if (to < from)
        std::rotate(to, from, from + 1);
    for (size_t i = 0; i < siblings.size(); ++i)
        siblings[i]->m_row = int(i);
}

void TPropertyTree::Clear()
{
    m_root = std::make_unique<TPropertyTreeNode>();
}

namespace {

TPropertyDataNode dataOf(const IXMLPropertyType &property)
{
    TPropertyDataNode data;
    const QString fullname = property.Fullname();
    data.Name = fullname.isEmpty() ? property.Name() : fullname;
    const QString classname = property.Classname();
    data.Type = classname.isEmpty() ? property.Type() : QStringLiteral("class ") + classname;
    if (!property.Children() && property.HasTextNode()) {
        const QString text = property.Text();
        data.Value = property.Encoding() == QLatin1String("base64") ? DecodeBase64Text(text) : text;
    }
    return data;
}

} // namespace

TPropertyTreeNode *AddPropertyNode(TPropertyTree &tree, TPropertyTreeNode *parent,
                                   const IXMLPropertyType &property)
{
    TPropertyTreeNode *node = tree.AddNode(parent, dataOf(property));
    if (property.Children())
        AddPropertyChildren(tree, node, property);
    return node;
}

void AddPropertyChildren(TPropertyTree &tree, TPropertyTreeNode *node,
                         const IXMLPropertyType &property)
{
    // Walked with an explicit stack: a reply nested deeper than any call stack stays harmless.
    std::vector<std::pair<TPropertyTreeNode *, IXMLPropertyType>> work;
    const QList<IXMLPropertyType> top = property.Properties();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        work.emplace_back(node, *it);
    while (!work.empty()) {
        auto [parent, child] = std::move(work.back());
        work.pop_back();
        TPropertyTreeNode *added = tree.AddNode(parent, dataOf(child));
        if (child.Children()) {
            const QList<IXMLPropertyType> nested = child.Properties();
            for (auto it = nested.rbegin(); it != nested.rend(); ++it)
                work.emplace_back(added, *it);
        }
    }
}

TPropertyDataNode &GetPropertyDataNode(TPropertyTree &, TPropertyTreeNode *node)
{
    return node->Data;
}

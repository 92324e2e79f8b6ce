#include "debugger/XdebugPropertyTree.h"

#include "debugger/uXdebugTypes.h"
#include "shell/document/uFileNames.h"

#include <QCoreApplication>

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

// An attribute that should hold a count; a missing or garbled one reads as none.
qint64 countAttribute(const IXMLPropertyType &property, const QString &name)
{
    bool ok = false;
    const qint64 value = property.Attribute(name).toLongLong(&ok);
    return ok && value > 0 ? value : 0;
}

TPropertyDataNode dataOf(const IXMLPropertyType &property)
{
    TPropertyDataNode data;
    const QString fullname = property.Fullname();
    data.Fullname = fullname;
    // Shown so that no two names look alike, whatever bytes they hold; the full name keeps them.
    data.Name = ShownByteName(fullname.isEmpty() ? property.Name() : fullname);
    const QString classname = property.Classname();
    data.Type = classname.isEmpty() ? property.Type() : QStringLiteral("class ") + classname;
    if (!property.Children() && property.HasTextNode()) {
        const QString text = property.Text();
        qint64 bytes = 0;
        if (property.Encoding() == QLatin1String("base64")) {
            const std::optional<QByteArray> decoded = DecodeBase64(text);
            data.Value = decoded ? QString::fromUtf8(*decoded) : QString();
            bytes = decoded ? decoded->size() : 0;
        } else {
            data.Value = text;
            bytes = text.toUtf8().size();
        }
        // The engine sends a long string's first bytes and its whole size.
        const qint64 size = countAttribute(property, QStringLiteral("size"));
        if (size > bytes)
            data.CutSize = size;
    }
    return data;
}

// How many children of property no row shows when node has shown rows.
qint64 missingChildren(const IXMLPropertyType &property, qint64 shown)
{
    if (!property.Children())
        return 0;
    return std::max<qint64>(0, countAttribute(property, QStringLiteral("numchildren")) - shown);
}

// The "… N more" row under node for the children of property not shown, when there are any.
void addMissingRow(TPropertyTree &tree, TPropertyTreeNode *node, const IXMLPropertyType &property)
{
    const int shown = node->ChildCount();
    const qint64 missing = missingChildren(property, shown);
    if (missing == 0)
        return;
    const qint64 pageSize = countAttribute(property, QStringLiteral("pagesize"));
    TPropertyDataNode more;
    more.Missing = missing;
    more.Name = MissingRowName(more.Missing);
    more.NextPage = shown == 0 ? 0 : int(shown / (pageSize > 0 ? pageSize : shown));
    tree.AddNode(node, std::move(more));
}

} // namespace

int PropertyChildRows(const TPropertyTreeNode *node, const IXMLPropertyType &property)
{
    const int nested = property.Count();
    return nested + (missingChildren(property, node->ChildCount() + nested) > 0 ? 1 : 0);
}

QString MissingRowName(qint64 missing)
{
    return QCoreApplication::translate("XdebugPropertyTree", "\u2026 %1 more").arg(missing);
}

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
    // A page that follows those shown takes the place of the row that stood for it.
    if (node->ChildCount() > 0 && node->Child(node->ChildCount() - 1)->Data.Missing > 0)
        tree.DeleteNode(node->Child(node->ChildCount() - 1));
    // Walked with an explicit stack: a reply nested deeper than any call stack stays harmless.
    // A null property stands for the end of a node's children, where its "more" row goes.
    std::vector<std::pair<TPropertyTreeNode *, IXMLPropertyType>> work;
    work.emplace_back(node, property);
    work.emplace_back(nullptr, IXMLPropertyType(XdebugXmlNode()));
    const QList<IXMLPropertyType> top = property.Properties();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        work.emplace_back(node, *it);
    while (!work.empty()) {
        auto [parent, child] = std::move(work.back());
        work.pop_back();
        if (!parent) {
            auto [owner, done] = std::move(work.back());
            work.pop_back();
            addMissingRow(tree, owner, done);
            continue;
        }
        TPropertyTreeNode *added = tree.AddNode(parent, dataOf(child));
        if (child.Children()) {
            work.emplace_back(added, child);
            work.emplace_back(nullptr, IXMLPropertyType(XdebugXmlNode()));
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

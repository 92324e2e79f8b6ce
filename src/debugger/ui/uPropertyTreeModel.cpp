/*
 * Presents a tree of debugger variables to Qt views and pairs changes of that tree with the
 * notifications Qt requires. An index carries the address of its tree node, so Node and IndexOf
 * convert between the two, and a null node stands for the invisible root above the top-level rows.
 * Edits made in a view do not touch the tree: setData emits OnEdited, and the receiver can answer
 * with SetValue or SetName.
 */
#include "debugger/ui/uPropertyTreeModel.h"

TPropertyTreeModel::TPropertyTreeModel(const QStringList &headers, QObject *parent)
    : QAbstractItemModel(parent), FHeaders(headers)
{}

void TPropertyTreeModel::Clear()
{
    beginResetModel();
    FTree.Clear();
    endResetModel();
}

TPropertyTreeNode *TPropertyTreeModel::AddProperty(TPropertyTreeNode *parent,
                                                   const IXMLPropertyType &property)
{
    const int row = childCount(parent);
    // Nested rows need no notice of their own: views learn of them through rowCount once this row
    // is in.
    beginInsertRows(IndexOf(parent), row, row);
    TPropertyTreeNode *node = nullptr;
    try {
        node = AddPropertyNode(FTree, parent, property);
    } catch (...) {
        // A reply that fails to read midway keeps the row made so far.
        endInsertRows();
        // Rethrown after endInsertRows, because an insertion left open would put the views out of
        // step with the model.
        throw;
    }
    endInsertRows();
    return node;
}

TPropertyTreeNode *TPropertyTreeModel::AddRow(TPropertyTreeNode *parent, TPropertyDataNode data)
{
    const int row = childCount(parent);
    beginInsertRows(IndexOf(parent), row, row);
    TPropertyTreeNode *node = FTree.AddNode(parent, std::move(data));
    endInsertRows();
    return node;
}

void TPropertyTreeModel::AddPropertyPage(TPropertyTreeNode *node, const IXMLPropertyType &property)
{
    // The "… N more" row goes; the page's rows, and one for what is still missing, follow.
    const QModelIndex parent = IndexOf(node);
    if (node->ChildCount() > 0) {
        const int last = node->ChildCount() - 1;
        if (node->Child(last)->Data.Missing > 0) {
            beginRemoveRows(parent, last, last);
            FTree.DeleteNode(node->Child(last));
            endRemoveRows();
        }
    }
    const int first = node->ChildCount();
    // beginInsertRows needs the range before the rows exist, so they are counted first, and the
    // count has to match what AddPropertyChildren appends. With 100 children shown, a page of 50
    // and a new "more" row give added = 51 and rows 100 to 150.
    const int added = PropertyChildRows(node, property);
    if (added == 0)
        return;
    beginInsertRows(parent, first, first + added - 1);
    try {
        AddPropertyChildren(FTree, node, property);
    } catch (...) {
        endInsertRows();
        throw;
    }
    endInsertRows();
}

void TPropertyTreeModel::SetValue(TPropertyTreeNode *node, const QString &value)
{
    node->Data.Value = value;
    const QModelIndex cell = IndexOf(node, 2);
    emit dataChanged(cell, cell);
}

void TPropertyTreeModel::DeleteRow(TPropertyTreeNode *node)
{
    // The parent index and row number come from the node itself, so they are taken before it
    // leaves the tree.
    beginRemoveRows(IndexOf(node->Parent()), node->Row(), node->Row());
    FTree.DeleteNode(node);
    endRemoveRows();
}

void TPropertyTreeModel::MoveRow(TPropertyTreeNode *node, int row)
{
    // Qt rejects a move to the row's own place, and endMoveRows must not follow a rejected
    // beginMoveRows.
    if (node->Row() == row)
        return;
    const QModelIndex parent = IndexOf(node->Parent());
    // The destination is counted before the move, so below the node it is one further.
    const int destination = row > node->Row() ? row + 1 : row;
    // Moving row 1 to row 3 passes 4 to Qt and 3 to MoveNode; moving row 3 to row 1 passes 1 to
    // both.
    beginMoveRows(parent, node->Row(), node->Row(), parent, destination);
    FTree.MoveNode(node, row);
    endMoveRows();
}

void TPropertyTreeModel::SetName(TPropertyTreeNode *node, const QString &name)
{
    node->Data.Name = name;
    const QModelIndex cell = IndexOf(node);
    emit dataChanged(cell, cell);
}

TPropertyTreeNode *TPropertyTreeModel::Node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TPropertyTreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex TPropertyTreeModel::IndexOf(const TPropertyTreeNode *node, int column) const
{
    return node ? createIndex(node->Row(), column, const_cast<TPropertyTreeNode *>(node))
                : QModelIndex();
}

TPropertyTreeNode *TPropertyTreeModel::ownerOf(const QModelIndex &parent) const
{
    return Node(parent);
}

int TPropertyTreeModel::childCount(const TPropertyTreeNode *node) const
{
    return node ? node->ChildCount() : FTree.TopLevelCount();
}

QModelIndex TPropertyTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Children hang under column 0 alone, matching parent(), which returns column 0 indexes;
    // rowCount follows the same rule.
    if (parent.isValid() && parent.column() != 0)
        return {};
    const TPropertyTreeNode *owner = ownerOf(parent);
    if (row < 0 || row >= childCount(owner) || column < 0 || column >= FHeaders.size())
        return {};
    return createIndex(row, column, owner ? owner->Child(row) : FTree.TopLevel(row));
}

QModelIndex TPropertyTreeModel::parent(const QModelIndex &child) const
{
    const TPropertyTreeNode *node = Node(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TPropertyTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return childCount(ownerOf(parent));
}

int TPropertyTreeModel::columnCount(const QModelIndex &) const
{
    return int(FHeaders.size());
}

QVariant TPropertyTreeModel::data(const QModelIndex &index, int role) const
{
    const TPropertyTreeNode *node = Node(index);
    if (!node || (role != Qt::DisplayRole && role != Qt::EditRole && role != FullTextRole))
        return {};
    QString text;
    switch (index.column()) {
    case 0:
        text =
            role != Qt::EditRole && FNameDisplay ? FNameDisplay(node->Data.Name) : node->Data.Name;
        break;
    case 1:
        text = node->Data.Type;
        break;
    default:
        text = node->Data.Value;
        break;
    }
    // A text of 2000 characters stays whole; one of 2500 shows its first 2000 and an ellipsis.
    // EditRole and FullTextRole get the text uncut.
    if (role == Qt::DisplayRole && text.size() > DisplayLimit)
        text = text.left(DisplayLimit) + QChar(0x2026);
    // A value the engine sent cut says so first, and how long it is; copied, it is what came.
    if (role == Qt::DisplayRole && index.column() == 2 && node->Data.CutSize >= 0) {
        if (!text.endsWith(QChar(0x2026)))
            text += QChar(0x2026);
        // The value is appended after arg() has run, so a "%1" inside it is left alone. A CutSize
        // of 5000 and the text abc give "[cut, 5000 bytes in all] abc…".
        text = tr("[cut, %1 bytes in all] ").arg(node->Data.CutSize) + text;
    }
    return text;
}

bool TPropertyTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Returning true means the edit was passed on, not stored; the cell keeps its old text unless
    // the receiver changes the node.
    emit OnEdited(index, value.toString());
    return true;
}

Qt::ItemFlags TPropertyTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // FEditable is tested before the call, since calling an empty std::function throws.
    if (FEditable && FEditable(index))
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TPropertyTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < FHeaders.size())
        return FHeaders.at(section);
    return {};
}

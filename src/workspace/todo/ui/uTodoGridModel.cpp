/*
 * Serves a table of text cells to Qt's views and changes it on their behalf. The constructor
 * splits the column descriptions into the table's own columns and parallel lists of kinds and
 * pick-list items, all indexed by column. The kind decides how sort compares cells, and the noted
 * progress and delete columns steer drawing, hints and editing. Changes to the rows go through the
 * matching begin and end calls or signals, so views and persistent indexes stay in step.
 */
#include "workspace/todo/ui/uTodoGridModel.h"

#include <QDate>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

// Text that does not fit the format gives an invalid date, which sorts before the valid ones.
QDate gridDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("d-M-yyyy"));
}

// Text that is not a number counts as 0, so an empty progress is not done and sorts with the
// zeros.
double gridNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

TTodoGridModel::TTodoGridModel(const QList<TTodoGridColumn> &columns, const QString &deleteHint,
                               QObject *parent)
    : QAbstractTableModel(parent), FDeleteHint(deleteHint)
{
    for (const TTodoGridColumn &column : columns) {
        const int index = int(FTable.Columns.size());
        FTable.Columns.append(column.Column);
        // Columns start in their given order, whatever position the description carried.
        FTable.Columns.last().Position = index;
        FKinds.append(column.Kind);
        FItems.append(column.Items);
        // Both places stay -1 in a grid without such a column, and the tests against them then
        // match no valid cell.
        if (column.Kind == TGridColumnKind::Progress)
            FProgressColumn = index;
        else if (column.Kind == TGridColumnKind::Image)
            FImageColumn = index;
    }
}

void TTodoGridModel::SetRows(const QList<QStringList> &rows)
{
    beginResetModel();
    FTable.Rows = rows;
    for (QStringList &row : FTable.Rows) {
        // The row's size is also the next column to fill: a row of 8 cells in a grid of 10 columns
        // gets the initial values of columns 8 and 9. sort reads cells with at() and relies on
        // this; longer rows keep their extra cells.
        while (row.size() < FTable.Columns.size())
            row.append(FTable.Columns.at(row.size()).DefaultValue);
    }
    endResetModel();
}

void TTodoGridModel::AppendRows(int count, const std::function<void(QStringList &row)> &fill)
{
    if (count <= 0)
        return;
    const int first = rowCount();
    // Qt wants the last new row, not the count: two rows added to five are rows 5 to 6.
    beginInsertRows(QModelIndex(), first, first + count - 1);
    for (int i = 0; i < count; ++i) {
        QStringList row = FTable.NewRow();
        if (fill)
            fill(row);
        FTable.Rows.append(row);
    }
    endInsertRows();
}

int TTodoGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FTable.Rows.size());
}

int TTodoGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FTable.Columns.size());
}

bool TTodoGridModel::IsDone(int row) const
{
    return FProgressColumn >= 0 && row >= 0 && row < rowCount() &&
           gridNumber(FTable.Rows.at(row).value(FProgressColumn)) >= 100;
}

QVariant TTodoGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QString text = FTable.Rows.at(index.row()).value(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // The delete mark is drawn, not written.
        return index.column() == FImageColumn ? QVariant() : QVariant(text);
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole:
        // The hint belongs to cells holding "0", the same value the panel asks for before it
        // deletes a row.
        if (index.column() == FImageColumn && text == QLatin1String("0"))
            return FDeleteHint;
        return {};
    case Qt::FontRole:
        if (IsDone(index.row())) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (IsDone(index.row()))
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::TextAlignmentRole:
        switch (FTable.Columns.at(index.column()).Alignment) {
        case TGridAlignment::Right:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case TGridAlignment::Center:
            return int(Qt::AlignCenter);
        case TGridAlignment::Left:
            break;
        }
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TTodoGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class would number the rows here; an empty caption keeps the indicator blank.
    if (orientation == Qt::Vertical) {
        // The row indicator.
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return section == FImageColumn ? QString() : FTable.Columns.at(section).Header;
    if (role == Qt::DecorationRole && section == FImageColumn)
        return FHeaderImage;
    if (role == Qt::ToolTipRole && section == FImageColumn)
        return FDeleteHint;
    return {};
}

Qt::ItemFlags TTodoGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The delete mark takes clicks but must not open an editor.
    if (index.column() != FImageColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TTodoGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    const QString text = value.toString();
    // Surrounding blanks do not matter: " -1 " is refused too, and the cell keeps its old text.
    if (text.trimmed() == QLatin1String("-1")) {
        emit valueRefused();
        return false;
    }
    QString &cell = FTable.Rows[index.row()][index.column()];
    // Equal text succeeds without a signal, so an editor closed without a change does not count as
    // a change of the rows.
    if (cell == text)
        return true;
    cell = text;
    // The progress decides how the whole row is drawn.
    if (index.column() == FProgressColumn)
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    else
        emit dataChanged(index, index);
    return true;
}

bool TTodoGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    FTable.Rows.remove(row, count);
    endRemoveRows();
    return true;
}

bool TTodoGridModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                              const QModelIndex &destinationParent, int destinationChild)
{
    // The destination is the row to insert before, counted while the moved row is still in place.
    // The row itself and the one after it therefore mean no move, which beginMoveRows does not
    // accept.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0 ||
        sourceRow >= rowCount() || destinationChild < 0 || destinationChild > rowCount() ||
        destinationChild == sourceRow || destinationChild == sourceRow + 1)
        return false;
    beginMoveRows(QModelIndex(), sourceRow, sourceRow, QModelIndex(), destinationChild);
    // Taking the row out shifts the later ones up by one: in A B C D, moving row 0 before row 3
    // puts A at 2, giving B C A D.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    FTable.Rows.move(sourceRow, to);
    endMoveRows();
    return true;
}

// Sorts row numbers first, then builds the new row list from them and moves the persistent indexes
// along, so the selection and an open note stay with their rows.
void TTodoGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    const TGridColumnKind kind = FKinds.at(column);
    const auto less = [column, kind](const QStringList &a, const QStringList &b) {
        const QString &x = a.at(column);
        const QString &y = b.at(column);
        switch (kind) {
        case TGridColumnKind::Rating:
        case TGridColumnKind::Progress:
        case TGridColumnKind::Image:
            return gridNumber(x) < gridNumber(y);
        case TGridColumnKind::Date:
            return gridDate(x) < gridDate(y);
        default:
            return x.localeAwareCompare(y) < 0;
        }
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal above, because views may make persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QList<int> byValue(rowCount());
    for (int i = 0; i < byValue.size(); ++i)
        byValue[i] = i;
    // Descending order swaps the two rows rather than negating the result, so equal rows still
    // compare as equal and keep their order.
    std::stable_sort(byValue.begin(), byValue.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? less(FTable.Rows.at(a), FTable.Rows.at(b))
                                           : less(FTable.Rows.at(b), FTable.Rows.at(a));
    });
    QList<QStringList> rows;
    // The inverse of byValue: with byValue 2, 0, 1 old row 2 comes first, and newRowOf becomes 1,
    // 2, 0.
    QList<int> newRowOf(byValue.size());
    for (int i = 0; i < byValue.size(); ++i) {
        rows.append(FTable.Rows.at(byValue.at(i)));
        newRowOf[byValue.at(i)] = i;
    }
    FTable.Rows = rows;
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after.append(this->index(newRowOf.value(index.row()), index.column()));
    changePersistentIndexList(before, after);
    // Noted in the table so that the order can be stored with the layout and its indicator shown
    // again.
    for (int i = 0; i < FTable.Columns.size(); ++i) {
        FTable.Columns[i].Sorted = i == column;
        if (i == column)
            FTable.Columns[i].Descending = order == Qt::DescendingOrder;
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

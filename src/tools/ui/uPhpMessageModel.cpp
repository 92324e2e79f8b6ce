/*
 * Holds the messages in one flat list and serves them to views as a table, one row for each
 * message, with each change announced so that attached views keep in step.
 */
#include "tools/ui/uPhpMessageModel.h"

int TPhpMessageModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(FMessages.size());
}

int TPhpMessageModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TPhpMessageModel::data(const QModelIndex &index, int role) const
{
    // The tooltip repeats the cell's text, so a message cut off by its column can still be read.
    if (!index.isValid() || index.row() >= FMessages.size() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const TPhpMessage &m = FMessages.at(index.row());
    switch (index.column()) {
    case colType:
        return m.Kind;
    case colLine:
        return m.Line;
    case colError:
        return m.Message;
    case colFilename:
        return m.FileName;
    default:
        return {};
    }
}

QVariant TPhpMessageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colType:
        return tr("Type");
    case colLine:
        return tr("Line");
    case colError:
        return tr("Error");
    case colFilename:
        return tr("Filename");
    default:
        return {};
    }
}

void TPhpMessageModel::Clear()
{
    // Skipping the reset spares views a needless rebuild.
    if (FMessages.isEmpty())
        return;
    beginResetModel();
    FMessages.clear();
    endResetModel();
}

void TPhpMessageModel::Append(const QList<TPhpMessage> &messages)
{
    // An empty list would give a last row before the first, which beginInsertRows does not accept.
    if (messages.isEmpty())
        return;
    const int first = int(FMessages.size());
    // The last row is inclusive: two messages added to three take rows 3 to 4.
    beginInsertRows(QModelIndex(), first, first + int(messages.size()) - 1);
    FMessages += messages;
    endInsertRows();
}

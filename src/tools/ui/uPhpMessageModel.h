#pragma once

#include "tools/uPhpMessages.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the PHP message list: "Type", "Line", "Error" and the hidden "Filename".
class TPhpMessageModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn
    {
        colType,
        colLine,
        colError,
        colFilename,
        ColumnCount,
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QList<TPhpMessage> &Messages() const { return FMessages; }
    void Clear();
    // Adds the messages after those there.
    void Append(const QList<TPhpMessage> &messages);

private:
    QList<TPhpMessage> FMessages;
};

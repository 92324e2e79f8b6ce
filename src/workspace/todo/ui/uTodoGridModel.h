#pragma once

#include "workspace/todo/uGridFiles.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <functional>

// How a column of the todo and bug grids shows, edits and sorts its text.
enum class TGridColumnKind
{
    Text,     // plain text
    Notes,    // text of several lines with a "..." button for the pop-up editor
    Rating,   // 0 to 6
    Date,     // d-m-yyyy
    PickList, // one of the column's items
    Progress, // percent, drawn as a bar with its number
    Image     // the delete mark; a click on it deletes the row
};

struct TTodoGridColumn
{
    TGridColumn Column;
    TGridColumnKind Kind = TGridColumnKind::Text;
    QStringList Items; // of a pick list
};

// The rows of the todo or the bug grid: every cell holds text, as the list files keep it.
class TTodoGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The text shown as the delete mark's hint: "Delete Todo" or "Delete Bug".
    TTodoGridModel(const QList<TTodoGridColumn> &columns, const QString &deleteHint,
                   QObject *parent = nullptr);

    // The table with its layout as last applied or stored, and the rows.
    const TGridTable &Table() const { return FTable; }
    TGridTable &Layout() { return FTable; }
    TGridColumnKind Kind(int column) const { return FKinds.value(column); }
    QStringList Items(int column) const { return FItems.value(column); }
    int ProgressColumn() const { return FProgressColumn; }
    int ImageColumn() const { return FImageColumn; }
    // The delete column's header shows this image in place of its caption (which exports name).
    void SetHeaderImage(const QIcon &image) { FHeaderImage = image; }

    // Replaces every row at once.
    void SetRows(const QList<QStringList> &rows);
    // Appends rows, each filled by `fill` from the columns' initial values.
    void AppendRows(int count, const std::function<void(QStringList &row)> &fill);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // "-1" is refused in every column (valueRefused is emitted).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    // Text, number or date order by the column's kind; rows of equal value keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Whether the row counts as done (its progress is 100 or more).
    bool IsDone(int row) const;

signals:
    void valueRefused();

private:
    TGridTable FTable;
    QList<TGridColumnKind> FKinds;
    QList<QStringList> FItems;
    QString FDeleteHint;
    QIcon FHeaderImage;
    int FProgressColumn = -1;
    int FImageColumn = -1;
};

#pragma once

#include "workspace/ftp/FtpListRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <QStringList>

template <typename T> class QFutureWatcher;

// The rows of the FTP list, read as the view paints them: a row's texts and icon are made when it
// is shown, icons once per kind. A long list is sorted on a worker and takes its new order when
// that is ready, unless its rows were replaced meanwhile.
class TFtpListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn
    {
        colName = 0,
        colSize = 1,
        colDate = 2,
        colType = 3
    };

    explicit TFtpListModel(QObject *parent = nullptr);
    ~TFtpListModel() override;

    // Shows these rows instead of the ones shown.
    void SetRows(TFtpListRows rows);
    void Clear();
    const TFtpListRows &Rows() const { return FRows; }
    int Count() const { return int(FRows.Entries.size()); }
    const TExtraFileData &Entry(int row) const { return FRows.Entries.at(row); }
    // The entry at that row takes a new name, with the icon and type the name gives.
    void RenameEntry(int row, const QString &newName);
    // Orders the rows (selection and current row follow their entries).
    void Sort(TFtpSortOrder order);
    void SetHeaders(const QStringList &headers);
    // Names may be edited in place (the ".." row never).
    bool Editable = false;

    // The text a row's name is shown as: a name no command takes is shown readably.
    QString ShownName(int row) const;
    // For a file a save left behind (IsFtpSaveTemp): what it is and that it is not opened as a
    // document; empty for any other entry.
    static QString LeftoverNote(const TExtraFileData &entry);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edited name is not taken here: NameEdited tells it, and the row keeps its name until
    // RenameEntry.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The list's type-ahead (the start of a shown name, letter case ignored) reads the names
    // where they are kept; any other search is the model's own.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;

signals:
    void NameEdited(int row, const QString &newName);

private:
    void ApplyOrder(const QList<int> &order);
    QIcon IconOf(const TExtraFileData &entry) const;

    TFtpListRows FRows;
    // Counts the replacements of the rows: an order for rows that are gone is dropped.
    quint64 FGeneration = 0;
    QFutureWatcher<QList<int>> *FSorting = nullptr;
    QStringList FHeaders;
    mutable QHash<QString, QIcon> FIcons;
    QLocale FLocale = QLocale::system();
};

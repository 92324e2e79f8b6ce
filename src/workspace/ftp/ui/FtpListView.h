#pragma once

#include "workspace/ftp/ui/FtpListModel.h"

#include <QTableView>

class QMenu;
class TOptionsView;

// The remote file list of the FTP browser: name, size, date and type columns over the rows of a
// TFtpListModel, four sort keys with a direction each, folders before files, and selection flags
// the browser's commands read.
class TFtpListView : public QTableView
{
    Q_OBJECT

public:
    enum TSortKey : quint8
    {
        skName = 0,
        skDate = 1,
        skSize = 2,
        skType = 3
    };
    enum TColumn
    {
        colName = TFtpListModel::colName,
        colSize = TFtpListModel::colSize,
        colDate = TFtpListModel::colDate,
        colType = TFtpListModel::colType
    };

    explicit TFtpListView(QWidget *owner);

    // The icons' size, and the rows' height with it.
    void SetRowIconSize(const QSize &size);

    TFtpListModel *Model() const { return FModel; }
    // The rows shown, with the sums of the listing.
    const TFtpListRows &Rows() const { return FModel->Rows(); }
    int Count() const { return FModel->Count(); }
    const TExtraFileData &Entry(int row) const { return FModel->Entry(row); }
    // The row of the entry of exactly that name, or -1.
    int RowOf(const QString &name) const;
    QModelIndex IndexOf(int row, int column = colName) const;
    // The order new rows are shown in.
    TFtpSortOrder SortOrder() const;

    TSortKey SortKey = skName;
    bool TypeDescending = false;
    bool NameDescending = false;
    bool DateDescending = false;
    bool SizeDescending = false;

    bool HasSelection = false;
    bool SingleSelection = false;
    bool NoParentSelected = true;
    bool OnlyFolders = true;
    bool SingleFile = false;
    bool SingleFolder = false;
    bool SingleNotParent = false;

    // Names cannot be edited in place while set.
    bool ReadOnly() const { return !FModel->Editable; }
    void SetReadOnly(bool value) { FModel->Editable = !value; }

    QMenu *ViewMenu = nullptr;
    QMenu *OrderMenu = nullptr;

    void ClearItems();
    // Shows a listing's rows (made in the order SortOrder gives).
    void SetRows(TFtpListRows rows);
    // The selection as the commands take it (TFtpSelection::Read gives its names), in the time
    // of a few runs of rows however many are selected.
    TFtpSelection Selection() const;
    void SetColumns(bool connected, const TOptionsView &options);
    void UpdateSelectionState();
    QMenu *CreateViewMenu(QWidget *owner);
    QMenu *CreateOrderMenu(QWidget *owner);
    void ColumnClick(int column);
    // Orders the rows by the sort key and its direction; ".." stays first.
    void Sort();
    // The type text of an entry: the description of the MIME type its name suggests, else the
    // extension in capitals and "File" ("PHP File").
    static QString GetTypeName(const QString &fileName, bool isFolder);

    // Whether a name is being edited in place.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

    // The selected rows, top to bottom.
    QList<int> SelectedRows() const;
    QList<TExtraFileData> SelectedEntries() const;
    // The selected entries without "..", which no command but opening takes.
    QList<TExtraFileData> SelectedEntriesButParent() const;
    // Takes the files a save left behind (IsFtpSaveTemp) out of the selection.
    void DeselectSaveLeftovers();

    // View styles of the View menu.
    enum TViewStyle
    {
        vsIcon,
        vsSmallIcon,
        vsList,
        vsReport
    };
    void SetViewStyle(TViewStyle style);
    TViewStyle ViewStyle() const { return FViewStyle; }

protected:
    // Keys move between rows as in a list: Home and End go to the first and the last row, Left
    // and Right scroll; the current cell stays in the name column.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // The selected rows as runs of rows (first, last), top to bottom, none overlapping.
    QList<std::pair<int, int>> SelectedRuns() const;

    TFtpListModel *FModel;
    TViewStyle FViewStyle = vsReport;
};

#pragma once

#include "workspace/ftp/FtpExtraFileData.h"

#include <QTreeWidget>

class QMenu;
class TOptionsView;

// One row of the FTP list; it owns the record of its entry.
class TFtpListViewItem : public QTreeWidgetItem
{
public:
    explicit TFtpListViewItem(const TExtraFileData &data) : Data(data) {}
    TExtraFileData Data;
    bool operator<(const QTreeWidgetItem &other) const override;
};

// The remote file list of the FTP browser: name, size, date and type columns, four sort keys with
// a direction each, folders before files, and selection flags the browser's commands read.
class TFtpListView : public QTreeWidget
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
        colName = 0,
        colSize = 1,
        colDate = 2,
        colType = 3
    };

    explicit TFtpListView(QWidget *owner);

    TSortKey SortKey = skName;
    // Sum of the listed files' sizes.
    qint64 TotalBytes = 0;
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
    bool ReadOnly = true;

    int FolderCount = 0;
    int FileCount = 0;

    QMenu *ViewMenu = nullptr;
    QMenu *OrderMenu = nullptr;

    void ClearItems();
    // Adds one entry of a listing; "." and ".." are skipped.
    void AddListItem(const TFtpListItem &item);
    // Puts the ".." row first (outside the root folder).
    void AddParentItem();
    // The names of the selected folders and files, one per CR LF-ended line, and the selected
    // files' size in KB. ".." is never part of it; a name that is no plain name (ListedNameFault)
    // is left out and added to refused.
    void GetSelection(QString &dirNames, QString &fileNames, qint64 &sizeKB,
                      QStringList *refused = nullptr) const;
    void SetColumns(bool connected, const TOptionsView &options);
    void UpdateSelectionState();
    QMenu *CreateViewMenu(QWidget *owner);
    QMenu *CreateOrderMenu(QWidget *owner);
    void ColumnClick(int column);
    // -1, 0 or 1 by the sort key and its direction.
    int CompareItems(const TFtpListViewItem *a, const TFtpListViewItem *b) const;
    void Sort();
    // The type text of an entry: the description of the MIME type its name suggests, else the
    // extension in capitals and "File" ("PHP File").
    static QString GetTypeName(const QString &fileName, bool isFolder);
    // "12 KB" for a size in KB.
    static QString SizeText(qint64 sizeKB);

    // Whether a name is being edited in place.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

    TFtpListViewItem *Item(int row) const;
    QList<TFtpListViewItem *> SelectedEntries() const;
    // The selected entries without "..", which no command but opening takes.
    QList<TFtpListViewItem *> SelectedEntriesButParent() const;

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

private:
    TViewStyle FViewStyle = vsReport;
};

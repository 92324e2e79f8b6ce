#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractFileIconProvider;
class QFileSystemModel;
class TSettingsStore;
class QFileSystemWatcher;
class QSortFilterProxyModel;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFolderTreeFilter;

// A folder tree above a file list, coupled so that the list shows the folder selected in the
// tree: what the project and file browser panels share. The tree lists the folders of its root
// (shown as its one top item); the list reads its folder when asked, filtered and sorted. Views
// read the file system only while active. Named views keep the tree's expanded folders,
// selection and top folder with the list's header and scroll position; the list keeps its
// header per folder. Both stores are written and read as bytes (version 4, paths in UTF-8).
class TFolderBrowser : public QObject
{
    Q_OBJECT

public:
    // What the list enumerates.
    enum TKind
    {
        fkFolders = 1,
        fkFiles = 2,
        fkHidden = 4,
    };
    static constexpr qint32 StoreVersion = 4;

    TFolderBrowser(QWidget *parent, const QString &treeName, const QString &listName);
    ~TFolderBrowser() override;

    QTreeView *Tree;
    QTreeWidget *List;

    bool Active() const { return FActive; }
    void SetActive(bool active);
    // The tree's root folder (empty: nothing); the root becomes the selected folder.
    QString RootPath() const { return FRootPath; }
    void SetRootPath(const QString &path);
    int ListKinds() const { return FKinds; }
    void SetListKinds(int kinds);
    // Decides for each entry the list reads whether it is listed; unset, all are.
    void SetEnumFilter(std::function<bool(const QFileInfo &)> filter);
    bool HasEnumFilter() const { return bool(FEnumFilter); }

    // The tree's selected folder (empty when none).
    QString SelectedPath() const;
    void SelectFolder(const QString &path);
    // The folder the list shows; pointing it elsewhere reports the change around it.
    QString ListFolder() const { return FListFolder; }
    void SetListFolder(const QString &folder);
    // The list's selected entries as full paths, in list order; the first one.
    QStringList SelectedPaths() const;
    QString SelectedFile() const;

    int SortColumn() const;
    Qt::SortOrder SortDirection() const;
    void SortBy(int column, Qt::SortOrder order);
    // The header's sort into two settings (the column in decimal, "1" descending, "0"
    // ascending), and back: a direction other than "0" is descending, a column that is no
    // number counts as the first.
    void SaveSort(TSettingsStore &settings, const QString &columnKey,
                  const QString &directionKey) const;
    void LoadSort(const TSettingsStore &settings, const QString &columnKey,
                  const QString &directionKey);
    // While this holds when the list has changed folder, the sort the list had in the folder
    // it left is applied again (the per-folder layout does not take it away).
    void SetKeepSortAcrossFolders(std::function<bool()> keep);

    // The list reads its folder again; the tree re-reads its folders (keeping what is expanded
    // and selected).
    void Rebuild();
    void RefreshTree();
    // Selects the list's node of the path (adding one when the list does not show it) and
    // begins editing its name; the edited name renames the entry.
    void EditName(const QString &path);

    // Named views.
    void TakeView(const QString &name);
    // False (and nothing changes) when no view has that name.
    bool ShowView(const QString &name);
    void DeleteView(const QString &name);
    QStringList ViewNames() const;
    QByteArray SaveViews() const;
    // False for bytes that are no view store of this version; the store is then left empty.
    bool LoadViews(const QByteArray &bytes);

    // The list's header per folder.
    QByteArray SaveLayouts();
    bool LoadLayouts(const QByteArray &bytes);

signals:
    // The list is about to show another folder, and has shown it.
    void ListRootChanging(const QString &oldFolder);
    void ListRootChanged();
    void ListSelectionChanged();
    void ListClicked();
    // A double click or Enter on the list.
    void ListActivated();
    // The user sorted the list by its header.
    void HeaderClicked();
    void TreeClicked();
    // Something changed in the root folder or above it (the root may be gone).
    void ChangeNotify();

private:
    struct TView
    {
        QString Name;
        QString Root;
        QStringList Expanded;
        QString Selected;
        QString Top;
        QString ListFolder;
        QByteArray Header;
        qint32 Scroll = 0;
    };

    void ensureModel();
    QString pathOf(const QModelIndex &treeIndex) const;
    QModelIndex indexOf(const QString &path) const;
    void collectExpanded(const QModelIndex &parent, QStringList *paths) const;
    void treeSelectionChanged();
    void fillList();
    void watch();
    void listItemChanged(QTreeWidgetItem *item, int column);

    QFileSystemModel *FModel = nullptr;
    TFolderTreeFilter *FProxy;
    QFileSystemWatcher *FWatcher;
    std::unique_ptr<QAbstractFileIconProvider> FIcons;
    bool FActive = false;
    QString FRootPath;
    QString FListFolder;
    int FKinds = fkFiles;
    std::function<bool(const QFileInfo &)> FEnumFilter;
    std::function<bool()> FKeepSortAcrossFolders;
    QList<TView> FViews;
    QMap<QString, QByteArray> FLayouts;
    bool FSorting = false;
    QTreeWidgetItem *FRenaming = nullptr;
    int FKeptSortColumn = 0;
    Qt::SortOrder FKeptSortDirection = Qt::AscendingOrder;
};

/*
 * Pairs a folder tree with a list of the current folder's contents and keeps both in step with the
 * disk. A tree selection runs through treeSelectionChanged into SetListFolder, which stores the
 * old folder's column layout, applies the new folder's and refills the list with fillList.
 * Contents are shown only between SetActive(true) and SetActive(false); while inactive, the root
 * path is kept and the nearest existing folder on its way is watched. FSorting is raised around
 * sort changes made in code, so that HeaderClicked stands for the user's own. Named views and
 * per-folder layouts live in memory and travel as versioned bytes.
 */
#include "workspace/projects/ui/uFolderBrowser.h"

#include "shell/settings/uSettingsStore.h"
#include "workspace/projects/uFolderOps.h"

#include <QAbstractFileIconProvider>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QIODevice>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

// Shows the root folder as the tree's one top item: only the root, the folders above it (so
// the root can be reached) and the folders below it pass.
class TFolderTreeFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // A cleaned path without a trailing slash, except for "/" itself. An empty one lets no row
    // pass. The filter does not notice a change by itself: invalidate must follow.
    QString Root;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (Root.isEmpty())
            return false;
        // The cast holds because ensureModel sets the one source this proxy gets, a
        // QFileSystemModel; before that there are no rows to ask about.
        const auto *model = static_cast<const QFileSystemModel *>(sourceModel());
        const QString path = model->filePath(model->index(row, 0, parent));
        // The slash is added so that a shared prefix is not taken for a subfolder: with Root
        // "/home/a", "/home/a/x" passes and "/home/ab" does not. "/" already ends in one, and "//"
        // would match nothing.
        if (path == Root || path.startsWith(Root == QLatin1String("/") ? Root : Root + u'/'))
            return true;
        // The folders above the root: for Root "/home/a", the rows "/" and "/home" pass as "/" and
        // "/home/" both begin it. Without them the proxy could not map the root's index.
        return Root.startsWith(path == QLatin1String("/") ? path : path + u'/');
    }
};

namespace {

// The two marks differ so that bytes saved as layouts are refused when loaded as views, and the
// other way round.
constexpr quint32 kViewsMagic = 0x54565653;   // "TVVS"
constexpr quint32 kLayoutsMagic = 0x54564C53; // "TVLS"
// On column 0 this role holds the absolute path, by which rows are found again. On columns 1 and 3
// the same role number holds the sort value: bytes and milliseconds.
constexpr int PathRole = Qt::UserRole;

constexpr int TypeColumn = 2;

// List rows sort names by text, sizes and dates by value. A file's type is looked up the first
// time it is shown or sorted on: it comes from the MIME database, which is large, and a list
// filled while its panel is hidden needs none of it.
class TListItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // A folder has no size value, which reads as 0, so folders sort together with empty files
        // by size.
        if (column == 1 || column == 3)
            return data(column, Qt::UserRole).toLongLong() <
                   other.data(column, Qt::UserRole).toLongLong();
        // text() goes through data(), so sorting by type looks up the pending type of the files it
        // compares.
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
    // The type column of a file shows the type its name gives.
    void SetFileType() { FTypePending = true; }
    // Folders never have a pending type, so they fall through to the text stored in the item. For
    // a file, the first request for its type finds it and keeps it in FType for later ones.
    QVariant data(int column, int role) const override
    {
        if (column != TypeColumn || (role != Qt::DisplayRole && role != Qt::EditRole) ||
            (!FTypePending && FType.isNull()))
            return QTreeWidgetItem::data(column, role);
        if (FTypePending) {
            const QFileInfo info(QTreeWidgetItem::data(0, PathRole).toString());
            // MatchExtension goes by the name alone, so the file is not opened however long the
            // list is.
            FType = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
            FTypePending = false;
        }
        return FType;
    }

private:
    // Both are mutable because data() is const but has to keep the result of its lookup.
    mutable QString FType;
    mutable bool FTypePending = false;
};

// The tree shows folders only: the files its model reads in each folder need no icon or type,
// and looking those up would load the MIME database as soon as the tree has a root.
class TFolderIconProvider : public QAbstractFileIconProvider
{
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        return info.isDir() ? QAbstractFileIconProvider::icon(info) : QIcon();
    }
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QAbstractFileIconProvider::type(info) : QString();
    }
};

void writeText(QDataStream &out, const QString &text)
{
    out << text.toUtf8();
}

// On a stream that has already failed this gives an empty string, so callers check the stream's
// status before they use what was read.
QString readText(QDataStream &in)
{
    QByteArray bytes;
    in >> bytes;
    return QString::fromUtf8(bytes);
}

// The head of a store: its mark, version and entry count; false for another kind of bytes.
bool readStoreHead(QDataStream &in, quint32 mark, qint32 *count)
{
    // The stream version has to be set before the first read and match the one the Save methods
    // write with, or the same bytes could be decoded differently.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 version = 0;
    in >> magic >> version >> *count;
    // A count of 0 is a valid, empty store. A count larger than the data passes here and is caught
    // by the status checks in the loading loops.
    return in.status() == QDataStream::Ok && magic == mark &&
           version == TFolderBrowser::StoreVersion && *count >= 0;
}

// Brings paths to one spelling so they can be compared as text and used as map keys: "/a/b/" and
// "/a/c/../b" both become "/a/b". Symbolic links are not resolved.
QString cleanFolder(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

} // namespace

TFolderBrowser::TFolderBrowser(QWidget *parent, const QString &treeName, const QString &listName)
    : QObject(parent), Tree(new QTreeView(parent)), List(new QTreeWidget(parent)),
      FProxy(new TFolderTreeFilter(this)), FWatcher(new QFileSystemWatcher(this)),
      FIcons(std::make_unique<TFolderIconProvider>())
{
    Tree->setObjectName(treeName);
    List->setObjectName(listName);
    // The filter lets the folders above the root pass by itself, so the proxy need not search
    // children to keep a parent.
    FProxy->setRecursiveFilteringEnabled(false);
    Tree->setModel(FProxy);
    Tree->setHeaderHidden(true);
    Tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);

    List->setHeaderLabels({tr("Name"), tr("Size"), tr("Type"), tr("Date Modified")});
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    // List names are edited through EditName alone, which opens the editor itself; a double click
    // is left to mean activation.
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setSortingEnabled(true);
    List->sortByColumn(0, Qt::AscendingOrder);
    List->header()->setSectionsMovable(true);
    List->header()->setSortIndicatorShown(true);
    List->setColumnWidth(0, 180);

    // This has to come after setModel, which gives the tree a new selection model; a connection to
    // the earlier one would be lost.
    connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFolderBrowser::treeSelectionChanged);
    connect(Tree, &QTreeView::clicked, this, &TFolderBrowser::TreeClicked);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &TFolderBrowser::ListSelectionChanged);
    connect(List, &QTreeWidget::itemClicked, this, &TFolderBrowser::ListClicked);
    connect(List, &QTreeWidget::itemActivated, this, &TFolderBrowser::ListActivated);
    connect(List->header(), &QHeaderView::sortIndicatorChanged, this, [this] {
        if (!FSorting)
            emit HeaderClicked();
    });
    connect(List, &QTreeWidget::itemChanged, this, &TFolderBrowser::listItemChanged);
    // The list is read again only when its own folder changed; a change in the root or its parent
    // is just passed on by ChangeNotify.
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        if (cleanFolder(path) == FListFolder)
            Rebuild();
        // While the root is missing, the nearest folder above it that exists is watched: one
        // that appeared on the way down is watched in its place.
        if (!FActive)
            watch();
        emit ChangeNotify();
    });
}

TFolderBrowser::~TFolderBrowser()
{
    // The model's reader thread asks the icon provider until the model is gone.
    delete FModel;
}

void TFolderBrowser::ensureModel()
{
    // The file model reads folders on a thread of its own from the moment it is made: it is
    // made when the tree first shows a folder, and a tree without one shows nothing.
    if (FModel)
        return;
    FModel = new QFileSystemModel(this);
    // The model does not take ownership of the provider, so FIcons has to outlive it.
    FModel->setIconProvider(FIcons.get());
    FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Lets a name edited in the tree be written to disk as a rename.
    FModel->setReadOnly(false);
    // The tree has columns to hide only once the source is set, which is why they are hidden here.
    FProxy->setSourceModel(FModel);
    for (int column = 1; column < FModel->columnCount(); ++column)
        Tree->hideColumn(column);
}

void TFolderBrowser::SetActive(bool active)
{
    if (FActive == active)
        return;
    FActive = active;
    // The filter's root is set before invalidate and before any index is mapped, as mapping
    // depends on which rows pass.
    FProxy->Root = active ? FRootPath : QString();
    if (active && !FRootPath.isEmpty())
        ensureModel();
    if (FModel)
        FModel->setRootPath(active ? FRootPath : QString());
    FProxy->invalidate();
    if (active) {
        // The view is rooted at the parent so the root itself shows as a row: for "/home/a" it is
        // rooted at "/home", whose other children the filter removes.
        Tree->setRootIndex(FModel ? FProxy->mapFromSource(FModel->index(FRootPath).parent())
                                  : QModelIndex());
        if (!FRootPath.isEmpty() && SelectedPath().isEmpty())
            SelectFolder(FRootPath);
    }
    // Runs in both directions: when inactive, fillList just clears the list, while FListFolder is
    // kept for the next activation.
    fillList();
    watch();
}

// While inactive, a non-empty path is only remembered and watched for: indexOf gives no index, so
// SelectFolder and expand do nothing, and SetActive(true) shows it later. An empty path clears the
// list folder in either state.
void TFolderBrowser::SetRootPath(const QString &path)
{
    FRootPath = cleanFolder(path);
    if (FActive) {
        FProxy->Root = FRootPath;
        if (!FRootPath.isEmpty())
            ensureModel();
        if (FModel)
            FModel->setRootPath(FRootPath);
        FProxy->invalidate();
        Tree->setRootIndex(FRootPath.isEmpty() || !FModel
                               ? QModelIndex()
                               : FProxy->mapFromSource(FModel->index(FRootPath).parent()));
    }
    if (FRootPath.isEmpty()) {
        SetListFolder(QString());
    } else {
        SelectFolder(FRootPath);
        Tree->expand(indexOf(FRootPath));
    }
    watch();
}

// Takes effect at the next filling; the list on screen is not read again here. The same goes for
// SetEnumFilter.
void TFolderBrowser::SetListKinds(int kinds)
{
    FKinds = kinds;
}

void TFolderBrowser::SetEnumFilter(std::function<bool(const QFileInfo &)> filter)
{
    FEnumFilter = std::move(filter);
}

void TFolderBrowser::SetKeepSortAcrossFolders(std::function<bool()> keep)
{
    FKeepSortAcrossFolders = std::move(keep);
}

QString TFolderBrowser::pathOf(const QModelIndex &treeIndex) const
{
    if (!treeIndex.isValid() || !FModel)
        return QString();
    return cleanFolder(FModel->filePath(FProxy->mapToSource(treeIndex)));
}

// Gives an invalid index for a path the filter rejects, as well as while inactive or before the
// model is made. Callers pass it on to expand and scrollTo, which ignore it.
QModelIndex TFolderBrowser::indexOf(const QString &path) const
{
    if (path.isEmpty() || !FActive || !FModel)
        return QModelIndex();
    return FProxy->mapFromSource(FModel->index(path));
}

QString TFolderBrowser::SelectedPath() const
{
    return FActive ? pathOf(Tree->currentIndex()) : QString();
}

void TFolderBrowser::SelectFolder(const QString &path)
{
    const QModelIndex index = indexOf(cleanFolder(path));
    if (!index.isValid()) {
        // A folder outside the tree can still be listed, so the list goes there and the tree's
        // selection stays as it was.
        if (FActive)
            SetListFolder(path);
        return;
    }
    // Setting the index that is already current emits no change, so the list has to be set
    // directly. Otherwise setCurrentIndex below reaches SetListFolder through
    // treeSelectionChanged.
    if (Tree->currentIndex() == index) {
        SetListFolder(path);
        return;
    }
    Tree->setCurrentIndex(index);
    Tree->scrollTo(index);
}

void TFolderBrowser::treeSelectionChanged()
{
    const QString path = SelectedPath();
    // Losing the current row leaves the list on its folder instead of emptying it.
    if (!path.isEmpty())
        SetListFolder(path);
}

void TFolderBrowser::SetListFolder(const QString &folder)
{
    const QString next = cleanFolder(folder);
    // The same folder is just read again: no signals, and the columns stay as they are.
    if (next == FListFolder) {
        fillList();
        return;
    }
    // Sent while FListFolder, the header and the rows still belong to the old folder.
    emit ListRootChanging(FListFolder);
    if (!FListFolder.isEmpty()) {
        // Sort and layout are taken before FListFolder moves on, as the layout is stored under the
        // old folder's path.
        FKeptSortColumn = SortColumn();
        FKeptSortDirection = SortDirection();
        FLayouts.insert(FListFolder, List->header()->saveState());
    }
    FListFolder = next;
    if (FLayouts.contains(FListFolder)) {
        FSorting = true;
        List->header()->restoreState(FLayouts.value(FListFolder));
        FSorting = false;
    }
    // Filled after the layout is restored, because fillList sorts by whatever the header shows at
    // that moment.
    fillList();
    watch();
    // The kept sort wins over the one in the folder's layout: leaving a folder sorted by size
    // descending for one stored as name ascending gives the new folder's column widths, but size
    // descending.
    if (!FListFolder.isEmpty() && FKeepSortAcrossFolders && FKeepSortAcrossFolders())
        SortBy(FKeptSortColumn, FKeptSortDirection);
    emit ListRootChanged();
}

void TFolderBrowser::fillList()
{
    List->setUpdatesEnabled(false);
    const bool sorting = List->isSortingEnabled();
    // With sorting on, a row could move while its cells are still being set; off, the rows are
    // sorted once at the end.
    List->setSortingEnabled(false);
    List->clear();
    if (FActive && !FListFolder.isEmpty() && QFileInfo(FListFolder).isDir()) {
        QDir::Filters filters = QDir::NoDotAndDotDot;
        if (FKinds & fkFiles)
            filters |= QDir::Files;
        if (FKinds & fkFolders)
            filters |= QDir::AllDirs;
        if (FKinds & fkHidden)
            filters |= QDir::Hidden;
        const QLocale locale = QLocale::system();
        for (const QFileInfo &info : QDir(FListFolder).entryInfoList(filters)) {
            if (FEnumFilter && !FEnumFilter(info))
                continue;
            auto *item = new TListItem(List);
            item->setText(0, info.fileName());
            item->setData(0, PathRole, info.absoluteFilePath());
            if (info.isFile()) {
                item->setText(1, locale.formattedDataSize(info.size()));
                // The raw size is kept beside the text for sorting: as text a 900 byte file would
                // come after one of 2000 bytes shown in kilobytes, as numbers it comes first.
                item->setData(1, Qt::UserRole, info.size());
                item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
                item->SetFileType();
            } else {
                item->setText(TypeColumn, tr("Folder"));
            }
            const QDateTime modified = info.lastModified();
            item->setText(3, locale.toString(modified, QLocale::ShortFormat));
            item->setData(3, Qt::UserRole, modified.toMSecsSinceEpoch());
        }
    }
    FSorting = true;
    List->setSortingEnabled(sorting);
    // The flag is cleared, not put back to its earlier value, so a caller that needs it raised has
    // to raise it after fillList.
    FSorting = false;
    List->setUpdatesEnabled(true);
}

// Drops the whole set of watched folders and builds it again from the current state, so it has to
// be called after a change of FActive, FRootPath or FListFolder.
void TFolderBrowser::watch()
{
    const QStringList watched = FWatcher->directories();
    // Qt warns when removePaths gets an empty list.
    if (!watched.isEmpty())
        FWatcher->removePaths(watched);
    if (!FActive) {
        // A root that vanished is waited for: its nearest existing parent tells when it is back.
        QString parent = FRootPath;
        // With "/mnt/disk/work" as root and only "/mnt" present, "/mnt" is watched; once "disk"
        // appears there, directoryChanged calls watch again and the watch moves down to
        // "/mnt/disk".
        while (!parent.isEmpty() && !QFileInfo(parent).isDir()) {
            const QString up = QFileInfo(parent).absolutePath();
            // The parent of "/" is "/" again, which would loop forever, so it ends the search.
            parent = up == parent ? QString() : up;
        }
        if (!parent.isEmpty())
            FWatcher->addPath(parent);
        return;
    }
    QStringList paths;
    // The root's parent is included because removing or renaming the root shows up there.
    // Duplicates are dropped: the list folder is often the root, and "/" is its own parent.
    for (const QString &path : {FRootPath, QFileInfo(FRootPath).absolutePath(), FListFolder}) {
        if (!path.isEmpty() && QFileInfo(path).isDir() && !paths.contains(path))
            paths.append(path);
    }
    if (!paths.isEmpty())
        FWatcher->addPaths(paths);
}

// Walks the rows from the top, so the paths come in displayed order and not in the order they were
// selected. SelectedFile relies on this to name the topmost one.
QStringList TFolderBrowser::SelectedPaths() const
{
    QStringList paths;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = List->topLevelItem(i);
        if (item->isSelected())
            paths.append(item->data(0, PathRole).toString());
    }
    return paths;
}

QString TFolderBrowser::SelectedFile() const
{
    return QFileInfo(SelectedPaths().value(0)).fileName();
}

int TFolderBrowser::SortColumn() const
{
    return List->header()->sortIndicatorSection();
}

Qt::SortOrder TFolderBrowser::SortDirection() const
{
    return List->header()->sortIndicatorOrder();
}

void TFolderBrowser::SortBy(int column, Qt::SortOrder order)
{
    FSorting = true;
    // A column from outside is brought into the four that exist: 7 becomes 3 and -1 becomes 0.
    List->sortByColumn(qBound(0, column, List->columnCount() - 1), order);
    FSorting = false;
}

void TFolderBrowser::SaveSort(TSettingsStore &settings, const QString &columnKey,
                              const QString &directionKey) const
{
    settings.SetValue(columnKey, QString::number(SortColumn()));
    settings.SetValue(directionKey, SortDirection() == Qt::DescendingOrder ? QStringLiteral("1")
                                                                           : QStringLiteral("0"));
}

void TFolderBrowser::LoadSort(const TSettingsStore &settings, const QString &columnKey,
                              const QString &directionKey)
{
    // Anything but "0" means descending, an empty text included. A column text that is no number
    // becomes 0, so the sort falls back to the name.
    const Qt::SortOrder order = settings.Text(directionKey) == QLatin1String("0")
                                    ? Qt::AscendingOrder
                                    : Qt::DescendingOrder;
    SortBy(settings.Text(columnKey).trimmed().toInt(), order);
}

// Reads the folder again and finds the selection by path, since fillList replaces the items.
// Entries that are gone drop out of the selection, and ListSelectionChanged can be emitted along
// the way.
void TFolderBrowser::Rebuild()
{
    const QStringList selected = SelectedPaths();
    const int scroll = List->verticalScrollBar()->value();
    fillList();
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List->topLevelItem(i);
        item->setSelected(selected.contains(item->data(0, PathRole).toString()));
    }
    // Set after the filling, as the scroll bar has no range for it while the list is empty; a
    // value past the new end is cut to it.
    List->verticalScrollBar()->setValue(scroll);
}

void TFolderBrowser::EditName(const QString &path)
{
    QTreeWidgetItem *node = nullptr;
    for (int i = 0; i < List->topLevelItemCount() && !node; ++i) {
        if (List->topLevelItem(i)->data(0, PathRole).toString() == path)
            node = List->topLevelItem(i);
    }
    // The path may have no row, for example when the enum filter rejects it; it then gets a
    // temporary one, which the next filling replaces.
    if (!node) {
        node = new TListItem(List);
        node->setText(0, QFileInfo(path).fileName());
        node->setData(0, PathRole, path);
    }
    FRenaming = node;
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    List->clearSelection();
    List->setCurrentItem(node, 0);
    node->setSelected(true);
    List->editItem(node, 0);
}

void TFolderBrowser::listItemChanged(QTreeWidgetItem *item, int column)
{
    // Filling the list raises itemChanged too, so only the name of the item marked by EditName
    // goes further.
    if (item != FRenaming || column != 0)
        return;
    FRenaming = nullptr;
    const QString oldPath = item->data(0, PathRole).toString();
    const QString name = item->text(0);
    const QString folder = QFileInfo(oldPath).absolutePath();
    // A typed name that would leave the folder, or one that is taken, renames nothing.
    if (name != QFileInfo(oldPath).fileName() && IsPlainName(name) &&
        !QFileInfo::exists(folder + QLatin1Char('/') + name))
        QDir(folder).rename(QFileInfo(oldPath).fileName(), name);
    // Put off to the next turn of the event loop, because Rebuild deletes the very item whose
    // change is being handled. It runs even when nothing was renamed, so a refused name gives way
    // to the one on disk.
    QTimer::singleShot(0, this, [this] {
        RefreshTree();
        Rebuild();
    });
}

// Filters the tree again and restores what was open and selected. Both are kept as paths, since
// indexes do not outlive invalidate. If the selected folder is gone, the tree ends without a
// current row.
void TFolderBrowser::RefreshTree()
{
    const QString selected = SelectedPath();
    QStringList expanded;
    collectExpanded(Tree->rootIndex(), &expanded);
    FProxy->invalidate();
    for (const QString &path : std::as_const(expanded))
        Tree->expand(indexOf(path));
    if (!selected.isEmpty())
        Tree->setCurrentIndex(indexOf(selected));
}

// Goes down only through expanded folders, so what was open beneath a collapsed one is not
// recorded. A parent is added before its children, which lets callers expand in list order.
void TFolderBrowser::collectExpanded(const QModelIndex &parent, QStringList *paths) const
{
    for (int row = 0, n = FProxy->rowCount(parent); row < n; ++row) {
        const QModelIndex index = FProxy->index(row, 0, parent);
        if (!Tree->isExpanded(index))
            continue;
        paths->append(pathOf(index));
        collectExpanded(index, paths);
    }
}

// --- Named views ----------------------------------------------------------------------------

void TFolderBrowser::TakeView(const QString &name)
{
    TView view;
    view.Name = name;
    view.Root = FRootPath;
    collectExpanded(Tree->rootIndex(), &view.Expanded);
    view.Selected = SelectedPath();
    // The row at the viewport's top left corner, so the tree can be scrolled back to it; empty
    // when no row is there.
    view.Top = pathOf(Tree->indexAt(QPoint(1, 1)));
    view.ListFolder = FListFolder;
    view.Header = List->header()->saveState();
    view.Scroll = List->verticalScrollBar()->value();
    // A view of the same name is replaced in place, which keeps names unique and the order of
    // ViewNames unchanged.
    for (TView &existing : FViews) {
        if (existing.Name == name) {
            existing = view;
            return;
        }
    }
    FViews.append(view);
}

bool TFolderBrowser::ShowView(const QString &name)
{
    const auto it = std::find_if(FViews.cbegin(), FViews.cend(),
                                 [&name](const TView &view) { return view.Name == name; });
    if (it == FViews.cend())
        return false;
    // Copied because the steps below emit signals, and a receiver that changes FViews would
    // invalidate the iterator.
    const TView view = *it;
    // The root comes first, since paths resolve to tree indexes only beneath it; folders are then
    // expanded before one is selected.
    if (view.Root != FRootPath)
        SetRootPath(view.Root);
    for (const QString &path : view.Expanded)
        Tree->expand(indexOf(path));
    if (!view.Selected.isEmpty())
        SelectFolder(view.Selected);
    // The list can have been on a folder other than the tree's selection, so it is set on its own,
    // after SelectFolder has moved it.
    if (!view.ListFolder.isEmpty() && view.ListFolder != FListFolder)
        SetListFolder(view.ListFolder);
    if (!view.Top.isEmpty())
        Tree->scrollTo(indexOf(view.Top), QAbstractItemView::PositionAtTop);
    FSorting = true;
    // Restored after the list folder is set, because SetListFolder applies that folder's own
    // layout and would overwrite the view's. The scroll position follows, once the rows are filled
    // and sorted.
    List->header()->restoreState(view.Header);
    FSorting = false;
    List->verticalScrollBar()->setValue(view.Scroll);
    return true;
}

void TFolderBrowser::DeleteView(const QString &name)
{
    FViews.removeIf([&name](const TView &view) { return view.Name == name; });
}

QStringList TFolderBrowser::ViewNames() const
{
    QStringList names;
    for (const TView &view : FViews)
        names.append(view.Name);
    return names;
}

// Writes the head, then the views one after another with no field names, so LoadViews has to read
// the same fields in the same order. A change to them needs a new StoreVersion.
QByteArray TFolderBrowser::SaveViews() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kViewsMagic << StoreVersion << qint32(FViews.size());
    for (const TView &view : FViews) {
        writeText(out, view.Name);
        writeText(out, view.Root);
        out << qint32(view.Expanded.size());
        for (const QString &path : view.Expanded)
            writeText(out, path);
        writeText(out, view.Selected);
        writeText(out, view.Top);
        writeText(out, view.ListFolder);
        out << view.Header << view.Scroll;
    }
    return bytes;
}

bool TFolderBrowser::LoadViews(const QByteArray &bytes)
{
    // The present views go even when the bytes are then refused; LoadLayouts, in contrast, keeps
    // what it had.
    FViews.clear();
    QDataStream in(bytes);
    qint32 count = 0;
    if (!readStoreHead(in, kViewsMagic, &count))
        return false;
    QList<TView> views;
    // The status check ends the loop when the count promises more than the bytes hold: with a
    // count of 1000 and data for two views, the third read fails and the loop stops.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TView view;
        view.Name = readText(in);
        view.Root = readText(in);
        qint32 expanded = 0;
        in >> expanded;
        for (qint32 j = 0; j < expanded && in.status() == QDataStream::Ok; ++j)
            view.Expanded.append(readText(in));
        view.Selected = readText(in);
        view.Top = readText(in);
        view.ListFolder = readText(in);
        in >> view.Header >> view.Scroll;
        views.append(view);
    }
    // The views are taken over as a whole or not at all, so a store cut short does not leave half
    // of them.
    if (in.status() != QDataStream::Ok)
        return false;
    FViews = views;
    return true;
}

QByteArray TFolderBrowser::SaveLayouts()
{
    // A layout is otherwise stored only when its folder is left, so the one now on screen has to
    // be added before writing.
    if (!FListFolder.isEmpty())
        FLayouts.insert(FListFolder, List->header()->saveState());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kLayoutsMagic << StoreVersion << qint32(FLayouts.size());
    for (auto it = FLayouts.cbegin(); it != FLayouts.cend(); ++it) {
        writeText(out, it.key());
        out << it.value();
    }
    return bytes;
}

// Replaces the stored layouts but not the columns on screen: a loaded layout is applied when
// SetListFolder next moves to its folder. The entry of the folder being shown is overwritten by
// the present columns when it is left or saved.
bool TFolderBrowser::LoadLayouts(const QByteArray &bytes)
{
    QDataStream in(bytes);
    qint32 count = 0;
    if (!readStoreHead(in, kLayoutsMagic, &count))
        return false;
    QMap<QString, QByteArray> layouts;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        const QString folder = readText(in);
        QByteArray state;
        in >> state;
        layouts.insert(folder, state);
    }
    if (in.status() != QDataStream::Ok)
        return false;
    FLayouts = layouts;
    return true;
}

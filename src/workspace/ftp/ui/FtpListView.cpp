#include "workspace/ftp/ui/FtpListView.h"

#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpOptions.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>

TFtpListView::TFtpListView(QWidget *owner) : QTreeView(owner), FModel(new TFtpListModel(this))
{
    setObjectName(QStringLiteral("InternalListView"));
    setModel(FModel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TFtpListView::ColumnClick);
    setIconSize(QSize(16, 16));
}

void TFtpListView::ClearItems()
{
    FModel->Clear();
}

void TFtpListView::SetRows(TFtpListRows rows)
{
    FModel->SetRows(std::move(rows));
}

int TFtpListView::RowOf(const QString &name) const
{
    const QList<TExtraFileData> &entries = Rows().Entries;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).FileName == name)
            return i;
    return -1;
}

QModelIndex TFtpListView::IndexOf(int row, int column) const
{
    return FModel->index(row, column);
}

TFtpSortOrder TFtpListView::SortOrder() const
{
    switch (SortKey) {
    case skDate:
        return {TFtpSortOrder::Date, DateDescending};
    case skSize:
        return {TFtpSortOrder::Size, SizeDescending};
    case skType:
        return {TFtpSortOrder::Type, TypeDescending};
    case skName:
        break;
    }
    return {TFtpSortOrder::Name, NameDescending};
}

QList<int> TFtpListView::SelectedRows() const
{
    // Read from the selection's ranges: a million selected rows cost no list of indexes.
    QList<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QList<TExtraFileData> TFtpListView::SelectedEntries() const
{
    QList<TExtraFileData> entries;
    for (const int row : SelectedRows())
        entries.append(Entry(row));
    return entries;
}

QList<TExtraFileData> TFtpListView::SelectedEntriesButParent() const
{
    QList<TExtraFileData> entries = SelectedEntries();
    entries.removeIf([](const TExtraFileData &entry) { return entry.IsParentDir(); });
    return entries;
}

QString TFtpListView::SizeText(qint64 sizeKB)
{
    return QLocale::system().toString(sizeKB) + u' ' +
           FtpText(QT_TRANSLATE_NOOP("visualftp", "KB"));
}

QString TFtpListView::GetTypeName(const QString &fileName, bool isFolder)
{
    return FtpEntryKind(fileName, isFolder).TypeName;
}

void TFtpListView::GetSelection(QString &dirNames, QString &fileNames, qint64 &sizeKB,
                                QStringList *refused) const
{
    dirNames.clear();
    fileNames.clear();
    sizeKB = 0;
    for (const int row : SelectedRows()) {
        const TExtraFileData &entry = Entry(row);
        if (entry.IsParentDir())
            continue;
        if (const QString fault = ListedNameFault(entry.FileName); !fault.isEmpty()) {
            if (refused)
                refused->append(entry.FileName);
            continue;
        }
        if (entry.IsDirectory) {
            dirNames += entry.FileName + QStringLiteral("\r\n");
        } else {
            fileNames += entry.FileName + QStringLiteral("\r\n");
            sizeKB += entry.SizeKB();
        }
    }
}

void TFtpListView::SetColumns(bool connected, const TOptionsView &options)
{
    FModel->SetHeaders({FtpText(QT_TRANSLATE_NOOP("visualftp", "Name")),
                        FtpText(QT_TRANSLATE_NOOP("visualftp", "Size")),
                        FtpText(QT_TRANSLATE_NOOP("visualftp", "Date")),
                        FtpText(QT_TRANSLATE_NOOP("visualftp", "Type"))});
    auto width = [&](int column) {
        setColumnHidden(column, false);
        if (!options.AutoWidth) {
            setColumnWidth(column, 150);
        } else if (connected) {
            resizeColumnToContents(column);
        } else {
            setColumnWidth(column, header()->sectionSizeHint(column));
        }
    };
    auto hide = [&](int column) {
        setColumnWidth(column, 0);
        setColumnHidden(column, true);
    };
    width(colName);
    if (options.VisibleColumns & vcSize) {
        setColumnHidden(colSize, false);
        setColumnWidth(colSize, 100);
    } else {
        hide(colSize);
    }
    if (options.VisibleColumns & vcDate)
        width(colDate);
    else
        hide(colDate);
    if (options.VisibleColumns & vcType)
        width(colType);
    else
        hide(colType);
}

void TFtpListView::UpdateSelectionState()
{
    const QList<int> selected = SelectedRows();
    HasSelection = !selected.isEmpty();
    SingleSelection = selected.size() == 1;
    NoParentSelected = true;
    OnlyFolders = true;
    SingleFile = SingleFolder = SingleNotParent = false;
    for (const int row : selected) {
        const TExtraFileData &entry = Entry(row);
        if (entry.IsParentDir()) {
            NoParentSelected = false;
            OnlyFolders = false;
        } else if (entry.IsDirectory) {
            if (SingleSelection)
                SingleFolder = SingleNotParent = true;
        } else {
            OnlyFolders = false;
            if (SingleSelection)
                SingleFile = SingleNotParent = true;
        }
    }
}

void TFtpListView::SetViewStyle(TViewStyle style)
{
    FViewStyle = style;
    setIconSize(style == vsIcon ? QSize(32, 32) : QSize(16, 16));
    const bool details = style == vsReport;
    setHeaderHidden(!details);
    for (int column = colSize; column <= colType; ++column)
        if (!details)
            setColumnHidden(column, true);
}

QMenu *TFtpListView::CreateViewMenu(QWidget *owner)
{
    ViewMenu = new QMenu(FtpText(QT_TRANSLATE_NOOP("visualftp", "View")), owner);
    auto *group = new QActionGroup(ViewMenu);
    const struct
    {
        const char *caption;
        TViewStyle style;
    } rows[] = {{QT_TRANSLATE_NOOP("visualftp", "Large icons"), vsIcon},
                {QT_TRANSLATE_NOOP("visualftp", "Small icons"), vsSmallIcon},
                {QT_TRANSLATE_NOOP("visualftp", "List"), vsList},
                {QT_TRANSLATE_NOOP("visualftp", "Details"), vsReport}};
    for (const auto &row : rows) {
        QAction *action = ViewMenu->addAction(FtpText(row.caption));
        action->setCheckable(true);
        action->setChecked(row.style == vsReport);
        group->addAction(action);
        const TViewStyle style = row.style;
        connect(action, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
    }
    return ViewMenu;
}

QMenu *TFtpListView::CreateOrderMenu(QWidget *owner)
{
    OrderMenu = new QMenu(FtpText(QT_TRANSLATE_NOOP("visualftp", "Order")), owner);
    auto *group = new QActionGroup(OrderMenu);
    const struct
    {
        const char *caption;
        TSortKey key;
    } rows[] = {{QT_TRANSLATE_NOOP("visualftp", "by Name"), skName},
                {QT_TRANSLATE_NOOP("visualftp", "by Size"), skSize},
                {QT_TRANSLATE_NOOP("visualftp", "by Date"), skDate},
                {QT_TRANSLATE_NOOP("visualftp", "by Type"), skType}};
    for (const auto &row : rows) {
        QAction *action = OrderMenu->addAction(FtpText(row.caption));
        action->setCheckable(true);
        action->setChecked(row.key == skName);
        group->addAction(action);
        const TSortKey key = row.key;
        connect(action, &QAction::triggered, this, [this, key] {
            SortKey = key;
            Sort();
        });
    }
    return OrderMenu;
}

void TFtpListView::ColumnClick(int column)
{
    TSortKey key = skName;
    switch (column) {
    case colSize:
        key = skSize;
        break;
    case colDate:
        key = skDate;
        break;
    case colType:
        key = skType;
        break;
    default:
        break;
    }
    if (key == SortKey) {
        bool &flag = key == skName   ? NameDescending
                     : key == skSize ? SizeDescending
                     : key == skDate ? DateDescending
                                     : TypeDescending;
        flag = !flag;
    } else {
        SortKey = key;
    }
    Sort();
}

void TFtpListView::Sort()
{
    FModel->Sort(SortOrder());
}

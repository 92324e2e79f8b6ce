#include "workspace/ftp/ui/FtpListView.h"

#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpOptions.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMimeDatabase>

bool TFtpListViewItem::operator<(const QTreeWidgetItem &other) const
{
    auto *view = qobject_cast<TFtpListView *>(treeWidget());
    if (!view)
        return QTreeWidgetItem::operator<(other);
    return view->CompareItems(this, static_cast<const TFtpListViewItem *>(&other)) < 0;
}

TFtpListView::TFtpListView(QWidget *owner) : QTreeWidget(owner)
{
    setObjectName(QStringLiteral("InternalListView"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setColumnCount(4);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TFtpListView::ColumnClick);
    setIconSize(QSize(16, 16));
}

void TFtpListView::ClearItems()
{
    clear();
}

TFtpListViewItem *TFtpListView::Item(int row) const
{
    return static_cast<TFtpListViewItem *>(topLevelItem(row));
}

QList<TFtpListViewItem *> TFtpListView::SelectedEntries() const
{
    QList<TFtpListViewItem *> entries;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (Item(i)->isSelected())
            entries.append(Item(i));
    return entries;
}

QList<TFtpListViewItem *> TFtpListView::SelectedEntriesButParent() const
{
    QList<TFtpListViewItem *> entries = SelectedEntries();
    entries.removeIf([](const TFtpListViewItem *item) { return item->Data.IsParentDir(); });
    return entries;
}

QString TFtpListView::SizeText(qint64 sizeKB)
{
    return QLocale::system().toString(sizeKB) + u' ' +
           FtpText(QT_TRANSLATE_NOOP("visualftp", "KB"));
}

namespace {

QIcon entryIcon(const TExtraFileData &data)
{
    const QIcon fallback = QIcon::fromTheme(data.IsDirectory ? QStringLiteral("folder")
                                                             : QStringLiteral("text-x-generic"));
    return QIcon::fromTheme(data.IconName, fallback);
}

QString dateText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QLocale locale = QLocale::system();
    return locale.toString(date.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(date.time(), QLocale::LongFormat);
}

} // namespace

void TFtpListView::AddListItem(const TFtpListItem &listed)
{
    if (listed.FileName == QLatin1String(".") || listed.FileName == QLatin1String(".."))
        return;
    auto *item = new TFtpListViewItem(TExtraFileData::CreateFromListItem(listed));
    TExtraFileData &data = item->Data;
    // A name no command takes (a line break in it, thousands of characters) is shown readably;
    // the record keeps it as listed.
    item->setText(colName, IsPlainListedName(data.FileName) ? data.FileName
                                                            : ShownListedName(data.FileName));
    item->setIcon(colName, entryIcon(data));
    if (data.IsDirectory) {
        ++FolderCount;
        data.Size = -1;
    } else {
        ++FileCount;
        item->setText(colSize, SizeText(data.SizeKB()));
        item->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
        TotalBytes += data.Size;
    }
    item->setText(colDate, dateText(data.ModifiedDate));
    item->setText(colType, GetTypeName(data.FileName, data.IsDirectory));
    if (!ReadOnly)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    addTopLevelItem(item);
}

void TFtpListView::AddParentItem()
{
    auto *item = new TFtpListViewItem(TExtraFileData::ParentDir());
    item->setText(colName, item->Data.FileName);
    item->setIcon(colName, entryIcon(item->Data));
    insertTopLevelItem(0, item);
}

QString TFtpListView::GetTypeName(const QString &fileName, bool isFolder)
{
    // Consecutive entries of one kind are looked up once.
    static QString cachedExt = QStringLiteral("?");
    static bool cachedFolder = false;
    static QString cachedName = QStringLiteral("? File");
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? fileName.mid(dot) : QString();
    if (ext == cachedExt && isFolder == cachedFolder)
        return cachedName;
    static const QMimeDatabase db;
    QString name;
    if (isFolder) {
        name = db.mimeTypeForName(QStringLiteral("inode/directory")).comment();
    } else if (!ext.isEmpty()) {
        const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        if (!type.isDefault())
            name = type.comment();
    }
    if (name.isEmpty())
        name = (ext.mid(1).toUpper() + u' ' + FtpText(QT_TRANSLATE_NOOP("visualftp", "File")))
                   .trimmed();
    cachedExt = ext;
    cachedFolder = isFolder;
    cachedName = name;
    return name;
}

void TFtpListView::GetSelection(QString &dirNames, QString &fileNames, qint64 &sizeKB,
                                QStringList *refused) const
{
    dirNames.clear();
    fileNames.clear();
    sizeKB = 0;
    for (const TFtpListViewItem *item : SelectedEntriesButParent()) {
        if (const QString fault = ListedNameFault(item->Data.FileName); !fault.isEmpty()) {
            if (refused)
                refused->append(item->Data.FileName);
            continue;
        }
        if (item->Data.IsDirectory) {
            dirNames += item->Data.FileName + QStringLiteral("\r\n");
        } else {
            fileNames += item->Data.FileName + QStringLiteral("\r\n");
            sizeKB += item->Data.SizeKB();
        }
    }
}

void TFtpListView::SetColumns(bool connected, const TOptionsView &options)
{
    setHeaderLabels({FtpText(QT_TRANSLATE_NOOP("visualftp", "Name")),
                     FtpText(QT_TRANSLATE_NOOP("visualftp", "Size")),
                     FtpText(QT_TRANSLATE_NOOP("visualftp", "Date")),
                     FtpText(QT_TRANSLATE_NOOP("visualftp", "Type"))});
    headerItem()->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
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
    const QList<TFtpListViewItem *> selected = SelectedEntries();
    HasSelection = !selected.isEmpty();
    SingleSelection = selected.size() == 1;
    NoParentSelected = true;
    OnlyFolders = true;
    SingleFile = SingleFolder = SingleNotParent = false;
    for (const TFtpListViewItem *item : selected) {
        if (item->Data.IsParentDir()) {
            NoParentSelected = false;
            OnlyFolders = false;
        } else if (item->Data.IsDirectory) {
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
    // The ".." row stays on top whatever the order.
    QTreeWidgetItem *parent = nullptr;
    if (topLevelItemCount() > 0 && Item(0)->Data.IsParentDir())
        parent = takeTopLevelItem(0);
    sortItems(colName, Qt::AscendingOrder);
    if (parent)
        insertTopLevelItem(0, parent);
}

int TFtpListView::CompareItems(const TFtpListViewItem *a, const TFtpListViewItem *b) const
{
    int result = 0;
    bool descending = false;
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (SortKey) {
    case skName: {
        const QString x =
            (a->Data.IsDirectory ? QStringLiteral(" ") : QString()) + a->text(colName).toUpper();
        const QString y =
            (b->Data.IsDirectory ? QStringLiteral(" ") : QString()) + b->text(colName).toUpper();
        result = sign(x, y);
        descending = NameDescending;
        break;
    }
    case skDate: {
        // A row without a date counts as the earliest date.
        const QDateTime x = a->Data.ModifiedDate.isValid() ? a->Data.ModifiedDate
                                                           : QDateTime::fromMSecsSinceEpoch(0);
        const QDateTime y = b->Data.ModifiedDate.isValid() ? b->Data.ModifiedDate
                                                           : QDateTime::fromMSecsSinceEpoch(0);
        result = sign(x, y);
        descending = DateDescending;
        break;
    }
    case skSize:
        result = sign(a->Data.Size, b->Data.Size);
        descending = SizeDescending;
        break;
    case skType: {
        auto key = [](const TFtpListViewItem *item) {
            return item->text(colSize).isEmpty() ? u' ' + item->text(colName) : item->text(colType);
        };
        result = sign(key(a), key(b));
        descending = TypeDescending;
        break;
    }
    }
    return descending ? -result : result;
}

/*
 * Answers a table view's questions about one TFtpListRows value, making texts, icons and colours
 * when they are asked for. SetRows puts in new rows and raises FGeneration, Sort works out an
 * order, and ApplyOrder moves the rows and the persistent indexes to it. A worker sorts a copy of
 * the rows, and the finished handler drops the result when FGeneration has moved on. An edit in
 * place changes nothing by itself: setData emits NameEdited, and the row changes when RenameEntry
 * is called.
 */
#include "workspace/ftp/ui/FtpListModel.h"

#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uRemoteFileNames.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPalette>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

namespace {

// Lists up to this long are sorted at once; longer ones on a worker.
constexpr int kSortedAtOnce = 20000;

} // namespace

TFtpListModel::TFtpListModel(QObject *parent) : QAbstractTableModel(parent) {}

// A sort still running does not hold this up: its watcher is a child of the model and goes with
// it, while the worker has its own copy of the rows.
TFtpListModel::~TFtpListModel() = default;

void TFtpListModel::SetRows(TFtpListRows rows)
{
    beginResetModel();
    std::swap(FRows, rows);
    // Raised before endResetModel, because a listener of modelReset may call Sort, and that sort
    // has to note the number of the new rows.
    ++FGeneration;
    endResetModel();
    // A listing of a million entries takes the window a quarter of a second to let go of: the
    // rows shown before go on a worker.
    if (rows.Entries.size() > kSortedAtOnce)
        QThreadPool::globalInstance()->start([spent = std::move(rows)]() mutable { spent = {}; });
}

void TFtpListModel::Clear()
{
    SetRows({});
}

void TFtpListModel::RenameEntry(int row, const QString &newName)
{
    if (row < 0 || row >= Count())
        return;
    // The entry the rename replaced is gone: one name is one row.
    for (int other = Count() - 1; other >= 0; --other) {
        // Going from the bottom up, a removal does not shift the rows still to be looked at. With
        // a, b, c and row 2 renamed to a, row 0 is taken away, row drops from 2 to 1, and c is
        // found there and renamed.
        if (other == row || FRows.Entries.at(other).FileName != newName)
            continue;
        beginRemoveRows(QModelIndex(), other, other);
        const TExtraFileData gone = FRows.Entries.takeAt(other);
        if (gone.IsDirectory) {
            --FRows.FolderCount;
        } else {
            --FRows.FileCount;
            if (FRows.TotalBytes != std::numeric_limits<qint64>::max())
                FRows.TotalBytes -= gone.Size;
        }
        endRemoveRows();
        if (other < row)
            --row;
    }
    TExtraFileData &entry = FRows.Entries[row];
    entry.FileName = newName;
    entry.IconName = FtpIconName(newName, entry.IsDirectory);
    // The whole row is reported, since its type text and colour also follow from the name. The row
    // stays where it is; moving it to its new place takes a call to Sort.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TFtpListModel::Sort(TFtpSortOrder order)
{
    // A sort asked for before drops its order.
    delete FSorting;
    // Deleting the watcher cuts off its finished handler; the worker itself runs to its end and
    // its result is not used.
    FSorting = nullptr;
    if (Count() <= kSortedAtOnce) {
        ApplyOrder(FRows.SortedOrder(order));
        return;
    }
    FSorting = new QFutureWatcher<QList<int>>(this);
    const quint64 generation = FGeneration;
    QFutureWatcher<QList<int>> *watcher = FSorting;
    // Connected before setFuture, so that the end of a very quick sort is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        const QList<int> rows = watcher->result();
        watcher->deleteLater();
        // Cleared so that a later Sort does not delete a watcher already given to deleteLater.
        if (FSorting == watcher)
            FSorting = nullptr;
        if (generation == FGeneration)
            ApplyOrder(rows);
    });
    // The worker's copy shares the entries and lets go of them before the order is reported,
    // so putting the rows in order copies nothing.
    FSorting->setFuture(QtConcurrent::run([rows = FRows, order]() mutable {
        QList<int> sorted = rows.SortedOrder(order);
        rows = {};
        return sorted;
    }));
}

void TFtpListModel::ApplyOrder(const QList<int> &order)
{
    // RenameEntry can take a row away while a worker sorts, and FGeneration does not rise for
    // that. An order of 30000 rows for the 29999 left would point past the end, so it is dropped.
    if (order.size() != Count())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each row goes, for the selection and the current row.
    QList<int> placeOf(order.size());
    // order names the old row for each new place, placeOf the new place for each old row. With
    // order 2, 0, 1 the old row 2 comes first, placeOf is 1, 2, 0, and a selection on old row 0
    // moves to row 1.
    for (int i = 0; i < order.size(); ++i)
        placeOf[order.at(i)] = i;
    // Read after layoutAboutToBeChanged, since the selection model answers that signal by turning
    // its ranges into persistent indexes.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &held : before)
        after.append(index(placeOf.at(held.row()), held.column()));
    changePersistentIndexList(before, after);
    FRows.Reorder(order);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TFtpListModel::SetHeaders(const QStringList &headers)
{
    FHeaders = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString TFtpListModel::LeftoverNote(const TExtraFileData &entry)
{
    QString original;
    if (entry.IsDirectory || !IsFtpSaveTemp(entry.FileName, &original))
        return {};
    const QString shown = ShownListedName(entry.FileName);
    if (original.isEmpty())
        return FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                             "visualftp", "\"%s\" is a temporary copy a save left on the server; "
                                          "it is not opened as a document.")),
                         {shown});
    return FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                         "visualftp", "\"%s\" is a temporary copy a save of \"%s\" left on "
                                      "the server; it is not opened as a document.")),
                     {shown, ShownListedName(original)});
}

QString TFtpListModel::ShownName(int row) const
{
    // data shows this text, setData compares with it and match searches it, so a change here holds
    // for all of them together.
    const QString &name = Entry(row).FileName;
    return IsPlainListedName(name) ? FtpShownName(name) : ShownListedName(name);
}

int TFtpListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count();
}

int TFtpListModel::columnCount(const QModelIndex &parent) const
{
    // RenameEntry and SetHeaders report changes up to columnCount() - 1, so this number has to
    // keep step with TColumn.
    return parent.isValid() ? 0 : 4;
}

QIcon TFtpListModel::IconOf(const TExtraFileData &entry) const
{
    auto found = FIcons.constFind(entry.IconName);
    if (found == FIcons.cend()) {
        const QIcon fallback = QIcon::fromTheme(
            entry.IsDirectory ? QStringLiteral("folder") : QStringLiteral("text-x-generic"));
        // Kept under the icon name, with the fallback in its place when the theme has no such
        // icon, so the theme is searched once for each name.
        found = FIcons.insert(entry.IconName, QIcon::fromTheme(entry.IconName, fallback));
    }
    return *found;
}

QVariant TFtpListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TExtraFileData &entry = Entry(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // ".." shows its name alone.
        if (entry.IsParentDir() && column != colName)
            return QString();
        switch (column) {
        case colName:
            return ShownName(index.row());
        case colSize:
            if (entry.IsDirectory)
                return QString();
            // "12 KB".
            return FLocale.toString(entry.SizeKB()) + u' ' +
                   FtpText(QT_TRANSLATE_NOOP("visualftp", "KB"));
        case colDate:
            if (!entry.ModifiedDate.isValid())
                return QString();
            return FLocale.toString(entry.ModifiedDate.date(), QLocale::ShortFormat) + u' ' +
                   FLocale.toString(entry.ModifiedDate.time(), QLocale::LongFormat);
        case colType:
            if (!entry.IsDirectory && IsFtpSaveTemp(entry.FileName))
                return FtpText(QT_TRANSLATE_NOOP("visualftp", "Temporary copy of a save"));
            return FtpEntryKind(entry.FileName, entry.IsDirectory).TypeName;
        default:
            return {};
        }
    case Qt::EditRole:
        return column == colName ? QVariant(ShownName(index.row())) : QVariant();
    case Qt::DecorationRole:
        return column == colName ? QVariant(IconOf(entry)) : QVariant();
    case Qt::ToolTipRole:
        return LeftoverNote(entry);
    case Qt::ForegroundRole:
        // A copy an ended save left is shown as something that is not a document.
        if (!entry.IsDirectory && IsFtpSaveTemp(entry.FileName))
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::TextAlignmentRole:
        if (column == colSize)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

QVariant TFtpListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return FHeaders.value(section);
    if (role == Qt::TextAlignmentRole && section == colSize)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags TFtpListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (Editable && index.column() == colName && !Entry(index.row()).IsParentDir())
        result |= Qt::ItemIsEditable;
    return result;
}

bool TFtpListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != colName)
        return false;
    const QString newName = value.toString();
    // The editor starts with the name as shown: a name left as it was is no new name.
    if (newName != ShownName(index.row()))
        emit NameEdited(index.row(), newName);
    // False because the model itself took nothing over. The row number sent with NameEdited holds
    // only for that moment, as a sort or a new listing can put another entry there.
    return false;
}

QModelIndexList TFtpListModel::match(const QModelIndex &start, int role, const QVariant &value,
                                     int hits, Qt::MatchFlags flags) const
{
    // Type-ahead asks for one hit by the start of the text in the name column, with or without
    // wrap; a request that differs in any point goes to the base class.
    if (role != Qt::DisplayRole || hits != 1 || !start.isValid() || start.column() != colName ||
        (flags & ~Qt::MatchFlags(Qt::MatchWrap)) != Qt::MatchStartsWith)
        return QAbstractTableModel::match(start, role, value, hits, flags);
    const QString text = value.toString();
    const int count = Count();
    const bool wrap = flags.testFlag(Qt::MatchWrap);
    // i counts the rows tried and row says where, so with wrap no row is tried twice. With 5 rows
    // and a start at 3 the order is 3, 4, 0, 1, 2; without wrap the search ends after 4.
    for (int i = 0, row = start.row(); i < count; ++i, ++row) {
        if (row >= count) {
            if (!wrap)
                break;
            row = 0;
        }
        if (ShownName(row).startsWith(text, Qt::CaseInsensitive))
            return {index(row, colName)};
    }
    return {};
}

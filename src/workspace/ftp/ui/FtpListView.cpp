/*
 * Shows the rows of a TFtpListModel as a list of whole lines and keeps the sort key, its
 * directions and the selection flags beside them. A click on the header or a choice in the order
 * menu sets the key and ends in Sort, which hands SortOrder to the model; SetRows passes new rows
 * on unsorted, so they must come in that order already. SelectedRuns boils the selection down to
 * runs of rows, and the other readers of the selection build on it. The flags hold what the last
 * UpdateSelectionState found, not the selection of the moment.
 */
#include "workspace/ftp/ui/FtpListView.h"

#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpOptions.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

TFtpListView::TFtpListView(QWidget *owner) : QTableView(owner), FModel(new TFtpListModel(this))
{
    setObjectName(QStringLiteral("InternalListView"));
    // Has to come before the header gets its selection model below: setModel makes a new selection
    // model for the view and gives it to both headers.
    setModel(FModel);
    // A list of rows: no grid, no row headers, whole rows selected, one line each. The rows are
    // all of one height, so a listing of any length is laid out without measuring its rows.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    // The view's own sorting would call the sort method of QAbstractItemModel; here a header click
    // goes to ColumnClick and from there to the model's Sort.
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // The header marks no selected columns; given a selection model of its own it never asks the
    // list's whether a column is selected, which reads every row: a quarter of a second with a
    // million rows selected, at each repaint of the header.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(FModel, horizontalHeader()));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TFtpListView::ColumnClick);
    SetRowIconSize(QSize(16, 16));
}

void TFtpListView::SetRowIconSize(const QSize &size)
{
    setIconSize(size);
    // Every row is as high as the style makes a line of text beside such an icon.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style counts the text and the icon only when these features are set.
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QStringLiteral("Xg");
    option.decorationSize = size;
    // Lowered so that the header's own minimum does not stand above the height measured next.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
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
    // Compares the stored FileName, not the text ShownName puts on the screen, and letter case
    // counts. The first match from the top is taken.
    const QList<TExtraFileData> &entries = Rows().Entries;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).FileName == name)
            return i;
    return -1;
}

QModelIndex TFtpListView::IndexOf(int row, int column) const
{
    // A row outside the list, such as the -1 of RowOf, gives an invalid index.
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

QModelIndex TFtpListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    switch (action) {
    case MoveHome:
        return FModel->index(0, colName);
    // In an empty list this asks for row -1 and MoveHome for row 0; both give an invalid index, so
    // there is nowhere to move.
    case MoveEnd:
        return FModel->index(Count() - 1, colName);
    case MoveLeft:
    case MoveRight:
        horizontalScrollBar()->triggerAction(action == MoveLeft
                                                 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
        // The unchanged index leaves the current row where it is while the list scrolls sideways.
        return currentIndex();
    default: {
        // QTableView stays in the current column, so after a click on a date the keys would go on
        // among the dates. The name column is the one that can be edited and the one the model's
        // quick type-ahead accepts as its start.
        const QModelIndex next = QTableView::moveCursor(action, modifiers);
        return next.isValid() ? next.siblingAtColumn(colName) : next;
    }
    }
}

QList<std::pair<int, int>> TFtpListView::SelectedRuns() const
{
    // Read from the selection's ranges, which may overlap: a million selected rows cost a few
    // runs, never a list of indexes.
    QList<std::pair<int, int>> runs;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        if (range.isValid())
            runs.append({range.top(), range.bottom()});
    std::sort(runs.begin(), runs.end());
    QList<std::pair<int, int>> merged;
    // Sorted by first row, a run can only touch or overlap the last merged one. From 0-3, 4-6, 5-9
    // and 12-12 the first two join because 4 is 3 + 1, the third stretches the run to 0-9, and
    // 12-12 stays apart. The maximum keeps a run that lies inside the last one from shortening it.
    for (const auto &run : runs) {
        if (!merged.isEmpty() && run.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, run.second);
        else
            merged.append(run);
    }
    return merged;
}

QList<int> TFtpListView::SelectedRows() const
{
    // Makes one number for each selected row, so the cost grows with the selection; SelectedRuns
    // is the cheaper source where runs will do.
    QList<int> rows;
    for (const auto &[first, last] : SelectedRuns())
        for (int row = first; row <= last; ++row)
            rows.append(row);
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

void TFtpListView::DeselectSaveLeftovers()
{
    QItemSelection leftovers;
    for (const int row : SelectedRows()) {
        const TExtraFileData &entry = Entry(row);
        // The range takes in all columns, because SelectedRuns counts a row as selected as long as
        // a range with one of its cells is left.
        if (!entry.IsDirectory && IsFtpSaveTemp(entry.FileName))
            leftovers.select(FModel->index(row, 0), FModel->index(row, FModel->columnCount() - 1));
    }
    // Taken out in one call after the loop, so the selection model reports one change and not one
    // for each file.
    if (!leftovers.isEmpty())
        selectionModel()->select(leftovers, QItemSelectionModel::Deselect);
}

QString TFtpListView::GetTypeName(const QString &fileName, bool isFolder)
{
    // The Type column uses the same source but has a text of its own for the copies a save left;
    // this method does not tell them apart.
    return FtpEntryKind(fileName, isFolder).TypeName;
}

TFtpSelection TFtpListView::Selection() const
{
    // The runs are row numbers into the entries in their present order, so the two are handed over
    // together.
    return {Rows().Entries, SelectedRuns()};
}

void TFtpListView::SetColumns(bool connected, const TOptionsView &options)
{
    // The captions come first, since both automatic widths below measure them.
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
            setColumnWidth(column, horizontalHeader()->sectionSizeHint(column));
        }
    };
    auto hide = [&](int column) {
        // The header remembers the width a column had when it was hidden and gives it back when
        // the column is shown. That is 0 here, so showing a column again must be followed by
        // setting its width.
        setColumnWidth(column, 0);
        setColumnHidden(column, true);
    };
    width(colName);
    // The size column is 100 wide whatever AutoWidth says; the name column has no option that
    // hides it.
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
    // Runs on every change of the selection: the selected rows are read where they are.
    const QList<std::pair<int, int>> runs = SelectedRuns();
    qint64 count = 0;
    for (const auto &[first, last] : runs)
        count += last - first + 1;
    // The runs do not overlap, so the sum counts no row twice.
    HasSelection = count > 0;
    SingleSelection = count == 1;
    // ".." is the first row when there is one.
    NoParentSelected = !(HasSelection && Rows().HasParent && runs.first().first == 0);
    // With nothing selected NoParentSelected and OnlyFolders are both true, so a command that
    // needs folders has to look at HasSelection too. With ".." selected both are false, and so are
    // the three flags for a single entry.
    OnlyFolders = NoParentSelected;
    SingleFile = SingleFolder = SingleNotParent = false;
    if (SingleSelection && NoParentSelected) {
        const bool folder = Entry(runs.first().first).IsDirectory;
        SingleFolder = folder;
        SingleFile = !folder;
        SingleNotParent = true;
    }
    // Stops at the first file, so a long selection is read to its end only when it holds nothing
    // but folders.
    for (auto run = runs.cbegin(); OnlyFolders && run != runs.cend(); ++run)
        for (int row = run->first; OnlyFolders && row <= run->second; ++row)
            OnlyFolders = Entry(row).IsDirectory;
}

void TFtpListView::SetViewStyle(TViewStyle style)
{
    FViewStyle = style;
    SetRowIconSize(style == vsIcon ? QSize(32, 32) : QSize(16, 16));
    // The widget stays a table in every style. Outside vsReport the header and the columns after
    // the name are hidden, so vsSmallIcon and vsList come out the same.
    const bool details = style == vsReport;
    horizontalHeader()->setVisible(details);
    for (int column = colSize; column <= colType; ++column)
        if (!details)
            setColumnHidden(column, true);
}

QMenu *TFtpListView::CreateViewMenu(QWidget *owner)
{
    ViewMenu = new QMenu(FtpText(QT_TRANSLATE_NOOP("visualftp", "View")), owner);
    // An action group is exclusive by default, which keeps one style checked at a time; as a child
    // of the menu it is deleted with it.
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
        // Copied for the lambda, because the rows array is gone when the action is triggered.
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
        // Sets the key and leaves its direction as it was; turning the direction is the work of
        // ColumnClick.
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
    // A click on the column of the current key turns its direction; another column brings in its
    // key with the direction it had last. Starting by name, a click on Size sorts ascending and a
    // second one descending; after a click on Name, a click on Size sorts descending again.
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
    // For more than 20000 rows this returns before the new order is in place, so row numbers read
    // right after it can still change.
    FModel->Sort(SortOrder());
}

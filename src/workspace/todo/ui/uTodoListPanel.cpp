#include "workspace/todo/ui/uTodoListPanel.h"

#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uUserName.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/todo/uGridFiles.h"
#include "workspace/todo/ui/uBugMilestoneEdit.h"
#include "workspace/todo/ui/uBugNoteEdit.h"
#include "workspace/todo/ui/uGridDateDelegate.h"
#include "workspace/todo/ui/uGridImageDelegate.h"
#include "workspace/todo/ui/uGridNoteDelegate.h"
#include "workspace/todo/ui/uGridNotePopup.h"
#include "workspace/todo/ui/uGridPickListDelegate.h"
#include "workspace/todo/ui/uGridProgressDelegate.h"
#include "workspace/todo/ui/uGridRatingDelegate.h"
#include "workspace/todo/ui/uTodoGridModel.h"
#include "workspace/todo/ui/uTodoGridView.h"
#include "workspace/todo/ui/uTodoNoteEdit.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// The columns' fixed places that new rows fill.
constexpr int kFilenameColumn = 2;
// Filename and Resources stand at 2 and 4 in both lists, so AddRows fills them without asking
// which list it has.
constexpr int kResourcesColumn = 4;
constexpr int kTodoStatusColumn = 7;

// The initial value of the date columns. AddRows replaces it with today's date, so it remains
// where the model fills up a row that came with too few cells.
const char *const kDesignedDate = "10-09-2007";

// The header arrives as source text, marked for translation in the column lists, and is translated
// here in the same context, "TMainForm". The column's name stays untranslated.
TTodoGridColumn column(const char *name, const char *header, TGridColumnKind kind, int width = 80,
                       const char *initial = "", QStringList items = {})
{
    TTodoGridColumn c;
    c.Column.Name = QLatin1String(name);
    c.Column.Header = *header ? QCoreApplication::translate("TMainForm", header) : QString();
    c.Column.DefaultValue = QLatin1String(initial);
    c.Column.Width = width;
    c.Column.Alignment =
        kind == TGridColumnKind::Image ? TGridAlignment::Center : TGridAlignment::Left;
    c.Kind = kind;
    c.Items = std::move(items);
    return c;
}

QStringList statusItems()
{
    return {TfrmConstants::Text(TMsg::lblNotStarted), QStringLiteral("Completed"),
            QStringLiteral("In progress"), QStringLiteral("Deferred")};
}

// The order is relied on elsewhere: AddRows writes to places 2, 4 and 7, CreateControls fixes the
// width of column 1, and the note window takes its width from column 0. A column put in between
// shifts them all.
QList<TTodoGridColumn> todoColumns()
{
    using K = TGridColumnKind;
    return {
        column("NxButtonColumn1", QT_TRANSLATE_NOOP("TMainForm", "Notes"), K::Notes, 200),
        column("NxComboBoxColumn1", QT_TRANSLATE_NOOP("TMainForm", "Priority"), K::Rating, 68, "0"),
        column("NxTextColumn1", QT_TRANSLATE_NOOP("TMainForm", "Filename"), K::Text),
        column("NxTextColumn2", QT_TRANSLATE_NOOP("TMainForm", "Project"), K::Text),
        column("NxTextColumn3", QT_TRANSLATE_NOOP("TMainForm", "Resources"), K::Text, 85),
        column("NxDateColumn1", QT_TRANSLATE_NOOP("TMainForm", "Start"), K::Date, 80,
               kDesignedDate),
        column("NxDateColumn2", QT_TRANSLATE_NOOP("TMainForm", "End"), K::Date, 80, kDesignedDate),
        column("NxComboBoxColumn2", QT_TRANSLATE_NOOP("TMainForm", "Status"), K::PickList, 70, "",
               statusItems()),
        column("NxProgressColumn1", QT_TRANSLATE_NOOP("TMainForm", "Progress"), K::Progress, 80,
               "0"),
        column("NxImageColumn1", QT_TRANSLATE_NOOP("TMainForm", "Delete"), K::Image, 25, "0"),
    };
}

QList<TTodoGridColumn> bugColumns()
{
    using K = TGridColumnKind;
    return {
        column("NxButtonColumn2", QT_TRANSLATE_NOOP("TMainForm", "Notes"), K::Notes, 200),
        column("NxRateColumn2", QT_TRANSLATE_NOOP("TMainForm", "Priority"), K::Rating, 68, "0"),
        column("NxTextColumn7", QT_TRANSLATE_NOOP("TMainForm", "Filename"), K::Text),
        column("NxTextColumn8", QT_TRANSLATE_NOOP("TMainForm", "Project"), K::Text),
        column("NxTextColumn9", QT_TRANSLATE_NOOP("TMainForm", "Resources"), K::Text, 85),
        column("NxDateColumn4", QT_TRANSLATE_NOOP("TMainForm", "Date"), K::Date, 80, kDesignedDate),
        column("NxComboBoxColumn5", QT_TRANSLATE_NOOP("TMainForm", "Status"), K::PickList, 80, "",
               statusItems()),
        column("NxComboBoxColumn4", QT_TRANSLATE_NOOP("TMainForm", "Resolution"), K::PickList, 80,
               "",
               {"Deferred", "Duplicate", "Fixed", "Invalid", "Not a bug", "Won't fix",
                "Works for me"}),
        column("NxComboBoxColumn6", QT_TRANSLATE_NOOP("TMainForm", "Severity"), K::PickList, 80, "",
               {"Unassigned", "Idea", "Feature Request", "Annoyance", "Content", "Trivial", "Minor",
                "Significant", "Critical"}),
        column("NxButtonColumn3", QT_TRANSLATE_NOOP("TMainForm", "Milestones"), K::Notes),
        column("NxProgressColumn3", QT_TRANSLATE_NOOP("TMainForm", "Progress"), K::Progress, 80,
               "0"),
        column("NxImageColumn2", QT_TRANSLATE_NOOP("TMainForm", "Delete"), K::Image, 25, "0"),
    };
}

QAction *listToolAction(QToolBar *bar, const char *name, const QString &caption,
                        const QString &hint, const QIcon &icon)
{
    QAction *action = bar->addAction(icon, caption);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    return action;
}

} // namespace

// Makes the model at once but leaves the widgets to a callback, so FGrid stays null until
// CreateControls has run; methods that can be called earlier test for it.
TTodoListPanel::TTodoListPanel(THost &host, TKind kind, TMainFormWorkspaceCommands *commands)
    : QObject(commands), FHost(host), FCommands(commands), FKind(kind)
{
    Model = new TTodoGridModel(
        kind == Todo ? todoColumns() : bugColumns(),
        TfrmConstants::Text(kind == Todo ? TMsg::lblDeleteTodoHint : TMsg::lblDeleteBugHint), this);
    // Any change of the rows makes them the user's list, to be written at the end.
    const auto changed = [this] { FRowsPartial = false; };
    // Replacing all rows through SetRows resets the model and emits none of these four signals, so
    // loading a file does not count as a change by the user.
    connect(Model, &QAbstractItemModel::dataChanged, this, changed);
    connect(Model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(Model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(Model, &QAbstractItemModel::rowsMoved, this, changed);
    // Told once the edit is over: the editor closing must not meet a modal message.
    connect(
        Model, &TTodoGridModel::valueRefused, this,
        [this] {
            QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(),
                                 TfrmConstants::Text(TMsg::lblTodoWrongInput));
        },
        Qt::QueuedConnection);
    // The dock window adopts this panel when the docks are made; the grid and the toolbar are
    // made when the window is first seen or the grid is asked for.
    Panel = new TDeferredPanel(host.Workbench.Window(),
                               kind == Todo ? wnd::PanelContainerTodo : wnd::PanelContainerBug,
                               [this](QWidget *panel) { CreateControls(panel); });
}

// Builds the grid and toolbar, then gives the columns delegates by their kind. The model may
// already hold rows and a loaded layout, so the layout is applied last, when the columns and their
// resize modes are in place.
void TTodoListPanel::CreateControls(QWidget *panel)
{
    const TKind kind = FKind;
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FGrid = new TTodoGridView(Model, Panel);
    FGrid->setObjectName(kind == Todo ? wnd::TodoManager : wnd::BugManager);
    CreateToolbar();
    layout->addWidget(Toolbar);
    layout->addWidget(FGrid, 1);

    QStyle *style = Panel->style();
    for (int i = 0; i < Model->columnCount(); ++i) {
        QStyledItemDelegate *delegate = nullptr;
        switch (Model->Kind(i)) {
        case TGridColumnKind::Notes: {
            auto *notes = new TGridNoteDelegate(FGrid);
            // Column 9 of the bug list is Milestones, which has a note window of its own; the
            // other Notes columns use FNotesPopup.
            const bool milestone = kind == Bug && i == 9;
            connect(
                notes, &TGridNoteDelegate::OnButtonClick, this,
                [this, milestone](const QModelIndex &index, QWidget *editor, const QString &text) {
                    // A reference to the member, so the popup made at the first click is kept and
                    // used again for later cells.
                    TGridNotePopup *&popup = milestone ? FMilestonePopup : FNotesPopup;
                    if (!popup) {
                        if (FKind == Todo) {
                            TuTodoNoteEdit *edit = FCommands->uTodoNoteEdit();
                            popup = new TGridNotePopup(edit, edit->mTodoNotes, this);
                        } else if (!milestone) {
                            TuBugNoteEdit *edit = FCommands->uBugNoteEdit();
                            popup = new TGridNotePopup(edit, edit->mBugNotes, this);
                        } else {
                            TuBugMilestoneEdit *edit = FCommands->uBugMilestoneEdit();
                            popup = new TGridNotePopup(edit, edit->mBugMilestone, this);
                        }
                    }
                    NoteButtonClick(popup, index, editor, text);
                });
            delegate = notes;
            break;
        }
        case TGridColumnKind::Rating:
            delegate = new TGridRatingDelegate(FGrid);
            break;
        case TGridColumnKind::Date:
            delegate = new TGridDateDelegate(FGrid);
            break;
        case TGridColumnKind::PickList:
            delegate = new TGridPickListDelegate(Model->Items(i), FGrid);
            break;
        case TGridColumnKind::Progress:
            delegate = new TGridProgressDelegate(FGrid);
            break;
        case TGridColumnKind::Image:
            delegate =
                new TGridImageDelegate(style->standardIcon(QStyle::SP_DialogDiscardButton), FGrid);
            // The header shows the same icon as the cells, in place of the column's caption.
            Model->SetHeaderImage(style->standardIcon(QStyle::SP_DialogDiscardButton));
            // The delete column keeps its width: the user cannot drag its edge.
            FGrid->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Fixed);
            break;
        // Plain text needs no delegate of its own; the view's default one edits it.
        case TGridColumnKind::Text:
            break;
        }
        if (delegate)
            FGrid->setItemDelegateForColumn(i, delegate);
    }
    // Column 1 is Priority in both lists; its width cannot be dragged either.
    FGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);

    connect(FGrid, &TTodoGridView::deleteCellClicked, this, &TTodoListPanel::GridDeleteCellClick);
    // The layout the files gave, or the designed one.
    ApplyLayout();
}

// Asking for the grid makes it when it does not exist yet: Ensure leads to CreateControls through
// the callback given in the constructor.
TTodoGridView *TTodoListPanel::Grid()
{
    if (Panel)
        Panel->Ensure();
    return FGrid;
}

// Uses the same actions for both lists, with object names that differ by list. Runs from
// CreateControls after FGrid is made, and the slots connected here use FGrid without a test.
void TTodoListPanel::CreateToolbar()
{
    const bool todo = FKind == Todo;
    Toolbar = new QToolBar(todo ? tr("Todo") : tr("Bug"), Panel);
    Toolbar->setOrientation(Qt::Vertical);
    Toolbar->setIconSize(QSize(16, 16));
    QStyle *style = Panel->style();
    // The bug list's first two hints read as the todo list's.
    btnInsert = listToolAction(Toolbar, todo ? cmd::btnTodoInsert : cmd::btnBugInsert,
                               todo ? tr("Insert todo item") : tr("Insert bug item"),
                               tr("Insert todo item"), style->standardIcon(QStyle::SP_FileIcon));
    btnDelete =
        listToolAction(Toolbar, todo ? cmd::btnTodoDelete : cmd::btnBugDelete,
                       todo ? tr("Delete todo item") : tr("Delete bug item"),
                       tr("Delete todo item"), style->standardIcon(QStyle::SP_DialogDiscardButton));
    Toolbar->addSeparator();
    btnMoveUp =
        listToolAction(Toolbar, todo ? cmd::btnTodoMoveUp : cmd::btnBugMoveUp, tr("Move up"),
                       tr("Move up"), style->standardIcon(QStyle::SP_ArrowUp));
    btnMoveDown =
        listToolAction(Toolbar, todo ? cmd::btnTodoMoveDown : cmd::btnBugMoveDown, tr("Move down"),
                       tr("Move down"), style->standardIcon(QStyle::SP_ArrowDown));
    Toolbar->addSeparator();
    FileMenu = new QMenu(tr("File"), Panel);
    FileMenu->setObjectName(QLatin1String(todo ? cmd::btnTodoFile : cmd::btnBugFile));
    btnOpenFile = FileMenu->addAction(tr("Open File"));
    btnOpenFile->setObjectName(QLatin1String(todo ? cmd::btnTodoOpenFile : cmd::btnBugOpenFile));
    btnExportCsv = FileMenu->addAction(tr("Export to CSV..."));
    btnExportCsv->setObjectName(QLatin1String(todo ? cmd::btnTodoExportCsv : cmd::btnBugExportCsv));
    btnExportHtml = FileMenu->addAction(tr("Export to HTML..."));
    btnExportHtml->setObjectName(
        QLatin1String(todo ? cmd::btnTodoExportHtml : cmd::btnBugExportHtml));
    // The menu enters the toolbar through its own action, for which the toolbar makes a tool
    // button.
    QAction *file = FileMenu->menuAction();
    file->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    Toolbar->addAction(file);
    // With InstantPopup a plain press opens the menu, as the button has no action of its own to
    // run.
    if (auto *button = qobject_cast<QToolButton *>(Toolbar->widgetForAction(file)))
        button->setPopupMode(QToolButton::InstantPopup);

    // The lambda drops the checked state that triggered carries; passed on as the count, false
    // would become 0 and add no row.
    connect(btnInsert, &QAction::triggered, this, [this] { AddRows(1); });
    connect(btnDelete, &QAction::triggered, this, &TTodoListPanel::btnDeleteClick);
    connect(btnMoveUp, &QAction::triggered, this, &TTodoListPanel::btnMoveUpClick);
    connect(btnMoveDown, &QAction::triggered, this, &TTodoListPanel::btnMoveDownClick);
    connect(btnOpenFile, &QAction::triggered, this, &TTodoListPanel::btnOpenFileClick);
    connect(btnExportCsv, &QAction::triggered, this, &TTodoListPanel::btnExportCsvClick);
    connect(btnExportHtml, &QAction::triggered, this, &TTodoListPanel::btnExportHtmlClick);
}

// Adds rows at the end, starting from the columns' initial values and filled with the active
// document's name, the user's name and today's date. It works on the model, so it needs no grid.
void TTodoListPanel::AddRows(int count)
{
    const QString today = TGridDateDelegate::DateText(FToday());
    const TDocumentWindow *window = FHost.Documents.ActiveDocument();
    // Without an open document the Filename cell stays empty, and Open File then reports an error
    // for that row.
    const QString fileName = window ? window->File().FFileName : QString();
    const QString user = UserName();
    // Holds back repainting while the rows go in; it must be switched on again below or the grid
    // would stay frozen.
    if (FGrid)
        FGrid->setUpdatesEnabled(false);
    Model->AppendRows(count, [&](QStringList &row) {
        row[kFilenameColumn] = fileName;
        row[kResourcesColumn] = user;
        for (int i = 0; i < row.size(); ++i) {
            if (Model->Kind(i) == TGridColumnKind::Date)
                row[i] = today;
        }
        // New bug rows keep their empty initial status.
        if (FKind == Todo)
            row[kTodoStatusColumn] = TfrmConstants::Text(TMsg::lblNotStarted);
    });
    if (FGrid)
        FGrid->setUpdatesEnabled(true);
}

void TTodoListPanel::btnDeleteClick()
{
    const int row = FGrid->SelectedRow();
    if (row < 0)
        return;
    Model->removeRow(row);
    // Selects the row that moved into the gap, or the new last one: deleting row 2 of three gives
    // the smaller of 2 and 1. After the last remaining row this is -1, which clears the selection.
    FGrid->SelectRow(qMin(row, Model->rowCount() - 1));
    FGrid->viewport()->update();
}

void TTodoListPanel::btnMoveUpClick()
{
    const int row = FGrid->SelectedRow();
    // Covers both no selection, -1, and the first row, which has nowhere to go.
    if (row <= 0)
        return;
    // Upwards, the row to insert before is also the row's new place.
    Model->moveRow(QModelIndex(), row, QModelIndex(), row - 1);
    FGrid->SelectRow(row - 1);
}

void TTodoListPanel::btnMoveDownClick()
{
    const int row = FGrid->SelectedRow();
    if (row < 0 || row + 1 >= Model->rowCount())
        return;
    // The destination counts the moved row as still in place, so one step down is row + 2: row 1
    // goes before row 3 and ends up at 2. With row + 1 the model would refuse the move.
    Model->moveRow(QModelIndex(), row, QModelIndex(), row + 2);
    FGrid->SelectRow(row + 1);
}

// Deletes by a click on the delete mark. Unlike the toolbar's button it asks first, and it takes
// the clicked row rather than the selected one.
void TTodoListPanel::GridDeleteCellClick(int row)
{
    if (row < 0 || row >= Model->rowCount())
        return;
    if (QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(),
                             TfrmConstants::Text(TMsg::lblTodoDeleteItem),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The row may have gone while the question was open.
    if (row < Model->rowCount() &&
        Model->Table().Rows.at(row).value(Model->ImageColumn()) == QLatin1String("0"))
        Model->removeRow(row);
}

void TTodoListPanel::btnOpenFileClick()
{
    const int row = FGrid->SelectedRow();
    if (row < 0)
        return;
    const QString path = Model->Table().Rows.at(row).value(kFilenameColumn);
    // An empty name, a folder or a file that is gone falls through to the message below.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // The file's suffix goes along with the path: for "main.cpp" it is "cpp".
        FHost.Documents.OpenDocument(path, QFileInfo(path).suffix(), false);
        return;
    }
    QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                          TfrmConstants::Text(TMsg::lblFileSaveError1) + QLatin1Char(' ') + path +
                              QLatin1Char(' ') + TfrmConstants::Text(TMsg::lblFileCannotOpen));
}

// Asks for the file to export to and returns an empty string when the dialog is cancelled, which
// both exports take as a sign to do nothing.
QString TTodoListPanel::AskExportName(const QString &filter, const QString &suffix,
                                      const QString &proposed)
{
    QFileDialog dialog(FHost.Workbench.Window());
    dialog.setObjectName(QStringLiteral("SaveDialog3"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog accepts the name of an existing file without a question of its own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Added to a name typed without one: "list" becomes "list.csv" in the CSV export.
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void TTodoListPanel::btnExportCsvClick()
{
    const QString fileName =
        AskExportName(tr("CSV (*.csv)"), QStringLiteral("csv"),
                      FKind == Todo ? QStringLiteral("todo.csv") : QStringLiteral("bug.csv"));
    QString error;
    // The test for an empty name comes first, so a cancelled dialog writes nothing and shows no
    // message. The rows take the same form as in StoreFiles.
    if (!fileName.isEmpty() && !WriteBinaryFile(fileName, SaveGridRows(Model->Table()), &error))
        QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(), error);
}

void TTodoListPanel::btnExportHtmlClick()
{
    const QString fileName =
        AskExportName(tr("HTML (*.html)"), QStringLiteral("html"),
                      FKind == Todo ? QStringLiteral("todo.html") : QStringLiteral("bug.html"));
    if (fileName.isEmpty())
        return;
    // Brings the widths, order and visibility the user has set in the grid into the table before
    // it is turned into HTML.
    ReadLayout();
    // The grid's background as text of the form #rrggbb, for example #ffffff for white.
    const QString window = FGrid->palette().color(QPalette::Base).name();
    QString error;
    if (!WriteBinaryFile(fileName, GridToHtml(Model->Table(), window), &error))
        QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(), error);
}

// Opens the note window over the clicked cell; from there on the popup itself writes the text
// back.
void TTodoListPanel::NoteButtonClick(TGridNotePopup *popup, const QModelIndex &index,
                                     QWidget *editor, const QString &text)
{
    if (popup)
        popup->Show(FGrid, index, editor, text);
}

// Takes over the stored layout and rows; an empty array leaves that part of the model as it is.
// The returned text is the reason given by the reader of the rows, empty when there were none to
// read.
QString TTodoListPanel::LoadFiles(const QByteArray &ini, const QByteArray &rows)
{
    if (!ini.isEmpty()) {
        LoadGridLayout(Model->Layout(), ini);
        // A grid made later takes the layout then.
        if (FGrid)
            ApplyLayout();
    }
    if (rows.isEmpty())
        return {};
    // Reads into a copy, so the model's own rows change only through SetRows, which tells the
    // views.
    TGridTable table = Model->Table();
    const TGridRowsRead read = LoadGridRows(table, rows);
    Model->SetRows(table.Rows);
    // Rows from a damaged file are shown but marked as partial, so StoreFiles does not hand them
    // out as the whole list unless the user changes them.
    FRowsPartial = read.Damaged;
    return read.Reason;
}

void TTodoListPanel::KeepRowsFile()
{
    // From now on StoreFiles hands back no rows, until an edit, insertion, removal or move in the
    // model clears the mark.
    FRowsPartial = true;
}

// Hands out the layout and the rows as file contents. The layout is given even when the rows are
// held back.
void TTodoListPanel::StoreFiles(QByteArray *ini, QByteArray *rows) const
{
    // Must come before the layout is saved, or changes made in the grid's header would be missing
    // from it.
    ReadLayout();
    *ini = SaveGridLayout(Model->Table());
    // An empty array stands for rows that are partial and must not take the place of the stored
    // ones.
    if (FRowsPartial)
        rows->clear();
    else
        *rows = SaveGridRows(Model->Table());
}

// Carries the table's layout over to the grid's header, the reverse of ReadLayout. FGrid must
// exist: CreateControls calls this after making it, and LoadFiles tests for it.
void TTodoListPanel::ApplyLayout()
{
    const TGridTable &table = Model->Table();
    QHeaderView *header = FGrid->horizontalHeader();
    for (int i = 0; i < table.Columns.size(); ++i) {
        const TGridColumn &c = table.Columns.at(i);
        FGrid->setColumnWidth(i, c.Width);
        FGrid->setColumnHidden(i, !c.Visible);
        // Shows the stored sort direction in the header without sorting; the rows stay in the
        // order they have.
        if (c.Sorted) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(i, c.Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        }
    }
    // Places are settled from left to right, since a move shifts just the sections between its two
    // ends and leaves the finished places on the left alone. For columns A B C with positions 2,
    // 0, 1 the order goes from A B C to B A C and then to B C A.
    for (int position = 0; position < table.Columns.size(); ++position) {
        for (int i = 0; i < table.Columns.size(); ++i) {
            if (table.Columns.at(i).Position == position)
                header->moveSection(header->visualIndex(i), position);
        }
    }
}

// Copies the header's state into the model's table. It can be const because the table belongs to
// the model, not to this object.
void TTodoListPanel::ReadLayout() const
{
    // A grid never made leaves the layout as it was read.
    if (!Panel || !FGrid)
        return;
    TGridTable &table = Model->Layout();
    const QHeaderView *header = FGrid->horizontalHeader();
    for (int i = 0; i < table.Columns.size(); ++i) {
        TGridColumn &c = table.Columns[i];
        c.Visible = !header->isSectionHidden(i);
        // A hidden column keeps the width it had, and so does the one that takes the room
        // the others leave.
        if (c.Visible && header->sectionResizeMode(i) != QHeaderView::Stretch)
            c.Width = header->sectionSize(i);
        // The visual place of column i, counting hidden columns too, which is what ApplyLayout
        // expects to find in Position.
        c.Position = header->visualIndex(i);
    }
}

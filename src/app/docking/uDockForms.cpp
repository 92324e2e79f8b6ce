/*
 * Builds the main window's dock windows from a fixed table and gives each one a panel to hold.
 * CreateDockForms walks the table, has NewDockForm choose the class, records the window in
 * DockWindowList, then finds or makes the panel and hands both to AdoptPanel. The overrides of the
 * special window classes then work on AdoptedPanel, looking up its controls by object name
 * whenever they run, so a panel whose controls are still missing is simply passed over.
 */
#include "app/docking/uDockForms.h"

#include "app/mainform/Main.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/uCommandNames.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QHeaderView>
#include <QMainWindow>
#include <QPointer>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Table and tree views keep their column header under different accessors, and this hides the
// difference. qobject_cast passes null through, so a failed findChild can be handed in directly
// and comes back as nullptr, as does a widget of another kind.
QHeaderView *ColumnHeader(QWidget *grid)
{
    if (auto *table = qobject_cast<QTableView *>(grid))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(grid))
        return tree->header();
    return nullptr;
}

// The column takes the room the grid's other columns leave.
void AutoSizeColumn(QWidget *panel, const char *gridName, int column)
{
    QHeaderView *header =
        panel ? ColumnHeader(panel->findChild<QWidget *>(QLatin1String(gridName))) : nullptr;
    // The count check matters because a header has no sections until its view has columns: column
    // 8 needs at least nine. With fewer, the call does nothing and a later resize can still set
    // the mode.
    if (header && column < header->count())
        header->setSectionResizeMode(column, QHeaderView::Stretch);
}

void SetControlWidth(QWidget *control, int width)
{
    if (!control)
        return;
    // A control placed by a layout keeps to its maximum width; others take it at once.
    control->setMaximumWidth(width);
    // This has to follow the new maximum, since resize is clamped to it: widening from 200 to 300
    // would stop at 200 while the old limit held. The height is left as it was.
    control->resize(width, control->height());
}

} // namespace

// --- Dock windows -------------------------------------------------------------------------------

void TfrmDockCodeLibraries::FormResize()
{
    if (!AdoptedPanel)
        return;
    // A window 300 wide gives controls of 288; one narrower than 12 gives 0 rather than a negative
    // width.
    const int width = qMax(0, this->width() - 12);
    SetControlWidth(AdoptedPanel->findChild<QWidget *>(wnd::edtCodeLibSearch), width);
    SetControlWidth(AdoptedPanel->findChild<QWidget *>(wnd::cb_lib_selector), width);
}

void TfrmDockCodeLibraries::CreateContent()
{
    // The base call goes first because FormResize looks the controls up by name and skips those it
    // cannot find.
    TfrmDockBase::CreateContent();
    FormResize();
}

void TfrmDockDB::showEvent(QShowEvent *event)
{
    // Marks that a show event is being handled, so that content created inside the base call does
    // not open the page from CreateContent as well. It must be cleared straight afterwards, or a
    // tab brought forward later would stay without its page.
    FInShowEvent = true;
    TfrmDockBase::showEvent(event);
    FInShowEvent = false;
}

void TfrmDockDB::CreateContent()
{
    TfrmDockBase::CreateContent();
    // A tab brought to the front for the first time shows its page now; a window seen as it is
    // shown shows it from FormShow, and a command that needs the browser opens its own page.
    if (!FInShowEvent && isVisible())
        showLastPage();
}

void TfrmDockDB::FormShow()
{
    // Before the content exists there is nothing to show the page in; CreateContent covers the
    // case where it is made later.
    if (ContentCreated())
        showLastPage();
}

void TfrmDockDB::showLastPage()
{
    // The tool service is reached through the main form, so a window whose parent is not a
    // TMainForm, or that has no panel, does nothing here.
    auto *form = qobject_cast<TMainForm *>(parentWidget());
    if (!form || !AdoptedPanel)
        return;
    form->Host().Tools->ShowLastDatabasePage(AdoptedPanel);
}

void TfrmDockTodo::PanelResize()
{
    PanelContainerTodoResize(AdoptedPanel);
}

void TfrmDockBug::PanelResize()
{
    PanelContainerBugResize(AdoptedPanel);
}

void TfrmDockDebugTidy::PanelResize()
{
    PanelContainerDebugTidyResize(AdoptedPanel);
}

// Names are compared exactly, case included. A new subclass needs a branch here as well as a table
// row; otherwise the window is built as a plain TfrmDockBase and its overrides never run.
TfrmDockBase *NewDockForm(const QString &className, const QString &componentName,
                          const QString &caption, QMainWindow *mainWindow)
{
    if (className == QLatin1String("TfrmDockCodeLibraries"))
        return new TfrmDockCodeLibraries(className, componentName, caption, mainWindow);
    if (className == QLatin1String("TfrmDockDB"))
        return new TfrmDockDB(className, componentName, caption, mainWindow);
    if (className == QLatin1String("TfrmDockTodo"))
        return new TfrmDockTodo(className, componentName, caption, mainWindow);
    if (className == QLatin1String("TfrmDockBug"))
        return new TfrmDockBug(className, componentName, caption, mainWindow);
    if (className == QLatin1String("TfrmDockDebugTidy"))
        return new TfrmDockDebugTidy(className, componentName, caption, mainWindow);
    return new TfrmDockBase(className, componentName, caption, mainWindow);
}

// --- Hosted panels ------------------------------------------------------------------------------

QWidget *CreateHostedPanel(QMainWindow *mainWindow, const QString &panelName)
{
    auto *panel = new QWidget(mainWindow);
    // CreateDockForms looks panels up by this object name among the main window's direct children,
    // which is why the parent is the main window itself.
    panel->setObjectName(panelName);
    // Hidden at once, because a child widget without a place in a layout would otherwise appear
    // over the main window's corner when that is shown.
    panel->hide();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// --- Resize handlers of the hosted panels -------------------------------------------------------

void PanelContainerTodoResize(QWidget *panel)
{
    // Columns count from 0, so this is the ninth. Once set, the stretch mode persists and
    // repeating the call is harmless.
    AutoSizeColumn(panel, wnd::TodoManager, 8);
}

void PanelContainerBugResize(QWidget *panel)
{
    AutoSizeColumn(panel, wnd::BugManager, 10);
}

void PanelContainerDebugTidyResize(QWidget *panel)
{
    auto *list = panel ? panel->findChild<QTreeView *>(wnd::lv_tidy_msg) : nullptr;
    // Unlike the stretched grids, this sets a plain width that does not follow the list, so it has
    // to be repeated on each resize: a list 400 wide gets a column of 400.
    if (list)
        list->setColumnWidth(0, list->width());
}

namespace {

// One dock window: the class NewDockForm matches, the object name that stored layouts refer to,
// the untranslated caption and the object name of its panel.
struct DockFormRow
{
    const char *className;
    const char *componentName;
    const char *caption;
    const char *panel;
};

// Row order is the order of creation and of DockWindowList. Captions are only marked for
// translation here, under the same context that TfrmDockBase::tr uses later, so the two must stay
// in step. Captions may repeat ("Projects" appears twice); component names must not, since windows
// are looked up by them.
constexpr DockFormRow kDockForms[] = {
    {"TfrmDockCodeExplorer", "frmDockCodeExplorer",
     QT_TRANSLATE_NOOP("TfrmDockBase", "PHP Code Explorer"), wnd::PanelContainerDocBrowser},
    {"TfrmDockCodeLibraries", "frmDockCodeLibraries",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Code Libraries"), "PanelContainerCodeLib"},
    {"TfrmDockCodeSnippets", "frmDockCodeSnippets",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Code Snippets"), "PanelContainerCodeSnippets"},
    {"TfrmDockFileBrowser", "frmDockFileBrowser", QT_TRANSLATE_NOOP("TfrmDockBase", "File Browser"),
     "TaskPanelMainBrowser"},
    {"TfrmDockProjects", "frmDockProjects", QT_TRANSLATE_NOOP("TfrmDockBase", "Projects"),
     "PanelContainerProject"},
    {"TfrmDockTemplates", "frmDockTemplates", QT_TRANSLATE_NOOP("TfrmDockBase", "Templates"),
     "PanelContainerTemplates"},
    {"TfrmDockDatabaseConnections", "frmDockDatabaseConnections",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Database Connections"),
     wnd::PanelContainerDatabaseConnections},
    {"TfrmDockDB", wnd::frmDockDB_1, QT_TRANSLATE_NOOP("TfrmDockBase", "Database Management"),
     wnd::PanelContainerDB},
    {"TfrmDockFTP", "frmDockFTP_1", QT_TRANSLATE_NOOP("TfrmDockBase", "FTP"), "PanelContainerFTP"},
    {"TfrmDockTodo", "frmDockTodo_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Todo"),
     "PanelContainerTodo"},
    {"TfrmDockBug", "frmDockBug_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Bug"), "PanelContainerBug"},
    {"TfrmDockDebugPHP", "frmDockDebugPHP_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Messages :: PHP"),
     "PanelContainerDebugPHP"},
    {"TfrmDockDebugPHPdoc", "frmDockDebugPHPdoc_1",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Messages :: phpDocumentor"), "PanelContainerDebugPHPdoc"},
    {"TfrmDockDebugTidy", "frmDockDebugTidy",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Messages :: HTML Tidy"), "PanelContainerDebugTidy"},
    {"TfrmDockHelp", "frmDockHelp_1", QT_TRANSLATE_NOOP("TfrmDockBase", "PHP Manual"),
     "PanelContainerHelp"},
    {"TfrmDockProjectOverview", "frmDockProjectOverview_1",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Projects"), "PanelContainerProjectOverview"},
    {"TfrmDockFileSnapShots", "frmDockFileSnapShots_1",
     QT_TRANSLATE_NOOP("TfrmDockBase", "File Browser - Snapshots"), "PanelContainerFileSnapshots"},
    {"TfrmDockInlineTodo", "frmDockInlineTodo_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Inline Todo"),
     wnd::PanelContainerInlineTodo},
    {"TfrmDockInlineBug", "frmDockInlineBug_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Inline Bug"),
     wnd::PanelContainerInlineBug},
};

} // namespace

void CreateDockForms(QMainWindow *mainWindow)
{
    for (const DockFormRow &row : kDockForms) {
        TfrmDockBase *window =
            NewDockForm(QString::fromLatin1(row.className), QString::fromLatin1(row.componentName),
                        TfrmDockBase::tr(row.caption), mainWindow);
        DockWindowList.append(window);
        const QString panelName = QString::fromLatin1(row.panel);
        // Only direct children are searched, so a panel nested deeper is not found and an empty
        // one is made in its place. Panels that features build themselves therefore have to exist
        // before this runs.
        QWidget *panel = mainWindow->findChild<QWidget *>(panelName, Qt::FindDirectChildrenOnly);
        if (!panel)
            panel = CreateHostedPanel(mainWindow, panelName);
        AdoptPanel(window, panel);
    }
}

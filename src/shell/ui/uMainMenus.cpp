// The main window's furniture: document area, start page, menus, toolbars, status bar and the
// first arrangement of the dockable windows.
#include "shell/ui/Main.h"

#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "debugger/ui/frmXdebugBreakpoints.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "shell/ui/uDockBaseForm.h"
#include "workspace/ui/uSearchResultsForm.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Adds an item whose object name serves as its key: CreateToolbars finds the Open action by it, so
// renaming an item here breaks such lookups without a compile error. The menu owns the action.
QAction *addMenuAction(QMenu *menu, const char *name, const QString &caption,
                       const QKeySequence &key = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

// Builds the central stack of start page and document area. It has to run before CreateMenus,
// which connects the Window items directly to FMdiArea.
void TMainForm::CreateDocumentArea()
{
    FCentral = new QStackedWidget(this);
    FCentral->setObjectName(QStringLiteral("MainClient"));

    OpstartPanel = new QWidget(FCentral);
    OpstartPanel->setObjectName(QStringLiteral("OpstartPanel"));
    auto *startLayout = new QVBoxLayout(OpstartPanel);
    auto *title = new QLabel(QStringLiteral("<h1>Tarvelo 2008</h1>"), OpstartPanel);
    title->setAlignment(Qt::AlignCenter);
    // Equal stretches above and below keep the title in the vertical middle at any window height.
    startLayout->addStretch();
    startLayout->addWidget(title);
    startLayout->addStretch();
    // A plain child widget paints no background of its own; with auto fill on, the page gets the
    // palette's Base colour.
    OpstartPanel->setAutoFillBackground(true);
    OpstartPanel->setBackgroundRole(QPalette::Base);

    FMdiArea = new QMdiArea(FCentral);
    FMdiArea->setObjectName(QStringLiteral("TabMDI"));
    FMdiArea->setViewMode(QMdiArea::TabbedView);
    FMdiArea->setTabsClosable(true);
    FMdiArea->setTabsMovable(true);
    FMdiArea->setDocumentMode(true);

    // The first page added to a QStackedWidget becomes the current one, so the start page shows
    // until something switches to the document area.
    FCentral->addWidget(OpstartPanel);
    FCentral->addWidget(FMdiArea);
    setCentralWidget(FCentral);
}

// Fills the menu bar. Edit, Search, Project, Insert, Tools and Run are created empty here, with
// names by which they can be found. The Toolbars and Tool Panels submenus are also empty until
// opened, as the aboutToShow handlers at the end rebuild them each time.
void TMainForm::CreateMenus()
{
    QMenuBar *bar = menuBar();

    QMenu *file = addMenu(bar, "MenuItemFile", tr("&File"));
    QAction *open = addMenuAction(file, "MenuItemFileOpen", tr("&Open..."), QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        // Cancel yields an empty list, so the loop then opens nothing. With several files chosen,
        // each goes through OpenDocument in turn.
        const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open"));
        for (const QString &f : files)
            OpenDocument(f);
    });
    file->addSeparator();
    QAction *exit = addMenuAction(file, "MenuItemFileExit", tr("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    addMenu(bar, "MenuItemEdit", tr("&Edit"));
    addMenu(bar, "MenuItemSearch", tr("&Search"));

    Menu_View = addMenu(bar, "Menu_View", tr("Vi&ew"));
    FToolbarsMenu = Menu_View->addMenu(tr("&Toolbars"));
    FToolbarsMenu->setObjectName(QStringLiteral("MenuItemOptionsToolbars"));
    FToolPanelsMenu = Menu_View->addMenu(tr("Tool &Panels"));
    FToolPanelsMenu->setObjectName(QStringLiteral("btnViewToolPanels"));
    QMenu *ui = Menu_View->addMenu(tr("&User Interface"));
    ui->setObjectName(QStringLiteral("MenuItemUserInterface"));
    QAction *statusbar = addMenuAction(ui, "btn_view_statusbar", tr("Statusbar"));
    // The tick is set before the connection below is made, so this first setChecked does not reach
    // the status bar.
    statusbar->setCheckable(true);
    statusbar->setChecked(true);
    connect(statusbar, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    // The tick is read afresh whenever the submenu opens, since the bar can be shown or hidden by
    // other means. If that changes the tick, toggled fires and sets the bar to the state it
    // already has.
    connect(ui, &QMenu::aboutToShow, this,
            [this, statusbar] { statusbar->setChecked(statusBar()->isVisible()); });

    addMenu(bar, "MenuItemProject", tr("&Project"));
    addMenu(bar, "MenuItemInsert", tr("&Insert"));
    addMenu(bar, "MenuItemTools", tr("&Tools"));
    addMenu(bar, "MenuItemRun", tr("&Run"));
    QMenu *debug = addMenu(bar, "MenuItemDebug", tr("&Debug"));
    QMenu *tbRun = debug->addMenu(tr("Debug"));
    tbRun->setObjectName(QStringLiteral("tbRun"));
    // A disabled line that only informs; it has no handler.
    QAction *noSession = tbRun->addAction(tr("(No active session found)"));
    noSession->setEnabled(false);

    QMenu *window = addMenu(bar, "MenuItemWindow", tr("&Window"));
    connect(addMenuAction(window, "MenuItemWindowCascade", tr("&Cascade")), &QAction::triggered,
            FMdiArea, &QMdiArea::cascadeSubWindows);
    connect(addMenuAction(window, "MenuItemWindowTile", tr("&Tile")), &QAction::triggered, FMdiArea,
            &QMdiArea::tileSubWindows);
    connect(addMenuAction(window, "MenuItemWindowNext", tr("&Next")), &QAction::triggered, FMdiArea,
            &QMdiArea::activateNextSubWindow);
    connect(addMenuAction(window, "MenuItemWindowPrevious", tr("&Previous")), &QAction::triggered,
            FMdiArea, &QMdiArea::activatePreviousSubWindow);

    QMenu *help = addMenu(bar, "MenuItemHelp", tr("&Help"));
    connect(addMenuAction(help, "MenuItemHelpAbout", tr("&About")), &QAction::triggered, this,
            [this] { QMessageBox::about(this, tr("About"), QStringLiteral("Tarvelo 2008")); });

    // The Tool Panels items follow their windows' visibility whenever the submenu opens.
    connect(FToolPanelsMenu, &QMenu::aboutToShow, this, [this] {
        // clear() deletes just the actions the menu itself owns. The toggle actions belong to
        // their dock windows and survive, so they can be added again.
        FToolPanelsMenu->clear();
        // The search runs at each opening and goes through all levels of children, so dock windows
        // created after the menus are listed too. The toggle action brings its own caption and
        // tick.
        const QList<QDockWidget *> docks = findChildren<QDockWidget *>();
        for (QDockWidget *dock : docks) {
            QAction *item = dock->toggleViewAction();
            FToolPanelsMenu->addAction(item);
        }
    });
    connect(FToolbarsMenu, &QMenu::aboutToShow, this, [this] {
        FToolbarsMenu->clear();
        // This menu lists only the toolbars registered through AddUserToolbar, in the order they
        // were added.
        for (QToolBar *toolbar : std::as_const(FUserToolbars))
            FToolbarsMenu->addAction(toolbar->toggleViewAction());
    });
}

// Creates a toolbar and registers it in FUserToolbars, from which the Toolbars submenu is filled;
// one added with addToolBar alone would be missing there. The name should be unique, because
// QMainWindow identifies toolbars by object name when it saves and restores its state.
QToolBar *TMainForm::AddUserToolbar(const QString &name, const QString &caption, bool visible)
{
    QToolBar *toolbar = addToolBar(caption);
    toolbar->setObjectName(name);
    // An explicit hide lasts: showing the main window later does not bring up a toolbar hidden
    // here.
    toolbar->setVisible(visible);
    FUserToolbars.append(toolbar);
    return toolbar;
}

// Needs CreateMenus to have run, since the File toolbar borrows its button from the menu. The
// other toolbars start empty and hidden.
void TMainForm::CreateToolbars()
{
    QToolBar *standard = AddUserToolbar(QStringLiteral("ToolbarStandard"), tr("File"), true);
    // The actions are children of the menus, which are children of the bar, so the recursive
    // search reaches them. Adding the same action rather than a copy keeps handler, shortcut and
    // enabled state common to menu and toolbar.
    const QList<QAction *> fileActions = menuBar()->findChildren<QAction *>();
    for (QAction *action : fileActions) {
        if (action->objectName() == QLatin1String("MenuItemFileOpen"))
            standard->addAction(action);
    }
    AddUserToolbar(QStringLiteral("ToolbarClipboard"), tr("Clipboard"), false);
    AddUserToolbar(QStringLiteral("ToolbarSearch"), tr("Find"), false);
    AddUserToolbar(QStringLiteral("ToolbarPHP"), tr("PHP"), false);
    AddUserToolbar(QStringLiteral("tbXdebug"), tr("Debug"), false);
    AddUserToolbar(QStringLiteral("ToolbarHTML"), tr("HTML"), false);
    AddUserToolbar(QStringLiteral("ToolbarForms"), tr("Forms"), false);
    AddUserToolbar(QStringLiteral("ToolbarFormat"), tr("Format"), false);
    AddUserToolbar(QStringLiteral("ToolbarParagraph"), tr("Paragraph"), false);
    AddUserToolbar(QStringLiteral("ToolbarDeclarations"), tr("Declarations"), false);
    AddUserToolbar(QStringLiteral("ToolbarJumpHistory"), tr("Jump History"), false);
    AddUserToolbar(QStringLiteral("ToolbarLayout"), tr("Desktop Layout"), false);
    AddUserToolbar(QStringLiteral("ToolbarWin"), tr("Window"), false);
    AddUserToolbar(QStringLiteral("ToolbarBookmarks"), tr("Bookmarks"), false);
    AddUserToolbar(QStringLiteral("ToolbarWebSearch"), tr("Web"), false);
}

void TMainForm::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("Statusbar"));
    // The label's text is also data: NewPHP puts whatever it shows into the template as the
    // project. A changed wording here therefore turns up in new PHP documents.
    ProjectLabel = new QLabel(tr("No project loaded"), bar);
    ProjectLabel->setObjectName(QStringLiteral("ProjectLabel"));
    // A permanent widget sits at the right end and is not covered by temporary status messages.
    bar->addPermanentWidget(ProjectLabel);
}

// Sets the first layout in three steps: the bottom group, the right group, then everything else
// hidden. The debugger, search and syntax check windows and the three forms looked up by name must
// exist by now, as their pointers are used directly.
void TMainForm::ArrangeDockForms()
{
    // Debugger windows as one tab group at the bottom with the breakpoints in front; the code
    // explorer, projects and file browser as one tab group at the right with the explorer in front.
    const QList<QDockWidget *> bottom = {frmXdebugBreakpoints, frmXdebugCallStack,
                                         frmXdebugEvaluate, frmXdebugWatches,
                                         frmXdebugContextVariables};
    // Each window must be in a dock area before it can be tabbed with another, hence a loop of its
    // own ahead of the tabbing.
    for (QDockWidget *dock : bottom)
        addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Starts at 1 because the window at 0 is the anchor the other four are stacked on.
    for (int i = 1; i < bottom.size(); ++i)
        tabifyDockWidget(bottom.first(), bottom[i]);
    for (QDockWidget *dock : bottom)
        dock->show();
    // Raising comes last, since tabbing puts the added window on top of the anchor.
    frmXdebugBreakpoints->raise();

    TfrmDockBase *explorer = FindDockForm(QStringLiteral("frmDockCodeExplorer"));
    TfrmDockBase *projects = FindDockForm(QStringLiteral("frmDockProjects"));
    TfrmDockBase *files = FindDockForm(QStringLiteral("frmDockFileBrowser"));
    for (QDockWidget *dock : {explorer, projects, files})
        addDockWidget(Qt::RightDockWidgetArea, dock);
    tabifyDockWidget(explorer, projects);
    tabifyDockWidget(explorer, files);
    for (QDockWidget *dock : {explorer, projects, files})
        dock->show();
    explorer->raise();

    // The others start hidden, docked where they belong when first shown.
    for (TfrmDockBase *dock : std::as_const(DockWindowList)) {
        // Windows placed above already report an area and are skipped, so this loop has to follow
        // them. The test picks out those never added to the main window.
        if (dockWidgetArea(dock) == Qt::NoDockWidgetArea) {
            // Docking before hiding gives the window a place to appear in when its toggle action
            // shows it.
            addDockWidget(Qt::BottomDockWidgetArea, dock);
            dock->hide();
        }
    }
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    // These three are docked and hidden without the area test.
    for (QDockWidget *dock : {static_cast<QDockWidget *>(frmXdebugEventLog),
                              static_cast<QDockWidget *>(frmSearchResults),
                              static_cast<QDockWidget *>(frmWebSyntaxCheck)}) {
        addDockWidget(Qt::BottomDockWidgetArea, dock);
        dock->hide();
    }
}

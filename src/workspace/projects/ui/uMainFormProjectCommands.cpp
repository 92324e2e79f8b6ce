/*
 * Runs the project side of the main window: holds the projects document and the open project,
 * offers the projects in lists and a menu, and loads or unloads one on command. Opening, by
 * whatever route, ends in LoadProject, which unloads the former project, has the code manager walk
 * the new one's files and then passes its data to the debugger, lists, browser and status bar.
 * UnloadProject takes it away again, storing the debugger state first. FProjects, FProject and
 * FProjectIndex are shared by nearly all of this and have to agree. CreateCommands must come
 * before the first load or fill.
 */
#include "workspace/projects/ui/uMainFormProjectCommands.h"

#include "codeintel/WebCodeManager.h"
#include "debugger/uXdebugSessions.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uUserDataLock.h"
#include "shell/uXmlLists.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDebugService.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uFtpService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/host/uSearchService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/projects/ui/uFileBrowserPanel.h"
#include "workspace/projects/ui/uFolderBrowser.h"
#include "workspace/projects/ui/uOpenProjectFileForm.h"
#include "workspace/projects/ui/uProjectLoadDialog.h"
#include "workspace/projects/ui/uProjectManagerForm.h"
#include "workspace/projects/ui/uProjectPanel.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

// Warnings and worse are logged by default; the lower levels of this category have to be turned
// on.
Q_LOGGING_CATEGORY(lcProjects, "tarvelo.projects", QtWarningMsg)

namespace {

const QString kProjectsFile = QStringLiteral("projects.xml");

// The item hands out a copy of its font, so the changed font has to be set back. Starting from the
// item's own font keeps everything but the weight.
void setProjectItemBold(QTreeWidgetItem *item, bool bold)
{
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

void setProjectItemBold(QListWidgetItem *item, bool bold)
{
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
}

} // namespace

TMainFormProjectCommands::TMainFormProjectCommands(THost &host,
                                                   TMainFormWorkspaceCommands *workspace,
                                                   QObject *parent)
    : QObject(parent), FHost(host), FWorkspace(workspace)
{}

TMainFormProjectCommands::~TMainFormProjectCommands() = default;

// --- Creation ------------------------------------------------------------------------------------

void TMainFormProjectCommands::CreateCommands()
{
    // The load dialog and the lists are made here and nowhere else. LoadProject and
    // FillProjectLists use them without making them, so this has to run first.
    QMainWindow *window = FHost.Workbench.Window();
    ProjectLoadDialog = new TProjectLoadDialog(window);
    // Cancelling takes two steps: the manager is told to stop its walk, and the flag tells
    // LoadProject, once Execute has returned, to drop the project instead of opening it.
    connect(ProjectLoadDialog, &TProjectLoadDialog::OnCancel, this, [this] {
        if (TWebCodeManager *manager = codeManager())
            manager->CancelLoadProject();
        FProjectLoadCancelled = true;
    });
    CreateLists();
    Panel = new TProjectPanel(FHost, this);

    TCommandBinder *binder = FHost.Commands.Binder();
    auto *check = new QAction(window);
    check->setObjectName(cmd::actProjectCheck);
    binder->Bind(check, this, &TMainFormProjectCommands::actProjectCheck);
    // Every activation of a document window checks the project label again.
    connect(&FHost.Documents, &IDocuments::documentActivated, this,
            &TMainFormProjectCommands::actProjectCheck);

    auto *showFiles = new QAction(window);
    showFiles->setObjectName(cmd::actShowFiles);
    binder->Bind(showFiles, this, &TMainFormProjectCommands::actShowFiles);
    auto *showProjectFiles = new QAction(window);
    showProjectFiles->setObjectName(cmd::actShowProjectFiles);
    binder->Bind(showProjectFiles, this, &TMainFormProjectCommands::actShowProjectFiles);
    binder->On(cmd::btn_select_file, this, &TMainFormProjectCommands::actShowFiles);
    binder->On(cmd::btn_project_files, this, &TMainFormProjectCommands::actShowProjectFiles);
    binder->On(cmd::btnProjectFiles, this, &TMainFormProjectCommands::actShowProjectFiles);
    binder->On(cmd::btnProjectParse, this, &TMainFormProjectCommands::btn_reparseprojectClick);
    binder->On(cmd::btnProjectUnload, this, &TMainFormProjectCommands::btn_projectunloadClick);
    binder->On(cmd::btnProjectManager, this, &TMainFormProjectCommands::btn_project_overviewClick);
    FProjectMenu = FHost.Commands.Menu(cmd::btnProject);
    if (FProjectMenu) {
        // The projects stand first, before this separator.
        FProjectSeparator = new QAction(FProjectMenu);
        FProjectSeparator->setSeparator(true);
        FProjectSeparator->setObjectName(cmd::miProjectSeparator);
        // The separator goes before the menu's first item, so that the fixed commands stay below
        // the projects. value(0) gives null for an empty menu, where at(0) would fail.
        TDeferredMenuItems::InsertItem(
            FProjectMenu, TDeferredMenuItems::Items(FProjectMenu).value(0), FProjectSeparator);
        // The Parse and Unload items are set just before the menu shows, so that loading and
        // unloading need not keep them up to date.
        connect(FProjectMenu, &QMenu::aboutToShow, this,
                &TMainFormProjectCommands::btnProjectPopup);
    }

    TMainStatusBar *status = FHost.Workbench.StatusBar();
    status->MakeClickable(TfrmConstants::Text(TMsg::lblNoProject));
    connect(status, &TMainStatusBar::projectClicked, this,
            &TMainFormProjectCommands::ProjectLabelClick);
    connect(status, &TMainStatusBar::infoClicked, this, &TMainFormProjectCommands::InfoLabelClick);
    connect(status, &TMainStatusBar::infoHovered, this,
            &TMainFormProjectCommands::InfoLabelMouseMove);
}

void TMainFormProjectCommands::CreateLists()
{
    TCommandBinder *binder = FHost.Commands.Binder();

    // The start page's list of projects.
    QWidget *start = FHost.Workbench.StartPage();
    ListViewProjects = new QTreeWidget(start);
    ListViewProjects->setObjectName(wnd::ListViewProjects);
    ListViewProjects->setHeaderHidden(true);
    ListViewProjects->setRootIsDecorated(false);
    ListViewProjects->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewProjects->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewProjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewProjects->setContextMenuPolicy(Qt::CustomContextMenu);
    // Return and Enter on the list arrive in eventFilter, which loads the selected project.
    ListViewProjects->installEventFilter(this);
    if (auto *layout = qobject_cast<QVBoxLayout *>(start->layout())) {
        // Both widgets go in just before the layout's last item, which stays last. With 3 items
        // the label takes index 2, the count becomes 4, and the list takes index 3, right behind
        // the label.
        layout->insertWidget(layout->count() - 1, new QLabel(tr("Projects"), start));
        layout->insertWidget(layout->count() - 1, ListViewProjects, 1);
    }
    connect(ListViewProjects, &QTreeWidget::itemDoubleClicked, this, [this] {
        actProjectLoad();
        actProjectCheckError();
    });
    PopupProjects = new QMenu(ListViewProjects);
    PopupProjects->setObjectName(wnd::PopupProjects);
    FOpenProject = PopupProjects->addAction(tr("Open project"));
    FOpenProject->setObjectName(cmd::btn_projectopen);
    FCloseProject = PopupProjects->addAction(tr("Close project"));
    FCloseProject->setObjectName(cmd::btn_projectunload);
    PopupProjects->addSeparator();
    QAction *manager = PopupProjects->addAction(tr("Project manager..."));
    manager->setObjectName(cmd::btn_project_overview);
    binder->Bind(manager, this, &TMainFormProjectCommands::btn_project_overviewClick);
    PopupProjects->addAction(tr("Project files..."))->setObjectName(cmd::btn_project_files);
    binder->Bind(FOpenProject, this, &TMainFormProjectCommands::actProjectLoad);
    binder->Bind(FCloseProject, this, &TMainFormProjectCommands::btn_projectunloadClick);
    // The items are enabled for the present selection before the menu shows. popup returns at
    // once, so code placed after it could not count on the user's choice.
    connect(ListViewProjects, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupProjectsPopup();
        PopupProjects->popup(ListViewProjects->viewport()->mapToGlobal(at));
    });

    // The Projects overview dock adopts this panel when the docks are made; its list is made
    // when the dock is first seen.
    FOverviewPanel = new TDeferredPanel(FHost.Workbench.Window(),
                                        QLatin1String(wnd::PanelContainerProjectOverview),
                                        [this](QWidget *panel) { createOverview(panel); });
}

// Called by FOverviewPanel when the overview is first needed. Until then there is no list and no
// pop-up menu, which is why the methods that work on them test FOverviewList first.
void TMainFormProjectCommands::createOverview(QWidget *panel)
{
    TCommandBinder *binder = FHost.Commands.Binder();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    FOverviewList = new QListWidget(panel);
    FOverviewList->setObjectName(wnd::ListViewProjectsOverview);
    FOverviewList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FOverviewList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FOverviewList);
    connect(FOverviewList, &QListWidget::itemDoubleClicked, this, [this] {
        actProjectLoad2();
        actProjectCheckError();
    });
    PopupProjectsOverview = new QMenu(FOverviewList);
    PopupProjectsOverview->setObjectName(wnd::PopupProjectsOverview);
    FOpenProjectOverview = PopupProjectsOverview->addAction(tr("Open Project"));
    FOpenProjectOverview->setObjectName(cmd::btn_projectoverviewopen);
    QAction *overviewManager = PopupProjectsOverview->addAction(tr("Project Manager..."));
    overviewManager->setObjectName(cmd::TBXItem182);
    binder->Bind(overviewManager, this, &TMainFormProjectCommands::btn_project_overviewClick);
    binder->Bind(FOpenProjectOverview, this, &TMainFormProjectCommands::actProjectLoad2);
    connect(FOverviewList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupProjectsOverviewPopup();
        PopupProjectsOverview->popup(FOverviewList->viewport()->mapToGlobal(at));
    });
    // Any fill made before the list existed was dropped by listOverview, so the list catches up
    // here, provided the document is loaded.
    if (FProjects)
        listOverview(projectTitles(FProjects->Projects()));
}

// The titles keep the document's order. A row in either list is therefore also the project's
// index, which loadFromList relies on.
QStringList TMainFormProjectCommands::projectTitles(const QList<IXMLProjectType> &projects)
{
    QStringList titles;
    titles.reserve(projects.size());
    for (const IXMLProjectType &project : projects)
        titles.append(project.Title());
    return titles;
}

// Asking for the list through here makes it if need be: Ensure leads to createOverview, which sets
// FOverviewList. The other methods read the field directly, so that filling the lists does not
// build a panel that has not been seen.
QListWidget *TMainFormProjectCommands::ListViewProjectsOverview()
{
    if (FOverviewPanel)
        FOverviewPanel->Ensure();
    return FOverviewList;
}

// Does nothing until the overview has been made. Bold goes by row: with FProjectIndex 2 the third
// title is bold, and with -1 none is, since the rows start at 0.
void TMainFormProjectCommands::listOverview(const QStringList &titles)
{
    if (!FOverviewList)
        return;
    FOverviewList->clear();
    const int current = FProjectIndex;
    for (int i = 0, n = int(titles.size()); i < n; ++i)
        setProjectItemBold(new QListWidgetItem(titles.at(i), FOverviewList), i == current);
}

// --- The projects document
// -------------------------------------------------------------------------

void TMainFormProjectCommands::LoadProjectsDocument()
{
    // Leaves FProjects set in each case: read from the file, or new when the file is missing or
    // cannot be read. FProject and FProjectIndex are reset at the end because they would still
    // refer to the former document.
    const QString fileName = FHost.Workbench.UserDataFolder() + kProjectsFile;
    if (QFileInfo::exists(fileName)) {
        QString error;
        FProjects = LoadProjects(fileName, &error);
        if (!FProjects) {
            qCWarning(lcProjects).noquote() << error;
            // This only chooses the wording: whether the message may promise a ".bak" copy or has
            // to say that there is none.
            const bool held = IsHeldFile(fileName);
            auto *box = new QMessageBox(
                QMessageBox::Warning, FHost.Workbench.Title(),
                tr("The projects file could not be read; the program starts without projects.") +
                    QLatin1Char(' ') +
                    (held ? tr("No copy of it could be kept, so it is left as it is until you "
                               "change the projects.")
                          : tr("The file is kept beside as it was, as a \".bak\" copy named "
                               "below.")),
                QMessageBox::Ok, FHost.Workbench.Window());
            box->setDetailedText(fileName + QLatin1Char('\n') + error);
            // The box is shown with open, which does not wait, so loading goes on behind it. No
            // pointer to it is kept; it deletes itself when closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        }
    }
    if (!FProjects) {
        FProjects = NewProjects();
        // Closing with the projects as they are now leaves a file that could not be read alone.
        NoteHeldContent(fileName, XmlDocumentFileBytes(FProjects->Document()));
    }
    // These texts are the base SaveProjectsDocument merges against, so they have to be taken
    // before anything changes the document.
    FProjectsRead = ProjectTexts(*FProjects);
    FProject = IXMLProjectType();
    FProjectIndex = -1;
}

// Writes by merging three states: the projects as read, as they are now, and the file's content at
// the moment of writing. The content found there thus takes part in the result instead of being
// overwritten unseen. With no document loaded there is nothing to write, and that counts as
// success.
bool TMainFormProjectCommands::SaveProjectsDocument(QString *error)
{
    if (!FProjects)
        return true;
    const QStringList mine = ProjectTexts(*FProjects);
    const bool written = TUserDataLock::WriteMerged(
        FHost.Workbench.UserDataFolder() + kProjectsFile,
        [this, &mine](const QByteArray *current) {
            return MergedProjectsBytes(FProjectsRead, mine, current);
        },
        error, true);
    if (written) {
        // The projects just written become the base of the next merge. After a failure the old
        // base stays, so that the unsaved changes still differ from it and are tried again.
        FProjectsRead = mine;
        return true;
    }
    if (error)
        qCWarning(lcProjects).noquote() << *error;
    return false;
}

// Null when the host has no code service. The callers test for it and carry on without a file walk
// or registered editors.
TWebCodeManager *TMainFormProjectCommands::codeManager() const
{
    return FHost.Code ? FHost.Code->CodeManager() : nullptr;
}

QStringList TMainFormProjectCommands::ActiveProjectFolders() const
{
    if (FProject.IsNull())
        return {};
    const TProjectSource source = FProject.Source();
    // The root comes first, then the library folders. Empty paths are dropped: the root
    // "/srv/shop" with the libraries "/srv/lib" and "" gives two folders, and a project without a
    // root gives just its libraries.
    QStringList folders{source.RootFolder};
    folders += source.LibraryFolders;
    folders.removeAll(QString());
    return folders;
}

// --- Loading and unloading ---------------------------------------------------------------------

void TMainFormProjectCommands::LoadProject(const IXMLProjectType &project)
{
    // Besides a null project this refuses a second load while the dialog is running; the first one
    // is then still in the middle of this method, with FProject already set but its data not yet
    // passed on.
    if (project.IsNull() || (ProjectLoadDialog && ProjectLoadDialog->Running()))
        return;
    // A view of the project, kept apart: unloading clears FProject, which may be the same one.
    const IXMLProjectType chosen = project;
    // This has to come before FProject changes, because the debugger state is saved into the
    // project that FProject names. False leaves out registering the open documents and filling the
    // lists, which happen below after the walk.
    UnloadProject(false);

    FProject = chosen;
    FProjectIndex = FProjects ? FProjects->IndexOf(chosen) : -1;
    FProjectFilter.LoadFromProject(chosen.FilterSettings());
    FProjectLoadCancelled = false;

    // The worker gets plain values: the document is read on this thread only.
    TWebCodeManager *manager = codeManager();
    const TProjectSource source = chosen.Source();
    if (manager) {
        QString error;
        // The flag set by the dialog's cancel handler is read after Execute has returned. A walk
        // that ends with an error is only logged: unless it was cancelled, the project still
        // opens, with the files the manager has by then.
        if (!ProjectLoadDialog->Execute([manager, source] { manager->LoadProject(source); },
                                        &error))
            qCWarning(lcProjects).noquote() << "project walk ended early:" << error;
    }
    if (FProjectLoadCancelled) {
        // Nothing was taken from the project yet, so nothing is written back into it.
        UnloadProject(true);
        return;
    }

    // UnloadProject cleared the manager's files and unlinked the windows, so the open documents
    // are registered again, whether or not they belong to the project.
    RegisterOpenDocuments();
    // When the same project is loaded again, UnloadProject has just stored the live breakpoints
    // and watches in it, and this reads them back.
    LoadDebuggerState(chosen);
    FillProjectLists();
    // A root that is missing (at start-up, say) leaves the views inactive, never showing the
    // file system's root in its place; they fill once it is there.
    actProjectCheckError();
    const QString title = chosen.Title();
    if (QDockWidget *dock = FHost.Workbench.DockableWindow(wnd::frmDockProjects))
        dock->setWindowTitle(TfrmConstants::Text(TMsg::lblProject) + QStringLiteral(" - ") + title);
    FHost.Workbench.StatusBar()->SetProject(title, projectHint());
    // By now FProject, the lists and the browser's active state are set, so a slot that asks this
    // object for them gets those of the new project.
    emit ProjectRootChanged(chosen.RootFolder());
    if (FHost.Ftp)
        FHost.Ftp->ProjectChanged();
    actProjectCheck();
    if (QDockWidget *dock = FHost.Workbench.DockableWindow(wnd::frmDockProjects)) {
        dock->show();
        dock->raise();
    }
    refreshSearchWindow();
}

// Takes the project away from everything LoadProject gave it to. Pass true when no load follows:
// the open documents are then registered with the manager again and the lists lose their bold
// mark. With no project open it still resets the labels and sends its signals.
void TMainFormProjectCommands::UnloadProject(bool reregister)
{
    // This stores the state in the document, not in the file. It is skipped after a cancelled
    // load, when the debugger has received nothing from FProject and would write another project's
    // breakpoints into it, and when the project manager has already had the state stored.
    if (!FProject.IsNull() && !FProjectLoadCancelled && !FDebugStateStored)
        SaveDebuggerState(FProject);
    FDebugStateStored = false;
    emit ProjectRootChanged(QString());
    FProject = IXMLProjectType();
    FProjectIndex = -1;
    FProjectFilter.Clear();
    if (TWebCodeManager *manager = codeManager())
        manager->ClearFiles();
    // ClearFiles has emptied the manager, so no window may count as linked until
    // RegisterOpenDocuments has added its file again.
    for (TDocumentWindow *window : FHost.Documents.Documents())
        window->SetCodeManagerLinked(false);
    if (reregister) {
        RegisterOpenDocuments();
        FillProjectLists();
    }
    setProjectBrowserActive(false);
    if (QDockWidget *dock = FHost.Workbench.DockableWindow(wnd::frmDockProjects))
        dock->setWindowTitle(TfrmConstants::Text(TMsg::lblNoProject));
    FHost.Workbench.StatusBar()->SetProject(TfrmConstants::Text(TMsg::lblNoProject),
                                            TfrmConstants::Text(TMsg::lblNoProject));
    if (FHost.Ftp)
        FHost.Ftp->ProjectChanged();
    actProjectCheck();
    refreshSearchWindow();
}

void TMainFormProjectCommands::RegisterOpenDocuments()
{
    TWebCodeManager *manager = codeManager();
    if (!manager)
        return;
    for (TDocumentWindow *window : FHost.Documents.Documents()) {
        manager->AddFile(window->File().FFileName);
        manager->OpenEditor(window->File().FFileName, window->EditMemo());
        window->SetCodeManagerLinked(true);
    }
    // The active editor is named last, when the loop has made its file and editor known to the
    // manager.
    if (TDocumentWindow *active = FHost.Documents.ActiveDocument())
        manager->SetActiveEditor(active->EditMemo());
}

// Copies the breakpoints field by field from the project's type into the debugger's;
// SaveDebuggerState does the reverse. Without a debug service nothing is restored, but breakpoints
// that could not be read are still reported.
void TMainFormProjectCommands::LoadDebuggerState(const IXMLProjectType &project)
{
    const TProjectDebugState state = project.DebugState();
    if (IDebugService *debug = FHost.Debug) {
        QList<TXdebugProjectBreakpoint> breakpoints;
        for (const TProjectBreakpoint &b : state.Breakpoints)
            breakpoints.append({b.FileName, b.LineNo, b.Enabled});
        if (TXdebugSessions *sessions = debug->Sessions())
            sessions->LoadFromProject(breakpoints, state.Watches);
        debug->RestoreEvaluateState(state.Evaluate, state.EvaluateHistory);
    }
    if (!state.UnreadableBreakpoints.isEmpty()) {
        // Told without waiting for an answer: the project is loading.
        constexpr int kShown = 5;
        // With 7 unreadable breakpoints the message names 5 and adds "... and 2 more", while the
        // detailed text has all 7. For a shorter list mid simply stops at its end, so 3 are shown
        // as 3.
        QStringList shown = state.UnreadableBreakpoints.mid(0, kShown);
        if (state.UnreadableBreakpoints.size() > kShown)
            shown.append(tr("... and %1 more").arg(state.UnreadableBreakpoints.size() - kShown));
        auto *box = new QMessageBox(
            QMessageBox::Warning, FHost.Workbench.Title(),
            tr("These breakpoints of the project \"%1\" could not be read, so they are not set. "
               "The project keeps them as they are.")
                    .arg(project.Title()) +
                QStringLiteral("\n\n") + shown.join(QLatin1Char('\n')),
            QMessageBox::Ok, FHost.Workbench.Window());
        box->setDetailedText(state.UnreadableBreakpoints.join(QLatin1Char('\n')));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

void TMainFormProjectCommands::SaveDebuggerState(const IXMLProjectType &project)
{
    // Starts from the state the project already holds, so that parts the debugger does not supply,
    // such as the unreadable breakpoints, go back with it. Beginning with an empty state would
    // lose them.
    TProjectDebugState state = project.DebugState();
    if (const IDebugService *debug = FHost.Debug) {
        QList<TXdebugProjectBreakpoint> breakpoints;
        if (const TXdebugSessions *sessions = debug->Sessions())
            sessions->SaveToProject(breakpoints, state.Watches);
        state.Breakpoints.clear();
        for (const TXdebugProjectBreakpoint &b : breakpoints)
            state.Breakpoints.append({b.FileName, b.LineNo, b.Enabled});
        debug->SaveEvaluateState(&state.Evaluate, &state.EvaluateHistory);
    }
    // The const reference does not prevent this: project is a handle, and the state goes into the
    // project it stands for.
    project.SetDebugState(state);
}

void TMainFormProjectCommands::refreshSearchWindow()
{
    if (FHost.Search)
        FHost.Search->RefreshSearchWindow();
}

// --- Lists
// ------------------------------------------------------------------------------------------

void TMainFormProjectCommands::FillProjectLists()
{
    // Builds the start page's list, the overview and the menu anew from the document. Rows are not
    // updated in place, so the selection goes, and pointers to earlier items must not be used
    // afterwards.
    if (!FProjects)
        return;
    const int current = FProjectIndex;
    ListViewProjects->clear();
    // One walk of the document: with thousands of projects, reading each by its index would
    // walk from the first one every time.
    const QList<IXMLProjectType> projects = FProjects->Projects();
    const QStringList titles = projectTitles(projects);
    for (int i = 0, n = int(titles.size()); i < n; ++i)
        setProjectItemBold(new QTreeWidgetItem(ListViewProjects, {titles.at(i)}), i == current);
    // The overview lists them once it is made; until then the projects document holds them.
    listOverview(titles);
    if (!FProjectMenu)
        return;
    // The project items before the separator are made anew.
    for (QAction *old : TDeferredMenuItems::Items(FProjectMenu)) {
        // The separator ends the run of project items. The fixed commands follow it and have to
        // survive the rebuild.
        if (old == FProjectSeparator)
            break;
        delete old;
    }
    QList<QAction *> items;
    items.reserve(projects.size());
    for (int i = 0, n = int(projects.size()); i < n; ++i) {
        auto *item = new QAction(titles.at(i), FProjectMenu);
        item->setCheckable(true);
        item->setChecked(projects.at(i) == FProject);
        item->setData(i);
        items.append(item);
        // No root check here: a missing root gives a project without files.
        FHost.Commands.Binder()->Bind(item, this, [this, i] {
            // The item carries an index and looks the project up when it is chosen. The count is
            // tested because the document may have become shorter since the menu was filled.
            if (FProjects && i < FProjects->Count())
                LoadProject(FProjects->Project(i));
        });
    }
    // The items go in together, right before the separator, which is where the next fill looks for
    // them to delete.
    TDeferredMenuItems::InsertItems(FProjectMenu, FProjectSeparator, items);
}

void TMainFormProjectCommands::actProjectLoad()
{
    QTreeWidgetItem *item = ListViewProjects->currentItem();
    // Current and selected are separate states in Qt: a row stays current after clearSelection.
    // Requiring both means that nothing loads when no row is marked, and
    // actFindRecentProjectExecute depends on that.
    if (!item || !item->isSelected())
        return;
    // The start page names the missing folder in the fixed words.
    loadFromList(ListViewProjects->indexOfTopLevelItem(item),
                 QStringLiteral("The project directory does not exist!"));
}

void TMainFormProjectCommands::actProjectLoad2()
{
    const QListWidgetItem *item = FOverviewList ? FOverviewList->currentItem() : nullptr;
    if (!item || !item->isSelected())
        return;
    loadFromList(FOverviewList->row(item), TfrmConstants::Text(TMsg::lblProjectDoNotExits));
}

// Both lists end here, with the row as the project's index. Unlike the menu, they insist on a root
// folder that exists: if it is missing, the project open until now is closed as well, and the
// message shows the path looked for.
void TMainFormProjectCommands::loadFromList(int index, const QString &missingRootText)
{
    if (!FProjects || index < 0 || index >= FProjects->Count())
        return;
    const IXMLProjectType project = FProjects->Project(index);
    const QString root = project.RootFolder();
    if (!root.isEmpty() && QFileInfo(root).isDir()) {
        LoadProject(project);
        return;
    }
    UnloadProject(true);
    QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                          missingRootText + QStringLiteral("\n\n") + root);
}

// Loads the first project in the list, but only if its title equals the one in the status bar;
// "Shop" and "shop" count as equal. Otherwise the selection stays cleared, so that actProjectLoad
// finds no selected row and returns.
void TMainFormProjectCommands::actFindRecentProjectExecute()
{
    if (!FProjects || ListViewProjects->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *first = ListViewProjects->topLevelItem(0);
    const QString title = FHost.Workbench.StatusBar()->ProjectTitle();
    ListViewProjects->clearSelection();
    if (first->text(0).compare(title, Qt::CaseInsensitive) == 0) {
        ListViewProjects->setCurrentItem(first);
        first->setSelected(true);
    }
    actProjectLoad();
}

// Parsing again is a full load of the open project. Its debugger state makes the round trip
// through the document: UnloadProject saves it and LoadDebuggerState restores it.
void TMainFormProjectCommands::btn_reparseprojectClick()
{
    if (HasProject())
        LoadProject(FProject);
}

void TMainFormProjectCommands::btn_project_overviewClick()
{
    if (!FProjects)
        return;
    // The open project's debugger state goes into its copy, so that it stays with the project
    // it came from whatever the manager opens or closes.
    const int result =
        ShowProjectManager(FHost.Workbench.Window(), &FProjects, &FProject,
                           [this](const IXMLProjectType &copy) { SaveDebuggerState(copy); });
    // The state is in the saved copy by now. FProject may name another project, and a second save
    // in UnloadProject would put the former project's breakpoints into that one.
    if (result == pmrSavedOpen || result == pmrSavedClose)
        FDebugStateStored = true;
    if (result == pmrSavedOpen)
        LoadProject(FProject);
    else if (result == pmrSavedClose)
        UnloadProject(true);
    // UnloadProject clears the flag too, but LoadProject can return before it gets there. Left
    // set, the flag would make the next unload skip its save.
    FDebugStateStored = false;
    FillProjectLists();
}

void TMainFormProjectCommands::btnProjectPopup()
{
    FHost.Commands.SetItemEnabled(cmd::btnProjectParse, HasProject());
    FHost.Commands.SetItemEnabled(cmd::btnProjectUnload, HasProject());
}

void TMainFormProjectCommands::PopupProjectsPopup()
{
    QTreeWidgetItem *item = ListViewProjects->currentItem();
    const int index = item && item->isSelected() ? ListViewProjects->indexOfTopLevelItem(item) : -1;
    // Open is offered for a selected project other than the open one. With project 2 open, row 0
    // enables it and row 2 does not. Without a selection the index is -1, which the first test
    // rules out even when FProjectIndex is 0 or more.
    FOpenProject->setEnabled(index >= 0 && index != FProjectIndex);
    FCloseProject->setEnabled(HasProject());
}

void TMainFormProjectCommands::PopupProjectsOverviewPopup()
{
    // The pop-up goes with the list.
    if (!FOverviewList)
        return;
    const QListWidgetItem *item = FOverviewList->currentItem();
    const int index = item && item->isSelected() ? FOverviewList->row(item) : -1;
    FOpenProjectOverview->setEnabled(index >= 0 && index != FProjectIndex);
}

// --- Pickers -----------------------------------------------------------------------------------

void TMainFormProjectCommands::actShowFiles()
{
    // The entries are built in the order of windows, so the chosen index fits both lists. An index
    // outside the list, such as -1, activates nothing.
    const QList<TDocumentWindow *> windows = FHost.Documents.DocumentsByActivation();
    QList<TOpenFileEntry> entries;
    for (const TDocumentWindow *window : windows)
        entries.append({window->File().FFileName, false});
    const int chosen =
        SelectOpenFile(FHost.Workbench.Window(), TfrmConstants::Text(TMsg::lblShowFiles), entries);
    if (chosen >= 0 && chosen < windows.size())
        FHost.Documents.ActivateDocument(windows.at(chosen));
}

void TMainFormProjectCommands::actShowProjectFiles()
{
    QStringList files;
    if (TWebCodeManager *manager = codeManager())
        manager->GetProjectFiles(files);
    // Sorting has to come before the entries are built, because the chosen indexes refer to the
    // entries as they were shown.
    files.sort();
    // Open files are marked by their exact name: another letter case is another file here.
    QSet<QString> open;
    for (const TDocumentWindow *window : FHost.Documents.Documents())
        open.insert(window->File().FFileName);
    QList<TOpenFileEntry> entries;
    for (const QString &file : std::as_const(files))
        entries.append({file, open.contains(file)});
    QList<int> chosen;
    if (!SelectProjectFiles(FHost.Workbench.Window(),
                            TfrmConstants::Text(TMsg::lblShowProjectFiles), entries, &chosen))
        return;
    // Several files may be chosen, and each is handed over in turn. Returning above on a refused
    // dialog leaves the open documents as they were.
    for (int index : std::as_const(chosen))
        FHost.Documents.GotoFilePosition(entries.at(index).FileName, 0, false);
}

// --- Checks and labels
// --------------------------------------------------------------------------------

void TMainFormProjectCommands::actProjectCheck()
{
    // The mark needs an open project and an active local document that belongs to the project's
    // root folder. Library folders are not considered. Since each activation of a document leads
    // here, the test is made afresh rather than stored.
    const TDocumentWindow *window = FHost.Documents.ActiveDocument();
    const bool inProject = HasProject() && window && !window->File().FIsRemote &&
                           FileBelongsToProject(window->File().FFileName, FProject.RootFolder());
    FHost.Workbench.StatusBar()->SetProjectInside(inProject);
}

// Empty until the panel and its folder browser exist, so callers need not know whether they have
// been made.
QString TMainFormProjectCommands::ProjectBrowserRoot() const
{
    const TFolderBrowser *browser = Panel ? Panel->FolderBrowser() : nullptr;
    return browser ? browser->RootPath() : QString();
}

QString TMainFormProjectCommands::FileBrowserRoot() const
{
    TFileBrowserPanel *panel = FWorkspace ? FWorkspace->FileBrowser : nullptr;
    const TFolderBrowser *browser = panel ? panel->FolderBrowser() : nullptr;
    return browser ? browser->RootPath() : QString();
}

// No value stands for both cases without a mapping, no open project and a mapping that is turned
// off, so a caller has one test to make.
std::optional<TProjectServer> TMainFormProjectCommands::PreviewServer() const
{
    if (!HasProject())
        return std::nullopt;
    const IXMLServerType server = FProject.Server();
    if (!server.MappingOn())
        return std::nullopt;
    return TProjectServer{server.Localpath(), server.Localhost(), server.Port()};
}

void TMainFormProjectCommands::actProjectCheckError()
{
    // The folder is looked up on disk at each call, so a root that has appeared since the load
    // turns the browser on. No project, or an empty root, turns it off.
    const QString root = HasProject() ? FProject.RootFolder() : QString();
    setProjectBrowserActive(!root.isEmpty() && QFileInfo(root).isDir());
}

void TMainFormProjectCommands::setProjectBrowserActive(bool active)
{
    // The signal goes out even when the value stays the same, so its slots have to accept repeats.
    FProjectBrowserActive = active;
    emit ProjectBrowserActiveChanged(active);
}

QString TMainFormProjectCommands::projectHint() const
{
    // A project "Shop" in "/srv/shop" described as "Test" gives "Shop", "/srv/shop", an empty line
    // and "Test".
    return FProject.Title() + QLatin1Char('\n') + FProject.RootFolder() + QStringLiteral("\n\n") +
           FProject.Description();
}

void TMainFormProjectCommands::ProjectLabelClick()
{
    TMainStatusBar *status = FHost.Workbench.StatusBar();
    if (!HasProject()) {
        // The project manager opens.
        if (QAction *manager = FHost.Commands.Item(cmd::btnProjectManager))
            manager->trigger();
        return;
    }
    if (status->ProjectTitle().isEmpty())
        return;
    const QString root = FProject.RootFolder();
    if (!root.isEmpty() && QFileInfo(root).isDir()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(root));
        // The hint is put together again from the project as it is now, and it replaces the blank
        // one a failed click may have left.
        status->SetProjectHint(projectHint());
        status->ShowProjectHint();
        return;
    }
    status->SetProjectHint(QString());
    // critical waits until the message is closed; only then does the project panel's command run.
    QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                          tr("The root of the project could not be found!"));
    if (QAction *panel = FHost.Commands.Item(cmd::itemTabProject))
        panel->trigger();
}

void TMainFormProjectCommands::InfoLabelClick()
{
    const TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || window->File().FIsRemote)
        return;
    // For "/srv/shop/index.php" this is "/srv/shop". A remote document has returned above, since
    // its name does not stand for a folder on this machine.
    const QString folder = QFileInfo(window->File().FFileName).absolutePath();
    if (QFileInfo(folder).isDir()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        FHost.Workbench.StatusBar()->SetInfoHint(tr("Open folder: ") + folder);
    } else {
        FHost.Workbench.StatusBar()->SetInfoHint(QString());
    }
}

void TMainFormProjectCommands::InfoLabelMouseMove()
{
    const TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    // A remote document is not skipped here, as it is on a click: its empty folder makes link
    // false, which takes off a link left by a local document.
    const QString folder =
        window->File().FIsRemote ? QString() : QFileInfo(window->File().FFileName).absolutePath();
    const bool link = !folder.isEmpty() && QFileInfo(folder).isDir();
    FHost.Workbench.StatusBar()->SetInfoLink(link ? tr("Open folder: ") + folder : QString(), link);
}

bool TMainFormProjectCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == ListViewProjects) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actProjectLoad();
            // True ends the key here, so that the tree does not act on it as well. Other keys and
            // events go on to the base class.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

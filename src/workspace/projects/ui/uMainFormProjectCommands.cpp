#include "workspace/projects/ui/uMainFormProjectCommands.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "codeintel/WebCodeManager.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/dlgConstants.h"
#include "shell/document/uFileIO.h"
#include "shell/uXmlLists.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/host/uProjectService.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"
#include "workspace/projects/ui/uOpenProjectFileForm.h"
#include "workspace/projects/ui/uProjectLoadDialog.h"
#include "workspace/projects/ui/uProjectManagerForm.h"
#include "workspace/projects/ui/uProjectPanel.h"
#include "workspace/search/ui/frmSearchReplace.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"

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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcProjects, "tarvelo.projects", QtWarningMsg)

namespace {

const QString kProjectsFile = QStringLiteral("projects.xml");

// The document windows, the one that last had the focus first.
QList<TMainChildForm *> windowOrder(const TMainForm *form)
{
    QList<TMainChildForm *> windows;
    const QList<QMdiSubWindow *> history =
        form->MDIArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (auto *window = qobject_cast<TMainChildForm *>(*it))
            windows.append(window);
    }
    return windows;
}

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

TMainFormProjectCommands::TMainFormProjectCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

TMainFormProjectCommands::~TMainFormProjectCommands() = default;

// --- Creation ------------------------------------------------------------------------------------

void TMainFormProjectCommands::CreateCommands()
{
    ProjectLoadDialog = new TProjectLoadDialog(FMainForm);
    ProjectLoadDialog->OnCancel = [this] {
        if (TWebCodeManager *manager = FMainForm->CodeManager())
            manager->CancelLoadProject();
        FProjectLoadCancelled = true;
    };
    CreateLists();
    Panel = new TProjectPanel(FMainForm, this);

    TCommandBinder *binder = FMainForm->Binder();
    auto *check = new QAction(FMainForm);
    check->setObjectName(cmd::actProjectCheck);
    binder->Bind(check, this, &TMainFormProjectCommands::actProjectCheck);
    // Every activation of a document window checks the project label again.
    connect(FMainForm->MDIArea(), &QMdiArea::subWindowActivated, this,
            &TMainFormProjectCommands::actProjectCheck);

    auto *showFiles = new QAction(FMainForm);
    showFiles->setObjectName(cmd::actShowFiles);
    binder->Bind(showFiles, this, &TMainFormProjectCommands::actShowFiles);
    auto *showProjectFiles = new QAction(FMainForm);
    showProjectFiles->setObjectName(cmd::actShowProjectFiles);
    binder->Bind(showProjectFiles, this, &TMainFormProjectCommands::actShowProjectFiles);
    binder->On(cmd::btn_select_file, this, &TMainFormProjectCommands::actShowFiles);
    binder->On(cmd::btn_project_files, this, &TMainFormProjectCommands::actShowProjectFiles);
    binder->On(cmd::btnProjectFiles, this, &TMainFormProjectCommands::actShowProjectFiles);
    binder->On(cmd::btnProjectParse, this, &TMainFormProjectCommands::btn_reparseprojectClick);
    binder->On(cmd::btnProjectUnload, this, &TMainFormProjectCommands::btn_projectunloadClick);
    binder->On(cmd::btnProjectManager, this, &TMainFormProjectCommands::btn_project_overviewClick);
    FProjectMenu = FMainForm->findChild<QMenu *>(cmd::btnProject);
    if (FProjectMenu) {
        // The projects stand first, before this separator.
        FProjectSeparator = new QAction(FProjectMenu);
        FProjectSeparator->setSeparator(true);
        FProjectSeparator->setObjectName(cmd::miProjectSeparator);
        const QList<QAction *> items = FProjectMenu->actions();
        FProjectMenu->insertAction(items.value(0), FProjectSeparator);
        connect(FProjectMenu, &QMenu::aboutToShow, this,
                &TMainFormProjectCommands::btnProjectPopup);
    }

    TMainStatusBar *status = FMainForm->MainStatusBar();
    status->MakeClickable(TfrmConstants::Text(TMsg::lblNoProject));
    connect(status, &TMainStatusBar::projectClicked, this,
            &TMainFormProjectCommands::ProjectLabelClick);
    connect(status, &TMainStatusBar::infoClicked, this, &TMainFormProjectCommands::InfoLabelClick);
    connect(status, &TMainStatusBar::infoHovered, this,
            &TMainFormProjectCommands::InfoLabelMouseMove);
}

// Previews of the current project map its files to the local web server it names.
bool TMainFormProjectCommands::ServerMapping(TServerMapping *mapping) const
{
    if (!HasProject())
        return false;
    const IXMLServerType server = Project().Server();
    if (!server.MappingOn())
        return false;
    mapping->Root = server.Localpath();
    mapping->Server = server.Localhost();
    mapping->Port = server.Port();
    return true;
}

void TMainFormProjectCommands::CreateLists()
{
    TCommandBinder *binder = FMainForm->Binder();

    // The start page's list of projects.
    QWidget *start = FMainForm->StartPage();
    ListViewProjects = new QTreeWidget(start);
    ListViewProjects->setObjectName(wnd::ListViewProjects);
    ListViewProjects->setHeaderHidden(true);
    ListViewProjects->setRootIsDecorated(false);
    ListViewProjects->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewProjects->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewProjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewProjects->setContextMenuPolicy(Qt::CustomContextMenu);
    ListViewProjects->installEventFilter(this);
    if (auto *layout = qobject_cast<QVBoxLayout *>(start->layout())) {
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
    connect(ListViewProjects, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupProjectsPopup();
        PopupProjects->popup(ListViewProjects->viewport()->mapToGlobal(at));
    });

    // The Projects overview dock adopts this panel when the docks are made; its list is made
    // when the dock is first seen.
    FOverviewPanel =
        new TDeferredPanel(FMainForm, QLatin1String(wnd::PanelContainerProjectOverview),
                           [this](QWidget *panel) { createOverview(panel); });
}

void TMainFormProjectCommands::createOverview(QWidget *panel)
{
    TCommandBinder *binder = FMainForm->Binder();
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
    if (FProjects)
        listOverview(projectTitles(FProjects->Projects()));
}

QStringList TMainFormProjectCommands::projectTitles(const QList<IXMLProjectType> &projects)
{
    QStringList titles;
    titles.reserve(projects.size());
    for (const IXMLProjectType &project : projects)
        titles.append(project.Title());
    return titles;
}

QListWidget *TMainFormProjectCommands::ListViewProjectsOverview()
{
    if (FOverviewPanel)
        FOverviewPanel->Ensure();
    return FOverviewList;
}

void TMainFormProjectCommands::listOverview(const QStringList &titles)
{
    if (!FOverviewList)
        return;
    FOverviewList->clear();
    const int current = FMainForm->ProjectIndex();
    for (int i = 0, n = int(titles.size()); i < n; ++i)
        setProjectItemBold(new QListWidgetItem(titles.at(i), FOverviewList), i == current);
}

// --- The projects document
// -------------------------------------------------------------------------

void TMainFormProjectCommands::LoadProjectsDocument()
{
    const QString fileName = TMainForm::UserDataFolder() + kProjectsFile;
    if (QFileInfo::exists(fileName)) {
        QString error;
        FProjects = LoadProjects(fileName, &error);
        if (!FProjects) {
            qCWarning(lcProjects).noquote() << error;
            const bool held = IsHeldFile(fileName);
            auto *box = new QMessageBox(
                QMessageBox::Warning, FMainForm->windowTitle(),
                tr("The projects file could not be read; the program starts without projects.") +
                    QLatin1Char(' ') +
                    (held ? tr("No copy of it could be kept, so it is left as it is until you "
                               "change the projects.")
                          : tr("The file is kept beside as it was, as a \".bak\" copy named "
                               "below.")),
                QMessageBox::Ok, FMainForm);
            box->setDetailedText(fileName + QLatin1Char('\n') + error);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        }
    }
    if (!FProjects) {
        FProjects = NewProjects();
        // Closing with the projects as they are now leaves a file that could not be read alone.
        NoteHeldContent(fileName, XmlDocumentFileBytes(FProjects->Document()));
    }
    FProject = IXMLProjectType();
    FMainForm->SetProjectIndex(-1);
}

bool TMainFormProjectCommands::SaveProjectsDocument(QString *error)
{
    if (!FProjects)
        return true;
    if (FProjects->SaveToFile(TMainForm::UserDataFolder() + kProjectsFile, error))
        return true;
    if (error)
        qCWarning(lcProjects).noquote() << *error;
    return false;
}

QStringList TMainFormProjectCommands::ActiveProjectFolders() const
{
    if (FProject.IsNull())
        return {};
    const TProjectSource source = FProject.Source();
    QStringList folders{source.RootFolder};
    folders += source.LibraryFolders;
    folders.removeAll(QString());
    return folders;
}

// --- Loading and unloading ---------------------------------------------------------------------

void TMainFormProjectCommands::LoadProject(const IXMLProjectType &project)
{
    if (project.IsNull() || (ProjectLoadDialog && ProjectLoadDialog->Running()))
        return;
    // A view of the project, kept apart: unloading clears FProject, which may be the same one.
    const IXMLProjectType chosen = project;
    UnloadProject(false);

    FProject = chosen;
    FMainForm->SetProjectIndex(FProjects ? FProjects->IndexOf(chosen) : -1);
    FProjectFilter.LoadFromProject(chosen.FilterSettings());
    FProjectLoadCancelled = false;

    // The worker gets plain values: the document is read on this thread only.
    TWebCodeManager *manager = FMainForm->CodeManager();
    const TProjectSource source = chosen.Source();
    if (manager) {
        QString error;
        if (!ProjectLoadDialog->Execute([manager, source] { manager->LoadProject(source); },
                                        &error))
            qCWarning(lcProjects).noquote() << "project walk ended early:" << error;
    }
    if (FProjectLoadCancelled) {
        // Nothing was taken from the project yet, so nothing is written back into it.
        UnloadProject(true);
        return;
    }

    RegisterOpenDocuments();
    LoadDebuggerState(chosen);
    FillProjectLists();
    // A root that is missing (at start-up, say) leaves the views inactive, never showing the
    // file system's root in its place; they fill once it is there.
    actProjectCheckError();
    const QString title = chosen.Title();
    if (QDockWidget *dock = FMainForm->DockableWindow(wnd::frmDockProjects))
        dock->setWindowTitle(TfrmConstants::Text(TMsg::lblProject) + QStringLiteral(" - ") + title);
    FMainForm->MainStatusBar()->SetProject(title, projectHint());
    emit ProjectRootChanged(chosen.RootFolder());
    if (FMainForm->FtpCommands())
        FMainForm->FtpCommands()->ProjectChanged();
    actProjectCheck();
    if (QDockWidget *dock = FMainForm->DockableWindow(wnd::frmDockProjects)) {
        dock->show();
        dock->raise();
    }
    refreshSearchWindow();
}

void TMainFormProjectCommands::UnloadProject(bool reregister)
{
    if (!FProject.IsNull() && !FProjectLoadCancelled && !FDebugStateStored)
        SaveDebuggerState(FProject);
    FDebugStateStored = false;
    emit ProjectRootChanged(QString());
    FProject = IXMLProjectType();
    FMainForm->SetProjectIndex(-1);
    FProjectFilter.Clear();
    if (TWebCodeManager *manager = FMainForm->CodeManager())
        manager->ClearFiles();
    for (TMainChildForm *window : FMainForm->Documents())
        window->SetCodeManagerLinked(false);
    if (reregister) {
        RegisterOpenDocuments();
        FillProjectLists();
    }
    setProjectBrowserActive(false);
    if (QDockWidget *dock = FMainForm->DockableWindow(wnd::frmDockProjects))
        dock->setWindowTitle(TfrmConstants::Text(TMsg::lblNoProject));
    FMainForm->MainStatusBar()->SetProject(TfrmConstants::Text(TMsg::lblNoProject),
                                           TfrmConstants::Text(TMsg::lblNoProject));
    if (FMainForm->FtpCommands())
        FMainForm->FtpCommands()->ProjectChanged();
    actProjectCheck();
    refreshSearchWindow();
}

void TMainFormProjectCommands::RegisterOpenDocuments()
{
    TWebCodeManager *manager = FMainForm->CodeManager();
    if (!manager)
        return;
    for (TMainChildForm *window : FMainForm->Documents()) {
        manager->AddFile(window->File().FFileName);
        manager->OpenEditor(window->File().FFileName, window->EditMemo());
        window->SetCodeManagerLinked(true);
    }
    if (TMainChildForm *active = FMainForm->ActiveDocument())
        manager->SetActiveEditor(active->EditMemo());
}

void TMainFormProjectCommands::LoadDebuggerState(const IXMLProjectType &project)
{
    const TProjectDebugState state = project.DebugState();
    if (TMainFormDebugCommands *debug = FMainForm->DebugCommands()) {
        QList<TXdebugProjectBreakpoint> breakpoints;
        for (const TProjectBreakpoint &b : state.Breakpoints)
            breakpoints.append({b.FileName, b.LineNo, b.Enabled});
        debug->WebXdebugServer()->GetSessions()->LoadFromProject(breakpoints, state.Watches);
    }
    if (TMainFormDebugCommands *debug = FMainForm->DebugCommands())
        debug->RestoreEvaluateState(state.Evaluate, state.EvaluateHistory);
    if (!state.UnreadableBreakpoints.isEmpty()) {
        // Told without waiting for an answer: the project is loading.
        constexpr int kShown = 5;
        QStringList shown = state.UnreadableBreakpoints.mid(0, kShown);
        if (state.UnreadableBreakpoints.size() > kShown)
            shown.append(tr("... and %1 more").arg(state.UnreadableBreakpoints.size() - kShown));
        auto *box = new QMessageBox(
            QMessageBox::Warning, FMainForm->windowTitle(),
            tr("These breakpoints of the project \"%1\" could not be read, so they are not set. "
               "The project keeps them as they are.")
                    .arg(project.Title()) +
                QStringLiteral("\n\n") + shown.join(QLatin1Char('\n')),
            QMessageBox::Ok, FMainForm);
        box->setDetailedText(state.UnreadableBreakpoints.join(QLatin1Char('\n')));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

void TMainFormProjectCommands::SaveDebuggerState(const IXMLProjectType &project)
{
    TProjectDebugState state = project.DebugState();
    if (TMainFormDebugCommands *debug = FMainForm->DebugCommands()) {
        QList<TXdebugProjectBreakpoint> breakpoints;
        debug->WebXdebugServer()->GetSessions()->SaveToProject(breakpoints, state.Watches);
        state.Breakpoints.clear();
        for (const TXdebugProjectBreakpoint &b : breakpoints)
            state.Breakpoints.append({b.FileName, b.LineNo, b.Enabled});
    }
    if (const TMainFormDebugCommands *debug = FMainForm->DebugCommands())
        debug->SaveEvaluateState(&state.Evaluate, &state.EvaluateHistory);
    project.SetDebugState(state);
}

void TMainFormProjectCommands::refreshSearchWindow()
{
    // The Find and Replace window learns whether a project is loaded when it is asked for again.
    TMainFormSearchCommands *search = FMainForm->SearchCommands();
    if (search && search->SearchWindow() && search->SearchWindow()->isVisible())
        search->acSearchReplaceExecute();
}

// --- Lists
// ------------------------------------------------------------------------------------------

void TMainFormProjectCommands::FillProjectLists()
{
    if (!FProjects)
        return;
    const int current = FMainForm->ProjectIndex();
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
    while (!FProjectMenu->actions().isEmpty() &&
           FProjectMenu->actions().first() != FProjectSeparator) {
        QAction *old = FProjectMenu->actions().first();
        FProjectMenu->removeAction(old);
        delete old;
    }
    for (int i = 0, n = int(projects.size()); i < n; ++i) {
        auto *item = new QAction(titles.at(i), FProjectMenu);
        item->setCheckable(true);
        item->setChecked(projects.at(i) == FProject);
        item->setData(i);
        FProjectMenu->insertAction(FProjectSeparator, item);
        // No root check here: a missing root gives a project without files.
        FMainForm->Binder()->Bind(item, this, [this, i] {
            if (FProjects && i < FProjects->Count())
                LoadProject(FProjects->Project(i));
        });
    }
}

void TMainFormProjectCommands::actProjectLoad()
{
    QTreeWidgetItem *item = ListViewProjects->currentItem();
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
    QMessageBox::critical(FMainForm, FMainForm->windowTitle(),
                          missingRootText + QStringLiteral("\n\n") + root);
}

void TMainFormProjectCommands::actFindRecentProjectExecute()
{
    if (!FProjects || ListViewProjects->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *first = ListViewProjects->topLevelItem(0);
    const QString title = FMainForm->MainStatusBar()->ProjectTitle();
    ListViewProjects->clearSelection();
    if (first->text(0).compare(title, Qt::CaseInsensitive) == 0) {
        ListViewProjects->setCurrentItem(first);
        first->setSelected(true);
    }
    actProjectLoad();
}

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
        ShowProjectManager(FMainForm, &FProjects, &FProject,
                           [this](const IXMLProjectType &copy) { SaveDebuggerState(copy); });
    if (result == pmrSavedOpen || result == pmrSavedClose)
        FDebugStateStored = true;
    if (result == pmrSavedOpen)
        LoadProject(FProject);
    else if (result == pmrSavedClose)
        UnloadProject(true);
    FDebugStateStored = false;
    FillProjectLists();
}

void TMainFormProjectCommands::btnProjectPopup()
{
    FMainForm->SetItemEnabled(cmd::btnProjectParse, HasProject());
    FMainForm->SetItemEnabled(cmd::btnProjectUnload, HasProject());
}

void TMainFormProjectCommands::PopupProjectsPopup()
{
    QTreeWidgetItem *item = ListViewProjects->currentItem();
    const int index = item && item->isSelected() ? ListViewProjects->indexOfTopLevelItem(item) : -1;
    FOpenProject->setEnabled(index >= 0 && index != FMainForm->ProjectIndex());
    FCloseProject->setEnabled(HasProject());
}

void TMainFormProjectCommands::PopupProjectsOverviewPopup()
{
    // The pop-up goes with the list.
    if (!FOverviewList)
        return;
    const QListWidgetItem *item = FOverviewList->currentItem();
    const int index = item && item->isSelected() ? FOverviewList->row(item) : -1;
    FOpenProjectOverview->setEnabled(index >= 0 && index != FMainForm->ProjectIndex());
}

// --- Pickers -----------------------------------------------------------------------------------

void TMainFormProjectCommands::actShowFiles()
{
    const QList<TMainChildForm *> windows = windowOrder(FMainForm);
    QList<TOpenFileEntry> entries;
    for (const TMainChildForm *window : windows)
        entries.append({window->File().FFileName, false});
    const int chosen = SelectOpenFile(FMainForm, TfrmConstants::Text(TMsg::lblShowFiles), entries);
    if (chosen >= 0 && chosen < windows.size())
        FMainForm->ActivateDocument(windows.at(chosen));
}

void TMainFormProjectCommands::actShowProjectFiles()
{
    QStringList files;
    if (TWebCodeManager *manager = FMainForm->CodeManager())
        manager->GetProjectFiles(files);
    files.sort();
    // Open files are marked by their exact name: another letter case is another file here.
    QSet<QString> open;
    for (const TMainChildForm *window : FMainForm->Documents())
        open.insert(window->File().FFileName);
    QList<TOpenFileEntry> entries;
    for (const QString &file : std::as_const(files))
        entries.append({file, open.contains(file)});
    QList<int> chosen;
    if (!SelectProjectFiles(FMainForm, TfrmConstants::Text(TMsg::lblShowProjectFiles), entries,
                            &chosen))
        return;
    for (int index : std::as_const(chosen))
        FMainForm->GotoFilePosition(entries.at(index).FileName, 0, false);
}

// --- Checks and labels
// --------------------------------------------------------------------------------

void TMainFormProjectCommands::actProjectCheck()
{
    const TMainChildForm *window = FMainForm->ActiveDocument();
    const bool inProject = HasProject() && window && !window->File().FIsRemote &&
                           FileBelongsToProject(window->File().FFileName, FProject.RootFolder());
    FMainForm->MainStatusBar()->SetProjectInside(inProject);
}

void TMainFormProjectCommands::actProjectCheckError()
{
    const QString root = HasProject() ? FProject.RootFolder() : QString();
    setProjectBrowserActive(!root.isEmpty() && QFileInfo(root).isDir());
}

void TMainFormProjectCommands::setProjectBrowserActive(bool active)
{
    FProjectBrowserActive = active;
    emit ProjectBrowserActiveChanged(active);
}

QString TMainFormProjectCommands::projectHint() const
{
    return FProject.Title() + QLatin1Char('\n') + FProject.RootFolder() + QStringLiteral("\n\n") +
           FProject.Description();
}

void TMainFormProjectCommands::ProjectLabelClick()
{
    TMainStatusBar *status = FMainForm->MainStatusBar();
    if (!HasProject()) {
        // The project manager opens.
        if (QAction *manager = FMainForm->findChild<QAction *>(cmd::btnProjectManager))
            manager->trigger();
        return;
    }
    if (status->ProjectTitle().isEmpty())
        return;
    const QString root = FProject.RootFolder();
    if (!root.isEmpty() && QFileInfo(root).isDir()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(root));
        status->SetProjectHint(projectHint());
        status->ShowProjectHint();
        return;
    }
    status->SetProjectHint(QString());
    QMessageBox::critical(FMainForm, FMainForm->windowTitle(),
                          tr("The root of the project could not be found!"));
    if (QAction *panel = FMainForm->findChild<QAction *>(cmd::itemTabProject))
        panel->trigger();
}

void TMainFormProjectCommands::InfoLabelClick()
{
    const TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window || window->File().FIsRemote)
        return;
    const QString folder = QFileInfo(window->File().FFileName).absolutePath();
    if (QFileInfo(folder).isDir()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        FMainForm->MainStatusBar()->SetInfoHint(tr("Open folder: ") + folder);
    } else {
        FMainForm->MainStatusBar()->SetInfoHint(QString());
    }
}

void TMainFormProjectCommands::InfoLabelMouseMove()
{
    const TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window)
        return;
    const QString folder =
        window->File().FIsRemote ? QString() : QFileInfo(window->File().FFileName).absolutePath();
    const bool link = !folder.isEmpty() && QFileInfo(folder).isDir();
    FMainForm->MainStatusBar()->SetInfoLink(link ? tr("Open folder: ") + folder : QString(), link);
}

bool TMainFormProjectCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == ListViewProjects) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actProjectLoad();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

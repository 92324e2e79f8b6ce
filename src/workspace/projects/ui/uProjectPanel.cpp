/*
 * Fills the project dock with a toolbar, a folder tree and a file list that follow the project
 * held by the command object. The constructor only sets up a deferred container and connects two
 * signals; createPanel makes the controls later and catches up by reading the commands' current
 * state. Code that can run before then checks made() and either does nothing or, like LoadLayout,
 * keeps its data until the controls exist. After files or folders are created or imported, the
 * views are re-read at once or through a short single-shot timer.
 */
#include "workspace/projects/ui/uProjectPanel.h"

#include "shell/dlgConstants.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/projects/uFolderOps.h"
#include "workspace/projects/ui/uFolderBrowser.h"
#include "workspace/projects/ui/uImportChooser.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/projects/ui/uNewItemMenu.h"
#include "workspace/projects/ui/uPanelFileCommands.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The object name comes from the shared command names, and the hint serves as both the action's
// text and its tooltip. The bar owns the returned action.
QAction *projectToolAction(QToolBar *bar, const char *name, const QString &hint, QIcon icon)
{
    QAction *action = bar->addAction(icon, hint);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    return action;
}

} // namespace

// The command object becomes the QObject parent and so deletes this panel, while the container
// widget belongs to the main window and can go earlier. That is why PanelContainerProject is a
// guarded pointer.
TProjectPanel::TProjectPanel(THost &host, TMainFormProjectCommands *commands)
    : QObject(commands), FHost(host), FSettings(host.Workbench.Settings()), FCommands(commands)
{
    // The Projects dock adopts this panel when the docks are made; it mostly starts as a tab
    // behind others, so its controls wait until it is seen.
    PanelContainerProject =
        new TDeferredPanel(host.Workbench.Window(), QLatin1String(wnd::PanelContainerProject),
                           [this](QWidget *panel) { createPanel(panel); });
    // Both signals can arrive before the controls exist. Their handlers return early then, and
    // nothing is lost because createPanel asks the commands for the same state.
    connect(commands, &TMainFormProjectCommands::ProjectRootChanged, this,
            &TProjectPanel::projectRootChanged);
    connect(commands, &TMainFormProjectCommands::ProjectBrowserActiveChanged, this,
            &TProjectPanel::browserActiveChanged);
}

// createPanel calls projectRootChanged, which gives up when this is false, so Filled() has to
// report true already while the fill callback runs.
bool TProjectPanel::made() const
{
    return alive() && PanelContainerProject->Filled();
}

TFolderBrowser *TProjectPanel::FolderBrowser()
{
    if (!alive())
        return nullptr;
    // Ensure() has to come first: Browser is null until createPanel has run.
    PanelContainerProject->Ensure();
    return Browser;
}

// The order matters here: controls are made first, then the signals are connected, and only then
// are the waiting layouts and the loaded project applied, since those steps use the browser, the
// actions and the label.
void TProjectPanel::createPanel(QWidget *panel)
{
    TMainFormProjectCommands *commands = FCommands;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolbarProject = new QToolBar(tr("Project"), panel);
    ToolbarProject->setObjectName(wnd::ToolbarProject);
    ToolbarProject->setIconSize(QSize(16, 16));
    QStyle *style = panel->style();
    btn_project_overview =
        projectToolAction(ToolbarProject, cmd::btn_project_overview, tr("Project manager"),
                          style->standardIcon(QStyle::SP_FileDialogDetailedView));
    ToolbarProject->addSeparator();
    btn_projectlist = projectToolAction(ToolbarProject, cmd::btn_projectlist, tr("Project files"),
                                        style->standardIcon(QStyle::SP_FileDialogListView));
    ToolbarProject->addSeparator();
    btn_project_import =
        projectToolAction(ToolbarProject, cmd::btn_project_import, tr("Import folders/files"),
                          style->standardIcon(QStyle::SP_ArrowDown));
    ToolbarProject->addSeparator();
    btn_project_open =
        projectToolAction(ToolbarProject, cmd::btn_project_open, tr("Open or insert file"),
                          style->standardIcon(QStyle::SP_DialogOpenButton));
    PopupMenuPanelProject1 = new QMenu(panel);
    PopupMenuPanelProject1->setObjectName(QStringLiteral("PopupMenuPanelProject1"));
    btn_project_insert_filename = PopupMenuPanelProject1->addAction(tr("Insert Filename (s)"));
    btn_project_insert_filename->setObjectName(cmd::btn_project_insert_filename);
    btn_project_insert_filename_full =
        PopupMenuPanelProject1->addAction(tr("Insert Filename(s) with Full Path"));
    btn_project_insert_filename_full->setObjectName(cmd::btn_project_insert_filename_full);
    btn_project_open->setMenu(PopupMenuPanelProject1);
    // With MenuButtonPopup a click on the button itself still triggers the action and opens the
    // files, and only the arrow shows the insert menu.
    if (auto *button =
            qobject_cast<QToolButton *>(ToolbarProject->widgetForAction(btn_project_open)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    ToolbarProject->addSeparator();
    btn_reparseproject =
        projectToolAction(ToolbarProject, cmd::btn_reparseproject, tr("Reparse Project"),
                          style->standardIcon(QStyle::SP_BrowserReload));
    ToolbarProject->addSeparator();
    btn_newfilefolder =
        projectToolAction(ToolbarProject, cmd::btn_newfilefolder, tr("Create a new folder"),
                          style->standardIcon(QStyle::SP_FileDialogNewFolder));
    PopupMenuProjectBrowserNew = new QMenu(panel);
    PopupMenuProjectBrowserNew->setObjectName(QStringLiteral("PopupMenuProjectBrowserNew"));
    btnProjectBrowserNewFolder = PopupMenuProjectBrowserNew->addAction(tr("New Folder..."));
    btnProjectBrowserNewFolder->setObjectName(cmd::btnProjectBrowserNewFolder);
    btnProjectBrowserNewFile = PopupMenuProjectBrowserNew->addAction(tr("New File..."));
    btnProjectBrowserNewFile->setObjectName(cmd::btnProjectBrowserNewFile);
    btn_newfilefolder->setMenu(PopupMenuProjectBrowserNew);
    // With InstantPopup a click just opens the menu and does not trigger btn_newfilefolder, so
    // only the two menu entries are connected to slots below.
    if (auto *button =
            qobject_cast<QToolButton *>(ToolbarProject->widgetForAction(btn_newfilefolder)))
        button->setPopupMode(QToolButton::InstantPopup);
    ToolbarProject->addSeparator();
    btn_projectclose =
        projectToolAction(ToolbarProject, cmd::btn_projectclose, tr("Unload Project"),
                          style->standardIcon(QStyle::SP_DialogCloseButton));
    layout->addWidget(ToolbarProject);

    ProjRootMissing = new QLabel(panel);
    ProjRootMissing->setObjectName(wnd::ProjRootMissing);
    ProjRootMissing->setWordWrap(true);
    // Plain text keeps a folder name containing markup characters, such as "<b>", from being read
    // as rich text by the label.
    ProjRootMissing->setTextFormat(Qt::PlainText);
    ProjRootMissing->setMargin(6);
    ProjRootMissing->hide();
    layout->addWidget(ProjRootMissing);

    auto *split = new QSplitter(Qt::Vertical, panel);
    split->setObjectName(QStringLiteral("splitProject"));
    FHost.Workbench.AddThemedPanel(split);
    Browser = new TFolderBrowser(split, wnd::ProjDir, wnd::ProjList);
    ProjDir = Browser->Tree;
    ProjList = Browser->List;
    split->addWidget(ProjDir);
    split->addWidget(ProjList);
    // The stretch factor gives the splitter all the height the toolbar and the note leave over.
    layout->addWidget(split, 1);
    ProjDir->setContextMenuPolicy(Qt::CustomContextMenu);
    ProjList->setContextMenuPolicy(Qt::CustomContextMenu);

    // The callback supplies the folder in which the menu creates its item, or an empty string when
    // the views are inactive, disabled or on a folder that is gone. It uses the timer created just
    // below, so it must not run before createPanel has got past that point.
    VirtualShellNewMenu2 = new TNewItemMenu(QStringLiteral("VirtualShellNewMenu2"), panel, [this] {
        if (!Browser->Active() || !ProjDir->isEnabled())
            return QString();
        TimerProjectNewFolder->start();
        const QString folder = Browser->ListFolder();
        return QFileInfo(folder).isDir() ? folder : QString();
    });
    TimerProjectNewFolder = new QTimer(this);
    TimerProjectNewFolder->setObjectName(QStringLiteral("TimerProjectNewFolder"));
    TimerProjectNewFolder->setInterval(500);
    // Calling start() on a running timer restarts its 500 ms. If the menu callback starts it at 0
    // ms and the created item starts it again at 300 ms, the views are re-read once, at 800 ms.
    TimerProjectNewFolder->setSingleShot(true);

    // The first three are switched on by projectRootChanged when a project is loaded;
    // btn_project_open instead follows the list's selection through ProjListChange.
    for (QAction *action :
         {btn_project_import, btn_reparseproject, btn_newfilefolder, btn_project_open})
        action->setEnabled(false);

    connect(btn_project_overview, &QAction::triggered, commands,
            &TMainFormProjectCommands::btn_project_overviewClick);
    connect(btn_projectlist, &QAction::triggered, commands,
            &TMainFormProjectCommands::actShowProjectFiles);
    connect(btn_project_import, &QAction::triggered, this, &TProjectPanel::btn_project_importClick);
    connect(btn_project_open, &QAction::triggered, this, &TProjectPanel::btn_project_openClick);
    connect(PopupMenuPanelProject1, &QMenu::aboutToShow, this,
            &TProjectPanel::PopupMenuPanelProject1Popup);
    connect(btn_project_insert_filename, &QAction::triggered, this,
            &TProjectPanel::btn_project_insert_filenameClick);
    connect(btn_project_insert_filename_full, &QAction::triggered, this,
            &TProjectPanel::btn_project_insert_filename_fullClick);
    connect(btn_reparseproject, &QAction::triggered, commands,
            &TMainFormProjectCommands::btn_reparseprojectClick);
    connect(btnProjectBrowserNewFolder, &QAction::triggered, this,
            &TProjectPanel::aCreateFolderProject);
    connect(btnProjectBrowserNewFile, &QAction::triggered, this,
            &TProjectPanel::aCreateFileProject);
    connect(btn_projectclose, &QAction::triggered, commands,
            &TMainFormProjectCommands::btn_projectunloadClick);

    connect(Browser, &TFolderBrowser::ListSelectionChanged, this, &TProjectPanel::ProjListChange);
    // Activation opens the whole selection, not just the activated item, because it goes through
    // the same slot as the toolbar button.
    connect(Browser, &TFolderBrowser::ListActivated, this, [this] {
        if (Browser->Active() && !Browser->SelectedPaths().isEmpty())
            btn_project_openClick();
    });
    connect(Browser, &TFolderBrowser::HeaderClicked, this, &TProjectPanel::actSaveProjList);
    // A change of folder keeps the sort the user chose, while the panel is in view.
    Browser->SetKeepSortAcrossFolders([this] {
        const QDockWidget *dock = FHost.Workbench.DockableWindow(wnd::frmDockProjects);
        return dock && dock->isVisible() && ProjDir->isEnabled();
    });
    connect(Browser, &TFolderBrowser::ChangeNotify, commands,
            &TMainFormProjectCommands::actProjectCheckError);
    connect(ProjList, &QWidget::customContextMenuRequested, this, &TProjectPanel::showListPopup);
    connect(ProjDir, &QWidget::customContextMenuRequested, this, &TProjectPanel::showTreePopup);

    connect(VirtualShellNewMenu2, &TNewItemMenu::OnAfterFileCreate, this,
            &TProjectPanel::VirtualShellNewMenu2AfterFileCreate);
    connect(TimerProjectNewFolder, &QTimer::timeout, this,
            &TProjectPanel::TimerProjectNewFolderTimer);

    // What came before the controls: the layouts read at start, then the project loaded (its
    // browser made active before its root is shown, as loading does).
    if (!FLayoutWaiting.isNull())
        Browser->LoadLayouts(std::exchange(FLayoutWaiting, QByteArray()));
    if (commands->HasProject()) {
        Browser->SetActive(commands->ProjectBrowserActive());
        projectRootChanged(commands->Project().RootFolder());
    }
}

// Activity is what tells an existing root from a missing one in showRootState, so the note is
// updated along with it.
void TProjectPanel::browserActiveChanged(bool active)
{
    if (!made())
        return;
    Browser->SetActive(active);
    showRootState();
}

// A root that is set while the browser is inactive counts as missing; with no project the root is
// empty and the note stays hidden. Browser and the label are used unchecked, so callers must have
// made sure of made().
void TProjectPanel::showRootState()
{
    const QString root = FCommands->HasProject() ? FCommands->Project().RootFolder() : QString();
    const bool missing = !root.isEmpty() && !Browser->Active();
    if (missing)
        ProjRootMissing->setText(TfrmConstants::Text(TMsg::lblProjectDoNotExits) +
                                 QLatin1Char('\n') + root);
    ProjRootMissing->setVisible(missing);
}

// An empty root means that no project is loaded. Otherwise the kinds and the filter are set before
// the root and the rebuild, so the re-read already applies them.
void TProjectPanel::projectRootChanged(const QString &root)
{
    if (!made())
        return;
    const bool loaded = !root.isEmpty();
    for (QAction *action : {btn_project_import, btn_reparseproject, btn_newfilefolder})
        action->setEnabled(loaded);
    if (!loaded) {
        // Without a project both views are empty and rooted nowhere.
        Browser->SetActive(false);
        Browser->SetEnumFilter(nullptr);
        Browser->SetRootPath(QString());
        // The selection went with the root, so the open button has to be brought in line as well.
        ProjListChange();
        showRootState();
        return;
    }
    Browser->SetListKinds(TFolderBrowser::fkFiles);
    // Whether to filter at all is decided here, once per root change, but the callback fetches the
    // filter object anew for each entry. A filter that gets its first entries later therefore
    // needs another pass through this method.
    if (FCommands->ProjectFilter().HasFilters()) {
        Browser->SetEnumFilter([this](const QFileInfo &info) {
            TProjectFilterClass &filter = FCommands->ProjectFilter();
            return info.isDir() ? filter.AcceptFolder(info.fileName(), pftProjectList)
                                : filter.AcceptFile(info.fileName(), pftProjectList);
        });
    } else {
        Browser->SetEnumFilter(nullptr);
    }
    Browser->SetRootPath(root);
    // The list keeps its columns, sort and scroll position across the re-read.
    ProjList->setUpdatesEnabled(false);
    // "X" is just a temporary key: the view is taken before the rebuild, shown again after it and
    // then deleted. Updates stay off meanwhile, so the list does not paint the states in between.
    Browser->TakeView(QStringLiteral("X"));
    Browser->Rebuild();
    Browser->ShowView(QStringLiteral("X"));
    Browser->DeleteView(QStringLiteral("X"));
    ProjList->setUpdatesEnabled(true);
    // Only the first project of a run gets the stored sort; after that the flag in actLoadProjList
    // leaves the current one alone.
    actLoadProjList();
    showRootState();
}

// An empty result is how callers learn that there is nowhere to create or copy to, including when
// the chosen folder no longer exists on disk.
QString TProjectPanel::TargetFolder() const
{
    if (!made())
        return QString();
    if (!FCommands->HasProject() || !Browser->Active())
        return QString();
    const QString root = Browser->RootPath();
    const QString selected = Browser->SelectedPath();
    const QString folder = selected.isEmpty() ? root : selected;
    // Nothing is made outside the project.
    if (folder != root && !folder.startsWith(root + QLatin1Char('/')))
        return QString();
    return QFileInfo(folder).isDir() ? folder : QString();
}

// Like the click slots below, this uses the controls unchecked and may only be called once
// createPanel has made them.
void TProjectPanel::ProjListChange()
{
    btn_project_open->setEnabled(!Browser->SelectedPaths().isEmpty());
}

void TProjectPanel::showListPopup(const QPoint &at)
{
    // The "New" menu only where no item is selected.
    if (Browser->SelectedPaths().isEmpty() && Browser->Active())
        VirtualShellNewMenu2->popup(ProjList->viewport()->mapToGlobal(at));
}

// Unlike the list's popup this one ignores the selection, but it needs the project's root to exist
// on disk.
void TProjectPanel::showTreePopup(const QPoint &at)
{
    if (Browser->Active() && QFileInfo(Browser->RootPath()).isDir())
        VirtualShellNewMenu2->popup(ProjDir->viewport()->mapToGlobal(at));
}

void TProjectPanel::btn_project_openClick()
{
    OpenSelectedFiles(FHost.Documents, Browser->SelectedPaths());
}

void TProjectPanel::PopupMenuPanelProject1Popup()
{
    // Inserting names needs an open document to receive them, which is checked each time the menu
    // is about to show.
    const bool documents = !FHost.Documents.Documents().isEmpty();
    btn_project_insert_filename->setEnabled(documents);
    btn_project_insert_filename_full->setEnabled(documents);
}

// This differs from the full-path variant below only in the third argument.
void TProjectPanel::btn_project_insert_filenameClick()
{
    InsertFileNames(FHost.Documents, Browser->SelectedPaths(), false, false);
}

void TProjectPanel::btn_project_insert_filename_fullClick()
{
    InsertFileNames(FHost.Documents, Browser->SelectedPaths(), true, false);
}

void TProjectPanel::btn_project_importClick()
{
    // The target is settled before the chooser opens, so the user is not asked to pick something
    // that has nowhere to go.
    const QString target = TargetFolder();
    if (target.isEmpty())
        return;
    const QString chosen = TImportChooser::Choose(FHost.Workbench.Window());
    if (chosen.isEmpty())
        return;
    QStringList errors;
    if (!CopyIntoFolder(chosen, target, &errors))
        QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(),
                             tr("Not everything could be copied:") + QLatin1Char('\n') +
                                 errors.join(QLatin1Char('\n')));
    // The views are re-read even after a failure, because part of the selection may have been
    // copied before it.
    Browser->RefreshTree();
    Browser->Rebuild();
}

void TProjectPanel::aCreateFileProject()
{
    // A new file does not change the folder tree, so rebuilding the list is enough.
    if (AskNewFile(PanelContainerProject, TargetFolder()))
        Browser->Rebuild();
}

void TProjectPanel::aCreateFolderProject()
{
    if (!Browser->Active())
        return;
    const QString folder = AskNewFolder(PanelContainerProject, TargetFolder());
    if (folder.isEmpty())
        return;
    // The tree is re-read first so that it knows the new folder when the list is moved to it.
    Browser->RefreshTree();
    Browser->SetListFolder(folder);
}

// A new folder goes straight into name editing, and the timer then brings both views up to date.
void TProjectPanel::VirtualShellNewMenu2AfterFileCreate(const QString &path)
{
    if (QFileInfo(path).isDir())
        Browser->EditName(path);
    TimerProjectNewFolder->start();
}

void TProjectPanel::TimerProjectNewFolderTimer()
{
    TimerProjectNewFolder->stop();
    Browser->RefreshTree();
    Browser->Rebuild();
}

void TProjectPanel::actSaveProjList()
{
    if (!made())
        return;
    // The two keys must stay the same as in actLoadProjList, or the saved sort is not found again.
    Browser->SaveSort(FSettings, QStringLiteral("edtProjListSort.Text"),
                      QStringLiteral("edtProjListDirection.Text"));
}

void TProjectPanel::actLoadProjList()
{
    if (!made() || FProjListSortLoaded)
        return;
    Browser->LoadSort(FSettings, QStringLiteral("edtProjListSort.Text"),
                      QStringLiteral("edtProjListDirection.Text"));
    // The flag is set only after a load with the controls in place, so a call made too early does
    // not use up the one load.
    FProjListSortLoaded = true;
}

void TProjectPanel::LoadLayout(const QByteArray &bytes)
{
    if (!made()) {
        FLayoutWaiting = bytes;
        return;
    }
    Browser->LoadLayouts(bytes);
}

// If the controls were never made, the bytes come back unchanged, so saving does not wipe layouts
// nobody looked at. Once they were made, the waiting copy is empty, so this has to be called while
// the dock windows still exist.
QByteArray TProjectPanel::SaveLayout()
{
    if (!made())
        return FLayoutWaiting;
    return Browser->SaveLayouts();
}

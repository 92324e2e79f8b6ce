/*
 * Fills two dock panels on demand: a folder tree and file list under a toolbar, and a list of
 * named snapshots of that browser's views. The constructor makes only deferred panels;
 * createBrowser() builds the controls later and then carries out a restore or sort request that
 * came too early, noted in FRestoreWaiting and FSortWaiting. Browser holds the folder, the sort
 * and the views, and the path box FileCB echoes its list folder. Filter and sort choices go to the
 * settings, views and layouts to the session files, and the last folder to both. FSnapshotNames
 * must keep the same order as the snapshot list's rows, since deletion works by row.
 */
#include "workspace/projects/ui/uFileBrowserPanel.h"

#include "shell/dlgConstants.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/projects/uFolderOps.h"
#include "workspace/projects/ui/uFolderBrowser.h"
#include "workspace/projects/ui/uNewItemMenu.h"
#include "workspace/projects/ui/uPanelFileCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Hands back the same action, so that a call can be wrapped round addAction() and the result
// stored in one statement.
QAction *named(QAction *action, const char *name)
{
    action->setObjectName(QLatin1String(name));
    return action;
}

// Gives null when the action is not on the bar or its widget is not a tool button, which is why
// callers test the result before setting a popup mode.
QToolButton *buttonOf(QToolBar *bar, QAction *action)
{
    return qobject_cast<QToolButton *>(bar->widgetForAction(action));
}

} // namespace

// The workbench window is the Qt parent and so deletes this object. Both fill callbacks capture
// this and use members that are set only when they run, so nothing may touch Browser or
// ListBoxViews on the strength of construction alone.
TFileBrowserPanel::TFileBrowserPanel(THost &host)
    : QObject(host.Workbench.Window()), FHost(host), FSettings(host.Workbench.Settings())
{
    QMainWindow *window = host.Workbench.Window();
    // The File Browser dock adopts this panel when the docks are made; it mostly starts as a tab
    // behind others, so its controls wait until it is seen.
    TaskPanelMainBrowser = new TDeferredPanel(window, QLatin1String(wnd::TaskPanelMainBrowser),
                                              [this](QWidget *panel) { createBrowser(panel); });
    // The snapshots dock adopts this panel; its toolbar and list are made when the dock is first
    // seen or a snapshot command needs them.
    PanelContainerFileSnapshots =
        new TDeferredPanel(window, QLatin1String(wnd::PanelContainerFileSnapshots),
                           [this](QWidget *panel) { createSnapshots(panel); });
}

// Asks without creating anything, unlike FolderBrowser(). Methods that can be called before the
// dock was seen, such as Store() and TargetFolder(), test this before they use Browser.
bool TFileBrowserPanel::made() const
{
    return alive() && TaskPanelMainBrowser->Filled();
}

// Ensure() is relied on to run createBrowser() if that has not happened yet, because Browser is
// set there. The result is null once the panels are gone, so callers must check it.
TFolderBrowser *TFileBrowserPanel::FolderBrowser()
{
    if (!alive())
        return nullptr;
    TaskPanelMainBrowser->Ensure();
    return Browser;
}

// Builds the controls first, connects them next and only then applies waiting requests, because
// restoreState() uses the filter actions, the path box and Browser. The slots connected here may
// therefore take these members as set.
void TFileBrowserPanel::createBrowser(QWidget *panel)
{
    QStyle *style = FHost.Workbench.Window()->style();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    BrowserToolbar = new QToolBar(tr("File Browser"), panel);
    BrowserToolbar->setObjectName(wnd::BrowserToolbar);
    BrowserToolbar->setIconSize(QSize(16, 16));
    InsertFileBrowser =
        named(BrowserToolbar->addAction(style->standardIcon(QStyle::SP_DialogOpenButton),
                                        tr("Open or insert file")),
              cmd::InsertFileBrowser);
    // Nothing is selected at first; FileListChange() enables the action when the selection holds a
    // path.
    InsertFileBrowser->setEnabled(false);
    PopupMenuPanelFileBrowser1 = new QMenu(panel);
    PopupMenuPanelFileBrowser1->setObjectName(QStringLiteral("PopupMenuPanelFileBrowser1"));
    InsertFileBrowserFilename =
        named(PopupMenuPanelFileBrowser1->addAction(tr("Insert Filename(s)")),
              cmd::InsertFileBrowserFilename);
    InsertFileBrowserFilenameFull =
        named(PopupMenuPanelFileBrowser1->addAction(tr("Insert Filename(s) with Full Path")),
              cmd::InsertFileBrowserFilenameFull);
    InsertFileBrowser->setMenu(PopupMenuPanelFileBrowser1);
    // MenuButtonPopup keeps two targets: the button itself opens the files, its arrow shows the
    // menu that inserts their names. The other two menu buttons use InstantPopup, as their own
    // actions have no handler connected.
    if (QToolButton *button = buttonOf(BrowserToolbar, InsertFileBrowser))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    BrowserToolbar->addSeparator();

    BrowserItemOptions =
        named(BrowserToolbar->addAction(style->standardIcon(QStyle::SP_FileDialogDetailedView),
                                        tr("Options")),
              cmd::BrowserItemOptions);
    PopupMenuPanelFileBrowser2 = new QMenu(panel);
    PopupMenuPanelFileBrowser2->setObjectName(QStringLiteral("PopupMenuPanelFileBrowser2"));
    BrowserItemOptionsDesktop =
        named(PopupMenuPanelFileBrowser2->addAction(tr("Desktop")), cmd::BrowserItemOptionsDesktop);
    BrowserItemOptionsPersonal = named(PopupMenuPanelFileBrowser2->addAction(tr("Personal")),
                                       cmd::BrowserItemOptionsPersonal);
    BrowserItemOptionsDrives =
        named(PopupMenuPanelFileBrowser2->addAction(tr("Drives")), cmd::BrowserItemOptionsDrives);
    BrowserItemOptionsNetwork =
        named(PopupMenuPanelFileBrowser2->addAction(tr("Network")), cmd::BrowserItemOptionsNetwork);
    PopupMenuPanelFileBrowser2->addSeparator();
    btn_filebrowser_localhost = named(PopupMenuPanelFileBrowser2->addAction(tr("Localhost")),
                                      cmd::btn_filebrowser_localhost);
    PopupMenuPanelFileBrowser2->addSeparator();
    QMenu *filter = PopupMenuPanelFileBrowser2->addMenu(tr("Filter"));
    filter->setObjectName(QStringLiteral("BrowserItemOptionsFilter"));
    // An action group is exclusive by default, so checking one filter unchecks the other.
    auto *filters = new QActionGroup(filter);
    btn_filebrowser_filter_web =
        named(filter->addAction(tr("Web Files")), cmd::btn_filebrowser_filter_web);
    btn_filebrowser_filter_all =
        named(filter->addAction(tr("All Files")), cmd::btn_filebrowser_filter_all);
    for (QAction *action : {btn_filebrowser_filter_web, btn_filebrowser_filter_all}) {
        action->setCheckable(true);
        filters->addAction(action);
    }
    // This sets only the mark. The filter itself is installed by the click handlers, which
    // restoreState() calls, since setChecked() does not emit triggered.
    btn_filebrowser_filter_web->setChecked(true);
    BrowserItemOptions->setMenu(PopupMenuPanelFileBrowser2);
    if (QToolButton *button = buttonOf(BrowserToolbar, BrowserItemOptions))
        button->setPopupMode(QToolButton::InstantPopup);
    BrowserToolbar->addSeparator();

    TBXButton2 =
        named(BrowserToolbar->addAction(style->standardIcon(QStyle::SP_FileDialogNewFolder),
                                        tr("Create a new file/folder")),
              cmd::TBXButton2);
    PopupMenuFileBrowserNew = new QMenu(panel);
    PopupMenuFileBrowserNew->setObjectName(QStringLiteral("PopupMenuFileBrowserNew"));
    btnFileBrowserNewFolder = named(PopupMenuFileBrowserNew->addAction(tr("New Folder...")),
                                    cmd::btnFileBrowserNewFolder);
    btnFileBrowserNewFile =
        named(PopupMenuFileBrowserNew->addAction(tr("New File...")), cmd::btnFileBrowserNewFile);
    TBXButton2->setMenu(PopupMenuFileBrowserNew);
    if (QToolButton *button = buttonOf(BrowserToolbar, TBXButton2))
        button->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(BrowserToolbar);

    FileCB = new QComboBox(panel);
    FileCB->setObjectName(wnd::FileCB);
    FileCB->setEditable(true);
    // Without NoInsert, Enter would add the typed text to the drop-down list. The returnPressed
    // handler below deals with it instead.
    FileCB->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(FileCB);

    auto *split = new QSplitter(Qt::Vertical, panel);
    split->setObjectName(QStringLiteral("SplitFileBrowser"));
    Browser = new TFolderBrowser(split, wnd::FileDir, wnd::FileList);
    FileDir = Browser->Tree;
    FileList = Browser->List;
    // A vertical splitter stacks widgets in the order they are added, so the tree comes above the
    // list.
    split->addWidget(FileDir);
    split->addWidget(FileList);
    // The stretch of 1 gives spare height to the splitter, while the toolbar and path box keep
    // theirs.
    layout->addWidget(split, 1);
    Browser->SetListKinds(TFolderBrowser::fkFiles | TFolderBrowser::fkHidden);
    Browser->SetRootPath(DesktopFolder());
    FileDir->setContextMenuPolicy(Qt::CustomContextMenu);
    FileList->setContextMenuPolicy(Qt::CustomContextMenu);

    // The callback names the folder for a new item, or an empty string when the list shows no
    // existing folder. It also starts the refresh timer, which is made just below, so the menu
    // must not call it before this method has got that far.
    VirtualShellNewMenu1 = new TNewItemMenu(QStringLiteral("VirtualShellNewMenu1"), panel, [this] {
        TimerFileBrowserNewFolder->start();
        const QString folder = Browser->ListFolder();
        return QFileInfo(folder).isDir() ? folder : QString();
    });
    TimerFileBrowserNewFolder = new QTimer(this);
    TimerFileBrowserNewFolder->setObjectName(QStringLiteral("TimerFileBrowserNewFolder"));
    // Starting a running timer begins its wait again, so a burst of new items costs one refresh.
    // Starts at 0 and 300 ms give a single timeout at about 800 ms.
    TimerFileBrowserNewFolder->setInterval(500);
    TimerFileBrowserNewFolder->setSingleShot(true);

    connect(InsertFileBrowser, &QAction::triggered, this,
            &TFileBrowserPanel::InsertFileBrowserClick);
    connect(PopupMenuPanelFileBrowser1, &QMenu::aboutToShow, this,
            &TFileBrowserPanel::PopupMenuPanelFileBrowser1Popup);
    connect(InsertFileBrowserFilename, &QAction::triggered, this,
            &TFileBrowserPanel::InsertFileBrowserFilenameClick);
    connect(InsertFileBrowserFilenameFull, &QAction::triggered, this,
            &TFileBrowserPanel::InsertFileBrowserFilenameFullClick);
    connect(BrowserItemOptionsDesktop, &QAction::triggered, this,
            &TFileBrowserPanel::BrowserItemOptionsDekstopClick);
    connect(BrowserItemOptionsPersonal, &QAction::triggered, this,
            &TFileBrowserPanel::BrowserItemOptionsPersonalClick);
    connect(BrowserItemOptionsDrives, &QAction::triggered, this,
            &TFileBrowserPanel::BrowserItemOptionsDrivesClick);
    connect(BrowserItemOptionsNetwork, &QAction::triggered, this,
            &TFileBrowserPanel::BrowserItemOptionsNetworkClick);
    connect(btn_filebrowser_localhost, &QAction::triggered, this,
            &TFileBrowserPanel::btn_filebrowser_localhostClick);
    connect(PopupMenuPanelFileBrowser2, &QMenu::aboutToShow, this,
            &TFileBrowserPanel::PopupMenuPanelFileBrowser2Popup);
    connect(btn_filebrowser_filter_web, &QAction::triggered, this,
            &TFileBrowserPanel::btn_filebrowser_filter_webClick);
    connect(btn_filebrowser_filter_all, &QAction::triggered, this,
            &TFileBrowserPanel::btn_filebrowser_filter_allClick);
    connect(btnFileBrowserNewFolder, &QAction::triggered, this, &TFileBrowserPanel::aCreateFolder);
    connect(btnFileBrowserNewFile, &QAction::triggered, this, &TFileBrowserPanel::aCreateFile);
    connect(Browser, &TFolderBrowser::ListSelectionChanged, this,
            &TFileBrowserPanel::FileListChange);
    // Activating an entry does the same as the toolbar button, but an empty selection is stopped
    // here.
    connect(Browser, &TFolderBrowser::ListActivated, this, [this] {
        if (!Browser->SelectedPaths().isEmpty())
            InsertFileBrowserClick();
    });
    connect(Browser, &TFolderBrowser::TreeClicked, this, &TFileBrowserPanel::FileDirClick);
    connect(Browser, &TFolderBrowser::HeaderClicked, this, &TFileBrowserPanel::actSaveFileList);
    // The path box follows list folder changes that Browser reports, so code that only moves the
    // list need not write the box itself.
    connect(Browser, &TFolderBrowser::ListRootChanged, this,
            [this] { FileCB->setEditText(Browser->ListFolder()); });
    // A change of folder keeps the sort the user chose, while the panel is in view.
    Browser->SetKeepSortAcrossFolders([this] { return dockVisible() && FileDir->isEnabled(); });
    connect(FileCB->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // The typed path is tidied first: "/srv/www/../data/" becomes "/srv/data". If that is no
        // folder, the list stays where it is and the text is left for the user to correct.
        const QString folder = QDir::cleanPath(FileCB->currentText());
        if (QFileInfo(folder).isDir())
            Browser->SelectFolder(folder);
    });
    connect(FileList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The new-item menu belongs to the empty selection; with files selected it does not open.
        // The position comes in viewport coordinates, hence the mapping through the viewport and
        // not the list widget.
        if (Browser->SelectedPaths().isEmpty() && Browser->Active())
            VirtualShellNewMenu1->popup(FileList->viewport()->mapToGlobal(at));
    });
    connect(FileDir, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The tree needs no empty selection, only a root that still exists. The new item still
        // goes to the list's folder, which the menu's callback supplies.
        if (Browser->Active() && QFileInfo(Browser->RootPath()).isDir())
            VirtualShellNewMenu1->popup(FileDir->viewport()->mapToGlobal(at));
    });
    connect(VirtualShellNewMenu1, &TNewItemMenu::OnAfterFileCreate, this,
            [this](const QString &path) {
                // Only a new folder goes straight into name editing. The timer is started for
                // files and folders alike, so both lead to a refresh.
                if (QFileInfo(path).isDir())
                    Browser->EditName(path);
                TimerFileBrowserNewFolder->start();
            });
    connect(TimerFileBrowserNewFolder, &QTimer::timeout, this, [this] {
        TimerFileBrowserNewFolder->stop();
        // The tree is brought up to date before the list is built again.
        Browser->RefreshTree();
        Browser->Rebuild();
    });

    FHost.Workbench.AddThemedPanel(split);
    // Restore() may have been called before the controls existed and left only a flag; without
    // this step the saved state would not appear. The sort comes after it, so that it is applied
    // to the restored layouts and folder.
    if (FRestoreWaiting)
        restoreState();
    if (FSortWaiting)
        actLoadFileList();
}

// Making the browser first matters when a restore is waiting: createBrowser() then runs
// restoreState(), which fills FSnapshotNames before it is copied into the list below. The toolbar
// actions are made before ListBoxViews, and ListBoxViewsClick() depends on that order.
void TFileBrowserPanel::createSnapshots(QWidget *panel)
{
    // The snapshots' names are read with the views the browser keeps.
    FolderBrowser();
    QStyle *style = FHost.Workbench.Window()->style();
    auto *snapshots = new QVBoxLayout(panel);
    snapshots->setContentsMargins(0, 0, 0, 0);
    snapshots->setSpacing(0);
    TBXToolbar3 = new QToolBar(tr("File Browser"), panel);
    TBXToolbar3->setObjectName(wnd::TBXToolbar3);
    TBXToolbar3->setIconSize(QSize(16, 16));
    btnSnapshotsOpen =
        named(TBXToolbar3->addAction(style->standardIcon(QStyle::SP_DialogOpenButton),
                                     tr("Load file browser snapshot")),
              cmd::btnSnapshotsOpen);
    TBXToolbar3->addSeparator();
    btnSnapshotsAdd = named(TBXToolbar3->addAction(style->standardIcon(QStyle::SP_DialogSaveButton),
                                                   tr("Save file browser snapshot")),
                            cmd::btnSnapshotsAdd);
    btnSnapshotsDelete = named(TBXToolbar3->addAction(style->standardIcon(QStyle::SP_TrashIcon),
                                                      tr("Delete file browser snapshot")),
                               cmd::btnSnapshotsDelete);
    snapshots->addWidget(TBXToolbar3);
    ListBoxViews = new QListWidget(panel);
    ListBoxViews->setObjectName(wnd::ListBoxViews);
    ListBoxViews->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxViews->addItems(FSnapshotNames);
    snapshots->addWidget(ListBoxViews, 1);
    // No selection signal is connected yet, so the first state of the buttons is set by a direct
    // call: nothing is selected and both go off.
    ListBoxViewsClick();

    connect(btnSnapshotsAdd, &QAction::triggered, this, &TFileBrowserPanel::btnSnapshotsAddClick);
    connect(btnSnapshotsOpen, &QAction::triggered, this, &TFileBrowserPanel::btnSnapshotsOpenClick);
    connect(btnSnapshotsDelete, &QAction::triggered, this,
            &TFileBrowserPanel::btnSnapshotsDeleteClick);
    connect(ListBoxViews, &QListWidget::itemSelectionChanged, this,
            &TFileBrowserPanel::ListBoxViewsClick);
    connect(ListBoxViews, &QListWidget::itemDoubleClicked, this,
            &TFileBrowserPanel::btnSnapshotsOpenClick);
}

// Fills the panel if needed, which also makes the browser. A command that got a list from here can
// therefore use Browser without a further test; a null result means the panel no longer exists.
QListWidget *TFileBrowserPanel::SnapshotList()
{
    if (!PanelContainerFileSnapshots)
        return nullptr;
    PanelContainerFileSnapshots->Ensure();
    return ListBoxViews;
}

// The system may name a desktop folder that is not there; the home folder then takes its place.
QString TFileBrowserPanel::DesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

// Network places mounted through GVfs appear under the user's runtime folder: "/run/user/1000"
// gives "/run/user/1000/gvfs". With the variable unset the result is empty, which fails the
// callers' folder test. The result is not checked here, so callers must do it.
QString TFileBrowserPanel::NetworkFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/gvfs");
}

// A missing dock counts as hidden. Then FileListChange() does not record the folder and the sort
// is not kept across folders.
bool TFileBrowserPanel::dockVisible() const
{
    const QDockWidget *dock = FHost.Workbench.DockableWindow(wnd::frmDockFileBrowser);
    return dock && dock->isVisible();
}

// Moves the top of the tree, whereas SetListFolder() is used where only the list's folder is to be
// set. The box is written here directly, so it is right even if no ListRootChanged arrives.
// Browser must exist, which holds for the menu handlers that call this.
void TFileBrowserPanel::setRoot(const QString &folder)
{
    Browser->SetRootPath(folder);
    FileCB->setEditText(Browser->ListFolder());
}

void TFileBrowserPanel::BrowserItemOptionsDekstopClick()
{
    setRoot(DesktopFolder());
}

void TFileBrowserPanel::BrowserItemOptionsPersonalClick()
{
    setRoot(QDir::homePath());
}

void TFileBrowserPanel::BrowserItemOptionsDrivesClick()
{
    setRoot(QStringLiteral("/"));
}

void TFileBrowserPanel::BrowserItemOptionsNetworkClick()
{
    // Tested again although the menu entry is disabled without the folder, because the mount can
    // go away while the menu is open.
    if (QFileInfo(NetworkFolder()).isDir())
        setRoot(NetworkFolder());
}

void TFileBrowserPanel::btn_filebrowser_localhostClick()
{
    const QString folder = FSettings.Text(QStringLiteral("edt_localserverpath.Text"));
    if (QFileInfo(folder).isDir())
        Browser->SetListFolder(folder);
}

// The server path can be edited and the network folder can come or go while the program runs, so
// both entries are judged each time the menu opens.
void TFileBrowserPanel::PopupMenuPanelFileBrowser2Popup()
{
    btn_filebrowser_localhost->setEnabled(
        QFileInfo(FSettings.Text(QStringLiteral("edt_localserverpath.Text"))).isDir());
    BrowserItemOptionsNetwork->setEnabled(QFileInfo(NetworkFolder()).isDir());
}

// Rebuilding would lose what the list shows, so the state is put into a view under the working
// name "X" and shown again afterwards. The view must be taken before Rebuild() and deleted at the
// end, or it would be stored along with the user's snapshots. Updates are off meanwhile to keep
// the steps in between off the screen, and there must be no early return before they are turned on
// again.
void TFileBrowserPanel::rereadList()
{
    FileList->setUpdatesEnabled(false);
    Browser->TakeView(QStringLiteral("X"));
    Browser->Rebuild();
    Browser->ShowView(QStringLiteral("X"));
    Browser->DeleteView(QStringLiteral("X"));
    FileList->setUpdatesEnabled(true);
}

void TFileBrowserPanel::btn_filebrowser_filter_webClick()
{
    // Needed for the call from restoreState(), where no click has set the mark.
    btn_filebrowser_filter_web->setChecked(true);
    FileBrowserFilter = FSettings.Text(QStringLiteral("edtFilesystemFilter.Text"));
    // The callback reads FileBrowserFilter through this on each test, so the member must be set
    // before the list is reread. A change to the setting has no effect here until this handler
    // runs again. Folders pass whatever the filter says.
    Browser->SetEnumFilter([this](const QFileInfo &info) {
        return info.isDir() || WebFileAccepted(info.fileName(), FileBrowserFilter);
    });
    FSettings.SetValue(QStringLiteral("btn_filebrowser_filter_web.Checked"), true);
    FSettings.SetValue(QStringLiteral("btn_filebrowser_filter_all.Checked"), false);
    rereadList();
}

void TFileBrowserPanel::btn_filebrowser_filter_allClick()
{
    btn_filebrowser_filter_all->setChecked(true);
    // An empty callback takes the filter away.
    Browser->SetEnumFilter(nullptr);
    // The two settings are written as a pair with opposite values. restoreState() reads only the
    // web one and takes false to mean all files.
    FSettings.SetValue(QStringLiteral("btn_filebrowser_filter_web.Checked"), false);
    FSettings.SetValue(QStringLiteral("btn_filebrowser_filter_all.Checked"), true);
    rereadList();
}

void TFileBrowserPanel::rememberFolder()
{
    // The folder the list shows is the one the browser comes back to.
    const QString folder =
        Browser->ListFolder().isEmpty() ? Browser->SelectedPath() : Browser->ListFolder();
    // With neither a list folder nor a selected one, the folder remembered earlier stays.
    if (folder.isEmpty())
        return;
    FSettings.SetValue(QStringLiteral("edt_filebrowser_lastdir.Text"), folder);
    QStringList &memo = FHost.Workbench.SessionFiles().FileBrowser;
    // Only the first line of the memo is the folder; further lines are kept. With "/a" and "x" in
    // it, remembering "/b" leaves "/b" and "x".
    if (memo.isEmpty())
        memo.append(folder);
    else
        memo[0] = folder;
}

void TFileBrowserPanel::FileListChange()
{
    InsertFileBrowser->setEnabled(!Browser->SelectedPaths().isEmpty());
    // Selection changes made while the dock is hidden do not replace the remembered folder.
    if (dockVisible())
        rememberFolder();
}

void TFileBrowserPanel::FileDirClick()
{
    // Before the settings are applied, a click must not overwrite the stored folder with a passing
    // one. The path box is updated in either case.
    if (FHost.Workbench.SettingsApplied())
        rememberFolder();
    FileCB->setEditText(Browser->ListFolder());
}

void TFileBrowserPanel::InsertFileBrowserClick()
{
    OpenSelectedFiles(FHost.Documents, Browser->SelectedPaths());
}

// Names can only be inserted into a document, so both entries depend on whether one is open at the
// moment the menu opens.
void TFileBrowserPanel::PopupMenuPanelFileBrowser1Popup()
{
    const bool documents = !FHost.Documents.Documents().isEmpty();
    InsertFileBrowserFilename->setEnabled(documents);
    InsertFileBrowserFilenameFull->setEnabled(documents);
}

void TFileBrowserPanel::InsertFileBrowserFilenameClick()
{
    // The false here asks for bare file names; the full path handler passes true in its place.
    InsertFileNames(FHost.Documents, Browser->SelectedPaths(), false, true);
}

void TFileBrowserPanel::InsertFileBrowserFilenameFullClick()
{
    InsertFileNames(FHost.Documents, Browser->SelectedPaths(), true, true);
}

// Picks the folder for new items: the list's folder, or the tree's selected one when the list has
// none. An empty string means there is no usable folder, either because the browser is not made or
// active, or because the folder no longer exists on disk.
QString TFileBrowserPanel::TargetFolder() const
{
    if (!made() || !Browser->Active())
        return QString();
    const QString folder =
        Browser->ListFolder().isEmpty() ? Browser->SelectedPath() : Browser->ListFolder();
    return QFileInfo(folder).isDir() ? folder : QString();
}

void TFileBrowserPanel::aCreateFile()
{
    // The list is read again only when a file was really made.
    if (AskNewFile(TaskPanelMainBrowser, TargetFolder()))
        Browser->Rebuild();
}

void TFileBrowserPanel::aCreateFolder()
{
    if (!Browser->Active())
        return;
    const QString folder = AskNewFolder(TaskPanelMainBrowser, TargetFolder());
    if (folder.isEmpty())
        return;
    // The tree is refreshed before the list moves, so that the new folder can be found in it. An
    // empty answer, as after a cancelled question, has already returned above.
    Browser->RefreshTree();
    Browser->SetListFolder(folder);
    FileCB->setEditText(folder);
}

// Runs on each header click. Without the controls there is no sort to read, so the stored one is
// left alone.
void TFileBrowserPanel::actSaveFileList()
{
    if (!made())
        return;
    Browser->SaveSort(FSettings, QStringLiteral("edtFileListSort.Text"),
                      QStringLiteral("edtFileListDirection.Text"));
}

void TFileBrowserPanel::actLoadFileList()
{
    // Notes the request while the controls are missing and clears the note once they exist. The
    // call at the end of createBrowser() relies on Filled() being true by then; otherwise the
    // request would only be noted again.
    FSortWaiting = !made();
    if (FSortWaiting)
        return;
    Browser->LoadSort(FSettings, QStringLiteral("edtFileListSort.Text"),
                      QStringLiteral("edtFileListDirection.Text"));
}

// --- Snapshots ------------------------------------------------------------------------------

void TFileBrowserPanel::writeSnapshots()
{
    // The session record is updated first and the files are written from it, so a failed write
    // leaves the new state in memory and only logs a warning. The names are not written if the
    // data failed. Folder and file name are joined without a separator, so one of them has to
    // supply it.
    TUserSessionFiles &files = FHost.Workbench.SessionFiles();
    files.SnapshotsData = Browser->SaveViews();
    files.SnapshotsContent = FSnapshotNames;
    const QString folder = FHost.Workbench.UserDataFolder();
    QString error;
    if (!WriteBinaryFile(folder + QLatin1String(UserDataFile::SnapshotsData), files.SnapshotsData,
                         &error) ||
        !WriteTextLines(folder + QLatin1String(UserDataFile::SnapshotsContent),
                        files.SnapshotsContent, &error))
        qWarning("%s", qPrintable(error));
}

void TFileBrowserPanel::btnSnapshotsAddClick()
{
    QListWidget *list = SnapshotList();
    if (!list)
        return;
    // The File Browser comes into view, where the snapshot is taken from.
    if (QDockWidget *dock = FHost.Workbench.DockableWindow(wnd::frmDockFileBrowser))
        dock->show();
    bool ok = false;
    const QString name = QInputDialog::getText(
        FHost.Workbench.Window(), TfrmConstants::Text(TMsg::lblFileSnapshotCaption),
        TfrmConstants::Text(TMsg::lblFileSnapshotMsg), QLineEdit::Normal, QString(), &ok);
    // Cancelling the question ends here, before a view, a name or a row is added.
    if (!ok)
        return;
    // The view, the name and the row are added together, the last two at the end, which keeps row
    // numbers equal to positions in FSnapshotNames.
    Browser->TakeView(name);
    FSnapshotNames.append(name);
    list->addItem(name);
    // Selecting the new row also enables the open and delete buttons through the selection signal.
    list->setCurrentRow(list->count() - 1);
    writeSnapshots();
}

void TFileBrowserPanel::btnSnapshotsOpenClick()
{
    QListWidget *list = SnapshotList();
    const QListWidgetItem *item = list ? list->currentItem() : nullptr;
    // A list can have a current item that is not selected, so both are tested.
    if (!item || !item->isSelected())
        return;
    if (QDockWidget *dock = FHost.Workbench.DockableWindow(wnd::frmDockFileBrowser))
        dock->show();
    // The path box changes only if the view could be shown.
    if (Browser->ShowView(item->text()))
        FileCB->setEditText(Browser->ListFolder());
}

// Removes the view, the row and the name, in that order, since the view is found by the row's
// text. The next selection is limited to the last row: deleting row 2 of three leaves two entries,
// and qMin(2, 1) selects row 1, while deleting row 0 selects row 0 again.
void TFileBrowserPanel::btnSnapshotsDeleteClick()
{
    QListWidget *list = SnapshotList();
    const int row = list ? list->currentRow() : -1;
    if (row < 0 || !list->item(row)->isSelected())
        return;
    Browser->DeleteView(list->item(row)->text());
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete list->takeItem(row);
    FSnapshotNames.removeAt(row);
    // The entry that took its place is selected (the last one when the last went).
    if (list->count() > 0)
        list->setCurrentRow(qMin(row, list->count() - 1));
    // Called directly as well, so that the buttons go off when the list is now empty.
    ListBoxViewsClick();
    writeSnapshots();
}

// Can run before the snapshots panel is filled, hence the null test. Once the list exists, both
// actions do too, because createSnapshots() makes them earlier.
void TFileBrowserPanel::ListBoxViewsClick()
{
    if (!ListBoxViews)
        return;
    const bool selected = !ListBoxViews->selectedItems().isEmpty();
    btnSnapshotsOpen->setEnabled(selected);
    btnSnapshotsDelete->setEnabled(selected);
}

// --- Start and end ----------------------------------------------------------------------------

void TFileBrowserPanel::Restore()
{
    // Restoring does not force the panel to be built. The flag makes createBrowser() do the work
    // when the controls are made.
    FRestoreWaiting = !made();
    if (!FRestoreWaiting)
        restoreState();
}

// Applies the session files to controls that must already exist. It is called from Restore() or
// from the end of createBrowser(), and clears the waiting flag so that the work is not done twice.
void TFileBrowserPanel::restoreState()
{
    FRestoreWaiting = false;
    const TUserSessionFiles &files = FHost.Workbench.SessionFiles();
    // A store that cannot be read leaves no snapshots.
    FSnapshotNames.clear();
    // Names are taken over only with their views, so no row stands for a view that failed to load.
    if (Browser->LoadViews(files.SnapshotsData))
        FSnapshotNames = files.SnapshotsContent;
    // The snapshot list may not be made yet; createSnapshots() then fills it from FSnapshotNames.
    if (ListBoxViews) {
        ListBoxViews->clear();
        ListBoxViews->addItems(FSnapshotNames);
        ListBoxViewsClick();
    }
    Browser->LoadLayouts(files.FileListLayout);
    // The handlers are called directly, as if clicked, so this also writes the filter settings and
    // rereads the list.
    if (FSettings.Checked(QStringLiteral("btn_filebrowser_filter_web.Checked")))
        btn_filebrowser_filter_webClick();
    else
        btn_filebrowser_filter_allClick();
    // The tree's enabled state is more than looks: the callback given to
    // SetKeepSortAcrossFolders() tests it too.
    FileDir->setEnabled(true);
    FileList->setEnabled(true);
    FileCB->setEnabled(true);
    // Until Browser is active, the context menus do not open and aCreateFolder() returns at once.
    Browser->SetActive(true);
    // value(0) gives an empty string for an empty memo. If the saved folder is empty or gone, the
    // list folder is not changed here.
    const QString saved = files.FileBrowser.value(0);
    if (!saved.isEmpty() && QFileInfo(saved).isDir())
        Browser->SetListFolder(saved);
    FileCB->setEditText(Browser->ListFolder());
}

// If the browser was never made, the session record still holds what was loaded, and returning
// early keeps it from being replaced. Otherwise the record is filled from the controls; unlike
// writeSnapshots(), this writes no files itself.
void TFileBrowserPanel::Store()
{
    if (!made())
        return;
    rememberFolder();
    TUserSessionFiles &files = FHost.Workbench.SessionFiles();
    files.FileListLayout = Browser->SaveLayouts();
    files.SnapshotsData = Browser->SaveViews();
    files.SnapshotsContent = FSnapshotNames;
}

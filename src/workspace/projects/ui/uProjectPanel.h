#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QWidget;
class TFolderBrowser;
class TSettingsStore;
class TMainFormProjectCommands;
class TDeferredPanel;
class TNewItemMenu;
struct THost;

// The Projects panel: the current project's folders over the files of the selected folder,
// with its toolbar (project manager, project files, import, open or insert, reparse, new folder
// or file, unload). It follows the project commands: loading points it at the project's root,
// unloading empties it.
class TProjectPanel : public QObject
{
    Q_OBJECT

public:
    TProjectPanel(THost &host, TMainFormProjectCommands *commands);

    // The panel, for its dock window to adopt: its controls are made when the window is first
    // seen or FolderBrowser is called, and then show the project loaded and the layouts read
    // before. Null once the dock windows took it down with them (the views go with it).
    QPointer<TDeferredPanel> PanelContainerProject;
    QToolBar *ToolbarProject = nullptr;
    TFolderBrowser *Browser = nullptr;
    QTreeView *ProjDir = nullptr;
    QTreeWidget *ProjList = nullptr;
    // Shown instead of the views while the project's root folder does not exist; names it.
    QLabel *ProjRootMissing = nullptr;
    QAction *btn_project_overview = nullptr;
    QAction *btn_projectlist = nullptr;
    QAction *btn_project_import = nullptr;
    QAction *btn_project_open = nullptr;
    QAction *btn_project_insert_filename = nullptr;
    QAction *btn_project_insert_filename_full = nullptr;
    QAction *btn_reparseproject = nullptr;
    QAction *btn_newfilefolder = nullptr;
    QAction *btnProjectBrowserNewFolder = nullptr;
    QAction *btnProjectBrowserNewFile = nullptr;
    QAction *btn_projectclose = nullptr;
    QMenu *PopupMenuPanelProject1 = nullptr;
    QMenu *PopupMenuProjectBrowserNew = nullptr;
    TNewItemMenu *VirtualShellNewMenu2 = nullptr;
    QTimer *TimerProjectNewFolder = nullptr;
    // The folder tree and file list, made on first use; null once the dock windows took them
    // down with them.
    TFolderBrowser *FolderBrowser();

    // The folder new files, folders and imports go to: the tree's selected folder, else the
    // project's root; empty without a project or for a folder outside the root.
    QString TargetFolder() const;

    void btn_project_openClick();
    void PopupMenuPanelProject1Popup();
    void btn_project_insert_filenameClick();
    void btn_project_insert_filename_fullClick();
    void btn_project_importClick();
    void aCreateFileProject();
    void aCreateFolderProject();
    void ProjListChange();
    // Sort persistence: the header's sort into the settings; the stored sort applied once a run.
    void actSaveProjList();
    void actLoadProjList();

    // The list's per-folder layout, from and into projectlist_layout.dat's bytes; until the
    // controls are made the bytes read are kept, and given back as they were.
    void LoadLayout(const QByteArray &bytes);
    QByteArray SaveLayout();

private:
    bool alive() const { return !PanelContainerProject.isNull(); }
    // Whether the controls are made (and not gone with the dock windows).
    bool made() const;
    // Makes the toolbar, tree and list, then shows what the project commands hold.
    void createPanel(QWidget *panel);
    void projectRootChanged(const QString &root);
    void browserActiveChanged(bool active);
    // The missing-root note shown or hidden by the project's root and the views' state.
    void showRootState();
    void showListPopup(const QPoint &at);
    void showTreePopup(const QPoint &at);
    void VirtualShellNewMenu2AfterFileCreate(const QString &path);
    void TimerProjectNewFolderTimer();

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    TMainFormProjectCommands *FCommands;
    bool FProjListSortLoaded = false;
    // The layouts read before the controls were made.
    QByteArray FLayoutWaiting;
};

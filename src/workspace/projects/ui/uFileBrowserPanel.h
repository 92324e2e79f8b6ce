#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QActionGroup;
class QComboBox;
class QListWidget;
class QMenu;
class QTimer;
class QToolBar;
class QTreeView;
class QTreeWidget;
class QWidget;
class TDeferredPanel;
class TFolderBrowser;
class TSettingsStore;
class TNewItemMenu;
struct THost;

// The File Browser: a path box and a folder tree over the files of the selected folder, for any
// folder of the machine, with special start places, a web-files filter, and named snapshots of
// the tree kept in a second panel and in two files of the user data folder.
class TFileBrowserPanel : public QObject
{
    Q_OBJECT

public:
    explicit TFileBrowserPanel(THost &host);

    // The panel, for its dock window to adopt: its controls are made when the window is first
    // seen or FolderBrowser is called; what is read at start waits for them. Null once the dock
    // windows took it down with them (the views go with it).
    QPointer<TDeferredPanel> TaskPanelMainBrowser;
    QToolBar *BrowserToolbar = nullptr;
    QComboBox *FileCB = nullptr;
    TFolderBrowser *Browser = nullptr;
    QTreeView *FileDir = nullptr;
    QTreeWidget *FileList = nullptr;
    QAction *InsertFileBrowser = nullptr;
    QAction *InsertFileBrowserFilename = nullptr;
    QAction *InsertFileBrowserFilenameFull = nullptr;
    QAction *BrowserItemOptions = nullptr;
    QAction *BrowserItemOptionsDesktop = nullptr;
    QAction *BrowserItemOptionsPersonal = nullptr;
    QAction *BrowserItemOptionsDrives = nullptr;
    QAction *BrowserItemOptionsNetwork = nullptr;
    QAction *btn_filebrowser_localhost = nullptr;
    QAction *btn_filebrowser_filter_web = nullptr;
    QAction *btn_filebrowser_filter_all = nullptr;
    QAction *TBXButton2 = nullptr;
    QAction *btnFileBrowserNewFolder = nullptr;
    QAction *btnFileBrowserNewFile = nullptr;
    QMenu *PopupMenuPanelFileBrowser1 = nullptr;
    QMenu *PopupMenuPanelFileBrowser2 = nullptr;
    QMenu *PopupMenuFileBrowserNew = nullptr;
    TNewItemMenu *VirtualShellNewMenu1 = nullptr;
    QTimer *TimerFileBrowserNewFolder = nullptr;
    // The folder tree and file list, made on first use with the state read at start; null once
    // the dock windows took them down with them.
    TFolderBrowser *FolderBrowser();
    // The filter's masks while "Web Files" is chosen.
    QString FileBrowserFilter;

    // The snapshots panel, for its dock window to adopt: its toolbar and list are made when the
    // window is first seen or SnapshotList is called. The snapshots' names are kept apart from
    // the list until then.
    QPointer<TDeferredPanel> PanelContainerFileSnapshots;
    QToolBar *TBXToolbar3 = nullptr;
    QAction *btnSnapshotsOpen = nullptr;
    QAction *btnSnapshotsAdd = nullptr;
    QAction *btnSnapshotsDelete = nullptr;
    QListWidget *ListBoxViews = nullptr;
    // The list of snapshots in the panel, made on first use; null once the dock windows took it
    // down with them.
    QListWidget *SnapshotList();

    // The special places: "Desktop" the XDG desktop folder, "Personal" the home folder,
    // "Drives" "/", "Network" the gvfs mounts of the session (disabled when there are none).
    static QString DesktopFolder();
    static QString NetworkFolder();
    void BrowserItemOptionsDekstopClick();
    void BrowserItemOptionsPersonalClick();
    void BrowserItemOptionsDrivesClick();
    void BrowserItemOptionsNetworkClick();
    void btn_filebrowser_localhostClick();
    void PopupMenuPanelFileBrowser2Popup();
    void btn_filebrowser_filter_webClick();
    void btn_filebrowser_filter_allClick();
    void FileListChange();
    void FileDirClick();
    void InsertFileBrowserClick();
    void PopupMenuPanelFileBrowser1Popup();
    void InsertFileBrowserFilenameClick();
    void InsertFileBrowserFilenameFullClick();
    void aCreateFile();
    void aCreateFolder();
    void actSaveFileList();
    void actLoadFileList();
    void btnSnapshotsAddClick();
    void btnSnapshotsOpenClick();
    void btnSnapshotsDeleteClick();
    void ListBoxViewsClick();

    // While the settings are restored: the stored state is applied once the controls are made.
    void Restore();
    // At closing: the folder, the layout and the snapshots into the session files; a run that
    // never made the controls leaves them as they were read.
    void Store();
    // The folder new files and folders go to: the tree's selected folder, else the list's.
    QString TargetFolder() const;

private:
    bool alive() const
    {
        return !TaskPanelMainBrowser.isNull() && !PanelContainerFileSnapshots.isNull();
    }
    // Whether the folder tree and file list are made (and not gone with the dock windows).
    bool made() const;
    // Makes the toolbar, path box, tree and list, then applies what was read at start.
    void createBrowser(QWidget *panel);
    // Makes the snapshots' toolbar and list, listing the names.
    void createSnapshots(QWidget *panel);
    // The session files' snapshots and layout, the stored filter, the views activated and
    // pointed at the saved folder.
    void restoreState();
    void setRoot(const QString &folder);
    // The list read again keeping its columns, sort and scroll position.
    void rereadList();
    // The snapshot files written now.
    void writeSnapshots();
    void rememberFolder();
    bool dockVisible() const;

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    // The snapshots' names in their order; each names a view of the tree kept by the browser.
    QStringList FSnapshotNames;
    // Restore and actLoadFileList came before the controls were made: they wait for them.
    bool FRestoreWaiting = false;
    bool FSortWaiting = false;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QWidget;
class TFolderBrowser;
class TMainForm;
class TMainFormProjectCommands;
class TNewItemMenu;

// The Projects panel: the current project's folders over the files of the selected folder,
// with its toolbar (project manager, project files, import, open or insert, reparse, new folder
// or file, unload). It follows the project commands: loading points it at the project's root,
// unloading empties it.
class TProjectPanel : public QObject
{
    Q_OBJECT

public:
    TProjectPanel(TMainForm *mainForm, TMainFormProjectCommands *commands);

    // The panel, null once the dock windows took it down with them (the views go with it).
    QPointer<QWidget> PanelContainerProject;
    QToolBar *ToolbarProject;
    TFolderBrowser *Browser;
    QTreeView *ProjDir;
    QTreeWidget *ProjList;
    QAction *btn_project_overview;
    QAction *btn_projectlist;
    QAction *btn_project_import;
    QAction *btn_project_open;
    QAction *btn_project_insert_filename;
    QAction *btn_project_insert_filename_full;
    QAction *btn_reparseproject;
    QAction *btn_newfilefolder;
    QAction *btnProjectBrowserNewFolder;
    QAction *btnProjectBrowserNewFile;
    QAction *btn_projectclose;
    QMenu *PopupMenuPanelProject1;
    QMenu *PopupMenuProjectBrowserNew;
    TNewItemMenu *VirtualShellNewMenu2;
    QTimer *TimerProjectNewFolder;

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

    // The list's per-folder layout, from and into projectlist_layout.dat's bytes.
    void LoadLayout(const QByteArray &bytes);
    QByteArray SaveLayout();

private:
    bool alive() const { return !PanelContainerProject.isNull(); }
    void projectRootChanged(const QString &root);
    void browserActiveChanged(bool active);
    void showListPopup(const QPoint &at);
    void showTreePopup(const QPoint &at);
    void VirtualShellNewMenu2AfterFileCreate(const QString &path);
    void TimerProjectNewFolderTimer();

    TMainForm *FMainForm;
    TMainFormProjectCommands *FCommands;
    bool FProjListSortLoaded = false;
};

#pragma once

#include "codeintel/ProjectFilter.h"
#include "shell/ui/host/uProjectService.h"
#include "workspace/projects/uProjects.h"

#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QTreeWidget;
class TDeferredPanel;
class TMainFormWorkspaceCommands;
class TProjectLoadDialog;
class TProjectPanel;
class TWebCodeManager;
struct THost;

// The main window's current project: the projects document, loading and unloading a project
// (its files to the code manager behind the wait dialog, its breakpoints, watches and evaluate
// history to the debugger), the project lists of the start page, the Projects overview and the
// Project menu, and the two status bar labels that point at folders. Only LoadProject and
// UnloadProject change the current project.
class TMainFormProjectCommands : public QObject, public IProjectService
{
    Q_OBJECT

public:
    // The workspace's commands hold the File Browser, whose folder the other subsystems ask for.
    TMainFormProjectCommands(THost &host, TMainFormWorkspaceCommands *workspace, QObject *parent);
    ~TMainFormProjectCommands() override;

    // Makes the lists, their pop-ups and the label handlers once the main window's menus and
    // status bar exist, and binds the Project menu's commands.
    void CreateCommands();

    // Loads projects.xml of the user data folder, or starts an empty projects document. A file
    // that cannot be read is kept beside as ".bak" and the user is told.
    void LoadProjectsDocument();
    // Writes the projects document to projects.xml (once, when the main window closes); false
    // with the system's reason in *error when it could not be written.
    bool SaveProjectsDocument(QString *error = nullptr);
    IXMLProjectsType *Projects() const { return FProjects.get(); }
    // The current project; a null view when none is current.
    IXMLProjectType Project() const override { return FProject; }
    bool HasProject() const override { return !FProject.IsNull(); }
    TProjectFilterClass &ProjectFilter() override { return FProjectFilter; }
    // The root folder and library folders of the current project; empty without one.
    QStringList ActiveProjectFolders() const override;
    QString ProjectBrowserRoot() const override;
    QString FileBrowserRoot() const override;
    std::optional<TProjectServer> PreviewServer() const override;
    // The current project's place in the projects document (-1: none), kept in the settings.
    int ProjectIndex() const override { return FProjectIndex; }
    void SetProjectIndex(int index) override { FProjectIndex = index; }

    // Makes the project current: the previous one is unloaded, the filter loaded, the folders
    // walked behind the wait dialog, then the debugger's state and the lists follow. Cancel
    // ends with no project.
    void LoadProject(const IXMLProjectType &project);
    // Ends the current project, writing the debugger's state back into it (unless its load was
    // cancelled); with reregister the open documents go back to the code manager and the lists
    // are refilled.
    void UnloadProject(bool reregister);
    // Hands every open document window to the code manager again.
    void RegisterOpenDocuments();
    // Rebuilds the start page list, the overview list and the Project menu's project items.
    void FillProjectLists();

    // The list commands: the selected project after its root folder is checked.
    void actProjectLoad();
    void actProjectLoad2();
    // Recolours the project label: blue while the active document lies in the project's root.
    void actProjectCheck();
    // Whether the Projects panel can show the project's root folder (it exists).
    void actProjectCheckError();
    bool ProjectBrowserActive() const { return FProjectBrowserActive; }
    // Selects the start page entry named like the project label and runs the list command.
    void actFindRecentProjectExecute();
    // "Reload": the current project loaded again.
    void btn_reparseprojectClick();
    void btn_projectunloadClick() { UnloadProject(true); }
    // "Project Manager...": the manager on a copy of the projects document; its result opens
    // or closes a project and the lists are refilled.
    void btn_project_overviewClick();
    // The Project menu opens: Reload and Close only with a current project.
    void btnProjectPopup();
    void PopupProjectsPopup();
    void PopupProjectsOverviewPopup();
    // "Select File...": one of the open documents, picked by name, comes to the front.
    void actShowFiles();
    // "Project Files...": the chosen files of the project come to the front or open; the open
    // ones are shown blue.
    void actShowProjectFiles();
    void ProjectLabelClick();
    void InfoLabelClick();
    void InfoLabelMouseMove();

    QTreeWidget *ListViewProjects = nullptr;
    // The list of the Projects overview dock, made with its panel on first use; null once the
    // dock windows took it down with them.
    QListWidget *ListViewProjectsOverview();
    QMenu *PopupProjects = nullptr;
    QMenu *PopupProjectsOverview = nullptr;
    // The Projects panel (made with the commands).
    TProjectPanel *Panel = nullptr;
    // The wait dialog of a load (exists while the main window does).
    TProjectLoadDialog *ProjectLoadDialog = nullptr;
    bool ProjectLoadCancelled() const { return FProjectLoadCancelled; }

signals:
    // The Projects panel follows these: the root it shows (empty: nothing) and whether it is
    // active.
    void ProjectRootChanged(const QString &root);
    void ProjectBrowserActiveChanged(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateLists();
    // Makes the overview's list and pop-up menu and lists the projects.
    void createOverview(QWidget *panel);
    static QStringList projectTitles(const QList<IXMLProjectType> &projects);
    // The overview, when made, lists the projects' titles, the current one bold.
    void listOverview(const QStringList &titles);
    // Loads the project at the index of a list after checking its root folder.
    void loadFromList(int index, const QString &missingRootText);
    // The debugger's breakpoints and watches and the evaluate box from and into the project.
    void LoadDebuggerState(const IXMLProjectType &project);
    void SaveDebuggerState(const IXMLProjectType &project);
    void setProjectBrowserActive(bool active);
    void refreshSearchWindow();
    QString projectHint() const;
    TWebCodeManager *codeManager() const;

    THost &FHost;
    TMainFormWorkspaceCommands *FWorkspace;
    int FProjectIndex = -1;
    std::unique_ptr<IXMLProjectsType> FProjects;
    // The projects as this copy read them (or last wrote them): another running copy may write
    // the file meanwhile, and only what changed here is applied over it.
    QStringList FProjectsRead;
    IXMLProjectType FProject;
    TProjectFilterClass FProjectFilter;
    bool FProjectLoadCancelled = false;
    // The open project's debugger state already went into the project manager's copy: the
    // next unload does not write it into whatever project is current then.
    bool FDebugStateStored = false;
    bool FProjectBrowserActive = false;
    QMenu *FProjectMenu = nullptr;
    QAction *FProjectSeparator = nullptr;
    QAction *FOpenProject = nullptr;
    QAction *FCloseProject = nullptr;
    QAction *FOpenProjectOverview = nullptr;
    QPointer<TDeferredPanel> FOverviewPanel;
    QPointer<QListWidget> FOverviewList;
};

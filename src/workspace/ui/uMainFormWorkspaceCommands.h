#pragma once

#include <QObject>

class TMainForm;

// The main window's commands and start-up and closing steps that belong to the workspace
// subsystem. The main window creates one and calls these at their moments; until the subsystem
// is built they do nothing.
class TMainFormWorkspaceCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormWorkspaceCommands(TMainForm *mainForm);

    // Loads projects.xml of the user data folder, or starts an empty projects document.
    void LoadProjectsDocument();
    // Saves the projects document to projects.xml.
    void SaveProjectsDocument();
    // Loads searchReplace.xml into the search engine when it exists.
    void LoadSearchSettings();
    // Saves the search settings to searchReplace.xml.
    void SaveSearchSettings();
    // Fills the project lists and the Projects menu.
    void FillProjectLists();
    // Fills the search box of the Find toolbar from the search settings.
    void FillSearchList();
    // Selects the last project in the project list and loads it.
    void actFindRecentProjectExecute();
    // Activates the project browser when its root folder exists.
    void actProjectCheckErrorExecute();
    // Sorts the file list by its stored column and direction.
    void actLoadFileListExecute();
    // Stores the file list's sort column and direction.
    void actSaveFileListExecute();
    // Stores the project list's sort column and direction.
    void actSaveProjListExecute();
    // Unloads the current project, saving its breakpoints, watches and evaluate history.
    void UnloadProject(bool reregister);
    // Disconnects the FTP browser when it is connected.
    void DisconnectFtp();

private:
    TMainForm *FMainForm;
};

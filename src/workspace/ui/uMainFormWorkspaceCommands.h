#pragma once

#include "codeintel/uWebSyntaxCheck.h"

#include <QObject>
#include <QStringList>

class TFileBrowserPanel;
class QTreeWidget;
class TInlineItemsPanel;
class TMainFormProjectCommands;
class TTodoListPanel;
class TuBugMilestoneEdit;
class TuBugNoteEdit;
class TuTodoNoteEdit;
struct THost;

// The main window's commands and start-up and closing steps that belong to the workspace
// subsystem. The main window creates one and calls these at their moments.
class TMainFormWorkspaceCommands : public QObject
{
    Q_OBJECT

public:
    TMainFormWorkspaceCommands(THost &host, QObject *parent);
    ~TMainFormWorkspaceCommands() override;
    // The project commands, whose Projects panel keeps its layout with the other panels.
    void SetProjectCommands(TMainFormProjectCommands *projects) { FProjects = projects; }

    // Makes the commands' actions once the main window's menus exist.
    void CreateCommands();

    // Sorts the file list by its stored column and direction.
    void actLoadFileListExecute();
    // Stores the file list's sort column and direction.
    void actSaveFileListExecute();
    // Stores the project list's sort column and direction.
    void actSaveProjListExecute();
    // The File Browser (made with the commands).
    TFileBrowserPanel *FileBrowser = nullptr;
    // The inline todo and bug lists, in their dock windows' panels, made when first needed.
    QTreeWidget *vstTodoItems();
    QTreeWidget *vstBugItems();
    // While the settings are restored: the panels take their layouts and snapshots from the
    // session files, the File Browser its filter and folder.
    void RestorePanels();
    // At closing, before the panels are taken down: their state into the session files.
    void StorePanels();

    // --- Todo and bug lists ---
    TTodoListPanel *TodoList = nullptr;
    TTodoListPanel *BugList = nullptr;
    // The pop-up editors of the lists' note cells, made on first use.
    TuTodoNoteEdit *uTodoNoteEdit();
    TuBugNoteEdit *uBugNoteEdit();
    TuBugMilestoneEdit *uBugMilestoneEdit();
    // Append new rows to the todo or the bug list (the toolbars' insert commands add one).
    void AddTodoRows(int count);
    void AddBugRows(int count);
    // The inline todo and bug lists, filled by the syntax check of the active document.
    TInlineItemsPanel *InlineTodo = nullptr;
    TInlineItemsPanel *InlineBug = nullptr;
    // Each check of the active document lists its todo and bug comments anew.
    void WebCodeManagerUserItemsCheck(const TCodeUserItems &todoList,
                                      const TCodeUserItems &bugList);

private:
    // The lists take their files from the session files; a rows file that could not be taken
    // over as it stands is kept beside as ".bak" and the user is told.
    void LoadTodoLists();

    THost &FHost;
    TMainFormProjectCommands *FProjects = nullptr;
    TuTodoNoteEdit *FTodoNoteEdit = nullptr;
    TuBugNoteEdit *FBugNoteEdit = nullptr;
    TuBugMilestoneEdit *FBugMilestoneEdit = nullptr;
};

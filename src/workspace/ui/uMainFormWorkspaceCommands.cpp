/*
 * Creates the workspace panels and carries their state between the session files and the screen.
 * CreateCommands has to run first, since the later methods use the panels without a null check;
 * the project commands are optional and are tested before use. RestorePanels hands the stored
 * state to the panels and StorePanels collects it again. In between, each syntax check passes its
 * findings to the two inline lists through WebCodeManagerUserItemsCheck.
 */
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include "codeintel/WebCodeManager.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uUserData.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "workspace/projects/ui/uFileBrowserPanel.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/projects/ui/uProjectPanel.h"
#include "workspace/todo/ui/uBugMilestoneEdit.h"
#include "workspace/todo/ui/uBugNoteEdit.h"
#include "workspace/todo/ui/uTodoListPanel.h"
#include "workspace/todo/ui/uTodoNoteEdit.h"
#include "workspace/ui/uInlineItemsPanel.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcWorkspace, "tarvelo.workspace", QtWarningMsg)

TMainFormWorkspaceCommands::TMainFormWorkspaceCommands(THost &host, QObject *parent)
    : QObject(parent), FHost(host)
{}

TMainFormWorkspaceCommands::~TMainFormWorkspaceCommands() = default;

void TMainFormWorkspaceCommands::CreateCommands()
{
    InlineTodo = new TInlineItemsPanel(FHost, TInlineItemsPanel::Todo, this);
    InlineBug = new TInlineItemsPanel(FHost, TInlineItemsPanel::Bug, this);
    // Without a code service or its manager the connection is not made, and no check fills the
    // inline lists.
    if (TWebCodeManager *manager = FHost.Code ? FHost.Code->CodeManager() : nullptr)
        connect(manager, &TWebCodeManager::OnUserItemsCheck, this,
                &TMainFormWorkspaceCommands::WebCodeManagerUserItemsCheck);
    TodoList = new TTodoListPanel(FHost, TTodoListPanel::Todo, this);
    BugList = new TTodoListPanel(FHost, TTodoListPanel::Bug, this);
    FileBrowser = new TFileBrowserPanel(FHost);
}

TuTodoNoteEdit *TMainFormWorkspaceCommands::uTodoNoteEdit()
{
    if (!FTodoNoteEdit)
        FTodoNoteEdit = new TuTodoNoteEdit(FHost.Workbench.Window());
    return FTodoNoteEdit;
}

TuBugNoteEdit *TMainFormWorkspaceCommands::uBugNoteEdit()
{
    if (!FBugNoteEdit)
        FBugNoteEdit = new TuBugNoteEdit(FHost.Workbench.Window());
    return FBugNoteEdit;
}

TuBugMilestoneEdit *TMainFormWorkspaceCommands::uBugMilestoneEdit()
{
    if (!FBugMilestoneEdit)
        FBugMilestoneEdit = new TuBugMilestoneEdit(FHost.Workbench.Window());
    return FBugMilestoneEdit;
}

QTreeWidget *TMainFormWorkspaceCommands::vstTodoItems()
{
    return InlineTodo->List();
}

QTreeWidget *TMainFormWorkspaceCommands::vstBugItems()
{
    return InlineBug->List();
}

void TMainFormWorkspaceCommands::actLoadFileListExecute()
{
    FileBrowser->actLoadFileList();
}

void TMainFormWorkspaceCommands::actSaveFileListExecute()
{
    FileBrowser->actSaveFileList();
}

void TMainFormWorkspaceCommands::actSaveProjListExecute()
{
    if (FProjects && FProjects->Panel)
        FProjects->Panel->actSaveProjList();
}

void TMainFormWorkspaceCommands::RestorePanels()
{
    if (FProjects && FProjects->Panel)
        FProjects->Panel->LoadLayout(FHost.Workbench.SessionFiles().ProjectListLayout);
    FileBrowser->Restore();
    LoadTodoLists();
}

void TMainFormWorkspaceCommands::LoadTodoLists()
{
    TUserSessionFiles &files = FHost.Workbench.SessionFiles();
    QStringList problems;
    // One row per list, so both go through the same steps. The byte arrays are references into the
    // session files, not copies.
    const struct
    {
        TTodoListPanel *list;
        const QByteArray &ini;
        const QByteArray &rows;
        const char *rowsFile;
    } lists[] = {
        {TodoList, files.TodoIni, files.TodoRows, UserDataFile::TodoTxt},
        {BugList, files.BugIni, files.BugRows, UserDataFile::BugTxt},
    };
    for (const auto &entry : lists) {
        const QString fileName =
            FHost.Workbench.UserDataFolder() + QString::fromLatin1(entry.rowsFile);
        // An empty reason means there is nothing to tell. Problems are gathered over both lists,
        // so two damaged files give one message box, not two.
        const QString reason = entry.list->LoadFiles(entry.ini, entry.rows);
        // A rows file that could not be read at all (told with the user data folder's files)
        // is written again only once the list is changed, as a damaged one.
        if (IsHeldFile(fileName))
            entry.list->KeepRowsFile();
        // A held file may come here with no reason: KeepRowsFile has been called for it, but the
        // message below leaves it out.
        if (reason.isEmpty())
            continue;
        problems.append(fileName + QStringLiteral(": ") + reason + KeepBackupNote(fileName));
    }
    if (problems.isEmpty())
        return;
    auto *box = new QMessageBox(
        QMessageBox::Warning, FHost.Workbench.Title(),
        tr("A list file could not be read whole; the list shows what could be read, and the file "
           "is kept as named below: as a \".bak\" copy, or, where no copy could be kept, left as "
           "it is. The file is written again only once the list is changed."),
        QMessageBox::Ok, FHost.Workbench.Window());
    box->setDetailedText(problems.join(QLatin1Char('\n')));
    // open returns at once, so start-up goes on while the box is shown. Nothing here keeps the
    // pointer, so the box has to delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TMainFormWorkspaceCommands::WebCodeManagerUserItemsCheck(const TCodeUserItems &todoList,
                                                              const TCodeUserItems &bugList)
{
    // Both lists are replaced whole, so an empty result clears the entries of the check before.
    InlineTodo->SetItems(todoList);
    InlineBug->SetItems(bugList);
}

void TMainFormWorkspaceCommands::AddTodoRows(int count)
{
    TodoList->AddRows(count);
}

void TMainFormWorkspaceCommands::AddBugRows(int count)
{
    BugList->AddRows(count);
}

void TMainFormWorkspaceCommands::StorePanels()
{
    // With no Projects panel, the layout already in the session files is left as it was instead of
    // being overwritten.
    if (FProjects && FProjects->Panel)
        FHost.Workbench.SessionFiles().ProjectListLayout = FProjects->Panel->SaveLayout();
    FileBrowser->Store();
    TUserSessionFiles &files = FHost.Workbench.SessionFiles();
    // Both StoreFiles calls have to come before the loop below, which judges by the rows they
    // leave.
    TodoList->StoreFiles(&files.TodoIni, &files.TodoRows);
    BugList->StoreFiles(&files.BugIni, &files.BugRows);
    // A list the user changed replaces a rows file that could not be read.
    const std::pair<const char *, const QByteArray *> rows[] = {
        {UserDataFile::TodoTxt, &files.TodoRows}, {UserDataFile::BugTxt, &files.BugRows}};
    for (const auto &[name, bytes] : rows) {
        if (!bytes->isEmpty())
            ReleaseHeldFile(FHost.Workbench.UserDataFolder() + QString::fromLatin1(name));
    }
}

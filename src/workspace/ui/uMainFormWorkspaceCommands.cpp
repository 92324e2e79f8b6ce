#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "codeintel/WebCodeManager.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uUserData.h"
#include "workspace/projects/ui/uFileBrowserPanel.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/projects/ui/uProjectPanel.h"
#include "workspace/todo/ui/uTodoListPanel.h"
#include "workspace/ui/uInlineItemsPanel.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcWorkspace, "tarvelo.workspace", QtWarningMsg)

TMainFormWorkspaceCommands::TMainFormWorkspaceCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

TMainFormWorkspaceCommands::~TMainFormWorkspaceCommands() = default;

void TMainFormWorkspaceCommands::CreateCommands()
{
    InlineTodo = new TInlineItemsPanel(FMainForm, TInlineItemsPanel::Todo, this);
    InlineBug = new TInlineItemsPanel(FMainForm, TInlineItemsPanel::Bug, this);
    if (TWebCodeManager *manager = FMainForm->CodeManager())
        connect(manager, &TWebCodeManager::OnUserItemsCheck, this,
                &TMainFormWorkspaceCommands::WebCodeManagerUserItemsCheck);
    TodoList = new TTodoListPanel(FMainForm, TTodoListPanel::Todo, this);
    BugList = new TTodoListPanel(FMainForm, TTodoListPanel::Bug, this);
    FileBrowser = new TFileBrowserPanel(FMainForm);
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
    if (FMainForm->ProjectCommands() && FMainForm->ProjectCommands()->Panel)
        FMainForm->ProjectCommands()->Panel->actSaveProjList();
}

void TMainFormWorkspaceCommands::RestorePanels()
{
    if (FMainForm->ProjectCommands() && FMainForm->ProjectCommands()->Panel)
        FMainForm->ProjectCommands()->Panel->LoadLayout(
            FMainForm->SessionFiles().ProjectListLayout);
    FileBrowser->Restore();
    LoadTodoLists();
}

void TMainFormWorkspaceCommands::LoadTodoLists()
{
    TUserSessionFiles &files = FMainForm->SessionFiles();
    QStringList problems;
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
        const QString fileName = FMainForm->UserDataFolder() + QString::fromLatin1(entry.rowsFile);
        const QString reason = entry.list->LoadFiles(entry.ini, entry.rows);
        // A rows file that could not be read at all (told with the user data folder's files)
        // is written again only once the list is changed, as a damaged one.
        if (IsHeldFile(fileName))
            entry.list->KeepRowsFile();
        if (reason.isEmpty())
            continue;
        problems.append(fileName + QStringLiteral(": ") + reason + KeepBackupNote(fileName));
    }
    if (problems.isEmpty())
        return;
    auto *box = new QMessageBox(
        QMessageBox::Warning, FMainForm->windowTitle(),
        tr("A list file could not be read whole; the list shows what could be read, and the file "
           "is kept as named below: as a \".bak\" copy, or, where no copy could be kept, left as "
           "it is. The file is written again only once the list is changed."),
        QMessageBox::Ok, FMainForm);
    box->setDetailedText(problems.join(QLatin1Char('\n')));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TMainFormWorkspaceCommands::WebCodeManagerUserItemsCheck(const TCodeUserItems &todoList,
                                                              const TCodeUserItems &bugList)
{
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
    if (FMainForm->ProjectCommands() && FMainForm->ProjectCommands()->Panel)
        FMainForm->SessionFiles().ProjectListLayout =
            FMainForm->ProjectCommands()->Panel->SaveLayout();
    FileBrowser->Store();
    TUserSessionFiles &files = FMainForm->SessionFiles();
    TodoList->StoreFiles(&files.TodoIni, &files.TodoRows);
    BugList->StoreFiles(&files.BugIni, &files.BugRows);
    // A list the user changed replaces a rows file that could not be read.
    const std::pair<const char *, const QByteArray *> rows[] = {
        {UserDataFile::TodoTxt, &files.TodoRows}, {UserDataFile::BugTxt, &files.BugRows}};
    for (const auto &[name, bytes] : rows) {
        if (!bytes->isEmpty())
            ReleaseHeldFile(FMainForm->UserDataFolder() + QString::fromLatin1(name));
    }
}

#pragma once

#include "codeintel/uWebSyntaxCheck.h"
#include "workspace/uFtpClient.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class TBTVisualFTP;
class TFileBrowserPanel;
class QTreeWidget;
class TInlineItemsPanel;
class TMainChildForm;
class TMainForm;
class TTodoListPanel;

// The main window's commands and start-up and closing steps that belong to the workspace
// subsystem. The main window creates one and calls these at their moments.
class TMainFormWorkspaceCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormWorkspaceCommands(TMainForm *mainForm);
    ~TMainFormWorkspaceCommands() override;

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
    // The inline todo and bug lists (made with the commands), in their dock windows' panels.
    QTreeWidget *vstTodoItems = nullptr;
    QTreeWidget *vstBugItems = nullptr;
    // While the settings are restored: the panels take their layouts and snapshots from the
    // session files, the File Browser its filter and folder.
    void RestorePanels();
    // At closing, before the panels are taken down: their state into the session files.
    void StorePanels();

    // --- Todo and bug lists ---
    TTodoListPanel *TodoList = nullptr;
    TTodoListPanel *BugList = nullptr;
    // Append new rows to the todo or the bug list (the toolbars' insert commands add one).
    void AddTodoRows(int count);
    void AddBugRows(int count);
    // The inline todo and bug lists, filled by the syntax check of the active document.
    TInlineItemsPanel *InlineTodo = nullptr;
    TInlineItemsPanel *InlineBug = nullptr;
    // Each check of the active document lists its todo and bug comments anew.
    void WebCodeManagerUserItemsCheck(const TCodeUserItems &todoList,
                                      const TCodeUserItems &bugList);

    // Disconnects the FTP browser when it is connected.
    void DisconnectFtp();

    // --- FTP ---
    // The FTP browser, placed in the FTP dock's panel "PanelContainerFTP"; null once the dock
    // windows took it down with them.
    QPointer<TBTVisualFTP> FTPview;
    // The browser's client, which the remote-document commands borrow.
    std::shared_ptr<TFtpClient> FTP;
    bool FtpConnected() const { return FTP && FTP->Connected(); }
    // The folder the FTP browser shows, with a trailing "/" (read from the browser).
    std::function<QString()> FtpCurrentFolder;
    // The remote files selected in the FTP browser as full paths; folders are not listed.
    std::function<QStringList()> FtpSelectedFiles;
    // Looks an account of "ftp.xml" up by name; unset, no account is found.
    std::function<bool(const QString &name, TFtpAccount *account)> FtpAccounts;
    // Opens a separate connection with an account's settings.
    std::function<std::shared_ptr<TFtpClient>(const TFtpAccount &account)> FtpConnect;
    // Opens every selected remote file of the browser in a document window; nothing while the
    // browser is not connected.
    void mFTPeditFile();
    // Uploads a copy of the active document's file into the browser's folder.
    void btn_ftp_copyClick();
    // Uploads the active document under a name the user gives; it becomes a remote document.
    void btn_ftp_upload_fileClick();
    // Opens a remote document name ("ftp://[account]/path"): the name becomes the remote
    // path, the file is downloaded with the account's connection and shown. False without a
    // message when the name does not match or the account is unknown; false after the message
    // "Cannot open remote file" when the download fails.
    bool OpenFtpUrl(QString &name);

private:
    // A new document window asks the comments of its inline items with Tdlg_insideitem.
    void DocumentOpened(TMainChildForm *window);
    // The lists take their files from the session files; a rows file that could not be taken
    // over as it stands is kept beside as ".bak" and the user is told.
    void LoadTodoLists();
    void UpdateFtpCommands();
    // Makes the FTP browser and its client with the main window's settings.
    void CreateFtpView();

    TMainForm *FMainForm;
};

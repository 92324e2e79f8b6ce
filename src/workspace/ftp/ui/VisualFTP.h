#pragma once

#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpExtraFileData.h"
#include "workspace/ftp/FtpSessionController.h"
#include "workspace/ftp/ui/FtpBrowserActions.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSplitter;
class TCenterPanel;
class TDirectoryPanel;
class TFtpListView;
class TLogPanel;
class TLogger;
class TOptionsBehaviour;
class TOptionsView;
class TProgressIndicator;

// What the FTP client may be asked to do through the browser.
enum TFtpPrivilege
{
    cpAllowDelete = 1,
    cpAllowDownload = 2,
    cpAllowNewFolder = 4,
    cpAllowUpload = 8,
    cpAllowRename = 16,
    cpSwitchTransferType = 32
};

// The remote file browser: a directory bar, the remote list, a splitter and the log, showing the
// state of its session (TFtpSessionController) and sending it the user's commands. Its commands
// are actions in the list's popup menu; their enabled state is recomputed whenever the
// selection, the busy state or the connection changes.
class TBTVisualFTP : public QWidget
{
    Q_OBJECT

public:
    using TState = TFtpSessionController::TState;

    explicit TBTVisualFTP(QWidget *parent = nullptr);
    ~TBTVisualFTP() override;

    // --- properties
    TFtpSessionController *Session() const { return FSession; }
    std::shared_ptr<TFtpConnection> Ftp() const { return FSession->Ftp(); }
    void SetFtp(std::shared_ptr<TFtpConnection> client);
    int FtpClientPrivileges() const { return FPrivileges; }
    void SetFtpClientPrivileges(int privileges) { FPrivileges = privileges; }
    QStringList FtpHistory() const;
    void SetFtpHistory(const QStringList &history);
    TLogger *FtpLogger() const { return FSession->Logger(); }
    TOptionsBehaviour *FtpOptionsBehaviour() const { return FOptionsBehaviour; }
    TOptionsView *FtpOptionsView() const { return FOptionsView; }
    QString FtpRemoteDir() const { return FSession->RemoteDir(); }
    void SetFtpRemoteDir(const QString &dir) { FSession->SetRemoteDir(dir); }
    QString FtpVersion() const { return QStringLiteral("2.0"); }
    TState State() const { return FSession->State(); }
    // True while a command runs on the browser's session (or one the user left still winds up).
    bool Busy() const { return FSession->Busy(); }
    TProgressIndicator *FileProgress() const { return &FSession->FileProgress(); }

    // --- parts
    TDirectoryPanel *DirectoryPanel() const { return FDirectoryPanel; }
    TLogPanel *LogPanel() const { return FLogPanel; }
    TFtpListView *ListView() const { return FListView; }
    QMenu *PopupMenu() const { return FActions->Popup(); }
    QMenu *TransferTypeMenu() const { return FActions->TransferTypeMenu(); }
    QAction *ActionOpen() const { return FActions->Open(); }
    QAction *ActionDownload() const { return FActions->Download(); }
    QAction *ActionDelete() const { return FActions->Delete(); }
    QAction *ActionRename() const { return FActions->Rename(); }
    QAction *ActionNewFolder() const { return FActions->NewFolder(); }
    QAction *ActionRefresh() const { return FActions->Refresh(); }
    QAction *ActionBack() const { return FActions->Back(); }
    QAction *TransferAscii() const { return FActions->TransferAscii(); }
    // Images for the seven actions, in their order; set before Loaded.
    void SetActionImages(const QList<QIcon> &images) { FActionImages = images; }

    // Wires the client, the popup menu and the actions once the host has set the properties;
    // raises TFtpSettingsError without a client or with too few action images.
    void Loaded();

    // Starts connecting (true once started); the listing of the start folder follows. Refused
    // while a command runs.
    bool Connect();
    bool Connected() const { return FSession->Connected(); }
    void Disconnect() { FSession->Disconnect(); }
    void Refresh() { FSession->Refresh(); }
    void ChangeDirectory(const QString &dir) { FSession->ChangeDirectory(dir); }
    void GoBack() { FSession->GoBack(); }
    void WhenIdle(std::function<void()> then) { FSession->WhenIdle(std::move(then)); }
    bool RunCommand(TState state, std::function<void()> work, std::function<void()> done)
    {
        return FSession->RunCommand(state, std::move(work), std::move(done));
    }
    // Stores local files and folders in the working directory; every file is tried, and each
    // failure told.
    void UploadFiles(const QStringList &paths);
    // Recomputes the selection flags of the list, then the actions' enabled state and captions.
    void ActionListUpdate();

    // --- commands
    // Enters the selected folder or downloads the selected file to a local path the user names.
    void OpenSelected();
    // A double click or Enter on the list.
    void ListDblClick();
    // Downloads the selected folders and files into a chosen local folder.
    void DownloadSelectedFolders();
    // Deletes the selected entries with everything below them after one question.
    void DeleteSelected();
    // Starts editing the selected entry's name in place.
    void RenameSelected();
    // Starts renaming an entry of the shown folder (true once started); the row of that name
    // follows once the server agreed.
    bool RenameItem(const QString &oldName, const QString &newName)
    {
        return FSession->Rename(oldName, newName);
    }
    void NewFolder();
    // Starts making the folder (true once started); the listing follows.
    bool CreateFolder(const QString &name) { return FSession->MakeFolder(name); }
    // Uploads dropped paths after asking about those already listed; a path that is no existing
    // file or folder is named with the reason and left out.
    void DropFiles(const QStringList &paths);
    // Why a dropped path cannot go up (it names nothing, a pipe, a device), or empty.
    static QString DroppedPathFault(const QString &path);
    // Whether a local file may go up under its own name: true when no entry has that name or
    // the answer (Yes, No, Cancel, No to all, Yes to all, as QMessageBox buttons) allows it.
    bool ConfirmOverwrite(const QString &localName, int &answer);
    int AskOverwrite(const QString &localName);
    // The list's entry of that name (letter case ignored), or null.
    bool IsListed(const QString &name) const;

    bool CanDelete() const { return FPrivileges & cpAllowDelete; }
    bool CanDownload() const { return FPrivileges & cpAllowDownload; }
    bool CanNewFolder() const { return FPrivileges & cpAllowNewFolder; }
    bool CanUpload() const { return FPrivileges & cpAllowUpload; }
    bool CanRename() const { return FPrivileges & cpAllowRename; }

    // An error logged and shown.
    void ShowError(const QString &message) { FSession->ShowError(message); }
    void TellFailures(const QStringList &failures, bool aborted)
    {
        FSession->TellFailures(failures, aborted);
    }
    void SetTransferType(TFtpTransferType type);

signals:
    // The listing or the selection changed.
    void OnChange();
    void OnConnect();
    // The browser disconnected (also when a lost session could not be connected again).
    void OnDisconnect();
    // The browser became busy or idle.
    void OnBusyChange();
    // The progress of the file being transferred, on the thread that transfers it.
    void OnFileProgress(qint64 position, qint64 maximum);
    // A double click or Enter on a single file, and on several (the first of them): the host
    // opens the selected files as Edit does.
    void OnEditFile();
    void OnEditRemoteFile(const TExtraFileData &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetBusy(bool value);
    void ClearView();
    void UpdateColumns();
    void ListChange();
    void DirectoryKeyUp(int key);
    void LogLine(const QString &message);
    void ListingBegun(const QString &dir);
    void ListingEnded();
    // The local file a single download goes to, chosen in a save dialog; empty when cancelled.
    QString DefaultGetLocalFile(const QString &remoteFileName);
    // A name edited in place, in the form the list shows it: the rename starts; the row keeps
    // its name until the server agreed.
    void ListEdited(int row, const QString &newText);
    bool Confirm(const QString &question);

    TFtpSessionController *FSession;
    int FPrivileges = 0;
    TOptionsBehaviour *FOptionsBehaviour;
    TOptionsView *FOptionsView;
    TDirectoryPanel *FDirectoryPanel;
    TCenterPanel *FCenterPanel;
    QSplitter *FSplitter;
    TLogPanel *FLogPanel;
    TFtpListView *FListView;
    TFtpBrowserActions *FActions;
    QList<QIcon> FActionImages;
    // Whether the busy list let go of the focus, and where the focus went (none, or a widget).
    bool FFocusHandedOn = false;
    QPointer<QWidget> FFocusHandedTo;
    bool FDestroying = false;
};

#pragma once

#include "workspace/ftp/FtpBatchProcessing.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpInterfaces.h"
#include "workspace/ftp/FtpListRows.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/uRemoteFileNames.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

class QAction;
class QMenu;
class QSplitter;
class TCenterPanel;
class TDirectoryPanel;
class TFtpListView;
class TLogPanel;
class TOptionsBehaviour;
class TOptionsView;
class TProgressIndicator;
class TFtpFileUploader;
class TFtpFileDownloader;
class TFtpFileDeleter;
class TFtpFileCollector;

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

// A missing setting of the browser (no client, no host, no user name, no password).
class TFtpSettingsError : public std::runtime_error
{
public:
    explicit TFtpSettingsError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message)
    {}
    QString Message;
};

// The remote file browser: a directory bar, the remote list, a splitter and the log, driving the
// FTP engine against the client its host assigns. Its commands are actions in the list's popup
// menu; their enabled state is recomputed whenever the selection, the busy state or the
// connection changes.
//
// Every command that talks to the server runs on the session's worker (TFtpConnection::Start):
// the panel is then in the state of that command and never waits for it; the command's end comes
// back as a call on the panel's thread, which finds its rows again by name. A command asked for
// while another runs is refused with the reason, or waits for a keep-alive to end; a result of a
// session the user disconnected meanwhile is dropped.
class TBTVisualFTP : public QWidget
{
    Q_OBJECT

public:
    explicit TBTVisualFTP(QWidget *parent = nullptr);
    ~TBTVisualFTP() override;

    // --- properties
    std::shared_ptr<TFtpConnection> Ftp() const { return FFtp; }
    void SetFtp(std::shared_ptr<TFtpConnection> client);
    int FtpClientPrivileges = 0;
    QStringList FtpHistory() const;
    void SetFtpHistory(const QStringList &history);
    TLogger *FtpLogger = nullptr;
    TOptionsBehaviour *FtpOptionsBehaviour = nullptr;
    TOptionsView *FtpOptionsView = nullptr;
    QString FtpRemoteDir;
    QString FtpVersion() const { return QStringLiteral("2.0"); }
    // What the panel's session is doing.
    enum class TState
    {
        Idle,
        Connecting,
        Listing,
        Transferring,
        Working,
        KeepingAlive
    };
    TState State() const { return FState; }
    // True while a command runs on the panel's session (or one the user left still winds up).
    bool Busy() const;

    // --- events, each set by the host that makes the panel (the main window's FTP commands)
    std::function<void(QObject *sender)> OnChange;
    std::function<void(QObject *sender)> OnConnect;
    std::function<void(QObject *sender)> OnDisconnect;
    // The panel became busy or idle.
    std::function<void(QObject *sender)> OnBusyChange;
    TFtpProgressEvent OnFileProgress;
    std::function<void(QObject *sender, const TExtraFileData &entry)> OnEditRemoteFile;
    // The host's "Edit File" command, run by a double click on a single file.
    std::function<void()> OnEditFile;

    // --- engine
    std::shared_ptr<IFtpConnection> Connection() const { return FFtp; }
    std::shared_ptr<TFtpFileDownloader> Downloader;
    std::shared_ptr<TFtpFileUploader> Uploader;
    std::shared_ptr<TFtpFileDeleter> Deleter;
    std::shared_ptr<TProgressIndicator> FileProgress;
    std::shared_ptr<TProgressIndicator> FilesProgress;

    // --- parts
    TDirectoryPanel *DirectoryPanel;
    TCenterPanel *CenterPanel;
    QSplitter *Splitter;
    TLogPanel *LogPanel;
    TFtpListView *ListView;
    QMenu *PopupMenu = nullptr;
    QMenu *OrderMenu = nullptr;
    QMenu *ViewMenu = nullptr;
    QMenu *TransferTypeMenu = nullptr;
    QAction *ActionOpen;
    QAction *ActionDownload;
    QAction *ActionDelete;
    QAction *ActionRename;
    QAction *ActionNewFolder;
    QAction *ActionRefresh;
    QAction *ActionBack;
    QAction *TransferAscii = nullptr;
    QAction *TransferBinary = nullptr;
    // Images for the seven actions, in their order; set before Loaded.
    QList<QIcon> ActionImages;

    // Wires the client, the popup menu and the actions once the host has set the properties;
    // raises TFtpSettingsError without a client or with too few action images.
    void Loaded();

    // Starts connecting (true once started); the listing of the start folder follows. Refused
    // while a command runs.
    virtual bool Connect();
    virtual bool Connected() const;
    virtual void Disconnect();

    // Lists the server's working directory.
    void Refresh();
    // After the session was lost (closed by the server, or by an aborted transfer): disconnects
    // the browser and connects it again into the folder it showed, without error boxes, once
    // until a listing succeeds again; after that the browser stays disconnected and tells why.
    // Waits while a command runs; nothing when the session is fine.
    void RecoverSession();
    // Sends a NOOP when the session is connected and idle; a lost session is recovered.
    void KeepAlive();
    // Runs `then` once no command runs, at once when none does.
    void WhenIdle(std::function<void()> then);
    // Starts one command on the session in that state; `done` runs once it ended, unless the
    // user disconnected meanwhile. During a keep-alive the command waits for it; otherwise, while
    // a command runs, false after telling that another command runs.
    // `work` runs on the session's worker and may only use the session.
    bool RunCommand(TState state, std::function<void()> work, std::function<void()> done);

    void ChangeDirectory(const QString &dir);
    void GoBack();
    // Stores local files and folders in the working directory; every file is tried, and each
    // failure told.
    void UploadFiles(const QStringList &paths);
    // Recomputes the selection flags of the list, then the actions' enabled state and captions.
    void ActionListUpdate();

    // --- commands
    // Enters the selected folder or downloads the selected file to a local path the host names.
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
    bool RenameItem(const QString &oldName, const QString &newName);
    void NewFolder();
    // Starts making the folder (true once started); the listing follows.
    bool CreateFolder(const QString &name);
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

    bool CanDelete() const { return FtpClientPrivileges & cpAllowDelete; }
    bool CanDownload() const { return FtpClientPrivileges & cpAllowDownload; }
    bool CanNewFolder() const { return FtpClientPrivileges & cpAllowNewFolder; }
    bool CanUpload() const { return FtpClientPrivileges & cpAllowUpload; }
    bool CanRename() const { return FtpClientPrivileges & cpAllowRename; }

    // The control's own helpers: a confirmation of a formatted text, an error logged and shown.
    bool Confirm(const QString &pattern, const QStringList &args);
    void ShowError(const QString &message);
    // Failed transfers of one command: each line logged as an error, then all of them shown in
    // one message, unless the one failure is a transfer the user stopped (aborted).
    void TellFailures(const QStringList &failures, bool aborted);
    // Listed names a command leaves out, as they are no plain names (ListedNameFault), and
    // entries its walk left out: one log line each from the pattern (name, reason) and one
    // message with them all. Nothing when there are none.
    void TellRefused(const char *pattern, const QStringList &names,
                     const QList<TFtpFileCollector::TRefused> &found = {},
                     QString (*fault)(const QString &name) = ListedNameFault);
    void LogTransferProgress(const TTransferProgressInfo &info);

    // Work events of the client.
    void WorkBegin(TWorkMode mode, qint64 workCountMax);
    void Work(TWorkMode mode, qint64 workCount);
    void WorkEnd(TWorkMode mode);

    void SetTransferType(TFtpTransferType type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetBusy(bool value);
    void CommandEnded();
    void TellBusy();
    // Connects, then lists the start folder unless `list` is false; `finished` learns whether
    // the session holds.
    bool StartConnect(const QString &startDir, std::function<void(bool connected)> finished,
                      bool list);
    // Lists the working directory, after `before` (a change of folder) ran on the worker with
    // its result; `then` runs after a listing that was shown.
    // A `before` that answers false lists nothing; an `after` that answers false shows nothing.
    void StartListing(std::function<bool()> before, std::function<bool()> after,
                      std::function<void()> then = nullptr);
    struct TListing
    {
        bool goOn = true;
        bool listed = false;
        // The rows to show, made and ordered on the session's worker.
        TFtpListRows rows;
        QString dir;
        QString reason;
        bool quiet = false;
        // The user stopped it (Abort, Disconnect).
        bool aborted = false;
    };
    // What a command read of a selection (TFtpSelection::Read): whether it names anything to
    // act on, the files' size in KB, and the names refused.
    struct TReadSelection
    {
        bool Any = false;
        qint64 SizeKB = 0;
        QStringList Refused;
    };
    // Reads the selection's names (those `fault` refuses left out) and walks them for Download
    // or Delete, on the session's worker, then runs `then`; when the walk failed or was aborted
    // it tells why, and the command ends there.
    void CollectSelection(const std::shared_ptr<TFtpFileCollector> &collector,
                          const TFtpSelection &selection, QString (*fault)(const QString &name),
                          const std::shared_ptr<TReadSelection> &read, std::function<void()> then);
    void BeginListing(const QString &dir);
    // Ends a listing; with a failure (the reason) it is not told as completed.
    void EndListing(const QString &failure = QString());
    void ClearView();
    void UpdateColumns();
    void ListChange();
    void DirectoryKeyUp(int key);
    void LogLine(QObject *sender, TLogLevel level, const QString &message);
    // The local file a single download goes to, chosen in a save dialog; empty when cancelled.
    QString DefaultGetLocalFile(const QString &remoteFileName);
    // Where downloads go unless the user chooses otherwise: the folder the last one went to, at
    // first the current folder.
    QString DownloadFolder() const;
    // A name edited in place, in the form the list shows it: the rename starts; the row keeps
    // its name until the server agreed.
    void ListEdited(int row, const QString &newText);
    // The folder of the last listing.
    QString FShownDir;
    bool FRecovering = false;
    // The last listing was stopped by the user: the repair of its session lists nothing.
    bool FListingAborted = false;
    // Quiet reconnects since the last listing that succeeded.
    int FQuietReconnects = 0;
    // Why the last listing failed.
    QString FLastFailure;

    std::shared_ptr<TFtpConnection> FFtp;
    bool FBusy = false;
    // Whether the busy list let go of the focus, and where the focus went (none, or a widget).
    bool FFocusHandedOn = false;
    QPointer<QWidget> FFocusHandedTo;
    TState FState = TState::Idle;
    // Counts the disconnects: the end of a command started before one is dropped.
    quint64 FGeneration = 0;
    // A command waiting for the keep-alive, and the calls waiting for the session to be idle.
    std::function<void()> FQueued;
    QList<std::function<void()>> FWhenIdle;
    bool FDestroying = false;
    bool FLoaded = false;
};

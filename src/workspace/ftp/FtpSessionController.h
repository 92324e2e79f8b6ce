#pragma once

#include "workspace/ftp/FtpBatchProcessing.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpListRows.h"
#include "workspace/ftp/FtpTransferProgress.h"
#include "workspace/ftp/uRemoteFileNames.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

class QTimer;
class TLogger;

// A missing setting of the browser (no client, no host, no user name, no password).
class TFtpSettingsError : public std::runtime_error
{
public:
    explicit TFtpSettingsError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message)
    {}
    QString Message;
};

// The FTP browser's session: connecting, listing, the commands of the browser and their queue,
// the quiet reconnect of a lost session and the keep-alive. It shows nothing: the browser's
// window follows its signals and sends it the user's commands.
//
// Every command that talks to the server runs on the session's worker (TFtpConnection::Start):
// the controller is then in the state of that command and never waits for it; the command's end
// comes back as a call on the controller's thread. A command asked for while another runs is
// refused with the reason, or waits for a keep-alive to end; a result of a session the user
// disconnected meanwhile is dropped.
class TFtpSessionController : public QObject, private IFtpWorkObserver
{
    Q_OBJECT

public:
    // What the session is doing.
    enum class TState
    {
        Idle,
        Connecting,
        Listing,
        Transferring,
        Working,
        KeepingAlive
    };

    explicit TFtpSessionController(QObject *parent = nullptr);
    ~TFtpSessionController() override;

    std::shared_ptr<TFtpConnection> Ftp() const { return FFtp; }
    void SetFtp(std::shared_ptr<TFtpConnection> client);
    // The log every line of the session goes to.
    TLogger *Logger() const { return FLogger; }
    // The folder a connect starts in.
    QString RemoteDir() const { return FRemoteDir; }
    void SetRemoteDir(const QString &dir) { FRemoteDir = dir; }
    // Whether a connect tells if the server verifies transfers.
    void SetVerifyTransfers(bool verify) { FVerifyTransfers = verify; }
    // The order a listing's rows are made in, asked for as each listing starts.
    void SetListOrder(std::function<TFtpSortOrder()> order) { FListOrder = std::move(order); }

    TState State() const { return FState; }
    // True while a command runs (or one the user left still winds up on the session).
    bool Busy() const;
    bool Connected() const;
    // The folder of the last listing.
    QString ShownDir() const { return FShownDir; }
    // True while a lost session is connected again quietly: errors are only logged.
    bool Recovering() const { return FRecovering; }

    // Asks for the password of a client that has none: true once it is set, false when the
    // user declined.
    using TPasswordPrompt = std::function<bool(TFtpConnection &client)>;
    // Starts connecting into RemoteDir (true once started); the listing of the start folder
    // follows. Refused while a command runs; raises TFtpSettingsError without a client, host,
    // user name or (without a prompt) password.
    bool Connect(const TPasswordPrompt &askPassword = nullptr);
    void Disconnect();
    // Lists the server's working directory.
    void Refresh();
    void ChangeDirectory(const QString &dir);
    void GoBack();
    // After the session was lost (closed by the server, or by an aborted transfer): disconnects
    // and connects again into the folder shown, without error boxes, once until a listing
    // succeeds again; after that the session stays disconnected and the log tells why. Waits
    // while a command runs; nothing when the session is fine.
    void RecoverSession();
    // Sends a NOOP when the session is connected and idle; a lost session is recovered.
    void KeepAlive();
    // Runs `then` once no command runs, at once when none does.
    void WhenIdle(std::function<void()> then);
    // Starts one command in that state; `done` runs once it ended, unless the user disconnected
    // meanwhile. During a keep-alive the command waits for it; otherwise, while a command runs,
    // false after telling that another command runs.
    // `work` runs on the session's worker and may only use the session.
    bool RunCommand(TState state, std::function<void()> work, std::function<void()> done);

    // Stores local files and folders in the working directory, then lists it; every file is
    // tried, and each failure told.
    void UploadFiles(const QStringList &paths);
    // Downloads one listed file to a local path (the question about an existing file was asked).
    void DownloadFile(const QString &name, qint64 size, const QString &localPath);
    // Walks the selection and, after `confirm` agreed to the sums, downloads it into the folder.
    void DownloadSelection(const TFtpSelection &selection, const QString &folder,
                           const std::function<bool(const QString &question)> &confirm);
    // Walks the selection and, after `confirm` agreed to the sums, deletes it; the listing
    // follows.
    void DeleteSelection(const TFtpSelection &selection,
                         const std::function<bool(const QString &question)> &confirm);
    // Starts renaming an entry of the shown folder (true once started); `renamed` follows once
    // the server agreed.
    bool Rename(const QString &oldName, const QString &newName);
    // Starts making the folder (true once started); the listing follows.
    bool MakeFolder(const QString &name);
    void SetTransferType(TFtpTransferType type);

    // The rows of the last listing, taken once by whoever shows them.
    TFtpListRows TakeRows() { return std::move(FRows); }
    TProgressIndicator &FileProgress() { return *FFileProgress; }
    TProgressIndicator &FilesProgress() { return *FFilesProgress; }
    // Where downloads go unless the user chooses otherwise: the folder the last one went to, at
    // first the current folder.
    QString DownloadFolder() const;

    // The keep-alive: a NOOP every 25 seconds while it runs.
    void StartKeepAlive();
    void StopKeepAlive();
    bool KeepAliveActive() const;
    int KeepAliveInterval() const;

    // An error logged, and shown unless a quiet reconnect runs.
    void ShowError(const QString &message);
    void TellBusy();
    // Connected and idle; a busy session is told, and false.
    bool ReadyToList();
    // Failed transfers of one command: each line logged as an error, then all of them shown in
    // one message, unless the one failure is a transfer the user stopped (aborted).
    void TellFailures(const QStringList &failures, bool aborted);
    // Listed names a command leaves out, as they are no plain names (ListedNameFault), and
    // entries its walk left out: one log line each from the message (name, reason) and one
    // message with them all. Nothing when there are none.
    void TellRefused(const char *message, const QStringList &names,
                     const QList<TFtpFileCollector::TRefused> &found = {},
                     QString (*fault)(const QString &name) = ListedNameFault);
    void LogTransferProgress(const TTransferProgressInfo &info);

    // Ends the running command and waits for its worker; nothing is reported after this.
    void Shutdown();

signals:
    // A command started or ended: the browser waits or takes commands again.
    void busyChanged(bool busy);
    // The session is idle again after a command (also one that ended after a disconnect).
    void commandEnded();
    // A listing started: the rows shown go.
    void listingStarted();
    // A listing of that folder arrived (rows to take, or none when it failed).
    void listingBegun(const QString &dir);
    void rowsArrived();
    // A listing ended, completed or not.
    void listingEnded();
    void sessionConnected();
    void sessionDisconnected();
    // The session could not show any folder: the browser empties.
    void cleared();
    // An entry of the shown folder has its new name.
    void renamed(const QString &oldName, const QString &newName);
    // A message for the user (already logged).
    void errorShown(const QString &message);
    // The progress of the file being transferred, on the thread that transfers it.
    void fileProgress(qint64 position, qint64 maximum);

private:
    // Connects, then lists the start folder unless `list` is false; `finished` learns whether
    // the session holds.
    bool StartConnect(const QString &startDir, const TPasswordPrompt &askPassword,
                      std::function<void(bool connected)> finished, bool list);
    // Lists the working directory, after `before` (a change of folder) ran on the worker with
    // its result; `then` runs after a listing that was shown.
    // A `before` that answers false lists nothing; an `after` that answers false shows nothing.
    void StartListing(std::function<bool()> before, std::function<bool()> after,
                      std::function<void()> then = nullptr);
    void BeginListing(const QString &dir);
    // Ends a listing; with a failure (the reason) it is not told as completed.
    void EndListing(const QString &failure = QString());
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
    void SetBusy(bool value);
    void CommandEnded();
    // The transfers of the session's client.
    void WorkBegin(TWorkMode mode, qint64 workCountMax) override;
    void Work(TWorkMode mode, qint64 workCount) override;
    void WorkEnd(TWorkMode mode) override;

    TLogger *FLogger;
    QTimer *FKeepAliveTimer;
    std::shared_ptr<TFtpConnection> FFtp;
    std::shared_ptr<TProgressIndicator> FFileProgress;
    std::shared_ptr<TProgressIndicator> FFilesProgress;
    std::shared_ptr<TFtpFileUploader> FUploader;
    std::shared_ptr<TFtpFileDownloader> FDownloader;
    std::shared_ptr<TFtpFileDeleter> FDeleter;
    std::function<TFtpSortOrder()> FListOrder;
    QString FRemoteDir;
    bool FVerifyTransfers = false;
    TFtpListRows FRows;
    QString FShownDir;
    bool FRecovering = false;
    // The last listing was stopped by the user: the repair of its session lists nothing.
    bool FListingAborted = false;
    // Quiet reconnects since the last listing that succeeded.
    int FQuietReconnects = 0;
    // Why the last listing failed.
    QString FLastFailure;
    bool FBusy = false;
    TState FState = TState::Idle;
    // Counts the disconnects: the end of a command started before one is dropped.
    quint64 FGeneration = 0;
    // A command waiting for the keep-alive, and the calls waiting for the session to be idle.
    std::function<void()> FQueued;
    QList<std::function<void()>> FWhenIdle;
    bool FDestroying = false;
};

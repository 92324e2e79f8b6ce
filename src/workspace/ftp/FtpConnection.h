#pragma once

#include "workspace/ftp/FtpInterfaces.h"
#include "workspace/ftp/FtpListParser.h"
#include "workspace/ftp/uFtpClient.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QIODevice;
class QObject;
class TLogger;

enum class TFtpTransferType
{
    ftASCII,
    ftBinary
};

// One FTP session on one libcurl easy handle. It is the browser's client and its logged
// connection at once: the plain commands (SendChangeDir, List, ...) answer false and leave the
// reason in LastError, the IFtpConnection operations log each step and the server's replies.
//
// libcurl is told never to change folders by itself: the session keeps the working directory as
// an absolute path, learnt from PWD after every change, and builds every URL and command from it.
// The session runs one command at a time: a call that arrives while another runs answers false
// with the reason, since libcurl cannot be re-entered. The plain calls block the calling thread;
// a window never calls them on its own thread but hands the work to Start, which runs it on the
// session's worker and reports back on the window's thread once it has ended.
class TFtpConnection : public IFtpConnection, public TFtpClient
{
public:
    TFtpConnection();
    ~TFtpConnection() override;
    TFtpConnection(const TFtpConnection &) = delete;
    TFtpConnection &operator=(const TFtpConnection &) = delete;

    // The session's settings, set by the owner before Connect.
    QString Host;
    int Port = 21;
    QString Username;
    QString Password;
    bool Passive = true;
    TFtpTransferType TransferType = TFtpTransferType::ftBinary;
    // No call waits for ever: connecting, each server reply and a stalled transfer time out.
    int ConnectTimeoutMs = 15000;
    int ReplyTimeoutMs = 30000;
    int StallTimeoutMs = 30000;

    // Answers the question whether a download may replace an existing local file. Unset, the
    // local file is kept.
    using TConfirmOverwrite = std::function<bool(const QString &question)>;
    TConfirmOverwrite ConfirmOverwrite() const { return FOnConfirmOverwrite; }
    void SetConfirmOverwrite(TConfirmOverwrite confirm)
    {
        FOnConfirmOverwrite = std::move(confirm);
    }

    // The server's greeting and its reply to the login, each as "code text".
    QString Greeting() const;
    QString LoginReply() const;
    // The text of the server's last reply (or of the local failure that ended the last command).
    QString LastReplyText() const;
    int LastReplyCode() const;
    // The server's feature list, as asked after the login.
    QStringList Features() const;
    // Why the last command failed.
    QString LastError() const override;
    // True while a command runs, a started one included until its end was reported.
    bool Busy() const { return FBusy || FRunning; }

    // Runs `work`, which calls this session's plain commands, on the session's worker thread;
    // `done` then runs on the thread of `context`, unless `context` is gone by then. The work
    // events of the work and its log lines reach that thread in order before `done`. False, with
    // the reason as LastError, while another command runs. An abort or a disconnect ends the
    // running step at once and fails every later step of the same work.
    bool Start(QObject *context, std::function<void()> work, std::function<void()> done);
    // Whether a started work has not yet reported its end.
    bool Running() const { return FRunning; }
    // Waits until a started work has ended on the worker (its end is still reported later);
    // after an abort that is at once.
    void WaitForWorker();
    // A task of several commands run on the calling thread (a progress window's transfer, a
    // folder upload) holds the session from its start to its end, as a started work does: the
    // session is Busy, Start and the commands of other threads are refused, and an abort ends
    // the task's remaining steps. False, with the reason as LastError, while another command
    // runs. EndTask lets the session go and then calls the task-end handler on the session's
    // thread.
    bool BeginTask() override;
    void EndTask() override;
    void SetOnTaskEnd(std::function<void()> handler) { FOnTaskEnd = std::move(handler); }
    // Whether a logged-in session lost its control connection (the server closed it, or an
    // aborted transfer left it unusable) since the last Connect or Disconnect.
    bool SessionLost() const { return FSessionLost; }
    // Called when a command found the session lost, on the thread that ran the command.
    void SetOnSessionLost(std::function<void()> handler) { FOnSessionLost = std::move(handler); }
    // One step of a task of several commands (a file of an upload): a session the server closed
    // is connected again first, back into the folder it was in, and a step that lost the
    // session under it runs once more in a new one. False when the step failed or was aborted,
    // or connecting failed (the reason is LastError then, and every later step of the same
    // task fails with it at once).
    bool RunStep(const std::function<bool()> &step) override;

    // Plain commands (not logged).
    bool SendChangeDir(const QString &dir);
    bool SendChangeDirUp();
    bool List(QList<TFtpListItem> *items);
    // The working directory's listing as the server sent it (ReadFtpListing reads it).
    bool ListData(QByteArray *listing);
    // Ends the running command at once (its sockets are shut down, so the session is lost and
    // must be connected again); safe from any thread. Nothing happens while no command runs.
    void AbortTransfer() override;
    // Counts the aborts asked for: work that spans several commands (filling a long listing,
    // a walk of folders) stops once it changes.
    quint64 AbortCount() const { return FAbortCount; }
    // Whether the last command was ended by an abort or a disconnect.
    bool LastAborted() const { return FLastAborted; }
    // One raw command ("SITE CHMOD 644 a.php", "MKD /www/new"), not logged; true on a positive
    // reply. The reply stays in LastReplyText.
    bool Quote(const QString &command);
    // Keeps an idle session open with a NOOP. False when the server did not answer (a lost
    // session is no longer Connected).
    bool KeepAlive();
    // The absolute remote path of a name relative to the working directory.
    QString ResolvePath(const QString &name) const;

    // IFtpConnection
    TLogger *GetLogger() const override { return FLogger; }
    void SetLogger(TLogger *logger) override { FLogger = logger; }
    bool Connect(const QString &startDir) override;
    bool Connected() const override;
    void Disconnect() override;
    bool SupportsVerification() const override;
    bool ChangeDir(const QString &dir) override;
    QString CurrentDir() const override;
    void Abort() override;
    bool Upload(const QString &localFile) override;
    bool Upload(const QString &localFile, const QString &remoteFile) override;
    bool Download(const QString &remoteFile, const QString &localFile) override;
    bool DeleteFile(const QString &remoteFile) override;
    bool MakeDir(const QString &dir) override;
    bool RemoveDir(const QString &dir) override;
    bool Rename(const QString &oldName, const QString &newName) override;
    void LogLastReply() override;

    // TFtpClient: whole-file transfers for remote documents, by absolute path.
    bool Put(QIODevice *stream, const QString &remotePath, QString *error) override;
    // An existing file is replaced through a temporary file in its folder, made with the old
    // file's mode before the text goes in and renamed over the file once whole. Where the
    // rename would not keep what the file is (a link, a mode the server does not tell or set)
    // or the server does not rename onto it, the file is written in place and the temporary
    // file, holding the whole new text, removed only after that; a note says so. A failure
    // tells what the server's file holds now and names any copy left. A new file is written
    // as it is.
    bool Replace(QIODevice *stream, const QString &remotePath, QString *error,
                 QStringList *notes) override;
    bool Get(const QString &remotePath, QByteArray *bytes, QString *error) override;
    // SIZE and MDTM of the file, "size N, time T" (either left out where the server does not
    // answer it).
    QString Stamp(const QString &remotePath) override;

private:
    TConfirmOverwrite FOnConfirmOverwrite;
    std::function<void()> FOnTaskEnd;
    std::function<void()> FOnSessionLost;
    struct TRequest;
    class TBusyGuard;
    friend struct TCurlCallbacks;

    bool Perform(TRequest &request);
    // Whether every command of the call that had to succeed got a positive reply.
    bool QuotesAnswered(const TRequest &request);
    bool Command(const QStringList &commands);
    // The commands under the session's claim; not logged, or logged with the server's refusal.
    bool PlainCommand(const QStringList &commands);
    bool LoggedCommand(const QStringList &commands);
    // False, with the reason as the last reply, for a text that would end a command line early.
    bool Sendable(const QString &text);
    bool ClaimForDocument(const TBusyGuard &guard, QString *error);
    bool StoreFile(QIODevice *source, const QString &remotePath);
    // STOR alone: a failed read of the source is left in `readError`, and a refusal of the STOR
    // itself (nothing stored) as its code in `refusal`.
    bool SendFile(QIODevice *source, const QString &remotePath, QString *readError, int *refusal);
    // A reply of the server and the command it answers.
    struct TReply
    {
        QString command;
        int code;
        QString text;
    };
    // Commands as Command sends them, with every reply they got.
    bool Exchange(const QStringList &commands, QList<TReply> *replies);
    // What the server tells of a file before it is replaced: whether it is a link, its mode,
    // its owner as listed and its link count (-1 and empty where the server does not tell).
    struct TRemoteEntry
    {
        bool Missing = false;
        bool Link = false;
        int Mode = -1;
        QString Owner;
        int Links = -1;
        // Takes what a listing line tells; false when it is not the file's.
        bool Take(const TFtpListItem &item, const QString &name);
    };
    // From STAT of the file, else from its folder's listing, else from MLST.
    TRemoteEntry Inspect(const QString &path);
    // The listing of a folder by absolute path, bounded as the browser's is.
    bool ListFolder(const QString &folder, QByteArray *listing);
    // A file the server does not hold is stored; one it holds is replaced (ReplaceFile).
    bool StoreOrReplace(QIODevice *source, const QString &path, QStringList *notes);
    bool ReplaceFile(QIODevice *source, const QString &path, const TRemoteEntry &old,
                     QStringList *notes);
    // STOR of no bytes; a refusal's code is left in `refusal`.
    bool CreateEmpty(const QString &path, int *refusal);
    // Stores the source from `start` over the file itself, for `why` (noted). `temp`, when not
    // empty, holds the whole new text: it is removed once the file holds it too and named in
    // the reason otherwise. A failure tells what the file holds now.
    bool WriteInPlace(QIODevice *source, qint64 start, const QString &path, const QString &temp,
                      const QString &why, QStringList *notes);
    // Notes a temporary copy a failed save leaves on the server (TFtpKeptCopies), for a later
    // save of the same file to remove, and names it.
    QString KeptCopy(const QString &temp);
    // Removes the copies earlier saves of the file left, when they hold no more than those
    // saves wrote; each is noted, removed or not.
    void RemoveEarlierCopies(const QString &path, QStringList *notes);
    // The server and account, as the copies left are noted by.
    QString ServerKey() const;
    // The file a replacement is saving and the bytes it writes.
    QString FSaving;
    qint64 FSavingBytes = 0;
    // Whether the replacement left its temporary copy on the server.
    bool FTempKept = false;
    // Fails with the last reply followed by what the server's file holds.
    bool Failed(const QString &state);
    // Fails a replacement, removing its temporary file or naming it in the reason; the old
    // file is untouched, unless the rename was sent and not answered.
    bool Abandon(const QString &tempPath, bool renameSent);
    // Commands on this session while it holds, else on a short one of its own.
    bool ExchangeAnyway(const QStringList &commands, QList<TReply> *replies);
    // The size the server gives a file, or -1.
    qint64 RemoteSize(const QString &path);
    // Removes a file a failed replacement left (true when it is gone); a refused removal is
    // told apart from a file that is not there.
    bool RemoveLeftover(const QString &path);
    // For RunStep: whether the session is there for the next step, connected again if need be.
    bool Resume();
    bool RetrieveFile(const QString &remotePath, QIODevice *sink);
    bool VerifyTransfer(const QString &remoteFile, const QString &localFile);
    void Log(int level, const QString &message);
    void LogBusy();
    void SetReply(int code, const QString &text);
    void ReplyLine(const QString &line);
    void CommandSent(const QString &line);
    // Closes the session a disconnect asked for while a command ran, once that command ended.
    void ClosePendingDisconnect();
    void ResetHandle();
    void ReleaseHandle();
    void ShutDownSockets();
    // Whether an abort asked for since the running command was claimed ends its next step.
    bool AbortedSinceClaim() const;

    void *FCurl = nullptr;
    TLogger *FLogger = nullptr;
    TRequest *FRequest = nullptr;
    std::atomic<bool> FBusy{false};
    std::atomic<bool> FAbort{false};
    std::atomic<bool> FDisconnectPending{false};
    std::atomic<bool> FSessionLost{false};
    // Set while the session closes its connection on purpose.
    std::atomic<bool> FClosing{false};
    std::atomic<long long> FControlSocket;
    std::atomic<quint64> FAbortCount{0};
    std::atomic<bool> FLastAborted{false};
    // The abort count when the running command was claimed.
    std::atomic<quint64> FClaimAborts{0};
    int FLastResult = 0;
    // A started work: the flag lasts until its end was reported, the id while it runs.
    std::atomic<bool> FRunning{false};
    std::atomic<std::thread::id> FWorkerId{};
    std::thread FWorker;
    // Every socket the handle opened and has not closed, and the session they belong to (none
    // once the handle is being cleaned up); shared with the cleanup, which may outlive it.
    struct TSocketBook
    {
        explicit TSocketBook(TFtpConnection *owner) : Owner(owner) {}
        std::mutex Lock;
        std::vector<int> Sockets;
        TFtpConnection *Owner;
    };
    std::shared_ptr<TSocketBook> FBook;
    // Lives on the thread that made the session: started works report to it.
    std::unique_ptr<QObject> FPost;
    // An abort shut the running command's sockets down: the session cannot go on.
    std::atomic<bool> FSocketsShutDown{false};

    mutable std::mutex FStateLock;
    QString FCurrentDir;
    QString FGreeting;
    QString FLoginReply;
    QString FLastReplyText;
    int FLastReplyCode = 0;
    QStringList FFeatures;
    QString FLastError;
    QString FLastCommand;
    QString FDigestReply;
    // Why connecting again failed during the running task; read and written by its thread.
    QString FResumeFailure;
    // The reply being read: its code and lines.
    QString FReplyCode;
    QStringList FReplyLines;
};

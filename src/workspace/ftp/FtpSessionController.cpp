#include "workspace/ftp/FtpSessionController.h"

#include "workspace/ftp/FtpExtraFileData.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/FtpTranslate.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTime>
#include <QTimer>

#include <cmath>

namespace {

void sessionLog(TLogger *logger, const char *message, const QStringList &args = {})
{
    logger->Info(FtpFormat(FtpText(message), args));
}

// A walk that found a million entries takes a while to let go of: a command the user declined
// leaves what it found to a worker.
void letGoOfWalk(TFtpFileCollector &collector)
{
    if (collector.Files().size() + collector.Directories().size() < 20000)
        return;
    QThreadPool::globalInstance()->start([spent = std::move(collector)]() mutable { spent = {}; });
}

const char *const kSessionAborted = QT_TRANSLATE_NOOP("visualftp", "Transfer aborted");

} // namespace

TFtpSessionController::TFtpSessionController(QObject *parent)
    : QObject(parent), FLogger(new TLogger(this)), FKeepAliveTimer(new QTimer(this))
{
    FKeepAliveTimer->setObjectName(QStringLiteral("tKeepFTPalive"));
    FKeepAliveTimer->setInterval(25000);
    connect(FKeepAliveTimer, &QTimer::timeout, this, &TFtpSessionController::KeepAlive);
    FFileProgress = std::make_shared<TProgressIndicator>();
    FFilesProgress = std::make_shared<TProgressIndicator>();
    FFileProgress->SetOnProgress(
        [this](qint64 position, qint64 maximum) { emit fileProgress(position, maximum); });
    FUploader = std::make_shared<TFtpFileUploader>();
    FDownloader = std::make_shared<TFtpFileDownloader>();
    FDeleter = std::make_shared<TFtpFileDeleter>();
    for (IFtpFileTransporter *transporter : {static_cast<IFtpFileTransporter *>(FUploader.get()),
                                             static_cast<IFtpFileTransporter *>(FDownloader.get()),
                                             static_cast<IFtpFileTransporter *>(FDeleter.get())}) {
        transporter->SetFileProgress(FFileProgress);
        transporter->SetFilesProgress(FFilesProgress);
    }
}

TFtpSessionController::~TFtpSessionController()
{
    Shutdown();
}

void TFtpSessionController::Shutdown()
{
    if (FDestroying)
        return;
    FDestroying = true;
    FKeepAliveTimer->stop();
    if (FFtp) {
        // A command still running is ended, and the worker waited for: nothing of the
        // controller is used after this.
        if (Connected() || FFtp->Busy())
            Disconnect();
        FFtp->WaitForWorker();
    }
    SetFtp(nullptr);
}

void TFtpSessionController::SetFtp(std::shared_ptr<TFtpConnection> client)
{
    if (FFtp) {
        if (FFtp->WorkObserver() == this)
            FFtp->SetWorkObserver(nullptr);
        FFtp->SetOnSessionLost(nullptr);
        FFtp->SetOnTaskEnd(nullptr);
        if (FFtp->GetLogger() == FLogger)
            FFtp->SetLogger(nullptr);
    }
    FFtp = std::move(client);
    FUploader->SetConnection(FFtp);
    FDownloader->SetConnection(FFtp);
    FDeleter->SetConnection(FFtp);
    if (!FFtp)
        return;
    FFtp->SetLogger(FLogger);
    // The session may be lost on the progress worker: the repair runs on this thread.
    FFtp->SetOnSessionLost([this] {
        QMetaObject::invokeMethod(this, &TFtpSessionController::RecoverSession,
                                  Qt::QueuedConnection);
    });
    // A task that held the session (a folder upload, a remote document's transfer) ended: what
    // waited for the session runs, and the commands are on again.
    FFtp->SetOnTaskEnd([this] {
        if (FState == TState::Idle)
            CommandEnded();
    });
    FFtp->SetWorkObserver(this);
}

bool TFtpSessionController::Connected() const
{
    return FFtp && FFtp->Connected();
}

bool TFtpSessionController::Busy() const
{
    // A command the user disconnected from still winds up on the session for a moment.
    return FBusy || (FFtp && FFtp->Busy() && FState != TState::KeepingAlive);
}

// --- Connection ---------------------------------------------------------------------------------

bool TFtpSessionController::Connect(const TPasswordPrompt &askPassword)
{
    return StartConnect(FRemoteDir, askPassword, nullptr, true);
}

bool TFtpSessionController::StartConnect(const QString &startDir,
                                         const TPasswordPrompt &askPassword,
                                         std::function<void(bool)> finished, bool list)
{
    if (!FFtp)
        throw TFtpSettingsError((parent() ? parent() : this)->objectName() + u'.' +
                                FtpText(QT_TRANSLATE_NOOP("visualftp", "IdFTP must be assigned")));
    if (Busy()) {
        TellBusy();
        return false;
    }
    if (Connected())
        Disconnect();
    if (FFtp->Host.isEmpty())
        throw TFtpSettingsError(
            FtpText(QT_TRANSLATE_NOOP("visualftp", "IdFTP.Host must be specified")));
    if (FFtp->Username.isEmpty())
        throw TFtpSettingsError(
            FtpText(QT_TRANSLATE_NOOP("visualftp", "IdFTP.Username must be specified")));
    if (FFtp->Password.isEmpty()) {
        if (!askPassword)
            throw TFtpSettingsError(
                FtpText(QT_TRANSLATE_NOOP("visualftp", "IdFTP.Password must be specified")));
        if (!askPassword(*FFtp))
            return false;
    }
    sessionLog(FLogger, QT_TRANSLATE_NOOP("visualftp", "Connecting to %0:s as %1:s"),
               {FFtp->Host, FFtp->Username});
    if (!FRecovering)
        FQuietReconnects = 0;
    const std::shared_ptr<TFtpConnection> client = FFtp;
    auto connected = std::make_shared<bool>(false);
    return RunCommand(
        TState::Connecting,
        [client, startDir, connected] { *connected = client->Connect(startDir); },
        [this, client, connected, finished, list] {
            if (!*connected || !client->Connected()) {
                const QString text =
                    FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not connect to %0:s")),
                              {client->Host});
                // Stopped by the user (Abort, Disconnect): logged, not shown.
                if (client->LastAborted())
                    FLogger->Error(text);
                else
                    ShowError(text);
                if (finished)
                    finished(false);
                return;
            }
            sessionLog(FLogger, QT_TRANSLATE_NOOP("visualftp", "User %0:s connected to %1:s"),
                       {client->Username, client->Host});
            if (FVerifyTransfers) {
                if (client->SupportsVerification())
                    sessionLog(FLogger, QT_TRANSLATE_NOOP(
                                            "visualftp",
                                            "Server supports transfer integrity verification."));
                else
                    sessionLog(FLogger,
                               QT_TRANSLATE_NOOP(
                                   "visualftp",
                                   "Server does not support transfer integrity verification!"));
            }
            const auto then = [this, finished] {
                emit sessionConnected();
                if (finished)
                    finished(Connected());
            };
            if (list) {
                StartListing(nullptr, nullptr, then);
                return;
            }
            // Connected again after the user stopped a listing: the folder is shown empty
            // until the user lists it.
            FQuietReconnects = 0;
            BeginListing(client->CurrentDir());
            EndListing(FtpText(kSessionAborted));
            then();
        });
}

void TFtpSessionController::Disconnect()
{
    if (!FFtp)
        return;
    if (!FDestroying)
        sessionLog(FLogger, QT_TRANSLATE_NOOP("visualftp", "Disconnecting from %0:s"),
                   {FFtp->Host});
    // What the running command would still report is dropped; the session ends it at once.
    ++FGeneration;
    FQueued = nullptr;
    FRecovering = false;
    FFtp->Disconnect();
    FState = TState::Idle;
    if (FDestroying)
        return;
    SetBusy(false);
    sessionLog(FLogger, QT_TRANSLATE_NOOP("visualftp", "User %0:s disconnected from %1:s"),
               {FFtp->Username, FFtp->Host});
    emit sessionDisconnected();
}

// --- The queue ----------------------------------------------------------------------------------

bool TFtpSessionController::RunCommand(TState state, std::function<void()> work,
                                       std::function<void()> done)
{
    if (!FFtp)
        return false;
    if (FState == TState::KeepingAlive && state != TState::KeepingAlive) {
        // The NOOP ends soon: the command follows it.
        FQueued = [this, state, work = std::move(work), done = std::move(done)]() mutable {
            RunCommand(state, std::move(work), std::move(done));
        };
        return true;
    }
    const quint64 generation = FGeneration;
    auto ended = [this, generation, done = std::move(done)] {
        FState = TState::Idle;
        SetBusy(false);
        // A disconnect since the start dropped what the command found.
        if (generation == FGeneration && done)
            done();
        CommandEnded();
    };
    if (FState != TState::Idle || !FFtp->Start(this, std::move(work), std::move(ended))) {
        if (state != TState::KeepingAlive)
            TellBusy();
        return false;
    }
    FState = state;
    SetBusy(state != TState::KeepingAlive);
    // A listing's rows go once it runs, not beside the new ones: a folder of a million entries
    // is held once.
    if (state == TState::Listing)
        emit listingStarted();
    return true;
}

void TFtpSessionController::CommandEnded()
{
    // A command started by the one that ended runs now.
    if (FState != TState::Idle)
        return;
    if (auto queued = std::exchange(FQueued, nullptr)) {
        queued();
        if (FState != TState::Idle)
            return;
    }
    while (!FWhenIdle.isEmpty() && !Busy())
        FWhenIdle.takeFirst()();
    // The command may have ended after a disconnect, which left the session idle already.
    if (!FDestroying)
        emit commandEnded();
}

void TFtpSessionController::WhenIdle(std::function<void()> then)
{
    if (!Busy() && FState == TState::Idle) {
        then();
        return;
    }
    FWhenIdle.append(std::move(then));
}

void TFtpSessionController::SetBusy(bool value)
{
    if (value == FBusy)
        return;
    FBusy = value;
    emit busyChanged(value);
}

// --- Keep-alive and repair ----------------------------------------------------------------------

void TFtpSessionController::StartKeepAlive()
{
    FKeepAliveTimer->start();
}

void TFtpSessionController::StopKeepAlive()
{
    FKeepAliveTimer->stop();
}

bool TFtpSessionController::KeepAliveActive() const
{
    return FKeepAliveTimer->isActive();
}

int TFtpSessionController::KeepAliveInterval() const
{
    return FKeepAliveTimer->interval();
}

void TFtpSessionController::KeepAlive()
{
    if (!FFtp || Busy() || FState != TState::Idle || FDestroying)
        return;
    if (FFtp->SessionLost()) {
        RecoverSession();
        return;
    }
    if (!Connected())
        return;
    // A NOOP, sent only while nothing else runs; a session that does not answer it is
    // connected again quietly.
    const std::shared_ptr<TFtpConnection> client = FFtp;
    RunCommand(
        TState::KeepingAlive, [client] { client->KeepAlive(); },
        [this, client] {
            if (client->SessionLost())
                QTimer::singleShot(0, this, &TFtpSessionController::RecoverSession);
        });
}

void TFtpSessionController::RecoverSession()
{
    if (!FFtp || !FFtp->SessionLost() || FDestroying || FRecovering)
        return;
    // A command still holds the session (a transfer that lost its connection is winding up):
    // the repair follows it.
    if (Busy() || FState != TState::Idle) {
        QTimer::singleShot(100, this, &TFtpSessionController::RecoverSession);
        return;
    }
    QString reason = FFtp->LastError();
    if (reason.isEmpty())
        reason = FLastFailure;
    // As after a connection the server closed: disconnect, then connect again quietly, back
    // into the folder that was shown; but only once until a listing succeeds again, so that a
    // server that loses every session is not asked again and again. When the one reconnect does
    // not hold, the session stays disconnected and the log tells why. Abort and Disconnect end
    // the reconnect like any other command.
    const QString startDir = FShownDir.isEmpty() ? FRemoteDir : FShownDir;
    // A listing the user stopped is not fetched again by the repair.
    const bool relist = !std::exchange(FListingAborted, false);
    Disconnect();
    const auto lost = [this](const QString &why) {
        FLogger->Error(
            FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Connection to %0:s lost: %1:s")),
                      {FFtp->Host, why}));
    };
    if (FQuietReconnects == 0) {
        ++FQuietReconnects;
        FRecovering = true;
        bool started = false;
        try {
            started = StartConnect(
                startDir, nullptr,
                [this, reason, lost](bool connected) {
                    FRecovering = false;
                    if (!connected)
                        lost(FFtp->LastError().isEmpty() ? reason : FFtp->LastError());
                },
                relist);
        } catch (const TFtpSettingsError &) {
        }
        if (started)
            return;
        FRecovering = false;
    }
    lost(reason);
}

// --- Listing ------------------------------------------------------------------------------------

void TFtpSessionController::BeginListing(const QString &dir)
{
    FShownDir = dir;
    emit listingBegun(dir);
}

void TFtpSessionController::EndListing(const QString &failure)
{
    // A listing that failed or was stopped is never told as completed.
    if (failure.isEmpty())
        FQuietReconnects = 0;
    else
        FLastFailure = failure;
    emit listingEnded();
}

void TFtpSessionController::Refresh()
{
    if (!Connected())
        return;
    if (Busy()) {
        TellBusy();
        return;
    }
    StartListing(nullptr, nullptr);
}

namespace {

struct TSessionListing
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

} // namespace

void TFtpSessionController::StartListing(std::function<bool()> before, std::function<bool()> after,
                                         std::function<void()> then)
{
    auto result = std::make_shared<TSessionListing>();
    const std::shared_ptr<TFtpConnection> client = FFtp;
    TLogger *logger = FLogger;
    const TFtpSortOrder order = FListOrder ? FListOrder() : TFtpSortOrder();
    const quint64 aborts = client->AbortCount();
    RunCommand(
        TState::Listing,
        [client, logger, result, before, order, aborts] {
            if (before)
                result->goOn = before();
            result->dir = client->CurrentDir();
            if (!result->goOn)
                return;
            sessionLog(logger, QT_TRANSLATE_NOOP("visualftp", "Transferring data for %0:s"),
                       {FtpShownName(result->dir)});
            QByteArray listing;
            result->listed = client->ListData(&listing);
            result->reason = client->LastError();
            // A lost session is connected again quietly, once (RecoverSession), and an abort
            // was the user's: both are only logged.
            result->quiet = client->SessionLost() || client->LastAborted();
            const bool withParent = result->dir != QLatin1String("/");
            // The rows are read and ordered here, the listing's records one at a time: the
            // window only shows them.
            if (result->listed && client->AbortCount() == aborts)
                result->rows = TFtpListRows::FromListing(listing, withParent, order);
            // Stopped after the listing arrived: nothing of it is shown.
            if (result->listed && client->AbortCount() != aborts) {
                result->listed = false;
                result->quiet = true;
                result->reason = FtpText(kSessionAborted);
            }
            if (!result->listed)
                result->rows = TFtpListRows::FromListing(QByteArray(), withParent, order);
            result->aborted = client->LastAborted() || client->AbortCount() != aborts;
        },
        [this, result, after, then] {
            FListingAborted = result->aborted;
            if (after && !after())
                return;
            if (result->goOn) {
                BeginListing(result->dir);
                const qint64 bytes = result->rows.TotalBytes;
                const int files = result->rows.FileCount;
                const int folders = result->rows.FolderCount;
                FRows = std::move(result->rows);
                emit rowsArrived();
                FRows = {};
                if (result->listed) {
                    sessionLog(FLogger,
                               QT_TRANSLATE_NOOP("visualftp", "Transfer completed (%0:s bytes in "
                                                              "%1:s files and %2:s directories)"),
                               {QLocale::system().toString(bytes), QString::number(files),
                                QString::number(folders)});
                    EndListing();
                } else {
                    const QString text = FtpFormat(
                        FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not list %0:s: %1:s")),
                        {FtpShownName(result->dir), result->reason});
                    EndListing(result->reason);
                    if (result->quiet)
                        FLogger->Error(text);
                    else
                        ShowError(text);
                }
            }
            if (then)
                then();
        });
}

bool TFtpSessionController::ReadyToList()
{
    if (!FFtp || !Connected())
        return false;
    if (Busy()) {
        TellBusy();
        return false;
    }
    return true;
}

void TFtpSessionController::ChangeDirectory(const QString &dir)
{
    if (!ReadyToList())
        return;
    const std::shared_ptr<TFtpConnection> client = FFtp;
    auto changed = std::make_shared<bool>(false);
    auto fallback = std::make_shared<bool>(false);
    StartListing(
        [client, dir, changed, fallback] {
            *changed = client->ChangeDir(dir);
            // A folder that cannot be entered: the root is shown instead.
            if (!*changed)
                *fallback = client->ChangeDir(QStringLiteral("/"));
            return *changed || *fallback;
        },
        [this, dir, changed, fallback] {
            if (*changed)
                return true;
            ShowError(FtpFormat(
                FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not change to directory %0:s")),
                {FtpShownName(dir)}));
            // Not even the root: the session is of no use, and the browser says so.
            if (!*fallback && Connected())
                Disconnect();
            else if (!*fallback)
                emit cleared();
            return *fallback;
        });
}

void TFtpSessionController::GoBack()
{
    if (!ReadyToList())
        return;
    const std::shared_ptr<TFtpConnection> client = FFtp;
    StartListing(
        [client] {
            client->ChangeDir(QStringLiteral(".."));
            return true;
        },
        nullptr);
}

// --- Commands -----------------------------------------------------------------------------------

void TFtpSessionController::UploadFiles(const QStringList &paths)
{
    if (!Connected())
        return;
    if (Busy()) {
        TellBusy();
        return;
    }
    const std::shared_ptr<TFtpConnection> client = FFtp;
    const std::shared_ptr<TFtpFileUploader> uploader = FUploader;
    const quint64 aborts = client->AbortCount();
    RunCommand(
        TState::Transferring, [uploader, paths] { uploader->Upload(paths); },
        [this, client, uploader, aborts] {
            // Stopped by the user: the one failure is not put to them again.
            TellFailures(uploader->Failures,
                         client->LastAborted() || client->AbortCount() != aborts);
            if (Connected())
                StartListing(nullptr, nullptr);
        });
}

void TFtpSessionController::DownloadFile(const QString &name, qint64 size, const QString &localPath)
{
    FFileProgress->SetMax(size);
    FFileProgress->Start();
    const std::shared_ptr<TFtpConnection> client = FFtp;
    const quint64 aborts = client->AbortCount();
    auto ok = std::make_shared<bool>(false);
    RunCommand(
        TState::Transferring,
        [client, name, localPath, ok] {
            // The question was asked before.
            const TFtpConnection::TConfirmOverwrite confirm = client->ConfirmOverwrite();
            client->SetConfirmOverwrite([](const QString &) { return true; });
            *ok = client->Download(name, localPath);
            client->SetConfirmOverwrite(confirm);
        },
        [this, client, name, localPath, size, ok, aborts] {
            if (*ok) {
                sessionLog(FLogger,
                           QT_TRANSLATE_NOOP("visualftp",
                                             "File download complete for \"%0:s\" (%1:s bytes)"),
                           {name, QString::number(size)});
                FDownloader->SetLocalDir(QFileInfo(localPath).absolutePath());
            } else
                TellFailures({FtpTransferFailure(name, client->LastError())},
                             client->LastAborted() || client->AbortCount() != aborts);
        });
}

void TFtpSessionController::DownloadSelection(
    const TFtpSelection &selection, const QString &folder,
    const std::function<bool(const QString &question)> &confirm)
{
    FDownloader->SetLocalDir(folder);
    auto collector = std::make_shared<TFtpFileCollector>();
    auto read = std::make_shared<TReadSelection>();
    const char *cannot = QT_TRANSLATE_NOOP("visualftp", "Cannot download \"%0:s\": %1:s");
    CollectSelection(
        collector, selection, LocalNameFault, read, [this, collector, cannot, read, confirm] {
            TellRefused(cannot, read->Refused, collector->Refused(), LocalNameFault);
            if (!read->Any)
                return;
            if (!confirm(FtpFormat(
                    FtpText(QT_TRANSLATE_NOOP(
                        "visualftp", "Download %0:s KB in %1:s files and %2:s directories?")),
                    {QString::number(FtpSaturatingAdd(read->SizeKB, collector->GetTotalSize())),
                     QString::number(collector->Files().size()),
                     QString::number(collector->Directories().size())}))) {
                letGoOfWalk(*collector);
                return;
            }
            const std::shared_ptr<TFtpConnection> client = FFtp;
            const std::shared_ptr<TFtpFileDownloader> downloader = FDownloader;
            const quint64 aborts = client->AbortCount();
            RunCommand(
                TState::Transferring, [downloader, collector] { downloader->Download(*collector); },
                [this, client, downloader, aborts] {
                    TellFailures(downloader->Failures,
                                 client->LastAborted() || client->AbortCount() != aborts);
                });
        });
}

void TFtpSessionController::DeleteSelection(
    const TFtpSelection &selection, const std::function<bool(const QString &question)> &confirm)
{
    auto collector = std::make_shared<TFtpFileCollector>();
    collector->FollowLinks = false;
    auto read = std::make_shared<TReadSelection>();
    const char *cannot = QT_TRANSLATE_NOOP("visualftp", "Cannot delete \"%0:s\": %1:s");
    // A name acts on its own bytes, UTF-8 or not.
    CollectSelection(
        collector, selection, ListedNameFault, read, [this, collector, cannot, read, confirm] {
            TellRefused(cannot, read->Refused, collector->Refused());
            if (!read->Any)
                return;
            if (!confirm(FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                                       "visualftp", "Delete %0:s files and %1:s directories?")),
                                   {QString::number(collector->Files().size()),
                                    QString::number(collector->Directories().size())}))) {
                letGoOfWalk(*collector);
                return;
            }
            const std::shared_ptr<TFtpFileDeleter> deleter = FDeleter;
            RunCommand(
                TState::Working, [deleter, collector] { deleter->Delete(*collector); },
                [this] { Refresh(); });
        });
}

void TFtpSessionController::CollectSelection(const std::shared_ptr<TFtpFileCollector> &collector,
                                             const TFtpSelection &selection,
                                             QString (*fault)(const QString &name),
                                             const std::shared_ptr<TReadSelection> &read,
                                             std::function<void()> then)
{
    const std::shared_ptr<TFtpConnection> client = FFtp;
    collector->SetFtp(client.get());
    const quint64 aborts = client->AbortCount();
    auto collected = std::make_shared<bool>(false);
    // The names are read on the session's worker: a selection of a million rows costs the
    // window nothing.
    RunCommand(
        TState::Working,
        [collector, collected, selection, fault, read] {
            QStringList folders, files;
            selection.Read(&folders, &files, &read->SizeKB, &read->Refused, fault);
            read->Any = !folders.isEmpty() || !files.isEmpty();
            *collected = collector->Collect(folders, files);
        },
        [this, client, collector, collected, aborts, then] {
            const bool aborted = client->AbortCount() != aborts;
            if (*collected && !aborted && Connected()) {
                then();
                return;
            }
            // A walk that failed or was stopped offers nothing: Abort ends the whole command.
            const QString reason = aborted ? FtpText(kSessionAborted) : collector->ErrorText();
            const QString folder =
                collector->ErrorFolder().isEmpty() ? FShownDir : collector->ErrorFolder();
            const QString text =
                FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not list %0:s: %1:s")),
                          {FtpShownName(folder), reason});
            if (aborted)
                FLogger->Error(text);
            else
                ShowError(text);
        });
}

bool TFtpSessionController::Rename(const QString &oldName, const QString &newName)
{
    // Both names stay in this folder.
    for (const QString &name : {oldName, newName}) {
        if (!IsPlainListedName(name)) {
            TellRefused(QT_TRANSLATE_NOOP("visualftp", "Cannot rename \"%0:s\": %1:s"), {name});
            return false;
        }
    }
    if (!Connected())
        return false;
    if (Busy()) {
        TellBusy();
        return false;
    }
    const std::shared_ptr<TFtpConnection> client = FFtp;
    auto ok = std::make_shared<bool>(false);
    auto code = std::make_shared<int>(0);
    auto reason = std::make_shared<QString>();
    const quint64 aborts = client->AbortCount();
    return RunCommand(
        TState::Working,
        [client, oldName, newName, ok, code, reason] {
            *ok = client->Rename(oldName, newName);
            *code = client->LastReplyCode();
            *reason = client->LastError();
        },
        [this, client, oldName, newName, ok, code, reason, aborts] {
            if (*ok) {
                emit renamed(oldName, newName);
                return;
            }
            const QString shown = ShownListedName(oldName);
            // Stopped by the user: only logged. Without a reply from the server there is no
            // error number to give, only the reason.
            if (client->LastAborted() || client->AbortCount() != aborts) {
                FLogger->Error(
                    FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Rename of \"%0:s\" aborted")),
                              {shown}));
            } else if (*code > 0) {
                ShowError(FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                                        "visualftp", "Could not rename \"%0:s\" (Error %1:s)")),
                                    {shown, QString::number(*code)}));
            } else {
                ShowError(FtpFormat(
                    FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not rename \"%0:s\": %1:s")),
                    {shown, *reason}));
            }
        });
}

bool TFtpSessionController::MakeFolder(const QString &name)
{
    if (!Connected()) {
        ShowError(FtpText(QT_TRANSLATE_NOOP("visualftp", "No connection to host.")));
        return false;
    }
    if (name.trimmed().isEmpty())
        return false;
    if (Busy()) {
        TellBusy();
        return false;
    }
    const std::shared_ptr<TFtpConnection> client = FFtp;
    auto ok = std::make_shared<bool>(false);
    return RunCommand(
        TState::Working, [client, name, ok] { *ok = client->MakeDir(name); },
        [this, ok] {
            if (*ok)
                Refresh();
        });
}

void TFtpSessionController::SetTransferType(TFtpTransferType type)
{
    if (!FFtp)
        return;
    FFtp->TransferType = type;
    sessionLog(
        FLogger, QT_TRANSLATE_NOOP("visualftp", "Transfer type set to %0:s"),
        {type == TFtpTransferType::ftASCII ? QStringLiteral("ASCII") : QStringLiteral("binary")});
}

QString TFtpSessionController::DownloadFolder() const
{
    const QString folder = FDownloader->GetLocalDir();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

// --- Messages -----------------------------------------------------------------------------------

void TFtpSessionController::ShowError(const QString &message)
{
    FLogger->Error(message);
    // A quiet reconnect only logs.
    if (!FRecovering)
        emit errorShown(message);
}

void TFtpSessionController::TellBusy()
{
    ShowError(FtpText(QT_TRANSLATE_NOOP(
        "visualftp", "Another FTP command is still running; try again when it ends")));
}

void TFtpSessionController::TellFailures(const QStringList &failures, bool aborted)
{
    if (failures.isEmpty())
        return;
    for (const QString &line : failures)
        FLogger->Error(line);
    // A single transfer the user stopped is not put to them again.
    if (aborted && failures.size() == 1)
        return;
    // The box stays on the screen; the log holds every line.
    constexpr qsizetype kShown = 25;
    QStringList shown = failures.mid(0, kShown);
    if (failures.size() > kShown)
        shown.append(FtpFormat(
            FtpText(QT_TRANSLATE_NOOP("visualftp", "... and %0:s more (see the FTP log)")),
            {QString::number(failures.size() - kShown)}));
    emit errorShown(shown.join(u'\n'));
}

void TFtpSessionController::TellRefused(const char *message, const QStringList &names,
                                        const QList<TFtpFileCollector::TRefused> &found,
                                        QString (*fault)(const QString &name))
{
    QList<TFtpFileCollector::TRefused> refused;
    for (const QString &name : names)
        refused.append({name, fault(name)});
    refused.append(found);
    if (refused.isEmpty())
        return;
    QStringList lines;
    for (const TFtpFileCollector::TRefused &entry : std::as_const(refused)) {
        lines.append(FtpFormat(FtpText(message), {ShownListedName(entry.Path), entry.Reason}));
        FLogger->Error(lines.last());
    }
    // The log has every line; the message stays short enough to read.
    constexpr qsizetype kShownLines = 20;
    if (lines.size() > kShownLines) {
        const qsizetype more = lines.size() - kShownLines;
        lines.resize(kShownLines);
        lines.append(
            FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "... and %0:s more (see the log)")),
                      {QString::number(more)}));
    }
    emit errorShown(lines.join(u'\n'));
}

// --- Progress -----------------------------------------------------------------------------------

void TFtpSessionController::LogTransferProgress(const TTransferProgressInfo &info)
{
    if (!info.Changed)
        return;
    // "0.#": one decimal when there is one.
    const double rate = std::round(double(info.KBPerSecond) / 1000.0) / 10.0;
    const QString rateText = QString::number(rate, 'f', rate == std::floor(rate) ? 0 : 1);
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    const qint64 seconds = qint64(std::llround(info.TimeLeft * 86400.0));
    const QString left = QTime(0, 0).addSecs(int(seconds % 86400)).toString(format);
    FLogger->Info(FtpFormat(
        FtpText(QT_TRANSLATE_NOOP("visualftp", "%0:s%1:s at %2:s KB/sec. (remaining time: %3:s)")),
        {QString::number(info.Percent), QStringLiteral("%"), rateText, left}));
}

void TFtpSessionController::WorkBegin(TWorkMode mode, qint64 workCountMax)
{
    // The size the transfer announces wins; a download of unknown size keeps the size its
    // command set just before it, and nothing older (see WorkEnd).
    if (mode == TWorkMode::wmWrite || workCountMax > 0)
        FFileProgress->SetMax(workCountMax);
    FFileProgress->Start();
    TTransferProgressInfo info;
    FFileProgress->Calculate(0, info);
    LogTransferProgress(info);
}

void TFtpSessionController::Work(TWorkMode, qint64 workCount)
{
    FFileProgress->SetPosition(workCount);
    TTransferProgressInfo info;
    FFileProgress->Calculate(workCount, info);
    LogTransferProgress(info);
}

void TFtpSessionController::WorkEnd(TWorkMode)
{
    FFileProgress->SetPosition(FFileProgress->GetMax());
    // The next transfer's percentages are of its own size only.
    FFileProgress->SetMax(0);
}

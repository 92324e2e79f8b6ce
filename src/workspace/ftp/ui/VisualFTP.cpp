#include "workspace/ftp/ui/VisualFTP.h"

#include "shell/ui/docking/uPanelKeys.h"
#include "workspace/ftp/FtpBatchProcessing.h"
#include "workspace/ftp/FtpTransferProgress.h"
#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpGuiParts.h"
#include "workspace/ftp/ui/FtpListView.h"
#include "workspace/ftp/ui/FtpOptions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QThread>
#include <QThreadPool>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

QAction *newAction(QObject *owner, const char *name, const QString &caption, const char *hint)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(FtpText(hint));
    action->setStatusTip(FtpText(hint));
    action->setEnabled(false);
    return action;
}

void log(TLogger *logger, const char *pattern, const QStringList &args = {})
{
    logger->Info(FtpFormat(FtpText(pattern), args));
}

// A walk that found a million entries takes the window a while to let go of: a command the user
// declined leaves what it found to a worker.
void letGo(TFtpFileCollector &collector)
{
    if (collector.Files().size() + collector.Directories().size() < 20000)
        return;
    QThreadPool::globalInstance()->start([spent = std::move(collector)]() mutable { spent = {}; });
}

} // namespace

TBTVisualFTP::TBTVisualFTP(QWidget *parent) : QWidget(parent)
{
    FtpLogger = new TLogger(this);
    FtpLogger->OnLog = [this](QObject *sender, TLogLevel level, const QString &message) {
        LogLine(sender, level, message);
    };
    FileProgress = std::make_shared<TProgressIndicator>();
    FilesProgress = std::make_shared<TProgressIndicator>();
    Uploader = std::make_shared<TFtpFileUploader>();
    Downloader = std::make_shared<TFtpFileDownloader>();
    Deleter = std::make_shared<TFtpFileDeleter>();
    for (IFtpFileTransporter *transporter : {static_cast<IFtpFileTransporter *>(Uploader.get()),
                                             static_cast<IFtpFileTransporter *>(Downloader.get()),
                                             static_cast<IFtpFileTransporter *>(Deleter.get())}) {
        transporter->SetFileProgress(FileProgress);
        transporter->SetFilesProgress(FilesProgress);
    }
    FtpOptionsBehaviour = new TOptionsBehaviour(this);
    FtpOptionsBehaviour->DialogParent = this;
    FtpOptionsView = new TOptionsView(this);

    DirectoryPanel = new TDirectoryPanel(this);
    DirectoryPanel->SetOnKeyUp([this](int key) { DirectoryKeyUp(key); });
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setChildrenCollapsible(false);
    Splitter->setHandleWidth(3);
    CenterPanel = new TCenterPanel(Splitter);
    ListView = new TFtpListView(CenterPanel);
    CenterPanel->SetContent(ListView);
    LogPanel = new TLogPanel(Splitter);
    Splitter->addWidget(CenterPanel);
    Splitter->addWidget(LogPanel);
    Splitter->setStretchFactor(0, 1);
    Splitter->setSizes({154, 96});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DirectoryPanel);
    layout->addWidget(Splitter, 1);
    resize(450, 250);

    ActionOpen = newAction(this, "ActionOpen", QStringLiteral("(runtime)"),
                           QT_TRANSLATE_NOOP("visualftp", "Open folder / download selected file"));
    ActionDownload =
        newAction(this, "ActionDownload", FtpText(QT_TRANSLATE_NOOP("visualftp", "Download")),
                  QT_TRANSLATE_NOOP("visualftp", "Download the selected folder"));
    ActionDelete =
        newAction(this, "ActionDelete", FtpText(QT_TRANSLATE_NOOP("visualftp", "Delete")),
                  QT_TRANSLATE_NOOP("visualftp", "Delete the selected file or folder"));
    ActionRename =
        newAction(this, "ActionRename", FtpText(QT_TRANSLATE_NOOP("visualftp", "Rename")),
                  QT_TRANSLATE_NOOP("visualftp", "Rename the selected object"));
    ActionNewFolder =
        newAction(this, "ActionNewFolder", FtpText(QT_TRANSLATE_NOOP("visualftp", "New folder")),
                  QT_TRANSLATE_NOOP("visualftp", "Create a new folder on the FTP server"));
    ActionRefresh =
        newAction(this, "ActionRefresh", FtpText(QT_TRANSLATE_NOOP("visualftp", "Refresh")),
                  QT_TRANSLATE_NOOP("visualftp", "Refresh the display"));
    ActionBack = newAction(this, "ActionBack", FtpText(QT_TRANSLATE_NOOP("visualftp", "Back")),
                           QT_TRANSLATE_NOOP("visualftp", "Back to the parent folder"));
    connect(ActionRefresh, &QAction::triggered, this, &TBTVisualFTP::Refresh);
    connect(ActionBack, &QAction::triggered, this, &TBTVisualFTP::GoBack);
    connect(ActionOpen, &QAction::triggered, this, &TBTVisualFTP::OpenSelected);
    connect(ActionDownload, &QAction::triggered, this, &TBTVisualFTP::DownloadSelectedFolders);
    connect(ActionDelete, &QAction::triggered, this, &TBTVisualFTP::DeleteSelected);
    connect(ActionRename, &QAction::triggered, this, &TBTVisualFTP::RenameSelected);
    connect(ActionNewFolder, &QAction::triggered, this, &TBTVisualFTP::NewFolder);
    connect(ListView, &QAbstractItemView::doubleClicked, this, [this] { ListDblClick(); });
    connect(ListView->Model(), &TFtpListModel::NameEdited, this, &TBTVisualFTP::ListEdited);
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TBTVisualFTP::ListChange);
    ListView->installEventFilter(this);
    ListView->viewport()->installEventFilter(this);
    // The list's keys (eventFilter) are its own, never the main window's too.
    TPanelKeys::Claim(ListView, {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_Delete),
                                 QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return),
                                 QKeySequence(Qt::Key_Enter)});
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TBTVisualFTP::~TBTVisualFTP()
{
    FDestroying = true;
    if (FFtp) {
        // A command still running is ended, and the panel waits for its worker: nothing of the
        // panel is used after this.
        if (Connected() || FFtp->Busy())
            Disconnect();
        FFtp->WaitForWorker();
    }
    SetFtp(nullptr);
}

void TBTVisualFTP::SetFtp(std::shared_ptr<TFtpConnection> client)
{
    if (FFtp) {
        FFtp->OnWorkBegin = nullptr;
        FFtp->OnWork = nullptr;
        FFtp->OnWorkEnd = nullptr;
        FFtp->OnConfirmOverwrite = nullptr;
        FFtp->OnSessionLost = nullptr;
        FFtp->OnTaskEnd = nullptr;
        if (FFtp->GetLogger() == FtpLogger)
            FFtp->SetLogger(nullptr);
    }
    FFtp = std::move(client);
    Uploader->SetConnection(FFtp);
    Downloader->SetConnection(FFtp);
    Deleter->SetConnection(FFtp);
    if (!FFtp)
        return;
    FFtp->SetLogger(FtpLogger);
    // The session may be lost on the progress worker: the repair runs on this thread.
    FFtp->OnSessionLost = [this] {
        QMetaObject::invokeMethod(this, &TBTVisualFTP::RecoverSession, Qt::QueuedConnection);
    };
    // A task that held the session (a folder upload, a remote document's transfer) ended: what
    // waited for the session runs, and the commands are on again.
    FFtp->OnTaskEnd = [this] {
        if (FState == TState::Idle)
            CommandEnded();
    };
    FFtp->OnWorkBegin = [this](TWorkMode mode, qint64 max) { WorkBegin(mode, max); };
    FFtp->OnWork = [this](TWorkMode mode, qint64 count) { Work(mode, count); };
    FFtp->OnWorkEnd = [this](TWorkMode mode) { WorkEnd(mode); };
    FFtp->OnConfirmOverwrite = [this](const QString &question) {
        // Asked on the panel's thread, also for a download that runs on the session's worker.
        bool yes = false;
        const auto ask = [this, &question, &yes] {
            yes = QMessageBox::warning(this, QString(), question,
                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
        if (QThread::currentThread() == thread())
            ask();
        else
            QMetaObject::invokeMethod(this, ask, Qt::BlockingQueuedConnection);
        return yes;
    };
}

QStringList TBTVisualFTP::FtpHistory() const
{
    return DirectoryPanel->GetHistory();
}

void TBTVisualFTP::SetFtpHistory(const QStringList &history)
{
    DirectoryPanel->SetHistory(history);
}

void TBTVisualFTP::LogLine(QObject *, TLogLevel, const QString &message)
{
    // Lines from a transfer running on a worker reach the panel through the event loop.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            LogPanel, [panel = LogPanel, message] { panel->AddLine(message); },
            Qt::QueuedConnection);
        return;
    }
    LogPanel->AddLine(message);
}

void TBTVisualFTP::Loaded()
{
    if (!FFtp)
        throw TFtpSettingsError(objectName() + u'.' +
                                FtpText(QT_TRANSLATE_NOOP("visualftp", "IdFTP must be assigned")));
    FileProgress->SetOnProgress(OnFileProgress);
    DirectoryPanel->setVisible(FtpOptionsView->ShowRemoteDirectory);
    LogPanel->setVisible(FtpOptionsView->ShowLogWindow);

    if (!PopupMenu)
        PopupMenu = new QMenu(this);
    PopupMenu->addAction(ActionOpen);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ActionDownload);
    PopupMenu->addAction(ActionDelete);
    PopupMenu->addAction(ActionRename);
    PopupMenu->addAction(ActionNewFolder);
    ViewMenu = ListView->CreateViewMenu(PopupMenu);
    ViewMenu->menuAction()->setToolTip(
        FtpText(QT_TRANSLATE_NOOP("visualftp", "Change view style")));
    PopupMenu->addMenu(ViewMenu);
    PopupMenu->addSeparator();
    OrderMenu = ListView->CreateOrderMenu(PopupMenu);
    OrderMenu->menuAction()->setToolTip(FtpText(QT_TRANSLATE_NOOP("visualftp", "Change order")));
    PopupMenu->addMenu(OrderMenu);
    PopupMenu->addSeparator();
    TransferTypeMenu =
        new QMenu(FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer type")), PopupMenu);
    auto *types = new QActionGroup(TransferTypeMenu);
    TransferAscii = TransferTypeMenu->addAction(QStringLiteral("ASCII"));
    TransferBinary = TransferTypeMenu->addAction(QStringLiteral("Binary"));
    for (QAction *action : {TransferAscii, TransferBinary}) {
        action->setCheckable(true);
        types->addAction(action);
    }
    TransferBinary->setChecked(true);
    connect(TransferAscii, &QAction::triggered, this,
            [this] { SetTransferType(TFtpTransferType::ftASCII); });
    connect(TransferBinary, &QAction::triggered, this,
            [this] { SetTransferType(TFtpTransferType::ftBinary); });
    PopupMenu->addMenu(TransferTypeMenu);
    TransferTypeMenu->menuAction()->setVisible(FtpClientPrivileges & cpSwitchTransferType);
    PopupMenu->addAction(ActionRefresh);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ActionBack);

    if (!ActionImages.isEmpty()) {
        if (ActionImages.size() < 7)
            throw TFtpSettingsError(objectName() +
                                    QStringLiteral(": FtpOptionsView.ActionImages needs ") +
                                    QStringLiteral("at least 7 images."));
        const QList<QAction *> actions = {ActionOpen,   ActionDownload,  ActionDelete,
                                          ActionRename, ActionNewFolder, ActionRefresh,
                                          ActionBack};
        for (int i = 0; i < actions.size(); ++i)
            actions[i]->setIcon(ActionImages.at(i));
    }

    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ActionListUpdate();
        PopupMenu->popup(ListView->viewport()->mapToGlobal(pos));
    });
    ListView->SetReadOnly(!CanRename());
    ListView->setEditTriggers(CanRename() ? QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::SelectedClicked
                                          : QAbstractItemView::NoEditTriggers);
    FLoaded = true;
    UpdateColumns();
    ActionListUpdate();
}

void TBTVisualFTP::UpdateColumns()
{
    ListView->SetColumns(Connected(), *FtpOptionsView);
}

bool TBTVisualFTP::Connect()
{
    return StartConnect(FtpRemoteDir, nullptr, true);
}

bool TBTVisualFTP::StartConnect(const QString &startDir, std::function<void(bool)> finished,
                                bool list)
{
    if (!FFtp)
        throw TFtpSettingsError(objectName() + u'.' +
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
        if (!FtpOptionsBehaviour->ShowPasswordDialog)
            throw TFtpSettingsError(
                FtpText(QT_TRANSLATE_NOOP("visualftp", "IdFTP.Password must be specified")));
        bool ok = false;
        const QString password = QInputDialog::getText(
            this, FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Login to %s")), {FFtp->Host}),
            FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Password for %s")), {FFtp->Username}),
            QLineEdit::Password, QString(), &ok);
        if (!ok)
            return false;
        FFtp->Password = password;
    }
    log(FtpLogger, QT_TRANSLATE_NOOP("visualftp", "Connecting to %0:s as %1:s"),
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
                    FtpLogger->Error(text);
                else
                    ShowError(text);
                ActionListUpdate();
                if (finished)
                    finished(false);
                return;
            }
            log(FtpLogger, QT_TRANSLATE_NOOP("visualftp", "User %0:s connected to %1:s"),
                {client->Username, client->Host});
            if (FtpOptionsBehaviour->AutoVerifyFile) {
                if (client->SupportsVerification())
                    log(FtpLogger,
                        QT_TRANSLATE_NOOP("visualftp",
                                          "Server supports transfer integrity verification."));
                else
                    log(FtpLogger, QT_TRANSLATE_NOOP(
                                       "visualftp",
                                       "Server does not support transfer integrity verification!"));
            }
            const auto then = [this, finished] {
                if (OnConnect)
                    OnConnect(this);
                ActionListUpdate();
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
            EndListing(FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer aborted")));
            then();
        });
}

bool TBTVisualFTP::Connected() const
{
    return FFtp && FFtp->Connected();
}

void TBTVisualFTP::Disconnect()
{
    if (!FFtp)
        return;
    if (!FDestroying)
        log(FtpLogger, QT_TRANSLATE_NOOP("visualftp", "Disconnecting from %0:s"), {FFtp->Host});
    // What the running command would still report is dropped; the session ends it at once.
    ++FGeneration;
    FQueued = nullptr;
    FRecovering = false;
    FFtp->Disconnect();
    FState = TState::Idle;
    if (FDestroying)
        return;
    SetBusy(false);
    ClearView();
    log(FtpLogger, QT_TRANSLATE_NOOP("visualftp", "User %0:s disconnected from %1:s"),
        {FFtp->Username, FFtp->Host});
    if (OnDisconnect)
        OnDisconnect(this);
    ActionListUpdate();
}

bool TBTVisualFTP::Busy() const
{
    // A command the user disconnected from still winds up on the session for a moment.
    return FBusy || (FFtp && FFtp->Busy() && FState != TState::KeepingAlive);
}

bool TBTVisualFTP::RunCommand(TState state, std::function<void()> work, std::function<void()> done)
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
    // is held once. The list waits, disabled, for the new rows.
    if (state == TState::Listing)
        ListView->ClearItems();
    return true;
}

void TBTVisualFTP::CommandEnded()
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
    ActionListUpdate();
    // The host's commands follow too: the command may have ended after a disconnect, which
    // left the panel idle already.
    if (OnBusyChange && !FDestroying)
        OnBusyChange(this);
}

void TBTVisualFTP::WhenIdle(std::function<void()> then)
{
    if (!Busy() && FState == TState::Idle) {
        then();
        return;
    }
    FWhenIdle.append(std::move(then));
}

void TBTVisualFTP::TellBusy()
{
    ShowError(FtpText(QT_TRANSLATE_NOOP(
        "visualftp", "Another FTP command is still running; try again when it ends")));
}

void TBTVisualFTP::KeepAlive()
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
                QTimer::singleShot(0, this, &TBTVisualFTP::RecoverSession);
        });
}

void TBTVisualFTP::RecoverSession()
{
    if (!FFtp || !FFtp->SessionLost() || FDestroying || FRecovering)
        return;
    // A command still holds the session (a transfer that lost its connection is winding up):
    // the repair follows it.
    if (Busy() || FState != TState::Idle) {
        QTimer::singleShot(100, this, &TBTVisualFTP::RecoverSession);
        return;
    }
    QString reason = FFtp->LastError();
    if (reason.isEmpty())
        reason = FLastFailure;
    // As after a connection the server closed: disconnect, then connect again quietly, back
    // into the folder that was shown; but only once until a listing succeeds again, so that a
    // server that loses every session is not asked again and again. When the one reconnect does
    // not hold, the panel stays disconnected and its log tells why. Abort and Disconnect end the
    // reconnect like any other command.
    const QString startDir = FShownDir.isEmpty() ? FtpRemoteDir : FShownDir;
    // A listing the user stopped is not fetched again by the repair.
    const bool relist = !std::exchange(FListingAborted, false);
    Disconnect();
    const auto lost = [this](const QString &why) {
        FtpLogger->Error(
            FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Connection to %0:s lost: %1:s")),
                      {FFtp->Host, why}));
    };
    if (FQuietReconnects == 0) {
        ++FQuietReconnects;
        FRecovering = true;
        bool started = false;
        try {
            started = StartConnect(
                startDir,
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

void TBTVisualFTP::ClearView()
{
    if (FDestroying)
        return;
    ListView->ClearItems();
    UpdateColumns();
    DirectoryPanel->SetHistory({});
    FileProgress->Reset();
    FilesProgress->Reset();
    ListView->UpdateSelectionState();
}

void TBTVisualFTP::BeginListing(const QString &dir)
{
    ListView->ClearItems();
    UpdateColumns();
    FShownDir = dir;
    // A folder named by bytes that are not UTF-8 shows them as the list does.
    DirectoryPanel->SetDirectory(FtpShownName(dir));
}

void TBTVisualFTP::EndListing(const QString &failure)
{
    // A listing that failed or was stopped is never told as completed.
    if (failure.isEmpty()) {
        FQuietReconnects = 0;
        log(FtpLogger,
            QT_TRANSLATE_NOOP("visualftp",
                              "Transfer completed (%0:s bytes in %1:s files and %2:s directories)"),
            {QLocale::system().toString(ListView->Rows().TotalBytes),
             QString::number(ListView->Rows().FileCount),
             QString::number(ListView->Rows().FolderCount)});
    } else {
        FLastFailure = failure;
    }
    UpdateColumns();
    ActionListUpdate();
    if (OnChange)
        OnChange(this);
}

void TBTVisualFTP::Refresh()
{
    if (!Connected())
        return;
    if (Busy()) {
        TellBusy();
        return;
    }
    StartListing(nullptr, nullptr);
}

void TBTVisualFTP::StartListing(std::function<bool()> before, std::function<bool()> after,
                                std::function<void()> then)
{
    auto result = std::make_shared<TListing>();
    const std::shared_ptr<TFtpConnection> client = FFtp;
    TLogger *logger = FtpLogger;
    const TFtpSortOrder order = ListView->SortOrder();
    const quint64 aborts = client->AbortCount();
    RunCommand(
        TState::Listing,
        [client, logger, result, before, order, aborts] {
            if (before)
                result->goOn = before();
            result->dir = client->CurrentDir();
            if (!result->goOn)
                return;
            log(logger, QT_TRANSLATE_NOOP("visualftp", "Transferring data for %0:s"),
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
                result->reason = FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer aborted"));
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
                ListView->SetRows(std::move(result->rows));
                if (result->listed) {
                    EndListing();
                } else {
                    const QString text = FtpFormat(
                        FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not list %0:s: %1:s")),
                        {FtpShownName(result->dir), result->reason});
                    EndListing(result->reason);
                    if (result->quiet)
                        FtpLogger->Error(text);
                    else
                        ShowError(text);
                }
            }
            if (then)
                then();
        });
}

void TBTVisualFTP::ChangeDirectory(const QString &dir)
{
    if (!FFtp || !Connected())
        return;
    if (Busy()) {
        TellBusy();
        return;
    }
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
            // Not even the root: the session is of no use, and the panel says so.
            if (!*fallback && Connected())
                Disconnect();
            else if (!*fallback)
                ClearView();
            ActionListUpdate();
            return *fallback;
        });
}

void TBTVisualFTP::GoBack()
{
    if (!FFtp || !Connected())
        return;
    if (Busy()) {
        TellBusy();
        return;
    }
    const std::shared_ptr<TFtpConnection> client = FFtp;
    StartListing(
        [client] {
            client->ChangeDir(QStringLiteral(".."));
            return true;
        },
        nullptr);
}

void TBTVisualFTP::UploadFiles(const QStringList &paths)
{
    if (!Connected() || !CanUpload())
        return;
    if (Busy()) {
        TellBusy();
        return;
    }
    const std::shared_ptr<TFtpConnection> client = FFtp;
    const std::shared_ptr<TFtpFileUploader> uploader = Uploader;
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

void TBTVisualFTP::ActionListUpdate()
{
    const bool connected = Connected();
    const bool ready = connected && !Busy();
    ListView->UpdateSelectionState();
    const TFtpListView &list = *ListView;
    ActionOpen->setText(list.SingleFolder ? FtpText(QT_TRANSLATE_NOOP("visualftp", "Open"))
                                          : FtpText(QT_TRANSLATE_NOOP("visualftp", "Get File")));
    if (ViewMenu)
        ViewMenu->setEnabled(ready);
    if (OrderMenu)
        OrderMenu->setEnabled(ready);
    ActionOpen->setEnabled(ready && (list.SingleFolder || (list.SingleFile && CanDownload())));
    ActionDownload->setEnabled(ready && CanDownload() && list.HasSelection && list.OnlyFolders);
    ActionDelete->setEnabled(ready && CanDelete() && list.HasSelection && list.NoParentSelected);
    ActionRename->setEnabled(ready && CanRename() && list.SingleNotParent);
    ActionNewFolder->setEnabled(ready && CanNewFolder());
    ActionRefresh->setEnabled(ready);
    ActionBack->setEnabled(ready && FFtp->CurrentDir() != QLatin1String("/"));
}

void TBTVisualFTP::ListChange()
{
    if (Connected() && !Busy())
        DirectoryPanel->SetDirectory(FtpShownName(FFtp->CurrentDir()));
    ActionListUpdate();
    // The host's commands follow the selection too.
    if (OnChange)
        OnChange(this);
}

void TBTVisualFTP::SetBusy(bool value)
{
    if (value == FBusy)
        return;
    FBusy = value;
    // The list and what it offers wait while a command runs; Abort and Disconnect do not.
    // Disabled, the list hands its focus on; once enabled it takes the keys back, unless the
    // user has gone elsewhere meanwhile.
    const bool listHadFocus = value && ListView->hasFocus();
    ListView->setEnabled(!value);
    if (listHadFocus) {
        FFocusHandedOn = true;
        FFocusHandedTo = QApplication::focusWidget();
    } else if (!value && FFocusHandedOn) {
        if (QApplication::focusWidget() == FFocusHandedTo.data())
            ListView->setFocus(Qt::OtherFocusReason);
        FFocusHandedOn = false;
        FFocusHandedTo = nullptr;
    }
    if (value) {
        ListView->viewport()->setAcceptDrops(false);
        ListView->setCursor(Qt::WaitCursor);
    } else {
        ListView->unsetCursor();
        ListView->viewport()->setAcceptDrops(CanUpload());
    }
    ActionListUpdate();
    if (OnBusyChange)
        OnBusyChange(this);
}

bool TBTVisualFTP::Confirm(const QString &pattern, const QStringList &args)
{
    return FtpOptionsBehaviour->Confirm(FtpFormat(pattern, args));
}

void TBTVisualFTP::ShowError(const QString &message)
{
    FtpLogger->Error(message);
    // A quiet reconnect only logs.
    if (!FRecovering)
        FtpOptionsBehaviour->ShowError(message);
}

void TBTVisualFTP::TellRefused(const char *pattern, const QStringList &names,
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
        lines.append(FtpFormat(FtpText(pattern), {ShownListedName(entry.Path), entry.Reason}));
        FtpLogger->Error(lines.last());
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
    FtpOptionsBehaviour->ShowError(lines.join(u'\n'));
}

void TBTVisualFTP::LogTransferProgress(const TTransferProgressInfo &info)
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
    FtpLogger->Info(FtpFormat(
        FtpText(QT_TRANSLATE_NOOP("visualftp", "%0:s%1:s at %2:s KB/sec. (remaining time: %3:s)")),
        {QString::number(info.Percent), QStringLiteral("%"), rateText, left}));
}

void TBTVisualFTP::WorkBegin(TWorkMode mode, qint64 workCountMax)
{
    // The size the transfer announces wins; a download of unknown size keeps the size its
    // command set just before it, and nothing older (see WorkEnd).
    if (mode == TWorkMode::wmWrite || workCountMax > 0)
        FileProgress->SetMax(workCountMax);
    FileProgress->Start();
    TTransferProgressInfo info;
    FileProgress->Calculate(0, info);
    LogTransferProgress(info);
}

void TBTVisualFTP::Work(TWorkMode, qint64 workCount)
{
    FileProgress->SetPosition(workCount);
    TTransferProgressInfo info;
    FileProgress->Calculate(workCount, info);
    LogTransferProgress(info);
}

void TBTVisualFTP::WorkEnd(TWorkMode)
{
    FileProgress->SetPosition(FileProgress->GetMax());
    // The next transfer's percentages are of its own size only.
    FileProgress->SetMax(0);
}

void TBTVisualFTP::SetTransferType(TFtpTransferType type)
{
    if (!FFtp)
        return;
    FFtp->TransferType = type;
    const bool ascii = type == TFtpTransferType::ftASCII;
    log(FtpLogger, QT_TRANSLATE_NOOP("visualftp", "Transfer type set to %0:s"),
        {ascii ? QStringLiteral("ASCII") : QStringLiteral("binary")});
    if (TransferAscii)
        (ascii ? TransferAscii : TransferBinary)->setChecked(true);
}

void TBTVisualFTP::DirectoryKeyUp(int key)
{
    if (!Connected())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The path is typed as the box shows paths: "\xE9" is that byte.
        QString fault;
        const QString dir = FtpNameFromShown(DirectoryPanel->GetDirectory(), &fault);
        if (fault.isEmpty())
            ChangeDirectory(dir);
        else
            ShowError(FtpFormat(
                FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not change to directory %0:s: %1:s")),
                {DirectoryPanel->GetDirectory(), fault}));
    } else if (key == Qt::Key_Up)
        GoBack();
}

QString TBTVisualFTP::DefaultGetLocalFile(const QString &remoteFileName)
{
    QStringList filters;
    const QString extension = QFileInfo(remoteFileName).suffix();
    if (!extension.isEmpty())
        filters.append(TFtpListView::GetTypeName(remoteFileName, false) + QStringLiteral(" (*.") +
                       extension + u')');
    filters.append(FtpText(QT_TRANSLATE_NOOP("visualftp", "All Files")) + QStringLiteral(" (*)"));
    // The listed name is a plain name by now: the dialog opens in the download folder.
    // An existing file is asked about once, by the download itself.
    return QFileDialog::getSaveFileName(
        this, QString(), QDir(DownloadFolder()).filePath(remoteFileName),
        filters.join(QStringLiteral(";;")), nullptr, QFileDialog::DontConfirmOverwrite);
}

QString TBTVisualFTP::DownloadFolder() const
{
    const QString folder = Downloader->GetLocalDir();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

// --- Commands -----------------------------------------------------------------------------------

void TBTVisualFTP::OpenSelected()
{
    // ".." is opened only when it is all that is selected.
    QList<TExtraFileData> selected = ListView->SelectedEntriesButParent();
    if (selected.isEmpty())
        selected = ListView->SelectedEntries();
    if (selected.isEmpty() || !Connected() || Busy())
        return;
    const TExtraFileData data = selected.first();
    if (data.IsDirectory) {
        ChangeDirectory(data.FileName);
        return;
    }
    if (!CanDownload())
        return;
    if (!LocalNameFault(data.FileName).isEmpty()) {
        TellRefused(QT_TRANSLATE_NOOP("visualftp", "Cannot download \"%0:s\": %1:s"),
                    {data.FileName}, {}, LocalNameFault);
        return;
    }
    const QString local = DefaultGetLocalFile(data.FileName);
    if (local.isEmpty())
        return;
    // The download lands beside the target and replaces it only once it has arrived, so an
    // existing local file is kept until then; the question is asked once, here.
    if (QFileInfo::exists(local) &&
        !Confirm(FtpText(QT_TRANSLATE_NOOP("visualftp",
                                           "Local file \"%0:s\" already exists, overwrite?")),
                 {local}))
        return;
    FileProgress->SetMax(data.Size);
    FileProgress->Start();
    const std::shared_ptr<TFtpConnection> client = FFtp;
    const QString name = data.FileName;
    const qint64 size = data.Size;
    const quint64 aborts = client->AbortCount();
    auto ok = std::make_shared<bool>(false);
    RunCommand(
        TState::Transferring,
        [client, name, local, ok] {
            // The question was asked above.
            const auto confirm = client->OnConfirmOverwrite;
            client->OnConfirmOverwrite = [](const QString &) { return true; };
            *ok = client->Download(name, local);
            client->OnConfirmOverwrite = confirm;
        },
        [this, client, name, local, size, ok, aborts] {
            if (*ok) {
                log(FtpLogger,
                    QT_TRANSLATE_NOOP("visualftp",
                                      "File download complete for \"%0:s\" (%1:s bytes)"),
                    {name, QString::number(size)});
                Downloader->SetLocalDir(QFileInfo(local).absolutePath());
            } else
                TellFailures({FtpTransferFailure(name, client->LastError())},
                             client->LastAborted() || client->AbortCount() != aborts);
        });
}

void TBTVisualFTP::TellFailures(const QStringList &failures, bool aborted)
{
    if (failures.isEmpty())
        return;
    for (const QString &line : failures)
        FtpLogger->Error(line);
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
    FtpOptionsBehaviour->ShowError(shown.join(u'\n'));
}

void TBTVisualFTP::ListDblClick()
{
    const QList<TExtraFileData> selected = ListView->SelectedEntries();
    if (!Connected() || Busy())
        return;
    if (selected.size() <= 1) {
        if (selected.isEmpty())
            return;
        if (selected.first().IsDirectory)
            ChangeDirectory(selected.first().FileName);
        else if (OnEditFile)
            OnEditFile();
        return;
    }
    if (OnEditRemoteFile)
        OnEditRemoteFile(this, selected.first());
}

void TBTVisualFTP::DownloadSelectedFolders()
{
    if (!Connected() || Busy() || !CanDownload())
        return;
    const TFtpSelection selection = ListView->Selection();
    if (selection.IsEmpty())
        return;
    const QString folder = QFileDialog::getExistingDirectory(
        this, FtpText(QT_TRANSLATE_NOOP("visualftp", "Choose")), DownloadFolder());
    if (folder.isEmpty())
        return;
    Downloader->SetLocalDir(folder);
    auto collector = std::make_shared<TFtpFileCollector>();
    auto read = std::make_shared<TReadSelection>();
    const char *cannot = QT_TRANSLATE_NOOP("visualftp", "Cannot download \"%0:s\": %1:s");
    CollectSelection(collector, selection, LocalNameFault, read, [this, collector, cannot, read] {
        TellRefused(cannot, read->Refused, collector->Refused(), LocalNameFault);
        if (!read->Any)
            return;
        if (!Confirm(FtpText(QT_TRANSLATE_NOOP(
                         "visualftp", "Download %0:s KB in %1:s files and %2:s directories?")),
                     {QString::number(FtpSaturatingAdd(read->SizeKB, collector->GetTotalSize())),
                      QString::number(collector->Files().size()),
                      QString::number(collector->Directories().size())})) {
            letGo(*collector);
            return;
        }
        const std::shared_ptr<TFtpConnection> client = FFtp;
        const std::shared_ptr<TFtpFileDownloader> downloader = Downloader;
        const quint64 aborts = client->AbortCount();
        RunCommand(
            TState::Transferring, [downloader, collector] { downloader->Download(*collector); },
            [this, client, downloader, aborts] {
                TellFailures(downloader->Failures,
                             client->LastAborted() || client->AbortCount() != aborts);
            });
    });
}

void TBTVisualFTP::CollectSelection(const std::shared_ptr<TFtpFileCollector> &collector,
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
            const QString reason = aborted
                                       ? FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer aborted"))
                                       : collector->ErrorText();
            const QString folder =
                collector->ErrorFolder().isEmpty() ? FShownDir : collector->ErrorFolder();
            const QString text =
                FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not list %0:s: %1:s")),
                          {FtpShownName(folder), reason});
            if (aborted)
                FtpLogger->Error(text);
            else
                ShowError(text);
        });
}

void TBTVisualFTP::DeleteSelected()
{
    if (!Connected() || Busy() || !CanDelete())
        return;
    const TFtpSelection selection = ListView->Selection();
    if (selection.IsEmpty())
        return;
    auto collector = std::make_shared<TFtpFileCollector>();
    collector->FollowLinks = false;
    auto read = std::make_shared<TReadSelection>();
    const char *cannot = QT_TRANSLATE_NOOP("visualftp", "Cannot delete \"%0:s\": %1:s");
    // A name acts on its own bytes, UTF-8 or not.
    CollectSelection(collector, selection, ListedNameFault, read, [this, collector, cannot, read] {
        TellRefused(cannot, read->Refused, collector->Refused());
        if (!read->Any)
            return;
        if (!Confirm(
                FtpText(QT_TRANSLATE_NOOP("visualftp", "Delete %0:s files and %1:s directories?")),
                {QString::number(collector->Files().size()),
                 QString::number(collector->Directories().size())})) {
            letGo(*collector);
            return;
        }
        const std::shared_ptr<TFtpFileDeleter> deleter = Deleter;
        RunCommand(
            TState::Working, [deleter, collector] { deleter->Delete(*collector); },
            [this] { Refresh(); });
    });
}

void TBTVisualFTP::RenameSelected()
{
    const QList<int> selected = ListView->SelectedRows();
    if (selected.isEmpty() || ListView->ReadOnly() ||
        ListView->Entry(selected.first()).IsParentDir())
        return;
    ListView->edit(ListView->IndexOf(selected.first()));
}

void TBTVisualFTP::ListEdited(int row, const QString &newText)
{
    if (!CanRename() || row < 0 || row >= ListView->Count())
        return;
    // The shown name stays the old one until the server agreed.
    const QString oldName = ListView->Entry(row).FileName;
    // The text was edited as the list shows names: its escapes are the bytes they stand for.
    QString fault;
    const QString newName = FtpNameFromShown(newText, &fault);
    if (!fault.isEmpty()) {
        TellRefused(QT_TRANSLATE_NOOP("visualftp", "Cannot rename \"%0:s\": %1:s"), {},
                    {{oldName, fault}});
        return;
    }
    if (oldName == newName)
        return;
    ListView->setCurrentIndex(ListView->IndexOf(row));
    RenameItem(oldName, newName);
}

bool TBTVisualFTP::RenameItem(const QString &oldName, const QString &newName)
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
            if (!*ok) {
                const QString shown = ShownListedName(oldName);
                // Stopped by the user: only logged. Without a reply from the server there is
                // no error number to give, only the reason.
                if (client->LastAborted() || client->AbortCount() != aborts) {
                    FtpLogger->Error(FtpFormat(
                        FtpText(QT_TRANSLATE_NOOP("visualftp", "Rename of \"%0:s\" aborted")),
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
                return;
            }
            // The row is found again by its name: the list may have been filled anew since.
            ListView->Model()->RenameEntry(ListView->RowOf(oldName), newName);
        });
}

void TBTVisualFTP::NewFolder()
{
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, FtpText(QT_TRANSLATE_NOOP("visualftp", "New folder")),
        FtpText(QT_TRANSLATE_NOOP("visualftp", "Folder name:")), QLineEdit::Normal, QString(), &ok);
    if (ok)
        CreateFolder(name);
}

bool TBTVisualFTP::CreateFolder(const QString &name)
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

bool TBTVisualFTP::IsListed(const QString &name) const
{
    for (const TExtraFileData &entry : ListView->Rows().Entries)
        if (entry.FileName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int TBTVisualFTP::AskOverwrite(const QString &localName)
{
    if (!IsListed(QFileInfo(localName).fileName()))
        return QMessageBox::Yes;
    return QMessageBox::warning(
        this, QString(),
        QStringLiteral("File \"%1\" already exists! Do you want to overwrite it?").arg(localName),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::NoToAll |
            QMessageBox::YesToAll);
}

bool TBTVisualFTP::ConfirmOverwrite(const QString &localName, int &answer)
{
    if (!IsListed(QFileInfo(localName).fileName()))
        return true;
    if (answer == QMessageBox::YesToAll)
        return true;
    if (answer == QMessageBox::Cancel || answer == QMessageBox::NoToAll)
        return false;
    answer = AskOverwrite(localName);
    return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
}

QString TBTVisualFTP::DroppedPathFault(const QString &path)
{
    // The path itself is looked at, a link's target only through it: what goes up is a file's
    // bytes or a folder's files, never a pipe or a device to wait on.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? FtpText(QT_TRANSLATE_NOOP("visualftp", "there is no such file"))
                               : QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "it is neither a file nor a folder"));
    return {};
}

void TBTVisualFTP::DropFiles(const QStringList &paths)
{
    activateWindow();
    // Each dropped path is one path, whatever it holds; one that names no file or folder is
    // named and left out.
    QList<TFtpFileCollector::TRefused> skipped;
    QStringList usable;
    for (const QString &path : paths) {
        if (const QString fault = DroppedPathFault(path); !fault.isEmpty())
            skipped.append({path, fault});
        else
            usable.append(path);
    }
    TellRefused(QT_TRANSLATE_NOOP("visualftp", "Cannot upload \"%0:s\": %1:s"), {}, skipped);
    int answer = QMessageBox::Yes;
    QStringList kept;
    for (const QString &path : std::as_const(usable)) {
        if (ConfirmOverwrite(path, answer))
            kept.append(path);
        if (answer == QMessageBox::Cancel)
            break;
    }
    if (answer == QMessageBox::Cancel || kept.isEmpty())
        return;
    UploadFiles(kept);
}

bool TBTVisualFTP::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed into a name being edited belong to its editor: the Enter that confirms a new
    // name comes up to the list once the editor has taken it, and must not open the entry too.
    if (watched == ListView && ListView->Editing())
        return QWidget::eventFilter(watched, event);
    if (watched == ListView && event->type() == QEvent::KeyPress && Connected()) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ListDblClick();
            return true;
        case Qt::Key_Delete:
            // Never on "..", and only with the privilege: the action's own conditions.
            ActionListUpdate();
            if (ActionDelete->isEnabled())
                DeleteSelected();
            return true;
        case Qt::Key_F2:
            RenameSelected();
            return true;
        default:
            break;
        }
    }
    if (watched == ListView && event->type() == QEvent::KeyRelease && Connected()) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5)
            Refresh();
    } else if (watched == ListView->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            const bool local = drag->mimeData()->hasUrls() && !drag->mimeData()->urls().isEmpty() &&
                               drag->mimeData()->urls().first().isLocalFile();
            if (local && Connected() && !Busy() && CanUpload())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            QStringList paths;
            for (const QUrl &url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    paths.append(url.toLocalFile());
            drop->acceptProposedAction();
            DropFiles(paths);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

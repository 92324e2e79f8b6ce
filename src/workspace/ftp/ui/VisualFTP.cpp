/*
 * Runs the FTP browser panel: a path box above a list and a log, with the server work handed to
 * TFtpSessionController and its progress returned as signals. Actions, keys, double clicks and
 * drops end in handlers that check the connection, the busy state or the privilege, ask the user
 * where needed and then call the session. A listing comes back in steps that empty the list, show
 * the folder, fill in the rows and update the commands on offer. SetFtp has to come before Loaded,
 * which applies the options and privileges to the widgets. Names are shown in an escaped form, and
 * edited ones are turned back into the server's form before they are sent.
 */
#include "workspace/ftp/ui/VisualFTP.h"

#include "shell/ui/docking/uPanelKeys.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/FtpTransferProgress.h"
#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpGuiParts.h"
#include "workspace/ftp/ui/FtpListView.h"
#include "workspace/ftp/ui/FtpOptions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

TBTVisualFTP::TBTVisualFTP(QWidget *parent)
    : QWidget(parent), FSession(new TFtpSessionController(this))
{
    // The logger is shared and may speak from a worker thread; LogLine sorts out which thread it
    // is on.
    connect(FtpLogger(), &TLogger::lineLogged, this,
            [this](TLogLevel, const QString &message) { LogLine(message); });
    FOptionsBehaviour = new TOptionsBehaviour(this);
    FOptionsBehaviour->DialogParent = this;
    FOptionsView = new TOptionsView(this);

    FDirectoryPanel = new TDirectoryPanel(this);
    connect(FDirectoryPanel, &TDirectoryPanel::keyReleased, this, &TBTVisualFTP::DirectoryKeyUp);
    FSplitter = new QSplitter(Qt::Vertical, this);
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setHandleWidth(3);
    FCenterPanel = new TCenterPanel(FSplitter);
    FListView = new TFtpListView(FCenterPanel);
    FCenterPanel->SetContent(FListView);
    FLogPanel = new TLogPanel(FSplitter);
    FSplitter->addWidget(FCenterPanel);
    FSplitter->addWidget(FLogPanel);
    // The list pane has stretch 1 and the log none, so extra height goes to the list. The starting
    // heights 154 and 96 add up to 250, the height the panel is given below.
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setSizes({154, 96});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FDirectoryPanel);
    layout->addWidget(FSplitter, 1);
    resize(450, 250);

    FActions = new TFtpBrowserActions(this);
    connect(FActions->Refresh(), &QAction::triggered, this, &TBTVisualFTP::Refresh);
    connect(FActions->Back(), &QAction::triggered, this, &TBTVisualFTP::GoBack);
    connect(FActions->Open(), &QAction::triggered, this, &TBTVisualFTP::OpenSelected);
    connect(FActions->Download(), &QAction::triggered, this,
            &TBTVisualFTP::DownloadSelectedFolders);
    connect(FActions->Delete(), &QAction::triggered, this, &TBTVisualFTP::DeleteSelected);
    connect(FActions->Rename(), &QAction::triggered, this, &TBTVisualFTP::RenameSelected);
    connect(FActions->NewFolder(), &QAction::triggered, this, &TBTVisualFTP::NewFolder);
    connect(FListView, &QAbstractItemView::doubleClicked, this, [this] { ListDblClick(); });
    connect(FListView->Model(), &TFtpListModel::NameEdited, this, &TBTVisualFTP::ListEdited);
    connect(FListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TBTVisualFTP::ListChange);
    // Two filters are needed: keys go to the list widget itself, while drag and drop events go to
    // its viewport.
    FListView->installEventFilter(this);
    FListView->viewport()->installEventFilter(this);
    // The list's keys (eventFilter) are its own, never the main window's too.
    TPanelKeys::Claim(FListView, {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_Delete),
                                  QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return),
                                  QKeySequence(Qt::Key_Enter)});
    // Editing stays off until Loaded knows whether renaming is allowed.
    FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The session's state, shown.
    FSession->SetListOrder([this] { return FListView->SortOrder(); });
    connect(FSession, &TFtpSessionController::busyChanged, this, &TBTVisualFTP::SetBusy);
    connect(FSession, &TFtpSessionController::commandEnded, this, [this] {
        ActionListUpdate();
        emit OnBusyChange();
    });
    // The rows wait, disabled, for the new ones.
    connect(FSession, &TFtpSessionController::listingStarted, FListView, &TFtpListView::ClearItems);
    connect(FSession, &TFtpSessionController::listingBegun, this, &TBTVisualFTP::ListingBegun);
    // The signal only announces the rows; they are fetched from the session here and handed
    // straight to the list.
    connect(FSession, &TFtpSessionController::rowsArrived, this,
            [this] { FListView->SetRows(FSession->TakeRows()); });
    connect(FSession, &TFtpSessionController::listingEnded, this, &TBTVisualFTP::ListingEnded);
    connect(FSession, &TFtpSessionController::sessionConnected, this, [this] {
        emit OnConnect();
        ActionListUpdate();
    });
    // The view is emptied before OnDisconnect is emitted, so a host that looks at the panel in its
    // handler finds no rows of the ended session.
    connect(FSession, &TFtpSessionController::sessionDisconnected, this, [this] {
        ClearView();
        emit OnDisconnect();
        ActionListUpdate();
    });
    connect(FSession, &TFtpSessionController::cleared, this, [this] {
        ClearView();
        ActionListUpdate();
    });
    connect(FSession, &TFtpSessionController::renamed, this,
            [this](const QString &oldName, const QString &newName) {
                // The row is found again by its name: the list may have been filled anew since.
                FListView->Model()->RenameEntry(FListView->RowOf(oldName), newName);
            });
    connect(FSession, &TFtpSessionController::errorShown, FOptionsBehaviour,
            &TOptionsBehaviour::ShowError);
    // Progress comes from the thread that transfers.
    connect(FSession, &TFtpSessionController::fileProgress, this, &TBTVisualFTP::OnFileProgress,
            Qt::DirectConnection);
}

TBTVisualFTP::~TBTVisualFTP()
{
    // The order matters: the flag turns ClearView into a no-op, the disconnect keeps the session's
    // signals from this half-destroyed panel, and only then is the session shut down.
    FDestroying = true;
    FSession->disconnect(this);
    FSession->Shutdown();
}

void TBTVisualFTP::SetFtp(std::shared_ptr<TFtpConnection> client)
{
    // The old client's callback captured this panel; it is removed first, so a client that lives
    // on elsewhere cannot call back into it.
    if (const std::shared_ptr<TFtpConnection> old = FSession->Ftp())
        old->SetConfirmOverwrite(nullptr);
    FSession->SetFtp(client);
    if (!client)
        return;
    client->SetConfirmOverwrite([this](const QString &question) {
        // Asked on the browser's thread, also for a download that runs on the session's worker.
        bool yes = false;
        const auto ask = [this, &question, &yes] {
            yes = QMessageBox::warning(this, QString(), question,
                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
        // The lambda holds references to the question and the result, which works because the
        // caller waits for it in both branches. On the panel's own thread it has to be called
        // directly: a blocking queued call to the same thread would deadlock.
        if (QThread::currentThread() == thread())
            ask();
        else
            QMetaObject::invokeMethod(this, ask, Qt::BlockingQueuedConnection);
        return yes;
    });
}

QStringList TBTVisualFTP::FtpHistory() const
{
    return FDirectoryPanel->GetHistory();
}

void TBTVisualFTP::SetFtpHistory(const QStringList &history)
{
    FDirectoryPanel->SetHistory(history);
}

void TBTVisualFTP::LogLine(const QString &message)
{
    // Lines from a transfer running on a worker reach the panel through the event loop.
    if (QThread::currentThread() != thread()) {
        // The message is copied into the lambda, and the log panel is the context object, so a
        // line still queued when the panel is destroyed is dropped.
        QMetaObject::invokeMethod(
            FLogPanel, [panel = FLogPanel, message] { panel->AddLine(message); },
            Qt::QueuedConnection);
        return;
    }
    FLogPanel->AddLine(message);
}

void TBTVisualFTP::Loaded()
{
    // Tested first because ActionListUpdate, called at the end, reads the client's current folder
    // without testing for null.
    if (!Ftp())
        throw TFtpSettingsError(objectName() + u'.' +
                                FtpText(QT_TRANSLATE_NOOP("visualftp", "IdFTP must be assigned")));
    FDirectoryPanel->setVisible(FOptionsView->ShowRemoteDirectory);
    FLogPanel->setVisible(FOptionsView->ShowLogWindow);
    FActions->BuildPopup(FListView, FPrivileges & cpSwitchTransferType);
    FActions->SetImages(FActionImages, objectName());
    // Connections add up, so Loaded is meant to be called once: a second call would handle each
    // chosen type and each menu request twice.
    connect(FActions, &TFtpBrowserActions::transferTypeChosen, this,
            &TBTVisualFTP::SetTransferType);

    FListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // An item view reports the position in viewport coordinates, so the viewport does the mapping.
    // The actions are updated just before the menu opens, to match the selection of that moment.
    connect(FListView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ActionListUpdate();
        FActions->Popup()->popup(FListView->viewport()->mapToGlobal(pos));
    });
    FListView->SetReadOnly(!CanRename());
    FListView->setEditTriggers(CanRename() ? QAbstractItemView::EditKeyPressed |
                                                 QAbstractItemView::SelectedClicked
                                           : QAbstractItemView::NoEditTriggers);
    UpdateColumns();
    ActionListUpdate();
}

void TBTVisualFTP::UpdateColumns()
{
    FListView->SetColumns(Connected(), *FOptionsView);
}

bool TBTVisualFTP::Connect()
{
    // The options are read at each connect, so a change made during a session takes effect with
    // the next one.
    FSession->SetVerifyTransfers(FOptionsBehaviour->AutoVerifyFile);
    TFtpSessionController::TPasswordPrompt ask;
    // With the option off, `ask` stays an empty function and there is nothing to prompt with.
    // Otherwise the client gets the typed password only on OK, and Cancel returns false with the
    // client unchanged.
    if (FOptionsBehaviour->ShowPasswordDialog)
        ask = [this](TFtpConnection &client) {
            bool ok = false;
            const QString password = QInputDialog::getText(
                this,
                FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Login to %s")), {client.Host}),
                FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Password for %s")),
                          {client.Username}),
                QLineEdit::Password, QString(), &ok);
            if (ok)
                client.Password = password;
            return ok;
        };
    return FSession->Connect(ask);
}

void TBTVisualFTP::ClearView()
{
    if (FDestroying)
        return;
    FListView->ClearItems();
    UpdateColumns();
    // The history goes too. A host that wants to keep it has to read FtpHistory before the session
    // ends, because OnDisconnect is emitted after this.
    FDirectoryPanel->SetHistory({});
    FSession->FileProgress().Reset();
    FSession->FilesProgress().Reset();
    FListView->UpdateSelectionState();
}

void TBTVisualFTP::ListingBegun(const QString &dir)
{
    FListView->ClearItems();
    UpdateColumns();
    // A folder named by bytes that are not UTF-8 shows them as the list does.
    FDirectoryPanel->SetDirectory(FtpShownName(dir));
}

void TBTVisualFTP::ListingEnded()
{
    UpdateColumns();
    ActionListUpdate();
    emit OnChange();
}

void TBTVisualFTP::UploadFiles(const QStringList &paths)
{
    if (CanUpload())
        FSession->UploadFiles(paths);
}

void TBTVisualFTP::ActionListUpdate()
{
    FListView->UpdateSelectionState();
    // The commands are on offer only while connected and not busy. The last argument tells whether
    // there is a folder above: false in "/", true in "/pub".
    FActions->Update(*FListView, Connected() && !Busy(), FPrivileges,
                     Ftp()->CurrentDir() != QLatin1String("/"));
}

void TBTVisualFTP::ListChange()
{
    // A new selection puts the current folder back into the path box, replacing text typed there
    // but not entered. This is skipped during a command, which may be changing that folder.
    if (Connected() && !Busy())
        FDirectoryPanel->SetDirectory(FtpShownName(Ftp()->CurrentDir()));
    ActionListUpdate();
    // The host's commands follow the selection too.
    emit OnChange();
}

void TBTVisualFTP::SetBusy(bool value)
{
    // The list and what it offers wait while a command runs; Abort and Disconnect do not.
    // Disabled, the list hands its focus on; once enabled it takes the keys back, unless the
    // user has gone elsewhere meanwhile.
    const bool listHadFocus = value && FListView->hasFocus();
    FListView->setEnabled(!value);
    if (listHadFocus) {
        FFocusHandedOn = true;
        // Read after the list was disabled, so this is the widget Qt passed the focus to.
        FFocusHandedTo = QApplication::focusWidget();
    } else if (!value && FFocusHandedOn) {
        // If the focus went to the path box and is still there, the list takes it back; if the
        // user has since clicked into another widget, it stays where it is.
        if (QApplication::focusWidget() == FFocusHandedTo.data())
            FListView->setFocus(Qt::OtherFocusReason);
        FFocusHandedOn = false;
        FFocusHandedTo = nullptr;
    }
    if (value) {
        FListView->viewport()->setAcceptDrops(false);
        FListView->setCursor(Qt::WaitCursor);
    } else {
        FListView->unsetCursor();
        // Drops come back only with the upload privilege, not merely because the command has
        // ended.
        FListView->viewport()->setAcceptDrops(CanUpload());
    }
    ActionListUpdate();
    emit OnBusyChange();
}

bool TBTVisualFTP::Confirm(const QString &question)
{
    return FOptionsBehaviour->Confirm(question);
}

void TBTVisualFTP::SetTransferType(TFtpTransferType type)
{
    FSession->SetTransferType(type);
    if (Ftp())
        FActions->ShowTransferType(type);
}

// Works on key release and ignores everything but Up and the two Enter keys, the main one and the
// one on the keypad.
void TBTVisualFTP::DirectoryKeyUp(int key)
{
    if (!Connected())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The path is typed as the box shows paths: "\xE9" is that byte.
        QString fault;
        const QString dir = FtpNameFromShown(FDirectoryPanel->GetDirectory(), &fault);
        if (fault.isEmpty())
            ChangeDirectory(dir);
        else
            ShowError(FtpFormat(
                FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not change to directory %0:s: %1:s")),
                {FDirectoryPanel->GetDirectory(), fault}));
    } else if (key == Qt::Key_Up)
        GoBack();
}

QString TBTVisualFTP::DefaultGetLocalFile(const QString &remoteFileName)
{
    // For "report.pdf" the filters are the type's name with "(*.pdf)" and then "All Files (*)"; a
    // name without a suffix gets just the second. The result is empty when the user cancels.
    QStringList filters;
    const QString extension = QFileInfo(remoteFileName).suffix();
    if (!extension.isEmpty())
        filters.append(TFtpListView::GetTypeName(remoteFileName, false) + QStringLiteral(" (*.") +
                       extension + u')');
    filters.append(FtpText(QT_TRANSLATE_NOOP("visualftp", "All Files")) + QStringLiteral(" (*)"));
    // The listed name is a plain name by now: the dialog opens in the download folder.
    // An existing file is asked about once, by the download itself.
    return QFileDialog::getSaveFileName(
        this, QString(), QDir(FSession->DownloadFolder()).filePath(remoteFileName),
        filters.join(QStringLiteral(";;")), nullptr, QFileDialog::DontConfirmOverwrite);
}

// --- Commands -----------------------------------------------------------------------------------

void TBTVisualFTP::OpenSelected()
{
    // ".." is opened only when it is all that is selected.
    QList<TExtraFileData> selected = FListView->SelectedEntriesButParent();
    // With nothing but ".." selected the first list is empty, and the fallback then finds it.
    if (selected.isEmpty())
        selected = FListView->SelectedEntries();
    if (selected.isEmpty() || !Connected() || Busy())
        return;
    // Of several selected entries just the first is opened.
    const TExtraFileData data = selected.first();
    if (data.IsDirectory) {
        ChangeDirectory(data.FileName);
        return;
    }
    if (!CanDownload())
        return;
    // Refused before the save dialog, because the name is about to be joined with the local
    // download folder.
    if (!LocalNameFault(data.FileName).isEmpty()) {
        FSession->TellRefused(QT_TRANSLATE_NOOP("visualftp", "Cannot download \"%0:s\": %1:s"),
                              {data.FileName}, {}, LocalNameFault);
        return;
    }
    const QString local = DefaultGetLocalFile(data.FileName);
    if (local.isEmpty())
        return;
    // The download lands beside the target and replaces it only once it has arrived, so an
    // existing local file is kept until then; the question is asked once, here.
    if (QFileInfo::exists(local) &&
        !Confirm(FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                               "visualftp", "Local file \"%0:s\" already exists, overwrite?")),
                           {local})))
        return;
    FSession->DownloadFile(data.FileName, data.Size, local);
}

void TBTVisualFTP::ListDblClick()
{
    const QList<TExtraFileData> selected = FListView->SelectedEntries();
    if (!Connected() || Busy())
        return;
    // Serves Enter as well as the double click. A single folder is entered and a single file goes
    // to the host through OnEditFile; with several rows selected the host is given the first of
    // them, whatever its kind.
    if (selected.size() <= 1) {
        if (selected.isEmpty())
            return;
        if (selected.first().IsDirectory)
            ChangeDirectory(selected.first().FileName);
        else
            emit OnEditFile();
        return;
    }
    emit OnEditRemoteFile(selected.first());
}

void TBTVisualFTP::DownloadSelectedFolders()
{
    if (!Connected() || Busy() || !CanDownload())
        return;
    // Taken before the folder dialog opens, so what was selected when the command was given is
    // downloaded, even if the list changes while the dialog is up.
    const TFtpSelection selection = FListView->Selection();
    if (selection.IsEmpty())
        return;
    const QString folder = QFileDialog::getExistingDirectory(
        this, FtpText(QT_TRANSLATE_NOOP("visualftp", "Choose")), FSession->DownloadFolder());
    if (folder.isEmpty())
        return;
    FSession->DownloadSelection(selection, folder,
                                [this](const QString &question) { return Confirm(question); });
}

void TBTVisualFTP::DeleteSelected()
{
    if (!Connected() || Busy() || !CanDelete())
        return;
    const TFtpSelection selection = FListView->Selection();
    if (selection.IsEmpty())
        return;
    FSession->DeleteSelection(selection,
                              [this](const QString &question) { return Confirm(question); });
}

void TBTVisualFTP::RenameSelected()
{
    const QList<int> selected = FListView->SelectedRows();
    if (selected.isEmpty() || FListView->ReadOnly() ||
        FListView->Entry(selected.first()).IsParentDir())
        return;
    // This only opens the editor on the first selected row. The rename itself follows when the
    // model emits NameEdited, which leads through ListEdited to RenameItem.
    FListView->edit(FListView->IndexOf(selected.first()));
}

void TBTVisualFTP::ListEdited(int row, const QString &newText)
{
    // The list may have been filled anew while the editor was open, so the row is checked against
    // the present count before it is used.
    if (!CanRename() || row < 0 || row >= FListView->Count())
        return;
    // The shown name stays the old one until the server agreed.
    const QString oldName = FListView->Entry(row).FileName;
    // The text was edited as the list shows names: its escapes are the bytes they stand for.
    QString fault;
    const QString newName = FtpNameFromShown(newText, &fault);
    if (!fault.isEmpty()) {
        FSession->TellRefused(QT_TRANSLATE_NOOP("visualftp", "Cannot rename \"%0:s\": %1:s"), {},
                              {{oldName, fault}});
        return;
    }
    if (oldName == newName)
        return;
    // Most servers rename onto an existing name by replacing that entry: asked first, as an
    // upload over a listed name is.
    for (int other = 0; other < FListView->Count(); ++other) {
        // Case is ignored, so renaming "a.txt" to "B.TXT" asks when "b.txt" is listed. The edited
        // row itself is skipped: "a.txt" to "A.txt" needs no question on its own account.
        if (other == row ||
            FListView->Entry(other).FileName.compare(newName, Qt::CaseInsensitive) != 0)
            continue;
        if (!Confirm(FtpFormat(
                FtpText(QT_TRANSLATE_NOOP(
                    "visualftp", "File \"%s\" already exists! Do you want to replace it?")),
                {FtpShownName(FListView->Entry(other).FileName)})))
            return;
        break;
    }
    FListView->setCurrentIndex(FListView->IndexOf(row));
    RenameItem(oldName, newName);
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

// Looks through the rows as the panel holds them, folders included, and ignores case, so "Readme"
// is found when "README" is listed.
bool TBTVisualFTP::IsListed(const QString &name) const
{
    for (const TExtraFileData &entry : FListView->Rows().Entries)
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

// `answer` carries the user's choice from one file to the next. Take a, b and c with a and c
// listed: "No to all" at a leaves out a, lets b through because nothing is overwritten, and leaves
// out c without asking. A plain Yes or No holds for one file, so the next listed name is asked
// about again.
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
    // stat follows links, so a link whose target is missing also fails with ENOENT and is reported
    // as no such file; other errors are given in the system's own words.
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
    FSession->TellRefused(QT_TRANSLATE_NOOP("visualftp", "Cannot upload \"%0:s\": %1:s"), {},
                          skipped);
    // Yes is the neutral start: ConfirmOverwrite treats it as no standing answer, so the first
    // listed name is asked about.
    int answer = QMessageBox::Yes;
    QStringList kept;
    for (const QString &path : std::as_const(usable)) {
        if (ConfirmOverwrite(path, answer))
            kept.append(path);
        if (answer == QMessageBox::Cancel)
            break;
    }
    // Cancel calls off the whole drop: if a was accepted and b is cancelled, a is not uploaded
    // either.
    if (answer == QMessageBox::Cancel || kept.isEmpty())
        return;
    UploadFiles(kept);
}

bool TBTVisualFTP::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed into a name being edited belong to its editor: the Enter that confirms a new
    // name comes up to the list once the editor has taken it, and must not open the entry too.
    if (watched == FListView && FListView->Editing())
        return QWidget::eventFilter(watched, event);
    // A handled key returns true and goes no further, so the list view does not add its own
    // reaction to Enter or F2.
    if (watched == FListView && event->type() == QEvent::KeyPress && Connected()) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ListDblClick();
            return true;
        case Qt::Key_Delete:
            // Never on "..", and only with the privilege: the action's own conditions.
            ActionListUpdate();
            if (FActions->Delete()->isEnabled())
                DeleteSelected();
            return true;
        case Qt::Key_F2:
            RenameSelected();
            return true;
        default:
            break;
        }
    }
    // F5 acts on release and is not swallowed; the event still goes on to the end of the function.
    if (watched == FListView && event->type() == QEvent::KeyRelease && Connected()) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5)
            Refresh();
    } else if (watched == FListView->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events both derive from QDropEvent, so one cast serves the two.
            auto *drag = static_cast<QDropEvent *>(event);
            const bool local = drag->mimeData()->hasUrls() && !drag->mimeData()->urls().isEmpty() &&
                               drag->mimeData()->urls().first().isLocalFile();
            // Tested again on each move, so a drag already over the list is refused as soon as a
            // command starts. Returning true in either case keeps the list view from deciding for
            // itself.
            if (local && Connected() && !Busy() && CanUpload())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            QStringList paths;
            // While dragging, only the first address is looked at; here each is tested, so in a
            // mixed drop the addresses that are not local files are left out.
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
    // The base implementation returns false, which lets an event not handled above reach its
    // target.
    return QWidget::eventFilter(watched, event);
}

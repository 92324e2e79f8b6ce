/*
 * Moves files between FTP servers and document windows: a transfer task is built, its shared
 * result pointers are copied, RunProgressTask runs it, and the outcome is read from those copies.
 * Opening by name and saving log in with a session of their own through openSession, while
 * editing, creating and uploading from the panel borrow the panel's session and first ask
 * sessionTaken whether it is free. FStamps links reading and writing: a transfer files the stamp
 * under the remote document name, and a save hands it back as Expected so that a change on the
 * server is noticed. A save cut off by a signal leaves its text in TFtpKeptTexts, and the next
 * opening of that name offers it.
 */
#include "workspace/ftp/ui/FtpRemoteDocuments.h"

#include "workspace/ftp/ui/uFtpProgress.h"

#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uOpenDocument.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpExtraFileData.h"
#include "workspace/ftp/FtpKeptTexts.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uFtpAccounts.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpListView.h"
#include "workspace/ftp/ui/VisualFTP.h"
#include "workspace/ftp/ui/uFtpGetFileTask.h"
#include "workspace/ftp/ui/uFtpSendFileTask.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <atomic>

// The commands object is also the QObject parent and so deletes this one; the host is held by
// reference and has to outlive it.
TFtpRemoteDocuments::TFtpRemoteDocuments(TMainFormFtpCommands *commands, THost &host)
    : QObject(commands), FCommands(commands), FHost(host)
{}

// Static because it runs on the task's thread: it uses no member, and the account it reads is the
// copy captured by the connector.
std::shared_ptr<TFtpClient> TFtpRemoteDocuments::openSession(const TFtpAccount &account)
{
    auto client = std::make_shared<TFtpConnection>();
    // The settings have to be in place before Connect, which logs in with them.
    client->Host = account.Host;
    client->Username = account.User;
    client->Password = account.Password;
    client->Passive = account.Passive;
    client->Port = account.Port;
    // Called by a transfer task on its own thread: its Abort ends the login too.
    if (TFtpProgressTask *task = CurrentFtpProgressTask())
        task->Attach(client);
    if (!client->Connect(QString()))
        return nullptr;
    return client;
}

QString TFtpRemoteDocuments::JoinRemotePath(const QString &folder, const QString &fileName)
{
    // "/pub" and "a.txt" give "/pub/a.txt"; the root "/" already ends in a slash and gives
    // "/a.txt", not "//a.txt".
    return (folder.endsWith(u'/') ? folder : folder + u'/') + fileName;
}

void TFtpRemoteDocuments::showError(const QString &text)
{
    QMessageBox::critical(FHost.Workbench.Window(), TfrmConstants::ProgramTitle(), text);
}

bool TFtpRemoteDocuments::OpenFtpUrl(QString &name)
{
    QString accountName;
    QString remotePath;
    if (!ParseRemoteDocumentName(name, &accountName, &remotePath))
        return false;
    // The caller's string is changed before the account is looked up, so it holds the bare remote
    // path even when a later step returns false.
    name = remotePath;
    // A scope guard: the pause covers the login, the transfer and the question about a kept text,
    // and ends at whichever return is taken.
    TMainFormFtpCommands::TKeepAlivePause pause(FCommands);
    TFtpAccount account;
    if (!FtpAccountsFile::Find(FHost.Workbench.UserDataFolder(), accountName, &account) ||
        account.Host.isEmpty())
        return false;
    // The session of its own logs in under the progress dialog, whose Abort ends it.
    auto *task = new TFtpGetFileTask(nullptr, remotePath);
    task->SetConnector([account] { return openSession(account); });
    // Copied before the run, so that nothing below has to touch the task once RunProgressTask has
    // had it.
    const std::shared_ptr<QByteArray> received = task->Result;
    const std::shared_ptr<QString> stamp = task->Stamp;
    const bool done = RunProgressTask(task);
    if (!done) {
        showError(tr("Cannot open remote file \"%1\"").arg(remotePath));
        return false;
    }
    // The key is built from the account name and the remote path, exactly as SaveRemoteDocument
    // builds it; with another key the save would find no stamp to compare with.
    FStamps.insert(RemoteDocumentName(account.Name, remotePath), *stamp);
    QByteArray bytes = *received;
    // A kept text may replace the bytes here, but the stamp stays that of the server's file: a
    // later save is compared with the file as it was downloaded, not with the kept text.
    const bool restored = takeKeptText(RemoteDocumentName(account.Name, remotePath), &bytes);
    TDocumentWindow *window = FHost.Documents.OpenRemoteDocument(
        bytes, account.Host, nullptr, account.Name, account.Port, remotePath, account.User);
    if (window && restored)
        markRestored(window);
    return window != nullptr;
}

void TFtpRemoteDocuments::EditRemoteFiles()
{
    if (!FCommands->FtpConnected())
        return;
    // Read once before the first file is opened, so the names are joined with the folder they were
    // selected in, even if the panel moves on meanwhile.
    const QString folder = FCommands->FtpCurrentFolder();
    for (const TExtraFileData &entry : FCommands->SelectedEntries(false))
        EditRemoteFile(folder, entry.FileName);
}

void TFtpRemoteDocuments::EditRemoteFile(const QString &folder, const QString &fileName)
{
    // A listed name is one name in the panel's folder, never a path of its own, and names a
    // document only as text.
    if (const QString fault = LocalNameFault(fileName); !fault.isEmpty()) {
        const QString text =
            tr("Cannot open remote file \"%1\": %2").arg(ShownListedName(fileName), fault);
        logError(text);
        showError(text);
        return;
    }
    const QString fullPath = JoinRemotePath(folder, fileName);
    // Remote documents are known by their remote names.
    if (FHost.Documents.ActivateOpenDocument(
            RemoteDocumentName(FCommands->FtpSiteName(), fullPath)))
        return;
    // Asked after the check for an open document, which needs no server. If the session has to be
    // waited for, the whole routine runs again from the top with its own copies of both names, so
    // the checks above are repeated against the state of that moment.
    if (sessionTaken([this, folder, fileName] { EditRemoteFile(folder, fileName); }))
        return;
    TMainFormFtpCommands::TKeepAlivePause pause(FCommands);
    // Holding the shared pointer keeps this client alive through the transfer; its host, port and
    // user are still needed below to describe the document.
    std::shared_ptr<TFtpConnection> client = FCommands->Ftp();
    auto *task = new TFtpGetFileTask(client, fullPath);
    const std::shared_ptr<QByteArray> received = task->Result;
    const std::shared_ptr<QString> stamp = task->Stamp;
    if (!RunProgressTask(task)) {
        showError(tr("Cannot open remote file \"%1\"").arg(fullPath));
        return;
    }
    FStamps.insert(RemoteDocumentName(FCommands->FtpSiteName(), fullPath), *stamp);
    QByteArray bytes = *received;
    const bool restored =
        takeKeptText(RemoteDocumentName(FCommands->FtpSiteName(), fullPath), &bytes);
    TDocumentWindow *window =
        FHost.Documents.OpenRemoteDocument(bytes, client->Host, nullptr, FCommands->FtpSiteName(),
                                           client->Port, fullPath, client->Username);
    if (window && restored)
        markRestored(window);
    // The suffix is what follows the last dot: "archive.tar.gz" gives "gz", and a name without a
    // dot gives an empty one.
    FHost.Documents.OpenDocument(RemoteDocumentName(FCommands->FtpSiteName(), fullPath),
                                 QFileInfo(fileName).suffix(), false);
}

bool TFtpRemoteDocuments::CreateRemoteFile(const QString &fileName)
{
    // Without a window PutRemoteFile has no text to put into its stream, so a file of zero length
    // goes up.
    return PutRemoteFile(fileName, nullptr);
}

bool TFtpRemoteDocuments::UploadActiveFileToFtp(const QString &fileName, TDocumentWindow *window)
{
    // PutRemoteFile takes a null window as the request for a new empty file, so a missing document
    // has to be turned away here.
    if (!window)
        return false;
    return PutRemoteFile(fileName, window);
}

// True means that the request was dealt with, not that the file arrived: a postponed run and a
// failed transfer that was reported return true as well. False means it was turned away before
// anything was sent: no connection, an unusable name, a directory of that name, a document already
// open, or a No to overwriting.
bool TFtpRemoteDocuments::PutRemoteFile(const QString &fileName, TDocumentWindow *window)
{
    if (!FCommands->FtpConnected())
        return false;
    // A name from outside stays in the panel's folder.
    if (const QString fault = ListedNameFault(fileName); !fault.isEmpty()) {
        showError(tr("Cannot create remote file \"%1\": %2").arg(ShownListedName(fileName), fault));
        return false;
    }
    const QString fullPath = JoinRemotePath(FCommands->FtpCurrentFolder(), fileName);
    // Worked out before the transfer, so that the stamp and the window's name refer to the folder
    // the file was sent to.
    const QString remoteName = RemoteDocumentName(FCommands->FtpSiteName(), fullPath);
    for (const TExtraFileData &entry : FCommands->View()->ListView()->Rows().Entries) {
        // Compared with case: when "README" is listed, "readme" counts as a new file and brings no
        // question.
        if (entry.FileName != fileName)
            continue;
        if (entry.IsDirectory) {
            showError(tr("Cannot create remote file \"%1\". Directory with same name exists!")
                          .arg(fileName));
            return false;
        }
        // The call tests and acts at once: an open document of that name is brought forward, so
        // the user sees the one the message speaks of.
        if (FHost.Documents.ActivateOpenDocument(remoteName)) {
            showError(tr("File \"%1\" is already opened!").arg(fullPath));
            return false;
        }
        if (QMessageBox::warning(
                FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
                tr("Remote file \"%1\" alredy exists. Do you want to overwrite it?").arg(fileName),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        break;
    }

    // The guarded pointer turns null when the window is destroyed, while the raw one is kept just
    // to tell two cases apart. In the postponed run a null raw pointer means a file is to be
    // created, and a set one with a null guard means the document is gone and nothing is sent.
    const QPointer<TDocumentWindow> document(window);
    if (sessionTaken([this, fileName, document, window] {
            if (!window || document)
                PutRemoteFile(fileName, document);
        }))
        return true;
    auto stream = std::make_shared<QBuffer>();
    if (window) {
        qsizetype unmappable = 0;
        const QByteArray bytes = window->WriteDocumentToStream(&unmappable);
        // QBuffer ignores setData once it is open, so the bytes go in first; the same bytes are
        // handed to the document window after the transfer.
        stream->setData(bytes);
    }
    stream->open(QIODevice::ReadOnly);
    bool sent = false;
    auto *task = new TFtpSendFileTask(FCommands->Ftp(), fullPath, stream);
    const std::shared_ptr<QString> reason = task->Reason;
    const std::shared_ptr<QStringList> notes = task->Notes;
    const std::shared_ptr<QString> stamp = task->Stamp;
    {
        // The inner block ends the pause with the transfer, before any message box is shown and
        // before the panel is refreshed.
        TMainFormFtpCommands::TKeepAlivePause pause(FCommands);
        sent = RunProgressTask(task);
    }
    if (sent)
        FStamps.insert(remoteName, *stamp);
    // Logged before the result is looked at, because a transfer that succeeded can have notes too.
    for (const QString &note : std::as_const(*notes))
        logError(note);
    if (!sent) {
        const QString text = tr("Cannot create remote file \"%1\"").arg(fullPath);
        const QString why = failureReason(*reason);
        logError(text + QStringLiteral(": ") + why);
        showError(text + QStringLiteral("\n\n") + why);
        return true;
    }
    FCommands->RefreshView();
    // A document window closed meanwhile is not made into the remote document.
    if (window && !document)
        return true;
    const std::shared_ptr<TFtpConnection> client = FCommands->Ftp();
    FHost.Documents.OpenRemoteDocument(stream->data(), client->Host, window,
                                       FCommands->FtpSiteName(), client->Port, fullPath,
                                       client->Username);
    // A created file is opened by its remote name. An uploaded document already has its window,
    // which now stands for the remote file, so its modified mark is cleared.
    if (!window)
        FHost.Documents.OpenDocument(remoteName, QFileInfo(fileName).suffix(), false);
    else
        window->EditMemo()->SetModified(false);
    return true;
}

bool TFtpRemoteDocuments::sessionTaken(std::function<void()> again)
{
    // Without a view there is no panel command to wait for, so the session counts as free.
    TBTVisualFTP *view = FCommands->View();
    if (!view)
        return false;
    // Tested before the state: a command of the user's is reported and `again` is dropped, instead
    // of being queued silently behind it.
    if (view->Busy()) {
        showError(FtpText(QT_TRANSLATE_NOOP(
            "visualftp", "Another FTP command is still running; try again when it ends")));
        return true;
    }
    // Not busy and yet not idle: nothing is told. The view takes over `again`, and the caller
    // returns as if its work were done.
    if (view->State() != TBTVisualFTP::TState::Idle) {
        view->WhenIdle(std::move(again));
        return true;
    }
    return false;
}

void TFtpRemoteDocuments::ChangeRemotePermissions(const QString &mode)
{
    TBTVisualFTP *view = FCommands->View();
    if (!FCommands->FtpConnected() || !view)
        return;
    QStringList refused;
    QStringList names;
    for (const TExtraFileData &entry : FCommands->SelectedEntries(true)) {
        const QString &name = entry.FileName;
        // An unusable name is left out and reported, and the remaining ones still go ahead; the
        // refusals are gathered so that one box shows them together.
        if (const QString fault = ListedNameFault(name); !fault.isEmpty()) {
            refused.append(tr("Cannot change the permissions of \"%1\": %2")
                               .arg(ShownListedName(name), fault));
            logError(refused.last());
            continue;
        }
        names.append(name);
    }
    if (!refused.isEmpty())
        showError(refused.join(u'\n'));
    if (names.isEmpty())
        return;
    // The command gets its own shared pointer and copies of the mode and names, so it depends
    // neither on the list's rows nor on the selection staying as they are.
    const std::shared_ptr<TFtpConnection> client = FCommands->Ftp();
    // Each reply goes to the panel's log; the listing shows the new permissions.
    view->RunCommand(
        TBTVisualFTP::TState::Working,
        [client, mode, names] {
            // Mode 644 and name a.txt give "SITE CHMOD 644 a.txt". Both placeholders are filled by
            // one arg call, so a "%1" or "%2" inside a name stays plain text.
            for (const QString &name : names) {
                // CHMOD goes through SITE: on its own it is no FTP command.
                client->Quote(QStringLiteral("SITE CHMOD %1 %2").arg(mode, name));
                if (TLogger *logger = client->GetLogger())
                    logger->Info(QString::number(client->LastReplyCode()) + u' ' +
                                 client->LastReplyText());
                // An abort or a lost connection ends the loop, since the remaining names could not
                // be sent; a server that merely refuses one name does not stop the others.
                if (client->LastAborted() || !client->Connected())
                    break;
            }
        },
        [view] { view->Refresh(); });
}

namespace {

// "user@host:port", as a save names the server an account logs in to.
QString serverName(const QString &user, const QString &host, int port)
{
    return user + u'@' + host + u':' + QString::number(port);
}

} // namespace

IFtpService::TRemoteSave TFtpRemoteDocuments::saveAccount(TDocumentWindow *window,
                                                          const QByteArray &bytes,
                                                          TFtpAccount *account, bool *otherServer)
{
    using TRemoteSave = IFtpService::TRemoteSave;
    const TDocumentFile &file = window->File();
    const QString url = window->GetFtpDocumentUrl();
    // While a signal ends the program nobody can answer a box, so each question below becomes a
    // failure instead, and tellSaveFailed keeps the text.
    const bool ending = FHost.Workbench.EndedBySignal();
    QString unread;
    if (!FtpAccountsFile::Find(FHost.Workbench.UserDataFolder(), file.FFtpSite, account, &unread)) {
        const QString folder = FHost.Workbench.UserDataFolder();
        // The account counts as missing when the lookup gave no read error or when there is no
        // list file at all; otherwise the file exists but could not be read, and the message says
        // why.
        const bool listed = unread.isEmpty() ||
                            !QFileInfo::exists(QDir(folder).filePath(FtpAccountsFile::FileName()));
        tellSaveFailed(
            window, url, bytes,
            listed
                ? tr("No FTP account named \"%1\" is in the account list: it was "
                     "removed or renamed since the document was opened. Add it "
                     "again under that name to save the document there.")
                      .arg(file.FFtpSite)
                : tr("The FTP account \"%1\" cannot be looked up: %2").arg(file.FFtpSite, unread));
        return TRemoteSave::Failed;
    }
    if (account->Host.isEmpty()) {
        tellSaveFailed(window, url, bytes,
                       tr("The FTP account \"%1\" names no host.").arg(file.FFtpSite));
        return TRemoteSave::Failed;
    }
    // An account changed to name another server or user since the text was read: the file of
    // that name there is another file, not replaced unasked.
    *otherServer = account->Host != file.FFtpHost || account->Port != file.FFtpPort ||
                   account->User != file.FFtpUser;
    // One difference is enough: the same host and user on port 2121 instead of 21 is another
    // server. The caller needs the flag too, since the stamp of the old server's file says nothing
    // about this one.
    if (*otherServer) {
        const QString now = serverName(account->User, account->Host, account->Port);
        const QString then = serverName(file.FFtpUser, file.FFtpHost, file.FFtpPort);
        const QString text = tr("The FTP account \"%1\" names %2 now; %3 was read from %4.")
                                 .arg(file.FFtpSite, now, url, then);
        if (ending) {
            tellSaveFailed(window, url, bytes, text);
            return TRemoteSave::Failed;
        }
        // No is the default button, so pressing Enter without reading does not send the text to
        // the other server. Declining gives Aborted, not Failed, as the user already knows.
        if (QMessageBox::question(window, TfrmConstants::ProgramTitle(),
                                  text + QStringLiteral("\n\n") + tr("Save it to %1?").arg(now),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes) {
            logError(text + u' ' + tr("It was not saved."));
            return TRemoteSave::Aborted;
        }
    }
    if (!account->Password.isEmpty())
        return TRemoteSave::Saved;
    // An account that stores no password: the one the panel logged in with, else the user's.
    const std::shared_ptr<TFtpConnection> panel = FCommands->Ftp();
    // The panel's password is borrowed only if the account name, host, port and user all agree;
    // otherwise it could be sent to a server it does not belong to.
    if (panel && FCommands->FtpConnected() && FCommands->FtpSiteName() == account->Name &&
        panel->Host == account->Host && panel->Port == account->Port &&
        panel->Username == account->User && !panel->Password.isEmpty()) {
        account->Password = panel->Password;
        return TRemoteSave::Saved;
    }
    if (ending) {
        tellSaveFailed(window, url, bytes,
                       tr("The FTP account \"%1\" stores no password.").arg(account->Name));
        return TRemoteSave::Failed;
    }
    bool given = false;
    const QString password = QInputDialog::getText(
        window, FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Login to %s")), {account->Host}),
        FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Password for %s")), {account->User}),
        QLineEdit::Password, QString(), &given);
    // Cancel alone stops the save; a password left empty but confirmed is accepted and tried.
    if (!given)
        return TRemoteSave::Aborted;
    account->Password = password;
    return TRemoteSave::Saved;
}

void TFtpRemoteDocuments::tellSaveFailed(QWidget *parent, const QString &url,
                                         const QByteArray &bytes, const QString &why)
{
    const QString saved = TfrmConstants::Text(TMsg::lblFileSaveError1) + QLatin1Char(' ') + url +
                          QLatin1Char(' ') + TfrmConstants::Text(TMsg::lblFileSaveError2);
    logError(saved + QLatin1Char(' ') + why);
    // Ended by a signal, the program cannot ask: the text is kept for the next start, the log
    // has the rest, and no box holds the end up.
    if (FHost.Workbench.EndedBySignal())
        keepUnsavedText(url, bytes, why);
    else
        QMessageBox::critical(parent ? parent : FHost.Workbench.Window(),
                              TfrmConstants::ProgramTitle(), saved + QStringLiteral("\n\n") + why);
}

IFtpService::TRemoteSave TFtpRemoteDocuments::SaveRemoteDocument(TDocumentWindow *window,
                                                                 const QByteArray &bytes)
{
    using TRemoteSave = IFtpService::TRemoteSave;
    if (!window || !window->File().FIsRemote)
        return TRemoteSave::Failed;
    TMainFormFtpCommands::TKeepAlivePause pause(FCommands);
    // The address and path are copied now because the window may be closed while the progress
    // dialog runs; the guarded pointer tells later whether it still exists.
    const QString url = window->GetFtpDocumentUrl();
    const QString path = window->File().FFileName;
    const QPointer<TDocumentWindow> document(window);
    TFtpAccount account;
    bool otherServer = false;
    // Anything but Saved has already been told or was the user's own choice, so it is passed on
    // without a further message.
    if (const TRemoteSave found = saveAccount(window, bytes, &account, &otherServer);
        found != TRemoteSave::Saved)
        return found;
    const QString host = account.Host;
    const QString key = RemoteDocumentName(account.Name, path);
    // The file as it was read is on the server the document was read from; another server's
    // file of that name was agreed to above.
    QString expected = otherServer ? QString() : FStamps.value(key);
    // Set by the connector on the task's thread and read here afterwards, hence atomic. It is
    // shared so that a connector still running after the dialog was closed does not write to a
    // variable that is gone.
    auto connected = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<QString> reason;
    // Each round needs a new buffer and a new task, since the earlier ones have been used. The
    // loop goes round again only when the file had changed and the user agrees to replace it;
    // success, another failure or a No leaves it.
    for (;;) {
        auto stream = std::make_shared<QBuffer>();
        stream->setData(bytes);
        stream->open(QIODevice::ReadOnly);
        // The session of its own logs in under the progress dialog, whose Abort ends it.
        auto *task = new TFtpSendFileTask(nullptr, path, stream);
        task->Expected = expected;
        task->SetConnector([account, connected]() -> std::shared_ptr<TFtpClient> {
            std::shared_ptr<TFtpClient> client = openSession(account);
            *connected = client && client->Connected();
            return client;
        });
        reason = task->Reason;
        const std::shared_ptr<QStringList> notes = task->Notes;
        const std::shared_ptr<bool> changedSince = task->Changed;
        const std::shared_ptr<QString> stamp = task->Stamp;
        const bool sent = RunProgressTask(task);
        for (const QString &note : std::as_const(*notes))
            logError(note);
        // Filed even if the send failed, as long as the task reported a stamp; an empty one must
        // not overwrite the stamp already known.
        if (!stamp->isEmpty())
            FStamps.insert(key, *stamp);
        if (sent) {
            // The document is now of the server its account names.
            if (otherServer && document)
                FHost.Documents.OpenRemoteDocument(QByteArray(), account.Host, document,
                                                   account.Name, account.Port, path, account.User);
            return TRemoteSave::Saved;
        }
        // Failures other than a changed file need no question. During an end by signal the
        // question cannot be asked, and the code after the loop keeps the text.
        if (!*changedSince || FHost.Workbench.EndedBySignal())
            break;
        // Someone else's text is not replaced unasked; No leaves it, and the document modified.
        QWidget *parent =
            document ? static_cast<QWidget *>(document.data()) : FHost.Workbench.Window();
        if (QMessageBox::question(parent, TfrmConstants::ProgramTitle(),
                                  tr("%1 was changed on the server since it was opened or last "
                                     "saved.\n\nReplace it with this text?")
                                      .arg(url),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes) {
            logError(tr("%1 was changed on the server since it was opened; it was not replaced")
                         .arg(url));
            return TRemoteSave::Aborted;
        }
        // The user's yes applies to the change just reported: with the old stamp still set, the
        // next round would stop at the same difference again.
        expected.clear();
    }
    // The document may have been closed during the transfer; the main window then carries the
    // message box.
    QWidget *parent = document ? static_cast<QWidget *>(document.data()) : FHost.Workbench.Window();
    // No login means no transfer was begun, so the message names the host instead of a transfer's
    // reason.
    if (!*connected) {
        const QString text =
            TfrmConstants::Text(TMsg::lblSaveToFTPError) + QStringLiteral(": ") + host;
        logError(text);
        if (FHost.Workbench.EndedBySignal())
            keepUnsavedText(url, bytes, text);
        else
            QMessageBox::critical(parent, TfrmConstants::ProgramTitle(), text);
        return TRemoteSave::Failed;
    }
    // The server holds the old file (or, where it could only be written in place, part of the
    // new one); the document keeps its text and stays modified, and the user learns why, so
    // that a later save can put it right.
    tellSaveFailed(parent, url, bytes, failureReason(*reason));
    return TRemoteSave::Failed;
}

void TFtpRemoteDocuments::markRestored(TDocumentWindow *window)
{
    // The kept text is not on the server: modified, also once the opening has set the window up.
    window->EditMemo()->SetModified(true);
    // The zero timer fires when control is back in the event loop. The window is its context
    // object, so the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [window] { window->EditMemo()->SetModified(true); });
}

void TFtpRemoteDocuments::keepUnsavedText(const QString &url, const QByteArray &bytes,
                                          const QString &note)
{
    // Both outcomes go to the log alone, because the callers come here only while a signal ends
    // the program. The note is stored with the text and shown when takeKeptText offers it.
    QString error;
    if (TFtpKeptTexts(FHost.Workbench.UserDataFolder()).Keep(url, bytes, note, &error))
        logError(tr("The unsaved text of %1 is kept for the next start").arg(url));
    else
        logError(tr("The unsaved text of %1 could not be kept: %2").arg(url, error));
}

bool TFtpRemoteDocuments::takeKeptText(const QString &url, QByteArray *bytes)
{
    const TFtpKeptTexts kept(FHost.Workbench.UserDataFolder());
    QByteArray text;
    QString note;
    if (!kept.Find(url, &text, &note))
        return false;
    const bool take =
        QMessageBox::question(
            FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
            tr("The program ended while %1 was being saved; its unsaved text was kept.\n\n%2\n\n"
               "Open the kept text? No opens the server's file and drops the kept text.")
                .arg(url, note),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    // Dropped after the answer, not before, so the text is still kept if the program ends while
    // the question is open.
    kept.Discard(url);
    if (take)
        *bytes = text;
    return take;
}

// The reason is trimmed before it is judged, so one made of blanks or line ends counts as none.
QString TFtpRemoteDocuments::failureReason(const QString &reason)
{
    // A dialog closed before its transfer ended leaves no reason of the transfer's own.
    return reason.trimmed().isEmpty() ? FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer aborted"))
                                      : reason.trimmed();
}

void TFtpRemoteDocuments::logError(const QString &text)
{
    FCommands->LogError(text);
}

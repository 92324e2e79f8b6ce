#pragma once

#include "shell/ui/host/uFtpService.h"
#include "workspace/ftp/uFtpClient.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class TDocumentWindow;
struct THost;
class TMainFormFtpCommands;

// Remote documents: files on FTP servers opened into document windows by their remote name
// ("ftp://[account]/path") or from the FTP panel, created there, uploaded under a new name and
// saved back; and the permissions of the panel's selected entries. Each routine that talks to a
// server pauses the panel's keep-alive timer while it works.
class TFtpRemoteDocuments : public QObject
{
    Q_OBJECT

public:
    TFtpRemoteDocuments(TMainFormFtpCommands *commands, THost &host);

    // Opens a remote document name: the name becomes the remote path, the file is downloaded
    // with the account's own session and shown in a new window. False without a message when
    // the name does not match or names no account with a host; false after "Cannot open remote
    // file" when the download fails.
    bool OpenFtpUrl(QString &name);
    // Opens every selected file of the panel in turn.
    void EditRemoteFiles();
    // Opens one file of the panel's folder; an open one is only brought to the front.
    void EditRemoteFile(const QString &folder, const QString &fileName);
    // Creates an empty file in the panel's folder and opens it.
    bool CreateRemoteFile(const QString &fileName);
    // Uploads the document under that name into the panel's folder; the window becomes that
    // remote document.
    bool UploadActiveFileToFtp(const QString &fileName, TDocumentWindow *window);
    // "SITE CHMOD mode name" for every selected entry; each reply goes to the panel's log.
    void ChangeRemotePermissions(const QString &mode);
    // Sends a remote document's bytes to its server with a session of its own, logged in as the
    // account of the document's account name says now; the document is left untouched (the
    // caller keeps it modified) unless Saved.
    IFtpService::TRemoteSave SaveRemoteDocument(TDocumentWindow *window, const QByteArray &bytes);

    // The panel's folder joined with a file name, with one "/" between them.
    static QString JoinRemotePath(const QString &folder, const QString &fileName);

private:
    // A session of its own with an account's settings, logged in (null or not connected on
    // failure); run by a transfer task on its thread.
    static std::shared_ptr<TFtpClient> openSession(const TFtpAccount &account);
    // Shared by CreateRemoteFile (window null) and UploadActiveFileToFtp.
    bool PutRemoteFile(const QString &fileName, TDocumentWindow *window);
    void showError(const QString &text);
    // True when the panel's session is taken: by a command the user started (told), or by a
    // keep-alive, after which `again` runs.
    bool sessionTaken(std::function<void()> again);
    // A line at error level in the FTP panel's log.
    void logError(const QString &text);
    static QString failureReason(const QString &reason);
    // The account a save of the document logs in with, by the document's account name: its
    // stored password, else the panel's when the panel is logged in to that account, else one
    // the user types. Saved when it may go on; Aborted when the user declined; Failed after the
    // reason was told.
    IFtpService::TRemoteSave saveAccount(TDocumentWindow *window, const QByteArray &bytes,
                                         TFtpAccount *account, bool *otherServer);
    // Tells that the document could not be saved, and why: in the log, and in a message over
    // the document's window, or, when the program is ending by a signal, kept with the text.
    void tellSaveFailed(QWidget *parent, const QString &url, const QByteArray &bytes,
                        const QString &why);
    // The text of a save the program's end cut off, kept with what the server's file holds.
    void keepUnsavedText(const QString &url, const QByteArray &bytes, const QString &note);
    // Offers the text kept for the document: true, with the text in `bytes`, when the user takes
    // it. What was kept goes either way.
    bool takeKeptText(const QString &url, QByteArray *bytes);
    static void markRestored(TDocumentWindow *window);

    TMainFormFtpCommands *FCommands;
    THost &FHost;
    // Each remote document's file as it was read or last saved (TFtpClient::Stamp), by the
    // document's name: a save asks before replacing a file changed since.
    QHash<QString, QString> FStamps;
};

#pragma once

#include <QByteArray>
#include <QString>

class TDocumentWindow;

// FTP's door for the other subsystems.
class IFtpService
{
public:
    virtual ~IFtpService() = default;

    // The active project changed: its FTP account becomes the panel's.
    virtual void ProjectChanged() = 0;
    // Opens a remote document by its name ("ftp://[account]/path"); false when it could not be
    // started.
    virtual bool OpenFtpUrl(const QString &name) = 0;

    // How a remote save ended. Only Saved means the server holds the bytes; after Failed the
    // user has been told why (or, when the program is ending by a signal, the text is kept for
    // the next start); Aborted is the user's own choice (a question answered No, a password not
    // given), told by no message.
    enum class TRemoteSave
    {
        Saved,
        Failed,
        Aborted
    };
    // Sends a remote document's bytes to its path on the server of its account, looked up by the
    // account's name (the document keeps no password).
    virtual TRemoteSave SaveRemoteDocument(TDocumentWindow *window, const QByteArray &bytes) = 0;
};

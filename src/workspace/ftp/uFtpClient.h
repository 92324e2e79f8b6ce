#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The direction of a transfer: reading from the server or writing to it.
enum class TWorkMode
{
    wmRead,
    wmWrite
};

// Told what a client does while it transfers, on the thread that runs the transfer: the start
// with the expected size (0 when unknown), the bytes moved so far, and the end; and asked now and
// then while a command runs whether to end it.
class IFtpWorkObserver
{
public:
    virtual ~IFtpWorkObserver() = default;
    virtual void WorkBegin(TWorkMode mode, qint64 workCountMax) = 0;
    virtual void Work(TWorkMode mode, qint64 workCount) = 0;
    virtual void WorkEnd(TWorkMode mode) = 0;
    // True ends the running command.
    virtual bool ShouldAbort() { return false; }
};

// What the workspace needs of an FTP session: the browser's own connection and the separate ones
// opened for remote documents implement it.
class TFtpClient
{
public:
    virtual ~TFtpClient() = default;
    virtual bool Connected() const = 0;
    // Stores the stream's remaining bytes under the remote path; false with the reason.
    virtual bool Put(QIODevice *stream, const QString &remotePath, QString *error) = 0;
    // Stores the stream's remaining bytes as the remote file's new text so that the server holds
    // the old file or the whole new one, never part of it; false with the reason. What the user
    // should know of a save that went through all the same (it had to write in place) is added
    // to `notes`.
    virtual bool Replace(QIODevice *stream, const QString &remotePath, QString *error,
                         QStringList *notes)
    {
        Q_UNUSED(notes);
        return Put(stream, remotePath, error);
    }
    // What tells a change of the remote file: its size and modification time as the server
    // gives them; empty when it gives neither.
    virtual QString Stamp(const QString &remotePath)
    {
        Q_UNUSED(remotePath);
        return {};
    }
    // The remote file's bytes; false with the reason.
    virtual bool Get(const QString &remotePath, QByteArray *bytes, QString *error) = 0;
    // Asks a running transfer to stop; safe from any thread.
    virtual void AbortTransfer() {}
    // Holds the session for a task of several commands run on the calling thread, and lets it
    // go; false, with the reason as the last error, while the session is taken.
    virtual bool BeginTask() { return true; }
    virtual void EndTask() {}

    // Who is told of the transfers (none: nobody), set by whoever holds the client: the
    // browser's session, a progress window's task for its time.
    IFtpWorkObserver *WorkObserver() const { return FWorkObserver; }
    void SetWorkObserver(IFtpWorkObserver *observer) { FWorkObserver = observer; }

protected:
    IFtpWorkObserver *FWorkObserver = nullptr;
};

// An FTP account of "ftp.xml" as a connection needs it.
struct TFtpAccount
{
    QString Name;
    QString Host;
    QString User;
    QString Password;
    bool Passive = true;
    int Port = 21;
    QString RemoteDir;
};

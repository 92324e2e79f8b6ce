#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TLogger;
class TFtpConnection;
class IProgressIndicator;

// Progress of a transfer or of a series of files: its position and its maximum.
using TFtpProgressEvent = std::function<void(qint64 position, qint64 maximum)>;

// Filled by IProgressIndicator::Calculate.
struct TTransferProgressInfo
{
    int Percent = 0;
    // KB per second, fixed-point with four decimals (the value times 10000).
    qint64 KBPerSecond = 0;
    // Remaining time in days.
    double TimeLeft = 0;
    // The whole percent differs from the last one reported.
    bool Changed = false;
};

class IProgressIndicator
{
public:
    virtual ~IProgressIndicator() = default;
    virtual void SetPosition(qint64 value) = 0;
    virtual void SetMax(qint64 value) = 0;
    virtual qint64 GetMax() const = 0;
    virtual void SetOnProgress(TFtpProgressEvent event) = 0;
    virtual TFtpProgressEvent GetOnProgress() const = 0;
    virtual void Reset() = 0;
    virtual void Start() = 0;
    virtual void Calculate(qint64 bytes, TTransferProgressInfo &info) = 0;
};

// A logged FTP session: every operation answers true or false and leaves the server's own words
// in the log instead of raising.
class IFtpConnection
{
public:
    virtual ~IFtpConnection() = default;
    virtual TLogger *GetLogger() const = 0;
    virtual void SetLogger(TLogger *logger) = 0;
    virtual bool Connect(const QString &startDir) = 0;
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;
    virtual bool SupportsVerification() const = 0;
    virtual bool ChangeDir(const QString &dir) = 0;
    virtual QString CurrentDir() const = 0;
    virtual void Abort() = 0;
    virtual bool Upload(const QString &localFile) = 0;
    virtual bool Upload(const QString &localFile, const QString &remoteFile) = 0;
    virtual bool Download(const QString &remoteFile, const QString &localFile) = 0;
    virtual bool DeleteFile(const QString &remoteFile) = 0;
    virtual bool MakeDir(const QString &dir) = 0;
    virtual bool RemoveDir(const QString &dir) = 0;
    virtual bool Rename(const QString &oldName, const QString &newName) = 0;
    virtual void LogLastReply() = 0;
    // Why the last operation failed: the server's refusal or the connection's own failure.
    virtual QString LastError() const = 0;
    // Runs one step of a task of several operations, connecting a lost session again for it.
    virtual bool RunStep(const std::function<bool()> &step) = 0;
};

// Walks the selected remote folders and collects every folder and file below them.
class IFtpFileCollector
{
public:
    virtual ~IFtpFileCollector() = default;
    virtual TFtpConnection *GetFtp() const = 0;
    virtual void SetFtp(TFtpConnection *client) = 0;
    virtual qint64 GetTotalSize() const = 0;
    virtual void SetTotalSize(qint64 value) = 0;
    virtual const QStringList &Directories() const = 0;
    virtual const QStringList &Files() const = 0;
    // Names relative to the server's working directory; false when the server refused to enter
    // or list a folder (the reason is in ErrorText).
    virtual bool Collect(const QStringList &dirNames, const QStringList &fileNames) = 0;
    virtual QString ErrorText() const = 0;
};

class IFtpFileTransporter
{
public:
    virtual ~IFtpFileTransporter() = default;
    virtual std::shared_ptr<IFtpConnection> GetConnection() const = 0;
    virtual void SetConnection(std::shared_ptr<IFtpConnection> value) = 0;
    virtual std::shared_ptr<IProgressIndicator> GetFileProgress() const = 0;
    virtual void SetFileProgress(std::shared_ptr<IProgressIndicator> value) = 0;
    virtual std::shared_ptr<IProgressIndicator> GetFilesProgress() const = 0;
    virtual void SetFilesProgress(std::shared_ptr<IProgressIndicator> value) = 0;
};

class IFtpFileUploader : public virtual IFtpFileTransporter
{
public:
    // Local files and folders, each path as it is.
    virtual void Upload(const QStringList &paths) = 0;
};

class IFtpFileDownloader : public virtual IFtpFileTransporter
{
public:
    virtual void Download(IFtpFileCollector &collector) = 0;
    virtual QString GetLocalDir() const = 0;
    virtual void SetLocalDir(const QString &value) = 0;
};

class IFtpFileDeleter : public virtual IFtpFileTransporter
{
public:
    virtual void Delete(IFtpFileCollector &collector) = 0;
};

// The line that tells a failed transfer: the name and the reason.
QString FtpTransferFailure(const QString &name, const QString &reason);

#pragma once

#include "workspace/ftp/FtpInterfaces.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Walks the selected remote folders breadth-first through the client and collects the full paths
// of every folder and file below them. A listed name that is no plain name (ListedNameFault) is
// left out and kept in Refused with the reason; "." and ".." are skipped. Symbolic links to folders
// are walked unless the walk is one that deletes (FollowLinks false: a link is then collected as a
// file, so that deleting it removes the link and not what it points to); a link back to a folder on
// the way is not entered, and the walk goes no deeper than MaxDepth folders below the selection.
class TFtpFileCollector : public IFtpFileCollector
{
public:
    TFtpConnection *GetFtp() const override { return FFtp; }
    void SetFtp(TFtpConnection *client) override { FFtp = client; }
    // The sum of the collected files' sizes in whole KB (SizeKB).
    qint64 GetTotalSize() const override { return FTotalSize; }
    void SetTotalSize(qint64 value) override { FTotalSize = value; }
    const QStringList &Directories() const override { return FDirectories; }
    const QStringList &Files() const override { return FFiles; }
    bool Collect(const QStringList &dirNames, const QStringList &fileNames) override;
    QString ErrorText() const override { return FErrorText; }
    // The folder the walk could not enter or list.
    QString ErrorFolder() const { return FErrorFolder; }
    // The entries found below the selection that were left out: full remote path and reason.
    struct TRefused
    {
        QString Path;
        QString Reason;
    };
    const QList<TRefused> &Refused() const { return FRefused; }

    bool FollowLinks = true;
    int MaxDepth = 32;

private:
    bool Fail();

    TFtpConnection *FFtp = nullptr;
    qint64 FTotalSize = 0;
    QStringList FDirectories;
    QStringList FFiles;
    QList<TRefused> FRefused;
    QString FErrorText;
    QString FErrorFolder;
    QString FStartDir;
};

// What the uploader, the downloader and the deleter share: the connection they work through and
// the progress of the current file and of the series.
class TFtpFileTransporter : public virtual IFtpFileTransporter
{
public:
    std::shared_ptr<IFtpConnection> GetConnection() const override { return FConnection; }
    void SetConnection(std::shared_ptr<IFtpConnection> value) override
    {
        FConnection = std::move(value);
    }
    std::shared_ptr<IProgressIndicator> GetFileProgress() const override { return FFileProgress; }
    void SetFileProgress(std::shared_ptr<IProgressIndicator> value) override
    {
        FFileProgress = std::move(value);
    }
    std::shared_ptr<IProgressIndicator> GetFilesProgress() const override { return FFilesProgress; }
    void SetFilesProgress(std::shared_ptr<IProgressIndicator> value) override
    {
        FFilesProgress = std::move(value);
    }

protected:
    // The formatted message at logInfo on the connection's logger.
    void LogFormat(const char *pattern, const QStringList &args);
    void LogDebug(const QString &message);

    std::shared_ptr<IFtpConnection> FConnection;
    std::shared_ptr<IProgressIndicator> FFileProgress;
    std::shared_ptr<IProgressIndicator> FFilesProgress;
};

// Stores local files and folders in the server's working directory: every folder is created
// before its contents are stored, a folder's files before its subfolders. Hidden folders (names
// starting with ".") are left out, hidden files are not; a folder reached twice through links
// is walked once.
class TFtpFileUploader : public TFtpFileTransporter, public IFtpFileUploader
{
public:
    void Upload(const QStringList &paths) override;

    // The last upload's lists: local paths, remote folders to create (each ending with "/") and
    // the remote name of each local path, relative to the working directory.
    QStringList LocalFiles;
    QStringList RemoteDirs;
    QStringList RemoteFiles;
    // The last upload's failure, one line with the name and the reason (FtpTransferFailure).
    QStringList Failures;

private:
    void AddLocalPath(const QString &path);
    void WalkFolder(const QString &folder, const QString &remotePrefix);

    QSet<QString> FWalked;
};

// Copies what a collector found into LocalDir, folders first.
class TFtpFileDownloader : public TFtpFileTransporter, public IFtpFileDownloader
{
public:
    void Download(IFtpFileCollector &collector) override;
    QString GetLocalDir() const override { return FLocalDir; }
    void SetLocalDir(const QString &value) override { FLocalDir = value; }
    // The last download's failure, one line with the name and the reason (FtpTransferFailure).
    QStringList Failures;

private:
    // The local path for a remote path below the working directory; empty when the remote path
    // does not lie below it or would step out of LocalDir.
    QString LocalPath(const QString &workingDir, const QString &remotePath) const;

    QString FLocalDir;
};

// Deletes what a collector found: the files, then the folders from the deepest up.
class TFtpFileDeleter : public TFtpFileTransporter, public IFtpFileDeleter
{
public:
    void Delete(IFtpFileCollector &collector) override;

    // The pause after the file deletions and after each folder removal, in milliseconds: none
    // unless one is set.
    void SetWait(std::function<void(int ms)> wait) { FWait = std::move(wait); }

private:
    std::function<void(int ms)> FWait;
};

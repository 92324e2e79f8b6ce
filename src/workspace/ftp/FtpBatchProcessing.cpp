/*
 * Carries out FTP work on many files at once: a selection is first spread out into flat lists of
 * folders and files, and these are then worked through one by one. For downloading and deleting,
 * TFtpFileCollector walks the remote folders and the other classes read its lists; for uploading,
 * TFtpFileUploader walks the local folders itself. Order matters throughout: folders are created
 * from the top down and removed from the bottom up. The classes differ in how they take a failure,
 * as uploading goes on after a refused file while downloading stops at the first one.
 */
#include "workspace/ftp/FtpBatchProcessing.h"

#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpExtraFileData.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uRemoteFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

QString FtpTransferFailure(const QString &name, const QString &reason)
{
    return FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "\"%0:s\" failed: %1:s")),
                     {name, reason.trimmed()});
}

namespace {

// The root needs its own case: "/" and "a" give "/a", where the general form would give "//a".
QString joinRemote(const QString &dir, const QString &name)
{
    return dir == QLatin1String("/") ? u'/' + name : dir + u'/' + name;
}

// Whether a link's target, read relative to the folder that lists it, is that folder or one of
// the folders above it.
bool pointsUpward(const QString &folder, const QString &target)
{
    // A listing without a target cannot be judged and counts as not pointing upward.
    if (target.isEmpty())
        return false;
    // In folder "/www/a" the target ".." resolves to "/www", and "/www/a" starts with "/www/", so
    // it points upward; "../b" resolves to "/www/b" and does not. The added slash keeps "/ww" from
    // passing as a parent of "/www/a".
    const QString resolved =
        QDir::cleanPath(target.startsWith(u'/') ? target : folder + u'/' + target);
    return folder == resolved || resolved == QLatin1String("/") ||
           folder.startsWith(resolved + u'/');
}

} // namespace

// The error text is fetched before the change back to the start folder, since that command brings
// a reply of its own.
bool TFtpFileCollector::Fail()
{
    FErrorText = FFtp->LastReplyText();
    if (FErrorText.isEmpty())
        FErrorText = FFtp->LastError();
    FFtp->SendChangeDir(FStartDir);
    return false;
}

// Walks the folders level by level with a queue instead of recursion. If a folder cannot be
// entered or listed, the walk ends with false, FErrorFolder names it, and the lists keep what was
// found so far, so they are complete only when the result is true.
bool TFtpFileCollector::Collect(const QStringList &dirNames, const QStringList &fileNames)
{
    FTotalSize = 0;
    FErrorText.clear();
    FErrorFolder.clear();
    FDirectories.clear();
    FFiles.clear();
    FRefused.clear();
    if (!FFtp)
        return false;
    FStartDir = FFtp->CurrentDir();
    FFiles.reserve(fileNames.size());
    // The named files are taken without a listing, so FTotalSize counts only the files found
    // inside folders.
    for (const QString &name : fileNames)
        FFiles.append(joinRemote(FStartDir, name));

    struct TQueued
    {
        QString path;
        int depth;
    };
    QList<TQueued> queue;
    for (const QString &name : dirNames) {
        queue.append({joinRemote(FStartDir, name), 0});
        FDirectories.append(queue.last().path);
    }
    while (!queue.isEmpty()) {
        const TQueued folder = queue.first();
        QList<TFtpListItem> items;
        if (!FFtp->SendChangeDir(folder.path) || !FFtp->List(&items)) {
            FErrorFolder = folder.path;
            return Fail();
        }
        // The server's own idea of the folder is used for the paths of its entries, and is fixed
        // here because testing a link below changes the current folder.
        const QString dir = FFtp->CurrentDir();
        for (const TFtpListItem &item : std::as_const(items)) {
            const TExtraFileData data = TExtraFileData::CreateFromListItem(item);
            if (data.FileName == QLatin1String(".") || data.FileName == QLatin1String(".."))
                continue;
            // An entry whose name is faulted goes into FRefused with the reason and into neither
            // of the other lists, so it is not transferred, deleted or entered.
            if (const QString fault = ListedNameFault(data.FileName); !fault.isEmpty()) {
                FRefused.append({joinRemote(dir, data.FileName), fault});
                continue;
            }
            const QString path = joinRemote(dir, data.FileName);
            bool isFolder = data.IsRealDirectory();
            // Without FollowLinks a link is listed as a file and never entered, so deleting
            // touches the link and not what lies behind it. With FollowLinks a link is tried as a
            // folder, but one that leads to its own folder or a parent is left out entirely, as
            // following it would walk the same folders again.
            if (data.IsLink) {
                if (!FollowLinks || pointsUpward(dir, item.LinkedItemName))
                    isFolder = false;
                else if (!isFolder)
                    isFolder = FFtp->SendChangeDir(path); // a link only shows what it is by use
                if (FollowLinks && pointsUpward(dir, item.LinkedItemName))
                    continue;
            }
            if (isFolder) {
                // The chosen folders have depth 0. With MaxDepth 1 their direct subfolders are
                // still listed, while folders below those are neither entered nor recorded.
                if (folder.depth + 1 <= MaxDepth) {
                    queue.append({path, folder.depth + 1});
                    FDirectories.append(path);
                }
            } else {
                FFiles.append(path);
                FTotalSize = FtpSaturatingAdd(FTotalSize, data.SizeKB());
            }
        }
        FFtp->SendChangeDirUp();
        queue.removeFirst();
    }
    // Sorting puts a parent before its children, as "/a" is the beginning of "/a/b".
    FDirectories.sort();
    FDirectories.removeDuplicates();
    FFtp->SendChangeDir(FStartDir);
    return true;
}

// Without a connection or a logger the message is dropped, so the callers need not check.
void TFtpFileTransporter::LogFormat(const char *pattern, const QStringList &args)
{
    if (FConnection && FConnection->GetLogger())
        FConnection->GetLogger()->Info(FtpFormat(FtpText(pattern), args));
}

void TFtpFileTransporter::LogDebug(const QString &message)
{
    if (FConnection && FConnection->GetLogger())
        FConnection->GetLogger()->Debug(message);
}

// Collects everything from the local disk first, then creates the folders, then sends the files.
// LocalFiles and RemoteFiles belong together by index and have to grow together.
void TFtpFileUploader::Upload(const QStringList &paths)
{
    LocalFiles.clear();
    RemoteDirs.clear();
    RemoteFiles.clear();
    FWalked.clear();
    for (const QString &path : paths)
        AddLocalPath(path);

    if (!RemoteDirs.isEmpty())
        LogFormat(QT_TRANSLATE_NOOP("visualftp", "Create %s directories"),
                  {QString::number(RemoteDirs.size())});
    Failures.clear();
    // A session the server closed between two steps is connected again for the next one.
    for (const QString &dir : std::as_const(RemoteDirs)) {
        // The first folder that fails ends the creation of folders, but the files are still tried,
        // each with its own entry in Failures if it fails.
        if (!FConnection->RunStep([this, &dir] { return FConnection->MakeDir(dir); })) {
            LogFormat(QT_TRANSLATE_NOOP("visualftp", "Failed to create directory \"%s\""), {dir});
            Failures.append(FtpTransferFailure(dir, FConnection->LastError()));
            break;
        }
    }

    if (FFilesProgress) {
        FFilesProgress->SetMax(LocalFiles.size());
        FFilesProgress->Start();
    }
    LogFormat(QT_TRANSLATE_NOOP("visualftp", "Start upload of %0:s files"),
              {QString::number(LocalFiles.size())});
    for (qsizetype i = 0; i < LocalFiles.size(); ++i) {
        LogFormat(QT_TRANSLATE_NOOP("visualftp", "Put %s"), {RemoteFiles.at(i)});
        if (!FConnection->RunStep(
                [this, i] { return FConnection->Upload(LocalFiles.at(i), RemoteFiles.at(i)); })) {
            LogFormat(QT_TRANSLATE_NOOP("visualftp", "Failed to put %s"), {RemoteFiles.at(i)});
            Failures.append(FtpTransferFailure(LocalFiles.at(i), FConnection->LastError()));
            // A refused file leaves the others to go; a session that could not be connected
            // again (or an aborted one) ends the upload, and the files after it are named too.
            if (!FConnection->Connected()) {
                for (qsizetype k = i + 1; k < LocalFiles.size(); ++k)
                    Failures.append(FtpTransferFailure(LocalFiles.at(k), FConnection->LastError()));
                break;
            }
        }
        // The position counts files dealt with, including refused ones, so it can reach the
        // maximum despite failures.
        if (FFilesProgress)
            FFilesProgress->SetPosition(i + 1);
    }
    LogFormat(QT_TRANSLATE_NOOP("visualftp", "Ready"), {});
}

// Remote names are built without a leading slash. "/home/me/a.php" is stored as "a.php"; the
// folder "/home/me/site/" gives the remote folder "site/" and files such as "site/index.php".
void TFtpFileUploader::AddLocalPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir()) {
        LocalFiles.append(path);
        RemoteFiles.append(info.fileName());
        return;
    }
    QString folder = path;
    // The trailing slash has to go first, as QFileInfo gives an empty fileName for a path that
    // ends in one. A lone "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QString root = QFileInfo(folder).fileName() + u'/';
    RemoteDirs.append(root);
    WalkFolder(folder, root);
}

// Goes through a folder depth first. FWalked holds canonical paths, with links resolved, so a link
// back to a parent cannot cause endless recursion, and a folder reachable in two ways is sent once
// per upload.
void TFtpFileUploader::WalkFolder(const QString &folder, const QString &remotePrefix)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || FWalked.contains(canonical))
        return;
    FWalked.insert(canonical);
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!file.exists() || file.isDir())
            continue; // a dangling link has nothing to store
        LocalFiles.append(folder + u'/' + file.fileName());
        RemoteFiles.append(remotePrefix + file.fileName());
    }
    // The filter has no QDir::Hidden here, so hidden folders are not sent, whereas hidden files
    // are.
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &sub : folders) {
        const QString canonicalSub = sub.canonicalFilePath();
        // Tested before the recursion too, because the folder would otherwise be added to
        // RemoteDirs and created with nothing in it.
        if (canonicalSub.isEmpty() || FWalked.contains(canonicalSub))
            continue;
        const QString remote = remotePrefix + sub.fileName() + u'/';
        // Added before the recursion, so that a parent is created before its subfolders.
        RemoteDirs.append(remote);
        WalkFolder(folder + u'/' + sub.fileName(), remote);
    }
}

// Maps a remote path to its place below FLocalDir. With working folder "/www" and local folder
// "/home/me/", "/www/a/b.txt" becomes "/home/me/a/b.txt". An empty result means refused: the path
// lies outside the working folder, or LocalNameFault objects to one of its segments.
QString TFtpFileDownloader::LocalPath(const QString &workingDir, const QString &remotePath) const
{
    // For the root the base is empty, so that base plus slash is "/" and not "//".
    const QString base = workingDir == QLatin1String("/") ? QString() : workingDir;
    if (!remotePath.startsWith(base + u'/'))
        return {};
    const QString relative = remotePath.mid(base.size() + 1);
    const QStringList segments = relative.split(u'/');
    for (const QString &segment : segments)
        if (!LocalNameFault(segment).isEmpty())
            return {};
    QString local = FLocalDir;
    while (local.size() > 1 && local.endsWith(u'/'))
        local.chop(1);
    return local + u'/' + relative;
}

// The collector's paths are read relative to the connection's present folder, so that has to be
// the one the collection started in.
void TFtpFileDownloader::Download(IFtpFileCollector &collector)
{
    const QString workingDir = FConnection->CurrentDir();
    QStringList folders = collector.Directories();
    // mkdir creates a single level only, so a parent has to come before its children.
    folders.sort();
    for (const QString &remote : std::as_const(folders)) {
        const QString local = LocalPath(workingDir, remote);
        if (local.isEmpty())
            continue;
        LogFormat(QT_TRANSLATE_NOOP("visualftp", "Create directory \"%s\""), {local});
        // A folder that is there already takes the download as it is.
        if (QDir().mkdir(local) || QFileInfo(local).isDir())
            LogFormat("%s", {local});
        else
            LogFormat(QT_TRANSLATE_NOOP("visualftp", "Failed to create directory \"%s\""), {local});
    }
    Failures.clear();
    int done = 0;
    for (const QString &remote : collector.Files()) {
        const QString local = LocalPath(workingDir, remote);
        // The first file that is refused or fails ends the download; Failures then holds this one
        // entry, and the files after it are not tried.
        if (local.isEmpty() || !FConnection->Download(remote, local)) {
            LogFormat(QT_TRANSLATE_NOOP("visualftp", "Failed to get %s"), {remote});
            Failures.append(FtpTransferFailure(
                remote, local.isEmpty()
                            ? FtpText(QT_TRANSLATE_NOOP("visualftp", "Not a plain file name"))
                            : FConnection->LastError()));
            return;
        }
        ++done;
        if (FFilesProgress)
            FFilesProgress->SetPosition(done);
    }
    LogFormat(QT_TRANSLATE_NOOP("visualftp", "Ready"), {});
}

// Files go first and folders last, since a folder can usually be removed only when empty. A file
// that cannot be deleted is logged and passed over, but a folder that cannot be removed ends the
// work, as its parents would still hold it.
void TFtpFileDeleter::Delete(IFtpFileCollector &collector)
{
    // FWait, when set, takes the place of the sleep, which would block the calling thread.
    auto pause = [this](int ms) {
        if (FWait)
            FWait(ms);
        else
            QThread::msleep(ms);
    };
    for (const QString &path : collector.Files()) {
        // A session that was lost (aborted) deletes nothing more.
        if (!FConnection->Connected())
            return;
        LogDebug(QStringLiteral("Delete ") + path);
        if (!FConnection->DeleteFile(path))
            LogFormat(QT_TRANSLATE_NOOP("visualftp", "\"%s\" not deleted"), {path});
    }
    pause(200);
    QStringList folders = collector.Directories();
    folders.sort();
    // Read backwards, the sorted list gives children before parents: of "/a", "/a/b" and "/a/b/c"
    // the last is removed first.
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        LogDebug(QStringLiteral("Delete ") + folders.at(i));
        if (!FConnection->RemoveDir(folders.at(i))) {
            LogFormat(QT_TRANSLATE_NOOP("visualftp", "\"%s\" not deleted, aborted"),
                      {folders.at(i)});
            return;
        }
        pause(200);
    }
}

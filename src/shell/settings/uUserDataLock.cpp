/*
 * Lets several running copies update the same file in turn, using flock on the folder that holds
 * it. The constructor tries for the lock until the wait is over, and the destructor releases it by
 * closing the descriptor. WriteMerged reads the file only once it has the lock, and still holds it
 * while writing the merged bytes. Where locking is impossible the object counts as locked although
 * FFd is -1, so the write goes ahead.
 */
#include "shell/settings/uUserDataLock.h"

#include "shell/document/uFileIO.h"
#include "shell/document/uFileNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TUserDataLock::TUserDataLock(const QString &fileName, int waitMs)
{
    QByteArray folder = FileNameBytes(fileName);
    const qsizetype slash = folder.lastIndexOf('/');
    // "/a/b.ini" gives "/a", "/b.ini" gives "/", and a bare "b.ini" the current directory.
    folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : folder.left(slash);
    FFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0) {
        // A folder that cannot be opened cannot be written in either: the write says why.
        FLocked = true;
        return;
    }
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Non-blocking, because a blocking flock could not be limited to `waitMs`; the loop tries
        // again every 20 ms.
        if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) {
            FLocked = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            // No advisory locks here (some network file systems): written unlocked.
            FLocked = true;
            ::close(FFd);
            FFd = -1;
            return;
        }
        if (timer.elapsed() >= waitMs)
            break;
        QThread::msleep(20);
    }
    FError = QCoreApplication::translate("TUserDataLock",
                                         "%1: another running copy of the program kept its "
                                         "folder locked for %2 seconds")
                 .arg(ShownFileName(fileName))
                 .arg(waitMs / 1000);
}

TUserDataLock::~TUserDataLock()
{
    if (FFd >= 0)
        ::close(FFd); // ends the lock
}

bool TUserDataLock::WriteMerged(const QString &fileName,
                                const std::function<QByteArray(const QByteArray *current)> &merge,
                                QString *error, bool privateFile)
{
    // Lives until the function returns, so the read, the merge and the write all fall under one
    // lock.
    const TUserDataLock lock(fileName);
    if (!lock.Locked()) {
        if (error)
            *error = lock.Error();
        return false;
    }
    QByteArray current;
    const bool read = ReadWholeFile(fileName, &current) == TFileRead::Read;
    const QByteArray bytes = merge(read ? &current : nullptr);
    // Compared only after a successful read, so a missing file is created even when the merge
    // gives no bytes.
    if (read && bytes == current)
        return true; // nothing to change
    return WriteBinaryFile(fileName, bytes, error, privateFile);
}

#pragma once

// Making a folder cold before a benchmark's cold run, the same way for our side and the peer.
//
// `fadvise` (the default) asks the kernel to drop every file's cached data under the folder
// (posix_fadvise DONTNEED, allowed to any user who can open the file); the folders' entries and
// the files' inodes stay cached, so a walk is not made cold this way. `drop` writes 3 to
// /proc/sys/vm/drop_caches (root only): the whole machine's clean page, folder-entry and inode
// caches go, which also slows whatever else runs there; use it on a machine doing nothing else.
// Either way the side timed next starts a moment later: evicting the data of 100,000 files leaves
// the kernel work (freeing their pages, finishing the write-back `sync` started) that would
// otherwise land on whichever side comes first, ours in this process before a peer's process has
// even started.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

enum class TColdMethod
{
    Fadvise,
    Drop,
};

inline const char *coldMethodName(TColdMethod method)
{
    return method == TColdMethod::Drop ? "all caches dropped (drop_caches=3)"
                                       : "file data evicted (fadvise; folder entries cached)";
}

// Reads "--cold fadvise|drop" at `i` of the arguments; true when it was that option.
inline bool readColdOption(const QStringList &args, int &i, TColdMethod &method)
{
    if (args.at(i) != QLatin1String("--cold") || i + 1 >= args.size())
        return false;
    method = args.at(++i) == QLatin1String("drop") ? TColdMethod::Drop : TColdMethod::Fadvise;
    return true;
}

// How long the kernel is left to settle after an eviction.
constexpr std::chrono::milliseconds ColdSettle{300};

// Makes the folder cold; false (with a message) when the method cannot be used.
inline bool makeCold(const QString &folder, TColdMethod method)
{
    ::sync();
    if (method == TColdMethod::Drop) {
        QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
        if (!drop.open(QIODevice::WriteOnly) || drop.write("3\n") != 2) {
            std::fprintf(stderr, "cannot write /proc/sys/vm/drop_caches (root only)\n");
            return false;
        }
        drop.close();
        std::this_thread::sleep_for(ColdSettle);
        return true;
    }
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    std::this_thread::sleep_for(ColdSettle);
    return true;
}

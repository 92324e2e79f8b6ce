#include "shell/uPreviewCopies.h"

#include "shell/document/uFileNames.h"
#include "shell/document/uSaveFiles.h"
#include "shell/uPreviewPaths.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCopies, "tarvelo.copies", QtWarningMsg)

namespace {

constexpr char kJournalHeader[] = "tarvelo preview copies 2\n";
// What earlier versions wrote: their lines lack the change time, so that no copy they name can be
// told from a file a user put in its place; such a copy is left where it is.
constexpr char kEarlierJournalHeader[] = "tarvelo preview copies 1\n";
constexpr char kJournalSuffix[] = ".journal";
// A journal being made, before it is locked and given its name.
constexpr char kNewSuffix[] = ".new";
// Far beyond any session's copies: a larger journal is no journal of ours.
constexpr qint64 kMaxJournalBytes = qint64(64) * 1024 * 1024;
// Lines written beyond twice the live ones before the journal is written again, shorter.
constexpr qint64 kSpareLines = 512;

// The file as written: besides what a user may set again (size, modification time), the change
// time, which the system sets to now at every change and nobody can set back.
struct TCopyStamp
{
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = 0;
    qint64 Seconds = 0;
    qint64 Nanoseconds = 0;
    qint64 ChangeSeconds = 0;
    qint64 ChangeNanoseconds = 0;
    // Written down by an earlier version, without the change time: never proven as written.
    bool Unproven = false;

    bool operator==(const TCopyStamp &) const = default;
};

TCopyStamp stampOf(const struct stat &st)
{
    return {quint64(st.st_dev),         quint64(st.st_ino),
            qint64(st.st_size),         qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
            qint64(st.st_ctim.tv_nsec), false};
}

QByteArray addedLine(const QByteArray &path, const TCopyStamp &stamp)
{
    return "+ " + QByteArray::number(stamp.Device) + ' ' + QByteArray::number(stamp.Inode) + ' ' +
           QByteArray::number(stamp.Size) + ' ' + QByteArray::number(stamp.Seconds) + ' ' +
           QByteArray::number(stamp.Nanoseconds) + ' ' + QByteArray::number(stamp.ChangeSeconds) +
           ' ' + QByteArray::number(stamp.ChangeNanoseconds) + ' ' + path.toHex() + '\n';
}

QByteArray removedLine(const QByteArray &path)
{
    return "- " + path.toHex() + '\n';
}

QString journalError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// This process's journal, made when the first copy is written down.
struct TJournal
{
    QMutex Mutex;
    QString Folder;
    int FolderFd = -1;
    int Fd = -1;
    QByteArray Name;
    qint64 Size = 0;
    qint64 Lines = 0;
    // Made once and failed: nothing more is written down in this run.
    bool Failed = false;
    QHash<QByteArray, TCopyStamp> Live;

    // Let go at exit (with the lock held): a journal that names no copy goes.
    void close()
    {
        if (Fd < 0)
            return;
        if (Live.isEmpty())
            ::unlinkat(FolderFd, Name.constData(), 0);
        ::close(Fd);
        ::close(FolderFd);
        Fd = FolderFd = -1;
        Live.clear();
    }
    // A process that never says it ends (a test of a window) drops its journal all the same.
    ~TJournal() { close(); }
};

TJournal &journal()
{
    static TJournal instance;
    return instance;
}

// The folder, with the journal's lock held.
QString journalFolder(TJournal &j)
{
    if (j.Folder.isEmpty()) {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!data.isEmpty())
            j.Folder = data + QStringLiteral("/tarvelo/preview copies");
    }
    return j.Folder;
}

// Appends all of `bytes` at the journal's end; on a failure the journal is cut back to where it
// was, so that no half line stays in it. 0 or errno.
int appendToJournal(TJournal &j, const QByteArray &bytes)
{
    if (const int failure = SaveFiles::WriteAllAt(j.Fd, bytes.constData(), bytes.size(), j.Size)) {
        [[maybe_unused]] const int cut = ::ftruncate(j.Fd, j.Size);
        return failure;
    }
    j.Size += bytes.size();
    ++j.Lines;
    return 0;
}

// A new journal holding `text`, locked, under a name no reader takes until it is renamed; the
// descriptor, or -1 with errno.
int makeLockedJournal(int folderFd, const QByteArray &name, const QByteArray &text)
{
    const QByteArray making = name + kNewSuffix;
    const int fd = ::openat(folderFd, making.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    int failure = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    if (!failure)
        failure = SaveFiles::WriteAllAt(fd, text.constData(), text.size(), 0);
    if (!failure && ::renameat(folderFd, making.constData(), folderFd, name.constData()) != 0)
        failure = errno;
    if (failure) {
        ::unlinkat(folderFd, making.constData(), 0);
        ::close(fd);
        errno = failure;
        return -1;
    }
    return fd;
}

bool openJournal(TJournal &j)
{
    if (j.Fd >= 0)
        return true;
    if (j.Failed)
        return false;
    j.Failed = true;
    const QString folder = journalFolder(j);
    if (folder.isEmpty())
        return false;
    j.FolderFd = SaveFiles::OpenPrivateFolder(FileNameBytes(folder), true);
    if (j.FolderFd < 0) {
        qCWarning(lcCopies).noquote()
            << "no journal of preview copies in" << folder << ":" << journalError(errno);
        return false;
    }
    // A reader that removes a half-made journal of ours (it was not locked yet) makes the rename
    // fail: a new name is tried.
    for (int attempt = 0; attempt < 3 && j.Fd < 0; ++attempt) {
        j.Name = QByteArray::number(qint64(::getpid())) + '-' +
                 QByteArray::number(QRandomGenerator::system()->generate64(), 36) + kJournalSuffix;
        j.Fd = makeLockedJournal(j.FolderFd, j.Name, kJournalHeader);
    }
    if (j.Fd < 0) {
        qCWarning(lcCopies).noquote()
            << "no journal of preview copies in" << folder << ":" << journalError(errno);
        ::close(j.FolderFd);
        j.FolderFd = -1;
        return false;
    }
    j.Size = qint64(sizeof kJournalHeader) - 1;
    j.Lines = 0;
    j.Failed = false;
    return true;
}

// Writes the journal again with only the live copies, once most of its lines are spent. The new
// one is locked before it takes the old one's name, and the old one is let go only after: a
// reader that waited on the old one finds another file under the name and leaves it.
void compactJournal(TJournal &j)
{
    if (j.Lines <= 2 * j.Live.size() + kSpareLines)
        return;
    QByteArray text = kJournalHeader;
    for (auto it = j.Live.cbegin(); it != j.Live.cend(); ++it)
        text += addedLine(it.key(), it.value());
    const int fd = makeLockedJournal(j.FolderFd, j.Name, text);
    if (fd < 0)
        return; // the long one goes on
    ::close(j.Fd);
    j.Fd = fd;
    j.Size = text.size();
    j.Lines = j.Live.size();
}

// Whether `path` is a copy whose file is still the one `stamp` describes, and if so removes it.
// 1 removed, 0 kept, -1 nothing there, -2 as written but not removed (a read-only file system).
int removeIfUnchanged(const QByteArray &path, const TCopyStamp &stamp)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (!path.startsWith('/') || slash + 1 >= path.size())
        return 0;
    const QByteArray name = path.mid(slash + 1);
    if (!IsPreviewCopyName(FileNameFromBytes(name)))
        return 0;
    const QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
    // O_NONBLOCK: a folder is never a FIFO, but whatever stands under its name now is opened.
    const int folderFd =
        ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (folderFd < 0)
        return -1;
    int outcome = -1;
    struct stat st = {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        const bool same = !stamp.Unproven && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                          stampOf(st) == stamp;
        outcome = !same                                            ? 0
                  : ::unlinkat(folderFd, name.constData(), 0) == 0 ? 1
                  : errno == ENOENT                                ? -1
                                                                   : -2;
    }
    ::close(folderFd);
    return outcome;
}

// The copies a journal's text names, each path with the stamp it was last written with. False,
// with the reason, for a text that is no journal.
bool readJournal(const QByteArray &text, QHash<QByteArray, TCopyStamp> *copies, QString *why)
{
    const bool earlier = text.startsWith(kEarlierJournalHeader);
    if (!text.startsWith(kJournalHeader) && !earlier) {
        *why = QStringLiteral("it does not begin as a journal does");
        return false;
    }
    const int stampWords = earlier ? 5 : 7;
    const auto isHex = [](const QByteArray &word) {
        if (word.isEmpty() || word.size() % 2 != 0)
            return false;
        for (const char c : word)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        return true;
    };
    qsizetype at = qsizetype(sizeof kJournalHeader) - 1;
    for (int lineNumber = 2;; ++lineNumber) {
        const qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            break; // the last line, cut short by a kill, or none
        const QList<QByteArray> words = text.mid(at, end - at).split(' ');
        at = end + 1;
        bool ok = false;
        if (words.size() == stampWords + 2 && words[0] == "+" && isHex(words.last())) {
            TCopyStamp stamp;
            bool each[7] = {true, true, true, true, true, true, true};
            stamp.Device = words[1].toULongLong(&each[0]);
            stamp.Inode = words[2].toULongLong(&each[1]);
            stamp.Size = words[3].toLongLong(&each[2]);
            stamp.Seconds = words[4].toLongLong(&each[3]);
            stamp.Nanoseconds = words[5].toLongLong(&each[4]);
            if (earlier) {
                stamp.Unproven = true;
            } else {
                stamp.ChangeSeconds = words[6].toLongLong(&each[5]);
                stamp.ChangeNanoseconds = words[7].toLongLong(&each[6]);
            }
            ok = std::all_of(std::begin(each), std::end(each), [](bool b) { return b; });
            if (ok)
                copies->insert(QByteArray::fromHex(words.last()), stamp);
        } else if (words.size() == 2 && words[0] == "-" && isHex(words[1])) {
            ok = true;
            copies->remove(QByteArray::fromHex(words[1]));
        }
        if (!ok) {
            *why = QStringLiteral("line %1 cannot be read").arg(lineNumber);
            return false;
        }
    }
    return true;
}

// Reads up to `limit` bytes of the open file; false with errno on a failure.
bool readJournalBytes(int fd, qint64 limit, QByteArray *bytes)
{
    bytes->resize(limit);
    qint64 done = 0;
    while (done < limit) {
        const ssize_t n = ::pread(fd, bytes->data() + done, size_t(limit - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    bytes->truncate(done);
    return true;
}

// One journal of the folder: its copies removed when its process has ended, then itself.
void takeJournal(int folderFd, const QByteArray &name, TLeftoverCopies *result)
{
    const bool making = name.endsWith(kNewSuffix);
    const int fd =
        ::openat(folderFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat held = {};
    struct stat named = {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Its process runs: its copies are in use.
        result->Running += !making;
        ::close(fd);
        return;
    }
    // Another reader dropped it meanwhile, or its process wrote it again under the same name.
    if (::fstat(fd, &held) != 0 ||
        ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(fd);
        return;
    }
    if (making) {
        // Left by a process killed while it made its journal: it names nothing.
        ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
        return;
    }
    QString why;
    QByteArray text;
    QHash<QByteArray, TCopyStamp> copies;
    if (!S_ISREG(held.st_mode) || held.st_uid != ::geteuid())
        why = QStringLiteral("it is not a file of this user's");
    else if (held.st_size > kMaxJournalBytes)
        why = QStringLiteral("it is larger than any journal");
    else if (!readJournalBytes(fd, qint64(held.st_size), &text))
        why = journalError(errno);
    if (why.isEmpty())
        readJournal(text, &copies, &why);
    if (!why.isEmpty()) {
        qCWarning(lcCopies).noquote() << "the journal of preview copies" << FileNameFromBytes(name)
                                      << "is damaged (" + why + "); dropped, no copy removed";
        ++result->Damaged;
        copies.clear();
    } else {
        ++result->Ended;
    }
    int stuck = 0;
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        const int outcome = removeIfUnchanged(it.key(), it.value());
        result->Removed += outcome == 1;
        result->Kept += outcome == 0;
        stuck += outcome == -2;
    }
    result->Stuck += stuck;
    // Dropped while still locked: a reader waiting on it finds it gone. One naming copies that
    // are as written but could not be removed stays for a later start.
    if (stuck == 0)
        ::unlinkat(folderFd, name.constData(), 0);
    else
        qCWarning(lcCopies).noquote() << stuck << "copies the journal" << FileNameFromBytes(name)
                                      << "names could not be removed; it is kept for a later start";
    ::close(fd);
}

// Whether a journal other than `own` whose process still runs (it holds the journal's lock) names
// the copy `path` as live: another running copy of the program wrote it and shows or runs it.
bool liveInRunningJournal(const QString &folder, const QByteArray &own, const QByteArray &path)
{
    const int folderFd = SaveFiles::OpenPrivateFolder(FileNameBytes(folder), false);
    if (folderFd < 0)
        return false;
    QList<QByteArray> names;
    if (const int listFd = ::dup(folderFd); listFd >= 0) {
        if (DIR *entries = ::fdopendir(listFd)) {
            while (const dirent *entry = ::readdir(entries)) {
                const QByteArray name(entry->d_name);
                if (name.endsWith(kJournalSuffix) && name != own)
                    names.append(name);
            }
            ::closedir(entries);
        } else {
            ::close(listFd);
        }
    }
    bool live = false;
    for (const QByteArray &name : std::as_const(names)) {
        const int fd =
            ::openat(folderFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st = {};
        const bool running = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        QByteArray text;
        QHash<QByteArray, TCopyStamp> copies;
        QString why;
        if (running && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_size <= kMaxJournalBytes && readJournalBytes(fd, qint64(st.st_size), &text) &&
            readJournal(text, &copies, &why))
            live = copies.contains(path);
        ::close(fd);
        if (live)
            break;
    }
    ::close(folderFd);
    return live;
}

} // namespace

void SetPreviewCopyJournalFolder(const QString &folder)
{
    TJournal &j = journal();
    QMutexLocker lock(&j.Mutex);
    j.Folder = folder;
}

QString PreviewCopyJournalFolder()
{
    TJournal &j = journal();
    QMutexLocker lock(&j.Mutex);
    return journalFolder(j);
}

void NotePreviewCopy(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0 || !IsPreviewCopyName(QStringView(path).mid(slash + 1)))
        return;
    const QByteArray bytes = FileNameBytes(path);
    struct stat st = {};
    if (::lstat(bytes.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const TCopyStamp stamp = stampOf(st);
    TJournal &j = journal();
    QMutexLocker lock(&j.Mutex);
    if (const auto known = j.Live.constFind(bytes); known != j.Live.cend() && *known == stamp)
        return;
    if (!openJournal(j))
        return;
    if (const int failure = appendToJournal(j, addedLine(bytes, stamp))) {
        qCWarning(lcCopies).noquote()
            << "the copy" << path << "was not written down:" << journalError(failure);
        return;
    }
    j.Live.insert(bytes, stamp);
    qCInfo(lcCopies).noquote() << "noted" << path;
}

bool RemovePreviewCopy(const QString &path)
{
    const QByteArray bytes = FileNameBytes(path);
    TJournal &j = journal();
    QMutexLocker lock(&j.Mutex);
    // Another running copy of the program wrote the same copy since (the same document open in
    // both): it is that one's now, and it removes it when done.
    const QString folder = journalFolder(j);
    const bool othersCopy = !folder.isEmpty() && liveInRunningJournal(folder, j.Name, bytes);
    if (othersCopy)
        qCInfo(lcCopies).noquote() << "left to the running copy that also wrote it:" << path;
    else if (::unlink(bytes.constData()) != 0 && errno != ENOENT)
        return false;
    if (j.Fd < 0 || !j.Live.contains(bytes))
        return true;
    // Should the line not be written, the journal still names the copy's old file, which is gone.
    if (appendToJournal(j, removedLine(bytes)) == 0)
        j.Live.remove(bytes);
    compactJournal(j);
    return true;
}

void ClosePreviewCopyJournal()
{
    TJournal &j = journal();
    QMutexLocker lock(&j.Mutex);
    j.close();
}

TLeftoverCopies RemoveLeftoverPreviewCopies(const QString &folder)
{
    TLeftoverCopies result;
    const int folderFd = SaveFiles::OpenPrivateFolder(FileNameBytes(folder), false);
    if (folderFd < 0)
        return result;
    // The names first, then each journal: the listing's descriptor is not used while files go.
    QList<QByteArray> names;
    if (const int listFd = ::dup(folderFd); listFd >= 0) {
        if (DIR *entries = ::fdopendir(listFd)) {
            while (const dirent *entry = ::readdir(entries)) {
                const QByteArray name(entry->d_name);
                if (name.endsWith(kJournalSuffix) || name.endsWith(kNewSuffix))
                    names.append(name);
            }
            ::closedir(entries);
        } else {
            ::close(listFd);
        }
    }
    for (const QByteArray &name : std::as_const(names))
        takeJournal(folderFd, name, &result);
    ::close(folderFd);
    return result;
}

void StartLeftoverPreviewCopyRemoval()
{
    const QString folder = PreviewCopyJournalFolder();
    if (folder.isEmpty())
        return;
    // Not joined: a journal folder on a file system that hangs holds this thread only.
    std::thread([folder] {
        const TLeftoverCopies done = RemoveLeftoverPreviewCopies(folder);
        qCInfo(lcCopies).noquote()
            << QStringLiteral("leftovers of ended runs: %1 removed, %2 kept as changed, %3 "
                              "journals read, %4 damaged, %5 of running copies left alone, "
                              "%6 that could not be removed")
                   .arg(done.Removed)
                   .arg(done.Kept)
                   .arg(done.Ended)
                   .arg(done.Damaged)
                   .arg(done.Running)
                   .arg(done.Stuck);
    }).detach();
}

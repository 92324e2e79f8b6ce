#include "shell/document/uSaveFiles.h"

#include "shell/document/uDocumentWriter.h"
#include "shell/document/uFileNames.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kTempMark = ".tarvelo-save-";
const QByteArray kKeptMark = ".tarvelo-kept-";
// As long as the copy's mark, so that a note's name is its copy's with the other mark.
const QByteArray kNoteMark = ".tarvelo-note-";
const QByteArray kNoteHeader = "tarvelo kept copy\n";
// A note's longest text: its header, device and inode lines, the texts' and check lines (each
// below 100 bytes) and a path.
constexpr qsizetype kMaxNoteSize = PATH_MAX + 512;
constexpr int kRandomLength = 8;
constexpr int kCheckLength = 4;
// Copies kept for one file at the same time; a save that finds them all taken is refused.
constexpr int kMaxKeptCopies = 9;
constexpr qsizetype kCopyChunk = 1024 * 1024;

const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

QMutex &folderMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &keptFolder()
{
    static QString folder;
    return folder;
}

// FNV-1a: the same key for the same bytes in every run.
quint64 fnv(const QByteArray &bytes)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

QByteArray checkLetters(const QByteArray &prefix, const QByteArray &random)
{
    quint64 hash = fnv(prefix + random);
    QByteArray check;
    for (int i = 0; i < kCheckLength; ++i) {
        check += kLetters[hash % 36];
        hash /= 36;
    }
    return check;
}

QByteArray tempPrefix(const QByteArray &baseName)
{
    const qsizetype room = NAME_MAX - 1 - kTempMark.size() - kRandomLength - kCheckLength;
    return '.' + baseName.left(room) + kTempMark;
}

// A name with a mark in front of the file's name, its start cut where the whole would be too
// long, so that its extension stays.
QByteArray markedName(const QByteArray &mark, const QByteArray &baseName)
{
    const qsizetype room = NAME_MAX - mark.size();
    return mark + (baseName.size() > room ? baseName.right(room) : baseName);
}

// A key worked out from a path or a name: sixteen hexadecimal digits.
QByteArray keyOf(const QByteArray &bytes)
{
    return QByteArray::number(fnv(bytes), 16).rightJustified(16, '0');
}

// A kept copy's name in its folder and its note's.
struct TSlot
{
    QByteArray Copy;
    QByteArray Note;
};

// Beside the file: "<n>.<name>" after the mark, or where that would be too long, "<n>-<key of
// the whole name>.<end of the name>", so that two long names with the same end keep apart.
TSlot besideSlot(const QByteArray &baseName, int number)
{
    const QByteArray n = QByteArray::number(number);
    QByteArray rest = n + '.' + baseName;
    if (kKeptMark.size() + rest.size() > NAME_MAX) {
        rest = n + '-' + keyOf(baseName) + '.';
        rest += baseName.right(NAME_MAX - kKeptMark.size() - rest.size());
    }
    return {kKeptMark + rest, kNoteMark + rest};
}

// Where earlier versions kept the copy of a name too long for the mark: the name's end alone.
TSlot earlierBesideSlot(const QByteArray &baseName, int number)
{
    const QByteArray head = QByteArray::number(number) + '.';
    const QByteArray rest = head + baseName.right(NAME_MAX - kKeptMark.size() - head.size());
    return {kKeptMark + rest, kNoteMark + rest};
}

QByteArray privateKey(const QByteArray &target)
{
    return keyOf(target);
}

TSlot privateSlot(const QByteArray &target, const QByteArray &baseName, int number)
{
    const QByteArray head = privateKey(target) + '-' + QByteArray::number(number) + '.';
    return {markedName(head, baseName), head + "path"};
}

void splitPath(const QByteArray &path, QByteArray *folder, QByteArray *baseName)
{
    const qsizetype slash = path.lastIndexOf('/');
    *folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    *baseName = path.mid(slash + 1);
}

QByteArray absolute(const QString &path)
{
    QByteArray bytes = FileNameBytes(path);
    if (!bytes.startsWith('/'))
        bytes = QFile::encodeName(QDir::currentPath()) + '/' + bytes;
    return bytes;
}

// Copies `size` bytes from the start of one open file to the start of another, adding them to
// `hash` where one is given.
int copyBytes(int from, int to, qint64 size, QCryptographicHash *hash = nullptr)
{
    QByteArray buffer(qMin<qint64>(size, kCopyChunk), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pread(from, buffer.data(),
                                  size_t(qMin<qint64>(buffer.size(), size - done)), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO; // the file became shorter under the copy
        if (const int failure = SaveFiles::WriteAllAt(to, buffer.constData(), n, off_t(done)))
            return failure;
        if (hash)
            hash->addData(QByteArrayView(buffer.constData(), n));
        done += n;
    }
    return 0;
}

// The private folders, in the order they are tried: the one set (or the user's data folder),
// then one of this user's own in the temporary folder, for a user whose home cannot be written.
QByteArrayList privateFolders()
{
    QByteArrayList folders;
    const QString set = KeptCopyFolder();
    if (!set.isEmpty())
        folders.append(FileNameBytes(set));
    folders.append(QFile::encodeName(QDir::tempPath()) + "/tarvelo-kept-" +
                   QByteArray::number(::geteuid()));
    return folders;
}

// A private folder, made and made private if asked, open; -1 with errno. One that is not this
// user's own folder is not used to keep copies in, nor to find any (except by root, who looks
// at every user's).
int openPrivateFolder(const QByteArray &folder, bool make)
{
    if (make && !QDir().mkpath(FileNameFromBytes(folder))) {
        errno = EACCES;
        return -1;
    }
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st = {};
    const bool own =
        ::fstat(fd, &st) == 0 && (st.st_uid == ::geteuid() || (!make && ::geteuid() == 0));
    if (!own || (make && (st.st_mode & 077) != 0 && ::fchmod(fd, S_IRWXU) != 0)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

bool isLockedByAnyone(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return true;
    // An open-file-description query also sees the record locks of this very process.
    struct flock query = {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &query) != 0)
        return true; // cannot tell: leave it
    return query.l_type != F_UNLCK;
}

struct TNote
{
    QByteArray Name;
    bool HasId = false;
    quint64 Device = 0;
    quint64 Inode = 0;
    uid_t Owner = 0;
    bool HasTexts = false;
    qint64 OldSize = -1;
    qint64 NewSize = -1;
    QByteArray OldHash;
    QByteArray NewHash;
    bool OldTorn = false;
};

QByteArray hashHex(QCryptographicHash &hash)
{
    return hash.result().toHex();
}

bool isHashHex(const QByteArray &word)
{
    if (word.size() != 64)
        return false;
    for (const char c : word) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// "<size> <hash>", and " torn" after it where `torn` is given.
bool readTextLine(const QByteArray &line, const QByteArray &key, qint64 *size, QByteArray *hash,
                  bool *torn)
{
    if (!line.startsWith(key + ' '))
        return false;
    const QList<QByteArray> words = line.mid(key.size() + 1).split(' ');
    if (words.size() != 2 && !(torn && words.size() == 3 && words[2] == "torn"))
        return false;
    bool ok = false;
    *size = words[0].toLongLong(&ok);
    if (!ok || *size < 0 || !isHashHex(words[1]))
        return false;
    *hash = words[1];
    if (torn)
        *torn = words.size() == 3;
    return true;
}

enum class TNoteRead
{
    Missing,
    Damaged, // not a regular file, unreadable, or not a note
    Read,
};

// The note's text: a header line, the file's device and inode, the sizes and hashes of the text
// copied ("old", with "torn" after it where that text was a torn one) and of the text written
// ("new"), a check of all of it, then the file's path to the end, as bytes (a path may hold line
// breaks). Earlier versions read the device, inode and name lines and pass over the others.
QByteArray noteLines(const struct stat &st, qint64 oldSize, const QByteArray &oldHash,
                     const SaveFiles::TNewText &text)
{
    return kNoteHeader + "device " + QByteArray::number(quint64(st.st_dev)) + "\ninode " +
           QByteArray::number(quint64(st.st_ino)) + "\nold " + QByteArray::number(oldSize) + ' ' +
           oldHash + (text.OldTorn ? " torn" : "") + "\nnew " + QByteArray::number(text.Size) +
           ' ' + text.Hash + '\n';
}

QByteArray noteCheck(const QByteArray &lines, const QByteArray &target)
{
    return QCryptographicHash::hash(lines + "name " + target, QCryptographicHash::Sha256).toHex();
}

QByteArray noteText(const QByteArray &lines, const QByteArray &target)
{
    return lines + "check " + noteCheck(lines, target) + "\nname " + target;
}

// A note, new or as earlier versions wrote it (the path alone). Opened without waiting, so that
// a pipe or device in its place cannot stop the program, and read only when a regular file.
TNoteRead readNote(int folderFd, const QByteArray &noteName, TNote *note)
{
    const int fd =
        ::openat(folderFd, noteName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? TNoteRead::Missing : TNoteRead::Damaged;
    struct stat st = {};
    QByteArray bytes;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxNoteSize;
    if (regular) {
        bytes.resize(kMaxNoteSize + 1);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                regular = n == 0;
                break;
            }
            done += n;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    if (!regular || bytes.size() > kMaxNoteSize)
        return TNoteRead::Damaged;
    note->Owner = st.st_uid;
    if (bytes.startsWith(kNoteHeader)) {
        // "device <n>\ninode <n>\nname <path>"
        const QList<QByteArray> lines = bytes.mid(kNoteHeader.size()).split('\n');
        const qsizetype nameAt = bytes.indexOf("\nname ", kNoteHeader.size());
        if (lines.size() < 3 || !lines[0].startsWith("device ") || !lines[1].startsWith("inode ") ||
            nameAt < 0)
            return TNoteRead::Damaged;
        bool deviceOk = false, inodeOk = false;
        note->Device = lines[0].mid(7).toULongLong(&deviceOk);
        note->Inode = lines[1].mid(6).toULongLong(&inodeOk);
        if (!deviceOk || !inodeOk)
            return TNoteRead::Damaged;
        note->HasId = true;
        note->Name = bytes.mid(nameAt + 6);
        // What the save wrote, checked: a note whose lines do not give their check is damaged.
        if (lines.size() > 5 && lines[2].startsWith("old ")) {
            const qsizetype checkAt = bytes.indexOf("\ncheck ", kNoteHeader.size());
            if (!readTextLine(lines[2], "old", &note->OldSize, &note->OldHash, &note->OldTorn) ||
                !readTextLine(lines[3], "new", &note->NewSize, &note->NewHash, nullptr) ||
                lines[4] != "check " + noteCheck(bytes.left(checkAt + 1), note->Name) ||
                checkAt < 0 || nameAt != checkAt + 6 + 64 + 1)
                return TNoteRead::Damaged;
            note->HasTexts = true;
        } else if (nameAt != bytes.indexOf('\n', bytes.indexOf('\n', kNoteHeader.size()) + 1)) {
            // Lines between the inode and the name that are no texts' lines.
            return TNoteRead::Damaged;
        }
    } else {
        note->Name = bytes;
    }
    if (!note->Name.startsWith('/') || note->Name.contains('\0'))
        return TNoteRead::Damaged;
    return TNoteRead::Read;
}

// The copy in one of the file's places, unless its note says it is another file's that leads
// there too. `leadsHere` tells whether a noted path has this place; `namedByCopy`, whether a copy
// without a note belongs to the file by its name (earlier versions wrote none beside the file).
void addFound(QList<TKeptCopy> *found, int folderFd, const QByteArray &folderPath,
              const TSlot &slot, bool namedByCopy,
              const std::function<bool(const QByteArray &)> &leadsHere, const QByteArray &target,
              const struct stat *now)
{
    struct stat st = {};
    if (::fstatat(folderFd, slot.Copy.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return;
    const QByteArray prefix = folderPath == "/" ? folderPath : folderPath + '/';
    TKeptCopy kept;
    kept.File = FileNameFromBytes(target);
    kept.Copy = FileNameFromBytes(prefix + slot.Copy);
    kept.Size = st.st_size;
    kept.Taken = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    // The user's own, root's, and those of the file's owner, who may write the file anyway.
    const auto trusted = [now](uid_t owner) {
        return owner == ::geteuid() || owner == 0 || (now && owner == now->st_uid);
    };
    kept.Own = trusted(st.st_uid);
    TNote note;
    switch (readNote(folderFd, slot.Note, &note)) {
    case TNoteRead::Missing:
        kept.Known = namedByCopy;
        break;
    case TNoteRead::Damaged:
        kept.Known = false;
        kept.Note = FileNameFromBytes(prefix + slot.Note);
        break;
    case TNoteRead::Read:
        kept.Note = FileNameFromBytes(prefix + slot.Note);
        if (note.Name != target && leadsHere(note.Name) && trusted(note.Owner))
            return; // another file's, whose place this is too
        kept.Known = note.Name == target && trusted(note.Owner);
        kept.Own = kept.Own && trusted(note.Owner);
        kept.Replaced = kept.Known && note.HasId && now &&
                        (quint64(now->st_dev) != note.Device || quint64(now->st_ino) != note.Inode);
        kept.HasTexts = kept.Known && note.HasTexts;
        if (kept.HasTexts) {
            kept.OldSize = note.OldSize;
            kept.OldHash = note.OldHash;
            kept.NewSize = note.NewSize;
            kept.NewHash = note.NewHash;
            kept.OldTorn = note.OldTorn;
        }
        break;
    }
    found->append(kept);
}

// Puts a note under its name: written to a temporary file, flushed, then renamed there. A name
// taken by anything but a note of this user's (one a save stopped before its copy got its name
// left) is left alone: EEXIST.
int placeNote(int folderFd, const QByteArray &tempBase, const QByteArray &noteName,
              const QByteArray &text)
{
    struct stat st = {};
    if (::fstatat(folderFd, noteName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        TNote earlier;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            readNote(folderFd, noteName, &earlier) != TNoteRead::Read)
            return EEXIST;
    }
    QByteArray tempName;
    const int fd = SaveFiles::CreateTempFile(folderFd, tempBase, S_IRUSR | S_IWUSR, &tempName);
    if (fd < 0)
        return errno;
    int failure = SaveFiles::WriteAllAt(fd, text.constData(), text.size(), 0);
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (failure == 0 &&
        ::renameat(folderFd, tempName.constData(), folderFd, noteName.constData()) != 0)
        failure = errno;
    if (failure != 0)
        ::unlinkat(folderFd, tempName.constData(), 0);
    ::close(fd);
    return failure;
}

// The new copy in a folder: written under a temporary name, flushed, then, once its note is in
// place, given the first free kept name (a link never replaces an earlier copy), flushed with
// the folder.
int keepCopyIn(int fd, qint64 size, int folderFd, const QByteArray &tempBase,
               const QList<TSlot> &places, const QByteArray &target,
               const std::function<QByteArray(const QByteArray &)> &noteFor,
               SaveFiles::THeldCopy *copy, int *number)
{
    SaveFiles::RemoveLeftoverTempFiles(folderFd, tempBase);
    // Notes of this file without their copy, left by saves stopped before the copy got its
    // name or after it went.
    for (const TSlot &slot : places) {
        struct stat st = {};
        TNote stale;
        if (::faccessat(folderFd, slot.Copy.constData(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 &&
            ::fstatat(folderFd, slot.Note.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            readNote(folderFd, slot.Note, &stale) == TNoteRead::Read && stale.Name == target)
            ::unlinkat(folderFd, slot.Note.constData(), 0);
    }
    QByteArray tempName;
    const int copyFd = SaveFiles::CreateTempFile(folderFd, tempBase, S_IRUSR | S_IWUSR, &tempName);
    if (copyFd < 0)
        return errno;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int failure = copyBytes(fd, copyFd, size, &hash);
    if (failure == 0 && ::fsync(copyFd) != 0)
        failure = errno;
    const QByteArray note = noteFor(hashHex(hash));
    *number = 0;
    for (int i = 0; failure == 0 && i < places.size(); ++i) {
        const TSlot &slot = places[i];
        if (::faccessat(folderFd, slot.Copy.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        failure = placeNote(folderFd, tempBase, slot.Note, note);
        if (failure == EEXIST) {
            failure = 0;
            continue;
        }
        if (failure != 0)
            break;
        if (::linkat(folderFd, tempName.constData(), folderFd, slot.Copy.constData(), 0) == 0) {
            *number = i + 1;
            break;
        }
        if (errno == EEXIST) {
            ::unlinkat(folderFd, slot.Note.constData(), 0);
            continue;
        }
        // A file system without hard links: the name was free a moment ago.
        if (::renameat(folderFd, tempName.constData(), folderFd, slot.Copy.constData()) == 0) {
            *number = i + 1;
            break;
        }
        failure = errno;
        ::unlinkat(folderFd, slot.Note.constData(), 0);
    }
    if (failure == 0 && *number == 0)
        failure = EEXIST;
    ::unlinkat(folderFd, tempName.constData(), 0);
    if (failure == 0 && ::fsync(folderFd) != 0)
        failure = errno;
    if (failure != 0) {
        if (*number > 0) {
            ::unlinkat(folderFd, places[*number - 1].Copy.constData(), 0);
            ::unlinkat(folderFd, places[*number - 1].Note.constData(), 0);
        }
        ::close(copyFd);
        return failure;
    }
    copy->Fd = copyFd;
    copy->FolderFd = folderFd;
    copy->Name = places[*number - 1].Copy;
    copy->NoteName = places[*number - 1].Note;
    return 0;
}

QString trKeptCopies(const char *text)
{
    return QCoreApplication::translate("TKeptCopies", text);
}

// A regular file opened for reading without waiting on a pipe or device in its place; -1 with
// the reason in *reason.
int openRegular(const QByteArray &name, int flags, struct stat *st, QString *reason)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        *reason = S_ISDIR(st->st_mode)
                      ? trKeptCopies("It is a folder, not a file.")
                      : trKeptCopies("It is not a regular file (a pipe, socket or device).");
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to `size` bytes at `offset`; the count read, or -1 with errno.
qint64 readAt(int fd, char *data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

void SetKeptCopyFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex());
    keptFolder() = folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

QString KeptCopyFolder()
{
    QMutexLocker lock(&folderMutex());
    if (keptFolder().isEmpty()) {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!data.isEmpty())
            keptFolder() = data + QStringLiteral("/tarvelo/kept copies");
    }
    return keptFolder();
}

QList<TKeptCopy> FindKeptCopies(const QString &path)
{
    QList<TKeptCopy> found;
    QByteArray target;
    if (ResolveFinalLinks(absolute(path), &target) != 0)
        return found;
    QByteArray folder, baseName;
    splitPath(target, &folder, &baseName);
    struct stat now = {};
    const bool exists = ::stat(target.constData(), &now) == 0;
    // A folder the user may pass through but not list serves as well.
    const int folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        const bool whole = besideSlot(baseName, kMaxKeptCopies).Copy.endsWith('.' + baseName);
        for (int i = 1; i <= kMaxKeptCopies; ++i) {
            // A noted file leads to a copy beside it when it lies in the same folder and its
            // name gives the copy's.
            const auto besideLeadsTo = [&folder, i](const QByteArray &copyName) {
                return [&folder, i, copyName](const QByteArray &noted) {
                    QByteArray notedFolder, notedBase;
                    splitPath(noted, &notedFolder, &notedBase);
                    return notedFolder == folder && besideSlot(notedBase, i).Copy == copyName;
                };
            };
            const TSlot slot = besideSlot(baseName, i);
            addFound(&found, folderFd, folder, slot, whole, besideLeadsTo(slot.Copy), target,
                     exists ? &now : nullptr);
            if (!whole) {
                const TSlot earlier = earlierBesideSlot(baseName, i);
                addFound(&found, folderFd, folder, earlier, false, besideLeadsTo(earlier.Copy),
                         target, exists ? &now : nullptr);
            }
        }
        ::close(folderFd);
    }
    for (const QByteArray &keptFolderName : privateFolders()) {
        const int privateFd = openPrivateFolder(keptFolderName, false);
        if (privateFd < 0)
            continue;
        for (int i = 1; i <= kMaxKeptCopies; ++i) {
            const TSlot slot = privateSlot(target, baseName, i);
            const auto leadsHere = [i, &slot](const QByteArray &noted) {
                QByteArray notedFolder, notedBase;
                splitPath(noted, &notedFolder, &notedBase);
                return privateSlot(noted, notedBase, i).Copy == slot.Copy;
            };
            addFound(&found, privateFd, keptFolderName, slot, false, leadsHere, target,
                     exists ? &now : nullptr);
        }
        ::close(privateFd);
    }
    return found;
}

bool DiscardKeptCopy(const TKeptCopy &copy, QString *error)
{
    if (::unlink(FileNameBytes(copy.Copy).constData()) != 0 && errno != ENOENT) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A note that is no file (a damaged one may be a folder) stays.
    if (!copy.Note.isEmpty())
        ::unlink(FileNameBytes(copy.Note).constData());
    return true;
}

TKeptCopyComparison CompareKeptCopy(const TKeptCopy &copy)
{
    TKeptCopyComparison result;
    struct stat copyStat = {}, fileStat = {};
    const int copyFd = openRegular(FileNameBytes(copy.Copy), O_NOFOLLOW, &copyStat, &result.Reason);
    if (copyFd < 0) {
        result.Match = TKeptCopyMatch::CopyUnreadable;
        return result;
    }
    const int fileFd = openRegular(FileNameBytes(copy.File), 0, &fileStat, &result.Reason);
    if (fileFd < 0) {
        ::close(copyFd);
        result.Match = TKeptCopyMatch::FileUnreadable;
        return result;
    }
    QByteArray a(kCopyChunk, Qt::Uninitialized), b(kCopyChunk, Qt::Uninitialized);
    qint64 offset = 0;
    for (;;) {
        const qint64 fromCopy = readAt(copyFd, a.data(), a.size(), offset);
        const qint64 fromFile = fromCopy < 0 ? 0 : readAt(fileFd, b.data(), b.size(), offset);
        if (fromCopy < 0 || fromFile < 0) {
            result.Reason = QString::fromLocal8Bit(std::strerror(errno));
            result.Match =
                fromCopy < 0 ? TKeptCopyMatch::CopyUnreadable : TKeptCopyMatch::FileUnreadable;
            break;
        }
        const qint64 common = qMin(fromCopy, fromFile);
        if (result.FirstDifference < 0 && std::memcmp(a.constData(), b.constData(), common) != 0)
            for (qint64 i = 0; i < common; ++i) {
                if (a[i] != b[i]) {
                    result.FirstDifference = offset + i;
                    break;
                }
            }
        if (fromCopy < a.size() || fromFile < b.size()) {
            // One of them ended; the other's size is counted, not compared.
            result.CopySize = fromCopy < a.size()
                                  ? offset + fromCopy
                                  : qMax<qint64>(copyStat.st_size, offset + fromCopy);
            result.FileSize = fromFile < b.size()
                                  ? offset + fromFile
                                  : qMax<qint64>(fileStat.st_size, offset + fromFile);
            result.Match = result.FileSize < result.CopySize   ? TKeptCopyMatch::FileShorter
                           : result.FileSize > result.CopySize ? TKeptCopyMatch::FileLonger
                           : result.FirstDifference >= 0       ? TKeptCopyMatch::BytesDiffer
                                                               : TKeptCopyMatch::Same;
            break;
        }
        offset += a.size();
    }
    ::close(copyFd);
    ::close(fileFd);
    return result;
}

bool RestoreKeptCopy(const TKeptCopy &copy, QString *error, bool overWholeText)
{
    if (!copy.Known || !copy.Own) {
        *error = trKeptCopies("The copy's note does not name this file, or another user made the "
                              "copy: it is not written back.");
        return false;
    }
    struct stat st = {};
    const int fd = openRegular(FileNameBytes(copy.Copy), O_NOFOLLOW, &st, error);
    if (fd < 0)
        return false;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    const qint64 n = readAt(fd, bytes.data(), bytes.size(), 0);
    const int failure = errno;
    ::close(fd);
    if (n != bytes.size()) {
        *error = n < 0 ? QString::fromLocal8Bit(std::strerror(failure))
                       : trKeptCopies("The copy changed while it was read.");
        return false;
    }
    if (copy.HasTexts &&
        (bytes.size() != copy.OldSize || SaveFiles::TextHash(bytes) != copy.OldHash)) {
        *error = trKeptCopies("The copy does not hold the text its note names: it was changed or "
                              "cut short since it was taken. It is not written back.");
        return false;
    }
    if (!WriteFileOverText(copy.File, bytes, error, !overWholeText))
        return false;
    DiscardKeptCopy(copy);
    return true;
}

namespace {

// The size and SHA-256 of a regular file's bytes, read without waiting on a pipe or device.
struct TDigest
{
    bool Read = false;
    qint64 Size = 0;
    QByteArray Hash;
};

TDigest digestOf(const QString &name, int flags)
{
    TDigest digest;
    struct stat st = {};
    QString reason;
    const int fd = openRegular(FileNameBytes(name), flags, &st, &reason);
    if (fd < 0)
        return digest;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    for (qint64 offset = 0;;) {
        const qint64 n = readAt(fd, buffer.data(), buffer.size(), offset);
        if (n < 0) {
            ::close(fd);
            return digest;
        }
        hash.addData(QByteArrayView(buffer.constData(), n));
        offset += n;
        if (n < buffer.size()) {
            digest.Size = offset;
            break;
        }
    }
    ::close(fd);
    digest.Read = true;
    digest.Hash = hashHex(hash);
    return digest;
}

} // namespace

TKeptCopyReview ReviewKeptCopies(const QString &path)
{
    TKeptCopyReview review;
    QList<TKeptCopy> copies = FindKeptCopies(path);
    if (copies.isEmpty())
        return review;
    // Newest first: a copy taken while an earlier one was there has the larger number.
    std::reverse(copies.begin(), copies.end());
    std::stable_sort(copies.begin(), copies.end(),
                     [](const TKeptCopy &a, const TKeptCopy &b) { return a.Taken > b.Taken; });
    const TDigest file = digestOf(copies.first().File, 0);
    // Notes that may speak for the file: its own, of this user's, for this very file.
    const auto trusted = [](const TKeptCopy &copy) {
        return copy.Known && copy.Own && copy.HasTexts && !copy.Replaced;
    };
    bool wholeOld = false, noted = false;
    for (const TKeptCopy &copy : std::as_const(copies)) {
        if (trusted(copy) && file.Read && file.Size == copy.NewSize && file.Hash == copy.NewHash) {
            review.Finished.append(copy);
            continue;
        }
        TKeptCopyReview::TItem item;
        item.Copy = copy;
        item.Comparison = CompareKeptCopy(copy);
        const TDigest bytes = digestOf(copy.Copy, O_NOFOLLOW);
        if (!copy.Known)
            item.Text = TKeptCopyText::UnknownFile;
        else if (!bytes.Read)
            item.Text = TKeptCopyText::Unreadable;
        else if (file.Read && bytes.Size == file.Size && bytes.Hash == file.Hash)
            item.Text = TKeptCopyText::SameAsFile;
        else if (!copy.HasTexts)
            item.Text = TKeptCopyText::Unverified;
        else if (bytes.Size != copy.OldSize || bytes.Hash != copy.OldHash)
            item.Text = TKeptCopyText::NotAsNoted;
        else
            item.Text = copy.OldTorn ? TKeptCopyText::Torn : TKeptCopyText::Whole;
        if (trusted(copy)) {
            noted = true;
            wholeOld = wholeOld || (file.Read && !copy.OldTorn && file.Size == copy.OldSize &&
                                    file.Hash == copy.OldHash);
        }
        review.Items.append(item);
    }
    review.State = !review.Finished.isEmpty() ? TKeptFileState::Finished
                   : !file.Read               ? TKeptFileState::Unreadable
                   : wholeOld                 ? TKeptFileState::WholeOld
                   : noted                    ? TKeptFileState::Torn
                                              : TKeptFileState::Unknown;
    // A whole text first; a copy an earlier version's note names, only where none is.
    for (const TKeptCopyText wanted : {TKeptCopyText::Whole, TKeptCopyText::Unverified}) {
        for (int i = 0; review.Candidate < 0 && i < review.Items.size(); ++i) {
            const TKeptCopyReview::TItem &item = review.Items[i];
            if (item.Text == wanted && item.Copy.Own &&
                item.Comparison.Match != TKeptCopyMatch::CopyUnreadable)
                review.Candidate = i;
        }
    }
    review.RestoreByDefault = review.State == TKeptFileState::Torn && review.Candidate >= 0 &&
                              trusted(review.Items[review.Candidate].Copy) &&
                              review.Items[review.Candidate].Text == TKeptCopyText::Whole;
    review.AllSameAsFile = !review.Items.isEmpty();
    for (const TKeptCopyReview::TItem &item : std::as_const(review.Items))
        review.AllSameAsFile = review.AllSameAsFile && item.Text == TKeptCopyText::SameAsFile;
    return review;
}

namespace SaveFiles {

int OpenPrivateFolder(const QByteArray &folder, bool make)
{
    return openPrivateFolder(folder, make);
}

int CreateTempFile(int folderFd, const QByteArray &baseName, mode_t mode, QByteArray *tempName)
{
    const QByteArray prefix = tempPrefix(baseName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // From the system's source, so that processes forked from one another draw apart.
        quint64 draw = QRandomGenerator::system()->generate64();
        QByteArray random;
        for (int i = 0; i < kRandomLength; ++i, draw /= 36)
            random += kLetters[draw % 36];
        *tempName = prefix + random + checkLetters(prefix, random);
        const int fd = ::openat(folderFd, tempName->constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::flock(fd, LOCK_EX) != 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int failure = errno;
            ::unlinkat(folderFd, tempName->constData(), 0);
            ::close(fd);
            errno = failure;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool IsTempName(const QByteArray &name, const QByteArray &baseName)
{
    const QByteArray prefix = tempPrefix(baseName);
    if (name.size() != prefix.size() + kRandomLength + kCheckLength || !name.startsWith(prefix))
        return false;
    const QByteArray random = name.mid(prefix.size(), kRandomLength);
    for (const char c : random) {
        if (!std::strchr(kLetters, c) || c == 0)
            return false;
    }
    return name.endsWith(checkLetters(prefix, random));
}

void RemoveLeftoverTempFiles(int folderFd, const QByteArray &baseName)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (IsTempName(name, baseName))
            names.append(name);
    }
    ::closedir(dir);
    for (const QByteArray &name : std::as_const(names)) {
        const int fd =
            ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            !isLockedByAnyone(fd))
            ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
    }
}

QByteArray TextHash(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

int KeepCopy(int fd, qint64 size, int folderFd, const QByteArray &baseName,
             const QByteArray &target, const TNewText &text, THeldCopy *copy)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return errno;
    const auto note = [&st, size, &text, &target](const QByteArray &oldHash) {
        return noteText(noteLines(st, size, oldHash, text), target);
    };
    QByteArray folder, unused;
    splitPath(target, &folder, &unused);
    QList<TSlot> places;
    for (int i = 1; i <= kMaxKeptCopies; ++i)
        places.append(besideSlot(baseName, i));
    int number = 0;
    int failure = keepCopyIn(fd, size, folderFd, baseName, places, target, note, copy, &number);
    if (failure == 0) {
        copy->FolderFd = ::dup(folderFd);
        copy->Path = (folder == "/" ? folder : folder + '/') + copy->Name;
        return 0;
    }
    // A folder that takes no new files: the copy goes to the first private folder that takes
    // it (the user's own may have been closed to new files too).
    const auto refused = [](int code) { return code == EACCES || code == EPERM || code == EROFS; };
    if (!refused(failure))
        return failure;
    places.clear();
    for (int i = 1; i <= kMaxKeptCopies; ++i)
        places.append(privateSlot(target, baseName, i));
    const QByteArray tempBase = privateKey(target) + '.' + baseName.right(NAME_MAX / 2);
    for (const QByteArray &privateFolder : privateFolders()) {
        const int privateFd = openPrivateFolder(privateFolder, true);
        if (privateFd < 0) {
            failure = errno;
            continue;
        }
        failure = keepCopyIn(fd, size, privateFd, tempBase, places, target, note, copy, &number);
        if (failure == 0) {
            copy->Path = privateFolder + '/' + copy->Name;
            return 0;
        }
        ::close(privateFd);
        if (!refused(failure))
            return failure;
    }
    return failure;
}

int RestoreCopy(const THeldCopy &copy, int fd)
{
    struct stat st = {};
    if (::fstat(copy.Fd, &st) != 0)
        return errno;
    int failure = copyBytes(copy.Fd, fd, st.st_size);
    if (failure == 0 && ::ftruncate(fd, st.st_size) != 0)
        failure = errno;
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    return failure;
}

void DropCopy(THeldCopy *copy)
{
    if (copy->FolderFd >= 0) {
        // The copy first: a note left alone is taken over by the next copy of its name.
        ::unlinkat(copy->FolderFd, copy->Name.constData(), 0);
        if (!copy->NoteName.isEmpty())
            ::unlinkat(copy->FolderFd, copy->NoteName.constData(), 0);
        ::fsync(copy->FolderFd);
    }
    LeaveCopy(copy);
}

void LeaveCopy(THeldCopy *copy)
{
    if (copy->Fd >= 0)
        ::close(copy->Fd);
    if (copy->FolderFd >= 0)
        ::close(copy->FolderFd);
    copy->Fd = copy->FolderFd = -1;
}

} // namespace SaveFiles

int SaveFiles::WriteAllAt(int fd, const char *data, qsizetype size, off_t offset)
{
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

#include "shell/document/uSaveFiles.h"

#include "shell/document/uFileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>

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

QByteArray besideName(const QByteArray &baseName, int number)
{
    return markedName(kKeptMark + QByteArray::number(number) + '.', baseName);
}

QByteArray privateKey(const QByteArray &target)
{
    return QByteArray::number(fnv(target), 16).rightJustified(16, '0');
}

QByteArray privateName(const QByteArray &target, const QByteArray &baseName, int number)
{
    return markedName(privateKey(target) + '-' + QByteArray::number(number) + '.', baseName);
}

QByteArray privateNoteName(const QByteArray &target, int number)
{
    return privateKey(target) + '-' + QByteArray::number(number) + ".path";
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

// Copies `size` bytes from the start of one open file to the start of another.
int copyBytes(int from, int to, qint64 size)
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

bool readNote(int folderFd, const QByteArray &noteName, QByteArray *path)
{
    const int fd = ::openat(folderFd, noteName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray bytes(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    if (n <= 0)
        return false;
    bytes.truncate(n);
    *path = bytes;
    return true;
}

void addFound(QList<TKeptCopy> *found, const QString &file, const QByteArray &copy)
{
    struct stat st = {};
    if (::lstat(copy.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    TKeptCopy kept;
    kept.File = file;
    kept.Copy = FileNameFromBytes(copy);
    kept.Size = st.st_size;
    kept.Taken = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    found->append(kept);
}

// The new copy in a folder: written under a temporary name, flushed, then given the first free
// kept name (a link never replaces an earlier copy), flushed with the folder.
int keepCopyIn(int fd, qint64 size, int folderFd, const QByteArray &tempBase,
               const QList<QByteArray> &names, const std::function<int(int)> &beforeName,
               SaveFiles::THeldCopy *copy, int *number)
{
    SaveFiles::RemoveLeftoverTempFiles(folderFd, tempBase);
    QByteArray tempName;
    const int copyFd = SaveFiles::CreateTempFile(folderFd, tempBase, S_IRUSR | S_IWUSR, &tempName);
    if (copyFd < 0)
        return errno;
    int failure = copyBytes(fd, copyFd, size);
    if (failure == 0 && ::fsync(copyFd) != 0)
        failure = errno;
    *number = 0;
    for (int i = 0; failure == 0 && i < names.size(); ++i) {
        if (::faccessat(folderFd, names[i].constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        failure = beforeName(i + 1);
        if (failure != 0)
            break;
        if (::linkat(folderFd, tempName.constData(), folderFd, names[i].constData(), 0) == 0) {
            *number = i + 1;
            break;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: the name was free a moment ago.
        if (::renameat(folderFd, tempName.constData(), folderFd, names[i].constData()) == 0) {
            *number = i + 1;
            break;
        }
        failure = errno;
    }
    if (failure == 0 && *number == 0)
        failure = EEXIST;
    ::unlinkat(folderFd, tempName.constData(), 0);
    if (failure == 0 && ::fsync(folderFd) != 0)
        failure = errno;
    if (failure != 0) {
        if (*number > 0)
            ::unlinkat(folderFd, names[*number - 1].constData(), 0);
        ::close(copyFd);
        return failure;
    }
    copy->Fd = copyFd;
    copy->FolderFd = folderFd;
    copy->Name = names[*number - 1];
    return 0;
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
    const QString file = FileNameFromBytes(target);
    const QByteArray prefix = folder == "/" ? folder : folder + '/';
    for (int i = 1; i <= kMaxKeptCopies; ++i)
        addFound(&found, file, prefix + besideName(baseName, i));
    for (const QByteArray &keptFolderName : privateFolders()) {
        const int privateFd = openPrivateFolder(keptFolderName, false);
        if (privateFd < 0)
            continue;
        for (int i = 1; i <= kMaxKeptCopies; ++i) {
            QByteArray noted;
            if (readNote(privateFd, privateNoteName(target, i), &noted) && noted == target)
                addFound(&found, file, keptFolderName + '/' + privateName(target, baseName, i));
        }
        ::close(privateFd);
    }
    return found;
}

bool DiscardKeptCopy(const TKeptCopy &copy, QString *error)
{
    const QByteArray name = FileNameBytes(copy.Copy);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The note beside a copy in the private folder: "<key>-<n>.path".
    const qsizetype slash = name.lastIndexOf('/');
    const qsizetype dot = name.indexOf('.', slash + 1);
    if (privateFolders().contains(name.left(slash)) && dot > slash)
        ::unlink((name.left(dot) + ".path").constData());
    return true;
}

namespace SaveFiles {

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

int KeepCopy(int fd, qint64 size, int folderFd, const QByteArray &baseName,
             const QByteArray &target, THeldCopy *copy)
{
    QByteArray folder, unused;
    splitPath(target, &folder, &unused);
    QList<QByteArray> names;
    for (int i = 1; i <= kMaxKeptCopies; ++i)
        names.append(besideName(baseName, i));
    int number = 0;
    const auto noNote = [](int) { return 0; };
    int failure = keepCopyIn(fd, size, folderFd, baseName, names, noNote, copy, &number);
    if (failure == 0) {
        copy->FolderFd = ::dup(folderFd);
        copy->Path = (folder == "/" ? folder : folder + '/') + copy->Name;
        return 0;
    }
    // A folder that takes no new files: the copy goes to the private folder, with a note
    // naming the file written before the copy gets its name.
    if (failure != EACCES && failure != EPERM && failure != EROFS)
        return failure;
    QByteArray privateFolder;
    int privateFd = -1;
    for (const QByteArray &folder : privateFolders()) {
        privateFd = openPrivateFolder(folder, true);
        if (privateFd >= 0) {
            privateFolder = folder;
            break;
        }
    }
    if (privateFd < 0)
        return errno;
    names.clear();
    for (int i = 1; i <= kMaxKeptCopies; ++i)
        names.append(privateName(target, baseName, i));
    const auto writeNote = [privateFd, &target](int n) {
        const QByteArray note = privateNoteName(target, n);
        const int noteFd =
            ::openat(privateFd, note.constData(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (noteFd < 0)
            return errno;
        int result = SaveFiles::WriteAllAt(noteFd, target.constData(), target.size(), 0);
        if (result == 0 && ::fsync(noteFd) != 0)
            result = errno;
        ::close(noteFd);
        return result;
    };
    const QByteArray tempBase = privateKey(target) + '.' + baseName.right(NAME_MAX / 2);
    failure = keepCopyIn(fd, size, privateFd, tempBase, names, writeNote, copy, &number);
    if (failure != 0) {
        ::close(privateFd);
        return failure;
    }
    copy->NoteName = privateNoteName(target, number);
    copy->Path = privateFolder + '/' + copy->Name;
    return 0;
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

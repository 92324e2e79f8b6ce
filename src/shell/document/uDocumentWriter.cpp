#include "shell/document/uDocumentWriter.h"

#include "shell/document/uDocumentText.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uTextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPairOpen = QStringLiteral("<!-- Tarvelo :: Timestamp -->");
const QString kPairClose = QStringLiteral("<!-- /Timestamp -->");
const QString kSingleOpen = QStringLiteral("<!-- Tarvelo :: Timestamp [");
const QString kSingleClose = QStringLiteral("] -->");

QString trDocumentWriter(const char *text)
{
    return QCoreApplication::translate("TDocumentWriter", text);
}

} // namespace

QString LineBreakText(int lineEnding)
{
    switch (lineEnding) {
    case sleUnix:
        return QStringLiteral("\n");
    case sleMac:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\r\n");
    }
}

QString UpdateTimestampLine(const QString &line, const QString &now)
{
    static const QRegularExpression expression(
        QStringLiteral("(") + QRegularExpression::escape(kPairOpen) + QStringLiteral(".*") +
        QRegularExpression::escape(kPairClose) + QStringLiteral(")|(") +
        QRegularExpression::escape(kSingleOpen) + QStringLiteral(".+") +
        QRegularExpression::escape(kSingleClose) + QStringLiteral(")"));
    const QRegularExpressionMatch match = expression.match(line);
    if (!match.hasMatch())
        return line;
    QString replacement;
    if (!match.captured(1).isEmpty())
        replacement = kPairOpen + now + kPairClose;
    else if (!match.captured(2).isEmpty())
        replacement = kSingleOpen + now + kSingleClose;
    else
        return line;
    QString out = line;
    return out.replace(expression, replacement);
}

QString TrimLine(const QString &line, TWriteTrimMode mode)
{
    if (mode == tmNone)
        return line;
    qsizetype first = 0;
    qsizetype last = line.size();
    if (mode == tmBoth || mode == tmLeft) {
        while (first < last && line[first].unicode() <= 32)
            ++first;
    }
    if (mode == tmBoth || mode == tmRight) {
        while (last > first && line[last - 1].unicode() <= 32)
            --last;
    }
    return line.mid(first, last - first);
}

TWrittenDocument WriteDocument(const QString &text, const TWriteOptions &options)
{
    TWrittenDocument out;
    QStringList lines = SplitTextLines(text);
    if (options.UpdateTimestamp || options.Trim != tmNone) {
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (options.UpdateTimestamp)
                line = UpdateTimestampLine(line, options.Now);
            line = TrimLine(line, options.Trim);
            if (line != lines[i]) {
                lines[i] = line;
                out.ChangedLines.insert(i, line);
            }
        }
    }
    const QString joined = lines.join(LineBreakText(options.LineEnding));
    const auto encoding = TSynEncoding(options.WrittenEncoding());
    out.Bytes =
        EncodeDocument(joined, encoding, options.WithBom && encoding != seAnsi, &out.Unmappable);
    return out;
}

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Writes all bytes from the start of the file; 0, or the errno of the write that failed. A short
// write is followed by another, so the cause of a full disk is the one the system gave.
int writeBytesFromStart(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

// The in-place write: the file is opened without truncating, the new size is reserved, and only
// then are the bytes written and the rest cut off.
bool writeInPlace(const QString &path, const QByteArray &bytes, QString *error, bool privateFile)
{
    const int fd = ::open(FileNameBytes(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(errno);
        return false;
    }
    int failure = 0;
    if (privateFile && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        failure = errno;
    if (failure == 0 && !bytes.isEmpty()) {
        const int reserved = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        // A file system without reservations still gets the write; any other refusal (no space,
        // a size limit) stops here with the old bytes untouched.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            failure = reserved;
    }
    if (failure == 0)
        failure = writeBytesFromStart(fd, bytes);
    if (failure == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        failure = errno;
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        *error = systemError(failure);
    return failure == 0;
}

// The temporary files of a save are ".<name>.tarvelo-" and six letters or digits, in the file's
// folder. The name is cut where the whole would be too long for the file system.
constexpr int kTempSuffixLength = 6;

QByteArray tempPrefix(const QByteArray &baseName)
{
    static const QByteArray mark = ".tarvelo-";
    const qsizetype room = NAME_MAX - 1 - mark.size() - kTempSuffixLength;
    return '.' + baseName.left(room) + mark;
}

bool isTempName(const char *name, const QByteArray &prefix)
{
    const size_t length = std::strlen(name);
    if (length != size_t(prefix.size() + kTempSuffixLength) ||
        std::memcmp(name, prefix.constData(), size_t(prefix.size())) != 0)
        return false;
    for (const char *p = name + prefix.size(); *p; ++p) {
        if (!std::isalnum(static_cast<unsigned char>(*p)))
            return false;
    }
    return true;
}

// Removes what an interrupted save of the same file left: each of its temporary files that no
// running save holds (a save keeps its file locked until it is renamed).
void removeLeftoverTempFiles(int folderFd, const QByteArray &prefix)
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
        if (isTempName(entry->d_name, prefix))
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    for (const QByteArray &name : std::as_const(names)) {
        const int fd =
            ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
    }
}

// Where the bytes of `path` go: the file itself, or the file a link leads to, followed link by
// link so that a link to a file not made yet makes that file. False with *error for a loop of
// links (or a chain too long to follow).
bool resolveTarget(const QString &path, QString *target, QString *error)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            *target = current;
            return true;
        }
        if (info.exists()) {
            *target = info.canonicalFilePath();
            return true;
        }
        struct stat st = {};
        if (::stat(QFile::encodeName(current).constData(), &st) != 0 && errno == ELOOP) {
            *error = systemError(ELOOP);
            return false;
        }
        current = info.symLinkTarget();
    }
    *error = systemError(ELOOP);
    return false;
}

// The temporary-file write: a new file beside the target, locked while it is written, with the
// target's mode (and owner, for root) before any byte goes in, synced, then renamed over the
// target.
bool writeThroughTempFile(const QString &target, const QByteArray &bytes, QString *error,
                          bool privateFile, const struct stat *before)
{
    const QFileInfo info(target);
    const int folderFd = ::open(QFile::encodeName(info.absolutePath()).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        *error = systemError(errno);
        return false;
    }
    const QByteArray baseName = QFile::encodeName(info.fileName());
    const QByteArray prefix = tempPrefix(baseName);
    removeLeftoverTempFiles(folderFd, prefix);

    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = prefix;
        for (int i = 0; i < kTempSuffixLength; ++i)
            tempName += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        fd = ::openat(folderFd, tempName.constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      privateFile ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = systemError(errno);
        ::close(folderFd);
        return false;
    }
    int failure = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
    if (failure == 0 && before) {
        const mode_t mode = privateFile ? (S_IRUSR | S_IWUSR) : (before->st_mode & 07777);
        // Only root may give a file away; for anyone else the file stays theirs. The mode is set
        // after the owner, since a change of owner clears set-id bits.
        if (::geteuid() == 0 && ::fchown(fd, before->st_uid, before->st_gid) != 0)
            qDebug("the owner of %s could not be kept", tempName.constData());
        if (::fchmod(fd, mode) != 0)
            failure = errno;
    }
    if (failure == 0)
        failure = writeBytesFromStart(fd, bytes);
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (failure == 0 &&
        ::renameat(folderFd, tempName.constData(), folderFd, baseName.constData()) != 0)
        failure = errno;
    if (failure != 0)
        ::unlinkat(folderFd, tempName.constData(), 0);
    ::close(fd);
    ::close(folderFd);
    if (failure != 0)
        *error = systemError(failure);
    return failure == 0;
}

} // namespace

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error, bool privateFile)
{
    if (!QtCanNameFile(path)) {
        // A name that is not valid UTF-8 (kept as its bytes) cannot be given to a temporary file
        // renamed over it: the file is written in place, its room reserved first.
        struct stat st;
        if (::stat(FileNameBytes(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            *error = trDocumentWriter("A file whose name is not valid UTF-8 is only written "
                                      "where it exists.");
            return false;
        }
        return writeInPlace(path, bytes, error, privateFile);
    }
    if (QFileInfo(path).isDir()) {
        *error = trDocumentWriter("A folder of that name exists.");
        return false;
    }
    // The target a link points to is the file replaced; its mode and owner are kept.
    QString target;
    if (!resolveTarget(path, &target, error))
        return false;
    const QFileInfo info(target);
    if (!info.absoluteDir().exists()) {
        *error = trDocumentWriter("The folder %1 does not exist.").arg(info.absolutePath());
        return false;
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat before = {};
    const bool existed = ::stat(name.constData(), &before) == 0;
    // A file with more than one name is written where it is, so that every name shows the new
    // text; so is a file whose folder refuses new files but which may itself be written.
    if (existed && S_ISREG(before.st_mode) && ::access(name.constData(), W_OK) == 0 &&
        (before.st_nlink > 1 ||
         ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0))
        return writeInPlace(target, bytes, error, privateFile);
    return writeThroughTempFile(target, bytes, error, privateFile, existed ? &before : nullptr);
}

bool IsFileReadOnly(const QString &path)
{
    const QByteArray name = FileNameBytes(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    if (::access(name.constData(), W_OK) != 0)
        return true;
    // Root may write any file, so for root the mode decides: a file nobody may write is read-only
    // as it is for everyone else.
    return ::geteuid() == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

QString NearestExistingFolder(const QString &path)
{
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    return folder;
}

#include "shell/document/uDocumentWriter.h"

#include "shell/document/uDocumentText.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uSaveFiles.h"
#include "shell/document/uTextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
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

using namespace SaveFiles;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A file named by its open folder and its name there, all on bytes.
struct TTarget
{
    QByteArray Path;
    QByteArray Folder;
    QByteArray BaseName;
    int FolderFd = -1;
};

// The in-place write. The earlier bytes are copied aside and flushed first, so that whatever
// stops the write, the old text is whole in the file or in the copy. New bytes past the old end
// go first: a full disk is then found before any old byte is overwritten, and the file is cut
// back to what it was. The copy goes once the new bytes are flushed.
bool writeInPlace(const TTarget &target, const QByteArray &bytes, QString *error, bool privateFile,
                  bool oldTorn)
{
    const int fd =
        ::openat(target.FolderFd, target.BaseName.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat st = {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        *error = systemError(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const qint64 oldSize = st.st_size;
    THeldCopy copy;
    const TNewText text{bytes.size(), TextHash(bytes), oldTorn};
    int failure = KeepCopy(fd, oldSize, target.FolderFd, target.BaseName, target.Path, text, &copy);
    if (failure != 0) {
        ::close(fd);
        *error = trDocumentWriter("No copy of the text the file holds could be kept aside "
                                  "while it is written in place: %1")
                     .arg(systemError(failure));
        return false;
    }
    if (privateFile && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        failure = errno;
    const qsizetype head = qMin<qint64>(bytes.size(), oldSize);
    if (failure == 0 && bytes.size() > oldSize) {
        failure = SaveFiles::WriteAllAt(fd, bytes.constData() + head, bytes.size() - head,
                                        off_t(oldSize));
        if (failure != 0) {
            // Only the end grew: cutting it off leaves the old bytes as they were.
            if (::ftruncate(fd, off_t(oldSize)) == 0 && ::fsync(fd) == 0)
                DropCopy(&copy);
            else
                LeaveCopy(&copy);
            ::close(fd);
            *error = systemError(failure);
            return false;
        }
    }
    bool oldBytesTouched = false;
    if (failure == 0) {
        oldBytesTouched = head > 0 || bytes.size() < oldSize;
        failure = SaveFiles::WriteAllAt(fd, bytes.constData(), head, 0);
    }
    if (failure == 0 && bytes.size() < oldSize && ::ftruncate(fd, off_t(bytes.size())) != 0)
        failure = errno;
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (failure == 0) {
        ::close(fd);
        DropCopy(&copy);
        return true;
    }
    if (!oldBytesTouched || RestoreCopy(copy, fd) == 0) {
        DropCopy(&copy);
        *error = systemError(failure);
    } else {
        *error = trDocumentWriter("%1. The text the file held before is kept in \"%2\".")
                     .arg(systemError(failure), FileNameFromBytes(copy.Path));
        LeaveCopy(&copy);
    }
    ::close(fd);
    return false;
}

enum class TTempWrite
{
    Written,
    Failed,
    // The new file could not be given the old one's owner, group and mode: nothing was written.
    OwnerNotKept,
};

// The temporary-file write: a new file beside the target, locked while it is written, with the
// target's owner, group and mode before any byte goes in, synced (when `flushed`), then renamed
// over the target.
TTempWrite writeThroughTempFile(const TTarget &target, const QByteArray &bytes, QString *error,
                                bool privateFile, bool flushed, const struct stat *before)
{
    RemoveLeftoverTempFiles(target.FolderFd, target.BaseName);
    QByteArray tempName;
    const int fd = CreateTempFile(target.FolderFd, target.BaseName,
                                  privateFile ? S_IRUSR | S_IWUSR : 0666, &tempName);
    if (fd < 0) {
        *error = systemError(errno);
        return TTempWrite::Failed;
    }
    int failure = 0;
    if (before) {
        const mode_t mode = privateFile ? (S_IRUSR | S_IWUSR) : (before->st_mode & 07777);
        // Root may give a file to anyone; another user may give their own file a group they
        // are in. The mode is set after the owner, since a change of owner clears set-id bits;
        // what the system made of them is checked, as it may drop a bit without saying so.
        struct stat made = {};
        bool kept = ::fstat(fd, &made) == 0;
        if (kept && (made.st_uid != before->st_uid || made.st_gid != before->st_gid))
            kept = ::fchown(fd, made.st_uid != before->st_uid ? before->st_uid : uid_t(-1),
                            before->st_gid) == 0;
        if (kept && ::fchmod(fd, mode) != 0)
            failure = errno;
        kept = kept && failure == 0 && ::fstat(fd, &made) == 0 && made.st_uid == before->st_uid &&
               made.st_gid == before->st_gid && (made.st_mode & 07777) == mode;
        if (!kept && failure == 0) {
            ::unlinkat(target.FolderFd, tempName.constData(), 0);
            ::close(fd);
            return TTempWrite::OwnerNotKept;
        }
    }
    if (failure == 0)
        failure = SaveFiles::WriteAllAt(fd, bytes.constData(), bytes.size(), 0);
    if (failure == 0 && flushed && ::fsync(fd) != 0)
        failure = errno;
    if (failure == 0 && ::renameat(target.FolderFd, tempName.constData(), target.FolderFd,
                                   target.BaseName.constData()) != 0)
        failure = errno;
    // The new name is made lasting with its folder.
    if (failure == 0 && flushed)
        ::fsync(target.FolderFd);
    if (failure != 0)
        ::unlinkat(target.FolderFd, tempName.constData(), 0);
    ::close(fd);
    if (failure != 0)
        *error = systemError(failure);
    return failure == 0 ? TTempWrite::Written : TTempWrite::Failed;
}

// Whether a new file put in the target's place could be the old one's owner's: only root gives a
// file to another user (and in a folder with the sticky bit, only the owner of a file or of the
// folder may replace the file).
bool mayReplace(const struct stat &before)
{
    return ::geteuid() == 0 || before.st_uid == ::geteuid();
}

// A copy the program makes for itself goes through a new file renamed over its name, whatever
// stands there: a link the user made to it (or from it) is never written through.
bool writeFreshCopy(const QString &path, const QByteArray &bytes, QString *error)
{
    QByteArray name = FileNameBytes(path);
    if (!name.startsWith('/'))
        name = QFile::encodeName(QDir::currentPath()) + '/' + name;
    TTarget target;
    target.Path = name;
    const qsizetype slash = name.lastIndexOf('/');
    target.Folder = slash <= 0 ? QByteArray("/") : name.left(slash);
    target.BaseName = name.mid(slash + 1);
    if (target.BaseName.isEmpty()) {
        *error = trDocumentWriter("A folder of that name exists.");
        return false;
    }
    target.FolderFd = ::open(target.Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (target.FolderFd < 0) {
        *error = errno == ENOENT || errno == ENOTDIR
                     ? trDocumentWriter("The folder %1 does not exist.")
                           .arg(FileNameFromBytes(target.Folder))
                     : systemError(errno);
        return false;
    }
    struct stat before = {};
    if (::fstatat(target.FolderFd, target.BaseName.constData(), &before, AT_SYMLINK_NOFOLLOW) ==
            0 &&
        S_ISDIR(before.st_mode)) {
        *error = trDocumentWriter("A folder of that name exists.");
        ::close(target.FolderFd);
        return false;
    }
    const bool written =
        writeThroughTempFile(target, bytes, error, false, false, nullptr) == TTempWrite::Written;
    ::close(target.FolderFd);
    return written;
}

bool writeSafely(const QString &path, const QByteArray &bytes, QString *error, bool privateFile,
                 bool flushed, bool oldTorn = false)
{
    // Everything below works on the bytes of the name, so that a name that is not valid UTF-8,
    // or a link to one, reaches the file it names.
    QByteArray name = FileNameBytes(path);
    if (!name.startsWith('/'))
        name = QFile::encodeName(QDir::currentPath()) + '/' + name;
    struct stat st = {};
    if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        *error = trDocumentWriter("A folder of that name exists.");
        return false;
    }
    // The target a link points to is the file replaced; its mode and owner are kept.
    TTarget target;
    if (const int failure = ResolveFinalLinks(name, &target.Path)) {
        *error = systemError(failure);
        return false;
    }
    const qsizetype slash = target.Path.lastIndexOf('/');
    target.Folder = slash <= 0 ? QByteArray("/") : target.Path.left(slash);
    target.BaseName = target.Path.mid(slash + 1);
    target.FolderFd = ::open(target.Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (target.FolderFd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            *error = trDocumentWriter("The folder %1 does not exist.")
                         .arg(FileNameFromBytes(target.Folder));
        else
            *error = systemError(errno);
        return false;
    }
    struct stat before = {};
    const bool existed =
        ::fstatat(target.FolderFd, target.BaseName.constData(), &before, AT_SYMLINK_NOFOLLOW) == 0;
    // A file with more than one name is written where it is, so that every name shows the new
    // text; so is a file whose folder refuses new files but which may itself be written, and one
    // whose owner, group or mode a new file could not keep (it stays the owner's and its group's).
    const bool writable = existed && S_ISREG(before.st_mode) &&
                          ::faccessat(target.FolderFd, target.BaseName.constData(), W_OK, 0) == 0;
    // A file this user may not write is not replaced either, though its folder would allow it:
    // the file was made read-only on purpose (or became so since the program looked).
    if (existed && S_ISREG(before.st_mode) && !writable) {
        *error = trDocumentWriter("The file is read-only: %1").arg(systemError(errno));
        ::close(target.FolderFd);
        return false;
    }
    bool inPlace =
        writable && (before.st_nlink > 1 || ::faccessat(target.FolderFd, ".", W_OK, 0) != 0 ||
                     !mayReplace(before));
    bool written = false;
    if (!inPlace) {
        switch (writeThroughTempFile(target, bytes, error, privateFile, flushed,
                                     existed ? &before : nullptr)) {
        case TTempWrite::Written:
            written = true;
            break;
        case TTempWrite::Failed:
            break;
        case TTempWrite::OwnerNotKept:
            inPlace = writable;
            if (!writable)
                *error = trDocumentWriter("A new file cannot keep the owner, group and mode of "
                                          "this one, and this user may not write it where it "
                                          "is: %1")
                             .arg(systemError(EACCES));
            break;
        }
    }
    if (inPlace)
        written = writeInPlace(target, bytes, error, privateFile, oldTorn);
    ::close(target.FolderFd);
    return written;
}

} // namespace

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error, bool privateFile)
{
    return writeSafely(path, bytes, error, privateFile, true);
}

bool WriteFileOverText(const QString &path, const QByteArray &bytes, QString *error, bool oldTorn)
{
    return writeSafely(path, bytes, error, false, true, oldTorn);
}

bool WriteFileCopy(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeFreshCopy(path, bytes, error);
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

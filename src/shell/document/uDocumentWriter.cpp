#include "shell/document/uDocumentWriter.h"

#include "shell/document/uDocumentText.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uTextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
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
    const bool ansi = !options.UseEncoding || options.Encoding == seAnsi;
    const QString joined = lines.join(LineBreakText(options.LineEnding));
    const TSynEncoding encoding = ansi ? seAnsi : TSynEncoding(options.Encoding);
    out.Bytes = EncodeDocument(joined, encoding, options.WithBom && !ansi, &out.Unmappable);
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
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = trDocumentWriter("A folder of that name exists.");
        return false;
    }
    if (!info.absoluteDir().exists()) {
        *error = trDocumentWriter("The folder %1 does not exist.").arg(info.absolutePath());
        return false;
    }
    // The target a link points to is the file replaced; its mode and owner are kept.
    const QString target = info.exists() ? info.canonicalFilePath() : path;
    struct stat before = {};
    const bool existed = ::stat(QFile::encodeName(target).constData(), &before) == 0;
    const QString folder = QFileInfo(target).absolutePath();
    if (existed && ::access(QFile::encodeName(folder).constData(), W_OK) != 0 &&
        ::access(QFile::encodeName(target).constData(), W_OK) == 0)
        return writeInPlace(target, bytes, error, privateFile);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (privateFile)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The bytes go to the temporary file's descriptor directly: a write that stops part-way (a
    // disk that fills, a size limit) then reports the system's own reason, which the buffered
    // device loses, and a failed sync is not ignored. The old file is replaced only after both.
    int failure = writeBytesFromStart(file.handle(), bytes);
    if (failure == 0 && ::fsync(file.handle()) != 0)
        failure = errno;
    if (failure != 0) {
        *error = systemError(failure);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    if (existed) {
        const QByteArray name = QFile::encodeName(target);
        const mode_t mode = privateFile ? (S_IRUSR | S_IWUSR) : (before.st_mode & 07777);
        ::chmod(name.constData(), mode);
        // Only root may give a file away; for anyone else the file stays theirs.
        if (::geteuid() == 0 && ::chown(name.constData(), before.st_uid, before.st_gid) == 0)
            ::chmod(name.constData(), mode); // chown clears set-id bits
    }
    return true;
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

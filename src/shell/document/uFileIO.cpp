#include "shell/document/uFileIO.h"

#include "shell/document/uDocumentWriter.h"
#include "shell/document/uTextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <mutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The stored lists end their last line with a break: no empty line after it.
QStringList splitStoredLines(const QString &text)
{
    QStringList lines = SplitTextLines(text);
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith("\xEF\xBB\xBF")) {
        auto encoding = QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi(bytes);
    return QString::fromLatin1(bytes);
}

namespace {

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

struct THeldFile
{
    bool Noted = false;
    QByteArray Content;
};

std::mutex heldLock;
QHash<QString, THeldFile> &heldFiles()
{
    static QHash<QString, THeldFile> files;
    return files;
}

QString heldKey(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// True when the file is held and these bytes are no change of what its owner holds in its place;
// other bytes let go of the hold.
bool leaveHeldFile(const QString &fileName, const QByteArray &bytes)
{
    std::lock_guard lock(heldLock);
    auto &files = heldFiles();
    if (files.isEmpty())
        return false;
    const auto it = files.find(heldKey(fileName));
    if (it == files.end())
        return false;
    if (it->Noted && it->Content != bytes) {
        files.erase(it);
        return false;
    }
    return true;
}

} // namespace

TFileRead ReadWholeFile(const QString &fileName, QByteArray *bytes, QString *reason)
{
    const auto unreadable = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return TFileRead::Unreadable;
    };
    const QByteArray name = QFile::encodeName(fileName);
    struct stat st = {};
    if (name.isEmpty())
        return TFileRead::Missing;
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return TFileRead::Missing;
        return unreadable(systemReason(errno));
    }
    if (S_ISDIR(st.st_mode))
        return unreadable(systemReason(EISDIR));
    if (!S_ISREG(st.st_mode))
        return unreadable(QStringLiteral("not a regular file (a pipe, socket or device)"));
    // Non-blocking, so that a pipe put in the file's place since the stat cannot block.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return unreadable(systemReason(errno));
    QByteArray data;
    int failure = 0;
    if (::fstat(fd, &st) != 0)
        failure = errno;
    else if (!S_ISREG(st.st_mode))
        failure = EINVAL;
    else
        data.reserve(qsizetype(st.st_size));
    char block[65536];
    while (failure == 0) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failure = errno;
        else if (n == 0)
            break;
        else
            data.append(block, qsizetype(n));
    }
    ::close(fd);
    if (failure != 0)
        return unreadable(systemReason(failure));
    *bytes = std::move(data);
    return TFileRead::Read;
}

bool ReadBinaryFile(const QString &fileName, QByteArray *bytes, QStringList *problems)
{
    QString reason;
    switch (ReadWholeFile(fileName, bytes, &reason)) {
    case TFileRead::Read:
        return true;
    case TFileRead::Missing:
        return false;
    case TFileRead::Unreadable:
        if (problems)
            problems->append(QStringLiteral("%1: %2").arg(fileName, reason) +
                             KeepBackupNote(fileName));
        return false;
    }
    return false;
}

bool WriteBinaryFile(const QString &fileName, const QByteArray &bytes, QString *error,
                     bool privateFile)
{
    if (leaveHeldFile(fileName, bytes))
        return true;
    QString reason;
    if (WriteFileSafely(fileName, bytes, &reason, privateFile))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(fileName, reason);
    return false;
}

bool ReadTextLines(const QString &fileName, QStringList *lines, QStringList *problems)
{
    QByteArray bytes;
    if (!ReadBinaryFile(fileName, &bytes, problems))
        return false;
    *lines = splitStoredLines(DecodeText(bytes));
    return true;
}

bool WriteTextLines(const QString &fileName, const QStringList &lines, QString *error)
{
    return WriteBinaryFile(fileName, TextLinesBytes(lines), error);
}

QByteArray TextLinesBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

namespace {

// Writes a new file of that name (never an existing one) with the mode and owner given; 0, EEXIST
// when the name is taken, or the errno of what failed (the new file is then gone).
int writeNewCopy(const QByteArray &name, const QByteArray &bytes, const struct stat &source)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno;
    int failure = 0;
    if (::geteuid() == 0 && ::fchown(fd, source.st_uid, source.st_gid) != 0)
        failure = errno;
    if (failure == 0 && ::fchmod(fd, source.st_mode & 07777) != 0)
        failure = errno;
    for (qsizetype done = 0; failure == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failure = n < 0 ? errno : ENOSPC;
        else
            done += n;
    }
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        ::unlink(name.constData());
    return failure;
}

} // namespace

QString KeepBackupCopy(const QString &fileName, QString *error)
{
    const QByteArray source = QFile::encodeName(fileName);
    struct stat status = {};
    QByteArray bytes;
    int failure = 0;
    QString unread;
    if (::stat(source.constData(), &status) != 0)
        failure = errno;
    else if (ReadWholeFile(fileName, &bytes, &unread) != TFileRead::Read)
        failure = -1;
    for (int n = 0; failure == 0 && n < 10000; ++n) {
        const QString name =
            fileName + QStringLiteral(".bak") + (n ? QStringLiteral(".%1").arg(n) : QString());
        const QByteArray encoded = QFile::encodeName(name);
        struct stat existing = {};
        if (::lstat(encoded.constData(), &existing) == 0) {
            QByteArray kept;
            if (S_ISREG(existing.st_mode) && existing.st_size == status.st_size &&
                ReadBinaryFile(name, &kept) && kept == bytes)
                return name;
            continue;
        }
        failure = writeNewCopy(encoded, bytes, status);
        if (failure == 0)
            return name;
        if (failure == EEXIST)
            failure = 0;
    }
    // Nothing of a file that is there but could not be kept may be written over it.
    if (failure != ENOENT)
        HoldUnreadFile(fileName);
    if (error)
        *error =
            QStringLiteral("%1: %2").arg(fileName, failure < 0   ? unread
                                                   : failure > 0 ? systemReason(failure)
                                                                 : QStringLiteral("no free name"));
    return {};
}

QString KeepBackupNote(const QString &fileName)
{
    QString error;
    const QString copy = KeepBackupCopy(fileName, &error);
    return copy.isEmpty()
               ? QStringLiteral(" (no copy could be kept: %1; the file is left as it is)")
                     .arg(error)
               : QStringLiteral(" (kept as \"%1\")").arg(copy);
}

void HoldUnreadFile(const QString &fileName)
{
    std::lock_guard lock(heldLock);
    heldFiles().insert(heldKey(fileName), {});
}

bool IsHeldFile(const QString &fileName)
{
    std::lock_guard lock(heldLock);
    return heldFiles().contains(heldKey(fileName));
}

void ReleaseHeldFile(const QString &fileName)
{
    std::lock_guard lock(heldLock);
    heldFiles().remove(heldKey(fileName));
}

void NoteHeldContent(const QString &fileName, const QByteArray &bytes)
{
    std::lock_guard lock(heldLock);
    const auto it = heldFiles().find(heldKey(fileName));
    if (it != heldFiles().end())
        *it = {true, bytes};
}

QStringList HeldFiles()
{
    std::lock_guard lock(heldLock);
    QStringList names = heldFiles().keys();
    names.sort();
    return names;
}

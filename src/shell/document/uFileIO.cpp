#include "shell/document/uFileIO.h"

#include "shell/document/uDocumentWriter.h"
#include "shell/document/uTextLines.h"

#include <QFile>
#include <QStringDecoder>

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

bool ReadBinaryFile(const QString &fileName, QByteArray *bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

bool WriteBinaryFile(const QString &fileName, const QByteArray &bytes, QString *error,
                     bool privateFile)
{
    QString reason;
    if (WriteFileSafely(fileName, bytes, &reason, privateFile))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(fileName, reason);
    return false;
}

bool ReadTextLines(const QString &fileName, QStringList *lines)
{
    QByteArray bytes;
    if (!ReadBinaryFile(fileName, &bytes))
        return false;
    *lines = splitStoredLines(DecodeText(bytes));
    return true;
}

bool WriteTextLines(const QString &fileName, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return WriteBinaryFile(fileName, bytes, error);
}

namespace {

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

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
    if (::stat(source.constData(), &status) != 0)
        failure = errno;
    else if (!ReadBinaryFile(fileName, &bytes))
        failure = EACCES;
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
    if (error)
        *error = QStringLiteral("%1: %2").arg(fileName, failure ? systemReason(failure)
                                                                : QStringLiteral("no free name"));
    return {};
}

QString KeepBackupNote(const QString &fileName)
{
    QString error;
    const QString copy = KeepBackupCopy(fileName, &error);
    return copy.isEmpty() ? QStringLiteral(" (no copy could be kept: %1)").arg(error)
                          : QStringLiteral(" (kept as \"%1\")").arg(copy);
}

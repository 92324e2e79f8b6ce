#include "workspace/projects/uFolderOps.h"

#include "shell/document/uFileNames.h"
#include "shell/document/uFolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void note(QStringList *errors, const QString &text)
{
    if (errors)
        errors->append(text);
}

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Copies the bytes of the open regular file `from` into the open new file `to`; 0 or the errno
// of the step that failed.
int copyBytes(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? errno : ENOSPC;
            done += put;
        }
    }
}

// A folder copy: paths as the system's bytes (a name that is not UTF-8 is copied as it is), and
// the folders entered, so that a folder mounted inside itself ends the copy.
struct TFolderCopy
{
    QStringList *Errors = nullptr;
    TFolderVisits Visits;

    // Tells that the entry was not copied, and why.
    bool fail(const QByteArray &source, const QString &reason)
    {
        note(Errors, FileNameFromBytes(source) + QStringLiteral(": ") + reason);
        return false;
    }

    // Copies one entry to the exact target path (which is free); folders with their contents.
    // Only folders, regular files and links are copied (links as links, never followed): a pipe,
    // socket or device is not opened, since reading one may wait forever.
    bool entry(const QByteArray &source, const QByteArray &target)
    {
        struct stat st;
        if (::lstat(source.constData(), &st) != 0)
            return fail(source, systemReason(errno));
        if (S_ISLNK(st.st_mode)) {
            QByteArray to(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX), Qt::Uninitialized);
            const ssize_t n = ::readlink(source.constData(), to.data(), size_t(to.size()));
            if (n < 0)
                return fail(source, systemReason(errno));
            to.truncate(n);
            if (::symlink(to.constData(), target.constData()) != 0)
                return fail(source, systemReason(errno));
            return true;
        }
        if (S_ISDIR(st.st_mode))
            return folder(source, target, st);
        if (!S_ISREG(st.st_mode))
            return fail(source, QStringLiteral("not a regular file (a pipe, socket or device), "
                                               "not copied"));
        // Non-blocking, so that a pipe put in the file's place since the look cannot block.
        const int from = ::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (from < 0)
            return fail(source, systemReason(errno));
        struct stat opened;
        if (::fstat(from, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(from);
            return fail(source, QStringLiteral("it changed while it was copied"));
        }
        const int to = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              opened.st_mode & 07777);
        if (to < 0) {
            const int code = errno;
            ::close(from);
            return fail(source, systemReason(code));
        }
        int failure = copyBytes(from, to);
        if (failure == 0 && ::fchmod(to, opened.st_mode & 07777) != 0)
            failure = errno;
        if (::close(to) != 0 && failure == 0)
            failure = errno;
        ::close(from);
        if (failure != 0) {
            ::unlink(target.constData()); // no half copy left behind
            return fail(source, systemReason(failure));
        }
        return true;
    }

    bool folder(const QByteArray &source, const QByteArray &target, const struct stat &st)
    {
        if (!Visits.Enter(st))
            return fail(source, QStringLiteral("the folder lies inside itself, not copied again"));
        if (::mkdir(target.constData(), 0777) != 0)
            return fail(source, systemReason(errno));
        DIR *dir = ::opendir(source.constData());
        if (!dir)
            return fail(source, systemReason(errno));
        // Read whole before copying, so that the descriptors held stay few however deep.
        QList<QByteArray> names;
        ForEachFolderEntry(dir, [&names](const char *name, TFolderEntryKind, bool) {
            names.append(QByteArray(name));
            return true;
        });
        ::closedir(dir);
        bool ok = true;
        for (const QByteArray &name : std::as_const(names))
            ok = entry(source + '/' + name, target + '/' + name) && ok;
        return ok;
    }
};

} // namespace

bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

TCreateResult CreateEmptyFile(const QString &folder, const QString &name)
{
    if (!IsPlainName(name))
        return crBadName;
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return crExists;
    QFile file(path);
    // NewOnly: a file that appeared meanwhile is not truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return crFailed;
    return crCreated;
}

TCreateResult CreateFolder(const QString &folder, const QString &name)
{
    if (!IsPlainName(name))
        return crBadName;
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo(path).isDir())
        return crExists;
    return QDir().mkdir(path) ? crCreated : crFailed;
}

QString ClashFreeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const auto taken = [&dir](const QString &n) {
        struct stat st;
        return ::lstat(FileNameBytes(dir.filePath(n)).constData(), &st) == 0;
    };
    if (!taken(name))
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
        if (!taken(candidate))
            return candidate;
    }
}

bool CopyIntoFolder(const QString &source, const QString &targetFolder, QStringList *errors)
{
    const QByteArray from = FileNameBytes(source);
    struct stat st;
    if (!QFileInfo(targetFolder).isDir() || ::lstat(from.constData(), &st) != 0) {
        note(errors, source);
        return false;
    }
    TFolderCopy copy;
    copy.Errors = errors;
    // The items copied, each into a free name of the target folder.
    QList<QByteArray> items;
    if (S_ISDIR(st.st_mode)) {
        // A folder copied into itself would grow while it is copied; the paths are compared with
        // every link resolved, so a link that leads into the folder is found too.
        const QString canonical = CanonicalFileName(source);
        const QString to = CanonicalFileName(targetFolder);
        if (canonical.isEmpty() || to.isEmpty() || to == canonical ||
            to.startsWith(canonical + QLatin1Char('/')) || canonical == QLatin1String("/")) {
            note(errors, source);
            return false;
        }
        copy.Visits.Enter(st);
        DIR *dir = ::opendir(from.constData());
        if (!dir) {
            note(errors, source + QStringLiteral(": ") + systemReason(errno));
            return false;
        }
        ForEachFolderEntry(dir, [&](const char *name, TFolderEntryKind, bool) {
            items.append(from + '/' + name);
            return true;
        });
        ::closedir(dir);
    } else {
        items.append(from);
    }
    bool ok = true;
    for (const QByteArray &item : std::as_const(items)) {
        const QString name =
            ClashFreeName(targetFolder, FileNameFromBytes(item.mid(item.lastIndexOf('/') + 1)));
        ok = copy.entry(item, FileNameBytes(targetFolder + QLatin1Char('/') + name)) && ok;
    }
    return ok;
}

bool WebFileAccepted(const QString &fileName, const QString &masks)
{
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return masks.toUpper().contains(name.mid(dot).toUpper());
}

QString JoinInsertedNames(const QStringList &names, const QString &lineBreak, bool terminateEach)
{
    QString text = names.join(lineBreak);
    if (terminateEach && !names.isEmpty())
        text += lineBreak;
    return text;
}

QString XdgUserFolder(const QString &key, const QString &fallbackName)
{
    const QString home = QDir::homePath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/user-dirs.dirs");
    QFile file(config);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        const QString prefix = QStringLiteral("XDG_%1_DIR=").arg(key);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.startsWith(prefix))
                continue;
            QString value = line.mid(prefix.size());
            if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            value.replace(QStringLiteral("$HOME"), home);
            if (!value.isEmpty())
                return QDir::cleanPath(value);
        }
    }
    return home + QLatin1Char('/') + fallbackName;
}

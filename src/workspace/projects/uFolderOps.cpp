#include "workspace/projects/uFolderOps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace {

void note(QStringList *errors, const QString &text)
{
    if (errors)
        errors->append(text);
}

// Copies one entry to the exact target path (which is free); folders with their contents.
bool copyEntry(const QFileInfo &source, const QString &target, QStringList *errors)
{
    if (source.isSymLink()) {
        if (QFile::link(source.symLinkTarget(), target))
            return true;
        note(errors, source.absoluteFilePath());
        return false;
    }
    if (source.isDir()) {
        if (!QDir().mkdir(target)) {
            note(errors, source.absoluteFilePath());
            return false;
        }
        bool ok = true;
        const QFileInfoList entries = QDir(source.absoluteFilePath())
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries)
            ok = copyEntry(entry, target + QLatin1Char('/') + entry.fileName(), errors) && ok;
        return ok;
    }
    if (QFile::copy(source.absoluteFilePath(), target))
        return true;
    note(errors, source.absoluteFilePath());
    return false;
}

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
        const QFileInfo info(dir.filePath(n));
        return info.exists() || info.isSymLink();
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
    const QFileInfo info(source);
    if (!QFileInfo(targetFolder).isDir() || (!info.exists() && !info.isSymLink())) {
        note(errors, source);
        return false;
    }
    QFileInfoList items;
    if (info.isDir() && !info.isSymLink()) {
        // A folder copied into itself would grow while it is copied; the paths are compared with
        // every link resolved, so a link that leads into the folder is found too.
        const QString from = info.canonicalFilePath();
        const QString to = QFileInfo(targetFolder).canonicalFilePath();
        if (from.isEmpty() || to.isEmpty() || to == from ||
            to.startsWith(from + QLatin1Char('/')) || from == QLatin1String("/")) {
            note(errors, source);
            return false;
        }
        items = QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot);
    } else {
        items.append(info);
    }
    bool ok = true;
    for (const QFileInfo &item : std::as_const(items)) {
        const QString name = ClashFreeName(targetFolder, item.fileName());
        ok = copyEntry(item, targetFolder + QLatin1Char('/') + name, errors) && ok;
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

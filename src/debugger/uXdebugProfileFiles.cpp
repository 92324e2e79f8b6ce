/*
 * Lists the contents of the first of two folders that has any, and picks from such a listing the
 * files whose names were not in an earlier one.
 */
#include "debugger/uXdebugProfileFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QFileInfoList entries(const QString &folder)
{
    // QDir takes an empty path for the current folder, which must not be listed by mistake.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

QStringList TProfileFileList::Names() const
{
    QStringList names;
    for (const TProfileFile &file : Files)
        names << file.Name;
    return names;
}

QList<TProfileFile> TProfileFileList::NewSince(const QStringList &before) const
{
    QList<TProfileFile> fresh;
    // Names alone are compared, ignoring case, so a file rewritten under its old name is not new.
    for (const TProfileFile &file : Files)
        if (!before.contains(file.Name, Qt::CaseInsensitive))
            fresh << file;
    return fresh;
}

TProfileFileList ListProfileFiles(const QString &userTmpFolder, const QString &outputFolder)
{
    TProfileFileList list;
    // The output folder is read only when the user's folder yields nothing; the two are never
    // mixed.
    for (const QString &folder : {userTmpFolder, outputFolder}) {
        const QFileInfoList found = entries(folder);
        if (found.isEmpty())
            continue;
        list.Folder = withSlash(folder);
        for (const QFileInfo &info : found)
            list.Files.append({info.fileName(), info.lastModified()});
        break;
    }
    return list;
}

// The code manager's project walk: which files of a project are parsed and which are listed.

#include "codeintel/CodeContainer.h"
#include "codeintel/WebCodeManager.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

struct TWebCodeManager::TProjectWalk
{
    TProjectFilterClass Filter;
    // The paths queued by this load (paths compare exactly, as the file system does).
    QSet<QString> Queued;
    // The real paths of the folders being walked, so a link back to one of them is not followed.
    QSet<QString> OnWalk;
};

namespace {

QString withDelimiter(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

void TWebCodeManager::LoadProject(const TProjectSource &project)
{
    FCancelLoadProject = false;
    ClearFiles();
    TProjectWalk walk;
    std::lock_guard lock(FQueueLock);
    walk.Filter.LoadFromProject(project.Filter);
    if (!project.RootFolder.isEmpty())
        walkProjectFolder(walk, withDelimiter(project.RootFolder), true);
    for (const QString &library : project.LibraryFolders) {
        if (FCancelLoadProject)
            break;
        if (!library.isEmpty())
            walkProjectFolder(walk, withDelimiter(library), true);
    }
    wakeThread();
}

void TWebCodeManager::walkProjectFolder(TProjectWalk &walk, const QString &folder, bool forParser)
{
    if (FCancelLoadProject)
        return;
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || walk.OnWalk.contains(real))
        return; // vanished, unreadable, or a link back into the walk
    walk.OnWalk.insert(real);
    if (OnProjectWalkFolder)
        OnProjectWalkFolder(folder);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (FCancelLoadProject)
            break;
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (forParser && walk.Filter.AcceptFolder(name, pftCodeParser))
                walkProjectFolder(walk, folder + name + QLatin1Char('/'), true);
            else if (walk.Filter.AcceptFolder(name, pftProjectList))
                walkProjectFolder(walk, folder + name + QLatin1Char('/'), false);
            continue;
        }
        const QString path = folder + name;
        if (forParser && walk.Filter.AcceptFile(name, pftCodeParser) &&
            !walk.Queued.contains(path)) {
            walk.Queued.insert(path);
            auto *item = new TCodeFileItem;
            item->FileName = path;
            item->Container = new TCodeFileContainer(FThread->ItemManager());
            FQueue.prepend(item);
        }
        if (walk.Filter.AcceptFile(name, pftProjectList))
            FProjectFiles.append(path);
    }
    walk.OnWalk.remove(real);
}

void TWebCodeManager::GetProjectFiles(QStringList &files) const
{
    std::lock_guard lock(FQueueLock);
    files = FProjectFiles;
}

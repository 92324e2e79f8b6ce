#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The recent-files list (newest first, at most 20 entries) and the lists of documents kept between
// two runs. The list itself is the one "mru.ini" holds (TUserSessionFiles::Mru).

inline constexpr int RecentFilesMaxItems = 20;

// Puts an entry at the top: a local path is first made a full path (remote document names stay
// as they are); an entry already listed moves to the top with the new spelling; the oldest
// entries beyond 20 are dropped.
void AddRecentFile(QStringList *list, const QString &entry, bool expandFullPath = true);
// Removes the first entry naming the same file; false when there is none.
bool RemoveRecentFile(QStringList *list, const QString &entry);
// The caption of the entry at `index` in the Reopen menu: "&1 path" .. "&9 path", "&A path" ..
// "&Z path", then the bare path.
QString RecentFileCaption(int index, const QString &entry);

// The documents to reopen at start-up, split into those that are there (remote names always
// count as there) and local paths that are gone. Empty lines are skipped.
struct TStartupFiles
{
    QStringList Found;
    QStringList NotFound;
};
TStartupFiles SortStartupFiles(const QStringList &entries);

// An open document as the list kept at closing sees it.
struct TOpenDocumentEntry
{
    QString FileName; // local path, or the remote path of a remote document
    bool Remote = false;
    QString RemoteName; // "ftp://[account]/path" of a remote document
};
// The documents open at closing, given from the least recently active to the active one: the
// local files that exist, in that order, then the remote documents' names.
QStringList LastOpenedFilesList(const QList<TOpenDocumentEntry> &documents);

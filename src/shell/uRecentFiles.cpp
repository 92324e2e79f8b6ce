/*
 * Edits the caller's recent-files list in place and sorts the lists of documents that pass from
 * one run to the next. Whether two entries are the same file is left to SameFileName, for adding
 * and removing alike.
 */
#include "shell/uRecentFiles.h"

#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"

void AddRecentFile(QStringList *list, const QString &entry, bool expandFullPath)
{
    if (entry.isEmpty())
        return;
    QString text = entry;
    if (expandFullPath && !IsRemoteDocumentName(entry)) {
        const QString full = NormalizeLocalPath(entry);
        // When no full path comes back, the entry is kept as it was given.
        if (!full.isEmpty())
            text = full;
    }
    // This must come before the prepend: afterwards the search would meet the new entry first and
    // remove that instead of the old one.
    RemoveRecentFile(list, text);
    list->prepend(text);
    while (list->size() > RecentFilesMaxItems)
        list->removeLast();
}

bool RemoveRecentFile(QStringList *list, const QString &entry)
{
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (SameFileName(list->at(i), entry)) {
            list->removeAt(i);
            return true;
        }
    }
    return false;
}

QString RecentFileCaption(int index, const QString &entry)
{
    // "&" in a path would read as an accelerator.
    QString text = entry;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // 9 digits and 26 letters make 35 keys: index 8 gives "9", 9 gives "A" and 34 gives "Z".
    if (index < 0 || index >= 35)
        return text;
    const QChar key = index < 9 ? QChar(u'1' + index) : QChar(u'A' + (index - 9));
    // Both values go into one arg() call, so a "%1" inside a path is not taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(key, text);
}

TStartupFiles SortStartupFiles(const QStringList &entries)
{
    TStartupFiles files;
    for (const QString &entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        if (!IsRemoteDocumentName(entry) && !FileNameExists(entry))
            files.NotFound.append(entry);
        else
            files.Found.append(entry);
    }
    return files;
}

QStringList LastOpenedFilesList(const QList<TOpenDocumentEntry> &documents)
{
    QStringList list;
    for (const TOpenDocumentEntry &document : documents) {
        if (!document.Remote && IsRegularFileName(document.FileName))
            list.append(document.FileName);
    }
    // A second pass puts the remote names after all local ones, whatever their order of use.
    for (const TOpenDocumentEntry &document : documents) {
        if (document.Remote)
            list.append(document.RemoteName);
    }
    return list;
}

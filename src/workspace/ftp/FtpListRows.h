#pragma once

#include "workspace/ftp/FtpExtraFileData.h"

#include <QList>
#include <QStringList>

#include <utility>

// How the browser's list is ordered: by one key, either way. Folders come before files by name.
struct TFtpSortOrder
{
    enum TKey : quint8
    {
        Name,
        Date,
        Size,
        Type
    };
    TKey Key = Name;
    bool Descending = false;
};

// The selected rows of a shown listing as a command takes them: the entries (shared with the
// list, not copied) and the runs of selected rows. Taken on the window's thread in the time of a
// few runs, however many rows are selected; the names are read where the command runs.
struct TFtpSelection
{
    QList<TExtraFileData> Entries;
    // Runs of selected rows (first, last), top to bottom, none overlapping.
    QList<std::pair<int, int>> Runs;

    bool IsEmpty() const { return Runs.isEmpty(); }
    // The selected folders' and files' names without "..", and the files' size in KB; a name
    // `fault` finds fault with is left out and added to `refused`.
    void Read(QStringList *folders, QStringList *files, qint64 *sizeKB, QStringList *refused,
              QString (*fault)(const QString &name)) const;
};

// The entries of one listed folder as the browser's list shows them: ".." first outside the root,
// then the entries in their order, with the sums the log reports. Made from a listing on any
// thread; an order is computed on any thread from a copy, which shares the entries.
class TFtpListRows
{
public:
    TFtpListRows() = default;
    // The listing's entries without "." and ".." (a folder's size is -1), ".." first when asked,
    // sorted by `order`.
    static TFtpListRows FromListing(QList<TFtpListItem> &&items, bool withParent,
                                    TFtpSortOrder order);
    // The same from a listing as the server sent it, read an entry at a time.
    static TFtpListRows FromListing(const QByteArray &listing, bool withParent,
                                    TFtpSortOrder order);

    QList<TExtraFileData> Entries;
    bool HasParent = false;
    int FolderCount = 0;
    int FileCount = 0;
    // Sum of the files' sizes, held at the largest 64-bit value rather than wrapping.
    qint64 TotalBytes = 0;

    // The rows in `order`: row i is Entries[result[i]]; ".." stays first. Ties keep their place.
    QList<int> SortedOrder(TFtpSortOrder order) const;
    // Puts the entries in the order SortedOrder gave.
    void Reorder(const QList<int> &order);
    // Below 0, 0 or above 0 as `a` comes before, with or after `b` by name: folders first, then
    // the names compared letter by letter in capitals.
    static int CompareNames(const TExtraFileData &a, const TExtraFileData &b);

private:
    explicit TFtpListRows(bool withParent, qsizetype reserved);
    // Adds a listed entry; "." and ".." are left out.
    void Add(const TFtpListItem &item);
};

/*
 * Builds the rows of a listed remote folder, orders them, and turns a selection of them back into
 * names for a command. Both FromListing forms follow one path: the constructor places "..", Add
 * filters, counts and appends, then SortedOrder works out a list of row numbers and Reorder moves
 * the entries to match. SortedOrder changes no entry, so an order can be computed apart from the
 * rows it is later applied to, as long as both hold the same entries in the same places.
 * TFtpSelection::Read uses only its own entries and runs, not the counts or sums.
 */
#include "workspace/ftp/FtpListRows.h"

#include <algorithm>
#include <vector>

void TFtpSelection::Read(QStringList *folders, QStringList *files, qint64 *sizeKB,
                         QStringList *refused, QString (*fault)(const QString &name)) const
{
    *sizeKB = 0;
    for (const auto &[first, last] : Runs) {
        // The second bound ends a run that reaches past the last entry.
        for (int row = first; row <= last && row < Entries.size(); ++row) {
            const TExtraFileData &entry = Entries.at(row);
            // Skipped ahead of the name check, so a selected ".." is not reported as refused.
            if (entry.IsParentDir())
                continue;
            if (!fault(entry.FileName).isEmpty()) {
                refused->append(entry.FileName);
                continue;
            }
            if (entry.IsDirectory) {
                folders->append(entry.FileName);
            } else {
                files->append(entry.FileName);
                *sizeKB = FtpSaturatingAdd(*sizeKB, entry.SizeKB());
            }
        }
    }
}

TFtpListRows::TFtpListRows(bool withParent, qsizetype reserved) : HasParent(withParent)
{
    // The ".." row is in neither count, and HasParent is what later tells SortedOrder to leave row
    // 0 alone.
    Entries.reserve(reserved + (withParent ? 1 : 0));
    if (withParent)
        Entries.append(TExtraFileData::ParentDir());
}

void TFtpListRows::Add(const TFtpListItem &item)
{
    if (item.FileName == QLatin1String(".") || item.FileName == QLatin1String(".."))
        return;
    TExtraFileData data = TExtraFileData::CreateFromListItem(item);
    if (data.IsDirectory) {
        ++FolderCount;
        // Sorted by size, folders therefore come before an empty file (-1 against 0), and tie
        // among themselves.
        data.Size = -1;
    } else {
        ++FileCount;
        TotalBytes = FtpSaturatingAdd(TotalBytes, data.Size);
    }
    Entries.append(std::move(data));
}

TFtpListRows TFtpListRows::FromListing(QList<TFtpListItem> &&items, bool withParent,
                                       TFtpSortOrder order)
{
    TFtpListRows rows(withParent, items.size());
    for (const TFtpListItem &item : std::as_const(items))
        rows.Add(item);
    // The entries share the listing's texts; its records go now.
    items = {};
    rows.Reorder(rows.SortedOrder(order));
    return rows;
}

TFtpListRows TFtpListRows::FromListing(const QByteArray &listing, bool withParent,
                                       TFtpSortOrder order)
{
    // One entry per line at most.
    TFtpListRows rows(withParent, listing.count('\n') + 1);
    ReadFtpListing(listing, [&rows](TFtpListItem &&item) { rows.Add(item); });
    rows.Reorder(rows.SortedOrder(order));
    return rows;
}

int TFtpListRows::CompareNames(const TExtraFileData &a, const TExtraFileData &b)
{
    // A folder's key is its name after a blank, which sorts before the capitals of a name.
    const QStringView x = a.FileName;
    const QStringView y = b.FileName;
    // Index -1 stands for the blank put before a folder's name. Folder "b" against file "A"
    // compares 32 with 65 and comes first; two folders match on the blank and go on to their
    // names.
    for (qsizetype i = a.IsDirectory ? -1 : 0, j = b.IsDirectory ? -1 : 0;; ++i, ++j) {
        const bool xEnded = i >= x.size();
        const bool yEnded = j >= y.size();
        // The shorter of two names that agree so far comes first, "ab" before "abc"; "a" and "A"
        // give 0.
        if (xEnded || yEnded)
            return xEnded == yEnded ? 0 : (xEnded ? -1 : 1);
        const char32_t cx = i < 0 ? U' ' : QChar::toUpper(char32_t(x[i].unicode()));
        const char32_t cy = j < 0 ? U' ' : QChar::toUpper(char32_t(y[j].unicode()));
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
}

QList<int> TFtpListRows::SortedOrder(TFtpSortOrder order) const
{
    const int count = int(Entries.size());
    QList<int> rows(count);
    for (int i = 0; i < count; ++i)
        rows[i] = i;
    // The count is checked because stepping past the first row of an empty list would leave its
    // bounds.
    const auto first = rows.begin() + (HasParent && count > 0 ? 1 : 0);
    const int sign = order.Descending ? -1 : 1;
    const auto sortBy = [&](auto compare) {
        // Descending flips the sign instead of reversing the result, so tied rows keep their place
        // either way: sizes 5 and 3 compare as 1, which becomes -1 and puts 5 first.
        const auto before = [&](int a, int b) { return sign * compare(a, b) < 0; };
        // Servers mostly list in name order: a list in order already is only looked through.
        if (!std::is_sorted(first, rows.end(), before))
            std::stable_sort(first, rows.end(), before);
    };
    const auto three = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (order.Key) {
    case TFtpSortOrder::Name:
        sortBy([&](int a, int b) { return CompareNames(Entries.at(a), Entries.at(b)); });
        break;
    case TFtpSortOrder::Size:
        sortBy([&](int a, int b) { return three(Entries.at(a).Size, Entries.at(b).Size); });
        break;
    case TFtpSortOrder::Date: {
        // A row without a date counts as the earliest date; the times are worked out once.
        std::vector<qint64> times(count);
        // Indexed by entry number, not by sorted position, so the lookups stay right while the
        // sort moves the row numbers.
        for (int i = 0; i < count; ++i) {
            const QDateTime &date = Entries.at(i).ModifiedDate;
            times[i] = date.isValid() ? date.toMSecsSinceEpoch() : 0;
        }
        sortBy([&](int a, int b) { return three(times[a], times[b]); });
        break;
    }
    case TFtpSortOrder::Type: {
        // Folders by their name after a blank, files by their type's description.
        std::vector<QString> keys(count);
        for (int i = 0; i < count; ++i) {
            const TExtraFileData &entry = Entries.at(i);
            // Files of one type share a key and stay in their present order, not in name order.
            keys[i] = entry.IsDirectory ? u' ' + entry.FileName
                                        : FtpEntryKind(entry.FileName, false).TypeName;
        }
        sortBy([&](int a, int b) { return three(keys[a], keys[b]); });
        break;
    }
    }
    return rows;
}

void TFtpListRows::Reorder(const QList<int> &order)
{
    // Row i takes the entry at order[i]: each cycle of the permutation is walked once, in place.
    const qsizetype count = Entries.size();
    // Only the length is checked: the walk below relies on each row number occurring exactly once
    // to get back to its start.
    if (order.size() != count)
        return;
    std::vector<bool> placed(count);
    for (qsizetype start = 0; start < count; ++start) {
        if (placed[start])
            continue;
        // Holding the first entry frees its slot for the chain of moves. With A, B, C and order 2,
        // 0, 1: A is held, C goes to row 0, B to row 2, and A ends the cycle in row 1, giving C,
        // A, B.
        TExtraFileData held = std::move(Entries[start]);
        qsizetype at = start;
        for (;;) {
            placed[at] = true;
            const qsizetype from = order.at(at);
            if (from == start) {
                Entries[at] = std::move(held);
                break;
            }
            Entries[at] = std::move(Entries[from]);
            at = from;
        }
    }
}

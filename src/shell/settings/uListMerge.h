#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Merging a list this running copy of the program changed into the list another copy wrote
// since this one read it: `base` is the list as this copy read it (or last wrote it), `mine` as
// this copy holds it now, `theirs` as the file holds it now. What this copy added or removed is
// applied over `theirs`; the rest of `theirs` stays as the other copy left it. Entries are told
// apart by `key` (the entry itself when none is given); an entry counts as changed here when its
// `content` (the entry itself when none is given) differs from what was read.
enum class TListOrder
{
    // Entries keep their places: an entry this copy added comes after the entry it follows here.
    Positional,
    // Newest first (recent files, histories): what this copy put at the top since it read the
    // list (added, or moved up) comes first, in its order; the list is then cut to `maxItems`.
    // An entry that left this copy's list only because newer ones pushed it out is not taken
    // out of theirs.
    NewestFirst,
};

using TListKey = std::function<QString(const QString &)>;

QStringList MergeListChanges(const QStringList &base, const QStringList &mine,
                             const QStringList &theirs, TListOrder order, int maxItems = -1,
                             const TListKey &key = {}, const TListKey &content = {});

// One value: this copy's when it changed it since it read the file, else the file's.
template <typename T> T MergeValueChange(const T &base, const T &mine, const T &theirs)
{
    return mine == base ? theirs : mine;
}

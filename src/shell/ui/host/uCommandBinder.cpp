/*
 * Looks items up by name and records which of them, and which names without a match, a handler was
 * bound to.
 */
#include "shell/ui/host/uCommandBinder.h"

#include "shell/ui/host/uMainItems.h"

#include <algorithm>

TCommandBinder::TCommandBinder(QObject *window, const QObject *skip)
    : QObject(window), FWindow(window), FSkip(skip)
{}

QList<QAction *> TCommandBinder::Items(const char *name) const
{
    return Items(QLatin1String(name));
}

QList<QAction *> TCommandBinder::Items(const QString &name) const
{
    return FindItems(FWindow, FSkip, name);
}

bool TCommandBinder::IsBound(const QAction *item) const
{
    if (!item)
        return false;
    // A matching address is not enough: the entry of a destroyed item has a null guard, so a new
    // item at that address counts as unbound.
    const auto it = FBound.constFind(item);
    return it != FBound.cend() && it->data() == item;
}

void TCommandBinder::record(QAction *item)
{
    if (IsBound(item))
        return;
    // Entries of items gone since are dropped whenever the set has doubled since the last sweep,
    // which keeps it within twice the items alive.
    if (FBound.size() >= 2 * FBoundAfterSweep) {
        // With the starting value of 64 the first sweep comes at 128 entries; if 100 survive it,
        // the next comes at 200.
        for (auto it = FBound.begin(); it != FBound.end();)
            it = it->isNull() ? FBound.erase(it) : std::next(it);
        FBoundAfterSweep = std::max<qsizetype>(FBound.size(), 64);
    }
    // Overwrites a stale entry left under the same address.
    FBound.insert(item, item);
}

void TCommandBinder::recordName(const char *name, qsizetype itemCount)
{
    if (itemCount == 0 && !FNamesWithoutItems.contains(QLatin1String(name)))
        FNamesWithoutItems.append(QLatin1String(name));
}

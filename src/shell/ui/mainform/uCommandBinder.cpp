/*
 * Looks up a window's actions by name, leaving one object's part out, and remembers which actions
 * have been bound and which names had no items, each recorded once.
 */
#include "shell/ui/mainform/uCommandBinder.h"

#include "shell/ui/mainform/uMainItems.h"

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
    return item && FBound.contains(item);
}

void TCommandBinder::record(QAction *item)
{
    if (IsBound(item))
        return;
    FBound.insert(item);
    // Dropping the pointer on destruction keeps a later action at the same address from passing as
    // already bound.
    connect(item, &QObject::destroyed, this, [this, item] { FBound.remove(item); });
}

void TCommandBinder::recordName(const char *name, qsizetype itemCount)
{
    if (itemCount == 0 && !FNamesWithoutItems.contains(QLatin1String(name)))
        FNamesWithoutItems.append(QLatin1String(name));
}

#pragma once

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

// Binds the handlers of the main window's menu, toolbar and popup items. Every binding goes
// through here, by item or by name, so that an item without a handler and a handler whose name
// matches no item can be listed (the command test walks the window against these lists).
class TCommandBinder : public QObject
{
    Q_OBJECT

public:
    // `skip` is not searched for items by name (the document area: its documents carry their own
    // menus).
    TCommandBinder(QObject *window, const QObject *skip);

    // Connects one item's triggered signal to the handler (any slot or functor Qt accepts, with
    // or without the checked flag). A null item is ignored.
    template <typename Context, typename Handler>
    QAction *Bind(QAction *item, const Context *context, Handler handler)
    {
        if (!item)
            return nullptr;
        QObject::connect(item, &QAction::triggered, context, std::move(handler));
        record(item);
        return item;
    }

    // Connects every item of that name the window holds now (menus, toolbars, popups).
    template <typename Context, typename Handler>
    void On(const char *name, const Context *context, Handler handler)
    {
        const QList<QAction *> items = Items(name);
        for (QAction *item : items)
            Bind(item, context, handler);
        recordName(name, items.size());
    }

    // The window's items of a name, outside `skip`.
    QList<QAction *> Items(const char *name) const;
    QList<QAction *> Items(const QString &name) const;

    // Every item that got a handler, and every name a handler was bound to by name that matched
    // no item when it was bound.
    bool IsBound(const QAction *item) const;
    QStringList NamesWithoutItems() const { return FNamesWithoutItems; }

private:
    void record(QAction *item);
    void recordName(const char *name, qsizetype itemCount);

    QObject *FWindow;
    const QObject *FSkip;
    // The bound items, each with a guard that turns null when it is destroyed, so that an address
    // used again by a new item is not taken for a bound one (a guard costs an item less than a
    // connection to its destruction). A hash, since lists of thousands of items (projects) are
    // bound anew each time they change.
    QHash<const QAction *, QPointer<const QAction>> FBound;
    qsizetype FBoundAfterSweep = 64;
    QStringList FNamesWithoutItems;
};

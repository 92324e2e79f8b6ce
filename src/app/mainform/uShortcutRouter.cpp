#include "app/mainform/uShortcutRouter.h"

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// Each item's caption without its key, kept beside the item (a property of its own would be
// looked up by name among the item's declared ones first, twice for each of hundreds of items
// whenever the keys are applied). An entry whose item is gone no longer counts.
struct TRouterBaseCaption
{
    QPointer<const QAction> item;
    QString caption;
};

QHash<const QAction *, TRouterBaseCaption> &routerBaseCaptions()
{
    static QHash<const QAction *, TRouterBaseCaption> captions;
    return captions;
}

void showKeyInCaption(QAction *item, const QKeySequence &key)
{
    const QString base = TShortcutRouter::BaseCaption(item);
    routerBaseCaptions().insert(item, {item, base});
    item->setText(
        key.isEmpty() ? base : base + QLatin1Char('\t') + key.toString(QKeySequence::NativeText));
    // Toolbar buttons show the caption alone.
    QString buttonText = base;
    item->setIconText(buttonText.remove(QLatin1Char('&')));
}

} // namespace

TShortcutRouter::TShortcutRouter(QWidget *window) : QObject(window), FWindow(window) {}

QString TShortcutRouter::BaseCaption(const QAction *item)
{
    const auto &captions = routerBaseCaptions();
    if (const auto stored = captions.constFind(item);
        stored != captions.cend() && stored->item.data() == item)
        return stored->caption;
    return item->text().section(QLatin1Char('\t'), 0, 0);
}

void TShortcutRouter::clearRoutes()
{
    for (QAction *route : std::as_const(FRoutes)) {
        FWindow->removeAction(route);
        delete route;
    }
    FRoutes.clear();
    FGroups.clear();
    FSingles.clear();
}

void TShortcutRouter::Apply(const QList<QPair<QAction *, QKeySequence>> &items)
{
    ++FApplied;
    clearRoutes();

    // Group the items by key, keeping priority order inside each group. An item listed again
    // with another key gets that key too; its first key is the one its caption shows.
    QList<QPair<QKeySequence, QList<QPointer<QAction>>>> groups;
    QList<QAction *> seen;
    QHash<QAction *, QKeySequence> firstKey;
    for (const auto &[item, key] : items) {
        const bool again = firstKey.contains(item);
        if (!item || (again && (key.isEmpty() || firstKey.value(item) == key)))
            continue;
        if (!again) {
            seen.append(item);
            firstKey.insert(item, key);
        }
        if (key.isEmpty())
            continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&key](const auto &group) { return group.first == key; });
        if (it == groups.end())
            groups.append({key, {item}});
        else if (!it->second.contains(item))
            it->second.append(item);
    }

    QHash<QAction *, QList<QKeySequence>> ownKeys;
    for (const auto &[key, members] : std::as_const(groups)) {
        if (members.size() == 1) {
            ownKeys[members.first()].append(key);
            FSingles.append(members.first());
            continue;
        }
        auto *route = new QAction(FWindow);
        route->setObjectName(QStringLiteral("KeyRoute_") +
                             key.toString(QKeySequence::PortableText));
        route->setShortcut(key);
        route->setShortcutContext(Qt::WindowShortcut);
        FWindow->addAction(route);
        const QKeySequence routedKey = key;
        connect(route, &QAction::triggered, this, [this, routedKey] {
            if (QAction *target = Target(routedKey))
                target->trigger();
        });
        FRoutes.append(route);
        FGroups.append({key, members});
    }
    for (QAction *item : std::as_const(seen)) {
        const QList<QKeySequence> keys = ownKeys.value(item);
        item->setShortcuts(keys);
        // A key the item holds itself shows in its menu; a routed one is written in the caption.
        const QKeySequence first = firstKey.value(item);
        showKeyInCaption(item, keys.contains(first) ? QKeySequence() : first);
    }
}

QAction *TShortcutRouter::RouteFor(const QKeySequence &key) const
{
    for (QAction *route : FRoutes) {
        if (route->shortcut() == key)
            return route;
    }
    return nullptr;
}

QAction *TShortcutRouter::Target(const QKeySequence &key) const
{
    for (const auto &[groupKey, members] : FGroups) {
        if (groupKey != key)
            continue;
        for (QAction *item : members) {
            if (item && item->isEnabled() && item->isVisible())
                return item;
        }
        return nullptr;
    }
    for (QAction *item : FSingles) {
        if (item && item->shortcuts().contains(key))
            return item;
    }
    return nullptr;
}

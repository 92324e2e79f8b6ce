#include "shell/ui/host/uDeferredMenuItems.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Each deferred menu's waiting items, found by their menu without a look through its children
// (a menu's items are its children too).
QHash<const QMenu *, TDeferredMenuItems *> &deferredMenus()
{
    static QHash<const QMenu *, TDeferredMenuItems *> menus;
    return menus;
}

} // namespace

TDeferredMenuItems::TDeferredMenuItems(QMenu *menu) : QObject(menu), FMenu(menu)
{
    deferredMenus().insert(menu, this);
    // Connected before anyone else's look at the menu's items as it opens.
    connect(menu, &QMenu::aboutToShow, this, &TDeferredMenuItems::place);
}

TDeferredMenuItems::~TDeferredMenuItems()
{
    deferredMenus().remove(FMenu);
}

TDeferredMenuItems *TDeferredMenuItems::of(const QMenu *menu)
{
    return deferredMenus().value(menu);
}

void TDeferredMenuItems::Defer(QMenu *menu, QMenu *holder)
{
    TDeferredMenuItems *waiting = of(menu);
    if (!waiting)
        waiting = new TDeferredMenuItems(menu);
    if (holder)
        connect(holder, &QMenu::aboutToShow, waiting, &TDeferredMenuItems::place,
                Qt::UniqueConnection);
}

void TDeferredMenuItems::Defer(QMenu *menu, QToolBar *toolbar)
{
    Defer(menu);
    connect(toolbar, &QToolBar::visibilityChanged, of(menu), [menu](bool visible) {
        if (visible)
            of(menu)->place();
    });
}

void TDeferredMenuItems::add(QMenu *menu, QAction *item)
{
    InsertItems(menu, nullptr, {item});
}

void TDeferredMenuItems::place()
{
    if (FWaiting.isEmpty())
        return;
    QList<QAction *> items;
    items.reserve(FWaiting.size());
    for (const QPointer<QAction> &item : std::as_const(FWaiting)) {
        if (item)
            items.append(item);
    }
    FWaiting.clear();
    FMenu->addActions(items);
}

void TDeferredMenuItems::Place(QMenu *menu)
{
    if (TDeferredMenuItems *waiting = of(menu))
        waiting->place();
}

QAction *TDeferredMenuItems::AddItem(QMenu *menu, const QString &caption)
{
    auto *item = new QAction(caption, menu);
    add(menu, item);
    return item;
}

void TDeferredMenuItems::AddItem(QMenu *menu, QAction *item)
{
    add(menu, item);
}

QMenu *TDeferredMenuItems::AddSubmenu(QMenu *menu, const QString &caption)
{
    return InsertSubmenu(menu, nullptr, caption);
}

QAction *TDeferredMenuItems::AddSeparator(QMenu *menu)
{
    return InsertSeparator(menu, nullptr);
}

void TDeferredMenuItems::InsertItem(QMenu *menu, QAction *before, QAction *item)
{
    InsertItems(menu, before, {item});
}

void TDeferredMenuItems::InsertItems(QMenu *menu, QAction *before, const QList<QAction *> &items)
{
    TDeferredMenuItems *waiting = of(menu);
    if (!waiting) {
        menu->insertActions(before, items);
        return;
    }
    qsizetype at = -1;
    if (before) {
        // Items deleted while waiting leave no gaps behind: a list made anew each time before
        // the same item (the projects) would grow with each.
        waiting->FWaiting.removeIf([](const QPointer<QAction> &item) { return item.isNull(); });
        at = waiting->FWaiting.indexOf(before);
        // Placed items come before the waiting ones: those placed before a placed one keep the
        // order.
        if (at < 0 && menu->actions().contains(before)) {
            menu->insertActions(before, items);
            return;
        }
    }
    if (at < 0)
        at = waiting->FWaiting.size();
    waiting->FWaiting.insert(at, items.size(), nullptr);
    for (QAction *item : items) {
        waiting->FWaiting[at++] = item;
        // A submenu waiting here is placed beside this menu at its full size.
        if (QMenu *submenu = item->menu())
            Defer(submenu, menu);
    }
}

QAction *TDeferredMenuItems::InsertItem(QMenu *menu, QAction *before, const QString &caption)
{
    auto *item = new QAction(caption, menu);
    InsertItem(menu, before, item);
    return item;
}

QMenu *TDeferredMenuItems::InsertSubmenu(QMenu *menu, QAction *before, const QString &caption)
{
    auto *submenu = new QMenu(caption, menu);
    Defer(submenu, menu);
    InsertItem(menu, before, submenu->menuAction());
    return submenu;
}

QAction *TDeferredMenuItems::InsertSeparator(QMenu *menu, QAction *before)
{
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    InsertItem(menu, before, separator);
    return separator;
}

QList<QAction *> TDeferredMenuItems::Items(const QMenu *menu)
{
    QList<QAction *> items = menu->actions();
    if (const TDeferredMenuItems *waiting = of(menu)) {
        for (const QPointer<QAction> &item : waiting->FWaiting) {
            if (item)
                items.append(item);
        }
    }
    return items;
}

QMenu *TDeferredMenuItems::Holder(const QAction *item)
{
    if (!item)
        return nullptr;
    for (QObject *widget : item->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(widget))
            return menu;
    }
    for (const TDeferredMenuItems *waiting : std::as_const(deferredMenus())) {
        for (const QPointer<QAction> &waitingItem : waiting->FWaiting) {
            if (waitingItem == item)
                return waiting->FMenu;
        }
    }
    return nullptr;
}

void TDeferredMenuItems::HoldKeys(QMenuBar *bar)
{
    if (!bar)
        return;
    for (QAction *title : bar->actions()) {
        if (const QMenu *menu = title->menu())
            holdKeys(bar->window(), menu, false, 0);
    }
}

void TDeferredMenuItems::holdKeys(QWidget *window, const QMenu *menu, bool waiting, int depth)
{
    // Deeper than any menu of ours: a menu that holds itself somewhere below.
    if (depth > 16)
        return;
    const auto hold = [&](QAction *item, bool itemWaits) {
        // Only the contexts whose keys work alike through the window and through the menu bar.
        const Qt::ShortcutContext context = item->shortcutContext();
        if (itemWaits && !item->shortcut().isEmpty() &&
            (context == Qt::WindowShortcut || context == Qt::ApplicationShortcut) &&
            !item->associatedObjects().contains(window))
            window->addAction(item);
        if (const QMenu *submenu = item->menu())
            holdKeys(window, submenu, itemWaits, depth + 1);
    };
    for (QAction *item : menu->actions())
        hold(item, waiting);
    if (const TDeferredMenuItems *deferred = of(menu)) {
        for (const QPointer<QAction> &item : deferred->FWaiting) {
            if (item)
                hold(item, true);
        }
    }
}

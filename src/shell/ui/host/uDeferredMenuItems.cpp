#include "shell/ui/host/uDeferredMenuItems.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

TDeferredMenuItems::TDeferredMenuItems(QMenu *menu) : QObject(menu), FMenu(menu)
{
    // Connected before anyone else's look at the menu's items as it opens.
    connect(menu, &QMenu::aboutToShow, this, &TDeferredMenuItems::place);
}

TDeferredMenuItems *TDeferredMenuItems::of(const QMenu *menu)
{
    return menu->findChild<TDeferredMenuItems *>(QString(), Qt::FindDirectChildrenOnly);
}

void TDeferredMenuItems::Defer(QMenu *menu, QMenu *holder)
{
    TDeferredMenuItems *waiting = of(menu);
    if (!waiting)
        waiting = new TDeferredMenuItems(menu);
    if (holder)
        connect(holder, &QMenu::aboutToShow, waiting, &TDeferredMenuItems::place);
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
    if (TDeferredMenuItems *waiting = of(menu))
        waiting->FWaiting.append(item);
    else
        menu->addAction(item);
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

QAction *TDeferredMenuItems::AddItem(QMenu *menu, const QString &caption)
{
    auto *item = new QAction(caption, menu);
    add(menu, item);
    return item;
}

QMenu *TDeferredMenuItems::AddSubmenu(QMenu *menu, const QString &caption)
{
    auto *submenu = new QMenu(caption, menu);
    add(menu, submenu->menuAction());
    Defer(submenu, menu);
    return submenu;
}

void TDeferredMenuItems::AddSeparator(QMenu *menu)
{
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    add(menu, separator);
}

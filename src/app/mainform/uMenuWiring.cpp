#include "app/mainform/uMenuWiring.h"

#include <QAction>
#include <QActionEvent>
#include <QChildEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QWidgetAction>

TMenuWiring::TMenuWiring(QObject *parent) : QObject(parent) {}

void TMenuWiring::Defer(QMenu *menu)
{
    // A menu shown by the desktop (a global menu bar) is kept in step item by item.
    if (!menu || FHeld.contains(menu) || menu->platformMenu())
        return;
    FHeld.insert(menu, {});
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { takeIn(menu); });
    connect(menu, &QObject::destroyed, this, [this, menu] {
        FHeld.remove(menu);
        FCandidates.remove(menu);
    });
}

void TMenuWiring::WatchChildren(QWidget *parent)
{
    if (!parent || FParents.contains(parent))
        return;
    FParents.insert(parent);
    parent->installEventFilter(this);
    connect(parent, &QObject::destroyed, this, [this, parent] { FParents.remove(parent); });
}

bool TMenuWiring::Pending(const QMenu *menu) const
{
    const auto held = FHeld.constFind(menu);
    return held != FHeld.cend() && !held->isEmpty();
}

bool TMenuWiring::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType() && (FHeld.contains(watched) || FParents.contains(watched))) {
            FCandidates.insert(child);
            child->installEventFilter(this);
        }
        return false;
    }
    if (type != QEvent::ActionAdded && type != QEvent::ActionChanged &&
        type != QEvent::ActionRemoved && type != QEvent::Show)
        return false;
    if (type == QEvent::ActionAdded && FCandidates.remove(watched)) {
        if (auto *made = qobject_cast<QMenu *>(watched)) {
            Defer(made);
        } else {
            watched->removeEventFilter(this);
            return false;
        }
    }
    // Only menus are held: the object is looked up before it is taken for one.
    const auto held = FHeld.find(watched);
    if (held == FHeld.end())
        return false;
    auto *menu = static_cast<QMenu *>(watched);
    if (type == QEvent::Show) {
        takeIn(menu);
        return false;
    }
    QAction *action = static_cast<QActionEvent *>(event)->action();
    switch (type) {
    case QEvent::ActionAdded:
        // A widget item is made part of the menu at once, as its widget is moved into it.
        if (qobject_cast<QWidgetAction *>(action))
            return false;
        held->append(action);
        // Last: making room for the submenu may move the entry `held` points at.
        if (auto *submenu = action->menu())
            Defer(submenu);
        break;
    case QEvent::ActionChanged:
        // The menu only marks its items to be measured again, for any item.
        break;
    default:
        if (held->removeAll(action) == 0)
            return false;
        break;
    }
    itemsChanged(menu);
    return true;
}

void TMenuWiring::itemsChanged(QMenu *menu)
{
    // The menu measures its items again when next asked: a menu opening a submenu asks where the
    // submenu's first item lies before the submenu shows.
    const bool collapsible = menu->separatorsCollapsible();
    menu->setSeparatorsCollapsible(!collapsible);
    menu->setSeparatorsCollapsible(collapsible);
}

void TMenuWiring::takeIn(QMenu *menu)
{
    const auto held = FHeld.find(menu);
    if (held == FHeld.end())
        return;
    const QList<QAction *> items = *held;
    // From here on the menu's events reach it as they come.
    FHeld.erase(held);
    menu->removeEventFilter(this);
    disconnect(menu, nullptr, this, nullptr);
    const QList<QAction *> actions = menu->actions();
    for (qsizetype at = 0; at < actions.size(); ++at) {
        if (!items.contains(actions.at(at)))
            continue;
        QActionEvent added(QEvent::ActionAdded, actions.at(at), actions.value(at + 1));
        QCoreApplication::sendEvent(menu, &added);
    }
}

#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

class QAction;
class QMenu;
class QWidget;

// Qt takes in each item added to a menu at once: it wires the item to the menu for clicks and
// hovering, two connections looked up by signature. Most of the main window's menus are never
// opened in a session, so a deferred menu holds its items (they are in its list, found by name,
// and their keys work, since a key reaches an item through the menus that hold it) and has them
// taken in the first time it is about to show. A submenu added to a deferred menu or made inside
// it is deferred too, and so is a menu made inside a watched widget (a toolbar's drop-down menus).
// Until then the menu does not report the triggering of its items (its triggered() signal): keep
// menus whose signals are listened to out of here.
class TMenuWiring : public QObject
{
public:
    explicit TMenuWiring(QObject *parent);

    // Defers taking in the items added to `menu` from now on.
    void Defer(QMenu *menu);
    // Defers the menus made inside `parent` from now on.
    void WatchChildren(QWidget *parent);
    // True while `menu` holds items not taken in yet.
    bool Pending(const QMenu *menu) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeIn(QMenu *menu);
    static void itemsChanged(QMenu *menu);

    // The deferred menus, each with its items not taken in yet (an item deleted leaves its menus
    // first, so none held is gone).
    QHash<const QObject *, QList<QAction *>> FHeld;
    QSet<const QObject *> FParents;
    // Widgets made inside a deferred menu or a watched widget: a child joins its parent while it
    // is being made, so whether it is a menu is known at its first item.
    QSet<const QObject *> FCandidates;
};

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QToolBar;

// A menu that takes its items in when it is first opened, or when the menu holding it is: a menu
// connects itself to each item it holds (by signature, the slow way), and the insert menus hold
// some three hundred items that most sessions never open. Each item is made at once, as a child
// of its menu, so that name lookups, the command binder and the command states reach it from the
// start; only its place in the menu waits. Items keep the order they were added in; a deferred
// menu takes all its items through here.
class TDeferredMenuItems : public QObject
{
    Q_OBJECT

public:
    // Defers the menu's items; `holder`, the menu that holds this one, opening places them too,
    // so that the menu has its size when it is placed beside its holder.
    static void Defer(QMenu *menu, QMenu *holder = nullptr);
    // Defers the items of a toolbar's drop-down menu: they are placed when the toolbar is shown
    // (most toolbars start hidden), or the menu is opened.
    static void Defer(QMenu *menu, QToolBar *toolbar);

    // An item at the end of the menu: deferred for a deferred menu, else added at once.
    static QAction *AddItem(QMenu *menu, const QString &caption);
    // A submenu at the end of the menu, its own items deferred.
    static QMenu *AddSubmenu(QMenu *menu, const QString &caption);
    static void AddSeparator(QMenu *menu);

private:
    explicit TDeferredMenuItems(QMenu *menu);
    static TDeferredMenuItems *of(const QMenu *menu);
    static void add(QMenu *menu, QAction *item);
    void place();

    QMenu *FMenu;
    QList<QPointer<QAction>> FWaiting;
};

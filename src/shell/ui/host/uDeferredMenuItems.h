#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

// A menu that takes its items in when it is first opened, or when the menu holding it is: a menu
// connects itself to each item it holds (by signature, the slow way), and the main window's menus
// hold well over a thousand items that most sessions never open. Each item is made at once, as a
// child of its menu, so that name lookups, the command binder and the command states reach it
// from the start; only its place in the menu waits. Items keep the order they were added or
// inserted in; a deferred menu takes all its items through here, and whoever reads its items
// before it opened reads them through Items().
class TDeferredMenuItems : public QObject
{
    Q_OBJECT

public:
    ~TDeferredMenuItems() override;

    // Defers the menu's items; `holder`, the menu that holds this one, opening places them too,
    // so that the menu has its size when it is placed beside its holder.
    static void Defer(QMenu *menu, QMenu *holder = nullptr);
    // Defers the items of a toolbar's drop-down menu: they are placed when the toolbar is shown
    // (most toolbars start hidden), or the menu is opened.
    static void Defer(QMenu *menu, QToolBar *toolbar);

    // An item at the end of the menu: deferred for a deferred menu, else added at once. A
    // submenu's item joining a deferred menu has its own items deferred with it.
    static QAction *AddItem(QMenu *menu, const QString &caption);
    static void AddItem(QMenu *menu, QAction *item);
    // A submenu at the end of the menu, its own items deferred.
    static QMenu *AddSubmenu(QMenu *menu, const QString &caption);
    static QAction *AddSeparator(QMenu *menu);
    // An item before `before`, waiting or placed (at the end when it is null or not the menu's).
    static void InsertItem(QMenu *menu, QAction *before, QAction *item);
    static void InsertItems(QMenu *menu, QAction *before, const QList<QAction *> &items);
    static QAction *InsertItem(QMenu *menu, QAction *before, const QString &caption);
    static QMenu *InsertSubmenu(QMenu *menu, QAction *before, const QString &caption);
    static QAction *InsertSeparator(QMenu *menu, QAction *before);

    // The menu's items in their order, those placed and those still waiting.
    static QList<QAction *> Items(const QMenu *menu);
    // A menu that holds the item, or will when it opens; null when none does.
    static QMenu *Holder(const QAction *item);
    // Places the menu's waiting items now, as opening it does.
    static void Place(QMenu *menu);

    // A key works through the widgets that show its item. The menu bar's window takes each item
    // that holds a key while it waits in one of the bar's menus (or in a submenu still waiting
    // there itself), so that every key works from the start, before its menu was ever opened.
    // Called whenever the items' keys were given.
    static void HoldKeys(QMenuBar *bar);

private:
    explicit TDeferredMenuItems(QMenu *menu);
    static TDeferredMenuItems *of(const QMenu *menu);
    static void add(QMenu *menu, QAction *item);
    static void holdKeys(QWidget *window, const QMenu *menu, bool waiting, int depth);
    void place();

    QMenu *FMenu;
    QList<QPointer<QAction>> FWaiting;
};

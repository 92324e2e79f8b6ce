#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QAction;
class QWidget;

// Puts keys on the main window's items so that every key reaches exactly one action. Qt fires
// neither of two actions that hold the same key, so a key wanted by several items is held by one
// route action on the window instead; the items show the key in their menus, and the route
// passes the key on to the first of them that is enabled and visible.
class TShortcutRouter : public QObject
{
    Q_OBJECT

public:
    explicit TShortcutRouter(QWidget *window);

    // Items in priority order, each with the key it should have (empty: none).
    void Apply(const QList<QPair<QAction *, QKeySequence>> &items);

    // The action that holds the key for several items, or null.
    QAction *RouteFor(const QKeySequence &key) const;
    // The item a press of the key would reach now, or null.
    QAction *Target(const QKeySequence &key) const;

    // The item's caption without any key shown after a tab.
    static QString BaseCaption(const QAction *item);
    // How many times keys were applied: what was learnt of the window's keys before holds while
    // this stays the same.
    int Applied() const { return FApplied; }

private:
    void clearRoutes();

    QWidget *FWindow;
    int FApplied = 0;
    QList<QAction *> FRoutes;
    QList<QPair<QKeySequence, QList<QPointer<QAction>>>> FGroups;
    QList<QPointer<QAction>> FSingles;
};

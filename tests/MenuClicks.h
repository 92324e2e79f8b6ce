#pragma once

#include "shell/ui/host/uDeferredMenuItems.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// Choosing a main window's menu item as a user does: the menu bar's menu, then each submenu, then
// the item, each clicked with the mouse.

// The menus holding an item, from the menu bar's menu down to the item's own (a menu takes its
// items in when it opens).
inline QList<QMenu *> menuPath(const QMainWindow *window, QAction *item)
{
    QList<QMenu *> path;
    for (QAction *at = item; at && !window->menuBar()->actions().contains(at);) {
        QMenu *holder = TDeferredMenuItems::Holder(at);
        if (!holder)
            break;
        path.prepend(holder);
        at = holder->menuAction();
    }
    return path;
}

// Clicks through the menus to the item. Fails (the caller returns on QTest::currentTestFailed)
// when the item is in no menu of the menu bar or a menu does not open.
inline void chooseMenuItem(QMainWindow *window, QAction *item)
{
    QVERIFY(item);
    const QList<QMenu *> path = menuPath(window, item);
    QVERIFY2(!path.isEmpty() && window->menuBar()->actions().contains(path.first()->menuAction()),
             qPrintable(item->objectName()));
    QTest::mouseClick(window->menuBar(), Qt::LeftButton, {},
                      window->menuBar()->actionGeometry(path.first()->menuAction()).center());
    for (qsizetype level = 0; level < path.size(); ++level) {
        QMenu *menu = path.at(level);
        QTRY_VERIFY(menu->isVisible());
        QAction *next = level + 1 < path.size() ? path.at(level + 1)->menuAction() : item;
        QVERIFY2(menu->actions().contains(next), qPrintable(next->objectName()));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(next).center());
    }
    QTRY_VERIFY(!path.first()->isVisible());
}

/*
 * Puts off making a toolbar's buttons until it is first shown. While FDeferring is set,
 * actionEvent keeps added actions in FHeld instead of passing them to QToolBar. The first
 * setVisible(true) runs makeButtons before the base class shows the bar; it ends the deferring for
 * good and replays an ActionAdded event for each held action.
 */
#include "app/mainform/uMainToolbar.h"

#include <QAction>
#include <QActionEvent>
#include <QWidgetAction>

#include <utility>

TMainToolbar::TMainToolbar(const QString &title, QWidget *parent) : QToolBar(title, parent) {}

void TMainToolbar::setVisible(bool visible)
{
    if (visible)
        makeButtons();
    QToolBar::setVisible(visible);
}

void TMainToolbar::actionEvent(QActionEvent *event)
{
    if (FDeferring) {
        QAction *action = event->action();
        switch (event->type()) {
        case QEvent::ActionAdded:
            if (!qobject_cast<QWidgetAction *>(action)) {
                FHeld.append(action);
                return;
            }
            break;
        case QEvent::ActionChanged:
            // A held action has no button to update yet; the button takes the action's current
            // state when it is made.
            if (FHeld.contains(action))
                return;
            break;
        case QEvent::ActionRemoved:
            if (FHeld.removeAll(action) > 0)
                return;
            break;
        default:
            break;
        }
    }
    QToolBar::actionEvent(event);
}

void TMainToolbar::makeButtons()
{
    if (!FDeferring)
        return;
    FDeferring = false;
    const QList<QAction *> held = std::exchange(FHeld, {});
    if (held.isEmpty())
        return;
    // From the last: the item each one goes before has its place already.
    const QList<QAction *> items = actions();
    for (qsizetype at = items.size() - 1; at >= 0; --at) {
        if (!held.contains(items.at(at)))
            continue;
        // With A, B and C held, C goes in before null, which means at the end, then B before C and
        // A before B.
        QActionEvent added(QEvent::ActionAdded, items.at(at), items.value(at + 1));
        QToolBar::actionEvent(&added);
    }
}

/*
 * Keeps two tool buttons and their drop-down menus in step with the lists of a history manager.
 * Both the manager's MenusRebuilt signal and the attaching of a button lead to rebuildMenus, which
 * refills the menus from the current lists. Clicks and menu choices go straight to the manager, so
 * only the button pointers are kept here.
 */
#include "codeintel/ui/uWebJumpHistoryButtons.h"

#include "codeintel/WebJumpHistoryManager.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

TWebJumpHistoryButtons::TWebJumpHistoryButtons(TWebJumpHistoryManager *manager, QObject *parent)
    : QObject(parent), FManager(manager)
{
    connect(FManager, &TWebJumpHistoryManager::MenusRebuilt, this,
            &TWebJumpHistoryButtons::rebuildMenus);
}

void TWebJumpHistoryButtons::SetBackButton(QToolButton *button)
{
    Q_ASSERT(button);
    FBackButton = button;
    bind(button, true);
}

void TWebJumpHistoryButtons::SetForwardButton(QToolButton *button)
{
    Q_ASSERT(button);
    FForwardButton = button;
    bind(button, false);
}

void TWebJumpHistoryButtons::bind(QToolButton *button, bool back)
{
    // Drops all receivers of this button's clicked signal, also those of an earlier bind, so
    // attaching a button twice still steps once per click.
    disconnect(button, &QToolButton::clicked, nullptr, nullptr);
    connect(button, &QToolButton::clicked, FManager,
            back ? &TWebJumpHistoryManager::BackButtonClick
                 : &TWebJumpHistoryManager::ForwardButtonClick);
    if (!button->menu())
        button->setMenu(new QMenu(button));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    rebuildMenus();
}

void TWebJumpHistoryButtons::rebuildMenus()
{
    const auto fill = [this](QToolButton *button, const QList<TWebJumpHistoryManagerItem> &list,
                             void (TWebJumpHistoryManager::*itemClick)(int)) {
        // While only one of the two buttons is attached, the other pointer is still null.
        if (!button)
            return;
        QMenu *menu = button->menu();
        // Rebuilt also from an entry's own click: the old entries go once it has returned.
        for (QAction *old : menu->actions()) {
            menu->removeAction(old);
            old->deleteLater();
        }
        // Newest first; each entry knows its index in the list.
        for (int index = int(list.size()) - 1; index >= 0; --index) {
            QAction *entry = menu->addAction(list.at(index).Caption());
            entry->setData(index);
            // The lambda keeps index by value, since the loop variable moves on: with three places
            // the entries carry 2, 1 and 0 from the top.
            connect(entry, &QAction::triggered, FManager,
                    [this, itemClick, index] { (FManager->*itemClick)(index); });
        }
        button->setEnabled(!list.isEmpty());
    };
    fill(FBackButton, FManager->BackList(), &TWebJumpHistoryManager::BackItemClick);
    fill(FForwardButton, FManager->ForwardList(), &TWebJumpHistoryManager::ForwardItemClick);
}

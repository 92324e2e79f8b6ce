#include "app/mainform/uWindowMnemonics.h"

#include "app/mainform/uShortcutRouter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <utility>

TWindowMnemonics::TWindowMnemonics(QWidget *mainWindow, const TShortcutRouter *router)
    : QObject(mainWindow), FMainWindow(mainWindow), FRouter(router)
{
    qApp->installEventFilter(this);
}

bool TWindowMnemonics::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyPress) {
        // The press that follows an Alt key taken for a control or a command, or for nothing.
        if (key->key() != FPendingKey)
            return false;
        if (std::exchange(FSwallowed, false))
            return true;
        if (!FPending && !FPendingCommand)
            return false;
        if (QAction *command = std::exchange(FPendingCommand, nullptr))
            command->trigger();
        else
            choose(std::exchange(FPending, nullptr));
        return true;
    }
    FPending = nullptr;
    FPendingCommand = nullptr;
    FSwallowed = false;
    if (key->modifiers() != Qt::AltModifier || key->key() >= Qt::Key_Escape)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *window = widget ? widget->window() : nullptr;
    // Floating panels and menus keep the keys as they are; a modal window already holds every
    // key for itself.
    if (!window || qobject_cast<QDockWidget *>(window) || window->windowType() == Qt::Popup ||
        QApplication::activeModalWidget())
        return false;
    QAction *command = nullptr;
    QWidget *control = nullptr;
    const QKeySequence sequence(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    if (window == FMainWindow)
        command = commandOverMenuTitle(sequence);
    else
        control = controlFor(window, key->key());
    if (!command && !control) {
        // Another window's letter whose control is off or hidden, or one that only a menu
        // title of the main window underlines: nothing happens (Qt would open the main window's
        // menu, or find two owners for the key and take neither).
        if (window == FMainWindow || (!namesControl(window, sequence) && !namesMenuTitle(sequence)))
            return false;
        key->accept();
        FPendingKey = key->key();
        FSwallowed = true;
        return true;
    }
    // Taken as a key of the focused control: no shortcut runs, and the press comes here.
    key->accept();
    FPendingCommand = command;
    FPending = control;
    FPendingKey = key->key();
    return true;
}

QWidget *TWindowMnemonics::controlFor(QWidget *window, int key)
{
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    QWidget *first = nullptr;
    QWidget *afterFocus = nullptr;
    bool focusSeen = false;
    const QWidget *focus = QApplication::focusWidget();
    const auto consider = [&](QWidget *owner, const QString &text, QWidget *control) {
        if (!control || owner->window() != window || !owner->isVisible() || !owner->isEnabled() ||
            QKeySequence::mnemonic(text) != wanted)
            return;
        if (!first)
            first = control;
        if (focusSeen && !afterFocus)
            afterFocus = control;
        if (control == focus || control->isAncestorOf(focus))
            focusSeen = true;
    };
    // The window's own controls, looked at only for an Alt key while such a window is active.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (auto *button = qobject_cast<QAbstractButton *>(child))
            consider(button, button->text(), button);
        else if (auto *label = qobject_cast<QLabel *>(child))
            consider(label, label->text(), label->buddy());
    }
    return afterFocus ? afterFocus : first;
}

bool TWindowMnemonics::namesControl(QWidget *window, const QKeySequence &key)
{
    for (QWidget *child : window->findChildren<QWidget *>()) {
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(child))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(child))
            text = label->text();
        if (!text.isEmpty() && QKeySequence::mnemonic(text) == key)
            return true;
    }
    return false;
}

bool TWindowMnemonics::namesMenuTitle(const QKeySequence &key) const
{
    auto *mainWindow = qobject_cast<QMainWindow *>(FMainWindow);
    QMenuBar *bar = mainWindow ? mainWindow->menuBar() : nullptr;
    if (!bar)
        return false;
    const QList<QAction *> titles = bar->actions();
    return std::any_of(titles.cbegin(), titles.cend(), [&key](const QAction *title) {
        return QKeySequence::mnemonic(title->text()) == key;
    });
}

void TWindowMnemonics::choose(QWidget *control)
{
    if (!control)
        return;
    control->setFocus(Qt::ShortcutFocusReason);
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->click();
}

QAction *TWindowMnemonics::commandOverMenuTitle(const QKeySequence &key) const
{
    auto *mainWindow = qobject_cast<QMainWindow *>(FMainWindow);
    QMenuBar *bar = mainWindow ? mainWindow->menuBar() : nullptr;
    if (!bar || !bar->isVisible())
        return nullptr;
    const QList<QAction *> titles = bar->actions();
    if (std::none_of(titles.cbegin(), titles.cend(), [&key](const QAction *title) {
            return title->isVisible() && title->isEnabled() &&
                   QKeySequence::mnemonic(title->text()) == key;
        }))
        return nullptr;
    if (QAction *command = FRouter ? FRouter->Target(key) : nullptr)
        return command->isEnabled() ? command : nullptr;
    // A command that holds its key itself, outside the router's items: looked for once until the
    // keys are applied again.
    const int applied = FRouter ? FRouter->Applied() : 0;
    if (applied != FHoldersApplied) {
        FHolders.clear();
        FHoldersApplied = applied;
    }
    const int code = key[0].toCombined();
    auto held = FHolders.find(code);
    if (held == FHolders.end() || (*held && !(*held)->shortcuts().contains(key))) {
        QAction *holder = nullptr;
        const QList<QAction *> commands = FMainWindow->findChildren<QAction *>();
        for (QAction *command : commands) {
            if (command->shortcuts().contains(key) && !titles.contains(command)) {
                holder = command;
                break;
            }
        }
        held = FHolders.insert(code, holder);
    }
    QAction *command = *held;
    return command && command->isEnabled() ? command : nullptr;
}

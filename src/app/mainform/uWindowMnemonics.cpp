#include "app/mainform/uWindowMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QWidget>

#include <utility>

TWindowMnemonics::TWindowMnemonics(QWidget *mainWindow)
    : QObject(mainWindow), FMainWindow(mainWindow)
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
        // The press that follows an Alt key taken for a control.
        if (!FPending || key->key() != FPendingKey)
            return false;
        choose(std::exchange(FPending, nullptr));
        return true;
    }
    FPending = nullptr;
    if (key->modifiers() != Qt::AltModifier || key->key() >= Qt::Key_Escape)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *window = widget ? widget->window() : nullptr;
    // The main window, its floating panels and menus keep the keys as they are; a modal window
    // already holds every key for itself.
    if (!window || window == FMainWindow || qobject_cast<QDockWidget *>(window) ||
        window->windowType() == Qt::Popup || QApplication::activeModalWidget())
        return false;
    QWidget *control = controlFor(window, key->key());
    if (!control)
        return false;
    // Taken as a key of the focused control: no shortcut runs, and the press comes here.
    key->accept();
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

void TWindowMnemonics::choose(QWidget *control)
{
    if (!control)
        return;
    control->setFocus(Qt::ShortcutFocusReason);
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->click();
}

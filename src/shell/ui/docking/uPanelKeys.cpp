/*
 * Decides whether a pressed key belongs to the control that has the focus. Claim stores a widget's
 * keys on the widget itself, as a dynamic property, and Owns climbs from the focused widget to its
 * window, comparing the key with what it finds on the way. Item views need no claim for their
 * usual keys, which are recognised from the event.
 */
#include "shell/ui/docking/uPanelKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kClaimedKeys[] = "tarveloPanelKeys";

// The key pressed, the keypad's Enter as the main one.
QKeySequence pressedKey(const QKeyEvent &key)
{
    return QKeySequence(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
}

// What a list or tree view does with keys of its own (Enter opens or edits the current item).
bool viewKey(const QAbstractItemView &view, const QKeyEvent &key, const QKeySequence &pressed)
{
    if (key.matches(QKeySequence::SelectAll) || key.matches(QKeySequence::Copy))
        return true;
    // F2 belongs to the view only while its edit triggers let that key start editing; a read-only
    // list leaves it to others.
    if (pressed == QKeySequence(Qt::Key_F2))
        return view.editTriggers() & QAbstractItemView::EditKeyPressed;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace

void TPanelKeys::Claim(QWidget *widget, const QList<QKeySequence> &keys)
{
    // A second claim on the same widget replaces the first list rather than adding to it.
    if (widget)
        widget->setProperty(kClaimedKeys, QVariant::fromValue(keys));
}

bool TPanelKeys::Owns(const QWidget *focus, const QKeyEvent &key)
{
    if (!focus || key.key() == 0 || key.key() == Qt::Key_unknown)
        return false;
    const QKeySequence pressed = pressedKey(key);
    // The window itself is still examined before the climb ends, so a claim on a floating panel
    // counts, but one on that panel's parent does not.
    for (const QWidget *w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant claimed = w->property(kClaimedKeys);
        if (claimed.isValid() && claimed.value<QList<QKeySequence>>().contains(pressed))
            return true;
        // A view's own keys, its viewport's focus included.
        const auto *view = qobject_cast<const QAbstractItemView *>(w);
        if (view && viewKey(*view, key, pressed))
            return true;
    }
    return false;
}

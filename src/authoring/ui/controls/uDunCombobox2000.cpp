/*
 * Gives a combo box a flat look that turns into a sunken frame with a raised button while it is
 * "hot". Mouse, focus and edit field events update flags and ask for a repaint; Hot() combines
 * them, and paintFrame draws accordingly. With the flat look off, painting is left to QComboBox.
 * Disabling a flat box swaps its palette for the parent's colour, and enabling it puts the former
 * state back.
 */
#include "authoring/ui/controls/uDunCombobox2000.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

// The button width is taken once from the application style's scroll bar, so a later change of
// style does not alter it.
TDunCustomComboBox2000::TDunCustomComboBox2000(QWidget *parent)
    : QComboBox(parent),
      FButtonWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2)
{
    setAttribute(Qt::WA_Hover);
}

void TDunCustomComboBox2000::SetFlat(bool flat)
{
    if (FFlat == flat)
        return;
    FFlat = flat;
    update();
}

void TDunCustomComboBox2000::childEvent(QChildEvent *event)
{
    QComboBox::childEvent(event);
    // The edit field of an editable box takes the focus and the mouse; the frame follows both.
    if (event->added() || event->polished())
        if (auto *edit = qobject_cast<QLineEdit *>(event->child()))
            edit->installEventFilter(this);
}

// A disabled box is not hot, whatever the flags say. The edit field is asked separately because it
// can hold the focus in place of the box.
bool TDunCustomComboBox2000::Hot() const
{
    if (!isEnabled())
        return false;
    if (FMouseInside || underMouse() || hasFocus())
        return true;
    return lineEdit() && lineEdit()->hasFocus();
}

QRect TDunCustomComboBox2000::ButtonRect() const
{
    return QRect(width() - FButtonWidth, 0, FButtonWidth, height());
}

void TDunCustomComboBox2000::paintEvent(QPaintEvent *event)
{
    if (!FFlat)
        return QComboBox::paintEvent(event);
    QStylePainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    // An editable box shows its text through its edit field, so the label is drawn just for the
    // other kind.
    if (!isEditable()) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // For a width of 100 and a button width of 18, the label spans x 3 to 77 and so stays
        // clear of the button.
        option.rect = rect().adjusted(3, 0, -FButtonWidth - 4, 0);
        option.frame = false;
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
    paintFrame(painter);
}

void TDunCustomComboBox2000::paintFrame(QPainter &painter)
{
    const QPalette &pal = palette();
    // A one-pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
    // height, hence the shrinking by 1.
    QRect border = rect().adjusted(0, 0, -1, -1);
    if (Hot()) {
        // A sunken edge: dark above and left, light below and right.
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(border.topLeft(), border.topRight());
        painter.drawLine(border.topLeft(), border.bottomLeft());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(border.bottomLeft(), border.bottomRight());
        painter.drawLine(border.topRight(), border.bottomRight());
    } else {
        painter.setPen(pal.color(QPalette::Button));
        painter.drawRect(border);
    }
    // Two more rings follow, each one pixel further in: one in the button colour, one in the field
    // colour.
    border.adjust(1, 1, -1, -1);
    painter.setPen(pal.color(QPalette::Button));
    painter.drawRect(border);
    border.adjust(1, 1, -1, -1);
    painter.setPen(pal.color(QPalette::Base));
    painter.drawRect(border);

    // Drawn after the rings, and inset by 2 above, below and at the right so that it does not
    // cover the outer ones.
    QRect button = ButtonRect().adjusted(0, 2, -2, -2);
    if (Hot()) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = button;
        option.state |= FButtonPressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    } else {
        painter.fillRect(button.adjusted(1, 1, -1, -1), pal.brush(QPalette::Button));
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

void TDunCustomComboBox2000::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // Setting the palette in enabledChanged raises a palette change, not another EnabledChange, so
    // this does not call itself again.
    if (event->type() == QEvent::EnabledChange && FFlat)
        enabledChanged();
}

void TDunCustomComboBox2000::enabledChanged()
{
    if (!isEnabled()) {
        // Without this check a second call while disabled would save the parent's colour as the
        // box's own palette.
        if (FParentColored)
            return;
        // Must be read before setPalette below, which sets this attribute itself.
        FSavedOwnPalette = testAttribute(Qt::WA_SetPalette);
        FSavedPalette = palette();
        FParentColored = true;
        QPalette pal = palette();
        const QColor parentColor = parentWidget()
                                       ? parentWidget()->palette().color(QPalette::Window)
                                       : QApplication::palette().color(QPalette::Window);
        // These include the roles that paintEvent and paintFrame fill with, so field and button
        // blend into the parent.
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
            pal.setColor(role, parentColor);
        setPalette(pal);
        return;
    }
    if (!FParentColored)
        return;
    FParentColored = false;
    // A box that had no palette of its own gets an empty one and loses the attribute, so it
    // inherits from its parent again instead of being fixed to a copy of the old colours.
    setPalette(FSavedOwnPalette ? FSavedPalette : QPalette());
    if (!FSavedOwnPalette)
        setAttribute(Qt::WA_SetPalette, false);
}

void TDunCustomComboBox2000::enterEvent(QEnterEvent *event)
{
    QComboBox::enterEvent(event);
    // Repaints only when the flag really changes.
    if (isEnabled() && !FMouseInside) {
        FMouseInside = true;
        update();
    }
}

void TDunCustomComboBox2000::leaveEvent(QEvent *event)
{
    QComboBox::leaveEvent(event);
    if (isEnabled() && FMouseInside) {
        FMouseInside = false;
        update();
    }
}

// Focus is part of Hot(), so gaining or losing it changes the frame and needs a repaint.
void TDunCustomComboBox2000::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    update();
}

void TDunCustomComboBox2000::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    update();
}

bool TDunCustomComboBox2000::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        // Entering the edit field also means being inside the box. Its Leave is not handled, since
        // the mouse may just have moved on to the button; leaveEvent of the box clears the flag.
        case QEvent::Enter:
            if (isEnabled() && !FMouseInside) {
                FMouseInside = true;
                update();
            }
            break;
        default:
            break;
        }
    }
    // The event is passed on, so the edit field still works as usual.
    return QComboBox::eventFilter(watched, event);
}

void TDunCustomComboBox2000::mousePressEvent(QMouseEvent *event)
{
    // The flag is set before the base class handles the press, so the button is already marked as
    // sunken when that handling begins.
    if (ButtonRect().contains(event->position().toPoint())) {
        FButtonPressed = true;
        FPressStarted = true;
        update();
    }
    QComboBox::mousePressEvent(event);
}

void TDunCustomComboBox2000::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging off the button raises it again, and moving back does not sink it here.
    if (FPressStarted && FButtonPressed && !ButtonRect().contains(event->position().toPoint())) {
        FButtonPressed = false;
        update();
    }
    QComboBox::mouseMoveEvent(event);
}

void TDunCustomComboBox2000::mouseReleaseEvent(QMouseEvent *event)
{
    // The button is raised wherever the mouse is released.
    if (FButtonPressed) {
        FButtonPressed = false;
        update();
    }
    QComboBox::mouseReleaseEvent(event);
}

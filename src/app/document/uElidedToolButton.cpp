#include "app/document/uElidedToolButton.h"

#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolButton>

TElidedToolButton::TElidedToolButton(QWidget *parent) : QToolButton(parent) {}

void TElidedToolButton::SetCaption(const QString &caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    // A button not shown yet is measured when it is: its width is not known before.
    if (!isVisible())
        return;
    updateText();
    updateGeometry();
}

QSize TElidedToolButton::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    if (minimumWidth() > 0)
        size.setWidth(minimumWidth());
    return size;
}

void TElidedToolButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    updateText();
}

void TElidedToolButton::showEvent(QShowEvent *event)
{
    updateText();
    QToolButton::showEvent(event);
}

void TElidedToolButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FElidedWidth = -1;
        if (isVisible())
            updateText();
    }
}

void TElidedToolButton::updateText()
{
    // Each showing and resizing asks again: the same caption at the same width fits as it did.
    if (FCaption == FElidedCaption && width() == FElidedWidth)
        return;
    FElidedCaption = FCaption;
    FElidedWidth = width();
    // The room the style leaves for the text: the button's width less its frame and the arrow of
    // its menu, as measured on a button with no text at all.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    const int chrome =
        style()->sizeFromContents(QStyle::CT_ToolButton, &option, QSize(0, 0), this).width() +
        (menu() ? style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this) : 0);
    QString plain = FCaption;
    plain.replace(QLatin1String("&&"), QLatin1String("&"));
    const QString shown =
        fontMetrics().elidedText(plain, Qt::ElideRight, qMax(0, width() - chrome));
    QString text = shown;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (QToolButton::text() != text)
        setText(text);
}

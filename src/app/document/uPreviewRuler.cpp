/*
 * Paints a pixel scale beside a browser view with plain QPainter calls. The orientation given at
 * construction picks the size policy, the size hint and the axis paintEvent walks along.
 * TickLength decides how long the mark at a position is, and a mark of full thickness is also the
 * signal to write the number there.
 */
#include "app/document/uPreviewRuler.h"

#include <QPainter>

TPreviewRuler::TPreviewRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), FOrientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

int TPreviewRuler::TickLength(int position)
{
    if (position <= 0 || position % 10 != 0)
        return 0;
    // The hundreds are tested before the fifties, because a multiple of 100 is a multiple of 50
    // too. With Thickness 18, position 200 gives 18, 150 gives 9 and 130 gives 18 / 4 = 4.
    if (position % 100 == 0)
        return Thickness;
    return position % 50 == 0 ? Thickness / 2 : Thickness / 4;
}

QSize TPreviewRuler::sizeHint() const
{
    return FOrientation == Qt::Horizontal ? QSize(200, Thickness) : QSize(Thickness, 200);
}

QSize TPreviewRuler::minimumSizeHint() const
{
    return QSize(Thickness, Thickness);
}

void TPreviewRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool horizontal = FOrientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    QFont small = font();
    small.setPixelSize(8);
    painter.setFont(small);
    painter.setPen(palette().color(QPalette::ButtonText));
    // The edge next to the browser.
    if (horizontal)
        painter.drawLine(0, Thickness - 1, length, Thickness - 1);
    else
        painter.drawLine(Thickness - 1, 0, Thickness - 1, length);
    for (int at = 10; at < length; at += 10) {
        const int tick = TickLength(at);
        if (horizontal)
            painter.drawLine(at, Thickness - tick, at, Thickness - 1);
        else
            painter.drawLine(Thickness - tick, at, Thickness - 1, at);
        if (tick == Thickness) {
            const QString count = QString::number(at);
            if (horizontal) {
                painter.drawText(at + 2, 8, count);
            } else {
                // Moving the origin to the tick and turning by 90 degrees makes the number read
                // downwards. Without save and restore the shifts and turns would add up from one
                // number to the next.
                painter.save();
                painter.translate(8, at + 2);
                painter.rotate(90);
                painter.drawText(0, 0, count);
                painter.restore();
            }
        }
    }
}

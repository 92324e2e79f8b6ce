/*
 * Draws a moving block whose position a 30 ms timer advances. Start rewinds it and sets the timer
 * going; each tick moves the offset and asks for a repaint.
 */
#include "shell/ui/TGradientBar.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int GradientWidth = 50;
constexpr int Step = 4;
} // namespace

TGradientBar::TGradientBar(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_offset += Step;
        // The offset is the block's right edge: at width 200 it reaches 248, then 252 exceeds 250
        // and wraps to 0, hidden at the left.
        if (m_offset > width() + GradientWidth)
            m_offset = 0;
        update();
    });
}

void TGradientBar::Start()
{
    m_offset = 0;
    m_timer->start();
}

bool TGradientBar::IsRunning() const
{
    return m_timer->isActive();
}

void TGradientBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QColor navy(0x00, 0x00, 0x80);
    p.fillRect(QRect(m_offset - GradientWidth, 0, GradientWidth, height()), navy);
    p.setPen(palette().mid().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

/*
 * Paints a fixed-size start-up window by hand, with no child widgets: a vertical gradient, a large
 * title and two small lines at the bottom. It places itself once, in the constructor, and closes
 * from changeEvent.
 */
#include "app/mainform/dlgSplash.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TSplash::TSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(441, 242);
    // On a 1920 by 1080 screen at the origin this is (959, 539) less (220, 120), so the corner
    // goes to (739, 419).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplash::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        close();
}

void TSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x2b, 0x4a, 0x7a));
    gradient.setColorAt(1, QColor(0x10, 0x20, 0x3a));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(24);
    font.setBold(true);
    painter.setFont(font);
    // Cutting 40 pixels off the bottom lifts the centred title by 20.
    painter.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter,
                     QStringLiteral("Tarvelo 2008"));
    font.setPointSize(9);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(rect().adjusted(12, 0, -12, -12), Qt::AlignBottom | Qt::AlignLeft,
                     tr("Version %1").arg(QCoreApplication::applicationVersion()));
    painter.drawText(rect().adjusted(12, 0, -12, -12), Qt::AlignBottom | Qt::AlignRight,
                     QStringLiteral("Korvadel"));
}

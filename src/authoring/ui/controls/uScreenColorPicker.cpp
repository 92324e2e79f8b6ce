/*
 * Lets the user pick a colour from a still picture of the screen. Pick takes the picture, shows it
 * in a full-screen modal dialog and turns the dialog's result into a colour or nothing. While the
 * dialog runs, mouse moves repaint a colour sample beside the cursor, and both the sample and the
 * final click read the picture through ColorAt.
 */
#include "authoring/ui/controls/uScreenColorPicker.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

QImage TScreenColorPicker::grabScreen()
{
    // No screen may be found under the cursor; the primary one is then used, and without that the
    // null image tells Pick that there is nothing to show.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    return screen->grabWindow(0).toImage();
}

TScreenColorPicker::TScreenColorPicker(const QImage &screen, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FScreen(screen)
{
    setObjectName(QStringLiteral("DeskPickerButton"));
    setCursor(Qt::CrossCursor);
    // Without tracking, moves would arrive only with a button held and the sample would not follow
    // the cursor.
    setMouseTracking(true);
}

std::optional<QColor> TScreenColorPicker::Pick(QWidget *parent)
{
    // Taken before the dialog exists, so the dialog is not in its own picture.
    const QImage screen = grabScreen();
    if (screen.isNull() || screen.width() <= 0 || screen.height() <= 0) {
        QMessageBox::information(parent, tr("Select"),
                                 tr("This desktop does not let the program read the colours of "
                                    "the screen, so no colour can be picked from it."));
        return std::nullopt;
    }
    TScreenColorPicker picker(screen, parent);
    picker.setGeometry(QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->geometry()
                           : QRect(QPoint(0, 0), screen.deviceIndependentSize().toSize()));
    picker.setWindowState(Qt::WindowFullScreen);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.Picked();
}

QColor TScreenColorPicker::ColorAt(QPoint point) const
{
    if (width() <= 0 || height() <= 0)
        return QColor();
    // Window points are scaled to picture pixels, as the two sizes can differ: in a 1920 wide
    // window over a 3840 wide picture, x = 100 reads pixel 200. The clamp keeps points outside the
    // window on the picture's edge, since pixelColor needs a valid position.
    const int x = std::clamp(point.x() * FScreen.width() / width(), 0, FScreen.width() - 1);
    const int y = std::clamp(point.y() * FScreen.height() / height(), 0, FScreen.height() - 1);
    return FScreen.pixelColor(x, y);
}

void TScreenColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), FScreen);
    // The position starts at (-1, -1), so no sample is drawn before the first mouse move.
    if (!rect().contains(FMouse))
        return;
    // A sample of the colour under the cross with its text, beside the cursor.
    const QColor color = ColorAt(FMouse);
    const QRect sample(FMouse + QPoint(16, 16), QSize(96, 24));
    painter.fillRect(sample, color);
    painter.setPen(color.lightness() > 128 ? Qt::black : Qt::white);
    // An outline drawn with a one pixel pen reaches one pixel past the rectangle's right and
    // bottom, so it is shrunk to stay on the filled area.
    painter.drawRect(sample.adjusted(0, 0, -1, -1));
    painter.drawText(sample, Qt::AlignCenter, color.name().toUpper());
}

void TScreenColorPicker::mousePressEvent(QMouseEvent *event)
{
    // A press of another button cancels, as Escape does.
    if (event->button() != Qt::LeftButton)
        return reject();
    // Stored before accept ends the dialog's loop, as Pick reads it right after.
    FPicked = ColorAt(event->position().toPoint());
    accept();
}

void TScreenColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    FMouse = event->position().toPoint();
    update();
}

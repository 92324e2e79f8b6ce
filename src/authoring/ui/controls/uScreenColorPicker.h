#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>

#include <optional>

// Picks a colour from anywhere on the screen: the screen is taken as a picture and shown over
// everything with a cross cursor; a click returns the colour of that pixel and Escape cancels.
// Where the desktop gives no pixels (a Wayland session without a screenshot portal, a window
// system without a screen) the user is told so and nothing is picked.
class TScreenColorPicker : public QDialog
{
    Q_OBJECT

public:
    explicit TScreenColorPicker(const QImage &screen, QWidget *parent = nullptr);

    // Runs the picker: the colour clicked, or nothing when cancelled or without pixels.
    static std::optional<QColor> Pick(QWidget *parent);

    QColor Picked() const { return FPicked; }
    // The colour of the picture's pixel under a point of this window.
    QColor ColorAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Takes the picture of the screen under the mouse (a null image when the platform gives
    // none).
    static QImage grabScreen();

    QImage FScreen;
    QColor FPicked;
    QPoint FMouse{-1, -1};
};

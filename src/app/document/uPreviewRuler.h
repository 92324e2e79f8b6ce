#pragma once

#include <QWidget>

// A ruler along the embedded browser: a tick every 10 pixels, a longer one every 50 and the
// count every 100, from the browser's left (top) edge.
class TPreviewRuler : public QWidget
{
    Q_OBJECT

public:
    TPreviewRuler(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation Orientation() const { return FOrientation; }
    // The ruler's thickness in pixels.
    static constexpr int Thickness = 18;
    // Length in pixels of the tick at a position (0 for none).
    static int TickLength(int position);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation FOrientation;
};

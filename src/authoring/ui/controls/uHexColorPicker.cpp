/*
 * Lays out, paints and hit-tests a honeycomb of colours. The constructor works out each cell's
 * centre and colour once; painting, CellAt and the mark all use that list with the same hexagon
 * shape, so what is drawn is also what is hit. A press or a drag goes through pick, which selects
 * the cell's colour and then emits ColorChanged.
 */
#include "authoring/ui/controls/uHexColorPicker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// Cells from the middle to the rim, the cell radius and the greys beneath.
constexpr int kRings = 6;
constexpr double kRadius = 9.0;
constexpr int kGreys = 13;
const double kRoot3 = std::sqrt(3.0);

QPolygonF hexagon(QPointF center, double radius)
{
    QPolygonF polygon;
    for (int corner = 0; corner < 6; ++corner) {
        // Corners lie at -30, 30, 90 degrees and so on, so a hexagon stands on a point: it is root
        // 3 radii wide and 2 radii high, and rows lie 1.5 radii apart.
        const double angle = std::numbers::pi / 180.0 * (60.0 * corner - 30.0);
        polygon << center + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return polygon;
}

// The colour of the cell `ring` rings out from the middle at the angle of its centre.
QColor ringColor(int ring, QPointF offset)
{
    if (ring == 0)
        return Qt::white;
    // The y axis points down on screen, so it is turned round to make hues run anticlockwise from
    // red at the right. atan2 gives -0.5 to 0.5 of a turn; negative values are moved up by one.
    double hue = std::atan2(-offset.y(), offset.x()) / (2 * std::numbers::pi);
    if (hue < 0)
        hue += 1.0;
    const int lightRings = kRings - 2;
    // Rings 1 to 4 gain saturation at full brightness, ring 2 having 0.5. Rings 5 and 6 stay
    // saturated and darken to 0.75 and 0.5.
    if (ring <= lightRings)
        return QColor::fromHsvF(float(hue), float(ring) / lightRings, 1.0f).toRgb();
    return QColor::fromHsvF(float(hue), 1.0f, ring == kRings - 1 ? 0.75f : 0.5f).toRgb();
}

} // namespace

THexColorPicker::THexColorPicker(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Places the leftmost cell's edge at x = 0 and the top cell's point at y = 0.
    const QPointF middle(kRadius * kRoot3 * (kRings + 0.5), kRadius * (1.5 * kRings + 1));
    for (int r = -kRings; r <= kRings; ++r) {
        for (int q = -kRings; q <= kRings; ++q) {
            const int s = -q - r;
            // With q + r + s = 0 the largest of the three sizes is the distance from the middle.
            // For q = 2, r = 1, s is -3 and the ring is 3; q = r = 6 gives 12 and is dropped,
            // which cuts the loops' rhombus down to a hexagon.
            const int ring = std::max({std::abs(q), std::abs(r), std::abs(s)});
            if (ring > kRings)
                continue;
            const QPointF offset(kRadius * kRoot3 * (q + r / 2.0), kRadius * 1.5 * r);
            FCells.append({middle + offset, ringColor(ring, offset)});
        }
    }
    const double greyTop = middle.y() + kRadius * (1.5 * kRings + 2.5);
    const double greyLeft = middle.x() - kRadius * kRoot3 * (kGreys - 1) / 2.0;
    for (int i = 0; i < kGreys; ++i) {
        // Runs from white to black: 255, then 234 (255 / 12 is cut to 21), down to 0.
        const int level = 255 - i * 255 / (kGreys - 1);
        FCells.append(
            {QPointF(greyLeft + i * kRadius * kRoot3, greyTop), QColor(level, level, level)});
    }
    // Cells have fixed places and do not scale, so a smaller widget would cut some off.
    setMinimumSize(sizeHint());
}

QSize THexColorPicker::sizeHint() const
{
    return QSize(int(kRadius * kRoot3 * (2 * kRings + 1.5)) + 2,
                 int(kRadius * (3 * kRings + 6)) + 2);
}

void THexColorPicker::SetSelectedColor(const QColor &color)
{
    FSelected = color;
    // Stays -1 when no cell has the colour; the colour is still kept, only without a mark.
    FMarked = -1;
    for (int i = 0; i < FCells.size(); ++i)
        if (FCells.at(i).Color.rgb() == color.rgb())
            FMarked = i;
    update();
}

int THexColorPicker::CellAt(QPoint point) const
{
    for (int i = 0; i < FCells.size(); ++i)
        if (hexagon(FCells.at(i).Center, kRadius).containsPoint(point, Qt::OddEvenFill))
            return i;
    return -1;
}

QString THexColorPicker::HintText(const QColor &color)
{
    return tr("Red: %1\nGreen: %2\nBlue: %3\nHex: %4")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.name().toUpper());
}

void THexColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Window));
    for (const TCell &cell : std::as_const(FCells)) {
        painter.setBrush(cell.Color);
        painter.drawPolygon(hexagon(cell.Center, kRadius));
    }
    if (FMarked < 0)
        return;
    // Drawn after the cells so that no neighbour covers it. The black and the white outline
    // together show up on light and dark colours alike.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolygon(hexagon(FCells.at(FMarked).Center, kRadius - 1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPolygon(hexagon(FCells.at(FMarked).Center, kRadius - 2.5));
}

void THexColorPicker::pick(QPoint point)
{
    const int cell = CellAt(point);
    if (cell < 0)
        return;
    SetSelectedColor(FCells.at(cell).Color);
    // Emitted here and not in SetSelectedColor, so a receiver may set the colour back without
    // starting a loop.
    emit ColorChanged(FSelected);
}

void THexColorPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pick(event->position().toPoint());
}

void THexColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton)
        pick(point);
    const int cell = CellAt(point);
    setToolTip(cell < 0 ? QString() : HintText(FCells.at(cell).Color));
}

#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>

// A honeycomb of colour cells: white in the middle, the hues around it growing more saturated
// and then darker towards the rim, and a row of greys beneath. Clicking or dragging over a cell
// selects its colour; the hint names the red, green and blue values of the cell under the mouse.
class THexColorPicker : public QWidget
{
    Q_OBJECT

public:
    explicit THexColorPicker(QWidget *parent = nullptr);

    QColor SelectedColor() const { return FSelected; }
    // Selects the colour without a change signal; a cell of that colour is marked.
    void SetSelectedColor(const QColor &color);

    int CellCount() const { return int(FCells.size()); }
    QColor CellColor(int cell) const { return FCells.at(cell).Color; }
    QPoint CellCenter(int cell) const { return FCells.at(cell).Center.toPoint(); }
    // The cell under the point, or -1.
    int CellAt(QPoint point) const;
    // The hint text of a colour.
    static QString HintText(const QColor &color);

    QSize sizeHint() const override;

signals:
    // The user picked a cell.
    void ColorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct TCell
    {
        QPointF Center;
        QColor Color;
    };
    void pick(QPoint point);

    QList<TCell> FCells;
    QColor FSelected = Qt::black;
    int FMarked = -1;
};

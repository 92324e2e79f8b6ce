#pragma once

#include <QColor>
#include <QWidget>

class QGridLayout;

// The colour palette of the Format toolbar's Colors drop-down: a grid of swatches holding the
// current colour (black at start). Changed is emitted when the user picks a swatch and whenever
// the colour is set from code.
class THTMLColorPalette : public QWidget
{
    Q_OBJECT

public:
    explicit THTMLColorPalette(QWidget *parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor &color);
    // The swatches' colours, row by row.
    static const QList<QColor> &Swatches();
    // The swatches are made when the palette is first measured or shown (its drop-down first
    // opens), not with the window that holds it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Changed();
    // A swatch was clicked (after Changed).
    void Picked();

protected:
    bool event(QEvent *event) override;

private:
    void makeSwatches() const;

    QColor FColor = Qt::black;
    mutable bool FSwatchesMade = false;
};

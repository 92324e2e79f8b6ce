/*
 * Shows a fixed table of colours as a grid of buttons and holds the chosen one. The constructor
 * only lays down an empty grid; a size request or the show event, whichever comes first, fills it
 * through makeSwatches. A click goes through SetColor, so receivers hear Changed and then Picked,
 * while a colour set from code gives Changed alone.
 */
#include "authoring/ui/controls/uHTMLColorPalette.h"

#include "authoring/ui/controls/uColorDialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QToolButton>

namespace {

constexpr int kColumns = 8;

} // namespace

const QList<QColor> &THTMLColorPalette::Swatches()
{
    static const char *const names[] = {
        "#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
        "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
        "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#969696",
        "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
        "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF"};
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<QColor> colors = [] {
        QList<QColor> list;
        for (const char *name : names)
            list << QColor::fromString(QLatin1String(name));
        return list;
    }();
    return colors;
}

THTMLColorPalette::THTMLColorPalette(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HTMLColorPalette"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
}

QSize THTMLColorPalette::sizeHint() const
{
    // The buttons must exist before the base class asks the layout for its size, or the palette
    // would be measured as an empty grid.
    makeSwatches();
    return QWidget::sizeHint();
}

QSize THTMLColorPalette::minimumSizeHint() const
{
    makeSwatches();
    return QWidget::minimumSizeHint();
}

bool THTMLColorPalette::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        makeSwatches();
    return QWidget::event(event);
}

void THTMLColorPalette::makeSwatches() const
{
    if (FSwatchesMade)
        return;
    // Set before the buttons are added, so that a size request arriving meanwhile cannot fill the
    // grid twice.
    FSwatchesMade = true;
    // The size hints are const but have to add child widgets, hence the cast. The layout is the
    // grid that the constructor installed.
    auto *self = const_cast<THTMLColorPalette *>(this);
    auto *grid = static_cast<QGridLayout *>(self->layout());
    const QList<QColor> &colors = Swatches();
    for (int i = 0; i < colors.size(); ++i) {
        auto *swatch = new QToolButton;
        const QColor color = colors.at(i);
        swatch->setObjectName(QStringLiteral("Swatch") + ColorText(color).mid(1));
        swatch->setToolTip(ColorText(color));
        swatch->setFixedSize(18, 18);
        swatch->setAutoRaise(true);
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid "
                                             "#808080; }")
                                  .arg(color.name()));
        // The colour is captured by value because the loop variable is gone by the time of the
        // click.
        connect(swatch, &QToolButton::clicked, self, [self, color] {
            self->SetColor(color);
            emit self->Picked();
        });
        // The grid gives the button its parent and so its owner. Swatch 10 lands in row 1, column
        // 2.
        grid->addWidget(swatch, i / kColumns, i % kColumns);
    }
}

void THTMLColorPalette::SetColor(const QColor &color)
{
    // There is no test for an unchanged colour, so picking the current swatch again is also
    // reported.
    FColor = color;
    emit Changed();
}

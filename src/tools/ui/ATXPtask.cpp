/*
 * Draws a one-line caption with a rule under it and reports left clicks. The setters store a value
 * and schedule a repaint; painting reads the fields afresh and also sets the height from the
 * current font, so a font change takes effect without any stored metrics. Caption and font changes
 * also tell the layout that the size hint is out of date.
 */
#include "tools/ui/ATXPtask.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString kMetricText = QStringLiteral("^_");

} // namespace

TXPSectionLabel::TXPSectionLabel(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    FCaption = name;
    FColor = palette().color(QPalette::Button);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setGeometry(0, 0, 116, 19);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TXPSectionLabel::SetCaption(const QString &caption)
{
    FCaption = caption;
    updateGeometry();
    update();
}

void TXPSectionLabel::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    update();
}

void TXPSectionLabel::SetColor(const QColor &color)
{
    FColor = color;
    update();
}

void TXPSectionLabel::SetLine(const QColor &color)
{
    FLine = color;
    update();
}

void TXPSectionLabel::SetLineDraw(bool draw)
{
    FLineDraw = draw;
    update();
}

int TXPSectionLabel::CaptionHeight() const
{
    return QFontMetrics(font()).height() + 2;
}

QSize TXPSectionLabel::sizeHint() const
{
    // The height matches the one paintEvent enforces; if the two differed, the layout and the
    // painting would keep resizing the label against each other.
    return {QFontMetrics(font()).horizontalAdvance(FCaption) + 4, CaptionHeight()};
}

void TXPSectionLabel::paintEvent(QPaintEvent *)
{
    const int textHeight = QFontMetrics(font()).height();
    if (height() != textHeight + 2)
        resize(width(), textHeight + 2);
    QPainter painter(this);
    const QRect r = rect();
    if (!FTransparent)
        painter.fillRect(r, FColor);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Integer halves, as the caption is centred on the label's own height.
    const int y = height() / 2 - textHeight / 2 - 1;
    // With a text height of 17 the label is 19 high and y is 9 - 8 - 1 = 0: the text takes rows 0
    // to 16 and the line row 18.
    painter.drawText(QRect(0, y, r.width(), textHeight), Qt::AlignLeft | Qt::AlignTop, FCaption);
    if (FLineDraw) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(FLine, 1, Qt::SolidLine));
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
}

void TXPSectionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void TXPSectionLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

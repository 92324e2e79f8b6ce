/*
 * Fills a list widget with the system's font families and paints its rows through a private
 * delegate. The delegate asks the list for the outline test, the glyph and the own-font setting at
 * paint time, so the list keeps nothing but the family name per item. Each option setter stores
 * its flag and then calls Refill, which rebuilds the whole list through fill and afterwards takes
 * out the families that the outline-only flag bars.
 */
#include "authoring/ui/controls/uDunFontListBox2000.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kItemHeight = 16;
constexpr int kGlyphSize = 12;

// Plots the points of an axis-parallel line from `from` up to, not including, `to`.
void plotLine(QPainter &painter, QPoint from, QPoint to)
{
    // Each part is -1, 0 or 1, so the loop ends only if the line is level, upright or an exact
    // diagonal. From (7, 0) to (7, 3) the step is (0, 1) and rows 0, 1 and 2 are plotted; equal
    // ends plot nothing.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from; p != to; p += step)
        painter.drawPoint(p);
}

// The letter T with its origin at (x, y).
void drawLetterT(QPainter &painter, int x, int y)
{
    plotLine(painter, {x, y}, {x + 7, y});
    plotLine(painter, {x + 7, y}, {x + 7, y + 3});
    plotLine(painter, {x, y}, {x, y + 3});
    plotLine(painter, {x + 1, y}, {x + 1, y + 1});
    plotLine(painter, {x + 6, y}, {x + 6, y + 1});
    plotLine(painter, {x + 3, y}, {x + 3, y + 8});
    plotLine(painter, {x + 4, y}, {x + 4, y + 8});
    plotLine(painter, {x + 1, y + 8}, {x + 6, y + 8});
}

// Draws an entry: the glyph 2 pixels in from the top left corner and the name 16 pixels from the
// left edge for an outline font, the name at the left edge otherwise.
class TFontItemDelegate : public QStyledItemDelegate
{
public:
    TFontItemDelegate(TDunFontListBox2000 *list) : QStyledItemDelegate(list), FList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QString name = index.data().toString();
        const bool selected = option.state & QStyle::State_Selected;
        const QBrush brush = option.palette.brush(selected ? QPalette::Highlight : QPalette::Base);
        // The view uses one painter for its rows, so the font and pen set here must not leak into
        // the next row.
        painter->save();
        painter->fillRect(option.rect, brush);
        int textLeft = option.rect.left();
        if (TDunFontListBox2000::IsTrueType(name)) {
            painter->drawPixmap(option.rect.topLeft() + QPoint(2, 2),
                                TDunFontListBox2000::Glyph(brush.color()));
            textLeft += kItemHeight;
        }
        if (FList->UseItemFont())
            painter->setFont(QFont(name));
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect textRect(textLeft, option.rect.top(), option.rect.right() - textLeft,
                             option.rect.height());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, name);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A row is at least 16 pixels high, which leaves room for the 12 pixel glyph and its 2
        // pixel offset.
        size.setHeight(std::max(kItemHeight, option.fontMetrics.height()));
        return size;
    }

private:
    TDunFontListBox2000 *FList;
};

} // namespace

TDunFontListBox2000::TDunFontListBox2000(QWidget *parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    setItemDelegate(new TFontItemDelegate(this));
    // The signal is named with its class because this class has a method of the same name that
    // hides it.
    connect(this, &QListWidget::itemClicked, this, &TDunFontListBox2000::itemClicked);
    fill();
}

void TDunFontListBox2000::SetTTonly(bool only)
{
    FTTonly = only;
    Refill();
}

void TDunFontListBox2000::SetUseItemFont(bool use)
{
    FUseItemFont = use;
    Refill();
}

void TDunFontListBox2000::Refill()
{
    fill();
    if (FTTonly) {
        // Runs from the end so that taking out a row does not shift the rows still to be checked.
        // takeItem hands over ownership, hence the delete.
        for (int i = count() - 1; i >= 0; --i)
            if (!IsTrueType(item(i)->text()))
                delete takeItem(i);
    }
    if (currentItem())
        setToolTip(currentItem()->text());
    if (count() > 0)
        setCurrentRow(0);
}

void TDunFontListBox2000::fill()
{
    QStringList families = QFontDatabase::families();
    families.removeAll(QStringLiteral("Default"));
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    clear();
    addItems(families);
    // Without items currentItem() is null, so the hint below could not be read from it.
    if (count() == 0)
        return;
    setCurrentRow(count() - 1);
    setToolTip(currentItem()->text());
    setCurrentRow(0);
}

bool TDunFontListBox2000::IsTrueType(const QString &family)
{
    return QFontDatabase::isSmoothlyScalable(family);
}

QPixmap TDunFontListBox2000::Glyph(const QColor &background)
{
    QPixmap glyph(kGlyphSize, kGlyphSize);
    // The pixmap is opaque: it takes the row's own background, so a selected row needs a glyph
    // made with the highlight colour.
    glyph.fill(background);
    QPainter painter(&glyph);
    painter.setPen(QColor(128, 128, 128));
    drawLetterT(painter, 0, 0);
    painter.setPen(Qt::black);
    // The black letter overlaps the grey one and so is drawn last. A letter is 8 pixels wide and 9
    // high, so from (4, 3) it ends at (11, 11), the last pixel of the 12 x 12 glyph.
    drawLetterT(painter, 4, 3);
    return glyph;
}

void TDunFontListBox2000::itemClicked()
{
    if (currentItem())
        setToolTip(currentItem()->text());
}

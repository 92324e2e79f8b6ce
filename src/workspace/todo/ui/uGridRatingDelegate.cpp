/*
 * Draws a number as a row of filled and hollow stars: 4 gives four filled and two hollow.
 */
#include "workspace/todo/ui/uGridRatingDelegate.h"

void TGridRatingDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const int rating = qBound(0, index.data(Qt::EditRole).toString().toInt(), MaxRating);
    QStyleOptionViewItem stars = option;
    initStyleOption(&stars, index);
    stars.text = QString(rating, QChar(0x2605)) + QString(MaxRating - rating, QChar(0x2606));
    // With an empty index the base class finds no display text to put in place of the stars.
    QStyledItemDelegate::paint(painter, stars, QModelIndex());
}

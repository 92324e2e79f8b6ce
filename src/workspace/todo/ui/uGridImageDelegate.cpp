#include "workspace/todo/ui/uGridImageDelegate.h"

#include <QPainter>

TGridImageDelegate::TGridImageDelegate(const QIcon &image, QObject *parent)
    : QStyledItemDelegate(parent), FImage(image)
{}

void TGridImageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The cell as any other (the mark has no text), then the mark.
    QStyledItemDelegate::paint(painter, option, index);
    const int side = qMin(16, qMin(option.rect.width(), option.rect.height()) - 2);
    if (side <= 0)
        return;
    QRect target(0, 0, side, side);
    target.moveCenter(option.rect.center());
    FImage.paint(painter, target);
}

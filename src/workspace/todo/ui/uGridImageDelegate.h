#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// The Delete column of the todo and bug grids: the delete mark, centred; not edited.
class TGridImageDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TGridImageDelegate(const QIcon &image, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QIcon FImage;
};

#pragma once

#include "workspace/todo/ui/uGridSpinDelegate.h"

// A rating column of the todo and bug grids: 0 to 6, drawn as stars.
class TGridRatingDelegate : public TGridSpinDelegate
{
    Q_OBJECT

public:
    static constexpr int MaxRating = 6;

    explicit TGridRatingDelegate(QObject *parent = nullptr)
        : TGridSpinDelegate(0, MaxRating, parent)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

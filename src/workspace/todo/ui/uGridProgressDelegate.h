#pragma once

#include "workspace/todo/ui/uGridSpinDelegate.h"

// A progress column of the todo and bug grids: percent, drawn as a bar with its number.
class TGridProgressDelegate : public TGridSpinDelegate
{
    Q_OBJECT

public:
    explicit TGridProgressDelegate(QObject *parent = nullptr) : TGridSpinDelegate(0, 100, parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

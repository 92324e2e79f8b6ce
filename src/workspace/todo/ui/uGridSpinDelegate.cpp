/*
 * Edits a number kept as text with a spin box limited to the range given at construction.
 */
#include "workspace/todo/ui/uGridSpinDelegate.h"

#include <QSpinBox>

TGridSpinDelegate::TGridSpinDelegate(int minimum, int maximum, QObject *parent)
    : QStyledItemDelegate(parent), FMinimum(minimum), FMaximum(maximum)
{}

QWidget *TGridSpinDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &) const
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(FMinimum, FMaximum);
    spin->setFrame(false);
    return spin;
}

void TGridSpinDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Text that is not a number reads as 0, and the spin box pulls a value outside its range to
    // the nearest limit.
    static_cast<QSpinBox *>(editor)->setValue(index.data(Qt::EditRole).toString().toInt());
}

void TGridSpinDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    auto *spin = static_cast<QSpinBox *>(editor);
    // Takes in typed digits the spin box has not yet turned into its value.
    spin->interpretText();
    model->setData(index, QString::number(spin->value()));
}

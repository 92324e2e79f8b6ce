#pragma once

#include <QStyledItemDelegate>

// A numeric column of the todo and bug grids, edited with a spin box over a range.
class TGridSpinDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TGridSpinDelegate(int minimum, int maximum, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    int FMinimum;
    int FMaximum;
};

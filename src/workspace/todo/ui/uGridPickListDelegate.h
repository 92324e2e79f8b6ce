#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// A pick-list column of the todo and bug grids: one of the column's items, chosen from a list.
class TGridPickListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TGridPickListDelegate(const QStringList &items, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    QStringList FItems;
};

#pragma once

#include <QStyledItemDelegate>

// A date column of the todo and bug grids: the text d-m-yyyy, edited with a date box.
class TGridDateDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The dates' text form: day, month and year without leading zeros, joined by "-".
    static QString DateText(const QDate &date);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

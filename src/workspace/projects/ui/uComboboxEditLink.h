#pragma once

#include <QStyledItemDelegate>

class QTreeWidget;

// The cell editor of the filter tree's "Kind" and "Match method" columns: a drop-down list of
// the names, opened with the row's current value. Enter ends the editing, Esc cancels it, Up and
// Down (list closed, no modifier) end it and move to the row above or below. A value that
// differs from the row's is stored and marks the row changed.
class TComboboxEditLink : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The roles the filter tree keeps a row's values under.
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int MethodRole = Qt::UserRole + 2;
    static constexpr int ChangedRole = Qt::UserRole + 3;
    static constexpr int KindColumn = 1;
    static constexpr int MethodColumn = 2;

    explicit TComboboxEditLink(QTreeWidget *tree);

    // The names shown in the column, in value order.
    static QStringList KindNames();
    static QStringList MethodNames();

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *FTree;
};

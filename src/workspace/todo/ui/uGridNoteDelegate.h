#pragma once

#include <QStyledItemDelegate>

// A notes column of the todo and bug grids: text of several lines, edited in the cell with a
// "..." button that hands the text to a pop-up editor. A cell whose text has several lines is
// edited only there.
class TGridNoteDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text an editor of this delegate holds, and puts a new one into it.
    static QString EditorText(QWidget *editor);
    static void SetEditorText(QWidget *editor, const QString &text);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

signals:
    // The "..." button was clicked, with the cell and its editor's current text.
    void OnButtonClick(const QModelIndex &index, QWidget *editor, const QString &text);
};

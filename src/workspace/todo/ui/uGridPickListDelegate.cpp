/*
 * Edits a cell with a combo box filled from a fixed list, and stores the chosen caption as the
 * cell's text.
 */
#include "workspace/todo/ui/uGridPickListDelegate.h"

#include <QComboBox>

TGridPickListDelegate::TGridPickListDelegate(const QStringList &items, QObject *parent)
    : QStyledItemDelegate(parent), FItems(items)
{}

QWidget *TGridPickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->addItems(FItems);
    combo->setFrame(false);
    return combo;
}

void TGridPickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // A value from elsewhere (an edited file) stays choosable as it is.
    if (!text.isEmpty() && combo->findText(text) < 0)
        combo->insertItem(0, text);
    // Index -1 leaves the combo without a choice, so its current text is empty and an empty cell
    // closed untouched is written back empty instead of taking the first item.
    combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
}

void TGridPickListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText());
}

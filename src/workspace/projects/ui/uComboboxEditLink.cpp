/*
 * Edits two columns of a tree through drop-down lists while a row's values live, as list indexes,
 * in data roles of its column 0. The edited cell holds only the matching text, so loading reads
 * the role and storing writes both role and text. Keys are caught by an event filter set on each
 * list, which commits, closes and moves by itself. Other columns fall through to the base
 * delegate.
 */
#include "workspace/projects/ui/uComboboxEditLink.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeWidget>

TComboboxEditLink::TComboboxEditLink(QTreeWidget *tree) : QStyledItemDelegate(tree), FTree(tree) {}

QStringList TComboboxEditLink::KindNames()
{
    // The position in this list is the stored value: "Project List" is stored as 2. Changing the
    // order changes what stored rows mean.
    return {tr("None"), tr("Definitions Parser"), tr("Project List"), tr("Both")};
}

QStringList TComboboxEditLink::MethodNames()
{
    return {tr("Pattern (*, ?)"), tr("RegExpr")};
}

QWidget *TComboboxEditLink::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    if (index.column() != KindColumn && index.column() != MethodColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->addItems(index.column() == KindColumn ? KindNames() : MethodNames());
    combo->installEventFilter(const_cast<TComboboxEditLink *>(this));
    // Editing begins with the list dropped down.
    QTimer::singleShot(0, combo, [combo] {
        // The zero timer runs once control is back in the event loop, after the view has had its
        // chance to show the editor. With combo as its context, the call is dropped if the editor
        // is deleted first.
        if (combo->isVisible())
            combo->showPopup();
    });
    return combo;
}

void TComboboxEditLink::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return QStyledItemDelegate::setEditorData(editor, index);
    const int role = index.column() == KindColumn ? KindRole : MethodRole;
    // A row without the role gives 0, the first entry.
    combo->setCurrentIndex(index.siblingAtColumn(0).data(role).toInt());
}

void TComboboxEditLink::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return QStyledItemDelegate::setModelData(editor, model, index);
    const int role = index.column() == KindColumn ? KindRole : MethodRole;
    const QModelIndex first = index.siblingAtColumn(0);
    const int value = combo->currentIndex();
    // An unchanged choice must not set ChangedRole. Going from 1 to 2 in the Kind column writes
    // KindRole 2 and ChangedRole to column 0, and "Project List" to the cell.
    if (value < 0 || value == first.data(role).toInt())
        return;
    model->setData(first, value, role);
    model->setData(first, true, ChangedRole);
    model->setData(index, combo->currentText(), Qt::DisplayRole);
}

void TComboboxEditLink::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    QRect rect = option.rect;
    // As wide as the column, whatever the cell's text took.
    const QHeaderView *header = FTree->header();
    // QRect's right edge is inclusive: a section at 100 that is 80 wide ends at 179.
    rect.setRight(header->sectionViewportPosition(index.column()) +
                  header->sectionSize(index.column()) - 1);
    editor->setGeometry(rect);
}

bool TComboboxEditLink::eventFilter(QObject *watched, QEvent *event)
{
    auto *combo = qobject_cast<QComboBox *>(watched);
    if (combo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys of the number pad carry KeypadModifier, so they count as plain too.
        const bool plain =
            key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && plain &&
            !combo->view()->isVisible()) {
            // The commit must come before the close, while the editor still holds its value.
            emit commitData(combo);
            emit closeEditor(combo, QAbstractItemDelegate::NoHint);
            QTreeWidgetItem *current = FTree->currentItem();
            QTreeWidgetItem *next = !current                   ? nullptr
                                    : key->key() == Qt::Key_Up ? FTree->itemAbove(current)
                                                               : FTree->itemBelow(current);
            // On the first or last row there is no neighbour: editing ends and the current row
            // stays.
            if (next)
                FTree->setCurrentItem(next, FTree->currentColumn());
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit commitData(combo);
            emit closeEditor(combo, QAbstractItemDelegate::NoHint);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // No commit is sent, so the model keeps the old value.
            emit closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

/*
 * Edits dates that the model keeps as text. One format serves the date box, the parsing and the
 * writing, so setEditorData can read back what setModelData stored.
 */
#include "workspace/todo/ui/uGridDateDelegate.h"

#include <QDate>
#include <QDateEdit>

namespace {

const QString kFormat = QStringLiteral("d-M-yyyy");

} // namespace

QString TGridDateDelegate::DateText(const QDate &date)
{
    return date.toString(kFormat);
}

QWidget *TGridDateDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &) const
{
    auto *edit = new QDateEdit(parent);
    edit->setDisplayFormat(kFormat);
    edit->setCalendarPopup(true);
    edit->setFrame(false);
    return edit;
}

void TGridDateDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QDate date = QDate::fromString(index.data(Qt::EditRole).toString().trimmed(), kFormat);
    // A cell that is empty or does not parse opens on today's date, and committing the editor then
    // stores that date.
    static_cast<QDateEdit *>(editor)->setDate(date.isValid() ? date : QDate::currentDate());
}

void TGridDateDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    model->setData(index, DateText(static_cast<QDateEdit *>(editor)->date()));
}

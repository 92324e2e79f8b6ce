/*
 * Lists the special characters in a table of three columns and offers the selected row's entity as
 * the text to insert. The rows are filled once, in the constructor, and BuildText later reads the
 * third column back, so the two must agree on the column order.
 */
#include "authoring/ui/dialogs/dlgSpecialCharacters.h"

#include "authoring/uSpecialCharacters.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

Tdlg_specialCharacters::Tdlg_specialCharacters(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Special Characters"), parent)
{
    auto *layout = new QVBoxLayout(AddPlainPage());
    lvCharacters = new QTreeWidget;
    lvCharacters->setObjectName(QStringLiteral("lvCharacters"));
    lvCharacters->setRootIsDecorated(false);
    lvCharacters->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCharacters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCharacters->setHeaderLabels({tr("Character"), tr("Description"), tr("Entity")});
    for (const TSpecialCharacter &row : SortedSpecialCharacters())
        new QTreeWidgetItem(lvCharacters, {row.Text(), tr(row.Description), row.Entity()});
    lvCharacters->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(lvCharacters);
    connect(lvCharacters, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        // BuildText goes by the selection, so the clicked row is made current before accept closes
        // the dialog.
        lvCharacters->setCurrentItem(row);
        accept();
    });
    resize(420, 460);
}

QString Tdlg_specialCharacters::BuildText() const
{
    const QList<QTreeWidgetItem *> selected = lvCharacters->selectedItems();
    // Column 2 is the entity, the last of the three texts given to each row above.
    return selected.isEmpty() ? QString() : selected.first()->text(2);
}

/*
 * Edits the entries of a drop-down list and turns them, with the list's size and state, into
 * markup. A small second dialog asks for one entry's choice and value; adding and modifying both
 * go through it. The tree widget is the only store of the entries: the buttons change its rows
 * directly, and Fields reads them from top to bottom, so the order on screen is the order in the
 * result. Modify, Remove and the two move buttons act on the selected row and do nothing without
 * one.
 */
#include "authoring/ui/dialogs/forms/dlgFormDropdown.h"

#include "authoring/ui/controls/uUpDownBox.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "shell/ui/uGeneralUi.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The dialog only holds the two texts; the caller fills them before exec and reads them after it,
// while the object still exists.
Tdlg_form_dropdown_item::Tdlg_form_dropdown_item(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Form :: Dropdown Properties"));
    auto *form = new QFormLayout(this);
    edt_choice = AddFormEdit(form, "edt_choice", tr("Choice"));
    edt_value = AddFormEdit(form, "edt_value", tr("Value"));
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

namespace {

QPushButton *addButton(QVBoxLayout *layout, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, so Enter pressed in a field could trigger one of
    // these; switching that off keeps Enter from opening the entry dialog through Add.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

Tdlg_form_dropdown::Tdlg_form_dropdown(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: Dropdown"), parent)
{
    auto *general = new QVBoxLayout(AddPage(tr("General")));
    auto *entries = new QHBoxLayout;
    ListViewDropDown = new QTreeWidget;
    ListViewDropDown->setObjectName(QStringLiteral("ListViewDropDown"));
    ListViewDropDown->setHeaderLabels({tr("Choice"), tr("Value")});
    ListViewDropDown->setRootIsDecorated(false);
    // With one selected row at most, the handlers can work with the current item alone.
    ListViewDropDown->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewDropDown->setUniformRowHeights(true);
    entries->addWidget(ListViewDropDown, 1);
    auto *buttons = new QVBoxLayout;
    btn_add = addButton(buttons, "btn_add", tr("Add"));
    btn_modify = addButton(buttons, "btn_modify", tr("Modify"));
    btn_remove = addButton(buttons, "btn_remove", tr("Remove"));
    btn_moveup = addButton(buttons, "btn_moveup", tr("Move up"));
    btn_movedown = addButton(buttons, "btn_movedown", tr("Move down"));
    buttons->addStretch();
    entries->addLayout(buttons);
    general->addLayout(entries);
    auto *form = new QFormLayout;
    edt_size = new TUpDownBox(0, 100, 1);
    edt_size->setObjectName(QStringLiteral("edt_size"));
    // The size may be left blank, which is why Fields takes it as text and not as a number.
    edt_size->AllowEmpty();
    form->addRow(tr("Size:"), edt_size);
    chk_disabled = new QCheckBox(tr("Disabled"));
    chk_disabled->setObjectName(QStringLiteral("chk_disabled"));
    form->addRow(chk_disabled);
    general->addLayout(form);

    connect(btn_add, &QPushButton::clicked, this, &Tdlg_form_dropdown::btn_addClick);
    connect(btn_modify, &QPushButton::clicked, this, &Tdlg_form_dropdown::btn_modifyClick);
    connect(btn_remove, &QPushButton::clicked, this, &Tdlg_form_dropdown::btn_removeClick);
    connect(btn_moveup, &QPushButton::clicked, this, &Tdlg_form_dropdown::btn_moveupClick);
    connect(btn_movedown, &QPushButton::clicked, this, &Tdlg_form_dropdown::btn_movedownClick);

    AddCommonPages();
    AddEscapeBelow(tr("Escape all double quotes \""));
}

void Tdlg_form_dropdown::btn_addClick()
{
    // The entry dialog lives on the stack and exec waits for it, so its edits can still be read
    // after it closes. Cancel adds nothing, while empty texts are accepted as they are.
    Tdlg_form_dropdown_item entry(this);
    if (entry.exec() == QDialog::Accepted)
        ListViewDropDown->addTopLevelItem(
            new QTreeWidgetItem(QStringList{entry.edt_choice->text(), entry.edt_value->text()}));
}

void Tdlg_form_dropdown::btn_modifyClick()
{
    QTreeWidgetItem *item = ListViewDropDown->currentItem();
    // A row can stay current after it has been deselected, so being current is not enough; the
    // same double test guards removing and moving.
    if (!item || !item->isSelected())
        return;
    Tdlg_form_dropdown_item entry(this);
    entry.edt_choice->setText(item->text(0));
    entry.edt_value->setText(item->text(1));
    // The row is written only after Ok, so Cancel leaves both of its texts as they were.
    if (entry.exec() != QDialog::Accepted)
        return;
    item->setText(0, entry.edt_choice->text());
    item->setText(1, entry.edt_value->text());
}

void Tdlg_form_dropdown::btn_removeClick()
{
    QTreeWidgetItem *item = ListViewDropDown->currentItem();
    // Deleting a tree item also takes it out of its tree, so no separate removal is needed.
    if (item && item->isSelected())
        delete item;
}

void Tdlg_form_dropdown::btn_moveupClick()
{
    moveSelected(-1);
}

void Tdlg_form_dropdown::btn_movedownClick()
{
    moveSelected(1);
}

// Moves the selected entry by one place, up for -1 and down for 1, by swapping it with its
// neighbour.
void Tdlg_form_dropdown::moveSelected(int step)
{
    QTreeWidgetItem *item = ListViewDropDown->currentItem();
    if (!item || !item->isSelected())
        return;
    const int index = ListViewDropDown->indexOfTopLevelItem(item);
    const int target = index + step;
    // The ends do not wrap round: with three entries, moving the last one down gives target 3,
    // which equals the count, and nothing happens.
    if (target < 0 || target >= ListViewDropDown->topLevelItemCount())
        return;
    SwapListItems(ListViewDropDown, index, target);
    // The entry is fetched again at its new place and selected there, so pressing the button
    // repeatedly carries the same entry along.
    QTreeWidgetItem *moved = ListViewDropDown->topLevelItem(target);
    ListViewDropDown->setCurrentItem(moved);
    moved->setSelected(true);
}

TDropDownFields Tdlg_form_dropdown::Fields() const
{
    TDropDownFields f;
    for (int i = 0; i < ListViewDropDown->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListViewDropDown->topLevelItem(i);
        // Column 0 is the choice and column 1 the value, in the order in which Add and Modify
        // write them. An empty list gives no entries.
        f.Entries.append({item->text(0), item->text(1)});
    }
    f.Size = edt_size->Text();
    f.Disabled = chk_disabled->isChecked();
    f.Common = Common->Values();
    f.Escape = chk_escape->isChecked();
    return f;
}

QString Tdlg_form_dropdown::BuildText() const
{
    return DropDownText(Fields());
}

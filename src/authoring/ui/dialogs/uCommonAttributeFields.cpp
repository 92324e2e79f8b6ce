/*
 * Supplies the two helpers that add a labelled control to a form, and the shared attribute fields
 * built with them. TMarkupDialog creates one TCommonAttributeFields per dialog and puts its two
 * pages into the tabs; the dialogs then call Values when they collect their fields.
 */
#include "authoring/ui/dialogs/uCommonAttributeFields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

QLineEdit *AddFormEdit(QFormLayout *form, const char *name, const QString &label)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    form->addRow(label, edit);
    return edit;
}

QComboBox *AddFormDropDown(QFormLayout *form, const char *name, const QString &label,
                           const QStringList &items, QComboBox *box)
{
    if (!box)
        box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->addItems(items);
    // Adding items to an empty box makes the first one current, so the selection is cleared after
    // addItems; done earlier, it would be undone.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    form->addRow(label, box);
    return box;
}

// Both pages are made without a parent. They get one when AddCommonPages adds them to the tab
// control, while this object belongs to the parent given.
TCommonAttributeFields::TCommonAttributeFields(QObject *parent) : QObject(parent)
{
    AdvancedPage = new QWidget;
    auto *advanced = new QFormLayout(AdvancedPage);
    edt_name = AddFormEdit(advanced, "edt_name", tr("&Name:"));
    edt_id = AddFormEdit(advanced, "edt_id", tr("Id:"));
    edt_language = AddFormEdit(advanced, "edt_language", tr("Language:"));
    edt_accesskey = AddFormDropDown(advanced, "edt_accesskey", tr("&Accesskey:"), AccessKeyItems());
    edt_tab = AddFormEdit(advanced, "edt_tab", tr("Tab:"));
    edt_dir = AddFormDropDown(advanced, "edt_dir", tr("Direction:"), DirectionItems());
    edt_title = AddFormEdit(advanced, "edt_title", tr("Title:"));

    CssPage = new QWidget;
    auto *css = new QFormLayout(CssPage);
    edt_style = AddFormEdit(css, "edt_style", tr("Style:"));
    edt_class = AddFormEdit(css, "edt_class", tr("Class: "));
}

TCommonAttributes TCommonAttributeFields::Values() const
{
    // Designated initializers must keep the declaration order of TCommonAttributes. The two
    // drop-downs are editable, so currentText returns typed text as well as a picked item.
    return {.Style = edt_style->text(),
            .Class = edt_class->text(),
            .Name = edt_name->text(),
            .Id = edt_id->text(),
            .Language = edt_language->text(),
            .AccessKey = edt_accesskey->currentText(),
            .TabIndex = edt_tab->text(),
            .Dir = edt_dir->currentText(),
            .Title = edt_title->text()};
}

/*
 * Turns a value, an alignment and a checked state into a radio button's text: the constructor
 * makes the controls, Fields takes their state, and RadioButtonText formats it for the current
 * HtmlVersion.
 */
#include "authoring/ui/dialogs/forms/dlgFormRadio.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

Tdlg_form_radiobutton::Tdlg_form_radiobutton(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: Radio Button"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    edt_value = AddFormEdit(form, "edt_value", tr("Value:"));
    // Starts empty and stays editable, so Align may be empty or a typed word outside
    // FormAlignItems.
    cb_alignment = AddFormDropDown(form, "cb_alignment", tr("Alignment:"), FormAlignItems());
    chk_checked = new QCheckBox(tr("Checked"));
    chk_checked->setObjectName(QStringLiteral("chk_checked"));
    form->addRow(chk_checked);
    AddCommonPages();
    // Follows AddCommonPages so that the tabs read General, Advanced, CSS, Output.
    AddOutputPage(true);
}

TRadioButtonFields Tdlg_form_radiobutton::Fields() const
{
    return {.Value = edt_value->text(),
            .Align = cb_alignment->currentText(),
            .Checked = chk_checked->isChecked(),
            .Common = Common->Values(),
            .Output = Output->Options()};
}

QString Tdlg_form_radiobutton::BuildText() const
{
    return RadioButtonText(Fields(), HtmlVersion());
}

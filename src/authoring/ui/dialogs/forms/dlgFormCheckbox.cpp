/*
 * Collects the value, alignment and initial state of a form check box and turns them into markup.
 * The constructor builds the inputs and the shared pages, Fields copies their present state, and
 * BuildText passes that to CheckboxText with the HTML version.
 */
#include "authoring/ui/dialogs/forms/dlgFormCheckbox.h"

#include "authoring/ui/controls/uDunIECombobox2000.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

Tdlg_form_checkbox::Tdlg_form_checkbox(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: Checkbox"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    cb_alignment = new TDunIECombobox2000;
    // The box is created first and handed in, so cb_alignment keeps its own type and Fields can
    // read it directly.
    AddFormDropDown(form, "cb_alignment", tr("Alignment:"), FormAlignItems(), cb_alignment);
    edt_value = AddFormEdit(form, "edt_value", tr("Value:"));
    auto *state = new QGroupBox(tr("Initial State"));
    auto *stateLayout = new QHBoxLayout(state);
    rb_checked = new QRadioButton(tr("Checked"));
    rb_checked->setObjectName(QStringLiteral("rb_checked"));
    rb_notchecked = new QRadioButton(tr("Not checked"));
    rb_notchecked->setObjectName(QStringLiteral("rb_notchecked"));
    // One of the pair is checked from the start; Fields therefore needs to look at rb_checked
    // only.
    rb_notchecked->setChecked(true);
    stateLayout->addWidget(rb_checked);
    stateLayout->addWidget(rb_notchecked);
    form->addRow(state);
    AddCommonPages();
    AddOutputPage(true);
}

TCheckboxFields Tdlg_form_checkbox::Fields() const
{
    return {.Value = edt_value->text(),
            .Align = cb_alignment->currentText(),
            .Checked = rb_checked->isChecked(),
            .Common = Common->Values(),
            .Output = Output->Options()};
}

QString Tdlg_form_checkbox::BuildText() const
{
    return CheckboxText(Fields(), HtmlVersion());
}

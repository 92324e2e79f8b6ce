/*
 * Serves both the text and the password input with one set of controls. The password flag given at
 * construction picks the caption and travels through Fields to TextInputText; nothing else here
 * differs between the two.
 */
#include "authoring/ui/dialogs/forms/dlgFormText.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

// The flag is fixed for the dialog's life: true gives the caption "Form :: Password", false gives
// "Form :: Text".
Tdlg_form_text::Tdlg_form_text(TInsertionChannel *channel, bool password, QWidget *parent)
    : TMarkupDialog(channel, password ? tr("Form :: Password") : tr("Form :: Text"), parent),
      FPassword(password)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    edt_value = AddFormEdit(form, "edt_value", tr("Value:"));
    cb_alignment = AddFormDropDown(form, "cb_alignment", tr("Alignment:"), FormAlignItems());
    // Size and Length are plain edit boxes without a validator, so Fields passes on whatever was
    // typed, an empty string included.
    edt_size = AddFormEdit(form, "edt_size", tr("Size:"));
    edt_length = AddFormEdit(form, "edt_length", tr("Length:"));
    chk_readonly = new QCheckBox(tr("Readonly"));
    chk_readonly->setObjectName(QStringLiteral("chk_readonly"));
    form->addRow(chk_readonly);
    AddCommonPages();
    AddOutputPage(true);
}

TTextInputFields Tdlg_form_text::Fields() const
{
    return {.Password = FPassword,
            .Value = edt_value->text(),
            .Align = cb_alignment->currentText(),
            .Size = edt_size->text(),
            .Length = edt_length->text(),
            .ReadOnly = chk_readonly->isChecked(),
            .Common = Common->Values(),
            .Output = Output->Options()};
}

QString Tdlg_form_text::BuildText() const
{
    return TextInputText(Fields(), HtmlVersion());
}

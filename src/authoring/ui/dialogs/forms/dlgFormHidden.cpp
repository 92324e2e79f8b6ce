/*
 * Reads one value, the shared attributes and the output options, and has HiddenText turn them into
 * the text that accept inserts.
 */
#include "authoring/ui/dialogs/forms/dlgFormHidden.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QFormLayout>
#include <QLineEdit>

Tdlg_form_hidden::Tdlg_form_hidden(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: Hidden"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    edt_value = AddFormEdit(form, "edt_value", tr("Value:"));
    // Common and Output are null until these two calls, and Fields dereferences both.
    AddCommonPages();
    AddOutputPage(true);
}

THiddenFields Tdlg_form_hidden::Fields() const
{
    return {.Value = edt_value->text(), .Common = Common->Values(), .Output = Output->Options()};
}

QString Tdlg_form_hidden::BuildText() const
{
    return HiddenText(Fields(), HtmlVersion());
}

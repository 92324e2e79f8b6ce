/*
 * Collects the attributes of a file input: the constructor lays out the boxes, Fields copies their
 * state into a TFileInputFields, and BuildText passes that to FileInputText when the base dialog's
 * accept asks for the text.
 */
#include "authoring/ui/dialogs/forms/dlgFormFile.h"

#include "authoring/ui/controls/uUpDownBox.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QFormLayout>
#include <QLineEdit>

Tdlg_form_file::Tdlg_form_file(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: File Upload"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    edt_accept = AddFormEdit(form, "edt_accept", tr("Accept:"));
    edt_size = new TUpDownBox(0, 100, 20);
    edt_size->setObjectName(QStringLiteral("edt_size"));
    edt_size->AllowEmpty();
    form->addRow(tr("Size:"), edt_size);
    edt_value = AddFormEdit(form, "edt_value", tr("Initial value:"));
    AddCommonPages();
    // Fields dereferences Output, so this page must be made here; true lets the trim choices
    // follow the quote choice.
    AddOutputPage(true);
}

TFileInputFields Tdlg_form_file::Fields() const
{
    // Size travels as text like the other fields, not as a number.
    return {.Accept = edt_accept->text(),
            .Size = edt_size->Text(),
            .Value = edt_value->text(),
            .Common = Common->Values(),
            .Output = Output->Options()};
}

QString Tdlg_form_file::BuildText() const
{
    return FileInputText(Fields(), HtmlVersion());
}

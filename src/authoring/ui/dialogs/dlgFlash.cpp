/*
 * Gathers a movie's address, size and name on one page and lets FlashText() make the markup.
 * Fields() takes a snapshot of the widgets, and BuildText() adds the HTML version, on which the
 * output can depend.
 */
#include "authoring/ui/dialogs/dlgFlash.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uFileBrowseField.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

Tdlg_flash::Tdlg_flash(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Flash"), parent)
{
    auto *form = new QFormLayout(AddPage(tr(" General ")));
    edt_url = new QLineEdit;
    edt_url->setObjectName(QStringLiteral("edt_url"));
    // The browse field works on edt_url, and its Row is what goes on the form, so edt_url is not
    // added there separately.
    Browse = new TFileBrowseField(edt_url, tr("Flash (*.swf)|*.swf|All Files|*.*"), this);
    form->addRow(tr("URL:"), Browse->Row);
    edt_width = AddFormEdit(form, "edt_width", tr("Width:"));
    edt_height = AddFormEdit(form, "edt_height", tr("Height:"));
    edt_name = AddFormEdit(form, "edt_name", tr("&Name:"));
    AddEscapeBelow(tr("Escape all double quotes \" characters"));
}

// All values are passed as typed; no number check is made on width or height here.
TFlashFields Tdlg_flash::Fields() const
{
    return TFlashFields{.Url = edt_url->text(),
                        .Width = edt_width->text(),
                        .Height = edt_height->text(),
                        .Name = edt_name->text(),
                        .Escape = chk_escape->isChecked()};
}

QString Tdlg_flash::BuildText() const
{
    return FlashText(Fields(), HtmlVersion());
}

void ExecuteFlashDialog(TInsertionChannel *channel, QWidget *parent)
{
    (new Tdlg_flash(channel, parent))->exec();
}

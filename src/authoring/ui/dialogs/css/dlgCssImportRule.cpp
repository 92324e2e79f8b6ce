/*
 * Builds the @import dialog from the shared file row and a group of media types. BuildText passes
 * the file, the checked types and the escape choice to CssImportRuleText.
 */
#include "authoring/ui/dialogs/css/dlgCssImportRule.h"

#include "authoring/ui/dialogs/css/dlgCssImport.h"
#include "authoring/ui/dialogs/css/uMediaTypesGroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

Tdlg_cssimportrule::Tdlg_cssimportrule(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("CSS: Import Rule"), parent)
{
    QWidget *page = AddPlainPage();
    auto *layout = new QVBoxLayout(page);
    // The row gets a widget of its own because AddCssFileField installs a layout, and the page
    // already has one.
    auto *file = new QWidget;
    Browse = AddCssFileField(file, &edt_url, this);
    layout->addWidget(file);
    Types = new TMediaTypesGroup;
    layout->addWidget(Types);
    AddEscapeBelow(tr("Escape all double quotes \" characters"));
    edt_url->setFocus();
}

QString Tdlg_cssimportrule::BuildText() const
{
    return CssImportRuleText(edt_url->text(), Types->Checked(), chk_escape->isChecked());
}

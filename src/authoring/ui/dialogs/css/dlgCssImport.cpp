/*
 * Builds the stylesheet link dialog and the file row it shares with the import rule dialog. The
 * constructor fills the page and keeps pointers to the fields; BuildText reads their present state
 * at each call and hands it to CssImportText.
 */
#include "authoring/ui/dialogs/css/dlgCssImport.h"

#include "authoring/ui/dialogs/uFileBrowseField.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// Installs its own form layout, so the page passed in must not have one yet. The new edit field is
// handed back through edit, the browse field as the result.
TFileBrowseField *AddCssFileField(QWidget *page, QLineEdit **edit, QWidget *dialog)
{
    auto *form = new QFormLayout(page);
    *edit = new QLineEdit;
    (*edit)->setObjectName(QStringLiteral("edt_url"));
    auto *browse = new TFileBrowseField(
        *edit,
        QCoreApplication::translate("Tdlg_cssimport", "CSS (*.css)|*.css|All Files (*.*)|*.*"),
        dialog);
    browse->btn_browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->chk_fullpath->setObjectName(QStringLiteral("CheckboxFullpath"));
    form->addRow(QCoreApplication::translate("Tdlg_cssimport", "File"), browse->Row);
    return browse;
}

Tdlg_cssimport::Tdlg_cssimport(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("CSS: Import"), parent)
{
    Browse = AddCssFileField(AddPlainPage(), &edt_url, this);
    AddEscapeBelow(tr("Escape all double quotes \" characters"));
    // Works only after AddCssFileField has set edt_url.
    edt_url->setFocus();
}

QString Tdlg_cssimport::BuildText() const
{
    return CssImportText(edt_url->text(), chk_escape->isChecked());
}

#include "authoring/ui/dialogs/dlgHyperlink.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uFileBrowseField.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

Tdlg_hyperlink::Tdlg_hyperlink(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Hyperlink"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    edt_description = AddFormEdit(form, "edt_description", tr("&Description:"));

    auto *address = new QWidget;
    auto *addressLayout = new QHBoxLayout(address);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    cb_url = new QComboBox;
    cb_url->setObjectName(QStringLiteral("cb_url"));
    cb_url->setEditable(true);
    cb_url->addItems(HyperlinkSchemes());
    addressLayout->addWidget(cb_url);
    edt_url = new QLineEdit;
    edt_url->setObjectName(QStringLiteral("edt_url"));
    Browse = new TFileBrowseField(edt_url, QString(), this);
    // The main window's open dialog, with the filter it has in use.
    Browse->SetChooseFile([this] { return Channel->Host().Documents.ExecuteOpenDialog1(this); });
    addressLayout->addWidget(Browse->Row, 1);
    form->addRow(tr("&URL:"), address);

    cb_target = AddFormDropDown(form, "cb_target", tr("&Target:"), HyperlinkTargets());

    AddCommonPages();
    AddOutputPage(false);

    if (TCodeEditor *editor = Channel->ActiveEditor())
        edt_description->setText(editor->selectedText());
    edt_description->setFocus();
}

THyperlinkFields Tdlg_hyperlink::Fields() const
{
    return {.Description = edt_description->text(),
            .Scheme = cb_url->currentText(),
            .Address = edt_url->text(),
            .Target = cb_target->currentText(),
            .Common = Common->Values(),
            .Output = Output->Options()};
}

QString Tdlg_hyperlink::BuildText() const
{
    return HyperlinkText(Fields());
}

#include "authoring/ui/dialogs/dlgMeta.h"

#include "authoring/uFormatDialogTexts.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/uInsertionChannel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

Tdlg_meta::Tdlg_meta(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Meta Information"), parent)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edt_metatype = AddFormDropDown(form, "edt_metatype", tr("Type:"), MetaTypeItems());
    Content = new QPlainTextEdit;
    Content->setObjectName(QStringLiteral("Content"));
    form->addRow(tr("Content:"), Content);
    // No pages: the fields stand in place of the page control.
    PageControl->addTab(page, QString());
    PageControl->tabBar()->hide();
    AddEscapeBelow(tr("Escape all double quotes \""));

    btnInsert = btnOk;
    btnInsert->setText(tr("Insert"));
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnClose = btnCancel;
    btnClose->setText(tr("Close"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    if (parent)
        parent->installEventFilter(this);
}

QString Tdlg_meta::BuildText() const
{
    return MetaText(edt_metatype->currentText(), Content->toPlainText(), chk_escape->isChecked());
}

void Tdlg_meta::accept()
{
    Channel->MemoInsert->SetText(BuildText());
}

bool Tdlg_meta::eventFilter(QObject *watched, QEvent *event)
{
    // The main window closing (not minimized by the window system) closes the dialog.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    return TMarkupDialog::eventFilter(watched, event);
}

Tdlg_meta *ShowMetaDialog(TInsertionChannel *channel, QWidget *parent)
{
    auto *dialog = new Tdlg_meta(channel, parent);
    dialog->setModal(false);
    dialog->show();
    return dialog;
}

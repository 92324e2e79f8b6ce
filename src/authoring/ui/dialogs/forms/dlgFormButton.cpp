/*
 * Offers one dialog for the three kinds of form button and turns its inputs into markup. The kind
 * passed to the constructor only picks the starting radio button and the title; from then on the
 * radio buttons hold the choice, and Fields reads the kind back from them. BuildText passes the
 * gathered fields to ButtonText together with the HTML version.
 */
#include "authoring/ui/dialogs/forms/dlgFormButton.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

Tdlg_form_button::Tdlg_form_button(TInsertionChannel *channel, TButtonKind kind, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: Button"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    auto *type = new QGroupBox(tr("Button Type"));
    auto *typeLayout = new QHBoxLayout(type);
    chk_button = new QRadioButton(tr("Push Button"));
    chk_button->setObjectName(QStringLiteral("chk_button"));
    chk_submit = new QRadioButton(tr("Submit"));
    chk_submit->setObjectName(QStringLiteral("chk_submit"));
    chk_reset = new QRadioButton(tr("Reset"));
    chk_reset->setObjectName(QStringLiteral("chk_reset"));
    // The three radio buttons get the group box as their common parent, which is what makes Qt
    // keep just one of them checked.
    typeLayout->addWidget(chk_button);
    typeLayout->addWidget(chk_submit);
    typeLayout->addWidget(chk_reset);
    form->addRow(type);
    edt_value = AddFormEdit(form, "edt_value", tr("Value:"));
    edt_url = AddFormEdit(form, "edt_url", tr("URL:"));
    AddCommonPages();
    AddOutputPage(true);

    // Replaces the general title given to the base class; the title stays as set here when another
    // kind is picked later.
    switch (kind) {
    case TButtonKind::Push:
        setWindowTitle(tr("Push Button"));
        chk_button->setChecked(true);
        break;
    case TButtonKind::Submit:
        setWindowTitle(tr("Submit Button"));
        chk_submit->setChecked(true);
        break;
    case TButtonKind::Reset:
        setWindowTitle(tr("Reset Button"));
        chk_reset->setChecked(true);
        break;
    }
}

TButtonFields Tdlg_form_button::Fields() const
{
    // Push is what remains when neither of the other two is checked.
    const TButtonKind kind = chk_submit->isChecked()  ? TButtonKind::Submit
                             : chk_reset->isChecked() ? TButtonKind::Reset
                                                      : TButtonKind::Push;
    return {.Kind = kind,
            .Value = edt_value->text(),
            .Url = edt_url->text(),
            .Common = Common->Values(),
            .Output = Output->Options()};
}

QString Tdlg_form_button::BuildText() const
{
    return ButtonText(Fields(), HtmlVersion());
}

/*
 * Gathers the settings of a form container and has FormText write it. There is no Output page
 * here: the escape choice comes from a check box below the tabs, and the text is built without
 * HtmlVersion.
 */
#include "authoring/ui/dialogs/forms/dlgFormForm.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

Tdlg_form_form::Tdlg_form_form(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: Form Container"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    edt_action = AddFormEdit(form, "edt_action", tr("Action:"));
    cb_method = new QComboBox;
    cb_method->setObjectName(QStringLiteral("cb_method"));
    cb_method->addItems({QStringLiteral("post"), QStringLiteral("get")});
    // The first item added, post, would otherwise be the current one. The box is not editable, so
    // Fields can only get post or get from it.
    cb_method->setCurrentText(QStringLiteral("get"));
    form->addRow(tr("Method:"), cb_method);
    cb_target = AddFormDropDown(form, "cb_target", tr("Target:"),
                                {QStringLiteral("_blank"), QStringLiteral("_self"),
                                 QStringLiteral("_parent"), QStringLiteral("_top")});
    cb_type = AddFormDropDown(form, "cb_type", tr("Encoding Type:"),
                              {QStringLiteral("text/plain"),
                               QStringLiteral("application/x-www-form-urlencoded"),
                               QStringLiteral("multipart/form-data")});
    // AddFormDropDown leaves its box empty, so this makes text/plain the starting value; another
    // type can still be picked or typed.
    cb_type->setCurrentIndex(0);
    AddCommonPages();
    // Creates chk_escape, which Fields dereferences.
    AddEscapeBelow(tr("Escape all double quotes \""));
}

TFormFields Tdlg_form_form::Fields() const
{
    return {.Action = edt_action->text(),
            .Method = cb_method->currentText(),
            .Target = cb_target->currentText(),
            .EncType = cb_type->currentText(),
            .Common = Common->Values(),
            .Escape = chk_escape->isChecked()};
}

QString Tdlg_form_form::BuildText() const
{
    return FormText(Fields());
}

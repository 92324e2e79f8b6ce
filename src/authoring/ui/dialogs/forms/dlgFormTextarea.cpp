/*
 * Builds a multi-line text box from its contents, wrap mode, dimensions and two state flags.
 * Fields collects them and TextAreaText writes the result. As with the form container, escaping is
 * chosen below the tabs, and neither output options nor HtmlVersion take part.
 */
#include "authoring/ui/dialogs/forms/dlgFormTextarea.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

Tdlg_form_textbox::Tdlg_form_textbox(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: Textbox"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    memo_contents = new QPlainTextEdit;
    memo_contents->setObjectName(QStringLiteral("memo_contents"));
    form->addRow(tr("Contents:"), memo_contents);
    cb_wrap = AddFormDropDown(
        form, "cb_wrap", tr("Wrap:"),
        {QStringLiteral("OFF"), QStringLiteral("VIRTUAL"), QStringLiteral("PHYSICAL")});
    // Selects OFF in place of the empty start AddFormDropDown gives, so Wrap is filled unless the
    // user clears the box.
    cb_wrap->setCurrentIndex(0);
    // Rows, Cols and Length are free text and reach TextAreaText unchecked, empty when left blank.
    edt_rows = AddFormEdit(form, "edt_rows", tr("Rows:"));
    edt_cols = AddFormEdit(form, "edt_cols", tr("Cols:"));
    edt_length = AddFormEdit(form, "edt_length", tr("Length:"));
    chk_readonly = new QCheckBox(tr("Readonly"));
    chk_readonly->setObjectName(QStringLiteral("chk_readonly"));
    form->addRow(chk_readonly);
    chk_disabled = new QCheckBox(tr("Disabled"));
    chk_disabled->setObjectName(QStringLiteral("chk_disabled"));
    form->addRow(chk_disabled);
    AddCommonPages();
    // Without this call chk_escape would stay null and Fields would fail on it.
    AddEscapeBelow(tr("Escape all double quotes \""));
}

TTextAreaFields Tdlg_form_textbox::Fields() const
{
    // toPlainText keeps the line breaks the user typed, as \n characters.
    return {.Contents = memo_contents->toPlainText(),
            .Wrap = cb_wrap->currentText(),
            .Rows = edt_rows->text(),
            .Cols = edt_cols->text(),
            .Length = edt_length->text(),
            .ReadOnly = chk_readonly->isChecked(),
            .Disabled = chk_disabled->isChecked(),
            .Common = Common->Values(),
            .Escape = chk_escape->isChecked()};
}

QString Tdlg_form_textbox::BuildText() const
{
    return TextAreaText(Fields());
}

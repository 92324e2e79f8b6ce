/*
 * Builds an image button from a picture path, its border, size and alignment. Choosing a file
 * through Browse first tries to load it into the preview, and only a picture that loads reaches
 * the path box. Fields then reads the boxes, and ImageButtonText makes the text.
 */
#include "authoring/ui/dialogs/forms/dlgFormImage.h"

#include "authoring/ui/dialogs/dlgPicture.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uFileBrowseField.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Tdlg_form_image::Tdlg_form_image(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Form :: Image Button"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    edt_url = new QLineEdit;
    edt_url->setObjectName(QStringLiteral("edt_url"));
    // The helper is a child of the dialog; its Row, which holds edt_url with the button and check
    // box, is what goes into the form.
    Browse = new TFileBrowseField(edt_url, Tdlg_picture::PictureFilter(), this);
    form->addRow(tr("Picture:"), Browse->Row);
    edt_border = AddFormEdit(form, "edt_border", tr("Border:"));
    edt_height = AddFormEdit(form, "edt_height", tr("Height:"));
    edt_width = AddFormEdit(form, "edt_width", tr("Width:"));
    cb_alignment = AddFormDropDown(form, "cb_alignment", tr("Alignment:"), PictureAlignItems());
    AddCommonPages();
    AddOutputPage(true);
    auto *preview = new QVBoxLayout(AddPage(tr(" Preview ")));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    preview->addWidget(Image1);
    // Asked before edt_url changes: when LoadPicture returns false, the old path stays. The lambda
    // can hold this because Browse belongs to the dialog and goes with it.
    Browse->SetAccept([this](const QString &file) {
        return Tdlg_picture::LoadPicture(file, Image1, edt_width, edt_height);
    });
}

TImageButtonFields Tdlg_form_image::Fields() const
{
    return {.Url = edt_url->text(),
            .Border = edt_border->text(),
            .Height = edt_height->text(),
            .Width = edt_width->text(),
            .Align = cb_alignment->currentText(),
            .Common = Common->Values(),
            .Output = Output->Options()};
}

QString Tdlg_form_image::BuildText() const
{
    return ImageButtonText(Fields(), HtmlVersion());
}

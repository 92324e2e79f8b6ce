#include "authoring/ui/dialogs/dlgPicture.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uFileBrowseField.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

Tdlg_picture::Tdlg_picture(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Image"), parent)
{
    auto *form = new QFormLayout(AddPage(tr("General")));
    edt_url = new QLineEdit;
    edt_url->setObjectName(QStringLiteral("edt_url"));
    Browse = new TFileBrowseField(edt_url, PictureFilter(), this);
    form->addRow(tr("&URL"), Browse->Row);
    edt_alternativetext = AddFormEdit(form, "edt_alternativetext", tr("Alternate Text:"));
    edt_mapname = AddFormEdit(form, "edt_mapname", tr("Map:"));
    edt_height = AddFormEdit(form, "edt_height", tr("&Height:"));
    edt_width = AddFormEdit(form, "edt_width", tr("&Width:"));
    edt_border = AddFormEdit(form, "edt_border", tr("Border:"));
    edt_vspace = AddFormEdit(form, "edt_vspace", tr("V.space:"));
    edt_hspace = AddFormEdit(form, "edt_hspace", tr("H.space:"));
    cb_align = AddFormDropDown(form, "cb_align", tr("&Alignment:"), PictureAlignItems());

    AddCommonPages();
    AddOutputPage(false);

    auto *preview = new QVBoxLayout(AddPage(tr("Preview")));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    preview->addWidget(Image1);

    Browse->SetAccept(
        [this](const QString &file) { return LoadPicture(file, Image1, edt_width, edt_height); });
}

QString Tdlg_picture::PictureFilter()
{
    return QStringLiteral("CompuServe GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|"
                          "JPEG Image File (*.jpeg)|*.jpeg|All Files (*.*)|*.*");
}

bool Tdlg_picture::LoadPicture(const QString &file, QLabel *preview, QLineEdit *width,
                               QLineEdit *height)
{
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    preview->setPixmap(QPixmap::fromImage(image));
    width->setText(QString::number(image.width()));
    height->setText(QString::number(image.height()));
    return true;
}

TPictureFields Tdlg_picture::Fields() const
{
    return {.Address = edt_url->text(),
            .AlternativeText = edt_alternativetext->text(),
            .MapName = edt_mapname->text(),
            .Height = edt_height->text(),
            .Width = edt_width->text(),
            .Border = edt_border->text(),
            .VSpace = edt_vspace->text(),
            .HSpace = edt_hspace->text(),
            .Align = cb_align->currentText(),
            .Common = Common->Values(),
            .Output = Output->Options()};
}

QString Tdlg_picture::BuildText() const
{
    return PictureText(Fields(), HtmlVersion());
}

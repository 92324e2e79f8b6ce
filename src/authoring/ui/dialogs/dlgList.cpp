#include "authoring/ui/dialogs/dlgList.h"

#include "authoring/ui/controls/uUpDownBox.h"
#include "authoring/ui/dialogs/dlgPicture.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uFileBrowseField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

Tdlg_list::Tdlg_list(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("List Editor"), parent)
{
    auto *form = new QFormLayout(AddPage(tr(" General ")));
    StringGrid1 = new QTableWidget(1, 1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    sEdit1 = new TUpDownBox(0, 1000, 1);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    form->addRow(tr("Items:"), sEdit1);
    form->addRow(StringGrid1);
    // The arrows size the grid at once, a typed number once it is entered.
    connect(sEdit1, &TUpDownBox::Stepped, this,
            [this](int value) { StringGrid1->setRowCount(qMax(1, value)); });
    connect(sEdit1, &QSpinBox::editingFinished, this,
            [this] { StringGrid1->setRowCount(qMax(1, sEdit1->value())); });

    OptionsOL = new QRadioButton(tr("Ordered"));
    OptionsOL->setObjectName(QStringLiteral("OptionsOL"));
    OptionsUL = new QRadioButton(tr("Unordered"));
    OptionsUL->setObjectName(QStringLiteral("OptionsUL"));
    OptionsOL->setChecked(true);
    auto *kinds = new QWidget;
    auto *kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->setContentsMargins(0, 0, 0, 0);
    kindsLayout->addWidget(OptionsOL);
    kindsLayout->addWidget(OptionsUL);
    form->addRow(kinds);

    sComboBox1 = new QComboBox;
    sComboBox1->setObjectName(QStringLiteral("sComboBox1"));
    sComboBox1->addItems({QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("A"),
                          QStringLiteral("i"), QStringLiteral("I")});
    sComboBox1->setCurrentIndex(-1);
    sComboBox2 = new QComboBox;
    sComboBox2->setObjectName(QStringLiteral("sComboBox2"));
    sComboBox2->addItems(
        {QStringLiteral("disc"), QStringLiteral("square"), QStringLiteral("circle")});
    sComboBox2->setCurrentIndex(-1);
    auto *types = new QWidget;
    auto *typesLayout = new QHBoxLayout(types);
    typesLayout->setContentsMargins(0, 0, 0, 0);
    typesLayout->addWidget(sComboBox1);
    typesLayout->addWidget(sComboBox2);
    form->addRow(tr("Type:"), types);

    PlusEdit971 = new TUpDownBox(0, 1000, 1);
    PlusEdit971->setObjectName(QStringLiteral("PlusEdit971"));
    PlusEdit971->AllowEmpty();
    form->addRow(tr("Position:"), PlusEdit971);
    URL = new QLineEdit;
    URL->setObjectName(QStringLiteral("URL"));
    BrowsePicture = new TFileBrowseField(URL, Tdlg_picture::PictureFilter(), this);
    form->addRow(tr("Picture:"), BrowsePicture->Row);

    AddCommonPages();
    PageControl->setTabText(PageControl->indexOf(Common->AdvancedPage), tr(" Advanced "));
    PageControl->setTabText(PageControl->indexOf(Common->CssPage), tr(" CSS"));
    AddEscapeBelow(tr("Escape all double quotes \""));

    connect(OptionsOL, &QRadioButton::toggled, this, &Tdlg_list::typeChanged);
    typeChanged();
}

void Tdlg_list::typeChanged()
{
    const bool ordered = OptionsOL->isChecked();
    sComboBox1->setVisible(ordered);
    sComboBox2->setVisible(!ordered);
    PlusEdit971->setEnabled(ordered);
    BrowsePicture->Row->setEnabled(!ordered);
}

TListFields Tdlg_list::Fields() const
{
    TListFields f;
    f.Ordered = OptionsOL->isChecked();
    f.OrderedType = sComboBox1->currentText();
    f.Start = PlusEdit971->Text();
    f.UnorderedType = sComboBox2->currentText();
    f.Picture = URL->text();
    f.Items.clear();
    // As many items as the box says, typed or stepped.
    const int rows = qMax(1, sEdit1->value());
    for (int r = 0; r < rows; ++r) {
        const QTableWidgetItem *item = StringGrid1->item(r, 0);
        f.Items << (item ? item->text() : QString());
    }
    f.Common = Common->Values();
    f.Escape = chk_escape->isChecked();
    return f;
}

QString Tdlg_list::BuildText() const
{
    return ListText(Fields());
}

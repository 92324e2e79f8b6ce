/*
 * Builds a selector of the form element plus "." or "#" plus name, and keeps it in an editable
 * field. A change to the list, the radio buttons or the name field rebuilds that field through
 * actClassExecute(). The field's own change signal then sets whether OK is enabled. Selector()
 * hands the field's text to the base class, so text typed there by hand counts too.
 */
#include "authoring/ui/dialogs/css/dlgCssSelectorClass.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Tdlg_css_selector_class::Tdlg_css_selector_class(TInsertionChannel *channel, QWidget *parent)
    : TCssSelectorDialog(channel, tr("Class / ID"), parent)
{
    cssCLASS = AddElementList("cssCLASS", tr("Elements:"));
    cssCLASSedit1 = AddSelectorField("cssCLASSedit1", tr("Selected selector:"));
    auto *kind = new QWidget;
    auto *kindLayout = new QVBoxLayout(kind);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    // Adding this row to kindLayout makes both radio buttons children of kind. Sharing a parent is
    // what makes them exclude each other.
    auto *radios = new QHBoxLayout;
    RadioClass = new QRadioButton(tr("Class"));
    RadioClass->setObjectName(QStringLiteral("RadioClass"));
    RadioClass->setChecked(true);
    RadioId = new QRadioButton(tr("Id"));
    RadioId->setObjectName(QStringLiteral("RadioId"));
    radios->addWidget(RadioClass);
    radios->addWidget(RadioId);
    kindLayout->addLayout(radios);
    cssCLASSedit2 = new QLineEdit;
    cssCLASSedit2->setObjectName(QStringLiteral("cssCLASSedit2"));
    kindLayout->addWidget(cssCLASSedit2);
    Form->addRow(QString(), kind);
    btnOk->setEnabled(false);

    // The bare element goes in first. With a name present actClassExecute() then replaces it, so
    // picking "p" with the name "note" ends as "p.note".
    connect(cssCLASS, &QTreeWidget::itemSelectionChanged, this, [this] {
        cssCLASSedit1->setText(SelectedEntry(cssCLASS));
        if (!cssCLASSedit2->text().isEmpty())
            actClassExecute();
    });
    for (QRadioButton *radio : {RadioClass, RadioId})
        connect(radio, &QRadioButton::clicked, this, &Tdlg_css_selector_class::actClassExecute);
    connect(cssCLASSedit2, &QLineEdit::textChanged, this, [this](const QString &text) {
        btnOk->setEnabled(!text.isEmpty());
        actClassExecute();
    });
    connect(cssCLASSedit1, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnOk->setEnabled(!text.isEmpty()); });
    cssCLASS->setFocus();
}

// Rebuilds the whole field from the list, the radio buttons and the name, so a hand edit in
// cssCLASSedit1 is overwritten. Without a selected element it returns early and leaves the field
// as it is.
void Tdlg_css_selector_class::actClassExecute()
{
    const QString entry = SelectedEntry(cssCLASS);
    if (entry.isEmpty())
        return;
    cssCLASSedit1->setText(entry + (RadioClass->isChecked() ? QLatin1Char('.') : QLatin1Char('#')) +
                           cssCLASSedit2->text());
}

bool Tdlg_css_selector_class::Selector(QString *selector) const
{
    *selector = cssCLASSedit1->text();
    return true;
}

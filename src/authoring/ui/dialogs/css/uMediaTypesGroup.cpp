/*
 * Shows the words of CssMediaTypes() as check boxes and reports the checked ones. Boxes runs
 * parallel to that list, and Checked() relies on this.
 */
#include "authoring/ui/dialogs/css/uMediaTypesGroup.h"

#include "authoring/uMarkupDialogTexts.h"

#include <QCheckBox>
#include <QGridLayout>

TMediaTypesGroup::TMediaTypesGroup(QWidget *parent) : QGroupBox(tr(" Types "), parent)
{
    setObjectName(QStringLiteral("GroupTypes"));
    auto *layout = new QGridLayout(this);
    const QStringList &types = CssMediaTypes();
    for (int i = 0; i < types.size(); ++i) {
        auto *box = new QCheckBox(types.at(i));
        box->setObjectName(QStringLiteral("chk_") + types.at(i));
        // Fills the grid by columns of five: box 6 lands in row 1, column 1.
        layout->addWidget(box, i % 5, i / 5);
        Boxes.append(box);
    }
}

QStringList TMediaTypesGroup::Checked() const
{
    QStringList types;
    for (int i = 0; i < Boxes.size(); ++i) {
        // The same index serves both lists, so Boxes must keep the order of CssMediaTypes().
        if (Boxes.at(i)->isChecked())
            types << CssMediaTypes().at(i);
    }
    return types;
}

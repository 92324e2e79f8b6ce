/*
 * Builds a dialog with nothing but the media types group, whose checked types BuildText turns into
 * the rule's text.
 */
#include "authoring/ui/dialogs/css/dlgCssMediaRule.h"

#include "authoring/ui/dialogs/css/uMediaTypesGroup.h"

#include <QVBoxLayout>

Tdlg_cssmediarule::Tdlg_cssmediarule(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("CSS: Media Rule"), parent)
{
    auto *layout = new QVBoxLayout(AddPlainPage());
    Types = new TMediaTypesGroup;
    // The layout makes the page the group's parent, which then owns it.
    layout->addWidget(Types);
}

QString Tdlg_cssmediarule::BuildText() const
{
    return CssMediaRuleText(Types->Checked());
}

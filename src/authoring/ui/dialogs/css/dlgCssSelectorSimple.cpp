/*
 * Takes one list entry or typed text as the whole selector. Selecting an entry fills the field,
 * and the field's change signal enables OK while there is text.
 */
#include "authoring/ui/dialogs/css/dlgCssSelectorSimple.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

Tdlg_css_selector_simple::Tdlg_css_selector_simple(TInsertionChannel *channel, QWidget *parent)
    : TCssSelectorDialog(channel, tr("Simple"), parent)
{
    cssSIMPLE = AddElementList("cssSIMPLE", tr("Elements:"));
    cssSIMPLEedit = AddSelectorField("cssSIMPLEedit", tr("Selected selector:"));
    btnOk->setEnabled(false);
    connect(cssSIMPLE, &QTreeWidget::itemSelectionChanged, this,
            [this] { cssSIMPLEedit->setText(SelectedEntry(cssSIMPLE)); });
    connect(cssSIMPLEedit, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnOk->setEnabled(!text.isEmpty()); });
    cssSIMPLE->setFocus();
}

// The out string is written even when the result is false, so callers must go by the return value.
bool Tdlg_css_selector_simple::Selector(QString *selector) const
{
    *selector = cssSIMPLEedit->text();
    return !selector->isEmpty();
}

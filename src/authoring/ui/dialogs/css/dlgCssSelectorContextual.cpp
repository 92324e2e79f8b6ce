/*
 * Joins two element selectors with a space into a descendant selector. Each list copies its
 * selected entry into the field below it, and Selector() reads the two fields, not the lists, so
 * typed text works as well. The ancestor field also switches OK and the second pair of controls on
 * and off.
 */
#include "authoring/ui/dialogs/css/dlgCssSelectorContextual.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

Tdlg_css_selector_contextual::Tdlg_css_selector_contextual(TInsertionChannel *channel,
                                                           QWidget *parent)
    : TCssSelectorDialog(channel, tr("Contextual"), parent)
{
    cssCONTEXTUAL1 = AddElementList("cssCONTEXTUAL1", tr("Ancestor element:"));
    cssCONTEXTUALedit1 =
        AddSelectorField("cssCONTEXTUALedit1", tr("Selected selector (ancestor):"));
    cssCONTEXTUAL2 = AddElementList("cssCONTEXTUAL2", tr("Second element:"));
    cssCONTEXTUALedit2 = AddSelectorField("cssCONTEXTUALedit2", tr("Selected selector:"));
    connect(cssCONTEXTUAL1, &QTreeWidget::itemSelectionChanged, this,
            [this] { cssCONTEXTUALedit1->setText(SelectedEntry(cssCONTEXTUAL1)); });
    connect(cssCONTEXTUAL2, &QTreeWidget::itemSelectionChanged, this,
            [this] { cssCONTEXTUALedit2->setText(SelectedEntry(cssCONTEXTUAL2)); });
    // Text in the ancestor field enables the three controls, and clearing it disables them. The
    // static_casts give the braces one common element type, which the range loop needs.
    connect(cssCONTEXTUALedit1, &QLineEdit::textChanged, this, [this](const QString &text) {
        for (QWidget *control :
             {static_cast<QWidget *>(btnOk), static_cast<QWidget *>(cssCONTEXTUAL2),
              static_cast<QWidget *>(cssCONTEXTUALedit2)})
            control->setEnabled(!text.isEmpty());
    });
    cssCONTEXTUAL1->setFocus();
}

bool Tdlg_css_selector_contextual::Selector(QString *selector) const
{
    // OK follows the ancestor field alone, so an empty second field has to be caught here. "div"
    // and "p" give "div p".
    if (cssCONTEXTUALedit1->text().isEmpty() || cssCONTEXTUALedit2->text().isEmpty())
        return false;
    *selector = cssCONTEXTUALedit1->text() + QLatin1Char(' ') + cssCONTEXTUALedit2->text();
    return true;
}

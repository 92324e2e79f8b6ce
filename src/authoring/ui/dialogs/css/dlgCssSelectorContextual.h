#pragma once

#include "authoring/ui/dialogs/css/uCssSelectorDialog.h"

// The contextual selector wizard: an ancestor element and a descendant element.
class Tdlg_css_selector_contextual : public TCssSelectorDialog
{
    Q_OBJECT

public:
    explicit Tdlg_css_selector_contextual(TInsertionChannel *channel, QWidget *parent = nullptr);

    QTreeWidget *cssCONTEXTUAL1 = nullptr;
    QLineEdit *cssCONTEXTUALedit1 = nullptr;
    QTreeWidget *cssCONTEXTUAL2 = nullptr;
    QLineEdit *cssCONTEXTUALedit2 = nullptr;

    // "ancestor descendant"; false while either field is empty.
    bool Selector(QString *selector) const override;
};

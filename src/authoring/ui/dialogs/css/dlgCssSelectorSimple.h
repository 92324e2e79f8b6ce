/*
 * A selector dialog in which one list fills one editable field, and Selector() passes that field's
 * text on unchanged.
 */
#pragma once

#include "authoring/ui/dialogs/css/uCssSelectorDialog.h"

// The simple selector wizard: one element.
class Tdlg_css_selector_simple : public TCssSelectorDialog
{
    Q_OBJECT

public:
    explicit Tdlg_css_selector_simple(TInsertionChannel *channel, QWidget *parent = nullptr);

    QTreeWidget *cssSIMPLE = nullptr;
    QLineEdit *cssSIMPLEedit = nullptr;

    bool Selector(QString *selector) const override;
};

/*
 * Declares the dialog for a form check box, whose inputs are created by the constructor, gathered
 * by Fields and turned into the text to insert by BuildText.
 */
#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class TDunIECombobox2000;
class QLineEdit;
class QRadioButton;

// The check box dialog: alignment, value and the initial state.
class Tdlg_form_checkbox : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_checkbox(TInsertionChannel *channel, QWidget *parent = nullptr);

    TDunIECombobox2000 *cb_alignment = nullptr;
    QLineEdit *edt_value = nullptr;
    QRadioButton *rb_checked = nullptr;
    QRadioButton *rb_notchecked = nullptr;

    TCheckboxFields Fields() const;
    QString BuildText() const override;
};

/*
 * Declares a dialog that only adds its own controls and text; showing, accepting and inserting are
 * left to TMarkupDialog.
 */
#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLineEdit;

// The radio button dialog: value, alignment and Checked.
class Tdlg_form_radiobutton : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_radiobutton(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_value = nullptr;
    QComboBox *cb_alignment = nullptr;
    QCheckBox *chk_checked = nullptr;

    // A snapshot taken anew on each call, so later edits need another call.
    TRadioButtonFields Fields() const;
    QString BuildText() const override;
};

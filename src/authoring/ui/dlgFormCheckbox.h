/*
 * Keeps the choices for a form check box in public controls and offers them in two forms, as a
 * field record and as the text of the dialog's BuildText() override.
 */
#pragma once

#include "authoring/ui/uMarkupDialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

// The check box dialog: alignment, value and the initial state.
class Tdlg_form_checkbox : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_checkbox(TInsertionChannel *channel, QWidget *parent = nullptr);

    QComboBox *cb_alignment = nullptr;
    QLineEdit *edt_value = nullptr;
    QRadioButton *rb_checked = nullptr;
    QRadioButton *rb_notchecked = nullptr;

    TCheckboxFields Fields() const;
    QString BuildText() const override;
};

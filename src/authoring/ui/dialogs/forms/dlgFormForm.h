#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLineEdit;

// The form container dialog: action, method, target and encoding type around two empty lines.
class Tdlg_form_form : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_form(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_action = nullptr;
    QComboBox *cb_method = nullptr;
    QComboBox *cb_target = nullptr;
    QComboBox *cb_type = nullptr;

    TFormFields Fields() const;
    QString BuildText() const override;
};

#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QLineEdit;
class QRadioButton;

// The button dialog: push, submit or reset, chosen by the opening command (which also sets the
// window title) and changeable before OK.
class Tdlg_form_button : public TMarkupDialog
{
    Q_OBJECT

public:
    Tdlg_form_button(TInsertionChannel *channel, TButtonKind kind, QWidget *parent = nullptr);

    QRadioButton *chk_button = nullptr;
    QRadioButton *chk_submit = nullptr;
    QRadioButton *chk_reset = nullptr;
    QLineEdit *edt_value = nullptr;
    QLineEdit *edt_url = nullptr;

    TButtonFields Fields() const;
    QString BuildText() const override;
};

/*
 * Declares the text input dialog and a password variant that differs only in the flag it passes to
 * the shared constructor.
 */
#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLineEdit;

// The text input dialog; the password dialog is the same with the password type.
class Tdlg_form_text : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_text(TInsertionChannel *channel, QWidget *parent = nullptr)
        : Tdlg_form_text(channel, false, parent)
    {}

    QLineEdit *edt_value = nullptr;
    QComboBox *cb_alignment = nullptr;
    QLineEdit *edt_size = nullptr;
    QLineEdit *edt_length = nullptr;
    QCheckBox *chk_readonly = nullptr;

    TTextInputFields Fields() const;
    QString BuildText() const override;

protected:
    // Does the real construction; the public constructor delegates here with false and
    // Tdlg_form_password with true.
    Tdlg_form_text(TInsertionChannel *channel, bool password, QWidget *parent);

private:
    // Has no default value, so the constructor that takes the flag must set it.
    bool FPassword;
};

// Adds no controls: Fields and BuildText are inherited and see the difference through FPassword.
class Tdlg_form_password : public Tdlg_form_text
{
    Q_OBJECT

public:
    explicit Tdlg_form_password(TInsertionChannel *channel, QWidget *parent = nullptr)
        : Tdlg_form_text(channel, true, parent)
    {}
};

/*
 * Declares the dialog whose Fields gathers the controls below into a TTextAreaFields for
 * BuildText.
 */
#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The multi-line text box dialog: its contents go between the tags.
class Tdlg_form_textbox : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_textbox(TInsertionChannel *channel, QWidget *parent = nullptr);

    QPlainTextEdit *memo_contents = nullptr;
    QComboBox *cb_wrap = nullptr;
    QLineEdit *edt_rows = nullptr;
    QLineEdit *edt_cols = nullptr;
    QLineEdit *edt_length = nullptr;
    QCheckBox *chk_readonly = nullptr;
    QCheckBox *chk_disabled = nullptr;

    // Reads Common and chk_escape from the base as well as the controls here, so it needs a fully
    // constructed dialog.
    TTextAreaFields Fields() const;
    QString BuildText() const override;
};

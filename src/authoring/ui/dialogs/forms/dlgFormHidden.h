#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QLineEdit;

// The hidden field dialog: its value, the common fields and the output options.
class Tdlg_form_hidden : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_hidden(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_value = nullptr;

    THiddenFields Fields() const;
    QString BuildText() const override;
};

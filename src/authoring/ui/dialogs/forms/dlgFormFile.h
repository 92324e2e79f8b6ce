#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QLineEdit;
class TUpDownBox;

// The file upload dialog: accepted types, size (20 at start) and the initial value.
class Tdlg_form_file : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_file(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_accept = nullptr;
    TUpDownBox *edt_size = nullptr;
    QLineEdit *edt_value = nullptr;

    TFileInputFields Fields() const;
    QString BuildText() const override;
};

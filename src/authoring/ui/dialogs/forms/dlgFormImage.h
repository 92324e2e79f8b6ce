#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TFileBrowseField;

// The image button dialog: the picture (browsed with a preview that fills the size), border,
// size and alignment.
class Tdlg_form_image : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_image(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_url = nullptr;
    TFileBrowseField *Browse = nullptr;
    QLineEdit *edt_border = nullptr;
    QLineEdit *edt_height = nullptr;
    QLineEdit *edt_width = nullptr;
    QComboBox *cb_alignment = nullptr;
    QLabel *Image1 = nullptr;

    TImageButtonFields Fields() const;
    QString BuildText() const override;
};

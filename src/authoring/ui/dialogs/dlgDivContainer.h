#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLineEdit;

// The positioning dialog: a div with an inline position style around the selection captured at
// opening (the channel's MemoSelect). It has no pages.
class Tdlg_divContainer : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_divContainer(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_id = nullptr;
    QComboBox *cb_position = nullptr;
    QLineEdit *edt_top = nullptr;
    QLineEdit *edt_left = nullptr;
    QLineEdit *edt_width = nullptr;
    QLineEdit *edt_height = nullptr;
    QLineEdit *edt_index = nullptr;

    TDivContainerFields Fields() const;
    QString BuildText() const override;
};

#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLineEdit;
class TFileBrowseField;

// The link dialog: the link text (the selection at opening), the scheme and address of href, the
// target, the common fields and the output options.
class Tdlg_hyperlink : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_hyperlink(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_description = nullptr;
    QComboBox *cb_url = nullptr;
    QLineEdit *edt_url = nullptr;
    TFileBrowseField *Browse = nullptr;
    QComboBox *cb_target = nullptr;

    THyperlinkFields Fields() const;
    QString BuildText() const override;
};

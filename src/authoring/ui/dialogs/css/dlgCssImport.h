#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QLineEdit;
class TFileBrowseField;

// The stylesheet link dialog: a file with its browse button and the escape option.
class Tdlg_cssimport : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_cssimport(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_url = nullptr;
    TFileBrowseField *Browse = nullptr;

    QString BuildText() const override;
};

// The file box of the stylesheet dialogs with its browse button and " Full path", on a form.
TFileBrowseField *AddCssFileField(QWidget *page, QLineEdit **edit, QWidget *dialog);

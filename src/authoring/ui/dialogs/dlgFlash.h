/*
 * Declares the Flash dialog and the function that runs it; Fields() collects the input from which
 * BuildText() makes the text.
 */
#pragma once

#include "authoring/uFormatDialogTexts.h"
#include "authoring/ui/dialogs/uMarkupDialog.h"

class QLineEdit;
class TFileBrowseField;

// The Flash dialog: an object element with the movie parameter.
class Tdlg_flash : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_flash(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_url = nullptr;
    // Built around edt_url, so that field must exist first.
    TFileBrowseField *Browse = nullptr;
    QLineEdit *edt_width = nullptr;
    QLineEdit *edt_height = nullptr;
    QLineEdit *edt_name = nullptr;

    TFlashFields Fields() const;
    QString BuildText() const override;
};

// Modal: returns after the dialog is closed.
void ExecuteFlashDialog(TInsertionChannel *channel, QWidget *parent = nullptr);

#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QPlainTextEdit;

// The meta dialog: it stays open beside the documents, and each "Insert" puts the meta element
// into the document active at that moment. "Close" and Escape close it, and so does closing the
// main window.
class Tdlg_meta : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_meta(TInsertionChannel *channel, QWidget *parent = nullptr);

    QComboBox *edt_metatype = nullptr;
    QPlainTextEdit *Content = nullptr;
    QPushButton *btnInsert = nullptr; // the dialog's Ok
    QPushButton *btnClose = nullptr;  // the dialog's Cancel

    QString BuildText() const override;
    // Inserts and stays open.
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows a new meta dialog without blocking the main window.
Tdlg_meta *ShowMetaDialog(TInsertionChannel *channel, QWidget *parent = nullptr);

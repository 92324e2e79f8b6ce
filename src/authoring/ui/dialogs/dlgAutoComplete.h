#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TCodeEditor;

// The auto-completion item dialog: an item's name and its result text, where "|" marks the
// caret. The caller fills edt_name and memo_result, shows the dialog and reads them after OK.
class Tdlg_autocomplete : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_autocomplete(QWidget *parent = nullptr);

    QLineEdit *edt_name = nullptr;
    TCodeEditor *memo_result = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // OK is enabled exactly while the name is not empty.
    void edt_nameChange();

protected:
    void showEvent(QShowEvent *event) override;
};

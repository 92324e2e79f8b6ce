#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The properties of one external program: its name, program path and parameters.
class Tdlg_application_edit : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_application_edit(QWidget *parent = nullptr);

    QLineEdit *edt_name;
    QLineEdit *edt_application;
    QComboBox *cb_parameters;
    QPushButton *btnBrowse;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // Chooses the program with an open dialog.
    void btnBrowseClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

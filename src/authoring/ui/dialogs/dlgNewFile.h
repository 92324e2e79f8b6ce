#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The "New..." dialog: the user picks the syntax of a new document. The caller runs the new-file
// command of the chosen item.
class Tdlg_newfile : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_newfile(QWidget *parent = nullptr);

    QLabel *HeaderPanel = nullptr;
    QListWidget *lv_files = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // The new-file command of the selected item ("btn_newfile_php"); empty without a selection.
    QString SelectedCommand() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

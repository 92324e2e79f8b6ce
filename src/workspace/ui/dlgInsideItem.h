#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks the comment of a new inline todo or bug item: a tool window that stays on top, with the
// comment box, "Ok" (only with a comment) and "Cancel"; Esc cancels.
class Tdlg_insideitem : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_insideitem(QWidget *parent = nullptr);

    QLabel *lblComment;
    QLineEdit *edt_comment;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // Shows the dialog with that header and comment; on Ok, the comment typed. The dialog
    // destroys itself when closed.
    static bool Ask(QWidget *parent, const QString &header, QString *comment);

private:
    void edt_commentChange();
};

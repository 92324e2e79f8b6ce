#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QLineEdit;
class QTreeWidget;
class TUpDownBox;

// The entry dialog of the drop-down: one choice and its value.
class Tdlg_form_dropdown_item : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_dropdown_item(QWidget *parent = nullptr);

    QLineEdit *edt_choice = nullptr;
    QLineEdit *edt_value = nullptr;
};

// The drop-down dialog: its entries (choice, value) added, changed, removed and moved in a list,
// the size and Disabled; each entry becomes an option line.
class Tdlg_form_dropdown : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_form_dropdown(TInsertionChannel *channel, QWidget *parent = nullptr);

    QTreeWidget *ListViewDropDown = nullptr;
    QPushButton *btn_add = nullptr;
    QPushButton *btn_modify = nullptr;
    QPushButton *btn_remove = nullptr;
    QPushButton *btn_moveup = nullptr;
    QPushButton *btn_movedown = nullptr;
    TUpDownBox *edt_size = nullptr;
    QCheckBox *chk_disabled = nullptr;

    void btn_addClick();
    void btn_modifyClick();
    void btn_removeClick();
    void btn_moveupClick();
    void btn_movedownClick();

    TDropDownFields Fields() const;
    QString BuildText() const override;

private:
    // Moves the selected row by one (-1 up, +1 down), keeping it selected.
    void moveSelected(int step);
};

#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QDateEdit;
class QListWidget;
class QRadioButton;

// The date and time dialog: the eight date and time texts of the moment, or a date from the
// picker. OK inserts the chosen row computed again at that moment, or the picker's date.
class Tdlg_datetime : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_datetime(TInsertionChannel *channel, QWidget *parent = nullptr);

    QRadioButton *rd_datetime = nullptr;
    QRadioButton *rd_date = nullptr;
    QListWidget *ListboxDateTime = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btn_ok = nullptr;     // the dialog's Ok
    QPushButton *btn_cancel = nullptr; // the dialog's Cancel

    // Fills the list with the eight texts of now.
    void FillList();
    QString BuildText() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void modeChanged();
};

void ExecuteDateTimeDialog(TInsertionChannel *channel, QWidget *parent = nullptr);

#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The notice shown when the PHP manual is not configured: where to get it and where to set it.
class Tdlg_config_phpmanual : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_config_phpmanual(QWidget *parent = nullptr);

    // The notice, line by line.
    static QString NoticeText();

    QPlainTextEdit *Memo;
    QPushButton *btnOk;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

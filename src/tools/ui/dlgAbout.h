#pragma once

#include <QDialog>

// The about box of Help > About: the program's name and version.
class Tdlg_about : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_about(QWidget *parent = nullptr);
};

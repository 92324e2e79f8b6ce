#pragma once

#include <QMainWindow>

// The main window: created once, lives as long as the program.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;
};

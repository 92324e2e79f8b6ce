#pragma once

#include <QWidget>

// The splash window shown while the program starts: borderless, centred, closing itself when it
// loses activation or when the main window is up.
class TSplash : public QWidget
{
    Q_OBJECT

public:
    explicit TSplash(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

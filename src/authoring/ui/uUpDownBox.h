#pragma once

#include <QSpinBox>

// A number box with its up-down arrows that tells apart a step of the arrows (Stepped) from
// typing: the grids it sizes follow the arrows only.
class TUpDownBox : public QSpinBox
{
    Q_OBJECT

public:
    TUpDownBox(int minimum, int maximum, int value, QWidget *parent = nullptr);
    void stepBy(int steps) override;

signals:
    void Stepped(int value);
};

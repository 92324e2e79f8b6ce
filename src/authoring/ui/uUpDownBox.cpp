/*
 * A number box whose steps are announced after the base class has clamped them.
 */
#include "authoring/ui/uUpDownBox.h"

TUpDownBox::TUpDownBox(int minimum, int maximum, int value, QWidget *parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(value);
}

void TUpDownBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    emit Stepped(value());
}

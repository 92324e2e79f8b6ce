/*
 * A spin box that can also be empty, by giving one extra number below its range the empty text.
 * valueFromText and textFromValue translate between the two, validate lets the empty text stand,
 * and stepEnabled keeps the arrows from stepping down to it.
 */
#include "authoring/ui/controls/uUpDownBox.h"

TUpDownBox::TUpDownBox(int minimum, int maximum, int value, QWidget *parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(value);
}

// A box from 0 to 10 gets the range -1 to 10, with -1 shown as empty. From then on minimum() is
// one below the lowest real number. A second call must do nothing, or it would lower the range
// again.
void TUpDownBox::AllowEmpty()
{
    if (FEmptyAllowed)
        return;
    const int current = value();
    // The number just below the range stands for the empty box.
    FEmptyAllowed = true;
    setMinimum(minimum() - 1);
    setValue(current);
}

bool TUpDownBox::IsEmpty() const
{
    return FEmptyAllowed && cleanText().isEmpty();
}

QString TUpDownBox::Text() const
{
    return cleanText();
}

void TUpDownBox::stepBy(int steps)
{
    // The base class moves the value first, so Stepped carries the new number.
    QSpinBox::stepBy(steps);
    emit Stepped(value());
}

QValidator::State TUpDownBox::validate(QString &input, int &pos) const
{
    if (!FEmptyAllowed)
        return QSpinBox::validate(input, pos);
    const QString number = input.trimmed();
    // Acceptable rather than Intermediate, as Qt would otherwise put a number back when editing
    // ends.
    if (number.isEmpty())
        return QValidator::Acceptable;
    // Digits only: the number that stands for the empty box cannot be typed.
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QValidator::Invalid;
    }
    return QSpinBox::validate(input, pos);
}

int TUpDownBox::valueFromText(const QString &text) const
{
    if (FEmptyAllowed && text.trimmed().isEmpty())
        return minimum();
    return QSpinBox::valueFromText(text);
}

QString TUpDownBox::textFromValue(int value) const
{
    if (FEmptyAllowed && value == minimum())
        return QString();
    return QSpinBox::textFromValue(value);
}

QAbstractSpinBox::StepEnabled TUpDownBox::stepEnabled() const
{
    StepEnabled enabled = QSpinBox::stepEnabled();
    // At the lowest real number one more step down would reach the empty value.
    if (FEmptyAllowed && !IsEmpty() && value() <= minimum() + 1)
        enabled &= ~StepDownEnabled;
    return enabled;
}

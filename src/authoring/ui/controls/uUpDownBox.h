#pragma once

#include <QSpinBox>

// A number box with its up-down arrows that tells apart a step of the arrows (Stepped) from
// typing: the grids it sizes follow the arrows only.
//
// A box whose attribute may be left out (AllowEmpty) keeps an empty text as the user leaves it,
// instead of putting its last number back when it loses the focus; its arrows step from empty
// to the lowest number and never back to empty.
class TUpDownBox : public QSpinBox
{
    Q_OBJECT

public:
    TUpDownBox(int minimum, int maximum, int value, QWidget *parent = nullptr);

    void AllowEmpty();
    bool IsEmpty() const;
    // The number as typed, without blanks; empty when the box is.
    QString Text() const;

    void stepBy(int steps) override;

signals:
    void Stepped(int value);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    StepEnabled stepEnabled() const override;

private:
    bool FEmptyAllowed = false;
};

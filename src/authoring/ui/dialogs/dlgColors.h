#pragma once

#include <QColor>
#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;
class THexColorPicker;

// "More Colors": a colour picked from the honeycomb, from the colour dialog ("Custom...") or
// from the screen ("Select..."), shown as a sample and as its "#RRGGBB" text. The colour last
// picked is kept for the whole run and is where the next opening through ExecuteColorDialog
// starts.
class Tdlg_colors : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_colors(QWidget *parent = nullptr);

    THexColorPicker *ColorPicker = nullptr;
    QLineEdit *edtValue = nullptr;
    QFrame *selColorPanel = nullptr;
    QPushButton *btnCustomColors = nullptr;
    QPushButton *btnSelect = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // The run's current colour (black at start).
    static QColor CurrentColor;
    // The colour "Custom..." opens the colour dialog on.
    static QColor CustomDialogColor;

    // Shows the current colour in full: the colour dialog's colour, the picker, the sample and
    // the value box.
    void ShowCurrentColor();
    // The colour shown in the sample panel.
    QColor SampleColor() const;

    void btnCustomColorsClick();
    void btnSelectClick();

private:
    void colorPickerChange(const QColor &color);
    void showSample(const QColor &color);
};

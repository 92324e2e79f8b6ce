/*
 * Lets a colour come from the honeycomb, the colour dialog or the screen, and keeps it in the
 * static CurrentColor. The last two routes store the colour and call ShowCurrentColor(), which
 * refreshes every display. A honeycomb pick takes the shorter colorPickerChange(), as the picker
 * already shows it. CurrentColor changes at the moment of picking, not when OK is pressed.
 */
#include "authoring/ui/dialogs/dlgColors.h"

#include "authoring/ui/controls/uColorDialog.h"
#include "authoring/ui/controls/uHexColorPicker.h"
#include "authoring/ui/controls/uScreenColorPicker.h"
#include "authoring/ui/dialogs/uMarkupDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Static, so both colours outlive a dialog and are shared by all instances.
QColor Tdlg_colors::CurrentColor = Qt::black;
QColor Tdlg_colors::CustomDialogColor = Qt::black;

Tdlg_colors::Tdlg_colors(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("dlg_colors"));
    setWindowTitle(tr("More Colors"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    ColorPicker = new THexColorPicker;
    ColorPicker->setObjectName(QStringLiteral("ColorPicker"));
    top->addWidget(ColorPicker);

    auto *side = new QFormLayout;
    top->addLayout(side);
    edtValue = new QLineEdit(QStringLiteral("#000000"));
    edtValue->setObjectName(QStringLiteral("edtValue"));
    side->addRow(tr("Value:"), edtValue);
    selColorPanel = new QFrame;
    selColorPanel->setObjectName(QStringLiteral("selColorPanel"));
    selColorPanel->setFrameShape(QFrame::StyledPanel);
    selColorPanel->setAutoFillBackground(true);
    selColorPanel->setMinimumSize(64, 48);
    side->addRow(tr("Selected:"), selColorPanel);
    btnCustomColors = new QPushButton(tr("Custom..."));
    btnCustomColors->setObjectName(QStringLiteral("btnCustomColors"));
    // Without this a push button in a dialog can become the one that Enter presses. The same goes
    // for btnSelect.
    btnCustomColors->setAutoDefault(false);
    side->addRow(btnCustomColors);
    btnSelect = new QPushButton(tr("&Select..."));
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setAutoDefault(false);
    side->addRow(btnSelect);

    layout->addWidget(NewOkCancelButtons(this, &btnOk, &btnCancel));

    connect(ColorPicker, &THexColorPicker::ColorChanged, this, &Tdlg_colors::colorPickerChange);
    connect(btnCustomColors, &QPushButton::clicked, this, &Tdlg_colors::btnCustomColorsClick);
    connect(btnSelect, &QPushButton::clicked, this, &Tdlg_colors::btnSelectClick);
    // Gives the sample the picker's own starting colour. CurrentColor is neither read nor changed
    // here; ShowCurrentColor() brings the dialog to it.
    showSample(ColorPicker->SelectedColor());
}

// Call this after setting CurrentColor from outside the honeycomb. It is also the one place here
// that moves CustomDialogColor, so after a honeycomb pick "Custom..." still opens on the earlier
// colour.
void Tdlg_colors::ShowCurrentColor()
{
    CustomDialogColor = CurrentColor;
    ColorPicker->SetSelectedColor(CurrentColor);
    showSample(CurrentColor);
    edtValue->setText(ColorText(CurrentColor));
}

// The panel's palette is the store for the sample, so this reads back what showSample() wrote.
QColor Tdlg_colors::SampleColor() const
{
    return selColorPanel->palette().color(QPalette::Window);
}

void Tdlg_colors::showSample(const QColor &color)
{
    // The palette is changed as a copy and set back, which keeps its other roles. The colour is
    // visible because the panel fills its background with the Window role.
    QPalette pal = selColorPanel->palette();
    pal.setColor(QPalette::Window, color);
    selColorPanel->setPalette(pal);
}

void Tdlg_colors::colorPickerChange(const QColor &color)
{
    CurrentColor = color;
    showSample(color);
    edtValue->setText(ColorText(color));
}

void Tdlg_colors::btnCustomColorsClick()
{
    QColorDialog dialog(CustomDialogColor, this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    // Cancelling leaves the current colour and all displays untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    CurrentColor = dialog.selectedColor();
    ShowCurrentColor();
}

void Tdlg_colors::btnSelectClick()
{
    // An empty result means that no colour was picked, and nothing changes then.
    if (const std::optional<QColor> picked = TScreenColorPicker::Pick(this)) {
        CurrentColor = *picked;
        ShowCurrentColor();
    }
}

/*
 * Runs the colour dialog in two ways: one passes a QColor in and out through the dialog's static
 * CurrentColor, the other reads the plain text of its value box.
 */
#include "authoring/ui/controls/uColorDialog.h"

#include "authoring/ui/dialogs/dlgColors.h"

#include <QLineEdit>
#include <QPushButton>

// Pads each byte to two digits, so a green of 5 gives "05"; alpha is left out.
QString ColorText(const QColor &color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool ExecuteColorDialog(QColor &color, QWidget *parent)
{
    Tdlg_colors dialog(parent);
    // The colour must be set before ShowCurrentColor, which takes no argument.
    Tdlg_colors::CurrentColor = color;
    dialog.ShowCurrentColor();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = Tdlg_colors::CurrentColor;
    return true;
}

bool ExecuteColorForm(QString &text, QWidget *parent)
{
    Tdlg_colors dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.edtValue->text();
    return true;
}

QPushButton *NewColorButton(QLineEdit *box, const char *name, QWidget *owner)
{
    auto *button = new QPushButton(QStringLiteral("..."));
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    // The box is captured as a bare pointer, so it must live as long as the button can be clicked.
    QObject::connect(button, &QPushButton::clicked, owner, [box, owner] {
        QString text = box->text();
        if (ExecuteColorForm(text, owner))
            box->setText(text);
    });
    return button;
}

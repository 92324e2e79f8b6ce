/*
 * Runs Qt's colour dialog modally and writes the caller's colour back once the user accepts it.
 */
#include "authoring/ui/uColorDialog.h"

#include <QColorDialog>

bool ExecuteColorDialog(QColor &color, QWidget *parent)
{
    QColorDialog dialog(color, parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = dialog.selectedColor();
    return true;
}

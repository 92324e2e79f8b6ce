#pragma once

#include <QColor>

class QWidget;

// Shows the colour dialog on the colour: true and the chosen colour on OK, false (the colour
// unchanged) on Cancel.
bool ExecuteColorDialog(QColor &color, QWidget *parent = nullptr);

#pragma once

#include <QColor>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// The colour as "#" and its red, green and blue bytes in upper-case hexadecimal ("#FF8000").
QString ColorText(const QColor &color);

// Shows "More Colors" on the colour: true and the chosen colour on OK, false (the colour
// unchanged) on Cancel.
bool ExecuteColorDialog(QColor &color, QWidget *parent = nullptr);

// Shows a fresh "More Colors" (starting at "#000000", not at the run's colour): true and the text
// of its value box on OK, as the user left it (typed text is not checked); false and the text
// unchanged on Cancel.
bool ExecuteColorForm(QString &text, QWidget *parent = nullptr);

// A "..." colour button for the box: OK of a fresh "More Colors" puts its text into the box, Cancel
// leaves the box as it was.
QPushButton *NewColorButton(QLineEdit *box, const char *name, QWidget *owner);

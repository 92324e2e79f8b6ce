/*
 * Gives the main window its object name and title.
 */
#include "shell/ui/Main.h"

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tarvelo 2008"));
}

TMainForm::~TMainForm() = default;

#include "authoring/ui/uMainFormAuthoringCommands.h"

#include "shell/ui/Main.h"

TMainFormAuthoringCommands::TMainFormAuthoringCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

void TMainFormAuthoringCommands::cb_lib_selectorChange() {}

void TMainFormAuthoringCommands::FreeCodeLibrary() {}

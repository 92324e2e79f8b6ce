#include "tools/ui/uMainFormToolCommands.h"

#include "shell/ui/Main.h"

TMainFormToolCommands::TMainFormToolCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

void TMainFormToolCommands::actDetectProgramsExecute() {}

void TMainFormToolCommands::actLoadDBExecute() {}

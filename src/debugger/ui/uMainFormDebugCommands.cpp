#include "debugger/ui/uMainFormDebugCommands.h"

#include "shell/ui/Main.h"

TMainFormDebugCommands::TMainFormDebugCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

void TMainFormDebugCommands::acDebugServerStartExecute() {}

void TMainFormDebugCommands::WebXdebugServerSessionsSessions() {}

int TMainFormDebugCommands::StopActiveSession()
{
    return -1;
}

int TMainFormDebugCommands::SessionCount() const
{
    return 0;
}

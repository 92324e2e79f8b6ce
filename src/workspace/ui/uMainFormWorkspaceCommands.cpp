#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include "shell/ui/Main.h"

TMainFormWorkspaceCommands::TMainFormWorkspaceCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

void TMainFormWorkspaceCommands::LoadProjectsDocument() {}

void TMainFormWorkspaceCommands::SaveProjectsDocument() {}

void TMainFormWorkspaceCommands::LoadSearchSettings() {}

void TMainFormWorkspaceCommands::SaveSearchSettings() {}

void TMainFormWorkspaceCommands::FillProjectLists() {}

void TMainFormWorkspaceCommands::FillSearchList() {}

void TMainFormWorkspaceCommands::actFindRecentProjectExecute() {}

void TMainFormWorkspaceCommands::actProjectCheckErrorExecute() {}

void TMainFormWorkspaceCommands::actLoadFileListExecute() {}

void TMainFormWorkspaceCommands::actSaveFileListExecute() {}

void TMainFormWorkspaceCommands::actSaveProjListExecute() {}

void TMainFormWorkspaceCommands::UnloadProject(bool reregister)
{
    Q_UNUSED(reregister);
}

void TMainFormWorkspaceCommands::DisconnectFtp() {}

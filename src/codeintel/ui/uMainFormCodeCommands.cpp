#include "codeintel/ui/uMainFormCodeCommands.h"

#include "shell/ui/Main.h"

TMainFormCodeCommands::TMainFormCodeCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

void TMainFormCodeCommands::LoadCodeFormatProfiles() {}

void TMainFormCodeCommands::SaveCodeFormatProfiles() {}

void TMainFormCodeCommands::ApplySyntaxCheckSettings() {}

void TMainFormCodeCommands::FreeSearchResults() {}

void TMainFormCodeCommands::GotoDeclaration(const QString &name)
{
    Q_UNUSED(name);
}

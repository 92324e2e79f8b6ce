// The main window's highlighter commands: the stored settings pushed into the shared
// highlighters, and the editor options re-read by every document window.

#include "shell/uUserData.h"
#include "shell/ui/Main.h"
#include "shell/ui/MainCld.h"
#include "shell/ui/uMainHighlighters.h"
#include "syntax/WebHighlighter.h"

void TMainForm::ApplyHighlighterSettings()
{
    FHighlighters->ApplySettings(FSettings,
                                 UserDataFolder() + QLatin1String(UserDataFile::SyntaxFolder));
}

void TMainForm::actSetChangesExecute()
{
    FHighlighters->ApplyWebEngineOptions(FSettings);
    for (TMainChildForm *window : Documents())
        window->actUpdate();
}

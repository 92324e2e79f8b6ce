#include "codeintel/ui/uMainFormCodeCommands.h"

#include "codeintel/WebCodeManager.h"
#include "shell/ui/Main.h"
#include "syntax/WebLineSource.h"

#include <Qsci/qsciscintilla.h>

TMainFormCodeCommands::TMainFormCodeCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{
    // The code manager's parser thread reads a bound document's text from its editor.
    TWebCodeManager::SetDefaultEditorTextReader([](QObject *editor, QStringList &lines) {
        auto *memo = qobject_cast<QsciScintilla *>(editor);
        if (!memo)
            return false;
        lines = TWebLineList::SplitLines(memo->text());
        return true;
    });
}

void TMainFormCodeCommands::LoadCodeFormatProfiles() {}

void TMainFormCodeCommands::SaveCodeFormatProfiles() {}

void TMainFormCodeCommands::ApplySyntaxCheckSettings() {}

void TMainFormCodeCommands::FreeSearchResults() {}

void TMainFormCodeCommands::GotoDeclaration(const QString &name)
{
    Q_UNUSED(name);
}

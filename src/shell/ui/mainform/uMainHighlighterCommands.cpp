// The main window's highlighter commands: the stored settings pushed into the shared
// highlighters and the code manager, and the editor options re-read by every document window.

#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/uUserData.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/Main.h"
#include "syntax/WebHighlighter.h"

#include <QThread>

namespace {

// The language versions and the parser thread's priority for the code manager; an index outside
// its list leaves the value.
void applyCodeManagerSettings(TWebCodeManager *manager, const TSettingsStore &s)
{
    if (!manager)
        return;
    const int php = s.Int(QStringLiteral("cbVersionPHP.ItemIndex"));
    const int css = s.Int(QStringLiteral("cbVersionCSS.ItemIndex"));
    const int html = s.Int(QStringLiteral("cbVersionHTML.ItemIndex"));
    if (php >= spvPhp4 && php <= spvPhp5)
        manager->SetPhpVersion(TWebPhpVersion(php));
    if (css >= scvCss1 && css <= scvCss21)
        manager->SetCssVersion(TWebCssVersion(css));
    if (html >= shvHtml401Strict && html <= shvXHtml10Frameset)
        manager->SetHtmlVersion(TWebHtmlVersion(html));
    static const QThread::Priority priorities[] = {
        QThread::IdlePriority,        QThread::LowestPriority, QThread::LowPriority,
        QThread::NormalPriority,      QThread::HighPriority,   QThread::HighestPriority,
        QThread::TimeCriticalPriority};
    const int priority = s.Int(QStringLiteral("cb_codemanager_completion_priority.ItemIndex"));
    if (priority >= 0 && priority <= 6)
        manager->SetThreadPriority(priorities[priority]);

    // The delays are the milliseconds their lists show at the stored indexes.
    const int fileChange = TMainFormCodeCommands::DelayListValue(
        s.Int(QStringLiteral("cb_codemanager_completion_filechange.ItemIndex")));
    if (fileChange >= 0)
        manager->SetWaitAfterFileChange(fileChange);
    const int nextParser = s.Int(QStringLiteral("cb_codemanager_completion_nextparser.ItemIndex"));
    if (nextParser >= 0 && nextParser <= 10)
        manager->SetThreadWaitAfterProcess(nextParser * 10);
}

} // namespace

void TMainForm::ApplyHighlighterSettings()
{
    FHighlighters->ApplySettings(FSettings,
                                 UserDataFolder() + QLatin1String(UserDataFile::SyntaxFolder));
    applyCodeManagerSettings(FCodeManager, FSettings);
}

void TMainForm::actSetChangesExecute()
{
    FHighlighters->ApplyWebEngineOptions(FSettings);
    applyCodeManagerSettings(FCodeManager, FSettings);
    actSetCodeManagerCompletionOptionsExecute();
    for (TMainChildForm *window : Documents())
        window->actUpdate();
}

void TMainForm::actSetCodeManagerCompletionOptionsExecute()
{
    if (CodeCommands)
        CodeCommands->ApplyCompletionSettings(FSettings);
    if (DebugCommands)
        DebugCommands->ApplyBreakSettings(FSettings);

    // The hide delay of auto-hidden panels: 1000 ms unless the text is a number.
    bool number = false;
    const int delay =
        FSettings.Text(QStringLiteral("cbPanelAnimation.Text")).trimmed().toInt(&number);
    FPanelHideDelay = number && delay >= 0 ? delay : 1000;
}

// The main window's highlighter commands: the stored settings pushed into the shared
// highlighters and the code manager, and the editor options re-read by every document window.

#include "codeintel/WebCodeManager.h"
#include "shell/uUserData.h"
#include "shell/ui/Main.h"
#include "shell/ui/MainCld.h"
#include "shell/ui/uMainHighlighters.h"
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
    for (TMainChildForm *window : Documents())
        window->actUpdate();
}

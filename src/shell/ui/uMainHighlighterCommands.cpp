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

// The delay lists of the completion settings: "250", "500", then "1000" to "10000" in steps of 500
// ("5500" twice). -1 for an index outside the list.
int DelayListValue(int index)
{
    if (index < 0 || index > 21)
        return -1;
    if (index < 2)
        return index == 0 ? 250 : 500;
    const int step = index <= 11 ? index - 2 : index - 3; // the second "5500"
    return 1000 + 500 * step;
}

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
    const int fileChange =
        DelayListValue(s.Int(QStringLiteral("cb_codemanager_completion_filechange.ItemIndex")));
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
    for (TMainChildForm *window : Documents())
        window->actUpdate();
}

// The main window's highlighter commands: the stored settings pushed into the shared
// highlighters and the code manager, and the editor options re-read by every document window.

#include "codeintel/WebCodeManager.h"
#include "debugger/uXdebugBreakpoints.h"
#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/uUserData.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/Main.h"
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
    actSetCodeManagerCompletionOptionsExecute();
    for (TMainChildForm *window : Documents())
        window->actUpdate();
}

void TMainForm::actSetCodeManagerCompletionOptionsExecute()
{
    const TSettingsStore &s = FSettings;
    auto on = [&s](const char *name) {
        return s.Checked(QLatin1String(name) + QLatin1String(".Checked"));
    };
    if (FCodeManager) {
        static const struct
        {
            const char *setting;
            TCodeCompletionOption option;
        } completion[] = {
            {"chk_codemanager_completion_buildin", ccoPhpUseBuildinConstants},
            {"chk_codemanager_completion_space", ccoSpaceCancel},
            {"chk_codemanager_completion_fullmatch", ccoSelectFullMatch},
            {"chk_codemanager_completion_autotrigger", ccoAutoTrigger},
            {"chk_codemanager_completion_trigger_html_open", ccoHtmlTriggerTagOpen},
            {"chk_codemanager_completion_trigger_html_close", ccoHtmlTriggerTagClose},
            {"chk_codemanager_completion_trigger_entity", ccoHtmlTriggerSpecialEntity},
            {"chk_codemanager_completion_trigger_php_classes", ccoPhpTriggerClassMethod},
            {"chk_codemanager_completion_trigger_php_objects", ccoPhpTriggerObjectMethod},
            {"chk_codemanager_completion_trigger_php_variables", ccoPhpTriggerVariable},
            {"chk_codemanager_completion_remove_duplicate_variables",
             ccoPhpRemoveDuplicatedVariables},
            {"chk_codemanager_completion_show_php_functions_parameters",
             ccoPhpShowFunctionParameters},
            {"chk_codemanager_completion_keywords", ccoPhpUseKeywords},
            {"chk_codemanager_completion_accepttab", ccoAcceptByTab},
            {"chk_codemanager_completion_accept_enter", ccoAcceptOnlyByEnter},
            {"chk_codemanager_completion_closeifempty", ccoCloseIfEmpty},
            {"chkEditorTooltipExtendedInformation", ccoPhpShowDescInParamHint},
            {"chk_codemanager_completion_sort", ccoPhpSortItems},
            {"chk_codemanager_completion_nomatch", ccoSelectFirstIfNoMatch},
        };
        TCodeCompletionOptions options;
        for (const auto &row : completion)
            options.setFlag(row.option, on(row.setting));
        const bool keepFunction = on("chk_codemanager_completion_keep_function");
        options.setFlag(ccoReplaceKeyword, !keepFunction);
        options.setFlag(ccoPhpAddClosingBraceAtEnd,
                        keepFunction && on("chk_codemanager_completion_keepfunction_closebrace"));
        FCodeManager->SetCompletionOptions(options);

        static const struct
        {
            const char *setting;
            TCodeNodeType node;
        } expand[] = {{"cb_ce_autoexpand_dependencies", cntIncludedFiles},
                      {"cb_ce_autoexpand_functions", cntFunctions},
                      {"cb_ce_autoexpand_variables", cntVariables},
                      {"cb_ce_autoexpand_consts", cntConsts},
                      {"cb_ce_autoexpand_classes", cntClasses},
                      {"cb_ce_autoexpand_interfaces", cntInterfaces},
                      {"cb_ce_autoexpand_classimplements", cntClassImplements},
                      {"cb_ce_autoexpand_interfaceextends", cntInterfaceExtends}};
        TCodeExplorerOptions explorer;
        explorer.ShowFunctionParams = on("cb_ce_showfunctionparameters");
        for (const auto &row : expand)
            explorer.AutoExpandNode.setFlag(row.node, on(row.setting));
        explorer.HotTrack = on("cb_ce_general_hottrack");
        FCodeManager->SetExplorerOptions(explorer);

        const int autoTimer =
            DelayListValue(s.Int(QStringLiteral("cb_codemanager_completion_autotimer.ItemIndex")));
        if (autoTimer >= 0)
            FCodeManager->SetCompletionAutoTimer(autoTimer);
    }

    if (DebugCommands && DebugCommands->WebXdebugServer()) {
        static const struct
        {
            const char *setting;
            TXdebugBreakException kind;
        } breaks[] = {{"chkxDebugBreakWarning", xbeWarning},
                      {"chkxDebugBreakNotice", xbeNotice},
                      {"chkxDebugBreakScrict", xbeStrictStandards},
                      {"chkxDebugBreakParseError", xbeParseError},
                      {"chkxDebugBreakFatalError", xbeFatalError},
                      {"chkxDebugBreakCatchableError", xbeCatchableFatalError},
                      {"chkxDebugBreakUnknownError", xbeUnknownError}};
        TXdebugBreakExceptions kinds;
        for (const auto &row : breaks)
            kinds.setFlag(row.kind, on(row.setting));
        DebugCommands->WebXdebugServer()->GetSessions()->Breakpoints()->SetBreakOnExceptions(kinds);
    }

    // The hide delay of auto-hidden panels: 1000 ms unless the text is a number.
    bool number = false;
    const int delay = s.Text(QStringLiteral("cbPanelAnimation.Text")).trimmed().toInt(&number);
    FPanelHideDelay = number && delay >= 0 ? delay : 1000;
}

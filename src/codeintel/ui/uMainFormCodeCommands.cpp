#include "codeintel/ui/uMainFormCodeCommands.h"

#include "codeintel/WebCodeManager.h"
#include "shell/uSettingsStore.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uEditorTypingAids.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QAction>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

Q_LOGGING_CATEGORY(lcCodeCommands, "tarvelo.codeintel", QtWarningMsg)

namespace {

const QString kCodeFormatFile = QStringLiteral("phpCodeBeautifer.xml");

} // namespace

TMainFormCodeCommands::TMainFormCodeCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm), FWebCodeFormat(std::make_unique<TWebCodeFormat>())
{
    // Until a profile is loaded the beautifier keeps the opening brace on its header's line.
    FWebCodeFormat->Options().SetAddNewLineBeforeBrace(false);
    // The code manager's parser thread reads a bound document's text from its editor.
    TWebCodeManager::SetDefaultEditorTextReader([](QObject *editor, QStringList &lines) {
        auto *memo = qobject_cast<QsciScintilla *>(editor);
        if (!memo)
            return false;
        lines = TWebLineList::SplitLines(memo->text());
        return true;
    });
    connect(mainForm, &TMainForm::documentOpened, this, &TMainFormCodeCommands::DocumentOpened);
}

TMainFormCodeCommands::~TMainFormCodeCommands() = default;

void TMainFormCodeCommands::CreateCommands()
{
    auto *intelligent = new QAction(FMainForm);
    intelligent->setObjectName(cmd::actSetIntelligentHighlighter);
    FMainForm->Binder()->Bind(intelligent, this,
                              &TMainFormCodeCommands::actSetIntelligentHighlighterExecute);
}

void TMainFormCodeCommands::LoadCodeFormatProfiles()
{
    const QString fileName = TMainForm::UserDataFolder() + kCodeFormatFile;
    FCodeFormat.reset();
    if (QFileInfo::exists(fileName)) {
        QString error;
        FCodeFormat = LoadCodeFormat(fileName, &error);
        if (!FCodeFormat) {
            qCWarning(lcCodeCommands).noquote() << error;
            // Told once the window is up; the file stays beside as ".bak".
            QTimer::singleShot(0, FMainForm, [this, fileName] {
                auto *box = new QMessageBox(
                    QMessageBox::Warning, FMainForm->windowTitle(),
                    tr("The beautifier profiles in \"%1\" could not be read. The file was kept as "
                       "\"%2\" and the profile \"Default\" is used.")
                        .arg(fileName, fileName + QStringLiteral(".bak")),
                    QMessageBox::Ok, FMainForm);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
            });
        }
    }
    if (!FCodeFormat) {
        FCodeFormat = NewCodeFormat();
        AddDefaultCodeFormatProfile(*FCodeFormat);
    }
    FWebCodeFormat->SetWeb(FMainForm->Highlighters() ? FMainForm->Highlighters()->WebHtml
                                                     : nullptr);
    FWebCodeFormat->Options().LoadProfile(*FCodeFormat, QString());
}

void TMainFormCodeCommands::SaveCodeFormatProfiles()
{
    if (!FCodeFormat)
        return;
    QString error;
    if (!FCodeFormat->SaveToFile(TMainForm::UserDataFolder() + kCodeFormatFile, &error))
        qCWarning(lcCodeCommands).noquote() << error;
}

void TMainFormCodeCommands::ApplySyntaxCheckSettings()
{
    TWebCodeManager *manager = FMainForm->CodeManager();
    if (!manager)
        return;
    const TSettingsStore &s = FMainForm->Settings();
    TWebSyntaxCheckSettings &check = manager->SyntaxCheck();
    check.PhpEnabled = s.Checked(QStringLiteral("chk_realtimesyntaxcheck.Checked"));
    check.MarkupEnabled = s.Checked(QStringLiteral("chk_realtimesyntaxcheck_html_css.Checked"));
    check.TodoItemsPrefix1 = s.Text(QStringLiteral("edt_todo_php_prefix.Text"));
    check.TodoItemsPrefix2 = s.Text(QStringLiteral("edt_todo_html_prefix.Text"));
    check.BugItemsPrefix1 = s.Text(QStringLiteral("edt_bug_php_prefix.Text"));
    check.BugItemsPrefix2 = s.Text(QStringLiteral("edt_bug_html_prefix.Text"));
}

void TMainFormCodeCommands::FreeSearchResults()
{
    TWebCodeManager::FreeSearchResults(FSearchResults);
}

void TMainFormCodeCommands::GotoDeclaration(const QString &name)
{
    Q_UNUSED(name);
}

void TMainFormCodeCommands::actSetIntelligentHighlighterExecute()
{
    if (!FMainForm->Settings().Checked(QStringLiteral("cb_intelligent_highlighter.Checked")))
        return;
    if (TMainChildForm *window = FMainForm->ActiveDocument())
        window->actSetHighlighterMulti();
}

void TMainFormCodeCommands::DocumentOpened(TMainChildForm *window)
{
    // The editor's hint keys and clicks ask the code manager, which shows the hint of the
    // current file.
    if (TEditorTypingAids *aids = window->TypingAids()) {
        if (!aids->ShowParamHint) {
            aids->ShowParamHint = [this] {
                if (TWebCodeManager *manager = FMainForm->CodeManager())
                    manager->ShowParamHint();
            };
        }
    }
}

// The delay lists of the completion settings: "250", "500", then "1000" to "10000" in steps of 500
// ("5500" twice). -1 for an index outside the list.
int TMainFormCodeCommands::DelayListValue(int index)
{
    if (index < 0 || index > 21)
        return -1;
    if (index < 2)
        return index == 0 ? 250 : 500;
    const int step = index <= 11 ? index - 2 : index - 3; // the second "5500"
    return 1000 + 500 * step;
}

void TMainFormCodeCommands::ApplyCompletionSettings(const TSettingsStore &s)
{
    auto on = [&s](const char *name) {
        return s.Checked(QLatin1String(name) + QLatin1String(".Checked"));
    };
    TWebCodeManager *manager = FMainForm->CodeManager();
    if (!manager)
        return;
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
        {"chk_codemanager_completion_remove_duplicate_variables", ccoPhpRemoveDuplicatedVariables},
        {"chk_codemanager_completion_show_php_functions_parameters", ccoPhpShowFunctionParameters},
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
    manager->SetCompletionOptions(options);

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
    manager->SetExplorerOptions(explorer);

    const int autoTimer =
        DelayListValue(s.Int(QStringLiteral("cb_codemanager_completion_autotimer.ItemIndex")));
    if (autoTimer >= 0)
        manager->SetCompletionAutoTimer(autoTimer);
}

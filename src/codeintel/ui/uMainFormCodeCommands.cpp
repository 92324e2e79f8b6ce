#include "codeintel/ui/uMainFormCodeCommands.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/WebJumpHistoryManager.h"
#include "codeintel/ui/uCodeCompletionHooks.h"
#include "codeintel/ui/uCodeEditorNavigator.h"
#include "codeintel/ui/uWebCodeExplorer.h"
#include "codeintel/ui/uWebJumpHistoryButtons.h"
#include "shell/uSettingsStore.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorTypingAids.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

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
    CreateCodeExplorer();
    CreateJumpHistory();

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
    check.PhpSyntaxCheck = s.Checked(QStringLiteral("chk_realtimesyntaxcheck.Checked"));
    check.WebSyntaxCheck = s.Checked(QStringLiteral("chk_realtimesyntaxcheck_html_css.Checked"));
    check.PhpPath = s.Text(QStringLiteral("edtLiveSyntaxPHP.Text"));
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

// ---- the navigation history
// ---------------------------------------------------------------------------

void TMainFormCodeCommands::CreateJumpHistory()
{
    FWebJumpHistoryManager = new TWebJumpHistoryManager(this);
    FWebJumpHistoryManager->OnExecute = [this](QObject *sender, const QString &fileName,
                                               TBufferCoord caret) {
        FMainForm->WebJumpHistoryManagerExecute(sender, fileName, caret);
    };
    FMainForm->WebJumpHistoryManager = FWebJumpHistoryManager;
    FJumpHistoryButtons = new TWebJumpHistoryButtons(FWebJumpHistoryManager, this);

    auto *toolbar = FMainForm->findChild<QToolBar *>(QLatin1String(cmd::ToolbarJumpHistory));
    const auto addButton = [toolbar](const char *name, const QString &caption) {
        auto *button = new QToolButton(toolbar);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(caption);
        button->setEnabled(false);
        if (toolbar) {
            button->setToolButtonStyle(toolbar->toolButtonStyle());
            connect(toolbar, &QToolBar::toolButtonStyleChanged, button,
                    &QToolButton::setToolButtonStyle);
            toolbar->addWidget(button);
        }
        return button;
    };
    FJumpHistoryButtons->SetBackButton(addButton(wnd::tbiBack, tr("Back")));
    FJumpHistoryButtons->SetForwardButton(addButton(wnd::tbiForward, tr("Forward")));
}

// ---- the code explorer
// ---------------------------------------------------------------------------

void TMainFormCodeCommands::CreateCodeExplorer()
{
    // The code explorer's dock window adopts this panel when the docks are made.
    FCodeExplorerPanel = new QWidget(FMainForm);
    FCodeExplorerPanel->setObjectName(wnd::PanelContainerDocBrowser);
    FCodeExplorerPanel->hide();
    auto *layout = new QVBoxLayout(FCodeExplorerPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FCodeExplorerFilter = new QLineEdit(FCodeExplorerPanel);
    FCodeExplorerFilter->setObjectName(QStringLiteral("CodeExplorerFilter"));
    FCodeExplorerFilter->setClearButtonEnabled(true);
    layout->addWidget(FCodeExplorerFilter);
    FCodeExplorer = new TWebCodeExplorer(FCodeExplorerPanel);
    FCodeExplorer->setObjectName(QStringLiteral("CodeExplorer"));
    FCodeExplorer->setFrameShape(QFrame::NoFrame);
    FCodeExplorer->SetFilterInterval(250);
    layout->addWidget(FCodeExplorer);

    connect(FCodeExplorerFilter, &QLineEdit::textChanged, this,
            &TMainFormCodeCommands::CodeExplorerFilterChange);
    connect(FCodeExplorer, &QAbstractItemView::doubleClicked, this,
            &TMainFormCodeCommands::CodeExplorerDblClick);
    connect(FCodeExplorer->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { CodeExplorerFocusChanged(current); });
    connect(FCodeExplorer, &TWebCodeExplorer::OnGotoFile, this,
            &TMainFormCodeCommands::CodeExplorerGotoFile);
    FCodeExplorer->installEventFilter(this);
    if (TWebCodeManager *manager = FMainForm->CodeManager())
        manager->SetCodeExplorer(FCodeExplorer);
}

bool TMainFormCodeCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FCodeExplorer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex current = FCodeExplorer->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            GotoNode(current);
            focusDocument();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TMainFormCodeCommands::GotoNode(const QModelIndex &index)
{
    TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window || !FCodeExplorer)
        return false;
    TCodeEditorNavigator editor(window->EditMemo, window->LineSource());
    return FCodeExplorer->GotoNode(index, editor);
}

void TMainFormCodeCommands::focusDocument()
{
    // After the tree has finished with the click or key.
    QTimer::singleShot(0, this, [this] {
        if (TMainChildForm *window = FMainForm->ActiveDocument())
            window->EditMemo->setFocus();
    });
}

void TMainFormCodeCommands::CodeExplorerDblClick(const QModelIndex &index)
{
    const TCodeExplorerNode *node = FCodeExplorer ? FCodeExplorer->Node(index) : nullptr;
    if (!node)
        return;
    // Taken before acting: a jump to another document empties the tree.
    const bool plainInclude =
        node->Kind == cnkIncludeFile && node->Item && !node->Item->IsExpression();
    const QString included = plainInclude ? node->Item->NameText() : QString();
    GotoNode(index);
    focusDocument();
    TMainChildForm *window = FMainForm->ActiveDocument();
    if (!plainInclude || !window || window->File().FIsRemote || window->File().FFileName.isEmpty())
        return;
    // An include of a plain name is opened from the document's folder.
    const QString path =
        QFileInfo(window->File().FFileName).absolutePath() + QLatin1Char('/') + included;
    FMainForm->OpenDocument(path, QFileInfo(path).suffix());
    focusDocument();
}

void TMainFormCodeCommands::CodeExplorerFocusChanged(const QModelIndex &index)
{
    // Only a node the user chose moves the caret: a re-parse that takes away the current node
    // must not move it while the user types. References to other files wait for a double click
    // or Enter, so that walking the tree with the keys stays in the tree.
    const TCodeExplorerNode *node = FCodeExplorer ? FCodeExplorer->Node(index) : nullptr;
    if (!node || !FCodeExplorer->hasFocus())
        return;
    switch (node->Kind) {
    case cnkClassExtends:
    case cnkClassImplement:
    case cnkInterfaceExtend:
        return;
    default:
        GotoNode(index);
    }
}

void TMainFormCodeCommands::CodeExplorerFilterChange()
{
    FCodeExplorer->SetFilter(FCodeExplorerFilter->text(), true);
}

void TMainFormCodeCommands::CodeExplorerGotoFile(const TCodeSearchRecArray &list)
{
    if (list.size() == 1)
        GotoSearchRec(list.first());
}

bool TMainFormCodeCommands::GotoSearchRec(const TCodeSearchRec &rec)
{
    // File names compare exactly, as the file system does.
    TMainChildForm *target = nullptr;
    for (TMainChildForm *window : FMainForm->Documents()) {
        if (!window->File().FIsRemote && window->File().FFileName == rec.FileName) {
            target = window;
            break;
        }
    }
    if (target)
        FMainForm->ActivateDocument(target);
    else if (!FMainForm->OpenDocument(rec.FileName, QFileInfo(rec.FileName).suffix()))
        return false;
    TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window)
        return false;
    TCodeEditorNavigator editor(window->EditMemo, window->LineSource());
    editor.CentreLine(rec.Line);
    editor.SetCaret(rec.Line, rec.Char);
    editor.SelectText(rec.Line, rec.Char, int(rec.Name.size()));
    window->EditMemo->setFocus();
    return true;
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
    if (TWebCodeManager *manager = FMainForm->CodeManager()) {
        // Owned by the code manager: the hooks go before the manager does.
        if (!FCompletionHooks)
            FCompletionHooks = new TCodeCompletionHooks(manager, FMainForm);
        FCompletionHooks->Attach(window->EditMemo, window->LineSource());
    }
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
    if (FCodeExplorer) {
        FCodeExplorer->SetShowFunctionParams(explorer.ShowFunctionParams);
        FCodeExplorer->SetAutoExpandNode(explorer.AutoExpandNode);
        FCodeExplorer->SetAutoExpandFocused(explorer.HotTrack);
    }

    const int autoTimer =
        DelayListValue(s.Int(QStringLiteral("cb_codemanager_completion_autotimer.ItemIndex")));
    if (autoTimer >= 0)
        manager->SetCompletionAutoTimer(autoTimer);
}

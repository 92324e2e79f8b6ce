/*
 * Connects the code intelligence with the main window: it builds the explorer panel, the jump
 * history buttons, the declaration boxes, the phpDoc commands and the parse status, and passes the
 * settings on to the code manager. CreateCommands() makes these in a fixed order, as later steps
 * use widgets of earlier ones. Commands that need a model of the current text go through
 * whenParsed(), which runs them once the parse has arrived. Jumps from the declaration dialog and
 * from lists of results end in GotoSearchRec(), which brings up the file and selects the name.
 * FCodeManager can be null and is tested before it is used.
 */
#include "codeintel/ui/uMainFormCodeCommands.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeNavigator.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/WebJumpHistoryManager.h"
#include "codeintel/insight/ui/uCodeCompletionHooks.h"
#include "codeintel/insight/ui/uWebCodeCompletion.h"
#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "codeintel/ui/uCodeEditorNavigator.h"
#include "codeintel/ui/uCodeImages.h"
#include "codeintel/ui/uGlobalCodeFilterForm.h"
#include "codeintel/ui/uMainFormSyntaxCheck.h"
#include "codeintel/ui/uSearchListForm.h"
#include "codeintel/ui/uWebCodeExplorer.h"
#include "codeintel/ui/uWebJumpHistoryButtons.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/settings/uUserName.h"
#include "shell/uGeneral.h"
#include "shell/uXmlLists.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDeferredToolbarItems.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/host/uProjectService.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QStringListModel>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

Q_LOGGING_CATEGORY(lcCodeCommands, "tarvelo.codeintel", QtWarningMsg)

namespace {

const QString kCodeFormatFile = QStringLiteral("phpCodeBeautifer.xml");

} // namespace

TMainFormCodeCommands::TMainFormCodeCommands(THost &host, QObject *parent)
    : QObject(parent), FHost(host), FSettings(host.Workbench.Settings()),
      FWebCodeFormat(std::make_unique<TWebCodeFormat>())
{
    // Until a profile is loaded the beautifier keeps the opening brace on its header's line.
    FWebCodeFormat->Options().SetAddNewLineBeforeBrace(false);
    // The code manager's parser thread reads a bound document's text from its editor.
    TWebCodeManager::SetDefaultEditorTextReader([](QObject *editor, QByteArray &text) {
        // An object that is not a Scintilla editor is answered with false, and the text passed in
        // is left as it was.
        auto *memo = qobject_cast<QsciScintilla *>(editor);
        if (!memo)
            return false;
        TCodeEditor::ReadBytes(memo, text);
        return true;
    });
    connect(&host.Documents, &IDocuments::documentOpened, this,
            &TMainFormCodeCommands::DocumentOpened);
}

TMainFormCodeCommands::~TMainFormCodeCommands()
{
    // The hooks and their completion list unhook themselves from the code manager: left to the
    // manager's end, they would do it while it is being destroyed.
    delete FCompletionHooks;
}

void TMainFormCodeCommands::CreateSyntaxCheckWindow()
{
    FSyntaxCheckWindow = new TfrmWebSyntaxCheck(FHost);
}

void TMainFormCodeCommands::ClearSyntaxCheckList()
{
    if (FSyntaxCheckWindow)
        FSyntaxCheckWindow->Clear();
}

// The order matters. The explorer comes first, because CreateDeclarationCommands() connects to its
// tree updates and CreateStatus() gives it its image callback and context menu; both skip those
// steps silently when it does not exist yet.
void TMainFormCodeCommands::CreateCommands()
{
    CreateCodeExplorer();
    CreateJumpHistory();
    CreateDeclarationCommands();
    CreatePhpDocCommands();
    CreateStatus();
    FSyntaxCheck = new TMainFormSyntaxCheck(FHost, *this);

    // This action is made in code with the main window as its owner, and is then bound under its
    // object name.
    auto *intelligent = new QAction(FHost.Workbench.Window());
    intelligent->setObjectName(cmd::actSetIntelligentHighlighter);
    FHost.Commands.Binder()->Bind(intelligent, this,
                                  &TMainFormCodeCommands::actSetIntelligentHighlighterExecute);
}

// Reads the user's beautifier profiles or falls back to a built-in default, then loads a profile
// into the beautifier. A file that is missing is no error and passes without a message; one that
// cannot be read is logged and reported to the user.
void TMainFormCodeCommands::LoadCodeFormatProfiles()
{
    const QString fileName = FHost.Workbench.UserDataFolder() + kCodeFormatFile;
    FCodeFormat.reset();
    if (QFileInfo::exists(fileName)) {
        QString error;
        FCodeFormat = LoadCodeFormat(fileName, &error);
        if (!FCodeFormat) {
            qCWarning(lcCodeCommands).noquote() << error;
            // Told once the window is up; the error names the ".bak" copy, or why none could be
            // kept (the file is then left as it is until the profiles change).
            const bool held = IsHeldFile(fileName);
            // Runs from the event loop after this method has returned, so the file name, the error
            // and the held state are captured by copy.
            QTimer::singleShot(0, FHost.Workbench.Window(), [this, fileName, error, held] {
                auto *box = new QMessageBox(
                    QMessageBox::Warning, FHost.Workbench.Title(),
                    (held ? tr("The beautifier profiles in \"%1\" could not be read, and no copy "
                               "of the file could be kept: it is left as it is until the "
                               "profiles change, and the profile \"Default\" is used.\n\n%2")
                          : tr("The beautifier profiles in \"%1\" could not be read. The file "
                               "was kept beside as it was and the profile \"Default\" is "
                               "used.\n\n%2"))
                        .arg(fileName, error),
                    QMessageBox::Ok, FHost.Workbench.Window());
                // The box is opened without waiting for an answer and deletes itself when it is
                // closed, so start-up goes on behind it.
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
            });
        }
    }
    // A missing file and an unreadable one both arrive here and get a new document with the
    // default profile, so the code below can rely on FCodeFormat.
    if (!FCodeFormat) {
        FCodeFormat = NewCodeFormat();
        AddDefaultCodeFormatProfile(*FCodeFormat);
        NoteHeldContent(fileName, XmlDocumentFileBytes(FCodeFormat->Document()));
    }
    // The highlighters may not exist, and the beautifier is then given a null one.
    FWebCodeFormat->SetWeb(FHost.Workbench.Highlighters() ? FHost.Workbench.Highlighters()->WebHtml
                                                          : nullptr);
    FWebCodeFormat->Options().LoadProfile(*FCodeFormat, QString());
}

bool TMainFormCodeCommands::SaveCodeFormatProfiles(QString *error)
{
    // Profiles that were not loaded leave nothing to write, which counts as success and keeps the
    // file on disk untouched.
    if (!FCodeFormat)
        return true;
    QString reason;
    if (FCodeFormat->SaveToFile(FHost.Workbench.UserDataFolder() + kCodeFormatFile, &reason))
        return true;
    qCWarning(lcCodeCommands).noquote() << reason;
    // The reason is handed over only on failure and only when the caller asked for it; the log
    // gets it either way.
    if (error)
        *error = reason;
    return false;
}

void TMainFormCodeCommands::ApplySyntaxCheckSettings()
{
    TWebCodeManager *manager = FCodeManager;
    if (!manager)
        return;
    const TSettingsStore &s = FSettings;
    // A reference to the manager's own settings: the assignments below take effect in place, with
    // no call to hand them back.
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

// ---- declarations
// ---------------------------------------------------------------------------

namespace {

// One row for each declaration command: the kinds its list starts with, and whether it begins with
// the active document's file name as the file filter or with the results of all parsed files.
const struct
{
    const char *Item;
    quint8 Kinds;
    bool File;
} kDeclarationCommands[] = {
    {cmd::btn_declaration_file_functions, TGlobalCodeFilterForm::kfFunctions, true},
    {cmd::btn_declaration_file_classes, TGlobalCodeFilterForm::kfClasses, true},
    {cmd::btn_declaration_file_constants, TGlobalCodeFilterForm::kfConstants, true},
    {cmd::btn_declaration_file_variables, TGlobalCodeFilterForm::kfVariables, true},
    {cmd::btn_declaration_file_all, TGlobalCodeFilterForm::kfAll, true},
    {cmd::btn_declaration_project_functions, TGlobalCodeFilterForm::kfFunctions, false},
    {cmd::btn_declaration_project_classes, TGlobalCodeFilterForm::kfClasses, false},
    {cmd::btn_declaration_project_constants, TGlobalCodeFilterForm::kfConstants, false},
    {cmd::btn_declaration_project_variables, TGlobalCodeFilterForm::kfVariables, false},
    {cmd::btn_declaration_project_all, TGlobalCodeFilterForm::kfAll, false},
};

// Next and previous declaration stop at functions, constants, interfaces, classes and includes.
constexpr quint32 kAdjacentDeclarationKinds = 738;

} // namespace

void TMainFormCodeCommands::CreateDeclarationCommands()
{
    TCommandBinder *binder = FHost.Commands.Binder();
    for (const auto &row : kDeclarationCommands) {
        // The row is captured by copy, and the active document is looked up when the command runs.
        // A command for the current file does nothing while no document is open.
        binder->On(row.Item, this, [this, row] {
            if (!row.File) {
                ShowDeclarations(row.Kinds, QString());
            } else if (const TDocumentWindow *window = FHost.Documents.ActiveDocument()) {
                ShowDeclarations(row.Kinds, window->File().FFileName);
            }
        });
    }
    binder->On(cmd::btn_declaration_next, this, [this] { gotoAdjacentDeclaration(false); });
    binder->On(cmd::btn_declaration_previous, this, [this] { gotoAdjacentDeclaration(true); });

    // The class and function boxes, after the toolbar's previous and next buttons, made when the
    // toolbar first shows; their entries wait in their models until then.
    auto *toolbar =
        FHost.Workbench.Window()->findChild<QToolBar *>(QLatin1String(cmd::ToolbarDeclarations));
    // Sets up one box in two stages. The name model is made now, so that parses can fill it
    // straight away; the box itself is made when the toolbar asks for it. Until then the member
    // for the box can be null, which fillList() allows for.
    const auto addList = [this, toolbar](QComboBox *&list, QStringListModel *&names,
                                         const char *name, const QString &caption,
                                         void (TMainFormCodeCommands::*chosen)(int)) {
        names = new QStringListModel(this);
        // list refers to the member itself, so the box ends up in FClassList or FFunctionList even
        // when this runs long after addList() has returned. names is a copy of the pointer set
        // just above.
        const auto make = [this, &list, names, name, caption, chosen](QWidget *parent) {
            list = new QComboBox(parent);
            list->setObjectName(QLatin1String(name));
            list->setToolTip(caption);
            list->setEditable(false);
            // Filled whole after each parse: a string list takes thousands of names at once.
            // Given before the size policy, which makes the box's drop-down list: the list is
            // made with this model, not made with the box's first one and then switched over.
            list->setModel(names);
            // A model that already has names makes the box choose its first one. No entry should
            // look chosen before the user picks one.
            list->setCurrentIndex(-1);
            // Together with the size policy this fixes the width at about 16 characters, so that
            // the toolbar does not change its layout with the longest name of each parse.
            list->setMinimumContentsLength(16);
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            list->setFocusPolicy(Qt::ClickFocus);
            // activated comes from a choice by the user and not from setCurrentIndex(), so
            // refilling the box after a parse does not move the caret.
            connect(list, &QComboBox::activated, this, chosen);
            return list;
        };
        if (toolbar) {
            TDeferredToolbarItems::AddWidget(toolbar, make);
        } else {
            // Without the toolbar the box is made at once and kept hidden, so that the code
            // filling it works the same way.
            make(FHost.Workbench.Window());
            list->hide();
        }
    };
    addList(FClassList, FClassNames, wnd::ClassList, tr("Classes"),
            &TMainFormCodeCommands::ClassListItemClick);
    addList(FFunctionList, FFunctionNames, wnd::FunctionList, tr("Functions"),
            &TMainFormCodeCommands::FunctionListItemClick);
    if (FCodeExplorer)
        connect(FCodeExplorer, &TWebCodeExplorer::OnUpdateTree, this,
                &TMainFormCodeCommands::CodeExplorerUpdateTree);
}

void TMainFormCodeCommands::GotoDeclaration(const QString &name)
{
    // Capturing the name by reference is enough, as chooseDeclaration() calls the function before
    // it returns and does not keep it.
    chooseDeclaration(
        [&name](TGlobalCodeFilterForm &form, const TCodeSearchRecArray &results,
                TCodeSearchRec &rec) { return form.PickDeclaration(name, results, rec); });
}

void TMainFormCodeCommands::ShowDeclarations(quint8 kindFlags, const QString &fileName)
{
    chooseDeclaration([kindFlags, &fileName](TGlobalCodeFilterForm &form,
                                             const TCodeSearchRecArray &results,
                                             TCodeSearchRec &rec) {
        return form.ChooseDeclaration(kindFlags, fileName, rec, results);
    });
}

// The common path of both declaration commands: search, let the given function run the dialog its
// own way, release the results, then jump. The caller's function answers whether the record was
// filled in.
void TMainFormCodeCommands::chooseDeclaration(
    const std::function<bool(TGlobalCodeFilterForm &, const TCodeSearchRecArray &,
                             TCodeSearchRec &)> &choose)
{
    TWebCodeManager *manager = FCodeManager;
    if (!manager)
        return;
    // Every declaration of every parsed file; the search says whether parsing still goes on.
    TCodeSearchRecArray results;
    const bool working = manager->SearchDeclarations(CodeDeclarationKinds, results);
    TCodeSearchRec rec;
    bool chosen = false;
    {
        // The inner block ends the form before the results are released and before the jump, so
        // the dialog is gone when another document takes the focus.
        TGlobalCodeFilterForm form(&FHost.Workbench.SessionFiles().DeclarationsHistory,
                                   FHost.Workbench.Window());
        // A search made while the parser still works may lack files, and the form then shows its
        // hint.
        form.SetResultsComplete(!working);
        chosen = choose(form, results, rec);
    }
    // The chosen record outlives this: take() copied it and set its item pointer to null, so it
    // holds nothing that belongs to the results.
    TWebCodeManager::FreeSearchResults(results);
    if (chosen)
        gotoChosen(rec);
}

void TMainFormCodeCommands::gotoChosen(const TCodeSearchRec &rec)
{
    // A list of one record skips the selection list and goes directly to GotoSearchRec().
    CodeExplorerGotoFile(TCodeSearchRecArray{rec});
}

void TMainFormCodeCommands::gotoAdjacentDeclaration(bool backward)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    TWebCodeManager *manager = FCodeManager;
    if (!window || !manager)
        return;
    // The caret and the text are read inside the callback and not here, as the parse may arrive
    // later and the user may have typed or moved in the meantime.
    whenParsed(window, false, [this, backward](TDocumentWindow *target) {
        TCodeEditorNavigator editor(target->EditMemo(), target->LineSource());
        FCodeManager->Navigator()->GotoAdjacentDeclaration(editor, kAdjacentDeclarationKinds,
                                                           backward);
        // The user may have switched to another document while the parse was running; the focus is
        // then left where it is.
        if (target == FHost.Documents.ActiveDocument())
            focusDocument();
    });
}

// Runs a command on a document once the code manager has a model for it, which may be after this
// method has returned. Commands must therefore capture what they need by copy and use the window
// passed to them. Without a manager or an editor the command is dropped.
void TMainFormCodeCommands::whenParsed(TDocumentWindow *window, bool anyParse,
                                       std::function<void(TDocumentWindow *)> command)
{
    TWebCodeManager *manager = FCodeManager;
    if (!manager || !window->EditMemo())
        return;
    // The command finds its document again when the parse arrives; the manager drops it when
    // the document's editor leaves first.
    QPointer<TDocumentWindow> target(window);
    manager->WhenParsed(
        window->EditMemo(),
        [target, command = std::move(command)] {
            // The pointer turns null when the window is destroyed, so a command whose document has
            // gone ends here.
            if (target && target->EditMemo())
                command(target);
        },
        anyParse);
}

// Follows the explorer's tree: a file name refills the two boxes for that file, and an empty one
// means there is nothing to show, so the boxes and the records behind them are emptied together.
void TMainFormCodeCommands::CodeExplorerUpdateTree(const QString &fileName)
{
    if (!fileName.isEmpty()) {
        FillClassList(fileName);
        FillFunctionList(fileName);
        return;
    }
    ClearDeclarationLists();
    FClassResults.clear();
    FFunctionResults.clear();
}

// Refills one box and the records behind it. Entry i of the box belongs to results[i], and the
// click handlers rely on that, so names are added for all records, in their order and with
// duplicates kept. The box may not exist yet; its model is filled all the same.
void TMainFormCodeCommands::fillList(QComboBox *list, QStringListModel *model,
                                     TCodeSearchRecArray &results, quint32 kinds,
                                     const QString &fileName)
{
    // Read before the model changes, since replacing the names makes the box lose its current
    // entry.
    const QString remembered = list ? list->currentText() : QString();
    results.clear();
    // Without a manager the results stay empty, and the box is emptied with them.
    if (TWebCodeManager *manager = FCodeManager)
        manager->SearchDeclarations(kinds, results, QString(), fileName);
    // Kept while the document is shown: without the room the search grew it by (thousands of
    // records for a file of a few hundred functions).
    results.squeeze();
    QStringList names;
    names.reserve(results.size());
    for (const TCodeSearchRec &rec : std::as_const(results))
        names << rec.Name;
    // A parse after a key typed inside a body gives the same names: the box is left as it is
    // (the records behind its entries, with their new places, are the ones just found).
    if (model->stringList() == names)
        return;
    // Resets the model and with it the box's choice, which is looked up again by name below. If
    // "Cart" was chosen and is still there, it is chosen again, at its first place if the name
    // occurs twice; if it was renamed, the lookup gives -1 and no entry is chosen.
    model->setStringList(names);
    // The entry chosen before stays chosen while it exists.
    if (list)
        list->setCurrentIndex(
            remembered.isEmpty()
                ? -1
                : list->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Passes the language versions, the parser thread's priority and its delays to the manager. Each
// stored index is checked against its own range first, and one outside it leaves the manager's
// present value as it is.
void TMainFormCodeCommands::ApplyCodeManagerSettings(const TSettingsStore &s)
{
    TWebCodeManager *manager = FCodeManager;
    if (!manager)
        return;
    const int php = s.Int(QStringLiteral("cbVersionPHP.ItemIndex"));
    const int css = s.Int(QStringLiteral("cbVersionCSS.ItemIndex"));
    const int html = s.Int(QStringLiteral("cbVersionHTML.ItemIndex"));
    // The stored index is used directly as the enum value, so the order of the settings list and
    // that of the enum must agree.
    if (php >= spvPhp4 && php <= spvPhp5)
        manager->SetPhpVersion(TWebPhpVersion(php));
    if (css >= scvCss1 && css <= scvCss21)
        manager->SetCssVersion(TWebCssVersion(css));
    if (html >= shvHtml401Strict && html <= shvXHtml10Frameset)
        manager->SetHtmlVersion(TWebHtmlVersion(html));
    // The position is the stored list index, 0 to 6: index 3 gives the normal priority. An entry
    // added here needs the range check below changed with it.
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
    // The list runs from 0 to 100 in steps of ten, so index 4 passes 40.
    if (nextParser >= 0 && nextParser <= 10)
        manager->SetThreadWaitAfterProcess(nextParser * 10);
}

void TMainFormCodeCommands::ClearDeclarationLists()
{
    // As a box clears itself, made or not.
    for (QStringListModel *names : {FClassNames, FFunctionNames})
        if (names)
            names->removeRows(0, names->rowCount());
}

void TMainFormCodeCommands::FillClassList(const QString &fileName)
{
    fillList(FClassList, FClassNames, FClassResults, cskClass, fileName);
}

void TMainFormCodeCommands::FillFunctionList(const QString &fileName)
{
    fillList(FFunctionList, FFunctionNames, FFunctionResults, cskFunction, fileName);
}

// Shows a declaration in the active document without looking at the record's file name: the
// records come from the two boxes, which hold the declarations of the file the explorer shows. A
// jump that may lead to another file goes through GotoSearchRec() instead.
void TMainFormCodeCommands::selectInEditor(const TCodeSearchRec &rec)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    TCodeEditorNavigator editor(window->EditMemo(), window->LineSource());
    editor.CentreLine(rec.Line);
    editor.SetCaret(rec.Line, rec.Char);
    // The selection covers the name alone: "total" selects five characters from its starting
    // column.
    editor.SelectText(rec.Line, rec.Char, int(rec.Name.size()));
    window->EditMemo()->setFocus();
}

void TMainFormCodeCommands::ClassListItemClick(int index)
{
    // The index of the entry is the index of its record. The range check covers an entry chosen
    // after the records have been emptied.
    if (FHost.Documents.ActiveDocument() && index >= 0 && index < FClassResults.size())
        selectInEditor(FClassResults.at(index));
}

void TMainFormCodeCommands::FunctionListItemClick(int index)
{
    if (FHost.Documents.ActiveDocument() && index >= 0 && index < FFunctionResults.size())
        selectInEditor(FFunctionResults.at(index));
}

// ---- phpDoc comments
// ---------------------------------------------------------------------------

namespace {

// One row for each phpDoc command: what it comments, and whether it works on the active document
// or on all open ones. The single function and class operations have no row for all documents.
const struct
{
    const char *Item;
    TMainFormCodeCommands::TPhpDocOperation Operation;
    bool AllDocuments;
} kPhpDocCommands[] = {
    {cmd::btnPhpdoc_extract_function, TMainFormCodeCommands::pdFunction, false},
    {cmd::btnPhpdoc_extract_simplefunction, TMainFormCodeCommands::pdSimpleFunction, false},
    {cmd::btnPhpdoc_extract_class, TMainFormCodeCommands::pdClass, false},
    {cmd::btnPhpdoc_extract_all_function, TMainFormCodeCommands::pdAllFunctions, false},
    {cmd::btnPhpdoc_extract_all_simple_function, TMainFormCodeCommands::pdAllSimpleFunctions,
     false},
    {cmd::btnPhpdoc_extract_all_class, TMainFormCodeCommands::pdAllClasses, false},
    {cmd::btnPhpdoc_extract_all_function_allfiles, TMainFormCodeCommands::pdAllFunctions, true},
    {cmd::btnPhpdoc_extract_all_simple_function_allfiles,
     TMainFormCodeCommands::pdAllSimpleFunctions, true},
    {cmd::btnPhpdoc_extract_all_class_allfiles, TMainFormCodeCommands::pdAllClasses, true},
};

} // namespace

void TMainFormCodeCommands::CreatePhpDocCommands()
{
    for (const auto &row : kPhpDocCommands)
        FHost.Commands.Binder()->On(
            row.Item, this, [this, row] { PhpDocExtract(row.Operation, row.AllDocuments); });
    // The state of the entries depends on the active document and its caret, so it is worked out
    // again each time the menu is about to open.
    for (QAction *item : FHost.Commands.Binder()->Items(cmd::btnDocumentation)) {
        if (QMenu *menu = item->menu())
            connect(menu, &QMenu::aboutToShow, this, &TMainFormCodeCommands::btnDocumentationPopup);
    }
}

// Adds the documentation entries of the main menu to the toolbar button's drop-down menu. The same
// action objects are used and not copies, so enabling one in either menu shows in both. If one of
// the menus is not there, nothing is changed.
void TMainFormCodeCommands::AttachPhpDocToolbarMenu()
{
    // value(0) gives a null pointer for an empty list, so a missing item leads to the early return
    // and not to a failed access.
    QAction *dropDown = FHost.Commands.Binder()->Items(cmd::btn_toolbar_phpdoc).value(0);
    QAction *documentation = FHost.Commands.Binder()->Items(cmd::btnDocumentation).value(0);
    QMenu *menu = dropDown ? dropDown->menu() : nullptr;
    if (!menu || !documentation || !documentation->menu())
        return;
    // The main menu's own documentation actions and its separators: both menus run and enable
    // them alike.
    const QString prefix = QLatin1String(cmd::btnPhpdoc) + QLatin1Char('_');
    menu->addSeparator();
    for (QAction *item : TDeferredMenuItems::Items(documentation->menu())) {
        if (item->isSeparator()) {
            // Entries that are left out could make two separators meet; this keeps them single.
            // The menu is not empty here, since a separator was added before the loop.
            if (!menu->actions().constLast()->isSeparator())
                menu->addSeparator();
        } else if (item->objectName().startsWith(prefix)) {
            menu->addAction(item);
        }
    }
    // The toolbar menu can open without the main one, so it has to refresh the state of the shared
    // entries itself.
    connect(menu, &QMenu::aboutToShow, this, &TMainFormCodeCommands::btnDocumentationPopup);
}

// Turns an operation into the matching call of the navigator. With checkOnly the same path reports
// whether the command is possible at the caret or in the text, so the menu state and the command
// itself follow the same rules. Without a manager the answer is false.
bool TMainFormCodeCommands::runPhpDoc(TPhpDocOperation operation, ICodeNavigatorEditor &editor,
                                      bool checkOnly, const QString &year, const QString &package)
{
    TWebCodeManager *manager = FCodeManager;
    if (!manager)
        return false;
    TCodeNavigator *navigator = manager->Navigator();
    const QString access = QStringLiteral("public");
    // The keyword that CVS and Subversion replace with the file's revision when it is checked in
    // or out.
    const QString version = QStringLiteral("$Id$");
    switch (operation) {
    case pdFunction:
    case pdSimpleFunction:
        // The full and the simple form share one navigator call and differ in the last argument,
        // as they do for all functions below.
        return navigator->CommentFunction(editor, checkOnly, operation == pdSimpleFunction);
    case pdAllFunctions:
    case pdAllSimpleFunctions:
        return navigator->CommentAllFunctions(editor, checkOnly, operation == pdAllSimpleFunctions);
    case pdClass:
        // The user's name is looked up only when a comment is really written; a check runs at
        // every opening of the menu and does not need it.
        return navigator->CommentClass(editor, checkOnly, access, version, year,
                                       checkOnly ? QString() : ::UserName(), package);
    case pdAllClasses:
        return navigator->CommentAllClasses(editor, checkOnly, access, version, year,
                                            checkOnly ? QString() : ::UserName(), package);
    }
    return false;
}

// Gathers the documents to work on and queues the command for each. Year and package are settled
// here, once, and go along by copy, so the comments of all documents agree even if some parses
// arrive later.
void TMainFormCodeCommands::PhpDocExtract(TPhpDocOperation operation, bool allDocuments)
{
    const QString year = QString::number(QDate::currentDate().year());
    QString package;
    // There may be no project service, or one without an open project; the package then stays
    // empty.
    if (FHost.Projects && FHost.Projects->HasProject())
        package = FHost.Workbench.StatusBar()->ProjectTitle();
    QList<TDocumentWindow *> windows;
    if (allDocuments)
        windows = FHost.Documents.Documents();
    else if (TDocumentWindow *active = FHost.Documents.ActiveDocument())
        windows << active;
    // The class commands take the model there is; the others wait for a parse of the text.
    const bool anyParse = operation == pdClass;
    for (TDocumentWindow *window : std::as_const(windows)) {
        // Each document waits for its own parse, so they need not be finished in the order of the
        // list, and one that is closed meanwhile does not hold up the others.
        whenParsed(window, anyParse, [this, operation, year, package](TDocumentWindow *target) {
            TCodeEditorNavigator editor(target->EditMemo(), target->LineSource());
            runPhpDoc(operation, editor, false, year, package);
        });
    }
}

// Asks for the state as it is now and does not wait for a parse, as a menu that is opening needs
// its answer at once. Year and package have no part in a check and are left empty.
bool TMainFormCodeCommands::PhpDocAvailable(TPhpDocOperation operation)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return false;
    TCodeEditorNavigator editor(window->EditMemo(), window->LineSource());
    return runPhpDoc(operation, editor, true, QString(), QString());
}

void TMainFormCodeCommands::btnDocumentationPopup()
{
    // One check serves the full and the simple form of a command, which saves half of the function
    // checks at each opening of the menu.
    const bool function = PhpDocAvailable(pdFunction);
    const bool allFunctions = PhpDocAvailable(pdAllFunctions);
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_function, function);
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_simplefunction, function);
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_class, PhpDocAvailable(pdClass));
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_all_class, PhpDocAvailable(pdAllClasses));
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_all_function, allFunctions);
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_all_simple_function, allFunctions);
    // The commands for every open document want more than one.
    const bool several = FHost.Documents.Documents().size() > 1;
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_all_class_allfiles, several);
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_all_function_allfiles, several);
    FHost.Commands.SetItemEnabled(cmd::btnPhpdoc_extract_all_simple_function_allfiles, several);
}

// ---- images, status and timers
// ---------------------------------------------------------------------------

void TMainFormCodeCommands::CreateStatus()
{
    if (QStatusBar *bar = FHost.Workbench.Window()->statusBar()) {
        FParseStatus = new QLabel(bar);
        FParseStatus->setObjectName(QLatin1String(wnd::lbl_codemanager));
        bar->addPermanentWidget(FParseStatus);
    }
    // Started when the parser reports work and stopped when it rests, so the text is set only by a
    // parse that outlasts the delay.
    FParseStatusDelay = new QTimer(this);
    FParseStatusDelay->setSingleShot(true);
    FParseStatusDelay->setInterval(ParseStatusDelayMs);
    connect(FParseStatusDelay, &QTimer::timeout, this, [this] {
        if (FParseStatus)
            FParseStatus->setText(tr("Parsing..."));
    });
    if (TWebCodeManager *manager = FCodeManager)
        connect(manager, &TWebCodeManager::OnThreadStatus, this,
                &TMainFormCodeCommands::WebCodeManagerThreadStatus);

    FTimerCodeHint = new QTimer(this);
    FTimerCodeHint->setObjectName(QStringLiteral("TimerCodeHint"));
    // The timer repeats, but its handler stops it first, so each start leads to one call. Starting
    // it again within the 250 milliseconds begins the wait anew, and a quick run of calls ends in
    // one hint.
    FTimerCodeHint->setInterval(250);
    connect(FTimerCodeHint, &QTimer::timeout, this, &TMainFormCodeCommands::TimerCodeHintTimer);
    FTimerSyn = new QTimer(this);
    FTimerSyn->setObjectName(QStringLiteral("TimerSyn"));
    FTimerSyn->setInterval(300);
    connect(FTimerSyn, &QTimer::timeout, this, &TMainFormCodeCommands::TimerSynTimer);

    if (FCodeExplorer) {
        FCodeExplorer->SetOnGetImageIndex([](const TCodeExplorerNode *node, bool expanded) {
            // Not every node has a code item; 0 then stands for the include kind, which matters
            // for include nodes alone.
            return CodeExplorerGetImageIndex(node->Kind, node->Item ? node->Item->IncludeKind() : 0,
                                             expanded);
        });
        // "Configure..." of the explorer's context menu.
        auto *configure = new QAction(tr("Configure..."), FCodeExplorer);
        configure->setObjectName(QLatin1String(cmd::btn_ce_configure));
        FCodeExplorer->addAction(configure);
        // With this policy Qt builds the context menu from the tree's own actions, so the action
        // added above appears there without further code.
        FCodeExplorer->setContextMenuPolicy(Qt::ActionsContextMenu);
        FHost.Commands.Binder()->Bind(configure, this,
                                      &TMainFormCodeCommands::btn_ce_configureClick);
    }
}

// Gives the index that VSTImage() draws for a tree node. The include kind is read for include
// files alone, and expanded for the nodes that fall to the default: a require_once node gives 12,
// and a group node gives 3 when open and 2 when closed.
int TMainFormCodeCommands::CodeExplorerGetImageIndex(int nodeKind, int includeKind, bool expanded)
{
    switch (nodeKind) {
    case cnkRoot:
        return 0;
    case cnkRootFilter:
        return 15;
    case cnkIncludeFile:
        switch (includeKind) {
        case cikdIncludeOnce:
            return 14;
        case cikdRequire:
            return 11;
        case cikdRequireOnce:
            return 12;
        // Plain includes come here, and so does a node without an item, for which 0 was passed.
        default:
            return 13;
        }
    case cnkFunction:
        return 6;
    case cnkConst:
        return 8;
    case cnkVariableList:
    case cnkVariable:
        return 7;
    case cnkClass:
        return 5;
    case cnkClassExtends:
        return 21;
    case cnkClassImplements:
    case cnkInterface:
    case cnkInterfaceExtends:
        return 20;
    case cnkClassImplement:
        return 22;
    case cnkClassConstructor:
    case cnkClassDestructor:
        return 4;
    default:
        return expanded ? 3 : 2;
    }
}

int TMainFormCodeCommands::WebCodeManagerCompletionImageIndex(TCodeCompletionImage kind)
{
    switch (kind) {
    case cciHtmlOpenTag:
    case cciHtmlCloseTag:
    case cciHtmlSpecialEntity:
    case cciHtmlTemplate:
        return 16;
    case cciHtmlAttribute:
    case cciCssPropertyValue:
        return 18;
    case cciCssProperty:
        return 17;
    case cciPhpVariable:
        return 7;
    case cciPhpConstant:
        return 8;
    case cciPhpFunction:
    case cciPhpKeyword:
        return 6;
    case cciPhpClass:
        return 5;
    case cciPhpInterface:
        return 20;
    case cciPhpDoc:
    case cciSmartyTag:
    case cciSmartyVariable:
    case cciSmartyFunction:
        return 33;
    case cciDefault:
        break;
    }
    // The image table has no such index, so the completion list shows the entry with an empty
    // icon.
    return -1;
}

void TMainFormCodeCommands::WebCodeManagerThreadStatus(bool working)
{
    // A parse the user could not read the word for (the one after each pause in typing, even in
    // a large file) does not flash it, nor lay the status bar out twice: the word shows once the
    // parser has worked for a moment.
    if (working) {
        // The wait starts once for each stretch of work. Starting it again at a repeated report
        // would push the text back further and further, and once the text shows there is nothing
        // to wait for.
        if (!FParseStatusDelay->isActive() && FParseStatus && FParseStatus->text().isEmpty())
            FParseStatusDelay->start();
        return;
    }
    // Stopped before the text is cleared, so that a wait still running cannot put the word up
    // after the parser has finished.
    FParseStatusDelay->stop();
    if (FParseStatus)
        FParseStatus->setText(QString());
}

void TMainFormCodeCommands::StartCodeHint()
{
    FTimerCodeHint->start();
}

// Shows the hint at once and whatever the tooltip setting says; the way through StartCodeHint()
// waits and asks the setting first.
void TMainFormCodeCommands::ShowParamHint()
{
    if (TWebCodeManager *manager = FCodeManager)
        manager->ShowParamHint();
}

void TMainFormCodeCommands::TimerCodeHintTimer()
{
    FTimerCodeHint->stop();
    // Read when the wait is over and not when it starts, so a change of the setting counts from
    // the next hint on.
    if (!FSettings.Checked(QStringLiteral("chkEditorTooltip.Checked")))
        return;
    if (TWebCodeManager *manager = FCodeManager)
        manager->ShowParamHint();
}

void TMainFormCodeCommands::TimerSynTimer()
{
    FTimerSyn->stop();
}

void TMainFormCodeCommands::btn_ce_configureClick()
{
    if (FHost.Tools)
        FHost.Tools->ShowPreferences(QStringLiteral("code explorer"));
}

// ---- the navigation history
// ---------------------------------------------------------------------------

void TMainFormCodeCommands::CreateJumpHistory()
{
    FWebJumpHistoryManager = new TWebJumpHistoryManager(this);
    // The history manager decides on the place to go back or forward to, and the documents carry
    // out the move. The connection has this object as its context and ends with it.
    connect(FWebJumpHistoryManager, &TWebJumpHistoryManager::OnExecute, this,
            [this](const QString &fileName, TBufferCoord caret) {
                FHost.Documents.GoToHistoryPlace(fileName, caret);
            });
    // The documents record jumps in the same history that the two buttons below walk through.
    FHost.Documents.SetJumpHistory(FWebJumpHistoryManager);
    FJumpHistoryButtons = new TWebJumpHistoryButtons(FWebJumpHistoryManager, this);

    auto *toolbar =
        FHost.Workbench.Window()->findChild<QToolBar *>(QLatin1String(cmd::ToolbarJumpHistory));
    const auto addButton = [toolbar](const char *name, const QString &caption) {
        auto *button = new QToolButton(toolbar);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(caption);
        // The history is empty at this point, so there is nowhere to go yet.
        button->setEnabled(false);
        if (toolbar) {
            // A tool bar passes its button style on to the buttons it makes for actions, but not
            // to widgets added to it. The style is therefore copied now and followed through the
            // signal.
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
    FCodeExplorerPanel = new QWidget(FHost.Workbench.Window());
    FCodeExplorerPanel->setObjectName(wnd::PanelContainerDocBrowser);
    // As a plain child of the main window the panel would otherwise appear on top of its contents
    // when the window is first shown.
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
    // The signal also passes the previous index, which is not needed and which the lambda leaves
    // out.
    connect(FCodeExplorer->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { CodeExplorerFocusChanged(current); });
    connect(FCodeExplorer, &TWebCodeExplorer::OnGotoFile, this,
            &TMainFormCodeCommands::CodeExplorerGotoFile);
    FCodeExplorer->installEventFilter(this);
    if (TWebCodeManager *manager = FCodeManager)
        manager->SetCodeExplorer(FCodeExplorer);
}

bool TMainFormCodeCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FCodeExplorer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex current = FCodeExplorer->currentIndex();
        // Return jumps for the reference nodes as well, which CodeExplorerFocusChanged() passes
        // over. The key is consumed, so the tree does not act on it a second time.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            GotoNode(current);
            focusDocument();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Moves the caret of the active document to the node's place in the text. The answer is false when
// no document is open, and otherwise that of the explorer.
bool TMainFormCodeCommands::GotoNode(const QModelIndex &index)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || !FCodeExplorer)
        return false;
    TCodeEditorNavigator editor(window->EditMemo(), window->LineSource());
    return FCodeExplorer->GotoNode(index, editor);
}

void TMainFormCodeCommands::focusDocument()
{
    // After the tree has finished with the click or key.
    QTimer::singleShot(0, this, [this] {
        // Looked up when the event loop gets here, so after a jump that opened another document it
        // is the new one that gets the focus.
        if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
            window->EditMemo()->setFocus();
    });
}

void TMainFormCodeCommands::CodeExplorerDblClick(const QModelIndex &index)
{
    // The node is null for an index that stands for nothing in the tree.
    const TCodeExplorerNode *node = FCodeExplorer ? FCodeExplorer->Node(index) : nullptr;
    if (!node)
        return;
    // Taken before acting: a jump to another document empties the tree.
    const bool plainInclude =
        node->Kind == cnkIncludeFile && node->Item && !node->Item->IsExpression();
    const QString included = plainInclude ? node->Item->NameText() : QString();
    GotoNode(index);
    focusDocument();
    // Fetched after the jump, since that may have made another document active. A remote document
    // and one without a file name have no local folder from which an include could be found.
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!plainInclude || !window || window->File().FIsRemote || window->File().FFileName.isEmpty())
        return;
    // An include of a plain name is opened from the document's folder.
    const QString path =
        QFileInfo(window->File().FFileName).absolutePath() + QLatin1Char('/') + included;
    // For a document /www/shop/index.php that includes "lib/cart.php" this opens
    // /www/shop/lib/cart.php and passes "php" as the type.
    FHost.Documents.OpenDocument(path, QFileInfo(path).suffix());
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

// Takes the result of a search by its size: nothing for an empty list, a direct jump for one
// record, and a list to choose from for several.
void TMainFormCodeCommands::CodeExplorerGotoFile(const TCodeSearchRecArray &list)
{
    if (list.isEmpty())
        return;
    if (list.size() == 1) {
        GotoSearchRec(list.first());
        return;
    }
    // The list sorts its entries: each keeps the index of its record.
    int chosen = -1;
    {
        TSearchListForm form(FHost.Workbench.Window());
        for (int i = 0; i < list.size(); ++i) {
            const TCodeSearchRec &rec = list.at(i);
            form.AddEntry(
                QStringLiteral("%1 (%2:%3)").arg(rec.FileName).arg(rec.Char).arg(rec.Line), i);
        }
        // A row is chosen from the start, so that accepting the list at once gives the first
        // record.
        form.SrcList->setCurrentRow(0);
        if (form.exec() == QDialog::Accepted)
            chosen = form.SelectedValue();
    }
    // The value stays -1 when the list is cancelled, and no jump is made.
    if (chosen >= 0)
        GotoSearchRec(list.at(chosen));
}

// Brings up the file of a record, activating its window or opening it, and selects the name there.
// The answer is false when the file cannot be opened or no document is active afterwards; the jump
// is closed in the history on those paths too.
bool TMainFormCodeCommands::GotoSearchRec(const TCodeSearchRec &rec)
{
    // The place left and the place reached go into the navigation history, also when the file
    // cannot be opened.
    FHost.Documents.BeginJump();
    // Its destructor calls EndJump() on every way out of the method, so the early returns below
    // cannot leave the jump begun above open.
    struct TEndJump
    {
        IDocuments &Documents;
        ~TEndJump() { Documents.EndJump(); }
    } endJump{FHost.Documents};

    // File names compare exactly, as the file system does.
    TDocumentWindow *target = nullptr;
    for (TDocumentWindow *window : FHost.Documents.Documents()) {
        // Remote documents are passed over, because a path on a server can read the same as a
        // local one without being the same file.
        if (!window->File().FIsRemote && window->File().FFileName == rec.FileName) {
            target = window;
            break;
        }
    }
    if (target)
        FHost.Documents.ActivateDocument(target);
    else if (!FHost.Documents.OpenDocument(rec.FileName, QFileInfo(rec.FileName).suffix()))
        return false;
    // Asked for again, so that both branches above continue with the window that is now in front.
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return false;
    TCodeEditorNavigator editor(window->EditMemo(), window->LineSource());
    editor.CentreLine(rec.Line);
    editor.SetCaret(rec.Line, rec.Char);
    editor.SelectText(rec.Line, rec.Char, int(rec.Name.size()));
    window->EditMemo()->setFocus();
    return true;
}

void TMainFormCodeCommands::actSetIntelligentHighlighterExecute()
{
    // With the setting off the command does nothing and the document keeps its highlighter.
    if (!FSettings.Checked(QStringLiteral("cb_intelligent_highlighter.Checked")))
        return;
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        window->SelectHighlighterItem(cmd::SyntaxItemMulti2);
}

// Gives each newly opened document its completion. The hooks are made with the first document and
// shared by the later ones, as one object serves all editors attached to it.
void TMainFormCodeCommands::DocumentOpened(TDocumentWindow *window)
{
    if (TWebCodeManager *manager = FCodeManager) {
        // The code manager's child, deleted by this object before the manager goes.
        if (!FCompletionHooks) {
            FCompletionHooks = new TCodeCompletionHooks(manager, FHost.Workbench.Window());
            // If the hooks are destroyed by another owner first, the pointer is cleared, so the
            // destructor of this class does not delete them twice.
            connect(FCompletionHooks, &QObject::destroyed, this,
                    [this] { FCompletionHooks = nullptr; });
            // The completion list deals in kinds, and this turns a kind into an icon in two steps:
            // a PHP class gives index 5, and index 5 its drawing.
            if (TWebCodeCompletion *popup = FCompletionHooks->Popup())
                popup->SetOnCompletionImage([](TCodeCompletionImage kind) {
                    return VSTImage(WebCodeManagerCompletionImageIndex(kind));
                });
        }
        FCompletionHooks->Attach(window->EditMemo(), window->LineSource());
    }
}

// The delay lists of the completion settings: "250", "500", then "1000" to "10000" in steps of 500
// ("5500" twice). -1 for an index outside the list.
int TMainFormCodeCommands::DelayListValue(int index)
{
    // The list has 22 entries, 0 to 21. Callers take -1 as a sign to leave the manager's value
    // alone.
    if (index < 0 || index > 21)
        return -1;
    if (index < 2)
        return index == 0 ? 250 : 500;
    // From index 12 on one more is taken off, so the doubled value does not shift the rest: 2
    // gives 1000, 11 and 12 both give step 9 and 5500, 13 gives 6000 and 21 gives 10000.
    const int step = index <= 11 ? index - 2 : index - 3; // the second "5500"
    return 1000 + 500 * step;
}

// Carries the completion and explorer settings from the store to the manager, and the explorer's
// also to the tree. Most are check boxes paired with a flag in the two tables, so a new option of
// that sort needs one more row.
void TMainFormCodeCommands::ApplyCompletionSettings(const TSettingsStore &s)
{
    // The store names a setting after its control and property, so the tables hold the control's
    // name and the property is added here.
    auto on = [&s](const char *name) {
        return s.Checked(QLatin1String(name) + QLatin1String(".Checked"));
    };
    TWebCodeManager *manager = FCodeManager;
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
    // Built anew and not from the manager's present options, so a box that is no longer checked
    // really clears its flag.
    TCodeCompletionOptions options;
    for (const auto &row : completion)
        options.setFlag(row.option, on(row.setting));
    // Keeping the word already in the text and replacing it exclude each other, so one setting
    // drives ccoReplaceKeyword in reverse. The closing brace counts only along with keeping: with
    // keeping off and the brace on, the word is replaced and no brace is added.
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
    // The tree gets its options directly as well, when there is one; the hot track setting is what
    // switches its expanding of the focused node.
    if (FCodeExplorer) {
        FCodeExplorer->SetShowFunctionParams(explorer.ShowFunctionParams);
        FCodeExplorer->SetAutoExpandNode(explorer.AutoExpandNode);
        FCodeExplorer->SetAutoExpandFocused(explorer.HotTrack);
    }

    const int autoTimer =
        DelayListValue(s.Int(QStringLiteral("cb_codemanager_completion_autotimer.ItemIndex")));
    // A stored index outside the delay list gives -1 and leaves the present delay in force; index
    // 1 sets 500.
    if (autoTimer >= 0)
        manager->SetCompletionAutoTimer(autoTimer);
}

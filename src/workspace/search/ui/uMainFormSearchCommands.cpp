/*
 * Ties the search engine to the main window: it answers the engine's requests for documents and
 * the project, shows its messages, and turns menu items, keys and the toolbar box into engine
 * operations. The Find and Replace window and the toolbar box both work on the engine's one
 * settings object. RunSearch executes what the window asks for and presents the results, while
 * SearchAgain repeats the search in the active document and offers to start over. Opening the
 * window overwrites the search text, so the earlier texts are saved and restored if it closes
 * unused. Code that changes the search text should call updateSearchCommands afterwards, since
 * Find next and Find previous depend on it.
 */
#include "workspace/search/ui/uMainFormSearchCommands.h"

#include "codeintel/WebCodeManager.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/settings/uUserDataFiles.h"
#include "shell/ui/docking/uIconCachingStyle.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uProjectService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/projects/uProjects.h"
#include "workspace/search/ui/frmSearchReplace.h"
#include "workspace/search/ui/uConfirmReplaceDialog.h"
#include "workspace/search/ui/uEditorReplaceProgress.h"
#include "workspace/search/ui/uSearchEditorAdapter.h"
#include "workspace/search/ui/uSearchResultsForm.h"
#include "workspace/search/ui/uSearchWaitDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>

Q_LOGGING_CATEGORY(lcSearch, "tarvelo.search", QtWarningMsg)

namespace {

// The Options menu writes both keys and reads them back each time the menu opens, so the store
// holds the state and the check marks only mirror it.
constexpr char kSilent[] = "btn_search_options_silent.Checked";
constexpr char kHighlight[] = "btn_search_mark_highlight.Checked";

// The name a document is known by in the results: its file, or its caption while it has none.
QString documentName(const TDocumentWindow *window)
{
    return window->File().FFileName.isEmpty() ? window->GetDocumentDisplayName()
                                              : window->DocumentName();
}

bool askYesNo(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, TfrmConstants::ProgramTitle(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

TMainFormSearchCommands::TMainFormSearchCommands(THost &host, QObject *parent)
    : QObject(parent), FHost(host), FSettings(host.Workbench.Settings())
{
    SearchEngine.MarkImageIndex = 17;
    // From here on the engine calls back into this object through the On methods below.
    SearchEngine.SetHost(this);
    // The progress object is a child of the main window, so it is destroyed with that window and
    // not by this class.
    FReplaceProgress = new TEditorReplaceProgress(host.Workbench.Window());
}

TMainFormSearchCommands::~TMainFormSearchCommands() = default;

// Searches also work without this panel, as RunSearch tests the pointer before each use.
void TMainFormSearchCommands::CreateResultsWindow()
{
    FResultsWindow = new TfrmSearchResults(FHost.Workbench.Window());
    connect(FResultsWindow, &TfrmSearchResults::OnJump, this,
            [this](const QString &file, int line) {
                FHost.Documents.GotoFilePosition(file, line, false);
            });
    FResultsWindow->SetFindAction(FHost.Commands.Item(cmd::acSearchReplace));
}

// A message of a search stands in front of the window that ran it: Find and Replace while it is
// shown (a box behind it would block it unseen), else the main window.
QWidget *TMainFormSearchCommands::messageOwner() const
{
    TfrmSearchReplace *window = SearchWindow();
    return window && window->isVisible() ? static_cast<QWidget *>(window)
                                         : FHost.Workbench.Window();
}

// --- The engine's host --------------------------------------------------------------------------

void TMainFormSearchCommands::OnGetCurrentDoc(TSearchEngineCurrentDoc &doc)
{
    // Without an active document the structure stays as the engine passed it.
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument()) {
        doc.FileName = documentName(window);
        doc.Edit = std::make_shared<TSearchEditorAdapter>(window);
    }
}

// Names come from documentName as in OnGetCurrentDoc, so a document is known by the same name in
// either scope.
void TMainFormSearchCommands::OnGetAllDocs(const TSearchEngineAddDoc &addDoc)
{
    for (TDocumentWindow *window : FHost.Documents.Documents())
        addDoc(documentName(window), std::make_shared<TSearchEditorAdapter>(window));
}

bool TMainFormSearchCommands::OnGetProject(TProjectSource &project)
{
    // A missing project service and an unloaded project give the same answer, and project is left
    // untouched in both cases.
    const IProjectService *projects = FHost.Projects;
    if (!projects || !projects->HasProject())
        return false;
    project = projects->Project().Source();
    return true;
}

void TMainFormSearchCommands::OnNotFound(const QString &searchText)
{
    // The beep sounds in silent mode too; the setting suppresses only the box.
    QApplication::beep();
    if (silent())
        return;
    QMessageBox box(QMessageBox::Information, TfrmConstants::ProgramTitle(),
                    TfrmConstants::Text(TMsg::lblSearchNoMatch) + QStringLiteral(" \"") +
                        searchText + QLatin1Char('"'),
                    QMessageBox::Ok, messageOwner());
    // The message contains the search text, which automatic format detection could take for
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // The box may have stood in front of Find and Replace, so the main window is brought forward
    // explicitly once it closes.
    FHost.Workbench.Window()->raise();
    FHost.Workbench.Window()->activateWindow();
}

// The silent setting is not consulted here, so an unusable pattern is reported even in silent
// mode.
void TMainFormSearchCommands::OnInvalidPattern(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, TfrmConstants::ProgramTitle(),
                    tr("The regular expression cannot be used: %1").arg(message), QMessageBox::Ok,
                    messageOwner());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TMainFormSearchCommands::OnWait(TSearchWait &wait)
{
    TSearchWaitDialog::Run(wait, FHost.Workbench.Window());
}

// A false result tells the engine that the user has cancelled the run.
bool TMainFormSearchCommands::OnEditorProgress(int done, int total)
{
    return FReplaceProgress->Step(done, total);
}

void TMainFormSearchCommands::CreateCommands()
{
    TCommandBinder *binder = FHost.Commands.Binder();
    binder->On(cmd::acSearchReplace, this, [this] { acSearchReplaceExecute(); });
    binder->On(cmd::acSearchNext, this, [this] { acSearchNextExecute(); });
    binder->On(cmd::acSearchPrev, this, [this] { acSearchPrevExecute(); });
    // Find works without a document too (project files, folders).
    for (QAction *find : binder->Items(cmd::acSearchReplace))
        find->setEnabled(true);
    // Both may be missing, so their users test them for null.
    FNext = FHost.Commands.Item(cmd::acSearchNext);
    FPrev = FHost.Commands.Item(cmd::acSearchPrev);
    // Ctrl+H opens the Find window too; the Find command keeps its own (changeable) key.
    QMainWindow *window = FHost.Workbench.Window();
    auto *second = new QAction(window);
    second->setObjectName(QStringLiteral("acSearchReplaceSecondKey"));
    second->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    second->setShortcutContext(Qt::WindowShortcut);
    window->addAction(second);
    connect(second, &QAction::triggered, this, [this] { acSearchReplaceExecute(); });
    auto *toolbarSearch = new QAction(tr("acSearchToolbar"), window);
    toolbarSearch->setObjectName(cmd::acSearchToolbar);
    window->addAction(toolbarSearch);
    connect(toolbarSearch, &QAction::triggered, this, [this] { acSearchToolbarExecute(); });

    // These come after FNext and FPrev are fetched: createToolbarBox uses FPrev to find its place
    // on the bar, and the last call gives both actions their first state.
    createOptionsMenu();
    createToolbarBox();
    updateSearchCommands();
}

void TMainFormSearchCommands::createOptionsMenu()
{
    QMenu *menu = FHost.Commands.Menu(cmd::Menu_Search);
    if (!menu)
        return;
    TCommandBinder *binder = FHost.Commands.Binder();
    TDeferredMenuItems::AddSeparator(menu);
    QMenu *options = TDeferredMenuItems::AddSubmenu(menu, tr("Options"));
    options->setObjectName(cmd::MenuItemSearchOptions);
    // The menu and the entry that opens it are separate objects; both get the name, so a lookup by
    // object name finds either kind.
    options->menuAction()->setObjectName(cmd::MenuItemSearchOptions);
    auto item = [](QMenu *in, const char *name, const QString &caption) {
        QAction *action = TDeferredMenuItems::AddItem(in, caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    binder->Bind(item(options, cmd::btnFindClearHistory, tr("Clear the search history...")), this,
                 [this] { btn_search_clear_historyClick(); });
    binder->Bind(
        item(options, cmd::btnResetFindDialog, tr("Reset the position of the search dialog")), this,
        [this] { btnResetFindDialogClick(); });
    QMenu *marks = TDeferredMenuItems::AddSubmenu(options, tr("Marks"));
    marks->setObjectName(cmd::MenuItemSearchMarks);
    marks->menuAction()->setObjectName(cmd::MenuItemSearchMarks);
    QAction *highlight = item(marks, cmd::btn_search_mark_highlight, tr("Highlight result"));
    highlight->setCheckable(true);
    // The setting is stored before the gutters recompute their line colours, so they can already
    // see the new value. Documents without a gutter are skipped.
    binder->Bind(highlight, this, [this](bool checked) {
        FSettings.SetValue(QLatin1String(kHighlight), checked);
        for (TDocumentWindow *window : FHost.Documents.Documents())
            if (window->Gutter())
                window->Gutter()->ApplyLineColours();
    });
    QAction *clear = item(marks, cmd::btn_search_mark_clear, tr("Clear mark result in document"));
    binder->Bind(clear, this, [this] { btn_search_mark_clearClick(); });
    QAction *clearAll =
        item(marks, cmd::btn_search_mark_clear_all, tr("Clear mark result in all documents"));
    binder->Bind(clearAll, this, [this] { btn_search_mark_clear_allClick(); });
    QAction *silentItem = item(options, cmd::btn_search_options_silent, tr("Silent"));
    silentItem->setCheckable(true);
    binder->Bind(silentItem, this,
                 [this](bool checked) { FSettings.SetValue(QLatin1String(kSilent), checked); });
    // Menu_SearchPopup: the mark commands want a document; the checked items show the settings.
    connect(menu, &QMenu::aboutToShow, this, [this, clear, clearAll, highlight, silentItem] {
        const bool documents = !FHost.Documents.Documents().isEmpty();
        clear->setEnabled(documents);
        clearAll->setEnabled(documents);
        highlight->setChecked(FSettings.Checked(QLatin1String(kHighlight)));
        silentItem->setChecked(silent());
        // Some paths change the search text without updating these actions, restoreSavedTexts
        // among them, so opening the menu brings them up to date.
        updateSearchCommands();
    });
}

void TMainFormSearchCommands::createToolbarBox()
{
    // Without this toolbar SearchList stays unset, and the methods that start from it return
    // early.
    auto *bar = FHost.Workbench.Window()->findChild<QToolBar *>(cmd::ToolbarSearch);
    if (!bar)
        return;
    SearchList = new QComboBox(bar);
    SearchList->setObjectName(wnd::SearchList);
    SearchList->setEditable(true);
    SearchList->setInsertPolicy(QComboBox::NoInsert);
    SearchList->setMinimumWidth(160);
    // UpdateCommandState enables the box once it is given a count above zero.
    SearchList->setEnabled(false);
    auto *find = new QAction(tr("Find"), bar);
    find->setObjectName(cmd::btn_searchlist);
    find->setToolTip(tr("Find"));
    find->setIcon(LazyThemeIcon(QStringLiteral("edit-find")));
    // A null action makes the two inserts below append at the end, so the box still appears on a
    // bar without Find previous. Otherwise the box and then its button stand directly before that
    // action.
    QAction *before = FPrev && bar->actions().contains(FPrev) ? FPrev : nullptr;
    bar->insertWidget(before, SearchList);
    bar->insertAction(before, find);
    FHost.Commands.Binder()->Bind(find, this, [this] { SearchListKeyPress(); });
    // Enter is consumed here: left to the box, it comes back to the line edit a second time. The
    // box is the focus proxy of its line edit, so the keys typed into it reach the box first and
    // are handed to the line edit without passing its event filters.
    SearchList->installEventFilter(this);
    SearchList->lineEdit()->installEventFilter(this);

    // The box's popup: cut, copy and paste through the clipboard.
    auto *popup = new QMenu(SearchList);
    popup->setObjectName(wnd::PopupSearchEdit);
    QLineEdit *edit = SearchList->lineEdit();
    const struct
    {
        const char *name;
        QString caption;
        std::function<void()> run;
    } items[] = {{cmd::btn_searchedit_cut, tr("&Cut"), [edit] { edit->cut(); }},
                 {cmd::btn_searchedit_copy, tr("C&opy"), [edit] { edit->copy(); }},
                 {cmd::btn_searchedit_paste, tr("&Paste"), [edit] { edit->paste(); }}};
    for (const auto &i : items) {
        QAction *action = popup->addAction(i.caption);
        action->setObjectName(QLatin1String(i.name));
        FHost.Commands.Binder()->Bind(action, edit, i.run);
    }
    // Makes the line edit send a signal on a context-menu request instead of opening Qt's standard
    // menu.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, popup,
            [popup, edit](const QPoint &at) { popup->popup(edit->mapToGlobal(at)); });
}

bool TMainFormSearchCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The box and its line edit are both watched, but returning true at the first of them stops
    // the event, so one key press starts one search.
    if (SearchList && (watched == SearchList || watched == SearchList->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchListKeyPress();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TMainFormSearchCommands::silent() const
{
    return FSettings.Checked(QLatin1String(kSilent));
}

void TMainFormSearchCommands::LoadSearchSettings()
{
    const QString fileName =
        FHost.Workbench.UserDataFolder() + QLatin1String(UserDataFile::SearchReplace);
    QString error;
    if (SearchEngine.LoadSettings(fileName, &error))
        return;
    qCWarning(lcSearch).noquote() << error;
    // open returns at once, unlike exec, so loading is not held up by the message. The box must
    // therefore live on the heap and delete itself when closed.
    auto *box = new QMessageBox(
        QMessageBox::Warning, FHost.Workbench.Title(),
        tr("The search settings file could not be read; the search starts with its defaults.") +
            QLatin1Char(' ') +
            (IsHeldFile(fileName)
                 ? tr("No copy of it could be kept, so it is left as it is until the search "
                      "settings or histories change.")
                 : tr("The file is kept beside as it was, as a \".bak\" copy named below.")),
        QMessageBox::Ok, FHost.Workbench.Window());
    box->setDetailedText(error);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Returns false after a failure and logs the reason in any case; error may be null and is written
// only on failure.
bool TMainFormSearchCommands::SaveSearchSettings(QString *error)
{
    QString reason;
    if (SearchEngine.SaveSettings(
            FHost.Workbench.UserDataFolder() + QLatin1String(UserDataFile::SearchReplace), &reason))
        return true;
    qCWarning(lcSearch).noquote() << reason;
    if (error)
        *error = reason;
    return false;
}

void TMainFormSearchCommands::FillSearchList()
{
    if (!SearchList)
        return;
    const TXMLSearchEngineType &s = SearchEngine.Settings();
    // Clearing also empties the edit field, so callers that want to keep the typed text read it
    // beforehand, as SearchListKeyPress and acSearchToolbarExecute do.
    SearchList->clear();
    SearchList->addItems(s.SearchTextHistory.Items());
    SearchList->setEditText(s.SearchText);
}

void TMainFormSearchCommands::UpdateCommandState(int count)
{
    if (SearchList)
        SearchList->setEnabled(count > 0);
    updateSearchCommands();
}

void TMainFormSearchCommands::updateSearchCommands()
{
    // A repeat needs both a text to look for and a document to look in.
    const bool enabled =
        !SearchEngine.Settings().SearchText.isEmpty() && FHost.Documents.ActiveDocument();
    for (QAction *action : {FNext, FPrev})
        if (action)
            action->setEnabled(enabled);
}

void TMainFormSearchCommands::acSearchReplaceExecute()
{
    TXMLSearchEngineType &s = SearchEngine.Settings();
    // If the last search was for "foo" and "bar" is selected now, the window opens with "bar";
    // closing it unused brings "foo" back, and Find next goes on looking for "foo". The copies
    // must therefore be taken before the selection is stored.
    FSavedSearchText = s.SearchText;
    FSavedReplaceText = s.ReplaceText;
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    // An empty selection overwrites the search text as well, which makes the window offer the
    // newest history entry. Without a document the last search text stays.
    if (window)
        s.SearchText = window->EditMemo()->selectedText();
    const bool hasProject = FHost.Projects && FHost.Projects->HasProject();
    // The pointer is assigned again because the call may return a new window in place of a closed
    // one.
    FSearchWindow = TfrmSearchReplace::ShowSearchReplaceDialog(
        FSearchWindow, FHost.Workbench.Window(), &FSettings, &s, window != nullptr, hasProject,
        [this](int operation) { RunSearch(operation); });
    // A reused window comes through here at each showing, and without the unique flag the restore
    // would be connected once more each time. The flag needs a member function as the target; it
    // does not work with a lambda.
    connect(FSearchWindow, &TfrmSearchReplace::OnClosedWithoutOperation, this,
            &TMainFormSearchCommands::restoreSavedTexts, Qt::UniqueConnection);
    FSearchWindow->SearchBox()->setFocus();
    FSearchWindow->SearchBox()->lineEdit()->selectAll();
}

// Restoring the two texts is enough, since the window writes its other options and the histories
// to the settings only when it runs an operation.
void TMainFormSearchCommands::restoreSavedTexts()
{
    TXMLSearchEngineType &settings = SearchEngine.Settings();
    settings.SearchText = FSavedSearchText;
    settings.ReplaceText = FSavedReplaceText;
}

void TMainFormSearchCommands::RunSearch(int operation)
{
    if (operation == 0)
        return;
    // The earlier results are cleared before the engine starts, so they are not on view while a
    // new search runs.
    TfrmSearchResults *panel = FResultsWindow;
    if (panel)
        panel->Clear();
    SearchEngine.Execute(operation);
    const TXMLSearchEngineType &s = SearchEngine.Settings();
    // The shared pointer keeps this list alive to the end of the method, including while the
    // message boxes below are open.
    const std::shared_ptr<const TSearchEngineList> results = SearchEngine.Results();
    // Only the two operations that cover everything fill the panel; a single find or replace
    // leaves it cleared.
    if (operation == TWebSearchEngine::soFindAll || operation == TWebSearchEngine::soReplaceAll) {
        if (panel)
            panel->ShowResults(results, s.SearchText, s.ReplaceText,
                               operation == TWebSearchEngine::soReplaceAll);
        if (results->Count() == 0)
            QApplication::beep();
    }
    // Each box blocks until it is closed, so the two messages appear one after the other; an empty
    // list shows none.
    const auto tell = [this](const QString &text, const QStringList &files) {
        if (files.isEmpty())
            return;
        QMessageBox box(QMessageBox::Warning, TfrmConstants::ProgramTitle(), text, QMessageBox::Ok,
                        FHost.Workbench.Window());
        box.setInformativeText(files.join(QLatin1Char('\n')));
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    tell(tr("These files and folders were not searched:"), SearchEngine.Skipped());
    tell(tr("These files could not be written and keep their content:"), SearchEngine.NotWritten());
    if (results->Count() > 0) {
        if (panel) {
            // A hidden panel joins the tab group of its dock area instead of squeezing in.
            QMainWindow *window = FHost.Workbench.Window();
            const Qt::DockWidgetArea area = window->dockWidgetArea(panel);
            if (panel->isHidden() && !panel->isFloating() && area != Qt::NoDockWidgetArea) {
                for (QDockWidget *dock : FHost.Workbench.DockableWindows()) {
                    if (dock != panel && dock->isVisible() && !dock->isFloating() &&
                        window->dockWidgetArea(dock) == area) {
                        // Joining one dock is enough, as the panel then belongs to that dock's
                        // whole tab group.
                        window->tabifyDockWidget(dock, panel);
                        break;
                    }
                }
            }
            panel->show();
            panel->raise();
        }
        // Files written by this run may also be open in editors, so their names go along to the
        // check for changes on disk.
        FHost.Documents.CheckExternalChanges(true, SearchEngine.Written());
    }
    // Asked for after each operation, with or without results; update only schedules the repaint.
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        window->EditMemo()->viewport()->update();
    updateSearchCommands();
}

// Each pass runs the engine once. When the user agrees to start over, the caret is put at the far
// end of the document and the loop searches again, until the engine returns false, the user
// declines or silent mode ends it.
void TMainFormSearchCommands::SearchAgain(bool backward)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    while (true) {
        const TXMLSearchEngineType &s = SearchEngine.Settings();
        // Only the scopes that lie in the active document can be repeated this way; with another
        // one the command does nothing.
        if (s.SearchScope != TXMLSearchEngineType::ssCurrentDocument &&
            s.SearchScope != TXMLSearchEngineType::ssFromCaret)
            return;
        if (window->EditMemo()->lines() == 0)
            return;
        // Only a true result goes on to the question about starting over; false ends the command.
        if (!SearchEngine.Execute(backward ? TWebSearchEngine::soFindPrevious
                                           : TWebSearchEngine::soFindNext))
            return;
        // The command's direction is relative to the stored one, so equal values mean forward.
        // Find next with SearchBackward off gives false == false, which is forward; Find next with
        // it on gives true == false, which is backward; Find previous with it on is forward again.
        const bool forward = s.SearchBackward == backward;
        // Without the question there is no consent to start over, so a silent search stops at the
        // end of the text.
        if (silent())
            return;
        if (!askYesNo(FHost.Workbench.Window(), QMessageBox::Information,
                      TfrmConstants::Text(TMsg::lblSearchFinish) + QLatin1Char(' ') +
                          TfrmConstants::Text(TMsg::lblSearchAgain)))
            return;
        TSearchEditorAdapter editor(window);
        // Lines count from 0, so in a document of 10 lines last is 9. A backward search restarts
        // behind the last character of that line, a forward one at 0, 0.
        const int last = editor.LineCount() - 1;
        const TSearchPos at =
            forward ? TSearchPos{0, 0} : TSearchPos{last, int(editor.LineText(last).size())};
        // Both ends are the same position, which leaves a bare caret for the next pass to start
        // from.
        editor.SetSelection(at, at);
    }
}

// Needs SearchList, which both callers have checked. Writing the list back to the settings lets
// Find and Replace offer texts typed in the toolbar.
void TMainFormSearchCommands::toolbarHistoryUpdate()
{
    PushHistory(SearchList);
    QStringList items;
    for (int i = 0; i < SearchList->count(); ++i)
        items << SearchList->itemText(i);
    SearchEngine.Settings().SearchTextHistory.SetItems(items);
}

void TMainFormSearchCommands::SearchListKeyPress()
{
    if (!SearchList)
        return;
    const QString text = SearchList->currentText();
    TXMLSearchEngineType &s = SearchEngine.Settings();
    // The scope stays in the settings after this search, so Find and Replace opens with it next
    // time.
    s.SearchScope = TXMLSearchEngineType::ssFromCaret;
    s.SearchText = text;
    // FNext must reflect the new text before it is tested below; it is disabled for an empty text
    // or without a document, and then no search runs.
    updateSearchCommands();
    if (FNext && FNext->isEnabled())
        acSearchNextExecute();
    FillSearchList();
    // The text read at the start wins over the one FillSearchList took from the settings, and it
    // has to be in the box before toolbarHistoryUpdate pushes it.
    SearchList->setEditText(text);
    toolbarHistoryUpdate();
    updateSearchCommands();
}

void TMainFormSearchCommands::acSearchToolbarExecute()
{
    if (!SearchList)
        return;
    TXMLSearchEngineType &s = SearchEngine.Settings();
    s.SearchScope = TXMLSearchEngineType::ssFromCaret;
    const QString text = SearchList->currentText();
    // An unchanged text repeats the search at once; a new one goes into the history and opens Find
    // and Replace.
    if (s.SearchText == text) {
        updateSearchCommands();
        if (FNext && FNext->isEnabled())
            FNext->trigger();
        return;
    }
    // Stored before the window opens, because acSearchReplaceExecute saves it as the text to
    // return to and then puts the document's selection in its place. With nothing selected the
    // window offers the top history entry, which is the one just pushed.
    s.SearchText = text;
    FillSearchList();
    toolbarHistoryUpdate();
    acSearchReplaceExecute();
}

void TMainFormSearchCommands::btn_search_clear_historyClick()
{
    if (!askYesNo(FHost.Workbench.Window(), QMessageBox::Question,
                  TfrmConstants::Text(TMsg::lblClearSearchHistory)))
        return;
    TXMLSearchEngineType &s = SearchEngine.Settings();
    // Only the search and replace histories are cleared; those of directories and masks stay.
    s.SearchTextHistory.Clear();
    s.ReplaceTextHistory.Clear();
    s.SearchText.clear();
    s.ReplaceText.clear();
    FillSearchList();
    updateSearchCommands();
}

void TMainFormSearchCommands::btn_search_mark_clearClick()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    // The document is tested first, so nobody is asked about marks when there is nothing to clear.
    if (!window || !askYesNo(FHost.Workbench.Window(), QMessageBox::Question,
                             TfrmConstants::Text(TMsg::lblSearchClearMarksDoc)))
        return;
    window->ClearMarks();
}

void TMainFormSearchCommands::btn_search_mark_clear_allClick()
{
    const QList<TDocumentWindow *> windows = FHost.Documents.Documents();
    if (windows.isEmpty() || !askYesNo(FHost.Workbench.Window(), QMessageBox::Question,
                                       TfrmConstants::Text(TMsg::lblSearchClearMarksDocAll)))
        return;
    for (TDocumentWindow *window : windows)
        window->ClearMarks();
}

void TMainFormSearchCommands::btnResetFindDialogClick()
{
    TSettingsStore &store = FSettings;
    // PlaceWindow cannot read an empty text as a number and centres the window instead. The keys
    // must match kPosTop and kPosLeft in frmSearchReplace.cpp.
    store.SetValue(QStringLiteral("edt_search_pos_top.Text"), QString());
    store.SetValue(QStringLiteral("edt_search_pos_left.Text"), QString());
    // Made hidden when there is none; its next showing is centred over the main window.
    if (!SearchWindow())
        FSearchWindow = new TfrmSearchReplace(FHost.Workbench.Window(), &store);
}

ISearchService::TReplaceAnswer
TMainFormSearchCommands::ConfirmReplace(QWidget *parent, const QString &text, int line, int column)
{
    TConfirmReplaceDialog dialog(parent);
    // SetMatchText takes x before y, so the column goes first.
    dialog.SetMatchText(text, column, line);
    switch (dialog.exec()) {
    case TConfirmReplaceDialog::mrYes:
        return raYes;
    case TConfirmReplaceDialog::mrNo:
        return raNo;
    case TConfirmReplaceDialog::mrYesToAll:
        return raYesToAll;
    // Esc and the title bar end the dialog with Rejected, which is 0 and not mrCancel. Taking
    // everything else as cancel keeps an unanswered question from replacing text.
    default:
        return raCancel;
    }
}

// Running the command again enables the scopes afresh, but it also refills the window from the
// settings and the document's selection, so entries not yet used in a run are replaced. A hidden
// window is left alone, as its next showing goes through the same steps.
void TMainFormSearchCommands::RefreshSearchWindow()
{
    // The Find and Replace window learns whether a project is loaded when it is asked for again.
    if (SearchWindow() && SearchWindow()->isVisible())
        acSearchReplaceExecute();
}

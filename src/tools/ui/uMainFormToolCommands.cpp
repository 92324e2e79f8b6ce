/*
 * Connects the main form's tool commands to the objects that carry them out, and runs the PHP
 * beautifier, the PHP message panel, program detection, printing and several dialogs itself. The
 * constructor builds the helpers, and CreateCommands then binds the menu and toolbar items and
 * lets each helper bind its own. PHP messages live in a shared model, so they can be added,
 * cleared or counted before the list showing them is made. Beautifier commands meet in
 * BeautifyDocument, while its progress arrives separately through a signal.
 */
#include "tools/ui/uMainFormToolCommands.h"

#include "codeintel/WebCodeManager.h"
#include "codeintel/beautifier/ui/dlgCodeBeautifier.h"
#include "codeintel/beautifier/ui/uCFProgressForm.h"
#include "codeintel/beautifier/ui/uCodeFormatEditor.h"
#include "shell/document/uDocumentFile.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/settings/uUserDataFiles.h"
#include "shell/ui/browser/uBrowserEngine.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uDocumentPrinter.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDeferredToolbarItems.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/myappexec.h"
#include "tools/ui/dlgAbout.h"
#include "tools/ui/dlgConfigPhpManual.h"
#include "tools/ui/dlgPrintPreview.h"
#include "tools/ui/frmFileAssociation.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/uDatabasePanelCommands.h"
#include "tools/ui/uExternalToolCommands.h"
#include "tools/ui/uPhpDocumentorCommands.h"
#include "tools/ui/uPhpMessageList.h"
#include "tools/ui/uPhpMessageModel.h"
#include "tools/ui/uPhpSyntaxCheck.h"
#include "tools/ui/uSvnCommands.h"
#include "tools/ui/uTidyCommands.h"
#include "tools/ui/uWebSearchCommands.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

TMainFormToolCommands::TMainFormToolCommands(THost &host, QObject *parent)
    : QObject(parent), FHost(host), FWebSearch(new TWebSearchCommands(host)),
      FExternalTools(new TExternalToolCommands(host)),
      FDatabasePanel(new TDatabasePanelCommands(host)), FPhpMessages(new TPhpMessageModel(this))
{
    // The message list's panel, for its dock window to adopt; the list is made when the window
    // is first seen or a command needs it.
    FPhpMessagesPanel = new TDeferredPanel(
        FHost.Workbench.Window(), QLatin1String(wnd::PanelContainerDebugPHP),
        [this](QWidget *panel) {
            // Runs when the panel is first needed, and sets FCompilerOutput. Until then that
            // pointer must not be used directly; CompilerOutput() makes sure this has run.
            auto *layout = new QVBoxLayout(panel);
            layout->setContentsMargins(0, 0, 0, 0);
            FCompilerOutput = new TPhpMessageList(FHost, FPhpMessages, panel);
            layout->addWidget(FCompilerOutput);
            // The jump action belongs to the list, so it can be bound only here, once the list
            // exists.
            FHost.Commands.Binder()->Bind(FCompilerOutput->btn_debug_jump, FCompilerOutput,
                                          &TPhpMessageList::btn_debug_jumpClick);
        });
    FSyntaxCheck = new TPhpSyntaxCheck(FHost);
    TidyExe = new TAppMyExec(this);
    TidyExe->ExeName = QStringLiteral("tidy");
    // Tidy writes its messages to the -f file and, because of -m, rewrites tidy_output.htm in
    // place. The page must therefore be in that file before the run, and the result is read from
    // the same file afterwards.
    TidyExe->ExeParams = {QStringLiteral("-f"),      QStringLiteral("tidy_messages.txt"),
                          QStringLiteral("-config"), QStringLiteral("tidy_config.txt"),
                          QStringLiteral("-m"),      QStringLiteral("tidy_output.htm")};
    TidyExe->Wait = true;
    // Tidy runs as long as it needs; the windows keep painting meanwhile.
    TidyExe->WaitLimitMs = -1;
    TidyExe->WindowState = TAppMyExec::wsMinimized;
    // FTidy works with this same TidyExe object, so changes made to it here later would also
    // affect FTidy's runs.
    FTidy = new TTidyCommands(FHost, TidyExe);
    FPhpDocumentor = new TPhpDocumentorCommands(FHost);
    FSvn = new TSvnCommands(FHost);
}

// Binds items to handlers, skipping the preferences item, the about item, the PHP toolbar and the
// format object when they do not exist. It is meant to run once, after the main window's items and
// toolbars have been made, since they are looked up by name.
void TMainFormToolCommands::CreateCommands()
{
    // Connected in the main window's name, like its own items.
    QMainWindow *window = FHost.Workbench.Window();
    if (QAction *preferences = FHost.Commands.Item(cmd::MenuItemOptionsPreferences)) {
        FHost.Commands.Binder()->Bind(preferences, window, [this, preferences] {
            // The page is read from the action's "tvPage" property at the click, not at binding.
            // An action without the property yields an empty string, which ShowPreferences turns
            // into "editor".
            ShowPreferences(preferences->property("tvPage").toString());
        });
    }
    if (QAction *about = FHost.Commands.Item(cmd::MenuItemHelpAbout))
        FHost.Commands.Binder()->Bind(about, window, [this] { ShowAbout(); });

    const struct
    {
        const char *item;
        void (TMainFormToolCommands::*handler)();
    } beautifier[] = {
        {cmd::btn_cb_current, &TMainFormToolCommands::btn_cb_currentClick},
        {cmd::btn_cb_all, &TMainFormToolCommands::btn_cb_allClick},
        {cmd::btn_cb_configure, &TMainFormToolCommands::btn_cb_configureClick},
    };
    for (const auto &row : beautifier)
        FHost.Commands.Binder()->On(row.item, this, row.handler);
    // The PHP toolbar's beautifier drop-down.
    if (auto *toolbar = window->findChild<QToolBar *>(cmd::ToolbarPHP)) {
        // The toolbar owns the menu, so the menu outlives this function and is still there when
        // the deferred button is made.
        auto *menu = new QMenu(tr("PHP Code Beautifier..."), toolbar);
        const struct
        {
            const char *item;
            // QT_TR_NOOP only marks the caption for translation; tr() in the loop below does the
            // translating, so both are needed.
            const char *caption;
            void (TMainFormToolCommands::*handler)();
        } items[] = {
            {cmd::TBXItem171, QT_TR_NOOP("File"), &TMainFormToolCommands::btn_cb_currentClick},
            {cmd::TBXItem172, QT_TR_NOOP("All Files"), &TMainFormToolCommands::btn_cb_allxClick},
            {cmd::TBXItem173, QT_TR_NOOP("Configure PHP Code Beautifier..."),
             &TMainFormToolCommands::btn_cb_configureClick},
        };
        for (const auto &row : items) {
            QAction *a = menu->addAction(tr(row.caption));
            // The object name lets the action be found by its command name, like items made
            // elsewhere.
            a->setObjectName(QLatin1String(row.item));
            FHost.Commands.Binder()->Bind(a, this, row.handler);
        }
        // Made when the toolbar shows.
        TDeferredToolbarItems::AddWidget(toolbar, [menu](QWidget *parent) {
            auto *button = new QToolButton(parent);
            button->setText(menu->title());
            button->setMenu(menu);
            // InstantPopup opens the menu on a plain click, as the button has no action of its
            // own.
            button->setPopupMode(QToolButton::InstantPopup);
            return button;
        })->setObjectName(cmd::ItemCB);
    }
    createPhpCommands();
    FTidy->CreateCommands();
    FPhpDocumentor->CreateCommands();
    FSvn->CreateCommands();
    FWebSearch->CreateCommands();
    FExternalTools->CreateCommands();
    FDatabasePanel->CreateCommands();
    FHost.Commands.Binder()->On(cmd::btnToolsFileAssc, this,
                                &TMainFormToolCommands::btnToolsFileAsscClick);
    // Progress comes as a signal from the format object, so BeautifyDocument needs no progress
    // code.
    if (TWebCodeFormat *format = FHost.Code->WebCodeFormat())
        connect(format, &TWebCodeFormat::OnProgress, this,
                &TMainFormToolCommands::WebCodeFormatProgress);
}

void TMainFormToolCommands::createPhpCommands()
{
    FHost.Commands.Binder()->On(cmd::btn_SyntaxCheck, this,
                                &TMainFormToolCommands::btn_SyntaxCheckClick);
    FSyntaxCheckItems = FHost.Commands.Binder()->Items(cmd::btn_SyntaxCheck);
    // The order must match the button array in btnPageViewPopup, which pairs the two by index.
    // value(0) appends a null for a name without items, so later positions do not shift. The list
    // is only appended to, so a second call would make it longer than that array.
    for (const char *name : {cmd::btnPageViewEdit, cmd::btnPageViewHTML, cmd::btnPageViewPHP,
                             cmd::btnPageViewLocalhost, cmd::btnPageViewDebug})
        FPageViewItems.append(FHost.Commands.Binder()->Items(name).value(0));
    if (QMenu *debug = FHost.Commands.Menu(cmd::MenuItemDebug))
        connect(debug, &QMenu::aboutToShow, this, &TMainFormToolCommands::btnxDebugPopup);
    if (QMenu *pageView = FHost.Commands.Menu(cmd::btnPageView))
        connect(pageView, &QMenu::aboutToShow, this, &TMainFormToolCommands::btnPageViewPopup);
}

// Lets the global parser turn PHP's output into messages, giving it the document's file name, or
// an empty one without a window. When the parser reports false the model is left untouched and
// false is passed on; otherwise the messages are added after those already there.
bool TMainFormToolCommands::ParsePhpOutput(QStringList &lines, const QString &copyName,
                                           TDocumentWindow *window)
{
    QList<TPhpMessage> found;
    if (!::ParsePhpOutput(lines, copyName, window ? window->File().FFileName : QString(), found))
        return false;
    FPhpMessages->Append(found);
    return true;
}

void TMainFormToolCommands::AppendPhpMessages(const QList<TPhpMessage> &messages)
{
    FPhpMessages->Append(messages);
}

// Ensure() runs the panel's factory if it has not run yet, and that sets the pointer returned
// here. Calling this just to store or clear messages is unnecessary, since the model does that
// without a list.
TPhpMessageList *TMainFormToolCommands::CompilerOutput()
{
    FPhpMessagesPanel->Ensure();
    return FCompilerOutput;
}

void TMainFormToolCommands::ClearPhpMessages()
{
    FPhpMessages->Clear();
}

bool TMainFormToolCommands::HasPhpMessages() const
{
    return !FPhpMessages->Messages().isEmpty();
}

void TMainFormToolCommands::ShowPhpMessages(bool show)
{
    if (show) {
        CompilerOutput()->ShowPanel(true);
        return;
    }
    // Hiding needs no list: the dock window that adopted the panel, if one did, is hidden.
    for (QWidget *w = FPhpMessagesPanel->parentWidget(); w; w = w->parentWidget()) {
        // The nearest dock window up the parent chain is the one hidden. If the panel has not been
        // adopted, the loop ends and nothing happens.
        if (auto *dock = qobject_cast<QDockWidget *>(w)) {
            dock->hide();
            return;
        }
    }
}

void TMainFormToolCommands::CheckPhpSyntax()
{
    FSyntaxCheck->CheckPhpSyntax();
}

void TMainFormToolCommands::btn_SyntaxCheckClick()
{
    CheckPhpSyntax();
}

// The enabled state is refreshed as the Debug menu opens, so opening or closing documents does not
// have to update it.
void TMainFormToolCommands::btnxDebugPopup()
{
    for (QAction *item : std::as_const(FSyntaxCheckItems))
        item->setEnabled(!FHost.Documents.Documents().isEmpty());
}

// Copies the checked state of the active document's preview buttons to the menu items as the menu
// opens. Without a document or a preview, the items keep the state they had.
void TMainFormToolCommands::btnPageViewPopup()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    IDocumentPreview *preview = window ? window->DocumentPreview() : nullptr;
    if (!preview)
        return;
    // In the order of the items.
    const QToolButton *buttons[] = {preview->btn_edit(), preview->btn_internalpreview(),
                                    preview->btn_preview(), preview->btn_localhost(),
                                    preview->btn_debug()};
    for (qsizetype i = 0; i < FPageViewItems.size(); ++i) {
        if (QAction *item = FPageViewItems.at(i))
            item->setChecked(buttons[i]->isChecked());
    }
}

// Formats one document in place. A null window, a window without an editor or a missing format
// object is ignored silently; only a failed format shows a message.
void TMainFormToolCommands::BeautifyDocument(TDocumentWindow *window)
{
    TWebCodeFormat *format = FHost.Code->WebCodeFormat();
    if (!window || !window->EditMemo() || !format)
        return;
    // Set before each format, so the beautifier works with the main window's current highlighter.
    if (TMainHighlighters *highlighters = FHost.Workbench.Highlighters())
        format->SetWeb(highlighters->WebHtml);
    TCodeFormatEditor editor(window->EditMemo());
    // The same editor is both source and target, so the result replaces the document's text.
    if (format->FormatEditor(editor, editor, true)) {
        if (TEditorGutter *gutter = window->Gutter()) {
            // Formatting moves lines, so the ten bookmarks, 0 to 9, and the listed gutter marks
            // would point at the wrong places. They are cleared only on success.
            for (int n = 0; n < 10; ++n)
                gutter->ClearBookmark(n);
            for (int image : {10, 11, 13, 17, 20})
                gutter->DeleteMarks(image);
        }
        // The code manager is told last, when the editor already holds the new text.
        if (TWebCodeManager *manager = FHost.Code->CodeManager())
            manager->EditorChanged(window->EditMemo());
        return;
    }
    // The document is brought to the front first, so that during a run over several documents the
    // user sees which one the message concerns.
    FHost.Documents.ActivateDocument(window);
    QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                          QStringLiteral("Formatting failed!"), QMessageBox::Ok);
}

void TMainFormToolCommands::btn_cb_currentClick()
{
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        BeautifyDocument(window);
}

void TMainFormToolCommands::beautifyAll()
{
    // PHP documents only: the beautifier reads any text as PHP and would rewrite an XML
    // declaration, a script's string holding "<?" or an example in a text file as PHP code.
    // A failure message may be open while a document closes: the list is held by guarded
    // pointers.
    QList<QPointer<TDocumentWindow>> windows;
    // The choice follows the syntax item checked in each window, not the file's extension: a file
    // set by hand to plain text is left out whatever its name.
    for (TDocumentWindow *window : FHost.Documents.Documents()) {
        const QString item = window->CheckedHighlighterItem();
        if (item == cmd::SyntaxItemPHP || item == cmd::SyntaxItemMulti2 ||
            item == cmd::SyntaxItemMulti)
            windows.append(window);
    }
    for (const QPointer<TDocumentWindow> &window : std::as_const(windows)) {
        // The guarded pointer becomes null when its window is deleted, so a document closed during
        // the run is skipped and the rest continue.
        if (window)
            BeautifyDocument(window);
    }
}

void TMainFormToolCommands::btn_cb_allClick()
{
    beautifyAll();
}

void TMainFormToolCommands::btn_cb_allxClick()
{
    beautifyAll();
}

void TMainFormToolCommands::btn_cb_configureClick()
{
    if (!FHost.Documents.ActiveDocument())
        return;
    IXMLCodeFormatType *profiles = FHost.Code->CodeFormat();
    // The result picks what follows: 1 formats the active document, 2 the open PHP documents, and
    // other values nothing. The profile is loaded before that choice is acted on, so the
    // formatting uses the new options.
    const int action = ShowCodeBeautifierDialog(profiles, FHost.Workbench.Window());
    if (profiles)
        FHost.Code->WebCodeFormat()->Options().LoadProfile(*profiles, QString());
    if (action == 1)
        btn_cb_currentClick();
    else if (action == 2)
        beautifyAll();
}

// Follows one run: cfctShow creates the window, each call updates it, and cfctHide closes it.
// Calls that arrive with no window open are ignored.
void TMainFormToolCommands::WebCodeFormatProgress(TCodeFormatCallbackType type, int progress,
                                                  int maximum)
{
    if (type == cfctShow) {
        FBeautifierProgressForm = new TCFProgressForm(nullptr);
        FBeautifierProgressForm->setAttribute(Qt::WA_DeleteOnClose);
        FBeautifierProgressForm->show();
    }
    if (!FBeautifierProgressForm)
        return;
    FBeautifierProgressForm->UpdateProgress(progress, maximum);
    if (type == cfctHide) {
        FBeautifierProgressForm->close();
        // The form deletes itself on close, so the pointer is cleared to keep a later call from
        // reaching it.
        FBeautifierProgressForm = nullptr;
    }
}

void TMainFormToolCommands::actDetectProgramsExecute()
{
    // The empty search path makes the lookup use the PATH environment variable.
    DetectPrograms(FHost.Workbench.Settings(), {}, QStringLiteral("/var/www/html/"),
                   ProgramDataFolder(FHost.Workbench.ProgramFolder()) + QStringLiteral("Help/"));
}

// Fills settings that are still empty and returns the names of those it changed, in table order. A
// setting that already has a value is never overwritten, even if its program is gone. helpFolder
// must end with a slash, because file names are appended to it directly; an empty webRoot or
// helpFolder skips its rows.
QStringList TMainFormToolCommands::DetectPrograms(TSettingsStore &settings,
                                                  const QStringList &searchPath,
                                                  const QString &webRoot, const QString &helpFolder)
{
    // Where each setting's candidates are found: programs on the search path, the web root as
    // a folder, the manuals in the program's Help folder.
    enum TPlace
    {
        Program,
        WebRoot,
        Manual,
    };
    // The Debian counterparts of the programs the settings name, in the order they are probed;
    // Windows-only programs have none and stay empty.
    static const struct
    {
        const char *setting;
        TPlace place;
        // Candidates are tried from left to right and the first one found wins. For the PHP
        // interpreter, "php-cgi" is preferred, and "php" is used only if that is absent. The web
        // root row ignores the candidate's name, but needs one entry for the loop to run.
        std::initializer_list<const char *> candidates;
    } rows[] = {
        {"edt_ftp.Text", Program, {"filezilla"}},
        {"edt_browser_firefox.Text", Program, {"firefox"}},
        {"edt_browser_opera.Text", Program, {"opera"}},
        {"edtLiveSyntaxPHP.Text", Program, {"php"}},
        {"editDebugPathPHPInterpreter.Text", Program, {"php-cgi", "php"}},
        {"edt_php_debug.Text", Program, {"php-cgi"}},
        {"edt_localserverpath.Text", WebRoot, {""}},
        {"edtHelpPHP.Text", Manual, {"php_manual_en.chm"}},
        {"edtHelpHTML.Text", Manual, {"html40.chm"}},
        {"edtHelpCSS.Text", Manual, {"css21.chm"}},
        {"edtHelpJS.Text", Manual, {"javscript15.chm"}},
        {"edtHelpXML.Text", Manual, {"pear_manual_en.chm"}},
        {"edt_xdebug_viewer.Text", Program, {"kcachegrind"}},
        {"edt_textdiff_path.Text", Program, {"meld", "kdiff3"}},
    };
    QStringList filled;
    for (const auto &row : rows) {
        const QString name = QLatin1String(row.setting);
        if (!settings.Text(name).isEmpty())
            continue;
        QString found;
        for (const char *candidate : row.candidates) {
            const QString file = QLatin1String(candidate);
            if (row.place == Program)
                found = QStandardPaths::findExecutable(file, searchPath);
            else if (row.place == WebRoot)
                found = !webRoot.isEmpty() && QFileInfo(webRoot).isDir() ? webRoot : QString();
            else if (!helpFolder.isEmpty() && QFileInfo(helpFolder + file).isFile())
                found = helpFolder + file;
            if (!found.isEmpty())
                break;
        }
        // A setting counts as filled only if the store accepted the value, so the returned list
        // holds no failed writes.
        if (found.isEmpty() || !settings.SetValue(name, found))
            continue;
        filled.append(name);
        // The manual found is the English one.
        const QString language = QStringLiteral("selPHPLanguage.Text");
        // Finding the PHP manual therefore can add two names to the result: "edtHelpPHP.Text" and
        // then "selPHPLanguage.Text".
        if (name == QLatin1String("edtHelpPHP.Text") &&
            settings.SetValue(language, QStringLiteral("en")))
            filled.append(language);
    }
    return filled;
}

void TMainFormToolCommands::actLoadDBExecute()
{
    FDatabasePanel->actLoadDBExecute();
}

// Shows the last address reached in the panel's browser, or the configured one if none has been
// reached yet. With neither, it returns before DatabaseBrowser is called, so no browser is made
// just to stay blank.
void TMainFormToolCommands::ShowLastDatabasePage(QWidget *panel)
{
    QString address = FDatabasePanel->LastUrl();
    if (address.isEmpty())
        address = FHost.Workbench.Settings().Text(QStringLiteral("edt_database.Text"));
    if (address.isEmpty())
        return;
    QWidget *browser = FDatabasePanel->DatabaseBrowser(panel);
    // The page already shown stays as it is (showing a tab again must not reload a page the
    // user is filling in).
    if (BrowserEngine()->Url(browser) != QUrl(address))
        BrowserEngine()->SetUrl(browser, QUrl(address));
}

// Opens a modal preview of the document. The window and its editor must exist, as neither is
// checked here. An invalid layout leaves the dialog's printer with its own page settings.
void TMainFormToolCommands::PrintPreview(TDocumentWindow *window, const QPageLayout &layout)
{
    Tdlg_printpreview dialog(FHost, window);
    if (layout.isValid())
        dialog.Printer()->setPageLayout(layout);
    // The selection is printed when there is one.
    if (window->EditMemo()->hasSelectedText())
        dialog.rb_print_range_selectedClick();
    else
        dialog.rb_print_range_allClick();
    dialog.exec();
}

// Returns true only if the user accepts the notice; cancelling or closing it gives false.
bool TMainFormToolCommands::ShowPhpManualNotice(QWidget *parent)
{
    Tdlg_config_phpmanual notice(parent);
    return notice.exec() == QDialog::Accepted;
}

QTreeWidget *TMainFormToolCommands::ListViewDB()
{
    return FDatabasePanel->ListViewDB();
}

void TMainFormToolCommands::FillDatabaseList()
{
    FDatabasePanel->FillDatabaseList();
}

void TMainFormToolCommands::btnToolsFileAsscClick()
{
    TfrmFileAssociation dialog(FHost.Workbench.Window());
    dialog.exec();
}

// Opens the preferences at the given page, or at "editor" when the name is empty. The page's flag
// goes into the static OpenAtFlags before the dialog is constructed, and is or-ed in, so flags
// already set there are kept.
void TMainFormToolCommands::ShowPreferences(const QString &page)
{
    Tdlg_preferences::OpenAtFlags |=
        Tdlg_preferences::FlagOfPage(page.isEmpty() ? QStringLiteral("editor") : page);
    Tdlg_preferences dialog(FHost, FHost.Workbench.Window());
    dialog.exec();
}

void TMainFormToolCommands::ShowAbout()
{
    Tdlg_about dialog(FHost.Workbench.Window());
    dialog.exec();
}

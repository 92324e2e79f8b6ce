#include "tools/ui/uMainFormToolCommands.h"

#include "app/docking/uDockForms.h"
#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/beautifier/ui/dlgCodeBeautifier.h"
#include "codeintel/beautifier/ui/uCFProgressForm.h"
#include "codeintel/beautifier/ui/uCodeFormatEditor.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/settings/uUserDataFiles.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/myappexec.h"
#include "tools/ui/dlgAbout.h"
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
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

TMainFormToolCommands::TMainFormToolCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm), FWebSearch(new TWebSearchCommands(mainForm)),
      FExternalTools(new TExternalToolCommands(mainForm)),
      FDatabasePanel(new TDatabasePanelCommands(mainForm)), FPhpMessages(new TPhpMessageModel(this))
{
    // The message list's panel, for its dock window to adopt; the list is made when the window
    // is first seen or a command needs it.
    FPhpMessagesPanel = new TDeferredPanel(
        FMainForm, QLatin1String(wnd::PanelContainerDebugPHP), [this](QWidget *panel) {
            auto *layout = new QVBoxLayout(panel);
            layout->setContentsMargins(0, 0, 0, 0);
            FCompilerOutput = new TPhpMessageList(FMainForm, FPhpMessages, panel);
            layout->addWidget(FCompilerOutput);
            FMainForm->Binder()->Bind(FCompilerOutput->btn_debug_jump, FCompilerOutput,
                                      &TPhpMessageList::btn_debug_jumpClick);
        });
    FSyntaxCheck = new TPhpSyntaxCheck(FMainForm);
    TidyExe = new TAppMyExec(this);
    TidyExe->ExeName = QStringLiteral("tidy");
    TidyExe->ExeParams = {QStringLiteral("-f"),      QStringLiteral("tidy_messages.txt"),
                          QStringLiteral("-config"), QStringLiteral("tidy_config.txt"),
                          QStringLiteral("-m"),      QStringLiteral("tidy_output.htm")};
    TidyExe->Wait = true;
    // Tidy runs as long as it needs; the windows keep painting meanwhile.
    TidyExe->WaitLimitMs = -1;
    TidyExe->WindowState = TAppMyExec::wsMinimized;
    FTidy = new TTidyCommands(FMainForm, TidyExe);
    FPhpDocumentor = new TPhpDocumentorCommands(FMainForm);
    FSvn = new TSvnCommands(FMainForm);
}

void TMainFormToolCommands::CreateCommands()
{
    // Connected in the main window's name, like its own items.
    if (QAction *preferences = FMainForm->findChild<QAction *>(cmd::MenuItemOptionsPreferences)) {
        FMainForm->Binder()->Bind(preferences, FMainForm, [this, preferences] {
            ShowPreferences(preferences->property("tvPage").toString());
        });
    }
    if (QAction *about = FMainForm->findChild<QAction *>(cmd::MenuItemHelpAbout))
        FMainForm->Binder()->Bind(about, FMainForm, [this] { ShowAbout(); });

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
        FMainForm->Binder()->On(row.item, this, row.handler);
    // The PHP toolbar's beautifier drop-down.
    if (auto *toolbar = FMainForm->findChild<QToolBar *>(cmd::ToolbarPHP)) {
        auto *menu = new QMenu(tr("PHP Code Beautifier..."), toolbar);
        const struct
        {
            const char *item;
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
            a->setObjectName(QLatin1String(row.item));
            FMainForm->Binder()->Bind(a, this, row.handler);
        }
        auto *button = new QToolButton(toolbar);
        button->setText(menu->title());
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        toolbar->addWidget(button)->setObjectName(cmd::ItemCB);
    }
    createPhpCommands();
    FTidy->CreateCommands();
    FPhpDocumentor->CreateCommands();
    FSvn->CreateCommands();
    FWebSearch->CreateCommands();
    FExternalTools->CreateCommands();
    FDatabasePanel->CreateCommands();
    FMainForm->Binder()->On(cmd::btnToolsFileAssc, this,
                            &TMainFormToolCommands::btnToolsFileAsscClick);
    if (TWebCodeFormat *format = FMainForm->CodeCommands()->WebCodeFormat()) {
        format->OnProgress = [this](TCodeFormatCallbackType type, int progress, int maximum) {
            WebCodeFormatProgress(type, progress, maximum);
        };
    }
}

void TMainFormToolCommands::createPhpCommands()
{
    FMainForm->Binder()->On(cmd::btn_SyntaxCheck, this,
                            &TMainFormToolCommands::btn_SyntaxCheckClick);
    FSyntaxCheckItems = FMainForm->Binder()->Items(cmd::btn_SyntaxCheck);
    for (const char *name : {cmd::btnPageViewEdit, cmd::btnPageViewHTML, cmd::btnPageViewPHP,
                             cmd::btnPageViewLocalhost, cmd::btnPageViewDebug})
        FPageViewItems.append(FMainForm->Binder()->Items(name).value(0));
    if (auto *debug = FMainForm->findChild<QMenu *>(cmd::MenuItemDebug))
        connect(debug, &QMenu::aboutToShow, this, &TMainFormToolCommands::btnxDebugPopup);
    if (auto *pageView = FMainForm->findChild<QMenu *>(cmd::btnPageView))
        connect(pageView, &QMenu::aboutToShow, this, &TMainFormToolCommands::btnPageViewPopup);
}

bool TMainFormToolCommands::ParsePhpOutput(QStringList &lines, const QString &copyName,
                                           TMainChildForm *window)
{
    QList<TPhpMessage> found;
    if (!::ParsePhpOutput(lines, copyName, window ? window->File().FFileName : QString(), found))
        return false;
    FPhpMessages->Append(found);
    return true;
}

TPhpMessageList *TMainFormToolCommands::CompilerOutput()
{
    FPhpMessagesPanel->Ensure();
    return FCompilerOutput;
}

void TMainFormToolCommands::ShowPhpMessages(bool show)
{
    if (show) {
        CompilerOutput()->ShowPanel(true);
        return;
    }
    // Hiding needs no list: the dock window that adopted the panel, if one did, is hidden.
    for (QWidget *w = FPhpMessagesPanel->parentWidget(); w; w = w->parentWidget()) {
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

void TMainFormToolCommands::btnxDebugPopup()
{
    for (QAction *item : std::as_const(FSyntaxCheckItems))
        item->setEnabled(!FMainForm->Documents().isEmpty());
}

void TMainFormToolCommands::btnPageViewPopup()
{
    TMainChildForm *window = FMainForm->ActiveDocument();
    TDocumentPreview *preview = window ? window->Preview() : nullptr;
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

void TMainFormToolCommands::BeautifyDocument(TMainChildForm *window)
{
    TWebCodeFormat *format = FMainForm->CodeCommands()->WebCodeFormat();
    if (!window || !window->EditMemo() || !format)
        return;
    if (TMainHighlighters *highlighters = FMainForm->Highlighters())
        format->SetWeb(highlighters->WebHtml);
    TCodeFormatEditor editor(window->EditMemo());
    if (format->FormatEditor(editor, editor, true)) {
        if (TEditorGutter *gutter = window->Gutter()) {
            for (int n = 0; n < 10; ++n)
                gutter->ClearBookmark(n);
            for (int image : {10, 11, 13, 17, 20})
                gutter->DeleteMarks(image);
        }
        if (TWebCodeManager *manager = FMainForm->CodeManager())
            manager->EditorChanged(window->EditMemo());
        return;
    }
    FMainForm->ActivateDocument(window);
    QMessageBox::critical(FMainForm, FMainForm->windowTitle(), QStringLiteral("Formatting failed!"),
                          QMessageBox::Ok);
}

void TMainFormToolCommands::btn_cb_currentClick()
{
    if (TMainChildForm *window = FMainForm->ActiveDocument())
        BeautifyDocument(window);
}

void TMainFormToolCommands::beautifyAll()
{
    // PHP documents only: the beautifier reads any text as PHP and would rewrite an XML
    // declaration, a script's string holding "<?" or an example in a text file as PHP code.
    // A failure message may be open while a document closes: the list is held by guarded
    // pointers.
    QList<QPointer<TMainChildForm>> windows;
    for (TMainChildForm *window : FMainForm->Documents()) {
        const QString item = window->CheckedHighlighterItem();
        if (item == cmd::SyntaxItemPHP || item == cmd::SyntaxItemMulti2 ||
            item == cmd::SyntaxItemMulti)
            windows.append(window);
    }
    for (const QPointer<TMainChildForm> &window : std::as_const(windows)) {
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
    if (!FMainForm->ActiveDocument())
        return;
    IXMLCodeFormatType *profiles = FMainForm->CodeCommands()->CodeFormat();
    const int action = ShowCodeBeautifierDialog(profiles, FMainForm);
    if (profiles)
        FMainForm->CodeCommands()->WebCodeFormat()->Options().LoadProfile(*profiles, QString());
    if (action == 1)
        btn_cb_currentClick();
    else if (action == 2)
        beautifyAll();
}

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
        FBeautifierProgressForm = nullptr;
    }
}

void TMainFormToolCommands::actDetectProgramsExecute()
{
    DetectPrograms(FMainForm->Settings(), {}, QStringLiteral("/var/www/html/"),
                   ProgramDataFolder(TMainForm::ProgramFolder()) + QStringLiteral("Help/"));
}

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
        if (found.isEmpty() || !settings.SetValue(name, found))
            continue;
        filled.append(name);
        // The manual found is the English one.
        const QString language = QStringLiteral("selPHPLanguage.Text");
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
    TfrmFileAssociation dialog(FMainForm);
    dialog.exec();
}

void TMainFormToolCommands::ShowPreferences(const QString &page)
{
    Tdlg_preferences::OpenAtFlags |=
        Tdlg_preferences::FlagOfPage(page.isEmpty() ? QStringLiteral("editor") : page);
    Tdlg_preferences dialog(FMainForm, FMainForm);
    dialog.exec();
}

void TMainFormToolCommands::ShowAbout()
{
    Tdlg_about dialog(FMainForm);
    dialog.exec();
}

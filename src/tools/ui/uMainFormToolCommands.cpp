#include "tools/ui/uMainFormToolCommands.h"

#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/dlgCodeBeautifier.h"
#include "codeintel/ui/uCFProgressForm.h"
#include "codeintel/ui/uCodeFormatEditor.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "shell/uSettingsStore.h"
#include "shell/uUserData.h"
#include "shell/ui/docking/uDockForms.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/document/MainCldPreview.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "tools/myappexec.h"
#include "tools/ui/dlgAbout.h"
#include "tools/ui/dlgPreferences.h"
#include "tools/ui/frmFileAssociation.h"
#include "tools/ui/uDatabasePanelCommands.h"
#include "tools/ui/uExternalToolCommands.h"
#include "tools/ui/uPhpMessageList.h"
#include "tools/ui/uPhpSyntaxCheck.h"
#include "tools/ui/uWebSearchCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TMainFormToolCommands::TMainFormToolCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm), FWebSearch(new TWebSearchCommands(mainForm)),
      FExternalTools(new TExternalToolCommands(mainForm)),
      FDatabasePanel(new TDatabasePanelCommands(mainForm))
{
    // The message list's panel, for its dock window to adopt.
    auto *messages = new QWidget(FMainForm);
    messages->setObjectName(wnd::PanelContainerDebugPHP);
    messages->hide();
    auto *layout = new QVBoxLayout(messages);
    layout->setContentsMargins(0, 0, 0, 0);
    FCompilerOutput = new TPhpMessageList(FMainForm, messages);
    layout->addWidget(FCompilerOutput);
    FSyntaxCheck = new TPhpSyntaxCheck(FMainForm);
    TidyExe = new TAppMyExec(this);
    TidyExe->ExeName = QStringLiteral("tidy");
    TidyExe->ExeParams = {QStringLiteral("-f"),      QStringLiteral("tidy_messages.txt"),
                          QStringLiteral("-config"), QStringLiteral("tidy_config.txt"),
                          QStringLiteral("-m"),      QStringLiteral("tidy_output.htm")};
    TidyExe->Wait = true;
    TidyExe->WindowState = TAppMyExec::wsMinimized;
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
    FWebSearch->CreateCommands();
    FExternalTools->CreateCommands();
    FDatabasePanel->CreateCommands();
    FMainForm->Binder()->On(cmd::btnToolsFileAssc, this,
                            &TMainFormToolCommands::btnToolsFileAsscClick);
    if (TWebCodeFormat *format = FMainForm->CodeCommands->WebCodeFormat()) {
        format->OnProgress = [this](TCodeFormatCallbackType type, int progress, int maximum) {
            WebCodeFormatProgress(type, progress, maximum);
        };
    }
}

void TMainFormToolCommands::createPhpCommands()
{
    FMainForm->Binder()->On(cmd::btn_SyntaxCheck, this,
                            &TMainFormToolCommands::btn_SyntaxCheckClick);
    FMainForm->Binder()->Bind(FCompilerOutput->btn_debug_jump, FCompilerOutput,
                              &TPhpMessageList::btn_debug_jumpClick);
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
    return FCompilerOutput->ParsePhpOutput(lines, copyName, window);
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
    const QToolButton *buttons[] = {preview->btn_edit, preview->btn_internalpreview,
                                    preview->btn_preview, preview->btn_localhost,
                                    preview->btn_debug};
    for (qsizetype i = 0; i < FPageViewItems.size(); ++i) {
        if (QAction *item = FPageViewItems.at(i))
            item->setChecked(buttons[i]->isChecked());
    }
}

void TMainFormToolCommands::BeautifyDocument(TMainChildForm *window)
{
    TWebCodeFormat *format = FMainForm->CodeCommands->WebCodeFormat();
    if (!window || !window->EditMemo || !format)
        return;
    if (TMainHighlighters *highlighters = FMainForm->Highlighters())
        format->SetWeb(highlighters->WebHtml);
    TCodeFormatEditor editor(window->EditMemo);
    if (format->FormatEditor(editor, editor, true)) {
        if (TEditorGutter *gutter = window->Gutter()) {
            for (int n = 0; n < 10; ++n)
                gutter->ClearBookmark(n);
            for (int image : {10, 11, 13, 17, 20})
                gutter->DeleteMarks(image);
        }
        if (TWebCodeManager *manager = FMainForm->CodeManager())
            manager->EditorChanged(window->EditMemo);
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
    for (TMainChildForm *window : FMainForm->Documents())
        BeautifyDocument(window);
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
    IXMLCodeFormatType *profiles = FMainForm->CodeCommands->CodeFormat();
    const int action = ShowCodeBeautifierDialog(profiles, FMainForm);
    if (profiles)
        FMainForm->CodeCommands->WebCodeFormat()->Options().LoadProfile(*profiles, QString());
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
    DetectPrograms(FMainForm->Settings());
}

QStringList TMainFormToolCommands::DetectPrograms(TSettingsStore &settings,
                                                  const QStringList &searchPath,
                                                  const QString &webRoot)
{
    // The Debian counterparts of the programs the settings name; Windows-only browsers have
    // none and stay empty.
    static const struct
    {
        const char *setting;
        const char *program;
    } programs[] = {
        {"edt_ftp.Text", "filezilla"},       {"edt_browser_firefox.Text", "firefox"},
        {"edt_browser_opera.Text", "opera"}, {"edt_xdebug_viewer.Text", "kcachegrind"},
        {"edt_textdiff_path.Text", "meld"},
    };
    QStringList filled;
    for (const auto &row : programs) {
        const QString name = QLatin1String(row.setting);
        if (!settings.Text(name).isEmpty())
            continue;
        const QString path = QStandardPaths::findExecutable(QLatin1String(row.program), searchPath);
        if (!path.isEmpty() && settings.SetValue(name, path))
            filled.append(name);
    }
    const QString webRootSetting = QStringLiteral("edt_localserverpath.Text");
    if (settings.Text(webRootSetting).isEmpty() && QFileInfo(webRoot).isDir() &&
        settings.SetValue(webRootSetting, webRoot))
        filled.append(webRootSetting);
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

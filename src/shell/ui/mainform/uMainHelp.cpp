// The Help menu, the PHP manual panel and the lookup of words in the PHP manual.
#include "shell/ui/mainform/uMainHelp.h"

#include "shell/dlgConstants.h"
#include "shell/uChmFile.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"
#include "shell/ui/uGeneralUi.h"

#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

namespace {

// Scheme and host are used both to build page addresses in PageUrl and to accept requests in
// requestStarted. The same scheme name must also be registered and have the handler installed, or
// the pages do not load.
const QByteArray kScheme = QByteArrayLiteral("chm");
const QString kHost = QStringLiteral("manual");

QString msg(TMsg key)
{
    return TfrmConstants::Text(key);
}

// The name is the full key of a stored control value, such as "edtHelpPHP.Text". The value is read
// at each call, so a change in the preferences takes effect at the next command.
QString setting(const TMainForm *form, const char *name)
{
    return form->Settings().Text(QLatin1String(name));
}

// The word a lookup takes: the selection, else the word at the caret.
QString lookupWord(const TMainForm *form)
{
    TMainChildForm *window = form->ActiveDocument();
    if (!window)
        return {};
    QsciScintilla *editor = window->EditMemo;
    // The selection is taken whole, even if it spans several words.
    if (editor->hasSelectedText())
        return editor->selectedText();
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    return editor->wordAtLineIndex(line, index);
}

// Unlike lookupWord this ignores a selection; it serves the menu captions. The result is empty
// without a document.
QString wordAtCaret(const TMainForm *form)
{
    TMainChildForm *window = form->ActiveDocument();
    if (!window)
        return {};
    int line = 0;
    int index = 0;
    window->EditMemo->getCursorPosition(&line, &index);
    return window->EditMemo->wordAtLineIndex(line, index);
}

// Inserting in front of a fixed item keeps the order of the calls: items added one after another
// before "About..." appear in that same order above it. The menu is the parent and so deletes the
// action.
QAction *addItem(QMenu *menu, const char *name, const QString &caption, QAction *before)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    menu->insertAction(before, action);
    return action;
}

} // namespace

// --- CHM pages -----------------------------------------------------------------------------------

TChmSchemeHandler::TChmSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), FFile(std::make_unique<TChmFile>())
{}

// Defined here, where TChmFile is a complete type, because the deleter of unique_ptr needs that.
TChmSchemeHandler::~TChmSchemeHandler() = default;

// Qt WebEngine requires custom schemes to be registered before the application object is created,
// so this belongs at the very start of the program. The static flag turns repeated calls into
// no-ops.
void TChmSchemeHandler::RegisterScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // LocalScheme has the pages treated like local files, and LocalAccessAllowed lets them reach
    // other local addresses.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// One handler serves the whole program, so there is one current CHM file at a time. It is created
// at the first call and parented to the default profile, since installing a handler does not hand
// over ownership.
TChmSchemeHandler *TChmSchemeHandler::Instance()
{
    static TChmSchemeHandler *handler = nullptr;
    if (!handler) {
        QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
        handler = new TChmSchemeHandler(profile);
        profile->installUrlSchemeHandler(kScheme, handler);
    }
    return handler;
}

QUrl TChmSchemeHandler::PageUrl(const QString &pathInFile)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(kHost);
    // With a host set, QUrl needs a path that begins with a slash: "a.html" becomes "/a.html".
    // Callers therefore pass the path without one, while Contains and Read are given the path with
    // it.
    url.setPath(QLatin1Char('/') + pathInFile);
    return url;
}

// ManualKind calls this each time it is asked about a CHM file, so a file that is already open
// under the same name is kept rather than opened again. The return value tells whether the file
// can be used.
bool TChmSchemeHandler::SetFile(const QString &fileName)
{
    if (FFile->IsOpen() && FFile->FileName() == fileName)
        return true;
    return FFile->Open(fileName);
}

QString TChmSchemeHandler::FileName() const
{
    return FFile->FileName();
}

bool TChmSchemeHandler::Contains(const QString &pathInFile) const
{
    return FFile->Contains(pathInFile);
}

void TChmSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    QByteArray bytes;
    // A foreign host or a page that the file lacks fails the job. The view then reports a failed
    // load, which BrowserHelpPHPNavigateComplete2 turns into the blank page.
    if (url.host() != kHost || !FFile->Read(url.path(), &bytes)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The path exists only inside the CHM file, so the type comes from the extension alone; an
    // unknown extension gives Qt's default binary type.
    const QString type =
        QMimeDatabase().mimeTypeForFile(url.path(), QMimeDatabase::MatchExtension).name();
    // The reply is read after this method has returned, so the buffer must outlive it. As a child
    // of the job it is deleted together with the job.
    auto *buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(type.toUtf8(), buffer);
}

// --- The manual panel ----------------------------------------------------------------------------

THelpPanel::THelpPanel(TMainForm *mainForm) : QWidget(mainForm), FMainForm(mainForm)
{
    // The panel is built without its browser: the layout holds the toolbar at index 0, a stretch
    // at 1 and the error label at 2. BrowserHelpPHP later replaces the item at index 1, so
    // anything inserted above it would shift that position.
    setObjectName(QStringLiteral("PanelContainerHelp"));
    hide();
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(cmd::TBXToolbarManual);
    btn_browser_back = new QToolButton(toolbar);
    btn_browser_back->setObjectName(cmd::btn_browser_back);
    btn_browser_back->setText(tr("Back"));
    btn_browser_back->setEnabled(false);
    btn_browser_forward = new QToolButton(toolbar);
    btn_browser_forward->setObjectName(cmd::btn_browser_forward);
    btn_browser_forward->setText(tr("Next"));
    btn_browser_forward->setEnabled(false);
    auto *navigation = new QToolButton(toolbar);
    navigation->setObjectName(cmd::btn_phpmanual_navigation);
    navigation->setText(tr("Navigation"));
    navigation->setPopupMode(QToolButton::InstantPopup);
    toolbar->addWidget(btn_browser_back);
    toolbar->addWidget(btn_browser_forward);
    toolbar->addWidget(navigation);
    FLayout->addWidget(toolbar);

    PopupMenuPanelManual = new QMenu(this);
    PopupMenuPanelManual->setObjectName(cmd::PopupMenuPanelManual);
    navigation->setMenu(PopupMenuPanelManual);
    QList<QAction *> pageItems;
    for (const auto &[name, caption, page] :
         {std::tuple{cmd::btn_phpmanual_content, QT_TR_NOOP("Table of Contents"), "index"},
          std::tuple{cmd::btn_phpmanual_gettingstarted, QT_TR_NOOP("Getting Started"),
                     "getting-started"},
          std::tuple{cmd::btn_phpmanual_functionref, QT_TR_NOOP("Function Reference"), "funcref"},
          std::tuple{cmd::btn_phpmanual_languageref, QT_TR_NOOP("Language Reference"),
                     "langref"}}) {
        QAction *item = PopupMenuPanelManual->addAction(tr(caption));
        item->setObjectName(QLatin1String(name));
        // A structured binding cannot be captured by a lambda before C++20, so the page name is
        // copied into a local that the command keeps.
        const QString pageName = QLatin1String(page);
        FMainForm->Binder()->Bind(item, this,
                                  [this, pageName] { FMainForm->OpenPhpManualPage(pageName); });
        pageItems << item;
    }
    PopupMenuPanelManual->addSeparator();
    QAction *configure = PopupMenuPanelManual->addAction(tr("Configure PHP Manual..."));
    configure->setObjectName(cmd::btn_phpmanual_configure);
    FMainForm->Binder()->Bind(
        configure, this, [this] { FMainForm->ShowPreferencesPage(QStringLiteral("phpmanual")); });
    // As in the Help menu: the page items need the manual to exist (one that cannot be used
    // still lets them show the notice).
    connect(PopupMenuPanelManual, &QMenu::aboutToShow, this, [this, pageItems] {
        const bool exists = QFileInfo::exists(setting(FMainForm, "edtHelpPHP.Text"));
        for (QAction *item : pageItems)
            item->setEnabled(exists);
    });

    // Both buttons start disabled and are switched by BrowserHelpPHPCommandStateChange. The
    // lambdas go through the accessor rather than FBrowser, which may still be null here.
    connect(btn_browser_back, &QToolButton::clicked, this, [this] { BrowserHelpPHP()->back(); });
    connect(btn_browser_forward, &QToolButton::clicked, this,
            [this] { BrowserHelpPHP()->forward(); });

    PanelError = new QLabel(tr("Function not found!"), this);
    PanelError->setObjectName(QStringLiteral("PanelError"));
    PanelError->setAlignment(Qt::AlignCenter);
    PanelError->setStyleSheet(QStringLiteral("QLabel { background: #FFE1E1; padding: 4px; }"));
    PanelError->hide();
    FLayout->addStretch(1);
    FLayout->addWidget(PanelError);

    // Started by actPHPManual after it navigates. The 250 ms give a local page time to fail and be
    // replaced by the blank page before TimerHelpTimer looks at the address.
    TimerHelp = new QTimer(this);
    TimerHelp->setObjectName(QStringLiteral("TimerHelp"));
    TimerHelp->setSingleShot(true);
    TimerHelp->setInterval(250);
    connect(TimerHelp, &QTimer::timeout, this, &THelpPanel::TimerHelpTimer);
}

// Creates the view at the first request, so a session that never opens the manual does not pay for
// a web engine view. Code that must not create it tests FBrowser instead.
QWebEngineView *THelpPanel::BrowserHelpPHP()
{
    if (FBrowser)
        return FBrowser;
    // The handler must be installed on the default profile, which the new view uses, before the
    // view asks for its first CHM page.
    TChmSchemeHandler::Instance();
    FBrowser = new QWebEngineView(this);
    FBrowser->setObjectName(QStringLiteral("BrowserHelpPHP"));
    // In place of the stretch that kept the space.
    delete FLayout->takeAt(1);
    FLayout->insertWidget(1, FBrowser, 1);
    connect(FBrowser, &QWebEngineView::loadFinished, this,
            &THelpPanel::BrowserHelpPHPNavigateComplete2);
    connect(FBrowser, &QWebEngineView::urlChanged, this,
            &THelpPanel::BrowserHelpPHPCommandStateChange);
    return FBrowser;
}

// Sorts the stored path into a kind that decides where pages come from. For a CHM file the call
// also has an effect: it makes that file the handler's current one, which PageAddress and
// showEvent rely on.
THelpPanel::TManualKind THelpPanel::ManualKind() const
{
    const QString path = setting(FMainForm, "edtHelpPHP.Text");
    // No path at all is a valid setting, not an error: it selects the online manual. A path that
    // leads nowhere is mkMissing and brings up the notice instead.
    if (path.isEmpty())
        return mkNone;
    const QFileInfo info(path);
    if (info.isDir())
        return mkFolder;
    if (!info.isFile() || !info.isReadable())
        return mkMissing;
    // Tested before the file is opened, so a file of exactly this size never reaches the CHM
    // reader.
    if (info.size() == kUnusablePhpManualSize)
        return mkUnusable;
    // A readable file that does not open as CHM counts as missing.
    return TChmSchemeHandler::Instance()->SetFile(info.absoluteFilePath()) ? mkChm : mkMissing;
}

// Builds the path of the page from its name, the manual's language and the extended option, then
// looks for it in the place ManualKind names. An empty URL means the page is not there or the
// manual cannot be used.
QUrl THelpPanel::PageAddress(const QString &page) const
{
    const QString language = setting(FMainForm, "selPHPLanguage.Text");
    const bool extended =
        FMainForm->Settings().Checked(QStringLiteral("chk_extended_phpmanual.Checked"));
    const QString inFile = PhpManualPagePath(PhpManualPageName(page), language, extended);
    switch (ManualKind()) {
    case mkFolder: {
        const QString path = QDir(setting(FMainForm, "edtHelpPHP.Text")).filePath(inFile);
        return QFileInfo(path).isFile() ? QUrl::fromLocalFile(path) : QUrl();
    }
    case mkChm:
        // Contains asks about the file that ManualKind has just opened in the switch above, so the
        // two cannot refer to different manuals.
        return TChmSchemeHandler::Instance()->Contains(QLatin1Char('/') + inFile)
                   ? TChmSchemeHandler::PageUrl(inFile)
                   : QUrl();
    case mkNone:
        // The online address is returned without a check that the page exists, and the extended
        // option plays no part in it.
        return QUrl(PhpManualOnlineAddress(PhpManualPageName(page), language));
    case mkMissing:
    case mkUnusable:
        break;
    }
    return {};
}

// The blank page doubles as the mark for "not found": an empty address ends there, and
// TimerHelpTimer recognises it by its URL.
void THelpPanel::Navigate(const QString &page)
{
    const QUrl address = PageAddress(page);
    BrowserHelpPHP()->setUrl(address.isEmpty() ? QUrl(QStringLiteral("about:blank")) : address);
}

void THelpPanel::ShowPanel()
{
    // The panel normally sits inside a dock, possibly under several wrapper widgets, and showing
    // the panel alone would leave a closed dock closed. The nearest dock is shown and raised,
    // which also brings it forward among tabs; without a dock the panel shows itself.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *dock = qobject_cast<QDockWidget *>(w)) {
            dock->show();
            dock->raise();
            return;
        }
    }
    show();
}

void THelpPanel::ShowManualNotice()
{
    QMessageBox box(QMessageBox::Information, tr("PHP Manual"),
                    tr("The PHP manual could not be found! "), QMessageBox::NoButton, FMainForm);
    box.setObjectName(QStringLiteral("dlg_config_phpmanual"));
    box.addButton(tr("Configure Now"), QMessageBox::AcceptRole);
    // The preferences page opens however the box is closed, so the result of exec is not read.
    box.exec();
    FMainForm->ShowPreferencesPage(QStringLiteral("phpmanual"));
}

void THelpPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The panel returns to the last page; the first time it opens the function reference when
    // a manual is at hand (no notice from merely showing a panel).
    if (FBrowser && !FBrowser->url().isEmpty())
        return;
    // Asked before the last address is restored, because that address may point into the CHM file,
    // which this call opens for the handler.
    const TManualKind kind = ManualKind();
    if (!FMainForm->LastHelpUrl.isEmpty())
        BrowserHelpPHP()->setUrl(QUrl(FMainForm->LastHelpUrl));
    else if (kind == mkFolder || kind == mkChm)
        Navigate(QStringLiteral("funcref"));
}

void THelpPanel::BrowserHelpPHPNavigateComplete2(bool ok)
{
    // Runs after each load. With the online manual it returns at once, so online pages are neither
    // remembered here nor replaced by the blank page when they fail.
    const TManualKind kind = ManualKind();
    if (kind != mkFolder && kind != mkChm)
        return;
    if (!ok) {
        // The browser's error page: reported as "Function not found!" by the timer.
        FBrowser->setUrl(QUrl(QStringLiteral("about:blank")));
        // Setting the blank page causes another load, which comes back here with ok true. The test
        // below then keeps it out of LastHelpUrl, so the last good page survives a failed lookup.
        return;
    }
    const QString location = FBrowser->url().toString();
    if (!location.contains(QLatin1String("about:blank")))
        FMainForm->LastHelpUrl = location;
}

void THelpPanel::BrowserHelpPHPCommandStateChange()
{
    // FBrowser is not null here, as the signal comes from the view itself.
    btn_browser_back->setEnabled(FBrowser->history()->canGoBack());
    btn_browser_forward->setEnabled(FBrowser->history()->canGoForward());
}

void THelpPanel::TimerHelpTimer()
{
    TimerHelp->stop();
    // Without a browser nothing has been looked up, so the label stays hidden. Otherwise a blank
    // address means that the page had no address or that its load failed.
    const bool notFound =
        FBrowser && FBrowser->url().toString().contains(QLatin1String("about:blank"));
    PanelError->setVisible(notFound);
}

// --- Main window commands ------------------------------------------------------------------------

void TMainForm::OpenPhpManualPage(const QString &page)
{
    THelpPanel::TManualKind kind = FHelpPanel->ManualKind();
    if (kind == THelpPanel::mkMissing || kind == THelpPanel::mkUnusable) {
        FHelpPanel->ShowManualNotice();
        kind = FHelpPanel->ManualKind();
    }
    // Showing the panel may run showEvent, which can start loading the last page or the function
    // reference; the Navigate below replaces that load with the requested page.
    FHelpPanel->ShowPanel();
    FHelpPanel->PanelError->hide();
    FHelpPanel->Navigate(page);
    // Stored here too, since the load handler does not remember pages of the online manual.
    // showEvent reopens this address when the view has none yet.
    LastHelpUrl = FHelpPanel->BrowserHelpPHP()->url().toString();
}

void TMainForm::actPHPManual()
{
    const THelpPanel::TManualKind kind = FHelpPanel->ManualKind();
    // The lookup tests that the file exists, not its size.
    if (kind == THelpPanel::mkMissing) {
        FHelpPanel->ShowManualNotice();
        return;
    }
    FHelpPanel->ShowPanel();
    // Clears the label left by an earlier lookup; the timer shows it again if this one fails too.
    FHelpPanel->PanelError->hide();
    const QString word = lookupWord(this);
    FHelpPanel->Navigate(PhpManualFunctionPage(word));
    // Started after Navigate so that the interval covers this page. Starting a running timer
    // restarts it, so a second lookup within 250 ms gets the full wait.
    FHelpPanel->TimerHelp->start();
}

void TMainForm::actPHPManualEx()
{
    const THelpPanel::TManualKind kind = FHelpPanel->ManualKind();
    if (kind == THelpPanel::mkMissing) {
        FHelpPanel->ShowManualNotice();
        return;
    }
    const QString page = PhpManualFunctionPage(lookupWord(this));
    // No help viewer addresses a topic inside a CHM file here: the file itself is handed to the
    // desktop's viewer; a folder's page or the online page goes to the web browser.
    if (kind == THelpPanel::mkChm || kind == THelpPanel::mkUnusable) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(setting(this, "edtHelpPHP.Text")));
        return;
    }
    const QUrl address = FHelpPanel->PageAddress(page);
    // The address is empty when the folder has no such page, and then nothing is opened.
    if (!address.isEmpty())
        QDesktopServices::openUrl(address);
}

// The name comes from the caller instead of the editor, so this lookup works without an open
// document.
void TMainForm::actLookup(const QString &name)
{
    if (FHelpPanel->ManualKind() == THelpPanel::mkMissing) {
        FHelpPanel->ShowManualNotice();
        return;
    }
    FHelpPanel->ShowPanel();
    FHelpPanel->PanelError->hide();
    FHelpPanel->Navigate(PhpManualFunctionPage(name));
}

// The Help menu's items, before "About...".
void CreateHelpMenu(TMainForm *form)
{
    auto *help = form->menuBar()->findChild<QMenu *>(cmd::Menu_Help);
    QAction *about = form->findChild<QAction *>(cmd::MenuItemHelpAbout);
    // The menu and its "About..." item must exist before this call; without either of them no
    // items are added.
    if (!help || !about)
        return;

    // The commands below capture this helper by value, because they run long after the function
    // has returned.
    auto openFile = [form](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        Q_UNUSED(form);
    };
    QAction *helpItem = addItem(help, cmd::MenuItemHelpHelp, TMainForm::tr("&Help..."), about);
    form->Binder()->Bind(helpItem, form, [form, openFile] {
        const QString manual =
            TMainForm::ProgramFolder() + QStringLiteral("Help/Tarvelo2008_manual.chm");
        if (QFileInfo(manual).isFile())
            openFile(manual);
        else
            QMessageBox::warning(form, form->windowTitle(), msg(TMsg::lblNoHelpFound));
    });
    help->insertSeparator(about);

    auto *manuals = new QMenu(TMainForm::tr("Help Manuals"), help);
    manuals->menuAction()->setObjectName(cmd::itemMenu_helpmanuals);
    help->insertMenu(about, manuals);
    auto *php = new QMenu(TMainForm::tr("PHP"), manuals);
    php->setObjectName(cmd::itemMenu_phpmanual);
    php->menuAction()->setObjectName(cmd::itemMenu_phpmanual);
    manuals->addMenu(php);

    QAction *phpManual = php->addAction(TMainForm::tr("&PHP Manual..."));
    phpManual->setObjectName(cmd::ItemHelpPHP);
    form->Binder()->Bind(phpManual, form, [form, openFile] {
        const QString path = setting(form, "edtHelpPHP.Text");
        // A folder passes this test as well, so a manual kept as loose pages is handed to the
        // desktop too. An unset path or one that no longer exists leads to the preferences.
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            openFile(path);
            return;
        }
        QMessageBox::critical(form, form->windowTitle(), msg(TMsg::lblNoHelpFound));
        form->ShowPreferencesPage(QStringLiteral("phpmanual"));
    });
    QAction *lookup = php->addAction(TMainForm::tr("Lookup Function"));
    lookup->setObjectName(cmd::MenuItemHelpSearchPHP);
    lookup->setShortcut(QKeySequence(Qt::Key_F1));
    form->Binder()->Bind(lookup, form, [form] {
        // The F1 shortcut works without the menu being opened, so the enabled state set in
        // aboutToShow can be out of date; the document is tested again here.
        if (!form->ActiveDocument())
            return;
        // The setting chooses between the embedded panel and an external viewer. If neither option
        // is checked, the command does nothing.
        if (form->Settings().Checked(QStringLiteral("rb_phpmanual_display_embed.Checked")))
            form->actPHPManual();
        else if (form->Settings().Checked(QStringLiteral("rb_phpmanual_display_external.Checked")))
            form->actPHPManualEx();
    });
    QList<QAction *> pageItems;
    for (const auto &[name, caption, page] :
         {std::tuple{cmd::MenuItemHelpSearchPHPTOC,
                     QT_TRANSLATE_NOOP("TMainForm", "Table of Contents"), "index"},
          std::tuple{cmd::MenuItemHelpSearchPHPGettingStarted,
                     QT_TRANSLATE_NOOP("TMainForm", "Getting Started"), "getting-started"},
          std::tuple{cmd::MenuItemHelpSearchPHPIndex,
                     QT_TRANSLATE_NOOP("TMainForm", "Function Reference"), "funcref"},
          std::tuple{cmd::MenuItemHelpSearchPHPLanguageRef,
                     QT_TRANSLATE_NOOP("TMainForm", "Language Reference"), "langref"}}) {
        QAction *item = php->addAction(TMainForm::tr(caption));
        item->setObjectName(QLatin1String(name));
        const QString pageName = QLatin1String(page);
        form->Binder()->Bind(item, form, [form, pageName] {
            const QString path = setting(form, "edtHelpPHP.Text");
            // Repeats the test made when the menu opened, since the file may have gone or the
            // setting changed by the time the command runs.
            if (QFileInfo::exists(path))
                form->OpenPhpManualPage(pageName);
        });
        pageItems << item;
    }
    php->addSeparator();
    QAction *configure = php->addAction(TMainForm::tr("Configure PHP Manual..."));
    configure->setObjectName(cmd::TBXItem156);
    form->Binder()->Bind(configure, form,
                         [form] { form->ShowPreferencesPage(QStringLiteral("phpmanual")); });

    for (const auto &[name, caption, key] :
         {std::tuple{cmd::ItemHelpHTML, QT_TRANSLATE_NOOP("TMainForm", "&HTML..."),
                     "edtHelpHTML.Text"},
          std::tuple{cmd::ItemHelpCSS, QT_TRANSLATE_NOOP("TMainForm", "&CSS..."),
                     "edtHelpCSS.Text"},
          std::tuple{cmd::ItemHelpXML, QT_TRANSLATE_NOOP("TMainForm", "P&EAR..."),
                     "edtHelpXML.Text"},
          std::tuple{cmd::ItemHelpJS, QT_TRANSLATE_NOOP("TMainForm", "JavaScript..."),
                     "edtHelpJS.Text"},
          std::tuple{cmd::ItemHelpSQL, QT_TRANSLATE_NOOP("TMainForm", "SQL..."),
                     "edtHelpSQL.Text"}}) {
        QAction *item = manuals->addAction(TMainForm::tr(caption));
        item->setObjectName(QLatin1String(name));
        // Copied for the lambda, as with the page names. The pointer stays valid because the keys
        // are string literals.
        const char *settingKey = key;
        form->Binder()->Bind(item, form, [form, openFile, settingKey] {
            const QString path = setting(form, settingKey);
            // An unset path leads to the preferences. A path that is set must name a file; a
            // folder is not opened here, unlike for the PHP manual.
            if (path.isEmpty()) {
                QMessageBox::critical(form, form->windowTitle(), msg(TMsg::lblNoHelpFound));
                form->ShowPreferencesPage(QStringLiteral("phpmanual"));
            } else if (QFileInfo(path).isFile()) {
                openFile(path);
            }
        });
    }
    help->insertSeparator(about);

    // The program's web site and its contact page, in the desktop's browser.
    for (const auto &[name, caption, contact] :
         {std::tuple{cmd::MenuItemHelpFeedback, QT_TRANSLATE_NOOP("TMainForm", "Give Feedback..."),
                     true},
          std::tuple{cmd::MenuItemHelpHomepage, QT_TRANSLATE_NOOP("TMainForm", "Visit Website..."),
                     false}}) {
        QAction *item = addItem(help, name, TMainForm::tr(caption), about);
        // Worked out once, while the menu is built, and kept by the command as its own copy.
        const QString address =
            contact ? WebSiteContactPage() : QString::fromLatin1(WebSiteAddress);
        form->Binder()->Bind(item, form, [address] { ShellOpen(address); });
    }
    help->insertSeparator(about);

    // Captions follow the word at the caret; the page items need the manual file.
    QObject::connect(help, &QMenu::aboutToShow, form, [form, lookup] {
        // Without a document the caption stays as it was. The word is read at each opening, so it
        // follows the caret.
        if (form->ActiveDocument())
            lookup->setText(msg(TMsg::lblHelpPHP1) + QStringLiteral(": \"") + wordAtCaret(form) +
                            QStringLiteral("\" ") + msg(TMsg::lblHelpPHP2));
    });
    QObject::connect(php, &QMenu::aboutToShow, form, [form, lookup, pageItems] {
        const bool document = form->ActiveDocument() != nullptr;
        lookup->setEnabled(document);
        // This submenu opens after the Help menu, so its shorter caption replaces the one set
        // above: with the caret on strlen the item reads "strlen » PHP Manual".
        if (document)
            lookup->setText(wordAtCaret(form) + QStringLiteral(" \u00BB PHP Manual"));
        const bool exists = QFileInfo::exists(setting(form, "edtHelpPHP.Text"));
        for (QAction *item : pageItems)
            item->setEnabled(exists);
    });
}

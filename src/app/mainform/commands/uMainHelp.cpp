// The PHP manual panel and the pages of a manual in CHM form.
#include "app/mainform/commands/uMainHelp.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/commands/uMainHelpCommands.h"
#include "app/mainform/uMainPreview.h"
#include "shell/dlgConstants.h"
#include "shell/uChmFile.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/browser/uBrowserEngine.h"
#include "shell/ui/browser/uBrowserView.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/uCommandNames.h"
#include "shell/ui/uGeneralUi.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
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

namespace {

// Shows the PHP manual in a browser panel, from a folder, a CHM file or the online address. For a
// CHM file the browser asks for chm: addresses, and the callback set by RegisterScheme passes them
// to the one shared TChmSchemeHandler, which reads the pages from the file it holds open. The
// panel makes its controls late and its browser later still, so both are reached through accessors
// that create them. ManualKind reads the setting and, as a side effect, opens the CHM file in the
// shared handler; it therefore has to run before a chm: address is checked or loaded.
const QByteArray kScheme = QByteArrayLiteral("chm");
const QString kHost = QStringLiteral("manual");

QString panelSetting(const TSettingsStore &settings, const char *name)
{
    return settings.Text(QLatin1String(name));
}

} // namespace

// --- CHM pages -----------------------------------------------------------------------------------

TChmSchemeHandler::TChmSchemeHandler(QObject *parent)
    : QObject(parent), FFile(std::make_unique<TChmFile>())
{}

// Defined here, where uChmFile.h is included, because deleting the owned TChmFile needs its
// complete type.
TChmSchemeHandler::~TChmSchemeHandler() = default;

void TChmSchemeHandler::RegisterScheme()
{
    // The callback asks for the handler at each request instead of holding a pointer, so
    // registering the scheme does not create it.
    AddBrowserScheme(kScheme, [](const QUrl &url, QByteArray *bytes, QByteArray *type) {
        return Instance()->Serve(url, bytes, type);
    });
}

TChmSchemeHandler *TChmSchemeHandler::Instance()
{
    // Created on the first call and owned by the application object. The panel and the scheme
    // callback share this instance, so a file opened by one is the file the other reads.
    static TChmSchemeHandler *handler = nullptr;
    if (!handler)
        handler = new TChmSchemeHandler(QCoreApplication::instance());
    return handler;
}

QUrl TChmSchemeHandler::PageUrl(const QString &pathInFile)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(kHost);
    url.setPath(QLatin1Char('/') + pathInFile);
    return url;
}

bool TChmSchemeHandler::SetFile(const QString &fileName)
{
    // ManualKind comes through here on every query, so a file already open under the same name is
    // kept instead of being opened again.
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

bool TChmSchemeHandler::Serve(const QUrl &url, QByteArray *bytes, QByteArray *type) const
{
    // The path goes to Read with its leading slash, the form PageAddress also uses for Contains.
    // On a foreign host or a page that cannot be read the result is false and the type is left
    // unset.
    if (url.host() != kHost || !FFile->Read(url.path(), bytes))
        return false;
    *type =
        QMimeDatabase().mimeTypeForFile(url.path(), QMimeDatabase::MatchExtension).name().toUtf8();
    return true;
}

// --- The manual panel ----------------------------------------------------------------------------

THelpPanel::THelpPanel(TMainForm *mainForm)
    : TDeferredPanel(mainForm, QStringLiteral("PanelContainerHelp"),
                     [this](QWidget *) { createControls(); }),
      FMainForm(mainForm)
{
    // The timer is made with the panel, before any control exists, so its handler has to reach the
    // error label through PanelError().
    TimerHelp = new QTimer(this);
    TimerHelp->setObjectName(QStringLiteral("TimerHelp"));
    TimerHelp->setSingleShot(true);
    TimerHelp->setInterval(250);
    connect(TimerHelp, &QTimer::timeout, this, &THelpPanel::TimerHelpTimer);
}

void THelpPanel::createControls()
{
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(cmd::TBXToolbarManual);
    btn_browser_back = new QToolButton(toolbar);
    btn_browser_back->setObjectName(cmd::btn_browser_back);
    btn_browser_back->setText(tr("Back"));
    // Both buttons start disabled, as there is no history yet; BrowserHelpPHPCommandStateChange
    // sets them as the address changes.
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

    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(cmd::PopupMenuPanelManual);
    navigation->setMenu(FPopupMenu);
    QList<QAction *> pageItems;
    for (const auto &[name, caption, page] :
         {std::tuple{cmd::btn_phpmanual_content, QT_TR_NOOP("Table of Contents"), "index"},
          std::tuple{cmd::btn_phpmanual_gettingstarted, QT_TR_NOOP("Getting Started"),
                     "getting-started"},
          std::tuple{cmd::btn_phpmanual_functionref, QT_TR_NOOP("Function Reference"), "funcref"},
          std::tuple{cmd::btn_phpmanual_languageref, QT_TR_NOOP("Language Reference"),
                     "langref"}}) {
        QAction *item = FPopupMenu->addAction(tr(caption));
        item->setObjectName(QLatin1String(name));
        // Copied into a QString that the lambda can own; the structured binding itself cannot be
        // captured before C++20.
        const QString pageName = QLatin1String(page);
        FMainForm->Binder()->Bind(item, this,
                                  [this, pageName] { FMainForm->OpenPhpManualPage(pageName); });
        pageItems << item;
    }
    FPopupMenu->addSeparator();
    QAction *configure = FPopupMenu->addAction(tr("Configure PHP Manual..."));
    configure->setObjectName(cmd::btn_phpmanual_configure);
    FMainForm->Binder()->Bind(configure, this, [this] {
        FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("phpmanual"));
    });
    // As in the Help menu: the page items need the manual to exist (one that cannot be used
    // still lets them show the notice).
    connect(FPopupMenu, &QMenu::aboutToShow, this, [this, pageItems] {
        // Tested each time the menu opens, so a manual set or removed in the meantime is noticed
        // without rebuilding the menu.
        const bool exists =
            QFileInfo::exists(panelSetting(FMainForm->Settings(), "edtHelpPHP.Text"));
        for (QAction *item : pageItems)
            item->setEnabled(exists);
    });

    connect(btn_browser_back, &QToolButton::clicked, this,
            [this] { BrowserEngine()->Back(BrowserHelpPHP()); });
    connect(btn_browser_forward, &QToolButton::clicked, this,
            [this] { BrowserEngine()->Forward(BrowserHelpPHP()); });

    FPanelError = new QLabel(tr("Function not found!"), this);
    FPanelError->setObjectName(QStringLiteral("PanelError"));
    FPanelError->setAlignment(Qt::AlignCenter);
    FPanelError->setStyleSheet(QStringLiteral("QLabel { background: #FFE1E1; padding: 4px; }"));
    FPanelError->hide();
    // Holds the browser's place at layout index 1, between the toolbar at 0 and the error label at
    // 2. BrowserHelpPHP takes out the item at that index, so a widget added above it would have to
    // change the index there.
    FLayout->addStretch(1);
    FLayout->addWidget(FPanelError);

    // Made as the window is seen, the panel shows its page.
    if (isVisibleTo(FMainForm))
        showLastPage();
}

QLabel *THelpPanel::PanelError()
{
    // Makes the controls if they are not there yet, so a caller does not get a null label from a
    // panel that was never shown.
    Ensure();
    return FPanelError;
}

QMenu *THelpPanel::PopupMenuPanelManual()
{
    Ensure();
    return FPopupMenu;
}

QWidget *THelpPanel::BrowserHelpPHP()
{
    // The browser goes in the place the controls keep for it.
    Ensure();
    if (FBrowser)
        return FBrowser;
    TBrowserView *view = BrowserEngine()->NewView(this);
    // Stored before the signals are connected, since both handlers work on FBrowser.
    FBrowser = view;
    connect(view, &TBrowserView::loadFinished, this, &THelpPanel::BrowserHelpPHPNavigateComplete2);
    connect(view, &TBrowserView::urlChanged, this, [this] { BrowserHelpPHPCommandStateChange(); });
    FBrowser->setObjectName(QStringLiteral("BrowserHelpPHP"));
    // In place of the stretch that kept the space.
    delete FLayout->takeAt(1);
    // The stretch factor of 1 gives the browser all the height that the toolbar and the error
    // label leave.
    FLayout->insertWidget(1, FBrowser, 1);
    return FBrowser;
}

THelpPanel::TManualKind THelpPanel::ManualKind() const
{
    // Classifies the path in the settings afresh on each call, so a changed setting takes effect
    // with the next page. An empty path means no local manual, which PageAddress answers with the
    // online address; a path that is set but cannot be read counts as missing and does not fall
    // back to it.
    const QString path = panelSetting(FMainForm->Settings(), "edtHelpPHP.Text");
    if (path.isEmpty())
        return mkNone;
    const QFileInfo info(path);
    if (info.isDir())
        return mkFolder;
    if (!info.isFile() || !info.isReadable())
        return mkMissing;
    // Recognised by its exact size alone, and before SetFile, so such a file is not opened.
    if (info.size() == kUnusablePhpManualSize)
        return mkUnusable;
    // Opens the file in the shared handler, or keeps it open. A file that is there but does not
    // open as CHM is reported as missing.
    return TChmSchemeHandler::Instance()->SetFile(info.absoluteFilePath()) ? mkChm : mkMissing;
}

QUrl THelpPanel::PageAddress(const QString &page) const
{
    const QString language = panelSetting(FMainForm->Settings(), "selPHPLanguage.Text");
    const bool extended =
        FMainForm->Settings().Checked(QStringLiteral("chk_extended_phpmanual.Checked"));
    const QString inFile = PhpManualPagePath(PhpManualPageName(page), language, extended);
    // ManualKind is evaluated first, so in the mkChm case the handler already holds the right file
    // when Contains is asked.
    switch (ManualKind()) {
    case mkFolder: {
        const QString path =
            QDir(panelSetting(FMainForm->Settings(), "edtHelpPHP.Text")).filePath(inFile);
        // A page that the folder lacks gives an empty address, which Navigate turns into
        // about:blank.
        return QFileInfo(path).isFile() ? QUrl::fromLocalFile(path) : QUrl();
    }
    case mkChm:
        // Contains gets the path with a leading slash, while PageUrl adds its own.
        return TChmSchemeHandler::Instance()->Contains(QLatin1Char('/') + inFile)
                   ? TChmSchemeHandler::PageUrl(inFile)
                   : QUrl();
    case mkNone:
        // The online address is returned without a check that the page exists.
        return QUrl(PhpManualOnlineAddress(PhpManualPageName(page), language));
    case mkMissing:
    case mkUnusable:
        break;
    }
    return {};
}

void THelpPanel::Navigate(const QString &page)
{
    const QUrl address = PageAddress(page);
    // about:blank doubles as the sign for "not found": TimerHelpTimer looks for it to decide
    // whether the error label shows.
    BrowserEngine()->SetUrl(BrowserHelpPHP(),
                            address.isEmpty() ? QUrl(QStringLiteral("about:blank")) : address);
}

void THelpPanel::ShowPanel()
{
    // Climbs to the nearest dock widget around the panel. raise() is needed as well as show(),
    // because a dock tabbed with others can be shown and still lie behind them. Outside a dock the
    // panel just shows itself.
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
    // Escape or closing the notice cancels: the preferences open only for "Configure Now".
    if (FMainForm->Host().Tools->ShowPhpManualNotice(FMainForm))
        FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("phpmanual"));
}

void THelpPanel::showEvent(QShowEvent *event)
{
    // The base class goes first, so Filled() is read after its own handling of the event.
    TDeferredPanel::showEvent(event);
    // Until the controls are made, their making shows the page.
    if (Filled())
        showLastPage();
}

void THelpPanel::showLastPage()
{
    // No notice from merely showing a panel.
    if (FBrowser && !BrowserEngine()->Url(FBrowser).isEmpty())
        return;
    // Asked before the last page is loaded, not just for the test below: it opens the CHM file in
    // the shared handler, and without that a remembered chm: address could not be served.
    const TManualKind kind = ManualKind();
    const QString last = FMainForm->HelpCommands()->LastHelpUrl();
    // The remembered page wins. Without one, the function reference opens only for a local manual;
    // otherwise the panel stays empty rather than going online merely because it was shown.
    if (!last.isEmpty())
        BrowserEngine()->SetUrl(BrowserHelpPHP(), QUrl(last));
    else if (kind == mkFolder || kind == mkChm)
        Navigate(QStringLiteral("funcref"));
}

void THelpPanel::BrowserHelpPHPNavigateComplete2(bool ok)
{
    // Only pages of a local manual are handled; an online page is neither remembered nor replaced
    // when it fails to load.
    const TManualKind kind = ManualKind();
    if (kind != mkFolder && kind != mkChm)
        return;
    if (!ok) {
        // The browser's error page: reported as "Function not found!" by the timer.
        BrowserEngine()->SetUrl(FBrowser, QUrl(QStringLiteral("about:blank")));
        return;
    }
    const QString location = BrowserEngine()->Url(FBrowser).toString();
    // The blank page is not stored, so showLastPage does not bring back a failed search as the
    // last page.
    if (!location.contains(QLatin1String("about:blank")))
        FMainForm->HelpCommands()->SetLastHelpUrl(location);
}

void THelpPanel::BrowserHelpPHPCommandStateChange()
{
    // Runs only from the browser's own signal, and the browser is made after the controls, so
    // FBrowser and both buttons exist here.
    btn_browser_back->setEnabled(BrowserEngine()->CanGoBack(FBrowser));
    btn_browser_forward->setEnabled(BrowserEngine()->CanGoForward(FBrowser));
}

void THelpPanel::TimerHelpTimer()
{
    TimerHelp->stop();
    // Reads FBrowser directly, as BrowserHelpPHP() would create a browser just to look at its
    // address. Without a browser nothing counts as not found, and the label is hidden.
    const bool notFound = FBrowser && BrowserEngine()->Url(FBrowser).toString().contains(
                                          QLatin1String("about:blank"));
    PanelError()->setVisible(notFound);
}

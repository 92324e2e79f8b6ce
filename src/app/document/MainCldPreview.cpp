// The document window's preview: the edit and preview views, running the document through the
// PHP interpreter, previews in the embedded and external browsers, and the local web server.
#include "app/document/MainCldPreview.h"

#include "shell/ui/browser/uBrowserEngine.h"
#include "shell/ui/browser/uBrowserView.h"

#include "app/document/MainCld.h"
#include "app/document/uDocumentHighlighterMenu.h"
#include "app/document/uElidedToolButton.h"
#include "app/document/uPreviewRuler.h"
#include "app/mainform/uMainPreview.h"
#include "shell/dlgConstants.h"
#include "shell/uGeneral.h"
#include "shell/uPhpRun.h"
#include "shell/uPreviewCopies.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uProjectService.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/uArgumentsDialog.h"
#include "shell/ui/uCommandNames.h"
#include "tools/uPhpMessages.h"

#include <QAction>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Drives one document window's switch between its editor and its previews. A button or menu click
// writes a copy of the editor's text, then opens that copy in the embedded browser or an external
// one. PHP documents go through the interpreter first: RunPhpScript starts it, runDone sorts out
// how it ended and has the output parsed on another thread, and runShown opens the resulting page.
// The other two routes open the copy as a plain file or by its address on the local web server.
// Buttons, browser menu items, preview panel and browser view are each made on first need, so the
// makers return early on later calls. Failures mostly lead back through btn_editClick, which also
// re-enables the Debug button that the preview clicks switch off.
struct TBrowserItem
{
    const char *suffix;
    const char *caption;
    TMainForm::TPreviewTarget target;
    bool visible;
};

// The row order is the menu order, and the suffix is joined to a menu's prefix to form the item's
// object name. A hidden row still becomes an action and still takes a position, which the fixed
// index in makeBrowserItems counts on: adding or removing a row here means adjusting that index.
constexpr TBrowserItem kBrowserItems[] = {
    {"ie", QT_TRANSLATE_NOOP("TDocumentPreview", "Internet Explorer"), TMainForm::ptIE, true},
    {"netscape", QT_TRANSLATE_NOOP("TDocumentPreview", "Netscape"), TMainForm::ptNetscape, false},
    {"firefox", QT_TRANSLATE_NOOP("TDocumentPreview", "Firefox"), TMainForm::ptFirefox, true},
    {"opera", QT_TRANSLATE_NOOP("TDocumentPreview", "Opera"), TMainForm::ptOpera, true},
    {"safari", QT_TRANSLATE_NOOP("TDocumentPreview", "Safari"), TMainForm::ptSafari, true},
};

// A view button on the bar, in front of `before` (at the end without it). It is made without a
// parent and the bar takes it in: one made inside the main window would be passed out of it and
// back by the bar, each move walking the keyboard focus chain of every open document.
QToolButton *viewButton(QToolBar *bar, QAction *before, QButtonGroup *group, const char *name,
                        const QString &text)
{
    auto *button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(text);
    button->setCheckable(true);
    group->addButton(button);
    bar->insertWidget(before, button);
    return button;
}

// Old copies leave through RemovePreviewCopy, just as writeCopy reports each new one to
// NotePreviewCopy. Keep the two together when changing how copies are stored.
void removeFile(const QString &path)
{
    RemovePreviewCopy(path);
}

// How a browser is given a local file: Internet Explorer its path, Safari "-url" and its path,
// the others its file address (percent-encoded).
QStringList fileArguments(TMainForm::TPreviewTarget target, const QString &path, bool address)
{
    switch (target) {
    case TMainForm::ptSafari:
        return {QStringLiteral("-url"), path};
    case TMainForm::ptNetscape:
    case TMainForm::ptFirefox:
    case TMainForm::ptOpera:
        if (address)
            return {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)};
        break;
    default:
        break;
    }
    return {path};
}

} // namespace

// Does just the cheap part: it finds the editor page, which must be the stack's widget 0, and
// makes the runner. Toolbar buttons and the preview panel wait until they are asked for. Being a
// child of the window, the object is deleted with it.
TDocumentPreview::TDocumentPreview(TMainChildForm *window, TMainForm *mainForm)
    : QObject(window), FWindow(window), FMainForm(mainForm)
{
    setObjectName(QStringLiteral("DocumentPreview"));
    // The window made the views with the editor in them.
    FStack = window->Views();
    panel_edit = FStack->widget(0);
    FRun = new TPhpRun(this);
    // The folder is kept as a copy for the destructor. Qt deletes child objects from the base
    // class destructor of the window, when the window's own members are already gone and its file
    // name can no longer be asked for. The connection keeps the copy in step with renames.
    FDocumentFolder = documentFolder();
    connect(window, &TDocumentWindow::fileNameChanged, this,
            [this] { FDocumentFolder = documentFolder(); });
}

const TDocumentPreview::TViewButtons &TDocumentPreview::viewButtons()
{
    // The toolbar must exist before the buttons are handed out, since the pointers in FButtons
    // stay null until MakeViewButtons has run.
    FWindow->MakeToolbar();
    return FButtons;
}

void TDocumentPreview::MakeViewButtons(QToolBar *toolbar)
{
    // The Edit button stands for the whole set: once it exists, a second call would add duplicate
    // buttons and menus.
    if (FButtons.Edit)
        return;
    // The view buttons lead the toolbar, apart from its other buttons.
    QWidget *client = FWindow->widget();
    // The separator goes in front of the first action and then is itself the first action, so each
    // button inserted before it lands at the end of the group. A bar of A, B becomes |, A, B, then
    // Edit, |, A, B, then Edit, Debug, |, A, B. On an empty bar value(0) is null and the separator
    // is appended.
    toolbar->insertSeparator(toolbar->actions().value(0));
    QAction *before = toolbar->actions().value(0);
    auto *group = new QButtonGroup(this);
    // Exclusive checking means that checking another view unchecks Edit, which is what EditShown
    // and SetLanguageViews read.
    group->setExclusive(true);
    TViewButtons &b = FButtons;
    b.Edit = viewButton(toolbar, before, group, cmd::btn_edit, tr("Edit"));
    b.Debug = viewButton(toolbar, before, group, cmd::btn_debug, tr("PHP :: Debug"));
    b.Preview = viewButton(toolbar, before, group, cmd::btn_preview, tr("PHP :: Run"));
    b.InternalPreview =
        viewButton(toolbar, before, group, cmd::btn_internalpreview, tr("HTML :: Preview"));
    b.Localhost = viewButton(toolbar, before, group, cmd::btn_localhost, tr("Localhost"));
    b.Edit->setChecked(true);
    SetBoldButton(b.Edit);
    // SetLanguageViews may have been called before the buttons existed; the states it stored are
    // applied here.
    b.Preview->setEnabled(FPreviewEnabled);
    b.Localhost->setEnabled(FLocalhostEnabled);

    // The browser menus get their items when one of them first opens.
    b.RunMenu = new QMenu(client);
    b.RunMenu->setObjectName(cmd::PopupEditorRun);
    b.PreviewMenu = new QMenu(client);
    b.PreviewMenu->setObjectName(cmd::PopupEditorPreview);
    b.LocalhostMenu = new QMenu(client);
    b.LocalhostMenu->setObjectName(cmd::PopupEditorLocalhost);
    for (auto [button, menu] :
         {std::pair{b.Preview, b.RunMenu}, std::pair{b.InternalPreview, b.PreviewMenu},
          std::pair{b.Localhost, b.LocalhostMenu}}) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // A plain pointer is captured because `menu` is a structured binding, which lambdas could
        // not capture before C++20.
        QMenu *m = menu;
        // The items are made once, but their enabled state is worked out again at each opening, so
        // a browser path or server folder changed in the settings shows at the next opening.
        connect(menu, &QMenu::aboutToShow, this, [this, m] {
            makeBrowserItems();
            PopupMenuPopup(m);
        });
    }

    // The handlers hang on clicked, not toggled. The setChecked calls in btn_editClick and
    // ShowPreview therefore change the look of a button without starting a run or a preview again.
    connect(b.Edit, &QToolButton::clicked, this, &TDocumentPreview::btn_editClick);
    connect(b.Preview, &QToolButton::clicked, this, &TDocumentPreview::btn_previewClick);
    connect(b.InternalPreview, &QToolButton::clicked, this,
            &TDocumentPreview::btn_internalpreviewClick);
    connect(b.Localhost, &QToolButton::clicked, this, &TDocumentPreview::btn_localhostClick);
    // Debug has no view of its own: the click returns to the editor, which checks Edit again, and
    // then triggers the main window's run action if one is found.
    connect(b.Debug, &QToolButton::clicked, this, [this] {
        btn_editClick();
        if (QAction *run = FMainForm->findChild<QAction *>(cmd::tbRun))
            run->trigger();
    });
}

bool TDocumentPreview::EditShown() const
{
    // Without buttons no view can have been chosen through them, so the editor counts as shown.
    return !FButtons.Edit || FButtons.Edit->isChecked();
}

// Called when the document's language allows other views. The states are stored as well as
// applied, because both the buttons and the Run menu's items may be made later.
void TDocumentPreview::SetLanguageViews(bool preview, bool localhost)
{
    FPreviewEnabled = preview;
    FLocalhostEnabled = localhost;
    SetRunItemsEnabled(preview);
    // Not made yet: the buttons take the state when they are, with the editor shown.
    if (!FButtons.Edit)
        return;
    FButtons.Localhost->setEnabled(localhost);
    FButtons.Preview->setEnabled(preview);
    // A language without a preview cannot stay in another view, the Localhost one included.
    // click() is used instead of setChecked because it emits clicked and so runs btn_editClick,
    // which swaps the page in the stack.
    if (!preview && !FButtons.Edit->isChecked())
        FButtons.Edit->click();
}

TDocumentPreview::~TDocumentPreview()
{
    aDeleteTempFilePreview();
}

// Builds the panel from top to bottom: address bar, run notice, rulers with the browser's cell,
// status line. ShowPreview, BrowserPreview, RunPhpScript and runDone each call it before touching
// these widgets, whose pointers are not set earlier.
void TDocumentPreview::makePreviewPanel()
{
    if (panel_preview)
        return;
    panel_preview = new QWidget(FStack);
    panel_preview->setObjectName(QStringLiteral("panel_preview"));
    auto *previewLayout = new QVBoxLayout(panel_preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    auto *browserBar = new QToolBar(panel_preview);
    TBXToolbar1 = browserBar;
    browserBar->setObjectName(QStringLiteral("TBXToolbar1"));
    browserBar->addWidget(new QLabel(tr("  URL:  "), browserBar));
    edURL = new QLineEdit(browserBar);
    edURL->setObjectName(QStringLiteral("edURL"));
    browserBar->addWidget(edURL);
    QAction *go = browserBar->addAction(tr("Go"));
    go->setObjectName(cmd::btnBrowserGo);
    go->setToolTip(tr("Go"));
    browserBar->addWidget(new QLabel(tr("  Search:  "), browserBar));
    edSearch = new QLineEdit(browserBar);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->setMaximumWidth(160);
    browserBar->addWidget(edSearch);
    QAction *find = browserBar->addAction(tr("Find All"));
    find->setObjectName(cmd::btnBrowserSearch);
    connect(go, &QAction::triggered, this, &TDocumentPreview::btnBrowserGoClick);
    connect(find, &QAction::triggered, this, &TDocumentPreview::btnBrowserSearchClick);
    // One filter serves three widgets: Enter in the two edit boxes, and the toolbar's resizing,
    // which sets the width of the address box.
    edURL->installEventFilter(this);
    edSearch->installEventFilter(this);
    browserBar->installEventFilter(this);
    previewLayout->addWidget(browserBar);

    panel_run = new QWidget(panel_preview);
    panel_run->setObjectName(QStringLiteral("panel_run"));
    auto *runLayout = new QHBoxLayout(panel_run);
    runLayout->setContentsMargins(4, 2, 4, 2);
    lbl_run = new QLabel(panel_run);
    lbl_run->setObjectName(QStringLiteral("lbl_run"));
    lbl_run->setWordWrap(true);
    btnStopRun = new QPushButton(tr("Stop"), panel_run);
    btnStopRun->setObjectName(cmd::btnStopRun);
    runLayout->addWidget(lbl_run, 1);
    runLayout->addWidget(btnStopRun);
    // The notice stays hidden until a run starts; runDone leaves it open when there is an outcome
    // to explain.
    panel_run->hide();
    previewLayout->addWidget(panel_run);

    // The browser's place, with a ruler above it and one at its left.
    panel_browser = new QWidget(panel_preview);
    panel_browser->setObjectName(QStringLiteral("panel_browser"));
    auto *grid = new QGridLayout(panel_browser);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    mbTBXHorizontalRuler1 = new TPreviewRuler(Qt::Horizontal, panel_browser);
    mbTBXHorizontalRuler1->setObjectName(QStringLiteral("mbTBXHorizontalRuler1"));
    mbTBXVerticalRuler1 = new TPreviewRuler(Qt::Vertical, panel_browser);
    mbTBXVerticalRuler1->setObjectName(QStringLiteral("mbTBXVerticalRuler1"));
    // The corner fills the square where the two rulers meet. Cell 1, 1 stays empty until
    // BrowserPreview puts the view there, and it gets all the spare room through the stretch
    // factors below.
    auto *corner = new QWidget(panel_browser);
    corner->setFixedSize(TPreviewRuler::Thickness, TPreviewRuler::Thickness);
    corner->setAutoFillBackground(true);
    corner->setBackgroundRole(QPalette::Button);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(mbTBXHorizontalRuler1, 0, 1);
    grid->addWidget(mbTBXVerticalRuler1, 1, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    previewLayout->addWidget(panel_browser, 1);

    lbl_statusbar = new QLabel(panel_preview);
    lbl_statusbar->setObjectName(QStringLiteral("lbl_statusbar"));
    lbl_statusbar->setAutoFillBackground(true);
    lbl_statusbar->setBackgroundRole(QPalette::Button);
    previewLayout->addWidget(lbl_statusbar);
    FStack->addWidget(panel_preview);
    connect(btnStopRun, &QPushButton::clicked, FRun, &TPhpRun::Stop);
}

// Fills the three browser menus in one go, whichever of them is opened or searched first.
void TDocumentPreview::makeBrowserItems()
{
    if (FBrowserItemsMade)
        return;
    FBrowserItemsMade = true;
    FRunItems = addBrowserItems(PopupEditorRun(), "btn_externalpreview_",
                                [this](TPreviewTarget target) { RunInBrowserClick(target); });
    // Safari's item stays in the Run menu but leaves the list that SetRunItemsEnabled switches, so
    // its state comes from PopupMenuPopup alone.
    FRunItems.removeIf([](const QAction *item) {
        return item->property("tvTarget").toInt() == int(TMainForm::ptSafari);
    });
    addBrowserItems(PopupEditorPreview(), "btn_internalpreview_",
                    [this](TPreviewTarget target) { PreviewInBrowserClick(target); });
    addBrowserItems(PopupEditorLocalhost(), "btn_localhost_",
                    [this](TPreviewTarget target) { LocalhostInBrowserClick(target); });
    QAction *root = new QAction(tr("Localhost Folder..."), PopupEditorLocalhost());
    root->setObjectName(cmd::btn_localhost_root);
    // Index 5 is the separator: the five browser rows, hidden ones included, take 0 to 4, and the
    // configure item is at 6. Inserting before it puts the folder item straight after the
    // browsers.
    PopupEditorLocalhost()->insertAction(PopupEditorLocalhost()->actions().value(5), root);
    connect(root, &QAction::triggered, this, &TDocumentPreview::btn_localhost_rootClick);
    // The list was empty when earlier calls set the state, so the stored value is applied to the
    // new items.
    SetRunItemsEnabled(FRunItemsEnabled);
}

// Finds an item by object name, such as "btn_localhost_opera". The items are made first, so a
// lookup works even when no menu has been opened yet. An unknown name gives null.
QAction *TDocumentPreview::BrowserItem(const QString &name)
{
    makeBrowserItems();
    for (QMenu *menu : {PopupEditorRun(), PopupEditorPreview(), PopupEditorLocalhost()}) {
        if (QAction *item = menu->findChild<QAction *>(name))
            return item;
    }
    return nullptr;
}

void TDocumentPreview::SetRunItemsEnabled(bool enabled)
{
    FRunItemsEnabled = enabled;
    for (QAction *item : std::as_const(FRunItems))
        item->setEnabled(enabled);
}

QList<QAction *>
TDocumentPreview::addBrowserItems(QMenu *menu, const char *prefix,
                                  const std::function<void(TPreviewTarget)> &handler)
{
    QList<QAction *> items;
    for (const TBrowserItem &row : kBrowserItems) {
        QAction *item = menu->addAction(tr(row.caption));
        item->setObjectName(QLatin1String(prefix) + QLatin1String(row.suffix));
        item->setVisible(row.visible);
        // The property both names the browser and marks the action as a browser item:
        // PopupMenuPopup skips actions that lack it.
        item->setProperty("tvTarget", int(row.target));
        const TPreviewTarget target = row.target;
        // The handler is captured by value, since the reference parameter refers to a temporary
        // that is gone once makeBrowserItems moves on, while the action can be triggered much
        // later.
        connect(item, &QAction::triggered, this, [handler, target] { handler(target); });
        items.append(item);
    }
    menu->addSeparator();
    QAction *configure = menu->addAction(tr("Configure External Browsers..."));
    connect(configure, &QAction::triggered, this,
            [this] { FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("browsers")); });
    return items;
}

void TDocumentPreview::PopupMenuPopup(QMenu *menu)
{
    for (QAction *item : menu->actions()) {
        // Separators, the configure item and the folder item carry no such property, so the
        // variant is invalid and their state is left alone here.
        const QVariant target = item->property("tvTarget");
        if (target.isValid())
            item->setEnabled(
                !FMainForm->Preview()->BrowserExecutable(TPreviewTarget(target.toInt())).isEmpty());
    }
    // Found just in the Localhost menu. An empty setting is not a directory either, so the item is
    // then disabled.
    if (QAction *root = menu->findChild<QAction *>(cmd::btn_localhost_root))
        root->setEnabled(
            QFileInfo(FMainForm->Settings().Text(QStringLiteral("edt_localserverpath.Text")))
                .isDir());
}

QWidget *TDocumentPreview::BrowserPreview()
{
    // The engine's view is made when a page is first wanted, so documents that are merely edited
    // do not pay for a browser. Later calls reuse the same view.
    if (FBrowser)
        return FBrowser;
    makePreviewPanel();
    TBrowserView *view = BrowserEngine()->NewView(panel_browser);
    FBrowser = view;
    connect(view, &TBrowserView::urlChanged, this,
            [this](const QUrl &url) { edURL->setText(url.toString()); });
    // The address box is set again from the engine when loading ends, so it shows the page that
    // was reached and not text typed in the meantime.
    connect(view, &TBrowserView::loadFinished, this,
            [this] { edURL->setText(BrowserEngine()->Url(FBrowser).toString()); });
    connect(view, &TBrowserView::linkHovered, this,
            [this](const QString &url) { lbl_statusbar->setText(QLatin1Char(' ') + url); });
    // A page process that dies ends that page only: the next preview loads in a new one.
    connect(view, &TBrowserView::renderProcessEnded, this, [this](bool normal, int code) {
        if (!normal)
            lbl_statusbar->setText(tr(" The page's browser process ended (code %1); preview "
                                      "again to reload it.")
                                       .arg(code));
    });
    FBrowser->setObjectName(QStringLiteral("BrowserPreview"));
    // The cast relies on makePreviewPanel having given panel_browser a QGridLayout; changing that
    // layout means changing this line too.
    static_cast<QGridLayout *>(panel_browser->layout())->addWidget(FBrowser, 1, 1);
    return FBrowser;
}

void TDocumentPreview::showPage(std::function<void(QWidget *)> load)
{
    // The browser runs in a process of its own: the page is asked for at once, and the view
    // shows it once that process has it.
    load(BrowserPreview());
}

void TDocumentPreview::showUrl(const QUrl &url)
{
    // The address is captured by value, so the function handed to showPage does not depend on the
    // caller's variable.
    showPage([url](QWidget *browser) { BrowserEngine()->SetUrl(browser, url); });
}

bool TDocumentPreview::PreviewShown() const
{
    // Before the panel is made panel_preview is null while the stack shows the editor page, so the
    // answer is false.
    return FStack->currentWidget() == panel_preview;
}

// Reports on the interpreter alone. The reading of its output afterwards is tracked by FReading,
// which RunPhpScript checks in addition.
bool TDocumentPreview::IsRunning() const
{
    return FRun->IsRunning();
}

bool TDocumentPreview::eventFilter(QObject *watched, QEvent *event)
{
    // A bar 800 pixels wide leaves the box at most 535. Below 265 the difference would be
    // negative, so it is held at 0. Returning false lets the toolbar handle its own resize as
    // well.
    if (watched == TBXToolbar1 && event->type() == QEvent::Resize) {
        // The address box takes what the toolbar's other items leave: its width less 265 pixels.
        // It may come out narrower when they need more room than that.
        edURL->setMaximumWidth(qMax(0, static_cast<QResizeEvent *>(event)->size().width() - 265));
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edURL)
                btnBrowserGoClick();
            else if (watched == edSearch)
                btnBrowserSearchClick();
            // Enter is consumed for each watched widget, so it does not travel on to the window
            // and set off something else there.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TDocumentPreview::btnBrowserGoClick()
{
    // fromUserInput completes what people type, for example by adding a scheme to a bare host name
    // or turning an absolute path into a file address. Text it cannot interpret gives an invalid
    // address, and the current page stays.
    const QUrl url = QUrl::fromUserInput(edURL->text());
    if (url.isValid())
        showUrl(url);
}

void TDocumentPreview::btnBrowserSearchClick()
{
    FMainForm->HighlightInBrowser(BrowserPreview(), edSearch->text());
}

// --- Views ---------------------------------------------------------------------------------------

void TDocumentPreview::ShowDebugOutput(const QString &html)
{
    ShowPreview(btn_debug());
    const QByteArray bytes = html.toUtf8();
    // The browser takes a page directly as a data address of at most 2 MB.
    constexpr qsizetype limit = 2 * 1024 * 1024 - 64;
    // Percent-encoding at most triples a byte, so 600,000 bytes make at most 1,800,000 and pass
    // without being encoded. At 1,000,000 bytes the bound is exceeded and the page is really
    // encoded to measure it. A page already over the limit unencoded skips that work and goes to a
    // file.
    if (bytes.size() <= limit &&
        (bytes.size() * 3 <= limit || QUrl::toPercentEncoding(html).size() <= limit)) {
        showPage([html](QWidget *browser) { BrowserEngine()->SetHtml(browser, html); });
        return;
    }
    const QString path = MakeTempFileName(QStringLiteral(".htm"));
    QFile file(path);
    // A short write counts as a failure too, so a truncated page is not shown. The preview stays
    // open and the reason appears in its status line.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        lbl_statusbar->setText(tr(" The output page could not be written to %1.").arg(path));
        return;
    }
    // Closing flushes the buffered bytes; the browser reads the file from its own process and
    // could otherwise find it incomplete.
    file.close();
    FWindow->AddTempFile(path);
    showUrl(QUrl::fromLocalFile(path));
}

// Makes the given button bold and the others normal. Every button is dereferenced, so all five
// must exist, which is why MakeViewButtons calls it after the last one is made.
void TDocumentPreview::SetBoldButton(QToolButton *button)
{
    for (QToolButton *b : {FButtons.Edit, FButtons.Debug, FButtons.Preview,
                           FButtons.InternalPreview, FButtons.Localhost}) {
        QFont font = b->font();
        font.setBold(b == button);
        b->setFont(font);
    }
}

// The common way back to the editor, for the Edit button as well as for previews that could not go
// ahead. It undoes their disabling of Debug, restores the checked and bold button and gives the
// editor the focus.
void TDocumentPreview::btn_editClick()
{
    btn_debug()->setEnabled(true);
    btn_edit()->setChecked(true);
    SetBoldButton(btn_edit());
    FStack->setCurrentWidget(panel_edit);
    FWindow->EditMemo()->setFocus();
}

// Shows the panel under the given view button without loading a page; the caller does that
// separately. The panel has to be in the stack before it can be made current.
void TDocumentPreview::ShowPreview(QToolButton *button)
{
    makePreviewPanel();
    button->setChecked(true);
    SetBoldButton(button);
    FStack->setCurrentWidget(panel_preview);
}

QString TDocumentPreview::documentFolder() const
{
    const QString name = FWindow->File().FFileName;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // The closing slash is kept so that callers can append a file name directly:
    // "C:/www/index.php" gives "C:/www/". A name without a slash gives an empty string.
    return slash < 0 ? QString() : name.left(slash + 1);
}

QString TDocumentPreview::documentExtension() const
{
    const QString file = GetFileName(FWindow->File().FFileName);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // "index.php" gives ".php" and "a.tar.gz" gives ".gz". A leading dot does not start an
    // extension, so ".htaccess" gives an empty string. The folder is cut off first, so a dot in a
    // folder name does not count.
    return dot <= 0 ? QString() : file.mid(dot);
}

// Tells whether a local file exists under the document's name, not whether its latest changes are
// saved. Previews can work with unsaved changes because they use a copy of the editor's text.
bool TDocumentPreview::documentSaved() const
{
    return !FWindow->File().FIsRemote && QFileInfo(FWindow->File().FFileName).isFile();
}

// Writes the editor's text to `path` and reports whether that worked. The message box appears when
// there is an error text to show; the callers just return to the editor on false.
bool TDocumentPreview::writeCopy(const QString &path)
{
    QString error;
    if (FWindow->SaveDocumentCopy(path, &error)) {
        NotePreviewCopy(path);
        return true;
    }
    if (!error.isEmpty())
        QMessageBox::critical(FWindow, FMainForm->windowTitle(),
                              tr("The copy %1 could not be written: %2").arg(path, error));
    return false;
}

// --- Run -----------------------------------------------------------------------------------------

void TDocumentPreview::btn_previewClick()
{
    btn_debug()->setEnabled(false);
    const QString folder = documentFolder();
    // Results of an earlier run are cleared under both names they may have. For page.php these are
    // Tarvelo_output_tmp.htm and Tarvelo_output_tmp.php beside the document. An unsaved or remote
    // document has no local folder to clear.
    if (documentSaved()) {
        removeFile(folder + QStringLiteral("Tarvelo_output_tmp.htm"));
        removeFile(folder + QStringLiteral("Tarvelo_output_tmp") + documentExtension());
    }
    SetBoldButton(btn_preview());
    const QString item = FWindow->CheckedHighlighterItem();
    if (item == cmd::SyntaxItemPHP || item == cmd::SyntaxItemMulti2) {
        // Checked before the panel is shown, so a missing interpreter leads to the editor and the
        // debugger settings instead of an empty preview.
        if (TPhpRun::ResolveInterpreter(
                FMainForm->Settings().Text(QStringLiteral("editDebugPathPHPInterpreter.Text")))
                .isEmpty()) {
            btn_editClick();
            QMessageBox::critical(FWindow, FMainForm->windowTitle(),
                                  TfrmConstants::Text(TMsg::lblPHPInterpreterNotFound));
            FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("debugger"));
            return;
        }
        FMainForm->Host().Tools->ShowPhpMessages(true);
        ShowPreview(btn_preview());
        FMainForm->Host().Tools->ClearPhpMessages();
        RunPhpScript(TMainForm::ptInternal);
        return;
    }
    const bool xml = item == cmd::SyntaxItemXML;
    if (item != cmd::SyntaxItemHTML && !xml)
        return;
    ShowPreview(btn_preview());
    // The copy of a saved document lies beside it, so relative links to images and style sheets
    // resolve as they do for the document. Other documents have no such folder, and their copy
    // goes to the user data folder.
    const QString copy =
        documentSaved()
            ? folder + QStringLiteral("Tarvelo_output_tmp") + documentExtension()
            : FMainForm->UserDataFolder() + (xml ? QStringLiteral("Tarvelo_output_tmp.xml")
                                                 : QStringLiteral("Tarvelo_output_tmp.htm"));
    if (!writeCopy(copy)) {
        btn_editClick();
        return;
    }
    showUrl(QUrl::fromLocalFile(copy));
    FWindow->AddTempFile(copy);
}

// Follows the same steps as btn_previewClick for an external browser, but keeps the window on the
// editor instead of opening the preview panel.
void TDocumentPreview::RunInBrowserClick(TPreviewTarget target)
{
    btn_debug()->setEnabled(false);
    const QString folder = documentFolder();
    if (documentSaved()) {
        removeFile(folder + QStringLiteral("Tarvelo_output_tmp.htm"));
        removeFile(folder + QStringLiteral("Tarvelo_output_tmp") + documentExtension());
    }
    const QString item = FWindow->CheckedHighlighterItem();
    if (item == cmd::SyntaxItemPHP || item == cmd::SyntaxItemMulti2) {
        btn_editClick();
        if (TPhpRun::ResolveInterpreter(
                FMainForm->Settings().Text(QStringLiteral("editDebugPathPHPInterpreter.Text")))
                .isEmpty()) {
            QMessageBox::critical(FWindow, FMainForm->windowTitle(),
                                  TfrmConstants::Text(TMsg::lblPHPInterpreterNotFound));
            FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("debugger"));
            return;
        }
        FMainForm->Host().Tools->ShowPhpMessages(false);
        FMainForm->Host().Tools->ClearPhpMessages();
        RunPhpScript(target);
        return;
    }
    const bool xml = item == cmd::SyntaxItemXML;
    if (item == cmd::SyntaxItemHTML || xml) {
        const QString copy =
            documentSaved()
                ? folder + QStringLiteral("Tarvelo_output_tmp") + documentExtension()
                : FMainForm->UserDataFolder() + (xml ? QStringLiteral("Tarvelo_output_tmp.xml")
                                                     : QStringLiteral("Tarvelo_output_tmp.htm"));
        if (writeCopy(copy)) {
            FMainForm->Preview()->StartBrowser(target, fileArguments(target, copy, true));
            FWindow->AddTempFile(copy);
        }
    }
    // Reached by all but the PHP documents, whether or not a copy was written. It also re-enables
    // Debug, which was switched off at the top.
    btn_editClick();
}

void TDocumentPreview::RunPhpScript(TPreviewTarget target, bool askArguments)
{
    // The run's notice and Stop button live in the preview panel, so it must exist even when the
    // page will go to an external browser or nowhere.
    makePreviewPanel();
    const TSettingsStore &settings = FMainForm->Settings();
    // The plan settles everything about the run in advance: program, arguments, script copy,
    // working folder and output file. An empty program means that no interpreter was found.
    const TPhpRunPlan plan = TPhpRun::Plan(
        TPhpRun::Run, settings.Text(QStringLiteral("editDebugPathPHPInterpreter.Text")),
        settings.Text(QStringLiteral("editDebugPathIni.Text")),
        settings.Checked(QStringLiteral("chkDebugUsePHP.Checked")), FWindow->File().FFileName,
        documentSaved(), GetTempFolder(), FMainForm->UserDataFolder());
    if (plan.Program.isEmpty()) {
        QMessageBox::critical(FWindow, FMainForm->windowTitle(),
                              TfrmConstants::Text(TMsg::lblPHPInterpreterNotFound));
        FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("debugger"));
        return;
    }
    // FReading covers the time after the interpreter has ended while its output is still being
    // parsed. A run started then would overlap the handling of the previous result.
    if (FRun->IsRunning() || FReading) {
        // One run at a time per document: the running one is still shown and can be stopped.
        lbl_run->setText(tr("The script is still running."));
        return;
    }
    QStringList arguments = plan.Arguments;
    if (askArguments) {
        QString text;
        // When the dialog returns false the script still runs, with the plan's own arguments
        // alone. Text that cannot be split into arguments ends the attempt before a copy is
        // written.
        if (Tdlg_arguments::Ask(FWindow, &FMainForm->SessionFiles().DebugArguments, &text,
                                Tdlg_arguments::Words)) {
            QString error;
            arguments += TPhpRun::ScriptArguments(text, &error);
            if (!error.isEmpty()) {
                QMessageBox::warning(FWindow, FMainForm->windowTitle(), error);
                return;
            }
        }
    }
    // The interpreter runs this copy and not the document's file, so changes that are not saved
    // yet take part in the run.
    const QString script = plan.ScriptCopy;
    if (!writeCopy(script)) {
        btn_editClick();
        return;
    }

    lbl_run->setText(tr("Running %1 ...").arg(GetFileName(FWindow->File().FFileName)));
    btnStopRun->setEnabled(true);
    btnStopRun->show();
    panel_run->show();
    // Connected before Start, so that a run that ends at once is not missed. The single-shot
    // connection goes away after one result; otherwise the next run would also call this lambda
    // with the old target and script.
    connect(
        FRun, &TPhpRun::finished, this,
        [this, target, script, askArguments](const TPhpRunResult &result) {
            runDone(result, target, script, askArguments);
        },
        Qt::SingleShotConnection);
    FRun->Start(plan.Program, arguments, plan.WorkingFolder, plan.OutputFile);
}

void TDocumentPreview::runDone(const TPhpRunResult &result, TPreviewTarget target,
                               const QString &script, bool askArguments)
{
    makePreviewPanel();
    btnStopRun->hide();
    QString outcome;
    // A normal end leaves the outcome empty, which hides the notice further down. The other
    // results get a sentence that stays above the page.
    switch (result.Status) {
    case TPhpRunResult::Finished:
        break;
    case TPhpRunResult::FailedToStart:
    case TPhpRunResult::InputFailed:
        outcome = tr("The PHP interpreter could not be started: %1").arg(result.SystemError);
        break;
    case TPhpRunResult::TimedOut:
        // Whole seconds are shown: a limit of 2,500 ms would read as 2.
        outcome = tr("The script did not end within %1 seconds and was stopped; the page shows "
                     "its output so far.")
                      .arg(FRun->TimeoutMs / 1000);
        break;
    case TPhpRunResult::Stopped:
        outcome = tr("The script was stopped; the page shows its output so far.");
        break;
    case TPhpRunResult::OutputTooLarge:
        // One arg call fills both places, because Qt replaces every occurrence of the
        // lowest-numbered marker.
        outcome = tr("The script's output grew beyond %1 MB and the script was stopped; the page "
                     "shows the first %1 MB.")
                      .arg(FRun->OutputLimit / (1024 * 1024));
        break;
    case TPhpRunResult::OutputFailed:
        outcome = tr("The output page could not be written: %1").arg(result.SystemError);
        break;
    }
    lbl_run->setText(outcome);
    panel_run->setVisible(!outcome.isEmpty());

    // Both files are registered before the status is examined, so they are on the clean-up lists
    // even after a failed start. The main form's list is checked first to avoid duplicates when a
    // name is used again.
    for (const QString &path : {result.OutputFile, script}) {
        if (!FMainForm->TempFiles().contains(path))
            FMainForm->TempFiles().append(path);
        FWindow->AddTempFile(path);
    }

    // These three results have no usable page, so the method ends here. A run that timed out, was
    // stopped or printed too much goes on, and its partial page is shown.
    if (result.Status == TPhpRunResult::FailedToStart ||
        result.Status == TPhpRunResult::InputFailed ||
        result.Status == TPhpRunResult::OutputFailed) {
        btn_editClick();
        // Shown without waiting for the answer: the window may be closed while the box is open,
        // and the box goes with it.
        auto *box = new QMessageBox(QMessageBox::Critical, FMainForm->windowTitle(), outcome,
                                    QMessageBox::Ok, FWindow);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        // This path does not reach runShown, so the signal that ends the run for listeners has to
        // be sent from here.
        emit runFinished();
        return;
    }
    // The messages the interpreter logged, then the page it printed: fatal errors, parse errors
    // and notices are listed (warnings are not), named after the document instead of its copy.
    // A page of any size is read and parsed off the window's thread.
    struct TRead
    {
        // True when there was at least one line to parse, even if none of them turned out to be a
        // message. The list is then still cleared of the previous run's entries.
        bool AnyLine = false;
        QList<TPhpMessage> Messages;
    };
    auto *reading = new QFutureWatcher<TRead>(this);
    FReading = reading;
    // Connected before setFuture below, so that a short read cannot finish unnoticed.
    connect(reading, &QFutureWatcher<TRead>::finished, this,
            [this, reading, target, result, askArguments] {
                // Deleted later and not at once, because the watcher is the sender of the signal
                // being handled. A watcher that is no longer the current one is dropped without
                // showing its result.
                reading->deleteLater();
                if (FReading != reading)
                    return;
                FReading = nullptr;
                const TRead read = reading->result();
                if (read.AnyLine) {
                    FMainForm->Host().Tools->ClearPhpMessages();
                    FMainForm->Host().Tools->ShowPhpMessages(askArguments);
                    FMainForm->Host().Tools->AppendPhpMessages(read.Messages);
                }
                runShown(result, target);
            });
    // The worker gets copies of what it needs and no pointer to this object, so it touches neither
    // widgets nor the window, which may be closed while it reads.
    reading->setFuture(QtConcurrent::run([messages = result.Messages, page = result.OutputFile,
                                          copyName = GetFileName(script),
                                          document = FWindow->File().FFileName] {
        TRead read;
        QStringList lines = messages;
        QFile file(page);
        // The page's lines follow the logged ones. A page that cannot be opened adds nothing, and
        // one made of line breaks alone adds nothing either, because empty parts are skipped.
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        read.AnyLine = !lines.isEmpty();
        if (read.AnyLine)
            ParsePhpOutput(lines, copyName, document, read.Messages);
        return read;
    }));
}

void TDocumentPreview::runShown(const TPhpRunResult &result, TPreviewTarget target)
{
    // Decides between page and messages. With messages listed, an internal run loads its page but
    // goes back to the editor, so the messages are seen beside the code they refer to.
    const bool listed = FMainForm->Host().Tools->HasPhpMessages();
    if (target == TMainForm::ptInternal) {
        ShowPreview(btn_preview());
        showUrl(QUrl::fromLocalFile(result.OutputFile));
        if (listed) {
            btn_editClick();
            FMainForm->Host().Tools->ShowPhpMessages(true);
        }
    } else if (target != TMainForm::ptNone) {
        if (listed)
            FMainForm->Host().Tools->ShowPhpMessages(true);
        FMainForm->Preview()->StartBrowser(target, fileArguments(target, result.OutputFile, true));
    }
    emit runFinished();
}

// --- Preview without the interpreter
// ---------------------------------------------------------------

void TDocumentPreview::btn_internalpreviewClick()
{
    // Takes the way through the main form instead of calling this class's PreviewInBrowser
    // directly, as the menu handler below does too.
    FMainForm->PreviewInBrowser(TMainForm::ptInternal);
}

void TDocumentPreview::PreviewInBrowserClick(TPreviewTarget target)
{
    FMainForm->PreviewInBrowser(target);
    btn_editClick();
}

void TDocumentPreview::PreviewInBrowser(TPreviewTarget target)
{
    btn_debug()->setEnabled(false);
    const bool saved = documentSaved();
    const QString folder = documentFolder();
    const QString extension = documentExtension();
    // The previous preview may have left its copy under another extension, for instance after the
    // document was renamed from .xml to .html, so the fixed names are cleared besides the current
    // one.
    if (saved) {
        removeFile(folder + QStringLiteral("Tarvelo_tmp") + extension);
        removeFile(folder + QStringLiteral("Tarvelo_tmp.htm"));
        removeFile(folder + QStringLiteral("Tarvelo_tmp.xml"));
    }
    // With ptNone the call serves to clear old copies and writes no new one.
    if (target == TMainForm::ptNone)
        return;
    const bool xml = extension.compare(QLatin1String(".xml"), Qt::CaseInsensitive) == 0;
    // The copy is opened as HTML unless the document is XML: /www/page.php gives
    // /www/Tarvelo_tmp.htm, while data.XML keeps its spelling and gives Tarvelo_tmp.XML. A
    // document without a local file gets a temporary name, which may come back empty and is tested
    // below.
    const QString copy =
        saved ? folder + QStringLiteral("Tarvelo_tmp") + (xml ? extension : QStringLiteral(".htm"))
              : MakeTempFileName(xml ? QStringLiteral(".xml") : QStringLiteral(".htm"));
    if (copy.isEmpty() || !writeCopy(copy)) {
        btn_editClick();
        return;
    }
    FWindow->AddTempFile(copy);
    if (target == TMainForm::ptInternal) {
        ShowPreview(btn_internalpreview());
        showUrl(QUrl::fromLocalFile(copy));
        return;
    }
    // `saved` selects the form of the argument: a copy beside the document is passed as a file
    // address, a temporary one as a plain path.
    FMainForm->Preview()->StartBrowser(target, fileArguments(target, copy, saved));
}

// --- Local web server ----------------------------------------------------------------------------

TServerMapping TDocumentPreview::ServerMapping() const
{
    // The active project's server when it maps the local web server; else the settings'.
    TServerMapping mapping;
    // The active project's server when it maps the local web server; else the settings.
    if (const IProjectService *projects = FMainForm->Host().Projects) {
        if (const std::optional<TProjectServer> server = projects->PreviewServer()) {
            mapping.Root = server->Root;
            mapping.Server = server->Server;
            mapping.Port = server->Port;
            // Remembered because localhost() treats the two sources differently: it decides
            // whether a remote document is refused at once and which settings page opens when the
            // root folder is missing.
            mapping.FromProject = true;
            return mapping;
        }
    }
    const TSettingsStore &s = FMainForm->Settings();
    mapping.Root = s.Text(QStringLiteral("edt_localserverpath.Text"));
    mapping.Server = s.Text(QStringLiteral("edt_serverpath.Text"));
    mapping.Port = s.Text(QStringLiteral("edt_port.Text"));
    return mapping;
}

void TDocumentPreview::btn_localhostClick()
{
    btn_debug()->setEnabled(false);
    localhost(TMainForm::ptInternal);
}

void TDocumentPreview::LocalhostInBrowserClick(TPreviewTarget target)
{
    localhost(target);
}

// Puts a copy beside the document and opens it through the web server, so PHP is run by the server
// and not by FRun. The checks run from document to server folder to location, and each failure
// returns to the editor with its own message before a copy is written.
void TDocumentPreview::localhost(TPreviewTarget target)
{
    const QString folder = documentFolder();
    const QString extension = documentExtension();
    const QString fileName = GetFileName(FWindow->File().FFileName);
    // The internal view and the external browsers use different naming functions, so the name
    // depends on the target as well as on the counter.
    auto copyName = [&](int counter) {
        return target == TMainForm::ptInternal
                   ? LocalhostViewCopyName(folder, fileName, extension, counter)
                   : LocalhostCopyName(folder, extension, counter);
    };
    // The reference reaches the main form's own counter. The old copy must be removed before the
    // increment, because its name is built from the old number; the new copy below is named with
    // the new one.
    int &counter = FMainForm->PreviewCounter();
    if (!folder.isEmpty())
        removeFile(copyName(counter));
    FWindow->DeleteDocumentTempFiles();
    ++counter;

    const TServerMapping mapping = ServerMapping();
    if (!mapping.FromProject && FWindow->File().FIsRemote) {
        btn_editClick();
        QMessageBox::critical(FWindow, FMainForm->windowTitle(),
                              TfrmConstants::Text(TMsg::lblFileSaveError1) + QLatin1Char(' ') +
                                  FWindow->GetFtpDocumentUrl() + QLatin1Char(' ') +
                                  TfrmConstants::Text(TMsg::lblFileSaveError5) +
                                  QStringLiteral("\n\n") +
                                  TfrmConstants::Text(TMsg::lblFileMustBeInLocalhost));
        return;
    }
    if (!documentSaved()) {
        btn_editClick();
        QMessageBox::information(FWindow, FMainForm->windowTitle(),
                                 TfrmConstants::Text(TMsg::lblFileNotSavedLocalhost));
        // Saving is offered right after the message, but the preview does not continue by itself
        // afterwards: it has to be asked for again.
        FWindow->actSave();
        return;
    }
    if (mapping.Root.isEmpty() || !QFileInfo(mapping.Root).isDir()) {
        btn_editClick();
        QMessageBox::critical(FWindow, FMainForm->windowTitle(),
                              TfrmConstants::Text(TMsg::lblLocalHostNotFound));
        if (mapping.FromProject) {
            if (QAction *overview = FMainForm->findChild<QAction *>(cmd::btn_project_overview))
                overview->trigger();
        } else {
            FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("debugger"));
        }
        return;
    }
    // The copy is written into the document's folder, so the server can reach it just when that
    // folder lies under its root.
    if (!LocalhostRootContains(FWindow->File().FFileName, mapping.Root)) {
        btn_editClick();
        QMessageBox::critical(
            FWindow, FMainForm->windowTitle(),
            TfrmConstants::Text(TMsg::lblFileSaveError1) + QLatin1Char(' ') + fileName +
                QLatin1Char(' ') + TfrmConstants::Text(TMsg::lblFileSaveError5) +
                QStringLiteral("\n\n") + TfrmConstants::Text(TMsg::lblFileMustBeInLocalhost));
        return;
    }
    const QString copy = copyName(counter);
    if (!writeCopy(copy)) {
        btn_editClick();
        return;
    }
    const QString address = LocalhostAddress(copy, mapping.Root, mapping.Server, mapping.Port);
    FWindow->AddTempFile(copy);
    if (target == TMainForm::ptInternal) {
        // Loading may come before ShowPreview because showUrl makes the panel and the view itself
        // when they are missing.
        showUrl(QUrl(address));
        ShowPreview(btn_localhost());
        return;
    }
    // Browsers take a web address as it stands, so the argument forms of fileArguments are not
    // needed here.
    FMainForm->Preview()->StartBrowser(target, {address});
    btn_editClick();
}

void TDocumentPreview::btn_localhost_rootClick()
{
    const QString root = FMainForm->Settings().Text(QStringLiteral("edt_localserverpath.Text"));
    // Checked again although the menu disables the item for a missing folder, since the action can
    // also be reached through BrowserItem without the menu being opened.
    if (QFileInfo(root).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(root));
}

void TDocumentPreview::aDeleteTempFilePreview()
{
    // Uses the stored folder and not documentFolder(), because the destructor calls this when the
    // window can no longer be asked. With an empty folder the names below would be relative and
    // point into the process's working directory, hence the early return.
    const QString folder = FDocumentFolder;
    if (folder.isEmpty())
        return;
    removeFile(folder + QStringLiteral("Tarvelo_tmp.htm"));
    removeFile(folder + QStringLiteral("Tarvelo_tmp.xml"));
}

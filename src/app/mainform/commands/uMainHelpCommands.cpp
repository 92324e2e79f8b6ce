// The Help menu, the lookups in the PHP manual and the update check: started quietly while the
// settings are applied when they ask for it, or by Help > Check for New Version.
#include "app/mainform/commands/uMainHelpCommands.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/commands/uMainHelp.h"
#include "app/mainform/commands/uWebUpdate.h"
#include "app/mainform/uMainPreview.h"
#include "shell/dlgConstants.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/browser/uBrowserEngine.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/uCommandNames.h"
#include "shell/ui/uGeneralUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace {

// Builds the Help menu and carries out its commands: manual pages in the PHP manual panel, files
// and addresses handed to the desktop, and the check for a newer version. A lookup goes from the
// menu action through the embed or external setting to actPHPManual or actPHPManualEx, which turn
// a word of the active document into a page name. The panel, reached through the form's preview,
// knows how the configured manual is read, and the lookups ask it before doing anything else.
// CreateHelpMenu needs the Help menu and its About item to exist already. The update checker is
// made on first use and shared by quiet and requested checks.
QString helpSetting(const TSettingsStore &settings, const char *name)
{
    return settings.Text(QLatin1String(name));
}

// The word a lookup takes: the selection, else the word at the caret.
QString lookupWord(const TMainChildForm *window)
{
    if (!window)
        return {};
    QsciScintilla *editor = window->EditMemo();
    // A selection wins over the caret and is taken exactly as it stands, with its spaces and line
    // breaks.
    if (editor->hasSelectedText())
        return editor->selectedText();
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    return editor->wordAtLineIndex(line, index);
}

// Takes no account of a selection, unlike lookupWord, so a long or many-lined selection never ends
// up in a menu caption.
QString wordAtCaret(const TMainChildForm *window)
{
    if (!window)
        return {};
    int line = 0;
    int index = 0;
    window->EditMemo()->getCursorPosition(&line, &index);
    return window->EditMemo()->wordAtLineIndex(line, index);
}

// A lookup needs a manual file or folder that is there: with none configured, or a missing one,
// the notice and the preferences come instead of a page that cannot be shown.
bool manualAtHand(const THelpPanel *panel)
{
    // mkUnusable passes this test, so callers have to deal with that kind themselves, as
    // actPHPManualEx does.
    const THelpPanel::TManualKind kind = panel->ManualKind();
    return kind != THelpPanel::mkNone && kind != THelpPanel::mkMissing;
}

// The action is a child of the menu, so Qt deletes it with the menu. The object name is what
// findChild searches by.
QAction *insertHelpItem(QMenu *menu, const char *name, const QString &caption, QAction *before)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    TDeferredMenuItems::InsertItem(menu, before, action);
    return action;
}

} // namespace

// The form is also the QObject parent and deletes this object, so FForm is neither owned nor
// tested for null.
TMainHelpCommands::TMainHelpCommands(TMainForm *form) : QObject(form), FForm(form) {}

// With no manual configured (mkNone) there is no notice, since the panel then uses the online
// manual. After a notice the method goes on and navigates all the same, where the lookups below
// return.
void TMainHelpCommands::OpenPhpManualPage(const QString &page)
{
    THelpPanel::TManualKind kind = FForm->Preview()->HelpPanel()->ManualKind();
    if (kind == THelpPanel::mkMissing || kind == THelpPanel::mkUnusable) {
        FForm->Preview()->HelpPanel()->ShowManualNotice();
        kind = FForm->Preview()->HelpPanel()->ManualKind();
    }
    FForm->Preview()->HelpPanel()->ShowPanel();
    // Takes away the "Function not found!" line of an earlier lookup, which would otherwise stand
    // under the new page.
    FForm->Preview()->HelpPanel()->PanelError()->hide();
    FForm->Preview()->HelpPanel()->Navigate(page);
    // Read straight after the navigation, without waiting for a load signal; LastHelpUrl() gives
    // it out later. actPHPManual and actLookup do not record an address themselves.
    FLastHelpUrl = BrowserEngine()->Url(FForm->Preview()->HelpPanel()->BrowserHelpPHP()).toString();
}

void TMainHelpCommands::actPHPManual()
{
    // The lookup tests that the file exists, not its size.
    if (!manualAtHand(FForm->Preview()->HelpPanel())) {
        // The lookup ends here even if the user sets a manual in the preferences just now; it has
        // to be asked for again.
        FForm->Preview()->HelpPanel()->ShowManualNotice();
        return;
    }
    FForm->Preview()->HelpPanel()->ShowPanel();
    // TimerHelp starts out null in the panel and the controls are made by the first call that
    // needs them, so this call must stay ahead of the start() below.
    FForm->Preview()->HelpPanel()->PanelError()->hide();
    const QString word = lookupWord(FForm->ActiveDocument());
    FForm->Preview()->HelpPanel()->Navigate(PhpManualFunctionPage(word));
    // Only this lookup starts the timer; actLookup and OpenPhpManualPage navigate without it.
    FForm->Preview()->HelpPanel()->TimerHelp->start();
}

// The same lookup outside the program's own panel: the kind of manual decides between handing over
// the whole file and opening the address of one page.
void TMainHelpCommands::actPHPManualEx()
{
    if (!manualAtHand(FForm->Preview()->HelpPanel())) {
        FForm->Preview()->HelpPanel()->ShowManualNotice();
        return;
    }
    const THelpPanel::TManualKind kind = FForm->Preview()->HelpPanel()->ManualKind();
    const QString page = PhpManualFunctionPage(lookupWord(FForm->ActiveDocument()));
    // No help viewer addresses a topic inside a CHM file here: the file itself is handed to the
    // desktop's viewer; a folder's page or the online page goes to the web browser.
    if (kind == THelpPanel::mkChm || kind == THelpPanel::mkUnusable) {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(helpSetting(FForm->Settings(), "edtHelpPHP.Text")));
        return;
    }
    // The address is empty when the page is known to be missing from the manual; then nothing
    // opens and no message appears.
    const QUrl address = FForm->Preview()->HelpPanel()->PageAddress(page);
    if (!address.isEmpty())
        QDesktopServices::openUrl(address);
}

// Takes the name from the caller, so it works with no document open, and it uses the panel
// whatever the embed or external setting says.
void TMainHelpCommands::actLookup(const QString &name)
{
    if (!manualAtHand(FForm->Preview()->HelpPanel())) {
        FForm->Preview()->HelpPanel()->ShowManualNotice();
        return;
    }
    FForm->Preview()->HelpPanel()->ShowPanel();
    FForm->Preview()->HelpPanel()->PanelError()->hide();
    FForm->Preview()->HelpPanel()->Navigate(PhpManualFunctionPage(name));
}

// The Help menu's items, before "About...".
void TMainHelpCommands::CreateHelpMenu()
{
    // A local pointer that the handlers capture by value; they run long after this method has
    // returned, when a reference to a local would dangle.
    TMainForm *form = FForm;
    // Both are looked up first because the top-level items are all placed relative to "About...";
    // without either one the menu is left as it is.
    auto *help = form->menuBar()->findChild<QMenu *>(cmd::Menu_Help);
    QAction *about = form->findChild<QAction *>(cmd::MenuItemHelpAbout);
    if (!help || !about)
        return;

    auto openFile = [form](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        Q_UNUSED(form);
    };
    QAction *helpItem = insertHelpItem(help, cmd::MenuItemHelpHelp, tr("&Help..."), about);
    form->Binder()->Bind(helpItem, form, [form, openFile] {
        // The two parts are joined without a separator, so ProgramFolder() has to end in one.
        const QString manual =
            TMainForm::ProgramFolder() + QStringLiteral("Help/Tarvelo2008_manual.chm");
        if (QFileInfo(manual).isFile())
            openFile(manual);
        else
            QMessageBox::warning(form, form->windowTitle(),
                                 TfrmConstants::Text(TMsg::lblNoHelpFound));
    });
    TDeferredMenuItems::InsertSeparator(help, about);

    auto *manuals = new QMenu(tr("Help Manuals"), help);
    manuals->menuAction()->setObjectName(cmd::itemMenu_helpmanuals);
    TDeferredMenuItems::InsertItem(help, about, manuals->menuAction());
    auto *php = new QMenu(tr("PHP"), manuals);
    // The menu and its action share one name, so a findChild for either type finds its object.
    php->setObjectName(cmd::itemMenu_phpmanual);
    php->menuAction()->setObjectName(cmd::itemMenu_phpmanual);
    TDeferredMenuItems::AddItem(manuals, php->menuAction());

    QAction *phpManual = TDeferredMenuItems::AddItem(php, tr("&PHP Manual..."));
    phpManual->setObjectName(cmd::ItemHelpPHP);
    form->Binder()->Bind(phpManual, form, [form, openFile] {
        const QString path = helpSetting(form->Settings(), "edtHelpPHP.Text");
        // exists() is true for a folder as well as a file, so a manual made of HTML pages is also
        // handed to the desktop.
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            openFile(path);
            return;
        }
        QMessageBox::critical(form, form->windowTitle(), TfrmConstants::Text(TMsg::lblNoHelpFound));
        form->Preview()->ShowPreferencesPage(QStringLiteral("phpmanual"));
    });
    QAction *lookup = TDeferredMenuItems::AddItem(php, tr("Lookup Function"));
    lookup->setObjectName(cmd::MenuItemHelpSearchPHP);
    lookup->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 can fire without the menu having been opened, so the handler tests for a document itself
    // and does not count on the enabling done in aboutToShow.
    form->Binder()->Bind(lookup, this, [this, form] {
        if (!form->ActiveDocument())
            return;
        // The embedded panel wins if both settings are checked; with neither checked nothing
        // happens.
        if (form->Settings().Checked(QStringLiteral("rb_phpmanual_display_embed.Checked")))
            actPHPManual();
        else if (form->Settings().Checked(QStringLiteral("rb_phpmanual_display_external.Checked")))
            actPHPManualEx();
    });
    QList<QAction *> pageItems;
    // QT_TRANSLATE_NOOP only marks the captions for translation; tr(caption) looks them up at run
    // time. The contexts agree because the class declares its tr() for TMainForm, so a new entry
    // must use that context too.
    for (const auto &[name, caption, page] :
         {std::tuple{cmd::MenuItemHelpSearchPHPTOC,
                     QT_TRANSLATE_NOOP("TMainForm", "Table of Contents"), "index"},
          std::tuple{cmd::MenuItemHelpSearchPHPGettingStarted,
                     QT_TRANSLATE_NOOP("TMainForm", "Getting Started"), "getting-started"},
          std::tuple{cmd::MenuItemHelpSearchPHPIndex,
                     QT_TRANSLATE_NOOP("TMainForm", "Function Reference"), "funcref"},
          std::tuple{cmd::MenuItemHelpSearchPHPLanguageRef,
                     QT_TRANSLATE_NOOP("TMainForm", "Language Reference"), "langref"}}) {
        QAction *item = TDeferredMenuItems::AddItem(php, tr(caption));
        item->setObjectName(QLatin1String(name));
        // The handler needs a copy of its own, and before C++20 a lambda cannot capture a
        // structured binding.
        const QString pageName = QLatin1String(page);
        form->Binder()->Bind(item, form, [form, pageName] {
            // Read at each click, so a changed setting counts at once. The file is tested again
            // because the enabled state dates from the last time the menu opened.
            const QString path = helpSetting(form->Settings(), "edtHelpPHP.Text");
            if (QFileInfo::exists(path))
                form->OpenPhpManualPage(pageName);
        });
        pageItems << item;
    }
    TDeferredMenuItems::AddSeparator(php);
    QAction *configure = TDeferredMenuItems::AddItem(php, tr("Configure PHP Manual..."));
    configure->setObjectName(cmd::TBXItem156);
    form->Binder()->Bind(configure, form, [form] {
        form->Preview()->ShowPreferencesPage(QStringLiteral("phpmanual"));
    });

    // Ties each item to the setting that holds its file. The item and key named XML carry the PEAR
    // caption, so search for them by name, not by caption.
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
        QAction *item = TDeferredMenuItems::AddItem(manuals, tr(caption));
        item->setObjectName(QLatin1String(name));
        // Points to a string literal, which lives as long as the program, so the handler can keep
        // the bare pointer.
        const char *settingKey = key;
        form->Binder()->Bind(item, form, [form, openFile, settingKey] {
            const QString path = helpSetting(form->Settings(), settingKey);
            // Only an empty setting brings the message and the preferences. A path that is set
            // opens just when it is a regular file; a folder is not accepted here as it is for the
            // PHP manual.
            if (path.isEmpty()) {
                QMessageBox::critical(form, form->windowTitle(),
                                      TfrmConstants::Text(TMsg::lblNoHelpFound));
                form->Preview()->ShowPreferencesPage(QStringLiteral("phpmanual"));
            } else if (QFileInfo(path).isFile()) {
                openFile(path);
            }
        });
    }
    TDeferredMenuItems::InsertSeparator(help, about);

    // The program's web site and its contact page, in the desktop's browser.
    for (const auto &[name, caption, contact] :
         {std::tuple{cmd::MenuItemHelpFeedback, QT_TRANSLATE_NOOP("TMainForm", "Give Feedback..."),
                     true},
          std::tuple{cmd::MenuItemHelpHomepage, QT_TRANSLATE_NOOP("TMainForm", "Visit Website..."),
                     false}}) {
        QAction *item = insertHelpItem(help, name, tr(caption), about);
        // Worked out once while the menu is built, unlike the manual paths, which are read at each
        // click.
        const QString address =
            contact ? WebSiteContactPage() : QString::fromLatin1(WebSiteAddress);
        form->Binder()->Bind(item, form, [address] { ShellOpen(address); });
    }
    TDeferredMenuItems::InsertSeparator(help, about);

    // Captions follow the word at the caret; the page items need the manual file.
    QObject::connect(help, &QMenu::aboutToShow, form, [form, lookup] {
        // With the caret in strlen the caption is lblHelpPHP1, then : "strlen", then lblHelpPHP2.
        // Without a document the old caption stays.
        if (form->ActiveDocument())
            lookup->setText(TfrmConstants::Text(TMsg::lblHelpPHP1) + QStringLiteral(": \"") +
                            wordAtCaret(form->ActiveDocument()) + QStringLiteral("\" ") +
                            TfrmConstants::Text(TMsg::lblHelpPHP2));
    });
    QObject::connect(php, &QMenu::aboutToShow, form, [form, lookup, pageItems] {
        const bool document = form->ActiveDocument() != nullptr;
        lookup->setEnabled(document);
        // Opening this submenu replaces the caption set when Help opened: for strlen it now reads
        // strlen » PHP Manual.
        if (document)
            lookup->setText(wordAtCaret(form->ActiveDocument()) +
                            QStringLiteral(" \u00BB PHP Manual"));
        // Tested on each opening, as both the setting and the file can change while the program
        // runs.
        const bool exists = QFileInfo::exists(helpSetting(form->Settings(), "edtHelpPHP.Text"));
        for (QAction *item : pageItems)
            item->setEnabled(exists);
    });
}

// The object is kept after the first call so that its signals are connected once; a second set of
// connections would show each message twice. The form owns it as its QObject parent.
TWebUpdate *TMainHelpCommands::WebUpdate()
{
    if (FWebUpdate)
        return FWebUpdate;
    FWebUpdate = new TWebUpdate(QCoreApplication::applicationVersion(), FForm);
    FWebUpdate->setObjectName(QStringLiteral("WebUpdate"));
    // This offer appears in quiet checks too; Quiet only holds back the "no newer version" message
    // below. Yes opens the web site and downloads nothing itself.
    connect(FWebUpdate, &TWebUpdate::UpdateAvailable, this, [this](const QString &newVersion) {
        const QString text = tr("You are using version ") + FWebUpdate->OwnVersion() +
                             tr(", but version ") + newVersion + tr(" is available! ") +
                             QStringLiteral("\n\n") +
                             tr("Do you wish to download this new version?");
        if (QMessageBox::information(FForm, FForm->windowTitle(), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebSiteAddress)));
    });
    connect(FWebUpdate, &TWebUpdate::NoUpdateFound, this, [this] {
        // Read when the answer arrives, so the latest CheckForUpdate call decides whether the
        // message shows.
        if (FWebUpdate->Quiet)
            return;
        QMessageBox::information(FForm, FForm->windowTitle(),
                                 TfrmConstants::Text(TMsg::lblCheckNewVersion1) + QLatin1Char(' ') +
                                     FWebUpdate->OwnVersion() + QLatin1Char(' ') +
                                     TfrmConstants::Text(TMsg::lblCheckNewVersion2));
    });
    return FWebUpdate;
}

void TMainHelpCommands::CheckForUpdate(bool quiet)
{
    TWebUpdate *update = WebUpdate();
    // Set before Check(), because the handler reads it when the answer comes, and on each call,
    // because the shared object would otherwise keep the mode of the check before.
    update->Quiet = quiet;
    update->Check();
}

void TMainHelpCommands::CreateUpdateCommands()
{
    // Binds an item that exists already; if it is not there, nothing is connected and no message
    // appears.
    if (QAction *item = FForm->findChild<QAction *>(cmd::MenuItemHelpNewVersion))
        FForm->Binder()->Bind(item, this, &TMainHelpCommands::MenuItemHelpNewVersionClick);
}

/*
 * Connects the engine items, the toolbar button and the two configure commands to the active
 * document's own web search. The checked item in the FEngines group is the only record of the
 * chosen engine, and its index in FItems is the number handed to the document. CreateCommands sets
 * this up and needs the menus to exist; until then FItems is empty and a search does nothing.
 */
#include "tools/ui/uWebSearchCommands.h"

#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDeferredToolbarItems.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uMainFormToolCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The engine items in the order the documents' search items take them.
const char *const kEngineItems[7] = {
    cmd::btn_websearch_php,    cmd::btn_websearch_google,    cmd::btn_websearch_live,
    cmd::btn_websearch_yahoo,  cmd::btn_websearch_altavista, cmd::btn_websearch_wikipedia,
    cmd::btn_websearch_koders,
};

} // namespace

TWebSearchCommands::TWebSearchCommands(THost &host) : QObject(host.Workbench.Window()), FHost(host)
{}

void TWebSearchCommands::CreateCommands()
{
    FEngines = new QActionGroup(this);
    FEngines->setExclusive(true);
    for (int i = 0; i < 7; ++i) {
        // value(0) gives null when the item does not exist. Its slot in FItems then stays null and
        // is not closed up, so the other engines keep their numbers.
        QAction *item = FHost.Commands.Binder()->Items(kEngineItems[i]).value(0);
        if (!item)
            continue;
        FItems[i] = item;
        item->setCheckable(true);
        FEngines->addAction(item);
        // Only the first engine starts checked. If that item is missing, none is, and
        // CheckedEngine gives -1 until one is chosen.
        item->setChecked(i == 0);
        // The item is checked before the search starts, because btnWebSearchClick reads the engine
        // from the check marks. The exclusive group unchecks the previous one.
        FHost.Commands.Binder()->Bind(item, this, [this, item] {
            item->setChecked(true);
            btnWebSearchClick();
        });
    }
    if (FItems[0])
        FItems[0]->setText(tr("PHP (www.php.net)"));

    // Stays null when the search item or its menu is missing. A menu that is set therefore also
    // proves that search is valid, which the toolbar part below relies on.
    QMenu *menu = nullptr;
    QAction *search = FHost.Commands.Binder()->Items(cmd::btnWebSearch).value(0);
    if (search)
        menu = search->menu();
    if (menu) {
        TDeferredMenuItems::AddSeparator(menu);
        QAction *configure = TDeferredMenuItems::AddItem(menu, tr("Configure Web Search..."));
        configure->setObjectName(cmd::btn_websearch_configure);
        FHost.Commands.Binder()->Bind(configure, this,
                                      &TWebSearchCommands::btn_websearch_configureClick);
    }
    // What the documents' "Configure Web Search..." item reaches.
    auto *preferences = new QAction(tr("Configure Web Search..."), FHost.Workbench.Window());
    // This action is put into no menu here; it belongs to the main window and is known by its
    // object name.
    preferences->setObjectName(cmd::btn_preferences_websearch);
    FHost.Commands.Binder()->Bind(preferences, this,
                                  &TWebSearchCommands::btn_preferences_websearchClick);

    // The toolbar's drop-down: the button searches, its arrow offers the engines.
    if (auto *toolbar = FHost.Workbench.Window()->findChild<QToolBar *>(cmd::ToolbarWebSearch);
        toolbar && menu) {
        // Made when the toolbar shows.
        QAction *item = TDeferredToolbarItems::AddWidget(toolbar, [this, menu](QWidget *parent) {
            auto *button = new QToolButton(parent);
            button->setText(tr("  Web  "));
            button->setToolTip(tr("Search the Web"));
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            connect(button, &QToolButton::clicked, this, &TWebSearchCommands::btnWebSearchClick);
            return button;
        });
        // The button follows the command state of its item.
        connect(search, &QAction::enabledChanged, item, &QAction::setEnabled);
        // enabledChanged reports only later changes, so the present state has to be copied once.
        item->setEnabled(search->isEnabled());
    }
}

// Returns the first checked slot: with FItems[2] checked the result is 2. Slots without an item
// are passed over.
int TWebSearchCommands::CheckedEngine() const
{
    for (int i = 0; i < 7; ++i) {
        if (FItems[i] && FItems[i]->isChecked())
            return i;
    }
    return -1;
}

// Without a checked engine or an open document the click has no effect and gives no message.
void TWebSearchCommands::btnWebSearchClick()
{
    const int engine = CheckedEngine();
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (engine < 0 || !window)
        return;
    window->WebSearch(engine);
}

// The menu's item needs an open document, unlike btn_preferences_websearchClick, which opens the
// preferences regardless.
void TWebSearchCommands::btn_websearch_configureClick()
{
    if (FHost.Documents.ActiveDocument())
        btn_preferences_websearchClick();
}

void TWebSearchCommands::btn_preferences_websearchClick()
{
    FHost.Tools->ShowPreferences(QStringLiteral("web search"));
}

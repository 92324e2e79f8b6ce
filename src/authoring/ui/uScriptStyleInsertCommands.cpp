/*
 * Fills the JavaScript, CSS and Smarty menus with items that wrap the selection in prepared text
 * or open an insert dialog. CreateItems looks up the menus and hands each to its own builder;
 * table rows become items through addWrapItem, dialog launchers through addItem. A wrap item keeps
 * only its handler name, and RunWrap looks that name up in freshly built tables at the click, so
 * the indentation is the one in force then. FChannel carries the wraps and is passed on to the
 * dialogs.
 */
#include "authoring/ui/uScriptStyleInsertCommands.h"

#include "authoring/uScriptStyleInsertTexts.h"
#include "authoring/ui/dialogs/css/dlgCssImport.h"
#include "authoring/ui/dialogs/css/dlgCssImportRule.h"
#include "authoring/ui/dialogs/css/dlgCssMediaRule.h"
#include "authoring/ui/dialogs/css/dlgCssSelectorClass.h"
#include "authoring/ui/dialogs/css/dlgCssSelectorContextual.h"
#include "authoring/ui/dialogs/css/dlgCssSelectorSimple.h"
#include "authoring/ui/dialogs/dlgOpenWindow.h"
#include "authoring/ui/uInsertDialogLauncher.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace {

// The item of a handler: its name without "Click".
QString itemName(const char *handler)
{
    // Cuts the last five characters without checking them, so a handler name has to end in
    // "Click": "btnJavaScriptMsgAlertClick" gives "btnJavaScriptMsgAlert".
    QString name = QLatin1String(handler);
    name.chop(5);
    return name;
}

QMenu *addInsertSubmenu(QMenu *menu, const char *name, const QString &caption,
                        QAction *before = nullptr)
{
    QMenu *submenu = TDeferredMenuItems::InsertSubmenu(menu, before, caption);
    // The menu and the action that shows it in its parent are separate objects, so both get the
    // name and a search for either type finds it.
    submenu->setObjectName(QLatin1String(name));
    submenu->menuAction()->setObjectName(QLatin1String(name));
    return submenu;
}

} // namespace

// The main window becomes the QObject parent and deletes this object with itself.
TScriptStyleInsertCommands::TScriptStyleInsertCommands(THost &host, TInsertionChannel *channel)
    : QObject(host.Workbench.Window()), FHost(host), FChannel(channel)
{
    setObjectName(QStringLiteral("ScriptStyleInsertCommands"));
}

QAction *TScriptStyleInsertCommands::addWrapItem(QMenu *menu, const char *name,
                                                 const QString &caption, const QString &handler,
                                                 QAction *before)
{
    QAction *item = TDeferredMenuItems::InsertItem(menu, before, caption);
    item->setObjectName(QLatin1String(name));
    // The lambda holds its own copy of the handler name, because callers pass a temporary that is
    // gone by the time of the click.
    FHost.Commands.Binder()->Bind(item, this, [this, handler] { RunWrap(handler); });
    return item;
}

QAction *TScriptStyleInsertCommands::addItem(QMenu *menu, const char *name, const QString &caption,
                                             void (TScriptStyleInsertCommands::*handler)(),
                                             QAction *before)
{
    QAction *item = TDeferredMenuItems::InsertItem(menu, before, caption);
    item->setObjectName(QLatin1String(name));
    FHost.Commands.Binder()->Bind(item, this, handler);
    return item;
}

void TScriptStyleInsertCommands::CreateItems()
{
    // A menu that is not found is skipped with its items, and the other menus are still filled.
    if (QMenu *js = FHost.Commands.Menu(QLatin1String(cmd::MenuItemJavaScript)))
        createJavaScriptItems(js);
    if (QMenu *css = FHost.Commands.Menu(QLatin1String(cmd::MenuItemCSS)))
        createCssItems(css);
    if (QMenu *smarty = FHost.Commands.Menu(QLatin1String(cmd::MenuItemSmarty)))
        createSmartyItems(smarty);
}

void TScriptStyleInsertCommands::createJavaScriptItems(QMenu *js)
{
    // Ahead of the "Statements" submenu, should it be there already.
    QAction *first = TDeferredMenuItems::Items(js).value(0);
    // Only handler names and captions are read from these rows, so an empty indentation will do;
    // RunWrap builds the table again with the real one.
    const QList<TInsertWrapText> rows = JavaScriptTexts(QString());
    // The row numbers used below depend on the table's order, which must hold at least six rows;
    // inserting a row there shifts the items here.
    auto add = [this, &rows](QMenu *menu, int row, QAction *before) {
        addWrapItem(menu, qPrintable(itemName(rows.at(row).Handler)), tr(rows.at(row).Caption),
                    QLatin1String(rows.at(row).Handler), before);
    };
    // Each insertion lands directly ahead of the same item, so the menu keeps the order of the
    // calls: rows 0 and 1, the message submenu, row 5, then the window.open launcher.
    add(js, 0, first);
    add(js, 1, first);
    QMenu *messages = addInsertSubmenu(js, cmd::btnJavaScriptMsg, tr("Message Dialog"), first);
    // Rows 2 to 4 go into the new submenu, where null appends them; "first" belongs to the parent
    // menu and would be no valid position here.
    for (int row = 2; row <= 4; ++row)
        add(messages, row, nullptr);
    add(js, 5, first);
    addItem(js, cmd::btnJavaScriptWindowOpen, tr("Window.open()..."),
            &TScriptStyleInsertCommands::btnJavaScriptWindowOpenClick, first);
}

void TScriptStyleInsertCommands::createCssItems(QMenu *css)
{
    // Ahead of what the menu holds.
    QAction *first = TDeferredMenuItems::Items(css).value(0);
    // The whole table comes first, in table order, so a new row appears in the menu without a
    // change here; the launchers follow it.
    for (const TInsertWrapText &row : CssTexts(QString()))
        addWrapItem(css, qPrintable(itemName(row.Handler)), tr(row.Caption),
                    QLatin1String(row.Handler), first);
    addItem(css, cmd::btnCssImport, tr("Import..."), &TScriptStyleInsertCommands::btnCssImportClick,
            first);
    QMenu *wizard =
        addInsertSubmenu(css, cmd::btnCssSelectorWizard, tr("Selector Wizard..."), first);
    // No position is given for the three wizard items, so they are appended to their submenu in
    // the order of these calls.
    addItem(wizard, cmd::btnCssSelectorWizardSimple, tr("Simple..."),
            &TScriptStyleInsertCommands::btnCssSelectorWizardSimpleClick);
    addItem(wizard, cmd::btnCssSelectorWizardClass, tr("Class or ID..."),
            &TScriptStyleInsertCommands::btnCssSelectorWizardClassClick);
    addItem(wizard, cmd::btnCssSelectorWizardbtnCssSelectorWizardContextual, tr("Contextual..."),
            &TScriptStyleInsertCommands::btnCssSelectorWizardContextualClick);
    addItem(css, cmd::btnCssImportRule, tr("Import Rule..."),
            &TScriptStyleInsertCommands::btnCssImportRuleClick, first);
    addItem(css, cmd::btnCssMediaRule, tr("Media Rule..."),
            &TScriptStyleInsertCommands::btnCssMediaRuleClick, first);
    TDeferredMenuItems::InsertSeparator(css, first);
    // The layer dialog's launcher belongs to the HTML commands.
    TDeferredMenuItems::InsertItem(css, first, tr("Positioning (Layer)..."))
        ->setObjectName(cmd::btnCssLayer);
}

void TScriptStyleInsertCommands::createSmartyItems(QMenu *smarty)
{
    // Unlike the other two menus, this one is filled at its end, after whatever it already holds.
    for (const TInsertWrapText &row : SmartyTexts())
        addWrapItem(smarty, qPrintable(itemName(row.Handler)), tr(row.Caption),
                    QLatin1String(row.Handler));
    TDeferredMenuItems::AddSeparator(smarty);
    QMenu *builtIn = addInsertSubmenu(smarty, cmd::btnSmartyBuiltIn, tr("Built-in Functions"));
    // Captions of the built-in and custom functions are shown as they stand in the tables, without
    // tr(), unlike those of the rows above.
    for (const TInsertWrapText &row : SmartyBuiltInTexts())
        addWrapItem(builtIn, qPrintable(itemName(row.Handler)), QLatin1String(row.Caption),
                    QLatin1String(row.Handler));
    QMenu *custom = addInsertSubmenu(smarty, cmd::btnSmartyCustom, tr("Custom Functions"));
    for (const TInsertWrapText &row : SmartyCustomTexts())
        addWrapItem(custom, qPrintable(itemName(row.Handler)), QLatin1String(row.Caption),
                    QLatin1String(row.Handler));
    QMenu *variables =
        addInsertSubmenu(smarty, cmd::btnSmartyClassVariables, tr("Class Variables"));
    const QStringList &names = SmartyClassVariables();
    for (int i = 0; i < names.size(); ++i) {
        // The caption is also the text that the click inserts, so changing or translating it
        // changes what ends up in the document.
        QAction *item = TDeferredMenuItems::AddItem(variables, names.at(i));
        // Object names count from 1 while the list counts from 0: the first variable is
        // "btn_smarty_class_var_1". Reordering the list therefore moves the names to other
        // variables.
        item->setObjectName(QStringLiteral("btn_smarty_class_var_%1").arg(i + 1));
        FHost.Commands.Binder()->Bind(item, this, [this, item] { SmartyClassVariableClick(item); });
    }
    QMenu *methods = addInsertSubmenu(smarty, cmd::btnSmartyClassMethods, tr("Class Methods"));
    const QStringList &captions = SmartyClassMethods();
    for (int i = 0; i < captions.size(); ++i) {
        QAction *item = TDeferredMenuItems::AddItem(methods, captions.at(i));
        item->setObjectName(QStringLiteral("btn_smarty_class_met_%1").arg(i + 1));
        // The item itself is handed over, not its caption, so the handler reads the text as it is
        // at the click.
        FHost.Commands.Binder()->Bind(item, this, [this, item] { SmartyClassMethodClick(item); });
    }
}

bool TScriptStyleInsertCommands::RunWrap(const QString &handler)
{
    // Read on each call, since the tables for JavaScript and CSS build their text with it; the
    // Smarty tables take no indentation.
    const QString indent = FChannel->IndentText();
    const QList<TInsertWrapText> rows = JavaScriptTexts(indent) + CssTexts(indent) + SmartyTexts() +
                                        SmartyBuiltInTexts() + SmartyCustomTexts();
    // The tables are searched in the order they are joined and the first match wins, so a handler
    // name must be unique across all five or the later row is never reached.
    for (const TInsertWrapText &row : rows) {
        if (handler == QLatin1String(row.Handler)) {
            FChannel->WrapSelection(row.Before, row.After);
            return true;
        }
    }
    return false;
}

void TScriptStyleInsertCommands::SmartyClassVariableClick(const QAction *item)
{
    // The empty second part means that nothing is added after the selection.
    if (item)
        FChannel->WrapSelection(item->text(), QString());
}

void TScriptStyleInsertCommands::SmartyClassMethodClick(const QAction *item)
{
    TInsertWrapText wrap;
    // A caption that SmartyClassMethodText turns down inserts nothing, and "wrap" is read only
    // after it has succeeded.
    if (item && SmartyClassMethodText(item->text(), &wrap))
        FChannel->WrapSelection(wrap.Before, wrap.After);
}

void TScriptStyleInsertCommands::btnJavaScriptWindowOpenClick()
{
    // The template argument picks the dialog; this launcher and the ones below differ in nothing
    // else and share the channel and the main window.
    ShowInsertDialog<Tdlg_openwindow>(FChannel, FHost.Workbench.Window());
}

void TScriptStyleInsertCommands::btnCssImportClick()
{
    ShowInsertDialog<Tdlg_cssimport>(FChannel, FHost.Workbench.Window());
}

void TScriptStyleInsertCommands::btnCssImportRuleClick()
{
    ShowInsertDialog<Tdlg_cssimportrule>(FChannel, FHost.Workbench.Window());
}

void TScriptStyleInsertCommands::btnCssMediaRuleClick()
{
    ShowInsertDialog<Tdlg_cssmediarule>(FChannel, FHost.Workbench.Window());
}

void TScriptStyleInsertCommands::btnCssSelectorWizardSimpleClick()
{
    ShowInsertDialog<Tdlg_css_selector_simple>(FChannel, FHost.Workbench.Window());
}

void TScriptStyleInsertCommands::btnCssSelectorWizardClassClick()
{
    ShowInsertDialog<Tdlg_css_selector_class>(FChannel, FHost.Workbench.Window());
}

void TScriptStyleInsertCommands::btnCssSelectorWizardContextualClick()
{
    ShowInsertDialog<Tdlg_css_selector_contextual>(FChannel, FHost.Workbench.Window());
}

#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class TInsertionChannel;
struct THost;

// The JavaScript menu, the CSS menu and the PHP menu's "Smarty" submenu: script and style
// blocks, JavaScript calls, selectors and Smarty tags around the selection, and the launchers
// of the window.open, stylesheet and selector dialogs.
class TScriptStyleInsertCommands : public QObject
{
    Q_OBJECT

public:
    TScriptStyleInsertCommands(THost &host, TInsertionChannel *channel);

    // Fills the JavaScript and CSS menus and the Smarty submenu (the JavaScript menu's
    // "Statements" submenu belongs to the PHP commands).
    void CreateItems();

    // --- Handlers (tests call them too) ---
    // A wrap of the JavaScript, CSS or Smarty tables by handler name ("btnJavaScriptMsgAlertClick",
    // "btn_smarty_custom_func_19Click"); false for an unknown name.
    bool RunWrap(const QString &handler);
    // The item's caption at the time of the click before the selection.
    void SmartyClassVariableClick(const QAction *item);
    // The item's caption without "()" and "(" before, ")" after the selection.
    void SmartyClassMethodClick(const QAction *item);
    void btnJavaScriptWindowOpenClick();
    void btnCssImportClick();
    void btnCssImportRuleClick();
    void btnCssMediaRuleClick();
    void btnCssSelectorWizardSimpleClick();
    void btnCssSelectorWizardClassClick();
    void btnCssSelectorWizardContextualClick();

private:
    // Items before `before` (null: at the end).
    QAction *addWrapItem(QMenu *menu, const char *name, const QString &caption,
                         const QString &handler, QAction *before = nullptr);
    QAction *addItem(QMenu *menu, const char *name, const QString &caption,
                     void (TScriptStyleInsertCommands::*handler)(), QAction *before = nullptr);
    void createJavaScriptItems(QMenu *js);
    void createCssItems(QMenu *css);
    void createSmartyItems(QMenu *smarty);

    THost &FHost;
    TInsertionChannel *FChannel;
};

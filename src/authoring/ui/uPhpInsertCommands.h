#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QToolBar;
class TInsertionChannel;
struct THost;

// The PHP and phpDoc insert commands: PHP tags, control structures, class, function and
// variable skeletons, include and require, the $_SERVER keys, the documentation block and the
// phpDocumentor tags, in the PHP menu, the PHP toolbar's drop-downs and the JavaScript menu's
// Statements submenu.
class TPhpInsertCommands : public QObject
{
    Q_OBJECT

public:
    TPhpInsertCommands(THost &host, TInsertionChannel *channel);

    // Adds the items to the main window's PHP menu (and its phpDocumentor submenu), the PHP
    // toolbar and the JavaScript menu (made when the main window has none yet).
    void CreateItems();
    // The toolbar's insert items follow the document count, as the menus do.
    void UpdateCommandState(int documentCount);

    // --- Handlers (tests call them too) ---
    // A wrap of the tag, control structure, declaration or file tables by handler name
    // ("itemPHPCS_1Click"); false for an unknown name.
    bool RunWrap(const QString &handler);
    // Inserts $_SERVER["caption"] for the item's caption at the time of the click.
    void ServerVariableClick(const QAction *item);
    // The parameterised tag of a menu item: its caption and a blank before the selection.
    void PhpDocTagClick(const QAction *menuItem);
    // The fixed tags: "@" and the tag name.
    void PhpDocFixedTagClick(const QString &tag);
    // The documentation block around the selected lines.
    void TBXItem178Click();

private:
    // An item before `before` (null: at the end).
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const QString &handler, QAction *before = nullptr);
    QMenu *addToolbarDropDown(QToolBar *toolbar, const QString &name, const QString &caption);
    void createPhpMenuItems(QMenu *php);
    void createPhpDocMenu(QMenu *documentation);
    void createToolbarItems(QToolBar *toolbar);
    void createJavaScriptStatements();

    THost &FHost;
    TInsertionChannel *FChannel;
    // Toolbar items enabled only with a document open.
    QList<QPointer<QAction>> FDocumentItems;
};

#pragma once

#include "tools/uDbConnectionCode.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class QWidget;
class TDeferredPanel;
struct THost;

// The "Database Connections" panel: its list of connections with New, Edit, Remove and Export to
// XML, the connection code put around the active document's selection, and the phpMyAdmin page
// of the "Database Management" panel.
class TDatabasePanelCommands : public QObject
{
    Q_OBJECT

public:
    explicit TDatabasePanelCommands(THost &host);

    // Binds the main window's item of the "Database Management" panel. The panel's toolbar,
    // list and menus are made when its dock window is first seen or ListViewDB is called.
    void CreateCommands();

    // The list of connections (caption: name; then server, user name, password, database, port),
    // made with the panel on first use.
    QTreeWidget *ListViewDB();
    // Shows the connections read from "database.xml" in the list, once the list is made.
    void FillDatabaseList();

    QAction *btn_db_new = nullptr;
    QAction *btn_db_edit = nullptr;
    QAction *btn_db_code = nullptr;
    QAction *btn_db_remove = nullptr;
    QAction *TBXButton4 = nullptr;
    QMenu *PopupMenuPanelDB = nullptr;
    QMenu *popup_db = nullptr;
    // The dbx module of the next dbx code.
    QString DbxModule;

    void btn_db_newClick();
    void btn_db_editClick();
    void btn_db_removeClick();
    void ListViewDBDblClick();
    void ListViewDBChange();
    void popup_dbPopup();
    void btn_db_mysqlClick();
    void btn_db_postgreesqlClick();
    // The dbx items: the module is the caption of the matching item of the toolbar's menu.
    void btn_db_popup_code_dbxClick(int index);
    void actDBXExecute();
    void TBXButton4Click();
    void btn_phpmyadminClick();
    // Opens the phpMyAdmin address in the "Database Management" panel's browser; without an
    // address, says so and opens the preferences on the Integrations page.
    void actLoadDBExecute();

    // The address the "Database Management" panel's browser reached last (empty at start).
    // The panel's browser, made the first time it is needed (the panel's window is seen, or a
    // page is opened in it). Each finished navigation is remembered as the last address.
    QWidget *DatabaseBrowser(QWidget *panel);
    QString LastUrl() const { return FLastUrl; }
    void SetLastUrl(const QString &url) { FLastUrl = url; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the toolbar, the list with its pop-up menu, and shows the connections.
    void createPanel(QWidget *panel);
    QTreeWidget *newList(QWidget *parent);
    QMenu *newCodeMenu(const QString &title, QWidget *parent, QList<QAction *> *dbxItems);
    void insertCode(TDbCodeKind kind);
    // The selected connection's six fields, empty without one.
    QStringList selectedConnection() const;
    // Writes the list to "database.xml" in the user data folder; false (and said) on failure.
    bool saveList();

    THost &FHost;
    QString FLastUrl;
    // The panel goes with its dock window, which may be before this object at closing.
    QPointer<TDeferredPanel> FPanel;
    QPointer<QTreeWidget> FList;
    QPointer<QToolBar> FToolbar;
    QList<QAction *> FToolbarDbxItems;
    QList<QAction *> FPopupDbxItems;
    QAction *FPopupCode = nullptr;
};

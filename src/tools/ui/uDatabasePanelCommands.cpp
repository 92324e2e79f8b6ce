/*
 * Keeps a list of database connections in a dockable panel and inserts connection code for the
 * selected one into the active document. The panel is built on demand, and its list is filled from
 * the connections held in the session files. New, edit and remove change the tree first, after
 * which saveList copies the whole tree back to the session files and writes it to disk. The code
 * menus all end in insertCode, which reads the selected row. A separate dock window shows a
 * browser opened at the configured phpMyAdmin address.
 */
#include "tools/ui/uDatabasePanelCommands.h"

#include "shell/dlgConstants.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/uXmlLists.h"
#include "shell/ui/browser/uBrowserEngine.h"
#include "shell/ui/browser/uBrowserView.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/docking/uDockableForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/dlgDbEdit.h"
#include "tools/ui/preferences/dlgPreferences.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The fields of a connection, in this order: name, server, user name, password, database, port.
// Tree columns, saved lists and the edit dialog's result all share these positions, so a new field
// has to be added to each of them.
constexpr int kFieldCount = 6;

// Enter in the list edits the selected connection; the key goes no further.
class TListKeys : public QObject
{
public:
    // The list is the parent, so the filter is destroyed together with the list it watches.
    TListKeys(TDatabasePanelCommands *panel, QObject *parent) : QObject(parent), FPanel(panel) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Qt reports the main Enter key as Key_Return and the one on the number pad as
            // Key_Enter, so both are tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The edit button is enabled only while a connection is selected, so its state
                // stands in for a selection test here. The key is swallowed either way.
                if (FPanel->btn_db_edit->isEnabled())
                    FPanel->btn_db_editClick();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TDatabasePanelCommands *FPanel;
};

// Makes a row with exactly kFieldCount columns from a list of any length. A connection with four
// fields gets two empty ones at the end, and one with eight loses its last two, so later loops
// over the columns always find the same shape.
QTreeWidgetItem *newConnectionItem(const QStringList &connection)
{
    QStringList fields = connection.mid(0, kFieldCount);
    while (fields.size() < kFieldCount)
        fields.append(QString());
    return new QTreeWidgetItem(fields);
}

} // namespace

TDatabasePanelCommands::TDatabasePanelCommands(THost &host)
    : QObject(host.Workbench.Window()), FHost(host)
{
    // The callback only runs when the deferred panel makes its content. Until then the toolbar and
    // the list do not exist, which is why other methods test FList and FToolbar first.
    FPanel = new TDeferredPanel(FHost.Workbench.Window(),
                                QLatin1String(wnd::PanelContainerDatabaseConnections),
                                [this](QWidget *panel) { createPanel(panel); });
}

// Returns a list in every case, making the panel first if needed. Callers that change or save
// connections go through here, while selectedConnection looks at FList directly and so never
// causes a panel to be built.
QTreeWidget *TDatabasePanelCommands::ListViewDB()
{
    if (FPanel)
        FPanel->Ensure();
    if (!FList) {
        // The panel went with its dock window at closing: a list of its own, never shown.
        FList = newList(FHost.Workbench.Window());
        // FList has to be set before the fill, because FillDatabaseList returns at once without a
        // list.
        FList->hide();
        FillDatabaseList();
    }
    return FList;
}

QTreeWidget *TDatabasePanelCommands::newList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(wnd::ListViewDB);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMouseTracking(true);
    // Six labels also give the tree six columns, so this has to come before the columns are
    // hidden.
    list->setHeaderLabels(
        {tr("Name"), tr("Server"), tr("User name"), tr("Password"), tr("Database"), tr("Port")});
    // The names alone are shown; the other fields stay with their connection.
    list->setHeaderHidden(true);
    // Starts at 1 to leave the name visible. Hidden columns keep their text, so item->text(3)
    // still returns the password when the row is saved or edited.
    for (int column = 1; column < kFieldCount; ++column)
        list->setColumnHidden(column, true);
    return list;
}

void TDatabasePanelCommands::FillDatabaseList()
{
    // Until the panel is made, the connections read from "database.xml" wait in the session
    // files, where the panel takes them from when it is made.
    if (!FList)
        return;
    // Destroys the existing rows, so no item pointer or selection taken before a refill may be
    // used after it.
    FList->clear();
    QList<QTreeWidgetItem *> items;
    for (const QStringList &connection :
         std::as_const(FHost.Workbench.SessionFiles().DbConnections))
        items.append(newConnectionItem(connection));
    FList->addTopLevelItems(items);
    // At the end of createPanel this call also gives the buttons their first enabled state.
    ListViewDBChange();
}

// Builds one code menu and appends its DBX actions to the caller's list. It is called once for the
// toolbar and once for the context menu, since each needs its own actions.
QMenu *TDatabasePanelCommands::newCodeMenu(const QString &title, QWidget *parent,
                                           QList<QAction *> *dbxItems)
{
    TCommandBinder *binder = FHost.Commands.Binder();
    auto *menu = new QMenu(title, parent);
    binder->Bind(menu->addAction(tr("MySQL")), this, &TDatabasePanelCommands::btn_db_mysqlClick);
    binder->Bind(menu->addAction(tr("PostgreSQL")), this,
                 &TDatabasePanelCommands::btn_db_postgreesqlClick);
    menu->addSeparator();
    QMenu *dbx = menu->addMenu(QStringLiteral("DBX"));
    for (int i = 0; i < DbxModules().size(); ++i) {
        QAction *item = dbx->addAction(DbxModules().at(i));
        // The index is captured by value, so each action keeps its own number. Both menus are
        // built from the same module order, so index 2 means the third module in either.
        binder->Bind(item, this, [this, i] { btn_db_popup_code_dbxClick(i); });
        dbxItems->append(item);
    }
    return menu;
}

// Binds the one command that does not need the panel. The others are bound in createPanel, where
// their actions are made.
void TDatabasePanelCommands::CreateCommands()
{
    FHost.Commands.Binder()->On(cmd::btn_phpmyadmin, this,
                                &TDatabasePanelCommands::btn_phpmyadminClick);
}

// Builds the toolbar, then the list and its context menu, and fills the list last. The fill and
// the selection signal lead to ListViewDBChange, which uses the buttons without testing them, so
// the buttons must exist before either can happen.
void TDatabasePanelCommands::createPanel(QWidget *panel)
{
    TCommandBinder *binder = FHost.Commands.Binder();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FToolbar = new QToolBar(panel);
    FToolbar->setObjectName(QStringLiteral("ToolbarDB"));
    FToolbar->setIconSize(QSize(16, 16));
    // Adds a toolbar action whose text and tooltip are the same hint, and binds it to a member
    // function of this class.
    const auto button = [this, binder](const char *name, const QString &hint, auto handler) {
        QAction *item = FToolbar->addAction(hint);
        item->setObjectName(QLatin1String(name));
        item->setToolTip(hint);
        binder->Bind(item, this, handler);
        return item;
    };
    btn_db_new =
        button(cmd::btn_db_new, tr("New database..."), &TDatabasePanelCommands::btn_db_newClick);
    btn_db_edit =
        button(cmd::btn_db_edit, tr("Edit database..."), &TDatabasePanelCommands::btn_db_editClick);
    PopupMenuPanelDB =
        newCodeMenu(tr("Create database connection code"), FToolbar, &FToolbarDbxItems);
    PopupMenuPanelDB->setObjectName(QStringLiteral("PopupMenuPanelDB"));
    btn_db_code = PopupMenuPanelDB->menuAction();
    btn_db_code->setObjectName(QLatin1String(cmd::btn_db_code));
    btn_db_code->setToolTip(tr("Create database connection code"));
    FToolbar->addAction(btn_db_code);
    // The action only carries a menu and has no handler of its own, so a plain click on the button
    // must open the menu.
    if (auto *tool = qobject_cast<QToolButton *>(FToolbar->widgetForAction(btn_db_code)))
        tool->setPopupMode(QToolButton::InstantPopup);
    btn_db_remove =
        button(cmd::btn_db_remove, tr("Remove"), &TDatabasePanelCommands::btn_db_removeClick);
    FToolbar->addSeparator();
    TBXButton4 =
        button(cmd::TBXButton4, tr("Export to XML"), &TDatabasePanelCommands::TBXButton4Click);
    layout->addWidget(FToolbar);

    QTreeWidget *list = newList(panel);
    FList = list;
    layout->addWidget(list);

    popup_db = new QMenu(list);
    popup_db->setObjectName(QStringLiteral("popup_db"));
    binder->Bind(popup_db->addAction(tr("New...")), this, &TDatabasePanelCommands::btn_db_newClick);
    binder->Bind(popup_db->addAction(tr("Edit...")), this,
                 &TDatabasePanelCommands::btn_db_editClick);
    popup_db->addSeparator();
    QMenu *code = newCodeMenu(tr("Create database connection code"), popup_db, &FPopupDbxItems);
    // Kept because its enabled state follows btn_db_code each time the context menu opens.
    FPopupCode = popup_db->addMenu(code);
    popup_db->addSeparator();
    binder->Bind(popup_db->addAction(tr("Remove...")), this,
                 &TDatabasePanelCommands::btn_db_removeClick);
    connect(popup_db, &QMenu::aboutToShow, this, &TDatabasePanelCommands::popup_dbPopup);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the requested position is relative to the viewport, so the viewport and
    // not the list has to map it to the screen.
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &at) { popup_db->popup(list->viewport()->mapToGlobal(at)); });

    connect(list, &QTreeWidget::itemSelectionChanged, this,
            &TDatabasePanelCommands::ListViewDBChange);
    // Double clicks on a connection and beside the connections alike.
    list->viewport()->installEventFilter(this);
    // Key events reach the list itself while mouse events reach its viewport, hence two filters on
    // two objects.
    list->installEventFilter(new TListKeys(this, list));
    // The code needs an open document.
    connect(FHost.Workbench.Window()->findChild<QMdiArea *>(), &QMdiArea::subWindowActivated, this,
            &TDatabasePanelCommands::ListViewDBChange);
    FillDatabaseList();
}

// Returns all six fields of the selected row, or an empty list when there is no list or no
// selection. Callers use isEmpty to tell the two cases apart.
QStringList TDatabasePanelCommands::selectedConnection() const
{
    const QTreeWidgetItem *item = FList ? FList->selectedItems().value(0) : nullptr;
    QStringList connection;
    if (item)
        for (int i = 0; i < kFieldCount; ++i)
            connection.append(item->text(i));
    return connection;
}

// Reads every row back from the tree, so the tree must already hold the change. Returns false
// after showing the error when the file could not be written.
bool TDatabasePanelCommands::saveList()
{
    const QTreeWidget *list = ListViewDB();
    TItemList connections;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList fields;
        for (int column = 0; column < kFieldCount; ++column)
            fields.append(list->topLevelItem(i)->text(column));
        connections.append(fields);
    }
    // Set before the file is written, so the session keeps the current connections even if writing
    // fails, and a later refill of the list shows them.
    FHost.Workbench.SessionFiles().DbConnections = connections;
    QString error;
    if (SaveDbConnectionsXml(connections, FHost.Workbench.UserDataFolder(),
                             QString::fromLatin1(UserDataFile::Database), &error))
        return true;
    QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(), error);
    return false;
}

void TDatabasePanelCommands::btn_db_newClick()
{
    Tdlg_db_edit dialog(FHost.Workbench.Window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    ListViewDB()->addTopLevelItem(newConnectionItem(dialog.Connection()));
    saveList();
}

void TDatabasePanelCommands::btn_db_editClick()
{
    QTreeWidgetItem *item = ListViewDB()->selectedItems().value(0);
    if (!item)
        return;
    Tdlg_db_edit dialog(FHost.Workbench.Window());
    dialog.SetConnection(selectedConnection());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog must return at least six fields, because at() requires a valid index.
    const QStringList connection = dialog.Connection();
    for (int i = 0; i < kFieldCount; ++i)
        item->setText(i, connection.at(i));
    saveList();
}

// Deleting a tree item also takes it out of its tree, so after a Yes the save that follows writes
// the list without it.
void TDatabasePanelCommands::btn_db_removeClick()
{
    QTreeWidgetItem *item = ListViewDB()->selectedItems().value(0);
    if (!item)
        return;
    QApplication::beep();
    if (QMessageBox::question(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              TfrmConstants::Text(TMsg::lblDeleteItems),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        delete item;
    saveList();
}

// The selection decides between edit and new, not the place of the click.
void TDatabasePanelCommands::ListViewDBDblClick()
{
    if (!ListViewDB()->selectedItems().isEmpty())
        btn_db_editClick();
    else
        btn_db_newClick();
}

bool TDatabasePanelCommands::eventFilter(QObject *watched, QEvent *event)
{
    // FList is tested first because the panel, and the list with it, may be gone. Returning true
    // keeps the tree from handling the double click as well.
    if (event->type() == QEvent::MouseButtonDblClick && FList && watched == FList->viewport()) {
        ListViewDBDblClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TDatabasePanelCommands::ListViewDBChange()
{
    if (!FToolbar || !FList)
        return;
    const bool selected = FList && !FList->selectedItems().isEmpty();
    btn_db_edit->setEnabled(selected);
    btn_db_remove->setEnabled(selected);
    // Code needs both a connection to describe and a document to put it in.
    btn_db_code->setEnabled(selected && !FHost.Documents.Documents().isEmpty());
}

void TDatabasePanelCommands::popup_dbPopup()
{
    // Separators count as actions, so the entries are found by fixed positions 0, 1 and 5. Adding
    // or moving an entry in createPanel means changing these numbers too.
    const QList<QAction *> items = popup_db->actions();
    // New, Edit, separator, code, separator, Remove.
    items.at(0)->setEnabled(btn_db_new->isEnabled());
    items.at(1)->setEnabled(btn_db_edit->isEnabled());
    FPopupCode->setEnabled(btn_db_code->isEnabled());
    items.at(5)->setEnabled(btn_db_remove->isEnabled());
}

// Wraps the selection of the active document in the opening and closing code for the selected
// connection. It does nothing without a document, without a selected connection, or while the
// document shows its preview instead of the editor.
void TDatabasePanelCommands::insertCode(TDbCodeKind kind)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    IDocumentPreview *preview = window->DocumentPreview();
    if (preview && !preview->EditShown())
        return;
    const QStringList connection = selectedConnection();
    if (connection.isEmpty())
        return;
    const TDbConnectionCode code = DbConnectionCode(kind, connection, DbxModule);
    window->WrapSelection(code.Opening, code.Closing);
    window->setFocus();
    window->InitializeEditorCaret();
    // Comes last so that the keyboard focus ends in the editor and not on the window around it.
    window->EditMemo()->setFocus();
}

void TDatabasePanelCommands::btn_db_mysqlClick()
{
    insertCode(TDbCodeKind::MySql);
}

void TDatabasePanelCommands::btn_db_postgreesqlClick()
{
    insertCode(TDbCodeKind::PostgreSql);
}

void TDatabasePanelCommands::btn_db_popup_code_dbxClick(int index)
{
    // Both menus arrive here with an index, and the toolbar's actions serve to look up the name
    // for either. The name stays in DbxModule, so actDBXExecute can insert code for the last
    // chosen module again.
    if (QAction *item = FToolbarDbxItems.value(index))
        DbxModule = item->text();
    actDBXExecute();
}

void TDatabasePanelCommands::actDBXExecute()
{
    insertCode(TDbCodeKind::Dbx);
}

void TDatabasePanelCommands::TBXButton4Click()
{
    // Saves first so that the file on disk, which is what gets copied, matches the list. If saving
    // fails, saveList has already shown the error and nothing is exported.
    if (!saveList())
        return;
    QByteArray exported;
    const QString folder = FHost.Workbench.UserDataFolder();
    // The two strings are joined as they are, so the path separator must already be part of one of
    // them.
    if (!ReadBinaryFile(folder + QLatin1String(UserDataFile::Database), &exported))
        return;
    QString target;
    QFileDialog dialog(FHost.Workbench.Window());
    dialog.setObjectName(QStringLiteral("OpenDialog2"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("XML (*.xml)"));
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (dialog.exec() == QDialog::Accepted)
        target = dialog.selectedFiles().value(0);
    if (target.isEmpty())
        return;
    QString error;
    // The passwords stay scrambled, and the copy is the user's alone as the list is.
    if (!WriteBinaryFile(target, exported, &error, true))
        QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(), error);
}

void TDatabasePanelCommands::btn_phpmyadminClick()
{
    if (QDockWidget *dock = FHost.Workbench.DockableWindow(QLatin1String(wnd::frmDockDB_1))) {
        // Showing alone could leave the window behind other tabs, so it is raised as well.
        dock->show();
        dock->raise();
    }
}

QWidget *TDatabasePanelCommands::DatabaseBrowser(QWidget *panel)
{
    // The browser is made once per panel and found again by its object name. The name set below
    // must stay the same as the one searched for, or each call would add another browser.
    if (auto *browser = panel->findChild<QWidget *>(wnd::BrowserDB))
        return browser;
    TBrowserView *browser = BrowserEngine()->NewView(panel);
    // BrowserDBNavigateComplete2
    connect(browser, &TBrowserView::loadFinished, this,
            [this, browser] { FLastUrl = BrowserEngine()->Url(browser).toString(); });
    browser->setObjectName(wnd::BrowserDB);
    if (QLayout *layout = panel->layout())
        layout->addWidget(browser);
    return browser;
}

// Blanks the browser, then loads the address from the settings. With no address set, it warns and
// opens the preferences instead.
void TDatabasePanelCommands::actLoadDBExecute()
{
    // A window not seen yet (a tab behind others) gets its browser when it is: it opens the
    // configured address then.
    auto *dock = qobject_cast<TDockableForm *>(
        FHost.Workbench.DockableWindow(QLatin1String(wnd::frmDockDB_1)));
    QWidget *panel = FHost.Workbench.Window()->findChild<QWidget *>(wnd::PanelContainerDB);
    QWidget *browser =
        panel && (!dock || dock->ContentCreated()) ? DatabaseBrowser(panel) : nullptr;
    // Without a browser there is no page, so the last address seen is forgotten.
    if (!browser)
        FLastUrl.clear();
    // Done before the address is read, so that no earlier page stays visible when the setting is
    // empty.
    if (browser)
        BrowserEngine()->SetUrl(browser, QUrl(QStringLiteral("about:blank")));
    const QString address = FHost.Workbench.Settings().Text(QStringLiteral("edt_database.Text"));
    if (address.isEmpty()) {
        QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(),
                             tr("The phpMyAdmin could not found! ") + QStringLiteral("\r\n") +
                                 tr("In order to use the phpMyAdmin please configure your "
                                    "preferences."));
        // Set before the dialog is constructed, and added with |= so that flags already present
        // are kept.
        Tdlg_preferences::OpenAtFlags |=
            Tdlg_preferences::FlagOfPage(QStringLiteral("integration"));
        Tdlg_preferences dialog(FHost, FHost.Workbench.Window());
        dialog.exec();
        // An address entered in the dialog is not loaded by this call; the command has to run
        // again for that.
        return;
    }
    // fromUserInput accepts an address typed without a scheme and completes it.
    if (browser)
        BrowserEngine()->SetUrl(browser, QUrl::fromUserInput(address));
}

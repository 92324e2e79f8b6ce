/*
 * Connects the FTP browser panel to the rest of the main window: toolbar, pop-up and menu commands
 * come in here, are checked against the connection and the selection, and go on to the browser,
 * the shared client or the remote documents. Enabled states are kept by item name in one table, so
 * commands can be switched before their actions exist, and the File menu copies its states from
 * there. CreateCommands must run first, since it makes the client and the remote documents; the
 * browser follows when its panel is first needed. Transfers run as browser commands or as a
 * progress task, and their failures are gathered in a list that is shown afterwards.
 */
#include "workspace/ftp/ui/uMainFormFtpCommands.h"

#include "codeintel/ProjectFilter.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uOpenDocument.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uProjectService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "shell/ui/uGeneralUi.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpExtraFileData.h"
#include "workspace/ftp/FtpKeptCopies.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/ui/FtpListModel.h"
#include "workspace/ftp/ui/FtpListView.h"
#include "workspace/ftp/ui/FtpOptions.h"
#include "workspace/ftp/ui/FtpRemoteDocuments.h"
#include "workspace/ftp/ui/VisualFTP.h"
#include "workspace/ftp/ui/uFtpManagerDialog.h"
#include "workspace/ftp/ui/uFtpProgress.h"
#include "workspace/ftp/ui/uFtpUploadDir.h"
#include "workspace/ftp/ui/uPermissionDialog.h"
#include "workspace/projects/uProjects.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// FWasActive is computed from FSession, so FSession has to stay declared before it in the class:
// members are initialised in declaration order. Without a browser the session is null and the
// whole pause does nothing.
TMainFormFtpCommands::TKeepAlivePause::TKeepAlivePause(TMainFormFtpCommands *owner)
    : FSession(owner->FTPview ? owner->FTPview->Session() : nullptr),
      FWasActive(FSession && FSession->KeepAliveActive())
{
    if (FSession)
        FSession->StopKeepAlive();
}

TMainFormFtpCommands::TKeepAlivePause::~TKeepAlivePause()
{
    // A keep-alive that was off before the pause stays off. FSession is a guarded pointer, so it
    // reads as null here if the session was destroyed while the pause lasted.
    if (FSession && FWasActive)
        FSession->StartKeepAlive();
}

// Stores the host and makes nothing else. FFtp, FRemoteDocuments and FPanel stay null until
// CreateCommands, which is why several methods test them before use.
TMainFormFtpCommands::TMainFormFtpCommands(THost &host, QObject *parent)
    : QObject(parent), FHost(host)
{}

TMainFormFtpCommands::~TMainFormFtpCommands() = default;

void TMainFormFtpCommands::CreateCommands()
{
    // The temporary copies saves made on servers are kept account of in the user's data, so
    // that a later save removes those a run that ended mid-save left.
    TFtpKeptCopies::SetFile(FHost.Workbench.UserDataFolder() +
                            QStringLiteral("ftp temporary copies.txt"));
    // The dock window for FTP adopts this panel when the docks are made.
    FPanel = new TDeferredPanel(FHost.Workbench.Window(), QStringLiteral("PanelContainerFTP"),
                                [this](QWidget *panel) { createView(panel); });
    // Made ahead of the browser, so that Ftp() has a client to give at once; createView later
    // hands this same object to the browser.
    FFtp = std::make_shared<TFtpConnection>();

    FRemoteDocuments = new TFtpRemoteDocuments(this, FHost);

    TCommandBinder *binder = FHost.Commands.Binder();
    // The menu entries run the same handlers as the toolbar buttons, so a check belongs in the
    // handler to hold for both.
    binder->On(cmd::btn_menu_ftp_copy_file, this, &TMainFormFtpCommands::btn_ftp_copyClick);
    binder->On(cmd::btn_menu_ftp_upload_file, this,
               &TMainFormFtpCommands::btn_ftp_upload_fileClick);
    binder->On(cmd::btn_menu_ftp_upload_folder, this,
               &TMainFormFtpCommands::btn_ftp_upload_folderClick);
    binder->On(cmd::btn_menu_ftp_upload_project, this,
               &TMainFormFtpCommands::btn_ftp_upload_projectClick);
    binder->On(cmd::btn_open_from_ftp, this, &TMainFormFtpCommands::btn_open_from_ftpClick);
    binder->On(cmd::btn_tools_ftp, this, &TMainFormFtpCommands::btn_open_from_ftpClick);

    // The File menu is the menu that holds the "FTP" sub-menu of the upload items.
    for (QAction *item : binder->Items(cmd::btn_menu_ftp_copy_file)) {
        // Two steps up: from the item to the sub-menu holding it, then from that sub-menu's own
        // action to the menu holding it. An item without either holder is skipped and gets no
        // refresh on opening.
        const QMenu *submenu = TDeferredMenuItems::Holder(item);
        if (QMenu *file = submenu ? TDeferredMenuItems::Holder(submenu->menuAction()) : nullptr)
            connect(file, &QMenu::aboutToShow, this, &TMainFormFtpCommands::MenuItemFilePopup);
    }
    connect(&FHost.Commands, &ICommands::commandStateUpdated, this,
            &TMainFormFtpCommands::UpdateCommandState);
    // Counts the open documents and fills the state table for the first time; the toolbar does not
    // exist yet, so the actions pick these states up when they are made.
    UpdateCommandState(-1);
}

// Called back by the deferred panel made in CreateCommands. The order matters: the toolbar is made
// before it is put in the layout, the browser has its client and signal connections before Loaded,
// and the kept log lines are written last, when there is a logger to take them.
void TMainFormFtpCommands::createView(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolbar(panel);
    layout->addWidget(FtpToolbar);
    FTPview = new TBTVisualFTP(panel);
    FTPview->setObjectName(QStringLiteral("FTPview"));
    layout->addWidget(FTPview, 1);

    FTPview->SetFtp(FFtp);
    FTPview->SetFtpClientPrivileges(cpAllowDelete | cpAllowDownload | cpAllowNewFolder |
                                    cpAllowUpload | cpAllowRename);
    FTPview->SetFtpHistory({QStringLiteral("/")});
    FTPview->FtpOptionsBehaviour()->AutoVerifyFile = false;
    FTPview->FtpOptionsBehaviour()->ShowErrorDialog = true;
    FTPview->FtpOptionsBehaviour()->ShowPasswordDialog = true;
    FTPview->FtpOptionsView()->AutoWidth = true;
    FTPview->FtpOptionsView()->ShowLogWindow = true;
    FTPview->FtpOptionsView()->ShowRemoteDirectory = true;
    connect(FTPview, &TBTVisualFTP::OnChange, this, &TMainFormFtpCommands::FTPviewChange);
    connect(FTPview, &TBTVisualFTP::OnConnect, this, &TMainFormFtpCommands::FTPviewConnect);
    connect(FTPview, &TBTVisualFTP::OnDisconnect, this, &TMainFormFtpCommands::FTPviewDisconnect);
    // Starting or ending a command changes what is allowed even when the selection stays the same,
    // so the busy signal runs the same update.
    connect(FTPview, &TBTVisualFTP::OnBusyChange, this, &TMainFormFtpCommands::FTPviewChange);
    // Hands the browser's transfer progress to the running task's dialog, on the thread that
    // transfers.
    connect(
        FTPview, &TBTVisualFTP::OnFileProgress, this,
        [](qint64 position, qint64 maximum) {
            // Null while no progress task is running; the progress of an ordinary browser transfer
            // then passes by without effect here.
            if (TFtpProgressTask *task = CurrentFtpProgressTask()) {
                // A maximum of zero or less gives no usable range, so the task keeps the one it
                // had and just the position moves.
                if (maximum > 0)
                    task->SetMax(maximum);
                task->SetPosition(position);
            }
        },
        Qt::DirectConnection);
    // A double click or Enter on one file or on several opens them as Edit does.
    connect(FTPview, &TBTVisualFTP::OnEditFile, this, &TMainFormFtpCommands::btn_ftp_editClick);
    connect(FTPview, &TBTVisualFTP::OnEditRemoteFile, this,
            &TMainFormFtpCommands::btn_ftp_editClick);
    FTPview->Loaded();
    createPopupItems();

    // Errors logged before the browser existed are replayed in the order they came, then dropped.
    // From here on LogError finds FTPview set and writes straight to the logger.
    for (const QString &line : std::as_const(FPendingLog))
        FTPview->FtpLogger()->Error(line);
    FPendingLog.clear();
}

TBTVisualFTP *TMainFormFtpCommands::View()
{
    // Ensure has the panel build its content, which sets FTPview through createView. The result
    // can still be null when the panel or the browser has been destroyed, so callers must test it.
    if (FPanel)
        FPanel->Ensure();
    return FTPview;
}

QToolBar *TMainFormFtpCommands::Toolbar()
{
    if (FPanel)
        FPanel->Ensure();
    return FtpToolbar;
}

void TMainFormFtpCommands::LogError(const QString &text)
{
    if (FTPview)
        FTPview->FtpLogger()->Error(text);
    else
        FPendingLog.append(text);
}

void TMainFormFtpCommands::RefreshView()
{
    if (FTPview)
        FTPview->Refresh();
}

void TMainFormFtpCommands::createToolbar(QWidget *panel)
{
    FtpToolbar = new QToolBar(panel);
    FtpToolbar->setObjectName(QStringLiteral("tbFtp"));
    FtpToolbar->setIconSize(QSize(16, 16));
    FtpToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each row sets exactly one of the two member pointers: handler for a command this class
    // carries out, control for one that goes straight to the browser. The captions are marked for
    // translation here and translated by tr() in the loop.
    const struct
    {
        const char *name;
        const char *caption;
        const char *hint;
        void (TMainFormFtpCommands::*handler)();
        void (TBTVisualFTP::*control)();
    } items[] = {
        {cmd::btn_ftp_connect, QT_TR_NOOP("Connect"), QT_TR_NOOP("Connect to FTP"),
         &TMainFormFtpCommands::btn_ftp_connectClick, nullptr},
        {cmd::btn_ftp_disconnect, QT_TR_NOOP("Disconnect"), QT_TR_NOOP("Disconnect from FTP"),
         &TMainFormFtpCommands::btn_ftp_disconnectClick, nullptr},
        {cmd::btn_ftp_back, QT_TR_NOOP("Back"), QT_TR_NOOP("Go one level up"), nullptr,
         &TBTVisualFTP::GoBack},
        {cmd::btn_ftp_edit, QT_TR_NOOP("Edit"), QT_TR_NOOP("Remote editing"),
         &TMainFormFtpCommands::btn_ftp_editClick, nullptr},
        {cmd::btn_ftp_download, QT_TR_NOOP("Download"), QT_TR_NOOP("Download from FTP to local"),
         &TMainFormFtpCommands::btn_ftp_downloadClick, nullptr},
        {cmd::btn_ftp_upload, QT_TR_NOOP("Upload"), QT_TR_NOOP("Upload local file to FTP"),
         &TMainFormFtpCommands::btn_ftp_uploadClick, nullptr},
        {cmd::btn_ftp_copy, QT_TR_NOOP("Copy"), QT_TR_NOOP("Copy active file to FTP"),
         &TMainFormFtpCommands::btn_ftp_copyClick, nullptr},
        {cmd::btn_ftp_upload_file, QT_TR_NOOP("Upload File"),
         QT_TR_NOOP("Upload active file to FTP"), &TMainFormFtpCommands::btn_ftp_upload_fileClick,
         nullptr},
        {cmd::btn_ftp_upload_folder, QT_TR_NOOP("Upload Folder"),
         QT_TR_NOOP("Upload folder to FTP"), &TMainFormFtpCommands::btn_ftp_upload_folderClick,
         nullptr},
        {cmd::btn_ftp_upload_project, QT_TR_NOOP("Upload Project"),
         QT_TR_NOOP("Upload project to FTP"), &TMainFormFtpCommands::btn_ftp_upload_projectClick,
         nullptr},
        {cmd::btn_ftp_newfolder, QT_TR_NOOP("New Folder"), QT_TR_NOOP("Create a new folder"),
         nullptr, &TBTVisualFTP::NewFolder},
        {cmd::btn_ftp_permissions, QT_TR_NOOP("Permissions"), QT_TR_NOOP("Change permissions"),
         &TMainFormFtpCommands::btn_ftp_permissionsClick, nullptr},
        {cmd::btn_ftp_delete, QT_TR_NOOP("Delete"), QT_TR_NOOP("Delete select file or folder"),
         nullptr, &TBTVisualFTP::DeleteSelected},
        {cmd::btn_ftp_abort, QT_TR_NOOP("Abort"), QT_TR_NOOP("Abort"),
         &TMainFormFtpCommands::btn_ftp_abortClick, nullptr},
        {cmd::btn_ftp_rename, QT_TR_NOOP("Rename"), QT_TR_NOOP("Rename file or folder"), nullptr,
         &TBTVisualFTP::RenameSelected},
        {cmd::btn_ftp_refresh, QT_TR_NOOP("Refresh"), QT_TR_NOOP("Refresh"), nullptr,
         &TBTVisualFTP::Refresh},
    };
    for (const auto &item : items) {
        auto *action = new QAction(tr(item.caption), FtpToolbar);
        // The object name is the key: panelAction finds the action by it, and the state table uses
        // the same string.
        action->setObjectName(QLatin1String(item.name));
        action->setToolTip(tr(item.hint));
        action->setStatusTip(tr(item.hint));
        // Picks up a state recorded before the action was made. For a name with no record,
        // isEnabled gives the first state.
        action->setEnabled(isEnabled(item.name));
        FtpToolbar->addAction(action);
        // The member pointer is copied into the lambda, because the items table is gone once this
        // method returns while the action can be triggered much later.
        if (item.handler)
            FHost.Commands.Binder()->Bind(action, this, [this, h = item.handler] { (this->*h)(); });
        else
            FHost.Commands.Binder()->Bind(action, this, [this, c = item.control] {
                // Tested at the moment of the click: the toolbar is made before the browser, and
                // the browser may be destroyed first.
                if (FTPview)
                    (FTPview.data()->*c)();
            });
    }

    // The hidden "Options" sub-menu.
    auto *options = new QMenu(tr("Options"), FtpToolbar);
    // A menu appears in the toolbar as its menuAction, so the name goes on that action and not on
    // the menu itself.
    options->menuAction()->setObjectName(QLatin1String(cmd::btn_ftp_options));
    auto *download = options->addAction(tr("Download..."));
    download->setObjectName(QLatin1String(cmd::btn_ftp_options_download));
    auto *downloadOpen = options->addAction(tr("Download && Open Files..."));
    downloadOpen->setObjectName(QLatin1String(cmd::btn_ftp_options_download_open));
    auto *upload = options->addAction(tr("Upload..."));
    upload->setObjectName(QLatin1String(cmd::btn_ftp_options_upload));
    FHost.Commands.Binder()->Bind(download, this, &TMainFormFtpCommands::btn_ftp_downloadClick);
    FHost.Commands.Binder()->Bind(downloadOpen, this, [] {});
    FHost.Commands.Binder()->Bind(upload, this, [this] {
        QMessageBox::information(
            FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
            QStringLiteral("\r\n") +
                tr("Upload files/folders by drag and drop from either the integrated File "
                   "Browser, the Project Manager or the Windows File Manager."));
    });
    FtpToolbar->addAction(options->menuAction());
    options->menuAction()->setVisible(false);
}

void TMainFormFtpCommands::createPopupItems()
{
    QMenu *popup = FTPview->PopupMenu();
    // Everything is inserted before this action, which keeps the table's order: Create File,
    // separator, Edit File, Change Permission, separator, then the browser's own items. In an
    // empty menu it is null, and inserting before null appends, giving the same order.
    QAction *first = popup->actions().value(0);
    const struct
    {
        const char *name;
        const char *caption;
        void (TMainFormFtpCommands::*handler)();
        bool separatorAfter;
    } items[] = {
        {cmd::mFTPcreateFile, QT_TR_NOOP("Create File"), &TMainFormFtpCommands::mFTPcreateFileClick,
         true},
        {cmd::mFTPeditFile, QT_TR_NOOP("Edit File"), &TMainFormFtpCommands::btn_ftp_editClick,
         false},
        {cmd::mFTPchangePermission, QT_TR_NOOP("Change Permission"),
         &TMainFormFtpCommands::btn_ftp_permissionsClick, true},
    };
    // The panel's own items come first, each group closed by a separator; the browser's follow.
    for (const auto &item : items) {
        auto *action = new QAction(tr(item.caption), popup);
        action->setObjectName(QLatin1String(item.name));
        popup->insertAction(first, action);
        FHost.Commands.Binder()->Bind(action, this, [this, h = item.handler] { (this->*h)(); });
        if (item.separatorAfter)
            popup->insertSeparator(first);
    }
    connect(popup, &QMenu::aboutToShow, this, &TMainFormFtpCommands::popFtpConnectionPopup);
}

// Looks through the toolbar first and then the pop-up menu, and returns null while neither holds
// the name. Callers take null as "not made yet", not as an error.
QAction *TMainFormFtpCommands::panelAction(const char *name)
{
    if (FtpToolbar)
        for (QAction *action : FtpToolbar->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
    if (FTPview && FTPview->PopupMenu())
        for (QAction *action : FTPview->PopupMenu()->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
    return nullptr;
}

void TMainFormFtpCommands::setEnabled(const char *name, bool enabled)
{
    // Recorded even when no action is found, so the state outlives the wait for the controls.
    // Calling QAction::setEnabled directly would leave this table stale, and the File menu reads
    // its states from here.
    FItemEnabled.insert(QByteArray(name), enabled);
    if (QAction *action = panelAction(name))
        action->setEnabled(enabled);
}

bool TMainFormFtpCommands::isEnabled(const char *name) const
{
    // The second argument is the default for a name never recorded: true for the Connect button,
    // false for the others.
    return FItemEnabled.value(QByteArray(name), qstrcmp(name, cmd::btn_ftp_connect) == 0);
}

bool TMainFormFtpCommands::FtpConnected() const
{
    return FTPview && FTPview->Connected();
}

bool TMainFormFtpCommands::HasProject() const
{
    return FHost.Projects && FHost.Projects->HasProject();
}

QString TMainFormFtpCommands::FtpCurrentFolder() const
{
    // Examples: "/var/www" becomes "/var/www/", "/" stays as it is, and with no connection the
    // empty folder also gives "/". A result of "/" is therefore no proof of a connection.
    const QString dir = FtpConnected() ? FFtp->CurrentDir() : QString();
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

QList<TExtraFileData> TMainFormFtpCommands::SelectedEntries(bool withFolders) const
{
    QList<TExtraFileData> entries;
    if (!FTPview)
        return entries;
    for (const TExtraFileData &entry : FTPview->ListView()->SelectedEntriesButParent())
        if (withFolders || !entry.IsDirectory)
            entries.append(entry);
    return entries;
}

void TMainFormFtpCommands::ShowFtpPanel()
{
    if (QDockWidget *dock = FHost.Workbench.DockableWindow(QStringLiteral("frmDockFTP_1"))) {
        dock->show();
        dock->raise();
    }
}

// --- Connection ---------------------------------------------------------------------------------

void TMainFormFtpCommands::btn_ftp_connectClick()
{
    TFtpAccount account;
    {
        // The inner block destroys the manager dialog before any connecting starts; the chosen
        // account lives on in the variable outside it.
        Tdlg_ftp_overview manager(FHost.Workbench.UserDataFolder(), FHost.Workbench.Window());
        if (manager.exec() != QDialog::Accepted || !manager.SelectedAccount(&account))
            return;
    }
    // View() and not FTPview: connecting may be the first use of the panel, and this call builds
    // it.
    TBTVisualFTP *view = View();
    if (!view)
        return;
    // Another account: a command of the session running now (a transfer) is ended first, and
    // the session's settings change only once it has.
    if (view->Busy() || view->Connected())
        view->Disconnect();
    // The account is captured by value, since the lambda may run after this handler has returned.
    view->WhenIdle([this, account] { connectAccount(account); });
    view->Session()->StartKeepAlive();
    ShowFtpPanel();
}

void TMainFormFtpCommands::connectAccount(const TFtpAccount &account)
{
    // Asked for again because this may run some time after the click, when the panel could already
    // have been taken down.
    TBTVisualFTP *view = View();
    if (!view)
        return;
    // The client is shared by the browser, the uploads and the remote documents, so these fields
    // change the session for all of them. That is why the caller waits for the session to be idle
    // first.
    FFtpSiteName = account.Name;
    FFtp->Username = account.User;
    FFtp->Host = account.Host;
    FFtp->Password = account.Password;
    FFtp->Port = account.Port;
    view->SetFtpRemoteDir(account.RemoteDir);
    FFtp->Passive = account.Passive;
    bool started = false;
    try {
        started = view->Connect();
    } catch (const TFtpSettingsError &error) {
        QMessageBox::warning(FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
                             error.Message);
    }
    // Covers both ways of not starting, a false result and a settings error that was caught. A
    // successful connection is reported through OnConnect instead, which runs FTPviewConnect.
    if (!started)
        FTPviewDisconnect();
}

void TMainFormFtpCommands::btn_ftp_disconnectClick()
{
    if (FTPview) {
        FTPview->Disconnect();
        // Stopped along with the session, because the keep-alive connects a lost session again and
        // would otherwise undo the user's disconnect.
        FTPview->Session()->StopKeepAlive();
    }
    if (FFtp)
        FFtp->Disconnect();
    FTPviewDisconnect();
}

void TMainFormFtpCommands::FTPviewDisconnect()
{
    // Asks for the real state instead of assuming false. This method is also called directly,
    // after the Disconnect button and after a connect that did not start, and not just from the
    // browser's signal.
    const bool connected = FtpConnected();
    for (const char *name :
         {cmd::btn_ftp_disconnect, cmd::btn_ftp_edit, cmd::btn_ftp_download, cmd::btn_ftp_upload,
          cmd::btn_ftp_newfolder, cmd::btn_ftp_permissions, cmd::btn_ftp_delete, cmd::btn_ftp_back,
          cmd::btn_ftp_refresh, cmd::btn_ftp_abort, cmd::btn_ftp_rename, cmd::btn_ftp_upload_file,
          cmd::btn_ftp_upload_folder})
        setEnabled(name, connected);
    UpdateCommandState(-1);
    // What the selection and a command still winding up allow.
    FTPviewChange();
}

void TMainFormFtpCommands::DisconnectFtp()
{
    if (FtpConnected())
        btn_ftp_disconnectClick();
    // Not covered by the branch above when the session is already lost: the keep-alive may still
    // be running then and has to end as well.
    if (FTPview)
        FTPview->Session()->StopKeepAlive();
}

void TMainFormFtpCommands::tKeepFTPaliveTimer()
{
    // A NOOP while the session is idle; a lost session is connected again quietly.
    if (FTPview)
        FTPview->Session()->KeepAlive();
}

// --- Enabling -----------------------------------------------------------------------------------

void TMainFormFtpCommands::FTPviewConnect()
{
    const bool connected = FtpConnected();
    for (const char *name :
         {cmd::btn_ftp_disconnect, cmd::btn_ftp_abort, cmd::btn_ftp_upload, cmd::btn_ftp_newfolder,
          cmd::btn_ftp_refresh, cmd::btn_ftp_upload_file, cmd::btn_ftp_upload_folder})
        setEnabled(name, connected);
    setEnabled(cmd::btn_ftp_upload_project, HasProject());
    const bool documents = !FHost.Documents.Documents().isEmpty();
    // Narrows the value set in the loop above: with a connection but no open document there is
    // nothing to upload, so the item goes off again.
    setEnabled(cmd::btn_ftp_upload_file, documents && connected);
    setEnabled(cmd::btn_ftp_copy, documents && connected);
    // Comes last, so that the selection and a running command can switch off items the connection
    // alone had allowed.
    FTPviewChange();
}

void TMainFormFtpCommands::FTPviewChange()
{
    if (!FTPview)
        return;
    // Runs on every change of the browser's selection and after every listing.
    const bool connected = FtpConnected();
    const bool busy = FTPview->Busy();
    // The state for starting something new: connected and with no command running. While a
    // transfer runs, ready is false but Abort and Disconnect stay available.
    const bool ready = connected && !busy;
    // Every command can be ended, a quiet reconnect too.
    setEnabled(cmd::btn_ftp_abort, connected || busy);
    setEnabled(cmd::btn_ftp_disconnect, connected || busy);
    // The browser's own actions first: they read the selection for both.
    FTPview->ActionListUpdate();
    const TFtpListView &list = *FTPview->ListView();
    const bool selected = ready && list.HasSelection;
    // ".." is one row: anything else selected beside it is an entry.
    const bool entrySelected = selected && (list.NoParentSelected || !list.SingleSelection);
    setEnabled(cmd::btn_ftp_edit, selected);
    setEnabled(cmd::btn_ftp_download, entrySelected);
    setEnabled(cmd::btn_ftp_permissions, entrySelected);
    setEnabled(cmd::btn_ftp_upload, ready);
    setEnabled(cmd::btn_ftp_upload_folder, ready);
    setEnabled(cmd::btn_ftp_newfolder, ready);
    setEnabled(cmd::btn_ftp_upload_file, connected && !FHost.Documents.Documents().isEmpty());
    // The items the browser's own actions decide.
    setEnabled(cmd::btn_ftp_back, FTPview->ActionBack()->isEnabled());
    setEnabled(cmd::btn_ftp_delete, FTPview->ActionDelete()->isEnabled());
    setEnabled(cmd::btn_ftp_refresh, FTPview->ActionRefresh()->isEnabled());
    setEnabled(cmd::btn_ftp_rename, FTPview->ActionRename()->isEnabled());
}

void TMainFormFtpCommands::popFtpConnectionPopup()
{
    // Any selected row counts here, ".." too. For a lone ".." the permissions handler finds no
    // entry and returns without a dialog.
    const bool selected = FTPview && FTPview->ListView()->selectionModel()->hasSelection();
    setEnabled(cmd::mFTPcreateFile, FtpConnected());
    setEnabled(cmd::mFTPeditFile, selected);
    setEnabled(cmd::mFTPchangePermission, selected);
}

void TMainFormFtpCommands::UpdateCommandState(int count)
{
    // A negative count means "count them here"; zero or more is taken as given. So -1 with two
    // documents open gives n = 2, while 0 switches "Upload File" off without asking.
    const int n = count < 0 ? int(FHost.Documents.Documents().size()) : count;
    const bool connected = FtpConnected();
    if (n == 0) {
        setEnabled(cmd::btn_ftp_upload_file, false);
    } else {
        setEnabled(cmd::btn_ftp_upload_file, connected);
        setEnabled(cmd::btn_ftp_copy, connected);
    }
    // The File menu's items are copies, so they are brought up to date after the states they copy.
    MenuItemFilePopup();
}

void TMainFormFtpCommands::ProjectChanged()
{
    setEnabled(cmd::btn_ftp_upload_project, FtpConnected() && HasProject());
    MenuItemFilePopup();
}

void TMainFormFtpCommands::MenuItemFilePopup()
{
    const struct
    {
        const char *item;
        const char *panel;
    } pairs[] = {{cmd::btn_menu_ftp_copy_file, cmd::btn_ftp_copy},
                 {cmd::btn_menu_ftp_upload_file, cmd::btn_ftp_upload_file},
                 {cmd::btn_menu_ftp_upload_folder, cmd::btn_ftp_upload_folder},
                 {cmd::btn_menu_ftp_upload_project, cmd::btn_ftp_upload_project}};
    // Reads the recorded states and not the toolbar's actions, so the menu is right even before
    // the toolbar has been made.
    for (const auto &pair : pairs)
        FHost.Commands.SetItemEnabled(pair.item, isEnabled(pair.panel));
}

// --- Commands -----------------------------------------------------------------------------------

void TMainFormFtpCommands::btn_ftp_editClick()
{
    if (!FtpConnected())
        return;
    // A copy a save left is no document: it is said so and left out, the rest is opened.
    TFtpListView *list = FTPview->ListView();
    // Taken before the leftovers are deselected, since its size is compared below. With three
    // entries and one leftover, 1 differs from 3 and the other two are opened; with three
    // leftovers out of three the method ends after the message.
    const QList<TExtraFileData> selected = list->SelectedEntriesButParent();
    QStringList notes;
    for (const TExtraFileData &entry : selected)
        if (const QString note = TFtpListModel::LeftoverNote(entry); !note.isEmpty())
            notes.append(note);
    if (!notes.isEmpty()) {
        // EditRemoteFiles is given no list, so taking the leftovers out of the browser's selection
        // is what keeps them from being opened.
        list->DeselectSaveLeftovers();
        FTPview->ShowError(notes.join(u'\n'));
        if (notes.size() == selected.size())
            return;
    }
    FRemoteDocuments->EditRemoteFiles();
}

void TMainFormFtpCommands::btn_ftp_downloadClick()
{
    if (!FTPview)
        return;
    // ".." is never downloaded: beside a single file, the file alone is.
    const QList<TExtraFileData> selected = FTPview->ListView()->SelectedEntriesButParent();
    if (selected.isEmpty())
        return;
    // One file alone goes through OpenSelected; a folder, or several entries of either kind, goes
    // through DownloadSelectedFolders.
    if (selected.size() == 1 && !selected.first().IsDirectory)
        FTPview->OpenSelected();
    else
        FTPview->DownloadSelectedFolders();
}

void TMainFormFtpCommands::btn_ftp_uploadClick()
{
    if (!FtpConnected())
        return;
    const QStringList filters = DocumentDialogFilters(FHost.Workbench.Settings());
    QFileDialog dialog(FHost.Workbench.Window(), tr("Open"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    // value() gives an empty string instead of failing when the list has fewer than 14 filters.
    dialog.selectNameFilter(filters.value(13));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Declared outside the loop, so one answer variable serves all the chosen files instead of
    // starting afresh at Yes for each.
    int answer = QMessageBox::Yes;
    QStringList kept;
    for (const QString &path : dialog.selectedFiles())
        if (FTPview->ConfirmOverwrite(path, answer))
            kept.append(path);
    uploadLocalFiles(kept);
}

void TMainFormFtpCommands::btn_ftp_copyClick()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    // The document needs a local file on disk: a remote document, or one never saved, is passed
    // over. The path is what gets uploaded, so edits not yet saved are not part of it.
    if (!window || window->File().FIsRemote || !QFileInfo(window->File().FFileName).isFile() ||
        !FtpConnected())
        return;
    int answer = QMessageBox::Yes;
    QStringList kept;
    if (FTPview->ConfirmOverwrite(window->File().FFileName, answer))
        kept.append(window->File().FFileName);
    uploadLocalFiles(kept);
}

void TMainFormFtpCommands::uploadLocalFiles(const QStringList &paths)
{
    if (!FTPview)
        return;
    // Reached when each file was declined at the overwrite question: nothing is sent, but the
    // folder is still listed again.
    if (paths.isEmpty()) {
        FTPview->Refresh();
        return;
    }
    if (FTPview->Busy()) {
        FTPview->Session()->TellBusy();
        return;
    }
    const std::shared_ptr<TFtpConnection> client = FFtp;
    // Shared by the two lambdas below: the first fills the list while transferring, the second
    // reads it afterwards. It is held by shared pointer because both may outlive this call.
    auto failures = std::make_shared<QStringList>();
    const QPointer<TBTVisualFTP> view = FTPview;
    FTPview->RunCommand(
        TBTVisualFTP::TState::Transferring,
        [client, paths, failures] {
            for (const QString &path : paths) {
                // The remote name has no folder part, so the file lands in the session's current
                // folder: "/home/me/a.php" is sent as "a.php".
                if (!client->Upload(path, QFileInfo(path).fileName()))
                    failures->append(FtpFormat(
                        FtpText(QT_TRANSLATE_NOOP("visualftp", "Could not upload \"%0:s\": %1:s")),
                        {path, client->LastError()}));
                // A plain refusal does not end the loop, an abort or a lost connection does. Of
                // three files, a refused second one is noted and the third is still tried; if the
                // connection drops at the second, the third is not.
                if (client->LastAborted() || !client->Connected())
                    break;
            }
        },
        [view, failures] {
            // A refusal or a lost connection is logged and shown with its reason.
            for (const QString &text : std::as_const(*failures))
                view->ShowError(text);
            view->Refresh();
        });
}

void TMainFormFtpCommands::btn_ftp_upload_fileClick()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || !FtpConnected())
        return;
    bool ok = false;
    const QString name =
        QInputDialog::getText(FHost.Workbench.Window(), TfrmConstants::Text(TMsg::lblFtpUpload),
                              TfrmConstants::Text(TMsg::lblFtpNewFile2), QLineEdit::Normal,
                              window->GetDocumentDisplayName(), &ok);
    // ok tells a cancelled dialog apart from an accepted one; the text alone could not. The window
    // was fetched before the dialog, so the document that was active at the click is the one
    // uploaded.
    if (ok)
        FRemoteDocuments->UploadActiveFileToFtp(name, window);
}

void TMainFormFtpCommands::mFTPcreateFileClick()
{
    if (!FtpConnected())
        return;
    bool ok = false;
    const QString name =
        QInputDialog::getText(FHost.Workbench.Window(), TfrmConstants::Text(TMsg::lblFtpNewFile1),
                              TfrmConstants::Text(TMsg::lblFtpNewFile2), QLineEdit::Normal,
                              QStringLiteral("untitled.php"), &ok);
    if (ok)
        FRemoteDocuments->CreateRemoteFile(name);
}

void TMainFormFtpCommands::btn_ftp_upload_folderClick()
{
    if (!FtpConnected())
        return;
    QString folder;
    if (!BrowseForFolder(FHost.Workbench.Window(), TfrmConstants::Text(TMsg::lblFtpUploadSelectDir),
                         QString(), folder, false, false))
        return;
    // The remote folder is read after the folder dialog closes, so it is the session's folder at
    // that moment.
    UploadDirectoryToFtp(folder, FFtp->CurrentDir());
}

void TMainFormFtpCommands::btn_ftp_upload_projectClick()
{
    if (!HasProject() || !FtpConnected())
        return;
    UploadDirectoryToFtp(FHost.Projects->Project().RootFolder(), FFtp->CurrentDir());
}

// Shared by the folder and project commands. A running command makes it tell the user and give up,
// while a session that is merely not idle makes it wait and call itself again, which repeats the
// checks in case the connection has gone meanwhile.
void TMainFormFtpCommands::UploadDirectoryToFtp(const QString &localFolder,
                                                const QString &remoteFolder)
{
    if (!FFtp || !FFtp->Connected() || localFolder.isEmpty())
        return;
    if (FTPview && FTPview->Busy()) {
        FTPview->Session()->TellBusy();
        return;
    }
    // A keep-alive is waited for.
    if (FTPview && FTPview->State() != TBTVisualFTP::TState::Idle) {
        FTPview->WhenIdle(
            [this, localFolder, remoteFolder] { UploadDirectoryToFtp(localFolder, remoteFolder); });
        return;
    }
    bool done = false;
    std::shared_ptr<QStringList> failures;
    {
        TKeepAlivePause pause(this);
        // Null without a project service; the task has to cope with having no filter.
        TProjectFilterClass *filter = FHost.Projects ? &FHost.Projects->ProjectFilter() : nullptr;
        auto *task = new TFtpUploadDirTask(FFtp, remoteFolder, localFolder, filter);
        // Taken before the task runs, because the task must not be touched once RunProgressTask
        // has returned.
        failures = task->Failures;
        done = RunProgressTask(task);
    }
    if (!FTPview)
        return;
    // Back in the folder the upload went to, then its listing; every file that did not go up
    // is told, in the log and in one message.
    FTPview->TellFailures(*failures, !done);
    const std::shared_ptr<TFtpConnection> client = FFtp;
    const QPointer<TBTVisualFTP> view = FTPview;
    // The session may not be idle yet, and the upload may have ended by losing it, so the browser
    // and its connection are tested again when this runs. Going back to the folder comes first as
    // a command, and the listing follows when that is finished.
    FTPview->WhenIdle([view, client, remoteFolder] {
        if (view && view->Connected())
            view->RunCommand(
                TBTVisualFTP::TState::Working,
                [client, remoteFolder] { client->SendChangeDir(remoteFolder); },
                [view] { view->Refresh(); });
    });
}

void TMainFormFtpCommands::btn_ftp_permissionsClick()
{
    if (!FTPview || !FtpConnected())
        return;
    const QList<TExtraFileData> selected = FTPview->ListView()->SelectedEntriesButParent();
    if (selected.isEmpty())
        return;
    // Drops the leading type letter: "drwxr-xr-x" becomes "rwxr-xr-x", nine characters. An entry
    // without such a text, an empty one for example, fails the size test and no dialog opens. With
    // several entries selected, the first one fills the dialog.
    const QString nine = selected.first().Permissions.mid(1);
    if (nine.size() != 9)
        return;
    TPermissionDialog dialog(FHost.Workbench.Window());
    dialog.SetPermissions(nine);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FRemoteDocuments->ChangeRemotePermissions(QString::number(dialog.Mode()));
}

void TMainFormFtpCommands::btn_ftp_abortClick()
{
    // Needs no browser: a transfer on the client is told to stop even when the panel was never
    // made or is already gone.
    if (FFtp)
        FFtp->AbortTransfer();
    if (FTPview)
        FTPview->Ftp()->Abort();
}

void TMainFormFtpCommands::btn_open_from_ftpClick()
{
    // Shown before the connection is tested, so the panel is in view even if the user then cancels
    // the FTP Manager.
    ShowFtpPanel();
    if (!FtpConnected())
        btn_ftp_connectClick();
}

bool TMainFormFtpCommands::OpenFtpUrl(const QString &name)
{
    // The callee works on a copy of its own, so the caller's name stays unchanged. Before
    // CreateCommands there are no remote documents and the answer is false.
    QString url = name;
    return FRemoteDocuments && FRemoteDocuments->OpenFtpUrl(url);
}

IFtpService::TRemoteSave TMainFormFtpCommands::SaveRemoteDocument(TDocumentWindow *window,
                                                                  const QByteArray &bytes)
{
    // Made with the commands; a window cannot save before the main window has them.
    if (!FRemoteDocuments)
        return TRemoteSave::Failed;
    return FRemoteDocuments->SaveRemoteDocument(window, bytes);
}

#pragma once

#include "shell/ui/host/uFtpService.h"
#include "workspace/ftp/uFtpClient.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QToolBar;
class TBTVisualFTP;
class TDeferredPanel;
struct TExtraFileData;
class TFtpConnection;
class TFtpRemoteDocuments;
class TFtpSessionController;
struct THost;

// The main window's FTP panel: the browser with its toolbar and pop-up items, the FTP entries of
// the File and Tools menus, the connection through the FTP Manager, the enabling of the panel's
// commands and the progress hand-over to a running transfer task.
//
// The browser and its toolbar are made when the FTP dock window is first seen or a command needs
// them (View, Toolbar). Until then the client, the remote documents, the commands' enabled state
// and the lines for the browser's log live here, and go to the controls when they are made.
class TMainFormFtpCommands : public QObject, public IFtpService
{
    Q_OBJECT

public:
    TMainFormFtpCommands(THost &host, QObject *parent);
    ~TMainFormFtpCommands() override;

    // Makes the panel (its controls come later), its commands and the timer once the main
    // window's menus exist.
    void CreateCommands();

    // The browser, in the FTP dock's panel "PanelContainerFTP", made with the panel's controls
    // on first use; null once the dock windows took it down with them.
    TBTVisualFTP *View();
    // The browser's toolbar, in the same panel, made with the browser.
    QToolBar *Toolbar();
    // The browser's client.
    std::shared_ptr<TFtpConnection> Ftp() const { return FFtp; }
    // The account last connected through the FTP Manager.
    QString FtpSiteName() const { return FFtpSiteName; }
    TFtpRemoteDocuments *RemoteDocuments() const { return FRemoteDocuments; }

    // A line at error level in the browser's log; kept until the browser is made.
    void LogError(const QString &text);
    // Lists the browser's folder again, when the browser is made.
    void RefreshView();

    bool FtpConnected() const;
    // The browser's folder, with a trailing "/".
    QString FtpCurrentFolder() const;
    // The browser's selected entries (no ".."), in list order; folders only when asked for.
    QList<TExtraFileData> SelectedEntries(bool withFolders) const;

    // Panel commands.
    void btn_ftp_connectClick();
    void btn_ftp_disconnectClick();
    void btn_ftp_editClick();
    void btn_ftp_downloadClick();
    void btn_ftp_uploadClick();
    void btn_ftp_copyClick();
    void btn_ftp_upload_fileClick();
    void btn_ftp_upload_folderClick();
    void btn_ftp_upload_projectClick();
    void btn_ftp_permissionsClick();
    void btn_ftp_abortClick();
    void mFTPcreateFileClick();
    void btn_open_from_ftpClick();
    // Uploads a local folder tree into a remote folder under the folder progress window.
    void UploadDirectoryToFtp(const QString &localFolder, const QString &remoteFolder);

    // The keep-alive's tick: a NOOP while the session is idle.
    void tKeepFTPaliveTimer();
    // The browser connected: the commands follow the connection.
    void FTPviewConnect();
    void FTPviewChange();
    // The browser disconnected (also when a lost session could not be connected again): the
    // commands follow the connection.
    void FTPviewDisconnect();
    void popFtpConnectionPopup();
    // Documents were opened or closed (count -1: count them).
    void UpdateCommandState(int count);
    // The File menu opens: its four upload items copy the panel's.
    void MenuItemFilePopup();
    // A project was loaded or unloaded: "Upload Project" follows.
    void ProjectChanged() override;
    bool OpenFtpUrl(const QString &name) override;
    TRemoteSave SaveRemoteDocument(TDocumentWindow *window, const QByteArray &bytes) override;
    // At closing: disconnects a connected browser.
    void DisconnectFtp();

    // Switches the keep-alive off while a routine talks to a server, and back on when it ends,
    // however it ends.
    class TKeepAlivePause
    {
    public:
        explicit TKeepAlivePause(TMainFormFtpCommands *owner);
        ~TKeepAlivePause();

    private:
        QPointer<TFtpSessionController> FSession;
        bool FWasActive;
    };

    // Shows the FTP dock window.
    void ShowFtpPanel();

private:
    // Makes the toolbar and the browser in the panel.
    void createView(QWidget *panel);
    QAction *panelAction(const char *name);
    void createToolbar(QWidget *panel);
    void createPopupItems();
    // Records an item's enabled state and gives it to the item when it is made.
    void setEnabled(const char *name, bool enabled);
    bool isEnabled(const char *name) const;
    bool HasProject() const;
    // Sends local files into the current remote folder under their own names, then lists it;
    // each refusal or a lost connection is logged and shown with its reason.
    void uploadLocalFiles(const QStringList &paths);
    // Connects the panel to an account row of the FTP Manager.
    void connectAccount(const TFtpAccount &account);

    THost &FHost;
    std::shared_ptr<TFtpConnection> FFtp;
    QString FFtpSiteName;
    TFtpRemoteDocuments *FRemoteDocuments = nullptr;
    QPointer<TDeferredPanel> FPanel;
    QPointer<TBTVisualFTP> FTPview;
    QPointer<QToolBar> FtpToolbar;
    // The enabled state of the toolbar's and the pop-up's items by name; an item not named is
    // in its first state (only "Connect" enabled).
    QHash<QByteArray, bool> FItemEnabled;
    // Error lines logged before the browser was made.
    QStringList FPendingLog;
};

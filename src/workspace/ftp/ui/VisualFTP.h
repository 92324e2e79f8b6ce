#pragma once

#include "workspace/ftp/FtpBatchProcessing.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpInterfaces.h"
#include "workspace/ftp/FtpSimpleLogger.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

class QAction;
class QMenu;
class QSplitter;
class TCenterPanel;
class TDirectoryPanel;
class TFtpListView;
class TLogPanel;
class TOptionsBehaviour;
class TOptionsView;
class TProgressIndicator;
class TFtpFileUploader;
class TFtpFileDownloader;
class TFtpFileDeleter;
class TFtpFileCollector;
class QTreeWidgetItem;

// What the FTP client may be asked to do through the browser.
enum TFtpPrivilege
{
    cpAllowDelete = 1,
    cpAllowDownload = 2,
    cpAllowNewFolder = 4,
    cpAllowUpload = 8,
    cpAllowRename = 16,
    cpSwitchTransferType = 32
};

// A missing setting of the browser (no client, no host, no user name, no password).
class TFtpSettingsError : public std::runtime_error
{
public:
    explicit TFtpSettingsError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message)
    {}
    QString Message;
};

// The remote file browser: a directory bar, the remote list, a splitter and the log, driving the
// FTP engine against the client its host assigns. Its commands are actions in the list's popup
// menu; their enabled state is recomputed whenever the selection, the busy state or the
// connection changes.
class TBTVisualFTP : public QWidget
{
    Q_OBJECT

public:
    explicit TBTVisualFTP(QWidget *parent = nullptr);
    ~TBTVisualFTP() override;

    // --- properties
    std::shared_ptr<TFtpConnection> Ftp() const { return FFtp; }
    void SetFtp(std::shared_ptr<TFtpConnection> client);
    int FtpClientPrivileges = 0;
    QStringList FtpHistory() const;
    void SetFtpHistory(const QStringList &history);
    TLogger *FtpLogger = nullptr;
    TOptionsBehaviour *FtpOptionsBehaviour = nullptr;
    TOptionsView *FtpOptionsView = nullptr;
    QString FtpRemoteDir;
    QString FtpVersion() const { return QStringLiteral("2.0"); }
    bool Busy() const { return FBusy; }

    // --- events
    std::function<void(QObject *sender)> OnChange;
    std::function<void(QObject *sender)> OnConnect;
    std::function<void(QObject *sender)> OnDisconnect;
    std::function<void(QObject *sender)> OnDownloadComplete;
    std::function<void(QObject *sender)> OnUploadComplete;
    TFtpProgressEvent OnFileProgress;
    TFtpProgressEvent OnFilesProgress;
    std::function<void(QObject *sender, const QString &remoteFileName, QString &localFileName)>
        OnGetLocalFile;
    std::function<void(QObject *sender, QTreeWidgetItem *node)> OnEditRemoteFile;
    // The host's "Edit File" command, run by a double click on a single file.
    std::function<void()> OnEditFile;

    // --- engine
    std::shared_ptr<IFtpConnection> Connection() const { return FFtp; }
    std::shared_ptr<TFtpFileDownloader> Downloader;
    std::shared_ptr<TFtpFileUploader> Uploader;
    std::shared_ptr<TFtpFileDeleter> Deleter;
    std::shared_ptr<TProgressIndicator> FileProgress;
    std::shared_ptr<TProgressIndicator> FilesProgress;

    // --- parts
    TDirectoryPanel *DirectoryPanel;
    TCenterPanel *CenterPanel;
    QSplitter *Splitter;
    TLogPanel *LogPanel;
    TFtpListView *ListView;
    QMenu *PopupMenu = nullptr;
    QMenu *OrderMenu = nullptr;
    QMenu *ViewMenu = nullptr;
    QMenu *TransferTypeMenu = nullptr;
    QAction *ActionOpen;
    QAction *ActionDownload;
    QAction *ActionDelete;
    QAction *ActionRename;
    QAction *ActionNewFolder;
    QAction *ActionRefresh;
    QAction *ActionBack;
    QAction *TransferAscii = nullptr;
    QAction *TransferBinary = nullptr;
    // Images for the seven actions, in their order; set before Loaded.
    QList<QIcon> ActionImages;

    // Wires the client, the popup menu and the actions once the host has set the properties;
    // raises TFtpSettingsError without a client or with too few action images.
    void Loaded();

    virtual bool Connect();
    virtual bool Connected() const;
    virtual void Disconnect();

    // Lists the server's working directory.
    void Refresh();
    // After the session was lost (closed by the server, or by an aborted transfer): disconnects
    // the browser and connects it again into the folder it showed, without error boxes, once
    // until a listing succeeds again; after that the browser stays disconnected and tells why.
    // Waits while a command runs; nothing when the session is fine.
    void RecoverSession();
    void ChangeDirectory(const QString &dir);
    void GoBack();
    // Stores local files and folders (one path per line) in the working directory.
    void UploadFiles(const QString &names);
    // Recomputes the actions' enabled state and captions.
    void ActionListUpdate();

    // --- commands
    // Enters the selected folder or downloads the selected file to a local path the host names.
    void OpenSelected();
    // A double click or Enter on the list.
    void ListDblClick();
    // Downloads the selected folders and files into a chosen local folder.
    void DownloadSelectedFolders();
    // Deletes the selected entries with everything below them after one question.
    void DeleteSelected();
    // Starts editing the selected entry's name in place.
    void RenameSelected();
    bool RenameItem(const QString &oldName, const QString &newName);
    void NewFolder();
    bool CreateFolder(const QString &name);
    // Uploads dropped paths after asking about those already listed.
    void DropFiles(const QStringList &paths);
    // Whether a local file may go up under its own name: true when no entry has that name or
    // the answer (Yes, No, Cancel, No to all, Yes to all, as QMessageBox buttons) allows it.
    bool ConfirmOverwrite(const QString &localName, int &answer);
    int AskOverwrite(const QString &localName);
    // The list's entry of that name (letter case ignored), or null.
    bool IsListed(const QString &name) const;

    bool CanDelete() const { return FtpClientPrivileges & cpAllowDelete; }
    bool CanDownload() const { return FtpClientPrivileges & cpAllowDownload; }
    bool CanNewFolder() const { return FtpClientPrivileges & cpAllowNewFolder; }
    bool CanUpload() const { return FtpClientPrivileges & cpAllowUpload; }
    bool CanRename() const { return FtpClientPrivileges & cpAllowRename; }

    // The control's own helpers: a confirmation of a formatted text, an error logged and shown.
    bool Confirm(const QString &pattern, const QStringList &args);
    void ShowError(const QString &message);
    // Failed transfers of one command: each line logged as an error, then all of them shown in
    // one message, unless the one failure is a transfer the user stopped (aborted).
    void TellFailures(const QStringList &failures, bool aborted);
    // Listed names a command leaves out, as they are no plain names (ListedNameFault), and
    // entries its walk left out: one log line each from the pattern (name, reason) and one
    // message with them all. Nothing when there are none.
    void TellRefused(const char *pattern, const QStringList &names,
                     const QList<TFtpFileCollector::TRefused> &found = {});
    void LogTransferProgress(const TTransferProgressInfo &info);

    // Work events of the client.
    void WorkBegin(TWorkMode mode, qint64 workCountMax);
    void Work(TWorkMode mode, qint64 workCount);
    void WorkEnd(TWorkMode mode);

    void SetTransferType(TFtpTransferType type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetBusy(bool value);
    // Walks the selection for Download or Delete; false, after telling why, when the walk
    // failed or was aborted, and the command then ends.
    bool CollectSelection(TFtpFileCollector &collector, const QString &dirNames,
                          const QString &fileNames);
    void BeginListing();
    // Ends a listing; with a failure (the reason) it is not told as completed.
    void EndListing(const QString &failure = QString());
    void ClearView();
    void UpdateColumns();
    void ListChange();
    void DirectoryKeyUp(int key);
    void LogLine(QObject *sender, TLogLevel level, const QString &message);
    void DefaultGetLocalFile(QObject *sender, const QString &remoteFileName,
                             QString &localFileName);
    // Where downloads go unless the user chooses otherwise: the folder the last one went to, at
    // first the current folder.
    QString DownloadFolder() const;
    void ListEdited(QTreeWidgetItem *item, int column);
    bool FRenaming = false;
    // The folder of the last listing.
    QString FShownDir;
    bool FRecovering = false;
    // Quiet reconnects since the last listing that succeeded.
    int FQuietReconnects = 0;
    // Why the last listing failed.
    QString FLastFailure;

    std::shared_ptr<TFtpConnection> FFtp;
    bool FBusy = false;
    bool FDestroying = false;
    bool FLoaded = false;
};

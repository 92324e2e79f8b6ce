#pragma once

#include "workspace/ftp/FtpConnection.h"

#include <QIcon>
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;
class TFtpListView;

// The FTP browser's own commands as actions, and the list's popup menu that offers them with the
// list's view and order menus and the transfer type. The actions start disabled; Update gives
// them the enabled state and captions the list's selection and the session allow.
class TFtpBrowserActions : public QObject
{
    Q_OBJECT

public:
    explicit TFtpBrowserActions(QWidget *owner);

    QAction *Open() const { return FOpen; }
    QAction *Download() const { return FDownload; }
    QAction *Delete() const { return FDelete; }
    QAction *Rename() const { return FRename; }
    QAction *NewFolder() const { return FNewFolder; }
    QAction *Refresh() const { return FRefresh; }
    QAction *Back() const { return FBack; }
    QMenu *Popup() const { return FPopup; }
    QMenu *TransferTypeMenu() const { return FTransferTypeMenu; }
    QAction *TransferAscii() const { return FTransferAscii; }

    // Fills the popup menu; the transfer type is offered only when it may be switched.
    void BuildPopup(TFtpListView *list, bool switchTransferType);
    // Gives the seven actions their images, in their order; raises TFtpSettingsError, naming the
    // owner, with fewer than seven.
    void SetImages(const QList<QIcon> &images, const QString &ownerName);
    // The enabled state and captions: `ready` is a connected, idle session; `privileges` the
    // browser's (TFtpPrivilege); `belowRoot` whether the shown folder has a parent.
    void Update(const TFtpListView &list, bool ready, int privileges, bool belowRoot);
    // Checks the item of the transfer type.
    void ShowTransferType(TFtpTransferType type);

signals:
    void transferTypeChosen(TFtpTransferType type);

private:
    QAction *FOpen;
    QAction *FDownload;
    QAction *FDelete;
    QAction *FRename;
    QAction *FNewFolder;
    QAction *FRefresh;
    QAction *FBack;
    QMenu *FPopup = nullptr;
    QMenu *FOrderMenu = nullptr;
    QMenu *FViewMenu = nullptr;
    QMenu *FTransferTypeMenu = nullptr;
    QAction *FTransferAscii = nullptr;
    QAction *FTransferBinary = nullptr;
};

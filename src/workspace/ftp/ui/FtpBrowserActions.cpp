/*
 * Creates the browser's commands as actions, arranges them in one popup with the menus the list
 * supplies, and sets their captions and enabled state from values the caller passes in. It carries
 * out no command itself: whoever uses an action connects to it, and a chosen transfer type leaves
 * as the transferTypeChosen signal. The actions exist from construction but the menus only after
 * BuildPopup, so Update and ShowTransferType test the menu pointers and can be called before it.
 */
#include "workspace/ftp/ui/FtpBrowserActions.h"

#include "workspace/ftp/FtpSessionController.h"
#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/ui/FtpListView.h"
#include "workspace/ftp/ui/VisualFTP.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

QAction *newBrowserAction(QObject *owner, const char *name, const QString &caption,
                          const char *hint)
{
    // The caption is used as given, while the hint is looked up below; callers therefore pass the
    // hint as a marked literal, not as text that went through FtpText.
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(FtpText(hint));
    action->setStatusTip(FtpText(hint));
    action->setEnabled(false);
    return action;
}

} // namespace

TFtpBrowserActions::TFtpBrowserActions(QWidget *owner) : QObject(owner)
{
    // The caption is a placeholder until the first Update sets "Open" or "Get File".
    FOpen =
        newBrowserAction(owner, "ActionOpen", QStringLiteral("(runtime)"),
                         QT_TRANSLATE_NOOP("visualftp", "Open folder / download selected file"));
    FDownload = newBrowserAction(owner, "ActionDownload",
                                 FtpText(QT_TRANSLATE_NOOP("visualftp", "Download")),
                                 QT_TRANSLATE_NOOP("visualftp", "Download the selected folder"));
    FDelete =
        newBrowserAction(owner, "ActionDelete", FtpText(QT_TRANSLATE_NOOP("visualftp", "Delete")),
                         QT_TRANSLATE_NOOP("visualftp", "Delete the selected file or folder"));
    FRename =
        newBrowserAction(owner, "ActionRename", FtpText(QT_TRANSLATE_NOOP("visualftp", "Rename")),
                         QT_TRANSLATE_NOOP("visualftp", "Rename the selected object"));
    FNewFolder = newBrowserAction(
        owner, "ActionNewFolder", FtpText(QT_TRANSLATE_NOOP("visualftp", "New folder")),
        QT_TRANSLATE_NOOP("visualftp", "Create a new folder on the FTP server"));
    FRefresh =
        newBrowserAction(owner, "ActionRefresh", FtpText(QT_TRANSLATE_NOOP("visualftp", "Refresh")),
                         QT_TRANSLATE_NOOP("visualftp", "Refresh the display"));
    FBack = newBrowserAction(owner, "ActionBack", FtpText(QT_TRANSLATE_NOOP("visualftp", "Back")),
                             QT_TRANSLATE_NOOP("visualftp", "Back to the parent folder"));
}

void TFtpBrowserActions::BuildPopup(TFtpListView *list, bool switchTransferType)
{
    // The constructor passes its widget on as the QObject parent, so the cast holds as long as
    // this object is not given a parent of another kind.
    auto *owner = static_cast<QWidget *>(parent());
    if (!FPopup)
        FPopup = new QMenu(owner);
    // Entries are appended in the order they are shown, so this is to run once for each object.
    FPopup->addAction(FOpen);
    FPopup->addSeparator();
    FPopup->addAction(FDownload);
    FPopup->addAction(FDelete);
    FPopup->addAction(FRename);
    FPopup->addAction(FNewFolder);
    FViewMenu = list->CreateViewMenu(FPopup);
    FViewMenu->menuAction()->setToolTip(
        FtpText(QT_TRANSLATE_NOOP("visualftp", "Change view style")));
    FPopup->addMenu(FViewMenu);
    FPopup->addSeparator();
    FOrderMenu = list->CreateOrderMenu(FPopup);
    FOrderMenu->menuAction()->setToolTip(FtpText(QT_TRANSLATE_NOOP("visualftp", "Change order")));
    FPopup->addMenu(FOrderMenu);
    FPopup->addSeparator();
    FTransferTypeMenu = new QMenu(FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer type")), FPopup);
    // An action group is exclusive by default: checking one type unchecks the other, so the code
    // that follows and ShowTransferType need to check only one.
    auto *types = new QActionGroup(FTransferTypeMenu);
    FTransferAscii = FTransferTypeMenu->addAction(QStringLiteral("ASCII"));
    FTransferBinary = FTransferTypeMenu->addAction(QStringLiteral("Binary"));
    for (QAction *action : {FTransferAscii, FTransferBinary}) {
        action->setCheckable(true);
        types->addAction(action);
    }
    FTransferBinary->setChecked(true);
    // triggered comes from the user's choice and not from setChecked, so the initial check above
    // and ShowTransferType do not send transferTypeChosen back to the session.
    connect(FTransferAscii, &QAction::triggered, this,
            [this] { emit transferTypeChosen(TFtpTransferType::ftASCII); });
    connect(FTransferBinary, &QAction::triggered, this,
            [this] { emit transferTypeChosen(TFtpTransferType::ftBinary); });
    FPopup->addMenu(FTransferTypeMenu);
    // The menu is hidden rather than left out, so its actions exist and can be checked even when
    // the type may not be switched.
    FTransferTypeMenu->menuAction()->setVisible(switchTransferType);
    FPopup->addAction(FRefresh);
    FPopup->addSeparator();
    FPopup->addAction(FBack);
}

void TFtpBrowserActions::SetImages(const QList<QIcon> &images, const QString &ownerName)
{
    if (images.isEmpty())
        return;
    // Tested before the first icon is set, so a list that is too short changes nothing. An empty
    // list returned above and keeps the present icons.
    if (images.size() < 7)
        throw TFtpSettingsError(ownerName + QStringLiteral(": FtpOptionsView.ActionImages needs ") +
                                QStringLiteral("at least 7 images."));
    // This order is the contract for the image list: image 0 goes to Open and image 6 to Back.
    // Images after the seventh are ignored.
    const QList<QAction *> actions = {FOpen,      FDownload, FDelete, FRename,
                                      FNewFolder, FRefresh,  FBack};
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setIcon(images.at(i));
}

void TFtpBrowserActions::Update(const TFtpListView &list, bool ready, int privileges,
                                bool belowRoot)
{
    // privileges is a set of bits, and each command below tests its own.
    const bool download = privileges & cpAllowDownload;
    FOpen->setText(list.SingleFolder ? FtpText(QT_TRANSLATE_NOOP("visualftp", "Open"))
                                     : FtpText(QT_TRANSLATE_NOOP("visualftp", "Get File")));
    if (FViewMenu)
        FViewMenu->setEnabled(ready);
    if (FOrderMenu)
        FOrderMenu->setEnabled(ready);
    // Opening a folder needs no download privilege, but fetching a file does: without that bit a
    // single selected folder leaves the action enabled and a single file disables it.
    FOpen->setEnabled(ready && (list.SingleFolder || (list.SingleFile && download)));
    FDownload->setEnabled(ready && download && list.HasSelection && list.OnlyFolders);
    // Delete takes any selection that leaves out the parent entry, whereas Rename below needs
    // exactly one item that is not the parent.
    FDelete->setEnabled(ready && (privileges & cpAllowDelete) && list.HasSelection &&
                        list.NoParentSelected);
    FRename->setEnabled(ready && (privileges & cpAllowRename) && list.SingleNotParent);
    FNewFolder->setEnabled(ready && (privileges & cpAllowNewFolder));
    FRefresh->setEnabled(ready);
    FBack->setEnabled(ready && belowRoot);
}

void TFtpBrowserActions::ShowTransferType(TFtpTransferType type)
{
    // BuildPopup sets both transfer actions together, so testing one covers the other; before it
    // has run there is nothing to check.
    if (FTransferAscii)
        (type == TFtpTransferType::ftASCII ? FTransferAscii : FTransferBinary)->setChecked(true);
}

// The main window's update check: started quietly while the settings are applied when they ask
// for it, or by Help > Check for New Version.

#include "shell/dlgConstants.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/mainform/uWebUpdate.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

// Creates the checker on first use and returns the same one afterwards. Connecting its signals
// only at creation keeps repeated checks from showing a message several times. The window is its
// parent and deletes it.
TWebUpdate *TMainForm::WebUpdate()
{
    if (FWebUpdate)
        return FWebUpdate;
    FWebUpdate = new TWebUpdate(QCoreApplication::applicationVersion(), this);
    FWebUpdate->setObjectName(QStringLiteral("WebUpdate"));
    // This answer is shown after a quiet check too; Quiet only silences the handler for no update.
    connect(FWebUpdate, &TWebUpdate::UpdateAvailable, this, [this](const QString &newVersion) {
        const QString text = tr("You are using version ") + FWebUpdate->OwnVersion() +
                             tr(", but version ") + newVersion + tr(" is available! ") +
                             QStringLiteral("\n\n") +
                             tr("Do you wish to download this new version?");
        if (QMessageBox::information(this, windowTitle(), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebSiteAddress)));
    });
    connect(FWebUpdate, &TWebUpdate::NoUpdateFound, this, [this] {
        // Quiet is read when the answer arrives, not when the check was started.
        if (FWebUpdate->Quiet)
            return;
        QMessageBox::information(this, windowTitle(),
                                 TfrmConstants::Text(TMsg::lblCheckNewVersion1) + QLatin1Char(' ') +
                                     FWebUpdate->OwnVersion() + QLatin1Char(' ') +
                                     TfrmConstants::Text(TMsg::lblCheckNewVersion2));
    });
    return FWebUpdate;
}

void TMainForm::CheckForUpdate(bool quiet)
{
    TWebUpdate *update = WebUpdate();
    // Quiet is set before Check so that the handler sees the right value whenever the signal
    // comes.
    update->Quiet = quiet;
    update->Check();
}

void TMainForm::CreateUpdateCommands()
{
    // The menu item must already exist below the window under this name; without it nothing is
    // bound.
    if (QAction *item = findChild<QAction *>(cmd::MenuItemHelpNewVersion))
        Binder()->Bind(item, this, &TMainForm::MenuItemHelpNewVersionClick);
}

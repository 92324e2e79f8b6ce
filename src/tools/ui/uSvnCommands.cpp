/*
 * Hands the SVN menu's items to one function, SvnExecute, which checks the active document, picks
 * its file or the folder from SvnFolder, looks up the client program and starts it detached.
 * CreateCommands has to run once the menu items exist, because it fills FItems, the list
 * btnSVNPopup goes through each time an SVN menu is about to open. The preferences are asked anew
 * for each command, so nothing about the program or the folder is kept between two commands.
 */
#include "tools/ui/uSvnCommands.h"

#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uProjectService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uExternalToolCommands.h"
#include "workspace/projects/uProjects.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>

namespace {

// An empty folder stays empty rather than becoming "/", which would name the root of the file
// system. "/www/site" gives "/www/site/", and "/www/site/" comes back unchanged.
QString asFolder(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

TSvnCommands::TSvnCommands(THost &host)
    : QObject(host.Workbench.Window()), FHost(host), FSettings(host.Workbench.Settings())
{}

void TSvnCommands::CreateCommands()
{
    const struct
    {
        const char *item;
        void (TSvnCommands::*handler)();
    } commands[] = {
        {cmd::btn_svn_add, &TSvnCommands::aSvnAddExecute},
        {cmd::btn_svn_commit, &TSvnCommands::aSvnCommitExecute},
        {cmd::btn_svn_commitfile, &TSvnCommands::aSvnCommitFileExecute},
        {cmd::btn_svn_update, &TSvnCommands::aSvnUpdateExecute},
        {cmd::btn_svn_updatefile, &TSvnCommands::aSvnUpdateFileExecute},
        {cmd::btn_svn_merge, &TSvnCommands::aSvnDiffExecute},
        {cmd::btn_svn_revert, &TSvnCommands::aSvnRevertExecute},
    };
    // Each row's items are both bound and remembered in FItems; an item bound elsewhere would not
    // follow btnSVNPopup.
    for (const auto &row : commands) {
        FHost.Commands.Binder()->On(row.item, this, row.handler);
        FItems += FHost.Commands.Binder()->Items(row.item);
    }
    for (QAction *svn : FHost.Commands.Binder()->Items(cmd::btnSVN)) {
        if (QMenu *menu = svn->menu())
            connect(menu, &QMenu::aboutToShow, this, &TSvnCommands::btnSVNPopup);
    }
}

void TSvnCommands::btnSVNPopup()
{
    const bool documents = !FHost.Documents.Documents().isEmpty();
    for (QAction *item : std::as_const(FItems))
        item->setEnabled(documents);
}

QStringList TSvnCommands::SvnArguments(const QString &command, const QString &path)
{
    return {QStringLiteral("/command:") + command, QStringLiteral("/path:") + path,
            QStringLiteral("/notempfile"), QStringLiteral("/closeonend")};
}

// The radio buttons are asked in a fixed order and the first one checked decides. The document's
// folder is considered only while a document is open.
QString TSvnCommands::SvnFolder() const
{
    const TSettingsStore &settings = FSettings;
    const TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (window && settings.Checked(QStringLiteral("rbSvnFile.Checked"))) {
        const QString file = window->File().FFileName;
        // The cut keeps the slash: "/www/a.php" has its last one at 4, so left(5) gives "/www/".
        // Without a slash lastIndexOf gives -1 and the result is empty.
        return file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
    }
    const IProjectService *projects = FHost.Projects;
    if (settings.Checked(QStringLiteral("rbSvnProjectRoot.Checked")))
        return projects && projects->HasProject() ? asFolder(projects->Project().RootFolder())
                                                  : QString();
    if (settings.Checked(QStringLiteral("rbSvnProjectBrowser.Checked")))
        return projects ? asFolder(projects->ProjectBrowserRoot()) : QString();
    if (settings.Checked(QStringLiteral("rbSvnFileBrowser.Checked")))
        return projects ? asFolder(projects->FileBrowserRoot()) : QString();
    return QString();
}

// Does nothing without an active document, even for the folder commands, whose folder may lie
// elsewhere. The client is started only when the document is a local file on disk.
void TSvnCommands::SvnExecute(const QString &command, bool onFolder)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    const QString path = onFolder ? SvnFolder() : window->File().FFileName;
    if (window->File().FIsRemote || !QFileInfo(window->File().FFileName).isFile()) {
        QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              TfrmConstants::Text(TMsg::lblFileNotSavedSVN), QMessageBox::Ok);
        // Saving is offered here, but the command ends either way; it has to be chosen again
        // afterwards.
        window->actSave();
        return;
    }
    const QString program =
        TExternalToolCommands::ProgramPath(FSettings.Text(QStringLiteral("edtSvnPath.Text")));
    if (program.isEmpty()) {
        QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              TfrmConstants::Text(TMsg::lblTortoiseNotFound), QMessageBox::Ok);
        return;
    }
    // Whether it started is not reported, as with any program handed a document.
    QProcess::startDetached(program, SvnArguments(command, path));
}

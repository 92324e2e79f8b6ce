#include "tools/ui/uSvnCommands.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uExternalToolCommands.h"
#include "workspace/projects/ui/uFileBrowserPanel.h"
#include "workspace/projects/ui/uFolderBrowser.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/projects/ui/uProjectPanel.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>

namespace {

QString asFolder(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

TSvnCommands::TSvnCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm), FSettings(mainForm->Settings())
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
    for (const auto &row : commands) {
        FMainForm->Binder()->On(row.item, this, row.handler);
        FItems += FMainForm->Binder()->Items(row.item);
    }
    for (QAction *svn : FMainForm->Binder()->Items(cmd::btnSVN)) {
        if (QMenu *menu = svn->menu())
            connect(menu, &QMenu::aboutToShow, this, &TSvnCommands::btnSVNPopup);
    }
}

void TSvnCommands::btnSVNPopup()
{
    const bool documents = !FMainForm->Documents().isEmpty();
    for (QAction *item : std::as_const(FItems))
        item->setEnabled(documents);
}

QStringList TSvnCommands::SvnArguments(const QString &command, const QString &path)
{
    return {QStringLiteral("/command:") + command, QStringLiteral("/path:") + path,
            QStringLiteral("/notempfile"), QStringLiteral("/closeonend")};
}

QString TSvnCommands::SvnFolder() const
{
    const TSettingsStore &settings = FSettings;
    const TMainChildForm *window = FMainForm->ActiveDocument();
    if (window && settings.Checked(QStringLiteral("rbSvnFile.Checked"))) {
        const QString file = window->File().FFileName;
        return file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
    }
    if (settings.Checked(QStringLiteral("rbSvnProjectRoot.Checked"))) {
        const TMainFormProjectCommands *projects = FMainForm->ProjectCommands();
        return projects && projects->HasProject() ? asFolder(projects->Project().RootFolder())
                                                  : QString();
    }
    if (settings.Checked(QStringLiteral("rbSvnProjectBrowser.Checked"))) {
        const TMainFormProjectCommands *projects = FMainForm->ProjectCommands();
        const TFolderBrowser *browser =
            projects && projects->Panel ? projects->Panel->FolderBrowser() : nullptr;
        return browser ? asFolder(browser->RootPath()) : QString();
    }
    if (settings.Checked(QStringLiteral("rbSvnFileBrowser.Checked"))) {
        const TMainFormWorkspaceCommands *workspace = FMainForm->WorkspaceCommands();
        const TFolderBrowser *browser =
            workspace && workspace->FileBrowser ? workspace->FileBrowser->FolderBrowser() : nullptr;
        return browser ? asFolder(browser->RootPath()) : QString();
    }
    return QString();
}

void TSvnCommands::SvnExecute(const QString &command, bool onFolder)
{
    TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window)
        return;
    const QString path = onFolder ? SvnFolder() : window->File().FFileName;
    if (window->File().FIsRemote || !QFileInfo(window->File().FFileName).isFile()) {
        QMessageBox::critical(FMainForm, FMainForm->windowTitle(),
                              TfrmConstants::Text(TMsg::lblFileNotSavedSVN), QMessageBox::Ok);
        window->actSave();
        return;
    }
    const QString program =
        TExternalToolCommands::ProgramPath(FSettings.Text(QStringLiteral("edtSvnPath.Text")));
    if (program.isEmpty()) {
        QMessageBox::critical(FMainForm, FMainForm->windowTitle(),
                              TfrmConstants::Text(TMsg::lblTortoiseNotFound), QMessageBox::Ok);
        return;
    }
    // Whether it started is not reported, as with any program handed a document.
    QProcess::startDetached(program, SvnArguments(command, path));
}

/*
 * Runs the external programs and helper windows behind Tools menu items and keeps that menu's
 * state current. CreateCommands connects the items to their handlers and must run before any of
 * them respond. The program handlers pass a settings key to startConfiguredProgram, which resolves
 * it through ProgramPath and either launches the program or sends the user to the preferences.
 * Settings are read anew on each click and each opening of the menu, so changes there apply
 * without reconnecting anything.
 */
#include "tools/ui/uExternalToolCommands.h"

#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/dlgApplication.h"
#include "tools/ui/uMainFormToolCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

QString TExternalToolCommands::ProgramPath(const QString &setting)
{
    // "meld" has no slash, so it becomes the full path found on the PATH, or an empty string.
    // "tools/diff" has one, so it is tested relative to the working directory and returned as
    // written; a folder of that name gives an empty string.
    if (setting.isEmpty())
        return QString();
    if (!setting.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(setting);
    return QFileInfo(setting).isFile() ? setting : QString();
}

// The main window is the QObject parent, so it deletes this object.
TExternalToolCommands::TExternalToolCommands(THost &host)
    : QObject(host.Workbench.Window()), FHost(host), FSettings(host.Workbench.Settings())
{}

void TExternalToolCommands::CreateCommands()
{
    TCommandBinder *binder = FHost.Commands.Binder();
    binder->On(cmd::btn_application_manager, this,
               &TExternalToolCommands::btn_application_managerClick);
    binder->On(cmd::btn_ftp, this, &TExternalToolCommands::btn_ftpClick);
    binder->On(cmd::btn_phpini, this, &TExternalToolCommands::btn_phpiniClick);
    binder->On(cmd::btn_textdiff, this, &TExternalToolCommands::btn_textdiffClick);
    // The popup handler is connected only if the Tools item exists and carries a menu.
    if (QAction *tools = FHost.Commands.Item(cmd::MenuItemTools); tools && tools->menu())
        connect(tools->menu(), &QMenu::aboutToShow, this, &TExternalToolCommands::Menu_ToolsPopup);
}

void TExternalToolCommands::btn_application_managerClick()
{
    Tdlg_application dialog(FHost.Workbench.Window(), FHost.Workbench.UserDataFolder());
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument()) {
        const QString path = window->File().FFileName;
        // A document with no file on disk passes an empty name, so the dialog gets only paths that
        // exist.
        dialog.ActiveFile = QFileInfo(path).isFile() ? path : QString();
    }
    dialog.exec();
}

void TExternalToolCommands::startConfiguredProgram(const char *setting, const QString &missing)
{
    const QString program = ProgramPath(FSettings.Text(QLatin1String(setting)));
    if (!program.isEmpty()) {
        // The whole setting is taken as the program and the argument list is empty, so "meld -n"
        // would be looked up as one name, not split. The program runs detached and the editor does
        // not wait for it.
        QProcess::startDetached(program, {});
        return;
    }
    QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(), missing,
                          QMessageBox::Ok);
    FHost.Tools->ShowPreferences(QStringLiteral("integration"));
}

void TExternalToolCommands::btn_ftpClick()
{
    startConfiguredProgram("edt_ftp.Text",
                           tr("The external FTP-client coud not found!") + QStringLiteral("\r\n") +
                               tr("In order to execute the external FTP-client you must specify "
                                  "it under the preferences."));
}

void TExternalToolCommands::btn_textdiffClick()
{
    // Started on its own: the document is not handed to it.
    startConfiguredProgram("edt_textdiff_path.Text",
                           TfrmConstants::Text(TMsg::lblTextDiffNotFound) + QLatin1Char('\n') +
                               TfrmConstants::Text(TMsg::lblConfigPreferences));
}

void TExternalToolCommands::btn_phpiniClick()
{
    const QString ini = FSettings.Text(QStringLiteral("editDebugPathIni.Text"));
    if (ini.isEmpty() || !QFileInfo(ini).isFile()) {
        QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              tr("The file php.ini could not found. Please configure your "
                                 "preferences."),
                              QMessageBox::Ok);
        return;
    }
    // Stopping here when opening fails keeps the highlighter change below from reaching whichever
    // document was active before.
    if (!FHost.Documents.OpenDocument(ini, QFileInfo(ini).suffix()))
        return;
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        window->SelectHighlighterItem(cmd::SyntaxItemNone);
}

void TExternalToolCommands::Menu_ToolsPopup()
{
    // These items need a document, so they are greyed out when none is open.
    const bool documents = !FHost.Documents.Documents().isEmpty();
    for (const char *name :
         {cmd::MenuItemEditDeleteLine, cmd::MenuItemEditDeleteEOL, cmd::MenuItemAutoCorrect,
          cmd::MenuItemEditDuplicateLine, cmd::btn_trim, cmd::btnTimestamp}) {
        if (QAction *item = FHost.Commands.Item(name))
            item->setEnabled(documents);
    }
    // Without a document the captions keep their previous text.
    if (!documents)
        return;
    const TSettingsStore &s = FSettings;
    // A configured name such as "Compare" is shown as "Compare..."; an empty one falls back to the
    // built-in caption.
    const QString ftp = s.Text(QStringLiteral("edt_ftpname.Text"));
    const QString diff = s.Text(QStringLiteral("edt_textdiff_name.Text"));
    if (QAction *item = FHost.Commands.Item(cmd::btn_ftp))
        item->setText(!ftp.isEmpty() ? ftp + QStringLiteral("...")
                                     : TfrmConstants::Text(TMsg::lblFtpClient));
    if (QAction *item = FHost.Commands.Item(cmd::btn_textdiff))
        item->setText(!diff.isEmpty() ? diff + QStringLiteral("...")
                                      : TfrmConstants::Text(TMsg::lblTextDiff));
}

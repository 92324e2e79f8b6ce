/*
 * Runs the active document under the profiler and hands the resulting files to an external viewer.
 * startProfiling starts the interpreter through FDebug and sets ProfilingPending. When a
 * connection arrives with no session open, the names of the profile files present go into
 * ProfileFileSnapshot. When the last session ends with ProfilingPending set, WMOfferProfileFiles
 * is queued; it lists the files again, offers those the snapshot lacks and opens the chosen one.
 */
#include "debugger/ui/uMainFormProfilerCommands.h"

#include "debugger/ui/frmSelectProfileSession.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/uPhpRun.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uArgumentsDialog.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

TMainFormProfilerCommands::TMainFormProfilerCommands(THost &host, TMainFormDebugCommands *debug)
    : QObject(debug), FHost(host), FSettings(host.Workbench.Settings()), FDebug(debug)
{}

// Builds the actions from one table: a row with a key gets a window-wide shortcut, and the menu
// flag picks FMenuItems or FToolbarItems. Captions are marked for translation in the table and
// translated by tr() in the loop.
void TMainFormProfilerCommands::CreateCommands()
{
    using P = TMainFormProfilerCommands;
    const struct
    {
        const char *name;
        const char *caption;
        const char *key;
        void (P::*handler)();
        bool menu;
    } rows[] = {
        {cmd::acDebugProfiling, QT_TR_NOOP("Profiler"), "Alt+P", &P::acDebugProfilingExecute,
         false},
        {cmd::acDebugProfilingRun, QT_TR_NOOP("Profiler"), "", &P::acDebugProfilingRunExecute,
         true},
        {cmd::acDebugProfilingParameter, QT_TR_NOOP("Profiler with Parameters..."), "",
         &P::acDebugProfilingParameterExecute, true},
        {cmd::btnDebugWinCacheGrind, QT_TR_NOOP("WinCacheGrind..."), "",
         &P::btnDebugWinCacheGrindClick, true},
    };
    for (const auto &row : rows) {
        auto *a = new QAction(tr(row.caption), FHost.Workbench.Window());
        a->setObjectName(QLatin1String(row.name));
        if (*row.key) {
            a->setShortcut(QKeySequence(QLatin1String(row.key)));
            a->setShortcutContext(Qt::WindowShortcut);
            FHost.Commands.AddWindowAction(a);
        }
        FHost.Commands.Binder()->Bind(a, this, row.handler);
        (row.menu ? FMenuItems : FToolbarItems).append(a);
    }
}

// Joins without adding a separator, so the user data folder has to end in one: "data/" gives
// "data/tmp/".
QString TMainFormProfilerCommands::UserTmpFolder() const
{
    return FHost.Workbench.UserDataFolder() + QStringLiteral("tmp/");
}

QString TMainFormProfilerCommands::ProfilerOutputFolder() const
{
    const QString setting = FSettings.Text(QStringLiteral("edt_xdebug_output.Text"));
    // A setting of blanks counts as unset. A folder that is set is returned as it stands and is
    // not created here, unlike the tmp folder below.
    if (!setting.trimmed().isEmpty())
        return setting;
    QDir().mkpath(UserTmpFolder());
    return UserTmpFolder();
}

QString TMainFormProfilerCommands::ViewerPath() const
{
    return TPhpRun::ResolveInterpreter(FSettings.Text(QStringLiteral("edt_xdebug_viewer.Text")));
}

TProfileFileList TMainFormProfilerCommands::ListProfileFiles() const
{
    // The leading :: is needed, as this member would otherwise hide the free function of the same
    // name.
    return ::ListProfileFiles(UserTmpFolder(),
                              FSettings.Text(QStringLiteral("edt_xdebug_output.Text")));
}

void TMainFormProfilerCommands::acDebugProfilingExecute()
{
    if (FHost.Documents.ActiveDocument() && FDebug->CheckDocumentForDebugging())
        acDebugProfilingRunExecute();
}

// Shared by both run commands. The interpreter check, a missing document, the listener check or a
// cancelled dialog can stop it, and then ProfilingPending keeps its value because it is set last.
void TMainFormProfilerCommands::startProfiling(bool withParameters)
{
    if (!FDebug->CheckInterpreter())
        return;
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    // The run's end is known from its debugging session: without a listener it never comes.
    if (!window || !FDebug->CheckListening())
        return;
    window->DocumentPreview()->btn_editClick();
    const QString path = window->File().FFileName;
    QString arguments;
    if (withParameters &&
        !Tdlg_arguments::Ask(FHost.Workbench.Window(),
                             &FHost.Workbench.SessionFiles().DebugArguments, &arguments))
        return;
    // The profiling run is a debugging session too, under no key of its own.
    FDebug->StartInterpreter(path, QString(), arguments, false, ProfilerOutputFolder());
    ProfilingPending = true;
}

void TMainFormProfilerCommands::acDebugProfilingRunExecute()
{
    startProfiling(false);
}

void TMainFormProfilerCommands::acDebugProfilingParameterExecute()
{
    startProfiling(true);
}

void TMainFormProfilerCommands::viewerNotFound()
{
    QMessageBox::warning(FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
                         TfrmConstants::Text(TMsg::lblWinCacheGrindNotFound) +
                             QStringLiteral("\n\n") +
                             TfrmConstants::Text(TMsg::lblWinCacheGrindNotFound2));
}

void TMainFormProfilerCommands::btnDebugWinCacheGrindClick()
{
    const QString viewer = ViewerPath();
    if (viewer.isEmpty())
        viewerNotFound();
    else
        FDebug->StartViewer(viewer, {}, QString(), {});
}

void TMainFormProfilerCommands::WebXdebugServerSessionsCanAccept()
{
    // With a session already open the snapshot stays as it was, so files written since the first
    // connection still count as new. If a and b were there at first and c follows, c is offered.
    if (FDebug->SessionCount() == 0)
        ProfileFileSnapshot = ListProfileFiles().Names();
}

void TMainFormProfilerCommands::SessionEnded()
{
    // Queued, so the selection dialog opens from the event loop after the caller of SessionEnded
    // has finished, not in the middle of its work.
    if (ProfilingPending && FDebug->SessionCount() == 0)
        QMetaObject::invokeMethod(this, &TMainFormProfilerCommands::WMOfferProfileFiles,
                                  Qt::QueuedConnection);
    ProfilingPending = false;
}

void TMainFormProfilerCommands::WMOfferProfileFiles()
{
    const TProfileFileList list = ListProfileFiles();
    const QList<TProfileFile> fresh = list.NewSince(ProfileFileSnapshot);
    int index = -1;
    // With nothing new the short circuit skips the dialog. The index it sets refers to fresh, not
    // to the full list.
    if (fresh.isEmpty() || !SelectProfileFile(fresh, index, FHost.Workbench.Window()))
        return;
    const QString viewer = ViewerPath();
    if (viewer.isEmpty()) {
        viewerNotFound();
        return;
    }
    // Opened from the folder it was found in.
    FDebug->StartViewer(viewer, {list.Folder + fresh.at(index).Name}, list.Folder, {});
}

#include "debugger/ui/uMainFormProfilerCommands.h"

#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "app/mainform/uArgumentsDialog.h"
#include "debugger/ui/frmSelectProfileSession.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/dlgConstants.h"
#include "shell/uPhpRun.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>

TMainFormProfilerCommands::TMainFormProfilerCommands(TMainForm *mainForm,
                                                     TMainFormDebugCommands *debug)
    : QObject(debug), FMainForm(mainForm), FSettings(mainForm->Settings()), FDebug(debug)
{}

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
        auto *a = new QAction(tr(row.caption), FMainForm);
        a->setObjectName(QLatin1String(row.name));
        if (*row.key) {
            a->setShortcut(QKeySequence(QLatin1String(row.key)));
            a->setShortcutContext(Qt::WindowShortcut);
            FMainForm->addAction(a);
        }
        FMainForm->Binder()->Bind(a, this, row.handler);
        (row.menu ? FMenuItems : FToolbarItems).append(a);
    }
}

QString TMainFormProfilerCommands::UserTmpFolder()
{
    return TMainForm::UserDataFolder() + QStringLiteral("tmp/");
}

QString TMainFormProfilerCommands::ProfilerOutputFolder() const
{
    const QString setting = FSettings.Text(QStringLiteral("edt_xdebug_output.Text"));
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
    return ::ListProfileFiles(UserTmpFolder(),
                              FSettings.Text(QStringLiteral("edt_xdebug_output.Text")));
}

void TMainFormProfilerCommands::acDebugProfilingExecute()
{
    if (FMainForm->ActiveDocument() && FDebug->CheckDocumentForDebugging())
        acDebugProfilingRunExecute();
}

void TMainFormProfilerCommands::startProfiling(bool withParameters)
{
    if (!FDebug->CheckInterpreter())
        return;
    TMainChildForm *window = FMainForm->ActiveDocument();
    // The run's end is known from its debugging session: without a listener it never comes.
    if (!window || !FDebug->CheckListening())
        return;
    window->Preview()->btn_editClick();
    const QString path = window->File().FFileName;
    QString arguments;
    if (withParameters &&
        !Tdlg_arguments::Ask(FMainForm, &FMainForm->SessionFiles().DebugArguments, &arguments))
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
    QMessageBox::warning(FMainForm, TfrmConstants::ProgramTitle(),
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
    if (FDebug->SessionCount() == 0)
        ProfileFileSnapshot = ListProfileFiles().Names();
}

void TMainFormProfilerCommands::SessionEnded()
{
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
    if (fresh.isEmpty() || !SelectProfileFile(fresh, index, FMainForm))
        return;
    const QString viewer = ViewerPath();
    if (viewer.isEmpty()) {
        viewerNotFound();
        return;
    }
    // Opened from the folder it was found in.
    FDebug->StartViewer(viewer, {list.Folder + fresh.at(index).Name}, list.Folder, {});
}

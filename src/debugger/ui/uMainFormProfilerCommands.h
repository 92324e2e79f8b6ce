#pragma once

#include "debugger/uXdebugProfileFiles.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class TSettingsStore;
class TMainFormDebugCommands;
struct THost;

// The profiler commands: the active document runs with the Xdebug profiler on (as a debugging
// session too); once the last session has ended, the profile files the run left are offered and
// the chosen one opens in the configured viewer.
class TMainFormProfilerCommands : public QObject
{
    Q_OBJECT

public:
    TMainFormProfilerCommands(THost &host, TMainFormDebugCommands *debug);

    void CreateCommands();
    // The Debug menu's profiler items and the Debug toolbar's.
    QList<QAction *> MenuItems() const { return FMenuItems; }
    QList<QAction *> ToolbarItems() const { return FToolbarItems; }

    // The saving checks of Debug, then a profiling run.
    void acDebugProfilingExecute();
    void acDebugProfilingRunExecute();
    void acDebugProfilingParameterExecute();
    // Starts the viewer alone.
    void btnDebugWinCacheGrindClick();

    // A connection arrives: with no session yet, what the profile folder holds now.
    void WebXdebugServerSessionsCanAccept();
    // A session ended: after a profiling run, once no session is left, the new files are offered.
    void SessionEnded();
    // Offers the profile files that appeared since the snapshot.
    void WMOfferProfileFiles();

    // The profile files the folders hold now.
    TProfileFileList ListProfileFiles() const;
    // The user data folder's "tmp", with a trailing "/".
    QString UserTmpFolder() const;
    // Where the profiler writes: the setting, or the user data folder's "tmp" (made when
    // missing).
    QString ProfilerOutputFolder() const;
    // The viewer program, looked up on the PATH when it is a bare name; empty when there is none.
    QString ViewerPath() const;

    bool ProfilingPending = false;
    QStringList ProfileFileSnapshot;

private:
    void startProfiling(bool withParameters);
    void viewerNotFound();

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    TMainFormDebugCommands *FDebug;
    QList<QAction *> FMenuItems;
    QList<QAction *> FToolbarItems;
};

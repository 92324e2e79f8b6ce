#pragma once

#include "debugger/uXdebugSessions.h"
#include "shell/ui/host/uDebugService.h"

#include <QHash>
#include <QObject>

#include <functional>

class QAction;
class QDockWidget;
class QMenu;
class QPoint;
class QToolButton;
class TDocumentWindow;
class TMainFormDebugHandlers;
class TMainFormProfilerCommands;
class TSettingsStore;
class TWebXdebugServer;
struct THost;
class TXdebugInterpreterRuns;
class TXdebugSynEditManager;
class TfrmXdebugBreakpoints;
class TfrmXdebugCallStack;
class TfrmXdebugContextVariables;
class TfrmXdebugEvaluate;
class TfrmXdebugEvaluateTip;
class TfrmXdebugEventLog;
class TfrmXdebugWatches;

// The main window's debugger commands (the Debug menu, the Debug toolbar and the document
// windows' debug drop-down) and the start-up and closing steps that belong to the debugger. The
// main window creates one and calls these at their moments; it is the debugger's door for the
// other subsystems.
class TMainFormDebugCommands : public QObject, public IDebugService
{
    Q_OBJECT

public:
    TMainFormDebugCommands(THost &host, QObject *parent);

    // Makes the commands' actions once the main window's menus exist.
    void CreateCommands();
    // One of the debugger's actions by name (null for another name).
    QAction *Action(const char *name) const;

    // The debugger's dock windows, made once with the session registry; each makes its controls
    // when it is first seen or needed. Null before.
    void CreateWindows();
    TfrmXdebugBreakpoints *frmXdebugBreakpoints() const { return FBreakpoints; }
    TfrmXdebugCallStack *frmXdebugCallStack() const { return FCallStack; }
    TfrmXdebugContextVariables *frmXdebugContextVariables() const { return FContextVariables; }
    TfrmXdebugEvaluate *frmXdebugEvaluate() const { return FEvaluate; }
    TfrmXdebugEventLog *frmXdebugEventLog() const { return FEventLog; }
    TfrmXdebugWatches *frmXdebugWatches() const { return FWatches; }
    // The dock windows the debugger keeps together in one tab group (breakpoints first), and the
    // event log.
    QList<QDockWidget *> GroupedWindows() const;
    QDockWidget *EventLogWindow() const;
    // The hover window, made on its first use; MadeXdebugEvaluateTip is null until then.
    TfrmXdebugEvaluateTip *frmXdebugEvaluateTip();
    TfrmXdebugEvaluateTip *MadeXdebugEvaluateTip() const { return FEvaluateTip; }
    // For the editors: the expression the hover window shows (empty before it is made), a new
    // evaluation shown at a screen point, and hiding the window unless the mouse is over it.
    QString EvaluatedExpression() const override;
    void EvaluateAt(const QString &expression, const QPoint &at) override;
    void HideEvaluateTip() override;
    // The Evaluate window's expression and history, which a project keeps; saving leaves both
    // as they are while the window is not made.
    void RestoreEvaluateState(const QString &expression, const QStringList &history) override;
    void SaveEvaluateState(QString *expression, QStringList *history) const override;

    // The debugger listener and its session registry.
    TWebXdebugServer *WebXdebugServer() const { return FServer; }
    TXdebugSessions *Sessions() const override;
    // Sets or removes the breakpoint on a 1-based line of a file (a click in a document's gutter).
    void ToggleBreakpoint(const QString &fileName, int line) override;
    TXdebugSynEditManager *SynEditManager() const { return FSynEditManager; }
    TMainFormDebugHandlers *Handlers() const { return FHandlers; }
    TMainFormProfilerCommands *Profiler() const { return FProfiler; }

    // Which kinds of PHP errors the debugger breaks on and the port it listens on, from the
    // settings.
    void ApplyBreakSettings(const TSettingsStore &settings) override;

    // --- The commands ---
    // Debug: the checks, then a new session or the active one continued.
    void acDebugRunExecute();
    // The same, but a new session asks for its arguments first.
    void acDebugXParametersExecute();
    // Starts the interpreter on the active document (no checks of its own).
    void acDebugNewSessionExecute();
    void acDebugNewSessionParameterExecute();
    void acDebugRunWithoutDebuggerExecute();
    void acDebugRunToCursorExecute();
    void acDebugAddWatchExecute();
    // Toggles the breakpoint on the caret line of the active document; nothing without one.
    void acDebugToggleBreakpointExecute();
    void acDebugShowExecutionPointExecute();
    // Disables itself and starts the debugger listener.
    void acDebugServerStartExecute();
    // The listener the settings ask for at start-up; a port already taken is only logged.
    void StartServerAtStartup();
    void acDebugServerStopExecute();
    void acDebugServerRestartExecute();
    void btnDebugConfigureClick();
    void btnPageViewDebugClick();

    // The checks Debug and the profiler share before they run the active document: a document
    // window, a local file, saved (or the user chose to go on with the saved content). True when
    // the run may go ahead.
    bool CheckDocumentForDebugging();
    // Reports a missing interpreter and opens the preferences at the debugger page; true when it
    // is there.
    bool CheckInterpreter();
    // Tells the user that the listener is not up (a new session would never reach the program);
    // true when it listens.
    bool CheckListening();

    // The active debugging session announced: its item in the sessions menu is bold, the step
    // commands and Terminate are on while there is a session.
    void WebXdebugServerSessionsSessions(const TXdebugSessionsList &sessions, int activeId);
    // A session's item in the sessions menu comes, changes its caption, or goes; each on its
    // own, whatever the number of sessions.
    void SessionListed(const TXdebugSessionItem &session);
    void SessionStateChanged(const TXdebugSessionItem &session);
    void SessionUnlisted(int id);
    // Queues "stop" on the active debugging session; its transaction id, or -1 without one.
    int StopActiveSession();
    // Ends every debugging session at once (the main window is closing): the active session and
    // those at a break are stopped as Terminate stops one, the others detached, and the
    // interpreters the debugger started are ended.
    void StopAllSessions();
    // The interpreters the debugger started that still run.
    TXdebugInterpreterRuns *InterpreterRuns() const { return FRuns; }
    // The number of live debugging sessions.
    int SessionCount() const override;
    // The number the sessions menu was last built for (0: no session).
    int SessionsTag() const;
    // The breakpoint marks of a document window's editor.
    void UpdateEditorMarks(TDocumentWindow *window);
    // A document was saved under another name: its breakpoints follow it.
    void DocumentRenamed(const QString &oldName, const QString &newName);
    // The execution mark on a line of a document window's editor.
    void SetRunMark(TDocumentWindow *window, int line) override;

    // The interpreter the debugger runs, looked up on the PATH when it is a bare name; empty when
    // there is none.
    QString DebugInterpreterPath() const;
    // The php.ini the debugger runs with; empty for PHP's own.
    QString PhpIniOption() const;
    // Runs the interpreter on a script with the session's IDE key, the query string the script
    // gets, the listener's port and, for a profiling run, the profiler's output folder.
    void StartInterpreter(const QString &script, const QString &ideKey,
                          const QString &query = QString(), bool withIniFile = true,
                          const QString &profilerOutputFolder = QString());
    // Starts the debugging interpreter hidden, its output discarded, without waiting for it:
    // program, arguments, working folder (empty: none) and the variables added to its
    // environment ("NAME=value"). It is ended when the program closes.
    void StartProcess(const QString &program, const QStringList &arguments,
                      const QString &workingFolder, const QStringList &environment);
    // Starts a program of the user's (the profile viewer) the same way, left running when the
    // program closes.
    void StartViewer(const QString &program, const QStringList &arguments,
                     const QString &workingFolder, const QStringList &environment);
    // What starts the interpreter and the viewer in place of the two above; tests put a recorder
    // here.
    using TStarter =
        std::function<void(const QString &program, const QStringList &arguments,
                           const QString &workingFolder, const QStringList &environment)>;
    void SetStarters(TStarter interpreter, TStarter viewer);

    // Where the last break was; empty and 0 when there is none.
    QString ExecutionPointFile;
    int ExecutionPointLine = 0;
    // Run to cursor started a session and runs again once it has started.
    bool RunToCursorPending = false;

    QMenu *TBSessionsContainer = nullptr;
    // The "Debug" submenu of the Debug menu and the Debug toolbar's button drop-down: Debug (or
    // Continue) and the sessions.
    QMenu *TBSessions = nullptr;

private:
    void createActions();
    QAction *action(const char *name, const QString &caption, const QKeySequence &key,
                    void (TMainFormDebugCommands::*handler)());
    void fillSessionsMenu(QMenu *menu);
    void DocumentOpened(TDocumentWindow *window);
    // The marks of every document window of the breakpoint's file; while the breakpoints follow
    // their moved marks, once that is over.
    void BreakpointsChanged(TXdebugBreakpoint *breakpoint);
    void UpdateAllEditorMarks();
    void runDocument(bool withParameters);
    void applyStoredPort(const TSettingsStore &settings);
    // The listener takes sessions from this computer and from the web server the settings name.
    void applyAllowedHosts(const TSettingsStore &settings);

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    TWebXdebugServer *FServer;
    // The web server's host name last looked up.
    QString FAllowedHost;
    TXdebugInterpreterRuns *FRuns;
    TXdebugSynEditManager *FSynEditManager;
    TMainFormDebugHandlers *FHandlers = nullptr;
    TMainFormProfilerCommands *FProfiler = nullptr;
    QHash<QString, QAction *> FActions;
    // Set by tests only; unset, the two start as said above.
    TStarter FStartInterpreter;
    TStarter FStartViewer;
    QAction *FRunItem = nullptr;
    // The sessions' items by session id; the item saying there is none; the bold one's id.
    QHash<int, QAction *> FSessionItems;
    QAction *FNoSessionItem = nullptr;
    int FActiveItemId = 0;
    bool FMarksPending = false;
    TfrmXdebugBreakpoints *FBreakpoints = nullptr;
    TfrmXdebugCallStack *FCallStack = nullptr;
    TfrmXdebugContextVariables *FContextVariables = nullptr;
    TfrmXdebugEvaluate *FEvaluate = nullptr;
    TfrmXdebugEventLog *FEventLog = nullptr;
    TfrmXdebugWatches *FWatches = nullptr;
    TfrmXdebugEvaluateTip *FEvaluateTip = nullptr;
};

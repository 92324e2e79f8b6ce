#pragma once

#include "debugger/uXdebugSessions.h"

#include <QObject>

class QAction;
class QMenu;
class TMainChildForm;
class TMainForm;
class TSettingsStore;
class TWebXdebugServer;
class TXdebugSynEditManager;

// The main window's commands and start-up and closing steps that belong to the debugger
// subsystem. The main window creates one and calls these at their moments.
class TMainFormDebugCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormDebugCommands(TMainForm *mainForm);

    // Makes the commands' actions once the main window's menus exist.
    void CreateCommands();

    // The debugger listener and its session registry.
    TWebXdebugServer *WebXdebugServer() const { return FServer; }
    TXdebugSynEditManager *SynEditManager() const { return FSynEditManager; }

    // Which kinds of PHP errors the debugger breaks on and the port it listens on, from the
    // settings.
    void ApplyBreakSettings(const TSettingsStore &settings);
    // Disables itself and starts the debugger listener.
    void acDebugServerStartExecute();
    // Toggles the breakpoint on the caret line of the active document; nothing without one.
    void acDebugToggleBreakpointExecute();
    // Rebuilds the sessions menu from the registered debugging sessions.
    void WebXdebugServerSessionsSessions(const TXdebugSessionsList &sessions, int activeId);
    // Queues "stop" on the active debugging session; its transaction id, or -1 without one.
    int StopActiveSession();
    // Ends every debugging session at once (the main window is closing).
    void StopAllSessions();
    // The number of live debugging sessions.
    int SessionCount() const;
    // The breakpoint marks of a document window's editor.
    void UpdateEditorMarks(TMainChildForm *window);
    // A document was saved under another name: its breakpoints follow it.
    void DocumentRenamed(const QString &oldName, const QString &newName);

    QMenu *TBSessionsContainer = nullptr;

private:
    void DocumentOpened(TMainChildForm *window);
    // The marks of every document window of the breakpoint's file; while the breakpoints follow
    // their moved marks, once that is over.
    void BreakpointsChanged(TXdebugBreakpoint *breakpoint);
    void UpdateAllEditorMarks();

    TMainForm *FMainForm;
    TWebXdebugServer *FServer;
    TXdebugSynEditManager *FSynEditManager;
    bool FMarksPending = false;
};

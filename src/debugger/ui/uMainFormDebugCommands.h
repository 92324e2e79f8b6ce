#pragma once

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

    // Which kinds of PHP errors the debugger breaks on, from the settings.
    void ApplyBreakSettings(const TSettingsStore &settings);
    // Disables itself and starts the debugger listener.
    void acDebugServerStartExecute();
    // Toggles the breakpoint on the caret line of the active document; nothing without one.
    void acDebugToggleBreakpointExecute();
    // Rebuilds the sessions menu from the live debugging sessions.
    void WebXdebugServerSessionsSessions();
    // Queues "stop" on the active debugging session; its transaction id, or -1 without one.
    int StopActiveSession();
    // The number of live debugging sessions.
    int SessionCount() const;
    // The breakpoint marks of a document window's editor.
    void UpdateEditorMarks(TMainChildForm *window);
    // A document was saved under another name: its breakpoints follow it.
    void DocumentRenamed(const QString &oldName, const QString &newName);

    QMenu *TBSessionsContainer = nullptr;

private:
    void DocumentOpened(TMainChildForm *window);

    TMainForm *FMainForm;
    TWebXdebugServer *FServer;
    TXdebugSynEditManager *FSynEditManager;
};

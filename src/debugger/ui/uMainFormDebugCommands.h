#pragma once

#include <QObject>

class TMainForm;

// The main window's commands and start-up and closing steps that belong to the debugger
// subsystem. The main window creates one and calls these at their moments; until the subsystem
// is built they do nothing.
class TMainFormDebugCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormDebugCommands(TMainForm *mainForm);

    // Starts the debugger listener.
    void acDebugServerStartExecute();
    // Rebuilds the sessions menu from the live debugging sessions.
    void WebXdebugServerSessionsSessions();
    // Queues "stop" on the active debugging session; its transaction id, or -1 without one.
    int StopActiveSession();
    // The number of live debugging sessions.
    int SessionCount() const;

private:
    TMainForm *FMainForm;
};

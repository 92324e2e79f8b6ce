#pragma once

#include "debugger/uXdebugSessions.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QMessageBox;
class TMainFormDebugCommands;
struct THost;

// What the main window does with the debugger's events: the event log, the sessions menu, the
// look of Debug, the execution point, the debugger windows' contents, and the page a debugged
// script printed.
class TMainFormDebugHandlers : public QObject
{
    Q_OBJECT

public:
    TMainFormDebugHandlers(THost &host, TMainFormDebugCommands *debug);

    void WebXdebugServerFatalError(const QString &AErrorMsg);
    // Set while the listener the program starts on its own is starting: a port already taken
    // (another instance listens there) then goes to the event log and to a label at the status
    // bar's right end, without a dialog and without hiding the document's labels. Otherwise one
    // failure box at a time: failures while it is open are only logged.
    bool QuietStartFailure = false;
    // The status bar's label telling why the listener did not start; null until needed.
    QLabel *StartFailureLabel() const { return FStartFailure; }
    void WebXdebugServerServerStart();
    void WebXdebugServerServerStop();
    void WebXdebugServerSessionsSessions(const TXdebugSessionsList &ASessions,
                                         int AActiveSessionID);
    void WebXdebugServerSessionsSessionStart(const QString &ASessionName, const QString &AFilename);
    void WebXdebugServerSessionsSessionEnd(const QString &ASessionName);
    void WebXdebugServerSessionsBreak(const QString &AFilename, int ALineno,
                                      const QString &AExceptionType,
                                      const QString &AExceptionMessage);
    void WebXdebugServerSessionsContinue();
    void WebXdebugServerSessionsEvaluate(int ATransactionID, const IXMLPropertyType &AProperty);
    void WebXdebugServerSessionsStdout(const QString &AStream, bool ADone);
    // The engine answered a request with an error: logged, and shown where it was asked for.
    void WebXdebugServerSessionsRequestError(const TXdebugRequestError &AError);
    // The breakpoint list changed: the breakpoints window shows it again.
    void BreakpointsChanged();

    // Empties the debugger windows and forgets the execution point.
    void ClearExecutionPoint();

    // The last output page, as it was handed to the browser.
    QString mXdebugOutput;
    // The program is closing: the sessions it ends show no output page.
    bool Closing = false;

private:
    void log(const QString &text);
    void setRunCaption(const QString &caption);
    void queueWarning(const QString &text);
    void showWarnings();

    THost &FHost;
    TMainFormDebugCommands *FDebug;
    // Warnings of breaks not yet answered, the one shown first.
    QStringList FWarnings;
    QPointer<QMessageBox> FFatalBox;
    QLabel *FStartFailure = nullptr;
};

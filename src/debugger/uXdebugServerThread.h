#pragma once

#include "debugger/uXdebugSessions.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

#include <mutex>

class QTcpServer;

// The listener: a TCP server on all interfaces that hands every connection from this computer,
// or from the addresses it is told to take (the web server's), to a new session; any other is
// closed at once with a line for the log. Event-driven on the main thread; a listener "task" runs
// from Start until it is stopped or fails, and its end is announced after the call that ended it
// has returned.
class TXdebugServerThread : public QObject
{
    Q_OBJECT

public:
    explicit TXdebugServerThread(QObject *parent = nullptr);
    ~TXdebugServerThread() override;

    TXdebugSessions *Sessions() const { return FSessions; }
    int Port() const { return FPort; }
    void SetPort(int port) { FPort = port; }
    bool Listening() const { return FListening; }
    // Addresses besides this computer's loopback that engines may connect from.
    void SetAllowedAddresses(const QList<QHostAddress> &addresses) { FAllowed = addresses; }
    bool Accepts(const QHostAddress &peer) const;
    // False while a listener task runs.
    bool Idle() const { return !FTaskRunning; }

    // Hands the idle listener a new task (clearing a stale stop flag); false while one runs.
    bool Start();
    // Ends the listener task and every session.
    void Stop();
    // Start again once the running task has ended.
    bool Restart();
    // Unassigns the events below.
    void ClearEvents();

    // Reports a failure of the listener or of a session, one at a time.
    void ReportFatalError(const QString &message);

signals:
    void OnFatalError(const QString &AErrorMsg);
    void OnServerStop();
    void OnServerStart();

private:
    void ExecuteTask();
    void acceptConnections();
    void closeServer();
    void endTask();
    void TaskDone();

    bool FStop = false;
    int FPort = 9000;
    QTcpServer *FServer = nullptr;
    TXdebugSessions *FSessions;
    bool FRestartPending = false;
    bool FListening = false;
    bool FTaskRunning = false;
    bool FTaskEnding = false;
    std::recursive_mutex FFatalLock;
    QList<QHostAddress> FAllowed;
};

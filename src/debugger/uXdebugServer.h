#pragma once

#include "debugger/uXdebugServerThread.h"

#include <QObject>

// The debugger listener component of the main window: its port, its session registry and its
// own three events, all passed on from the listener it owns.
class TWebXdebugServer : public QObject
{
    Q_OBJECT

public:
    explicit TWebXdebugServer(QObject *parent = nullptr);
    ~TWebXdebugServer() override;

    int ListenPort() const { return FThread->Port(); }
    // While listening, the listener restarts on the new port.
    void SetListenPort(int port);
    TXdebugSessions *GetSessions() const { return FThread->Sessions(); }
    bool Listening() const { return FThread->Listening(); }
    // Addresses besides this computer's loopback that engines may connect from.
    void SetAllowedAddresses(const QList<QHostAddress> &addresses)
    {
        FThread->SetAllowedAddresses(addresses);
    }

    // False (nothing happens) while a listener task still runs.
    bool Start();
    // Stops listening and ends every session.
    void Stop();
    bool Restart();

signals:
    // The listener or a session failed (told once each); the listener started, stopped.
    void OnFatalError(const QString &AErrorMsg);
    void OnServerStart();
    void OnServerStop();

private:
    TXdebugServerThread *FThread;
};

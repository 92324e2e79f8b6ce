#pragma once

#include "debugger/uXdebugServerThread.h"

#include <QObject>

// The debugger listener component of the main window: its port, its session registry and its
// own three events, all kept by the listener it owns.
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

    void SetOnFatalError(TXdebugFatalEvent handler) { FThread->OnFatalError = std::move(handler); }
    void SetOnServerStart(TXdebugNotifyEvent handler)
    {
        FThread->OnServerStart = std::move(handler);
    }
    void SetOnServerStop(TXdebugNotifyEvent handler) { FThread->OnServerStop = std::move(handler); }

    // False (nothing happens) while a listener task still runs.
    bool Start();
    // Stops listening and ends every session.
    void Stop();
    bool Restart();

private:
    TXdebugServerThread *FThread;
};

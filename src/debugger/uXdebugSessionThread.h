#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"
#include "debugger/uXdebugBreakpointSessionMapper.h"
#include "debugger/uXdebugRequest.h"
#include "debugger/uXdebugTypes.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;
class TXdebugSessions;
class XdebugConnection;

// One connection of the engine, from its init packet to its end. Event-driven on the main
// thread: packets are handled as they arrive, and the pending requests go out one per pass of a
// zero-delay send pump, so a break can still drop a droppable request that has not left yet.
// The object deletes itself (later) once the session has ended.
class TXdebugSessionThread : public QObject
{
    Q_OBJECT

public:
    // Takes the accepted socket over and waits for the init packet.
    TXdebugSessionThread(TXdebugSessions *registry, QTcpSocket *socket);
    ~TXdebugSessionThread() override;

    int SessionId() const { return FSessionId; }
    const QString &SessionName() const { return FSessionName; }
    TXdebugSessionState State() const { return FState; }
    QObject *UserData() const { return FUserData; }
    bool Done() const { return FDone; }

    // Calls from the registry.
    void StateChanged();
    void QueueWatches();
    void BreakpointChanged(TXdebugBreakpoint *breakpoint, TXdebugListEventType action);
    int QueueRequest(std::unique_ptr<TXdebugRequest> request, bool droppable);
    // Ends the session now: its end events when it was registered, then detach and close.
    void Terminate() { finish(QString()); }

private:
    friend class TXdebugSessions;

    void packetReceived(const TXdebugDocument &document);
    void readInit(const TXdebugDocument &document);
    void QueueFeatures();
    void DispatchPacket(const TXdebugDocument &document);
    void SetState(TXdebugSessionState state);
    void sendNext();
    void schedulePump();
    // Leaves the session: SessionEnded for a registered one, detach, close, then the fatal
    // error (when there is one) and the object's deletion.
    void finish(const QString &fatalError);

    void StackReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void ContextNamesReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void ContextReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void WatchReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void EvalReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void HoverPropertyReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void BreakpointSetReply(TXdebugRequest &request, const TXdebugDocument &reply);
    TXdebugRequest::TReplyHandler
    handler(void (TXdebugSessionThread::*method)(TXdebugRequest &, const TXdebugDocument &));

    TXdebugSessions *FRegistry;
    XdebugConnection *FConnection;
    TXdebugRequestQueue FQueue;
    TXdebugBreakpointSessionMapper FBreakpointMap;
    QTimer FPump;
    QString FAllOutput;
    QString FOutputPacket;
    bool FAccept = false;
    bool FRegistered = false;
    bool FFinished = false;
    QObject *FUserData = nullptr;
    int FSessionId;
    QString FSessionName;
    TXdebugSessionState FState = TXdebugSessionState::Initializing;
    bool FDone = false;
    // The init's file URI until the session is registered, then the file of the last break.
    QString FBreakFile;
    int FBreakLine = 0;
    QString FExceptionType;
    QString FExceptionMessage;
};

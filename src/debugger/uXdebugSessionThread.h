#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"
#include "debugger/uXdebugBreakpointSessionMapper.h"
#include "debugger/uXdebugRequest.h"
#include "debugger/uXdebugSessions.h"
#include "debugger/uXdebugTypes.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;
class XdebugConnection;

// Called a thread as one strand of debugging beside the others; it has no thread of its own.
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
    bool Done() const { return FDone; }

    // Calls from the registry. A state change makes the session the active one when it is at a
    // break, was selected, or no other live session is active; only the active one is
    // announced (OnSessions, OnBreak, OnContinue).
    void StateChanged(bool selected = false);
    void QueueWatches();
    void BreakpointChanged(TXdebugBreakpoint *breakpoint, TXdebugListEventType action);
    int QueueRequest(std::unique_ptr<TXdebugRequest> request, bool droppable);
    // An evaluation of the expression whose reply (or error) goes to onReply: with tryProperty
    // and neither blank nor control character in the expression, a property_get that falls back
    // to an eval when the engine cannot read it as a property; otherwise the eval (its text sent
    // base64-coded as data).
    // A reply too long to read goes to onRefused.
    std::unique_ptr<TXdebugRequest> EvaluationRequest(const QString &expression, bool tryProperty,
                                                      TXdebugRequest::TReplyHandler onReply,
                                                      TXdebugRequest::TRefusedHandler onRefused);
    // One page of a variable's children, one level deep; the property_get's id.
    int QueuePropertyPage(int contextId, const QString &fullname, int page);
    // Ends the session now: its end events when it was registered, then (with stop, the
    // script's end first) detach and close.
    void Terminate(bool stop = false)
    {
        FStopOnFinish = stop;
        finish(QString());
    }
    // Ends a connection whose engine stayed silent: at once (no detach awaited), the reason
    // logged.
    void EndSilent(const QString &reason);

private:
    friend class TXdebugSessions;

    void packetReceived(const TXdebugDocument &document);
    // The engine spoke after its init packet: no longer bounded as a silent connection.
    void answered();
    // A reply too long or unfit to read: only the request it answers fails; the status its head
    // names still sets the session's state, so a continuation whose break cannot be read still
    // leaves the session at a break.
    void packetRefused(int transactionId, const QString &command, const QString &reason,
                       const QString &status);
    // A request whose reply was refused reports the reason as an error of that purpose, under
    // its (reported) transaction id, subject being the watch's expression.
    TXdebugRequest::TRefusedHandler refusedAs(TXdebugRequestError::Kind purpose,
                                              const QString &subject = QString());
    // Queues the request between a pair of max_depth settings, depth one then the usual one;
    // without children, between a pair of max_children settings as well, none then the usual.
    void queueShallow(std::unique_ptr<TXdebugRequest> get, bool withChildren = true);
    // How much of a context is asked at once: each level asks less when the one before came
    // over the bound of a reply.
    enum class ContextLevel
    {
        Whole,      // every level the session asks for
        OneLevel,   // the variables and their children
        NoChildren, // the variables alone, their children read when opened
    };
    void queueContext(int contextId, ContextLevel level);
    void readInit(const TXdebugDocument &document);
    void QueueFeatures();
    void DispatchPacket(const TXdebugDocument &document);
    void SetState(TXdebugSessionState state);
    void sendNext();
    void schedulePump();
    // Leaves the session: SessionEnded for a registered one, detach, close, then the fatal
    // error (when there is one) and the object's deletion.
    void finish(const QString &fatalError);
    // A connection that ends before it is a session: finished, its reason only logged.
    void refuse(const QString &reason);

    void StackReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void ContextNamesReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void ContextReply(const TXdebugDocument &reply, int contextId, const QString &cut = {});
    void PropertyReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void WatchReply(TXdebugRequest &request, const TXdebugDocument &reply,
                    const QString &expression);
    void EvalReply(TXdebugRequest &request, const TXdebugDocument &reply);
    void BreakpointSetReply(TXdebugRequest &request, const TXdebugDocument &reply);
    // A property_get that failed and has an eval to fall back on: the eval is queued under the
    // property_get's id while this session is the active one, dropped otherwise. True when the
    // reply is dealt with so.
    bool fallBack(TXdebugRequest &request, const TXdebugDocument &reply);
    // The engine's error in the reply, when it holds one, goes to OnRequestError; true then.
    bool reportReplyError(TXdebugRequestError::Kind purpose, const QString &command,
                          const TXdebugDocument &reply, int transactionId = 0,
                          const QString &subject = QString());
    void reportError(const TXdebugRequestError &error);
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
    bool FStopOnFinish = false;
    // The engine has sent a packet after its init one.
    bool FAnswered = false;
    bool FSilentEnd = false;
    // Runs while the engine has not spoken: first for its init packet, then for its first
    // answer.
    QTimer FSilence;
    // The bytes read when it started.
    qint64 FSilenceMark = 0;
    // The peer's address and port, for the log.
    QString FPeer;
    int FSessionId;
    QString FSessionName;
    TXdebugSessionState FState = TXdebugSessionState::Initializing;
    bool FDone = false;
    // The init's file URI until the session is registered, then the file of the last break.
    QString FBreakFile;
    int FBreakLine = 0;
    QString FExceptionType;
    QString FExceptionMessage;
    // The contexts whose variables came too long whole: how they are asked from then on, and
    // why.
    QHash<int, ContextLevel> FContextLevels;
    QHash<int, QString> FContextCuts;
};

#include "debugger/uXdebugSessionThread.h"

#include "debugger/XdebugConnection.h"
#include "debugger/XdebugPacketDispatch.h"
#include "debugger/dbgp/xmlXdebug_breakpoint.h"
#include "debugger/dbgp/xmlXdebug_eval.h"
#include "debugger/dbgp/xmlXdebug_init.h"
#include "debugger/uXdebugSessions.h"

#include <QTcpSocket>

#include <sys/socket.h>

namespace {

// How long a closing connection may take before the engine has closed its side.
constexpr int LingerMs = 5000;

QString invalidInit(const QString &reason)
{
    return QObject::tr("Invalid init packet response!") + QStringLiteral("\r\n") + reason;
}

std::unique_ptr<TXdebugRequest> request(const QString &command)
{
    return std::make_unique<TXdebugRequest>(command);
}

std::unique_ptr<TXdebugRequest> option(std::unique_ptr<TXdebugRequest> r, const QString &letter,
                                       const QString &value)
{
    r->AddOption(letter, value);
    return r;
}

} // namespace

TXdebugSessionThread::TXdebugSessionThread(TXdebugSessions *registry, QTcpSocket *socket)
    : QObject(registry), FRegistry(registry), FConnection(new XdebugConnection(socket, this)),
      FSessionId(NextTransactionId())
{
    FPump.setSingleShot(true);
    FPump.setInterval(0);
    connect(&FPump, &QTimer::timeout, this, &TXdebugSessionThread::sendNext);
    connect(FConnection, &XdebugConnection::packetReceived, this,
            &TXdebugSessionThread::packetReceived);
    connect(FConnection, &XdebugConnection::failed, this,
            [this](const QString &message) { finish(FAccept ? message : invalidInit(message)); });
    connect(FConnection, &XdebugConnection::closed, this, [this] {
        // Closed before the init packet: there was no length to read.
        finish(FAccept ? QString() : invalidInit(XdebugPacketReader::InvalidLengthMessage()));
    });
    FRegistry->SessionCreated(this);
}

TXdebugSessionThread::~TXdebugSessionThread()
{
    if (!FFinished)
        FRegistry->SessionGone(this);
}

TXdebugRequest::TReplyHandler TXdebugSessionThread::handler(
    void (TXdebugSessionThread::*method)(TXdebugRequest &, const TXdebugDocument &))
{
    return [this, method](TXdebugRequest &r, const TXdebugDocument &reply) {
        (this->*method)(r, reply);
    };
}

void TXdebugSessionThread::packetReceived(const TXdebugDocument &document)
{
    if (FFinished)
        return;
    if (!FAccept) {
        readInit(document);
        return;
    }
    try {
        DispatchPacket(document);
    } catch (const EXdebugConvertError &e) {
        finish(QString::fromUtf8(e.what()));
        return;
    }
    if (!FFinished && FState == TXdebugSessionState::Stopped)
        finish(QString());
}

void TXdebugSessionThread::readInit(const TXdebugDocument &document)
{
    const TXMLInitType init = GetInit(document);
    if (init.IsNull()) {
        finish(invalidInit(tr("The first packet is no init packet!")));
        return;
    }
    FBreakFile = init.Fileuri();
    FBreakLine = 0;
    FExceptionType.clear();
    FExceptionMessage.clear();
    const QString idekey = init.Idekey();
    FSessionName = idekey.isEmpty() ? FBreakFile : idekey;
    bool accept = idekey.compare(QLatin1String("nodebug"), Qt::CaseInsensitive) != 0;
    if (FRegistry->OnCanAccept)
        FRegistry->OnCanAccept(this, FSessionName, accept);
    if (FFinished)
        return;
    if (!accept) {
        finish(QString());
        return;
    }
    FAccept = true;
    QueueFeatures();
    FRegistry->SessionStarted(this);
}

void TXdebugSessionThread::QueueFeatures()
{
    auto feature = [this](const char *name, const QString &value) {
        QueueRequest(option(option(request(QStringLiteral("feature_set")), QStringLiteral("n"),
                                   QLatin1String(name)),
                            QStringLiteral("v"), value),
                     false);
    };
    feature("multiple_sessions", QStringLiteral("1"));
    feature("show_hidden", QStringLiteral("1"));
    if (FRegistry->OnStdout)
        QueueRequest(
            option(request(QStringLiteral("stdout")), QStringLiteral("c"), QStringLiteral("1")),
            false);
    feature("max_children", QString::number(FRegistry->Xdebug_MaxChildren));
    feature("max_data", QString::number(FRegistry->Xdebug_MaxData));
    feature("max_depth", QString::number(FRegistry->Xdebug_MaxDepth));
}

int TXdebugSessionThread::QueueRequest(std::unique_ptr<TXdebugRequest> request, bool droppable)
{
    const int id = FQueue.Push(std::move(request), droppable);
    schedulePump();
    return id;
}

void TXdebugSessionThread::schedulePump()
{
    if (!FFinished && FAccept && !FPump.isActive())
        FPump.start();
}

void TXdebugSessionThread::sendNext()
{
    if (FFinished)
        return;
    const TXdebugRequestPtr next = FQueue.Pop();
    if (!next)
        return;
    // A peer that has gone fails silently here; the reader notices the closed connection.
    FConnection->Send(*next);
    const QString &command = next->Command();
    if (command == QLatin1String("run") || command == QLatin1String("step_into") ||
        command == QLatin1String("step_over") || command == QLatin1String("step_out")) {
        SetState(TXdebugSessionState::Running);
    } else if (command == QLatin1String("stop")) {
        // The reply is not awaited.
        finish(QString());
        return;
    }
    if (FQueue.PendingCount() > 0)
        schedulePump();
}

void TXdebugSessionThread::DispatchPacket(const TXdebugDocument &document)
{
    const TXdebugDispatch d = XdebugDispatchPacket(FQueue, document);
    if (FFinished)
        return;
    if (d.PacketKind == TXdebugDispatch::Response && d.State) {
        if (*d.State == TXdebugSessionState::Break && d.HasBreakPlace) {
            FBreakFile = d.BreakFilename;
            FBreakLine = d.BreakLineno;
            FExceptionType = d.ExceptionType;
            FExceptionMessage = d.ExceptionMessage;
        }
        SetState(*d.State);
    } else if (d.PacketKind == TXdebugDispatch::Stream && d.IsStdout) {
        FOutputPacket = d.Output;
        FAllOutput += d.Output;
        if (FRegistry->OnStdout)
            FRegistry->OnStdout(FUserData, FOutputPacket, FAllOutput, false);
    }
}

void TXdebugSessionThread::SetState(TXdebugSessionState state)
{
    if (state == FState)
        return;
    FState = state;
    StateChanged();
}

void TXdebugSessionThread::StateChanged()
{
    FRegistry->FActiveSessionId = FSessionId;
    // An ended session only announces that it is gone.
    if (FState == TXdebugSessionState::Break && !FDone) {
        {
            std::lock_guard lock(FRegistry->FListLock);
            for (TXdebugSessionThread *session : FRegistry->FSessions)
                session->FQueue.DropDroppable();
        }
        auto stack = request(QStringLiteral("stack_get"));
        stack->SetReplyHandler(handler(&TXdebugSessionThread::StackReply));
        QueueRequest(std::move(stack), true);
        auto names = request(QStringLiteral("context_names"));
        names->SetReplyHandler(handler(&TXdebugSessionThread::ContextNamesReply));
        QueueRequest(std::move(names), true);
        QueueWatches();
    }
    FRegistry->NotifySessions();
    if (FState == TXdebugSessionState::Running && !FDone && !FFinished && FRegistry->OnContinue)
        FRegistry->OnContinue(FUserData);
}

void TXdebugSessionThread::QueueWatches()
{
    TXdebugWatchesList *watches = FRegistry->Watches();
    for (int i = 0; i < watches->Count(); ++i) {
        auto get = option(request(QStringLiteral("property_get")), QStringLiteral("n"),
                          watches->Items(i)->Expression());
        get->SetReplyHandler(handler(&TXdebugSessionThread::WatchReply));
        QueueRequest(std::move(get), true);
    }
    if (FRegistry->OnWatches)
        FRegistry->OnWatches(this, nullptr);
}

void TXdebugSessionThread::BreakpointChanged(TXdebugBreakpoint *breakpoint,
                                             TXdebugListEventType action)
{
    using Kind = TXdebugBreakpointRequest::Kind;
    switch (action) {
    case xletAdded: {
        auto set = std::make_unique<TXdebugBreakpointRequest>(*breakpoint, 0, Kind::Set);
        set->SetReplyHandler(handler(&TXdebugSessionThread::BreakpointSetReply));
        FBreakpointMap.Add(*breakpoint, set->TransactionId());
        QueueRequest(std::move(set), false);
        break;
    }
    case xletRemoved:
    case xletChanged: {
        const Kind kind = action == xletRemoved ? Kind::Remove : Kind::Update;
        const qint64 engineId = FBreakpointMap.EngineId(breakpoint->LocalId());
        if (engineId == 0) {
            // The engine has not told its id yet: the command goes out once it has.
            FBreakpointMap.Hold(*breakpoint, kind);
            break;
        }
        QueueRequest(std::make_unique<TXdebugBreakpointRequest>(*breakpoint, engineId, kind),
                     false);
        if (kind == Kind::Remove)
            FBreakpointMap.Remove(*breakpoint);
        break;
    }
    }
}

void TXdebugSessionThread::StackReply(TXdebugRequest &, const TXdebugDocument &reply)
{
    if (FRegistry->OnCallStack)
        FRegistry->OnCallStack(FUserData, GetStackResponse(reply));
}

void TXdebugSessionThread::ContextNamesReply(TXdebugRequest &, const TXdebugDocument &reply)
{
    if (!FRegistry->OnContextNames)
        return;
    const IXMLResponseContextNamesType names = GetContextNamesResponse(reply);
    for (const IXMLContextType &context : names.Contexts()) {
        auto get = option(request(QStringLiteral("context_get")), QStringLiteral("c"),
                          QString::number(context.Id()));
        get->SetReplyHandler(handler(&TXdebugSessionThread::ContextReply));
        QueueRequest(std::move(get), true);
    }
    FRegistry->OnContextNames(FUserData, names);
}

void TXdebugSessionThread::ContextReply(TXdebugRequest &, const TXdebugDocument &reply)
{
    if (FRegistry->OnContext)
        FRegistry->OnContext(FUserData, GetContextResponse(reply));
}

void TXdebugSessionThread::WatchReply(TXdebugRequest &, const TXdebugDocument &reply)
{
    if (!FRegistry->OnWatches)
        return;
    const IXMLResponseEvalType result = GetEvalResponse(reply);
    if (result.Error().Code() != 0)
        return;
    const IXMLPropertyType property = result.Property();
    FRegistry->OnWatches(FUserData, &property);
}

void TXdebugSessionThread::EvalReply(TXdebugRequest &r, const TXdebugDocument &reply)
{
    if (!FRegistry->OnEvaluate)
        return;
    const int id = r.ReportedTransactionId() != 0 ? r.ReportedTransactionId() : r.TransactionId();
    FRegistry->OnEvaluate(FUserData, id, GetEvalResponse(reply).Property());
}

void TXdebugSessionThread::HoverPropertyReply(TXdebugRequest &r, const TXdebugDocument &reply)
{
    if (!FRegistry->OnEvaluate)
        return;
    if (GetEvalResponse(reply).Error().Code() == 0) {
        EvalReply(r, reply);
        return;
    }
    if (FRegistry->FActiveSessionId != FSessionId || !r.Fallback())
        return;
    std::unique_ptr<TXdebugRequest> fallback = r.TakeFallback();
    fallback->SetReportedTransactionId(r.TransactionId());
    QueueRequest(std::move(fallback), true);
}

void TXdebugSessionThread::BreakpointSetReply(TXdebugRequest &r, const TXdebugDocument &reply)
{
    qint64 engineId = -1;
    try {
        engineId = GetResponseBreakpoint(reply).Id();
    } catch (const EXdebugConvertError &) {
        // An error reply: the engine set no breakpoint.
    }
    for (auto &held : FBreakpointMap.SetEngineId(r.TransactionId(), engineId))
        QueueRequest(std::move(held), false);
}

void TXdebugSessionThread::finish(const QString &fatalError)
{
    if (FFinished)
        return;
    FFinished = true;
    FPump.stop();
    disconnect(FConnection, nullptr, this, nullptr);
    if (FRegistered)
        FRegistry->SessionEnded(this);
    FConnection->SendText(BuildCommandLine(TXdebugRequest(QStringLiteral("detach"))));
    // The socket outlives the session until the engine has closed its side: closed at once
    // while the engine still sends, the connection would be reset, and the engine could lose
    // the last commands. So our side is shut for writing, and what still comes is read away.
    QTcpSocket *socket = FConnection->Socket();
    socket->disconnect(FConnection);
    socket->setParent(FRegistry);
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(LingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->readAll();
    socket->flush();
    if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    else
        socket->disconnectFromHost();
    FRegistry->SessionGone(this);
    if (!fatalError.isEmpty())
        FRegistry->ReportFatalError(this, fatalError);
    deleteLater();
}

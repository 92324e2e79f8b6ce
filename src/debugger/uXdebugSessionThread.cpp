/*
 * Holds the conversation with one engine over one socket. The first packet must be an init packet;
 * after that, queued requests are sent one per turn of the event loop, and replies are matched to
 * them and run their handlers. State changes go to the registry, and a break in the active session
 * queues requests for the stack, the contexts and the watches. Every ending goes through finish,
 * which detaches the engine, parts the socket from the session and schedules the deletion. Signals
 * sent on the way may lead to finish, so FFinished is tested again after many of them.
 */
#include "debugger/uXdebugSessionThread.h"

#include "debugger/XdebugConnection.h"
#include "debugger/XdebugDispatch.h"
#include "debugger/dbgp/xmlXdebug_breakpoint.h"
#include "debugger/dbgp/xmlXdebug_eval.h"
#include "debugger/dbgp/xmlXdebug_init.h"
#include "debugger/dbgp/xmlXdebug_response.h"
#include "debugger/uXdebugSessions.h"
#include "shell/document/uFileNames.h"

#include <QTcpSocket>

#include <sys/socket.h>

namespace {

// How long a closing connection may take before the engine has closed its side.
constexpr int LingerMs = 5000;

QString invalidInit(const QString &reason)
{
    return QObject::tr("Invalid init packet response!") + QLatin1Char(' ') + reason;
}

std::unique_ptr<TXdebugRequest> request(const QString &command)
{
    return std::make_unique<TXdebugRequest>(command);
}

// Takes the request and hands it back so that calls can be nested; the innermost option comes
// first. A feature_set request with id 7, given "n" max_depth and then "v" 1, has the options " -i
// 7 -n max_depth -v 1".
std::unique_ptr<TXdebugRequest> option(std::unique_ptr<TXdebugRequest> r, const QString &letter,
                                       const QString &value)
{
    r->AddOption(letter, value);
    return r;
}

} // namespace

// The session id comes from the same counter as the request ids.
TXdebugSessionThread::TXdebugSessionThread(TXdebugSessions *registry, QTcpSocket *socket)
    : QObject(registry), FRegistry(registry), FConnection(new XdebugConnection(socket, this)),
      FSessionId(NextTransactionId())
{
    FPump.setSingleShot(true);
    // With a zero interval the timer fires once control is back in the event loop, so requests
    // queued by running code go out after that code has finished.
    FPump.setInterval(0);
    connect(&FPump, &QTimer::timeout, this, &TXdebugSessionThread::sendNext);
    // The timer serves two waits: for the init packet, and then, started again by readInit, for
    // the first answer. FAccept tells which of them ran out.
    FSilence.setSingleShot(true);
    FSilence.setInterval(registry->SilenceTimeoutMs);
    connect(&FSilence, &QTimer::timeout, this, [this] {
        // A peer sending, however slowly, or held back by the program while others' long
        // packets are read, is not silent: the reader's time limits are its.
        if (FConnection->BytesRead() > FSilenceMark)
            return;
        const int seconds = FSilence.interval() / 1000;
        EndSilent(FAccept ? tr("The engine at %1 answered nothing within %2 seconds of its init "
                               "packet; its session was closed.")
                                .arg(FPeer)
                                .arg(seconds)
                          : tr("The connection from %1 sent no init packet within %2 seconds; "
                               "it was closed.")
                                .arg(FPeer)
                                .arg(seconds));
    });
    FSilence.start();
    connect(FConnection, &XdebugConnection::packetReceived, this,
            &TXdebugSessionThread::packetReceived);
    // Kept as text now, because a disconnected socket no longer knows its peer and later messages
    // still name it.
    FPeer = QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
    connect(FConnection, &XdebugConnection::failed, this, [this](const QString &message) {
        if (FAccept)
            finish(message);
        else
            refuse(invalidInit(message));
    });
    connect(FConnection, &XdebugConnection::refused, this, &TXdebugSessionThread::packetRefused);
    connect(FConnection, &XdebugConnection::closed, this, [this] {
        if (FAccept)
            finish(QString());
        else
            refuse(tr("The connection from %1 closed before its init packet.").arg(FPeer));
    });
    // Comes last, so the registry receives a session whose timers and connection are already wired
    // up.
    FRegistry->SessionCreated(this);
}

TXdebugSessionThread::~TXdebugSessionThread()
{
    // Reached when the session is deleted without finish; otherwise finish has already told the
    // registry.
    if (!FFinished)
        FRegistry->SessionGone(this);
}

TXdebugRequest::TReplyHandler TXdebugSessionThread::handler(
    void (TXdebugSessionThread::*method)(TXdebugRequest &, const TXdebugDocument &))
{
    // The function holds a bare pointer to this session, so it must not run after the session is
    // deleted. The requests that carry it wait in the session's own queue.
    return [this, method](TXdebugRequest &r, const TXdebugDocument &reply) {
        (this->*method)(r, reply);
    };
}

// Until the session is accepted a packet can only be the init packet; afterwards each one is
// dispatched. A value in it that cannot be converted ends the session with that error. Stopped is
// checked after the dispatch, so the handler of the last reply still runs.
void TXdebugSessionThread::packetReceived(const TXdebugDocument &document)
{
    if (FFinished)
        return;
    if (!FAccept) {
        readInit(document);
        return;
    }
    answered();
    try {
        DispatchPacket(document);
    } catch (const EXdebugConvertError &e) {
        finish(QString::fromUtf8(e.what()));
        return;
    }
    if (!FFinished && FState == TXdebugSessionState::Stopped)
        finish(QString());
}

// Only the first packet after acceptance matters here: it ends the silence timer and tells the
// registry once.
void TXdebugSessionThread::answered()
{
    if (FAnswered)
        return;
    FAnswered = true;
    FSilence.stop();
    FRegistry->SessionAnswered(this);
}

void TXdebugSessionThread::EndSilent(const QString &reason)
{
    if (FFinished)
        return;
    // Set before finish, which then aborts the socket at once instead of waiting for the engine to
    // close its side. The empty message keeps this from being reported as a fatal error as well.
    FSilentEnd = true;
    finish(QString());
    FRegistry->ReportSilentEnd(reason);
}

// Handles a packet that was too long to read, using the few values saved from it. The request it
// answered is taken off the sent list and told through its refused handler, or the error is
// reported here when there is no request or no handler. An id of 0 or less matches no request, and
// `command` then names the failed one.
void TXdebugSessionThread::packetRefused(int transactionId, const QString &command,
                                         const QString &reason, const QString &status)
{
    if (FFinished)
        return;
    if (FAccept)
        answered();
    const TXdebugRequestPtr request = transactionId > 0 ? FQueue.TakeSent(transactionId) : nullptr;
    if (request && request->RefusedHandler())
        request->RefusedHandler()(*request, reason);
    else
        reportError({TXdebugRequestError::Other, request ? request->Command() : command, 0,
                     QString(), 0, reason});
    if (FFinished)
        return;
    // The packet's status still counts: a reply to "run" that could not be read would otherwise
    // leave the session in Running although the engine has stopped.
    if (const std::optional<TXdebugSessionState> state = XdebugSessionStateFromName(status)) {
        // A break whose place cannot be read is a break at no known place.
        if (*state == TXdebugSessionState::Break) {
            FExceptionType.clear();
            FExceptionMessage.clear();
        }
        SetState(*state);
        if (!FFinished && FState == TXdebugSessionState::Stopped)
            finish(QString());
    }
}

TXdebugRequest::TRefusedHandler TXdebugSessionThread::refusedAs(TXdebugRequestError::Kind purpose,
                                                                const QString &subject)
{
    // A request queued as a fallback reports under the id of the request it replaced, which is the
    // one the caller knows.
    return [this, purpose, subject](TXdebugRequest &r, const QString &reason) {
        const int id =
            r.ReportedTransactionId() != 0 ? r.ReportedTransactionId() : r.TransactionId();
        reportError({purpose, r.Command(), id, subject, 0, reason});
    };
}

// Decides whether the session goes on. A packet that is not an init packet is refused; the idekey
// "nodebug", in upper or lower case, ends the session without an error. Otherwise FAccept is set,
// which lets the pump send and turns later failures from refusals into session ends.
void TXdebugSessionThread::readInit(const TXdebugDocument &document)
{
    const TXMLInitType init = GetInit(document);
    if (init.IsNull()) {
        refuse(invalidInit(tr("The first packet is no init packet!")));
        return;
    }
    FBreakFile = init.Fileuri();
    FBreakLine = 0;
    FExceptionType.clear();
    FExceptionMessage.clear();
    const QString idekey = init.Idekey();
    FSessionName = idekey.isEmpty() ? FBreakFile : idekey;
    const bool accept = idekey.compare(QLatin1String("nodebug"), Qt::CaseInsensitive) != 0;
    emit FRegistry->OnCanAccept(FSessionName);
    // A receiver of the signal may have ended the session.
    if (FFinished)
        return;
    if (!accept) {
        finish(QString());
        return;
    }
    FAccept = true;
    // From here on a reply too long to keep fails its request only.
    FConnection->SetSkipLongPackets(true);
    // Only bytes that arrive after the init packet count as a sign of life in the second wait.
    FSilenceMark = FConnection->BytesRead();
    FSilence.start();
    // Queued ahead of SessionStarted, so the settings reach the engine before any request that
    // call leads to.
    QueueFeatures();
    FRegistry->SessionStarted(this);
}

// None of these requests is droppable, because they set up the whole session and a break must not
// discard them. Output is asked for only when something is connected to OnStdout.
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
    if (FRegistry->IsConnected(&TXdebugSessions::OnStdout))
        QueueRequest(
            option(request(QStringLiteral("stdout")), QStringLiteral("c"), QStringLiteral("1")),
            false);
    feature("max_children", QString::number(FRegistry->Xdebug_MaxChildren));
    feature("max_data", QString::number(FRegistry->Xdebug_MaxData));
    feature("max_depth", QString::number(FRegistry->Xdebug_MaxDepth));
}

// The returned transaction id lets a caller recognise the later result. A request queued before
// acceptance waits, since schedulePump starts nothing until then.
int TXdebugSessionThread::QueueRequest(std::unique_ptr<TXdebugRequest> request, bool droppable)
{
    const int id = FQueue.Push(std::move(request), droppable);
    schedulePump();
    return id;
}

void TXdebugSessionThread::schedulePump()
{
    // One armed timer is enough for any number of queued requests, because sendNext arms it again
    // while some remain.
    if (!FFinished && FAccept && !FPump.isActive())
        FPump.start();
}

// Sends one request without waiting for the replies to earlier ones, so several can be outstanding
// and are told apart by transaction id. The shared pointer keeps the request valid even if the
// queue is cleared during the calls below.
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
        // The engine answers these commands only when the script next stops, so the session
        // becomes Running on sending, not on a reply.
        SetState(TXdebugSessionState::Running);
    } else if (command == QLatin1String("stop")) {
        // The reply is not awaited.
        finish(QString());
        return;
    }
    // If SetState led to finish, schedulePump starts nothing.
    if (FQueue.PendingCount() > 0)
        schedulePump();
}

// Works through one packet after the init packet. XdebugDispatchPacket yields the request it
// answers, if any, and what it says; errors are reported first, then a new state is applied, or
// stdout text is added to the session's output.
void TXdebugSessionThread::DispatchPacket(const TXdebugDocument &document)
{
    const TXdebugDispatch d = XdebugDispatchPacket(FQueue, document);
    if (FFinished)
        return;
    if (d.PacketKind == TXdebugDispatch::Response) {
        // A reply that matches no request still names its command, which is read from the packet
        // for the error report.
        const QString command = d.Answered
                                    ? d.Answered->Command()
                                    : TXMLResponseType(XdebugRootElement(document)).Command();
        // A reply handler reports the errors of its own requests; these are the others.
        if (!d.ReplyFailure.isEmpty())
            reportError({TXdebugRequestError::Other, command, 0, QString(), 0, d.ReplyFailure});
        else if (d.HasError && !(d.Answered && d.Answered->ReplyHandler()))
            reportError(
                {TXdebugRequestError::Other, command, 0, QString(), d.ErrorCode, d.ErrorMessage});
        if (FFinished)
            return;
    }
    if (d.PacketKind == TXdebugDispatch::Response && d.State) {
        // The place and the exception are stored before SetState, so the signals it sends go out
        // with the new values in place.
        if (*d.State == TXdebugSessionState::Break && d.HasBreakPlace) {
            FBreakFile = d.BreakFilename;
            FBreakLine = d.BreakLineno;
            FExceptionType = d.ExceptionType;
            FExceptionMessage = d.ExceptionMessage;
        }
        SetState(*d.State);
    } else if (d.PacketKind == TXdebugDispatch::Stream && d.IsStdout) {
        FOutputPacket = d.Output;
        // FOutputPacket holds the latest piece and FAllOutput everything since the session began;
        // receivers get both.
        FAllOutput += d.Output;
        emit FRegistry->OnStdout(FOutputPacket, FAllOutput, false);
    }
}

void TXdebugSessionThread::SetState(TXdebugSessionState state)
{
    // An unchanged state is ignored. A step from one break to the next still counts as a change,
    // because sendNext has set Running in between.
    if (state == FState)
        return;
    FState = state;
    if (FRegistered && !FDone)
        emit FRegistry->OnSessionState({FSessionName, FSessionId, FState});
    StateChanged();
}

// Does nothing unless the registry lets this session be the active one. At a break it then drops
// what is out of date and asks for the new stack, contexts and watches.
void TXdebugSessionThread::StateChanged(bool selected)
{
    if (!FRegistry->takesActive(this, selected))
        return;
    FRegistry->FActiveSessionId = FSessionId;
    // An ended session only announces that it is gone.
    if (FState == TXdebugSessionState::Break && !FDone) {
        {
            // Droppable requests of all sessions go, such as a context_get left over from an
            // earlier break. This must come before the new requests below, which are droppable too
            // and would be lost with them.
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
    if (FState == TXdebugSessionState::Running && !FDone && !FFinished)
        emit FRegistry->OnContinue();
}

void TXdebugSessionThread::QueueWatches()
{
    TXdebugWatchesList *watches = FRegistry->Watches();
    for (int i = 0; i < watches->Count(); ++i) {
        const QString expression = watches->Items(i)->Expression();
        // The expression is copied into the handlers, so a reply is reported under the text that
        // was sent even if the watch has been edited since.
        QueueRequest(EvaluationRequest(
                         expression, true,
                         [this, expression](TXdebugRequest &r, const TXdebugDocument &reply) {
                             WatchReply(r, reply, expression);
                         },
                         refusedAs(TXdebugRequestError::Watch, expression)),
                     true);
    }
    // The null property sets this signal apart from those of WatchReply, which pass a value. It
    // goes out before any request queued above is sent.
    emit FRegistry->OnWatches(nullptr, QString());
}

void TXdebugSessionThread::BreakpointChanged(TXdebugBreakpoint *breakpoint,
                                             TXdebugListEventType action)
{
    using Kind = TXdebugBreakpointRequest::Kind;
    switch (action) {
    case xletAdded: {
        auto set = std::make_unique<TXdebugBreakpointRequest>(*breakpoint, 0, Kind::Set);
        set->SetReplyHandler(handler(&TXdebugSessionThread::BreakpointSetReply));
        // Ties the breakpoint to the transaction id of its "set" request, by which
        // BreakpointSetReply later files the engine's own id. It has to precede the move of `set`
        // below.
        FBreakpointMap.Add(*breakpoint, set->TransactionId());
        QueueRequest(std::move(set), false);
        break;
    }
    case xletRemoved:
    case xletChanged: {
        const Kind kind = action == xletRemoved ? Kind::Remove : Kind::Update;
        // Update and remove commands need the engine's id for the breakpoint, not the local one; 0
        // means that it is not known yet.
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

void TXdebugSessionThread::StackReply(TXdebugRequest &r, const TXdebugDocument &reply)
{
    // An error shows as an empty stack, after its message.
    reportReplyError(TXdebugRequestError::Other, r.Command(), reply);
    emit FRegistry->OnCallStack(GetStackResponse(reply));
}

void TXdebugSessionThread::ContextNamesReply(TXdebugRequest &r, const TXdebugDocument &reply)
{
    reportReplyError(TXdebugRequestError::Other, r.Command(), reply);
    // With no receiver for the names, the contexts are not requested either.
    if (!FRegistry->IsConnected(&TXdebugSessions::OnContextNames))
        return;
    const IXMLResponseContextNamesType names = GetContextNamesResponse(reply);
    // Each context starts at the level that an earlier refusal in this session left it at, or at
    // Whole when there was none.
    for (const IXMLContextType &context : names.Contexts())
        queueContext(context.Id(), FContextLevels.value(context.Id(), ContextLevel::Whole));
    emit FRegistry->OnContextNames(names);
}

// Asks for the variables of one context, in less detail each time the reply proves too long. If
// context 0 is refused at Whole it is asked for again at OneLevel, and if that is refused too, at
// NoChildren with a text saying why. The level is remembered, so the next break starts there. A
// refusal at NoChildren is reported and ends the attempts.
void TXdebugSessionThread::queueContext(int contextId, ContextLevel level)
{
    auto get = option(request(QStringLiteral("context_get")), QStringLiteral("c"),
                      QString::number(contextId));
    const QString cut =
        level == ContextLevel::NoChildren ? FContextCuts.value(contextId) : QString();
    get->SetReplyHandler([this, contextId, cut](TXdebugRequest &, const TXdebugDocument &reply) {
        ContextReply(reply, contextId, cut);
    });
    if (level == ContextLevel::NoChildren) {
        // Even the variables alone do not fit: the context says why.
        get->SetRefusedHandler(refusedAs(TXdebugRequestError::Context, QString::number(contextId)));
        queueShallow(std::move(get), false);
        return;
    }
    // Too long: the variables again, asking less, their children coming when opened; at the
    // breaks after, at once (the engine's work on such a reply takes seconds).
    const ContextLevel next =
        level == ContextLevel::Whole ? ContextLevel::OneLevel : ContextLevel::NoChildren;
    get->SetRefusedHandler([this, contextId, next](TXdebugRequest &r, const QString &reason) {
        reportError({TXdebugRequestError::Other, r.Command(), 0, QString(), 0, reason});
        FContextLevels.insert(contextId, next);
        if (next == ContextLevel::NoChildren)
            FContextCuts.insert(contextId,
                                tr("Not read with the other variables: %1 Opened, it is read "
                                   "alone.")
                                    .arg(reason));
        // Runs later, from the refused handler, and with a lower level each time, so it cannot go
        // on without end.
        queueContext(contextId, next);
    });
    if (level == ContextLevel::OneLevel)
        queueShallow(std::move(get));
    else
        QueueRequest(std::move(get), true);
}

// Wraps one request in temporary settings. The queue keeps its order, so only this request is
// affected: with limits of 100 children and depth 3, and no children wanted, it holds max_depth 1,
// max_children 0, the request, max_children 100, max_depth 3.
void TXdebugSessionThread::queueShallow(std::unique_ptr<TXdebugRequest> get, bool withChildren)
{
    // The settings are the session's: both changes go out whatever a break drops between them.
    const auto feature = [this](const char *name, int value) {
        QueueRequest(option(option(request(QStringLiteral("feature_set")), QStringLiteral("n"),
                                   QLatin1String(name)),
                            QStringLiteral("v"), QString::number(value)),
                     false);
    };
    feature("max_depth", 1);
    if (!withChildren)
        feature("max_children", 0);
    QueueRequest(std::move(get), true);
    if (!withChildren)
        feature("max_children", FRegistry->Xdebug_MaxChildren);
    feature("max_depth", FRegistry->Xdebug_MaxDepth);
}

// Asks for one page of a variable's children, one level deep. AddOption quotes the name where
// needed: $a["x y"] is sent as "$a[\"x y\"]". The id returned is the one that OnProperty or the
// error report will carry.
int TXdebugSessionThread::QueuePropertyPage(int contextId, const QString &fullname, int page)
{
    auto get = option(option(option(request(QStringLiteral("property_get")), QStringLiteral("c"),
                                    QString::number(contextId)),
                             QStringLiteral("p"), QString::number(page)),
                      QStringLiteral("n"), fullname);
    // Read before the request is moved into the queue.
    const int id = get->TransactionId();
    get->SetReplyHandler(handler(&TXdebugSessionThread::PropertyReply));
    get->SetRefusedHandler(refusedAs(TXdebugRequestError::Property));
    queueShallow(std::move(get));
    return id;
}

void TXdebugSessionThread::PropertyReply(TXdebugRequest &r, const TXdebugDocument &reply)
{
    if (reportReplyError(TXdebugRequestError::Property, r.Command(), reply, r.TransactionId()))
        return;
    emit FRegistry->OnProperty(r.TransactionId(), GetEvalResponse(reply).Property());
}

void TXdebugSessionThread::ContextReply(const TXdebugDocument &reply, int contextId,
                                        const QString &cut)
{
    // At a break after the script's end (an uncaught exception) the engine has no frame.
    if (reportReplyError(TXdebugRequestError::Context, QStringLiteral("context_get"), reply, 0,
                         QString::number(contextId)))
        return;
    emit FRegistry->OnContext(GetContextResponse(reply), cut);
}

// Builds the request for the value of an expression. Text without blanks may be a variable, so it
// is first asked for with property_get, holding an eval to fall back on: $a->b is answered
// directly, while a call such as count($a) fails there and is evaluated. An expression with a
// blank, such as $a + 1, goes straight to eval.
std::unique_ptr<TXdebugRequest>
TXdebugSessionThread::EvaluationRequest(const QString &expression, bool tryProperty,
                                        TXdebugRequest::TReplyHandler onReply,
                                        TXdebugRequest::TRefusedHandler onRefused)
{
    auto eval = request(QStringLiteral("eval"));
    eval->SetData(expression);
    // Copied here and moved only into `get` below, so both requests have working handlers.
    eval->SetReplyHandler(onReply);
    eval->SetRefusedHandler(onRefused);
    const bool plain = std::none_of(expression.begin(), expression.end(),
                                    [](QChar c) { return c.unicode() <= 32; });
    if (!tryProperty || !plain)
        return eval;
    auto get = option(request(QStringLiteral("property_get")), QStringLiteral("n"), expression);
    get->SetReplyHandler(std::move(onReply));
    // A value too long to read as a property is as long evaluated: no fallback then.
    get->SetRefusedHandler(std::move(onRefused));
    get->SetFallback(std::move(eval));
    return get;
}

// Returns true when the reply has been dealt with and the caller has nothing left to do; false
// when the request has no fallback or the reply holds no error.
bool TXdebugSessionThread::fallBack(TXdebugRequest &r, const TXdebugDocument &reply)
{
    if (!r.Fallback() || GetEvalResponse(reply).Error().IsNull())
        return false;
    // Another session has become active since, so the fallback is not sent and the failed reply is
    // dropped without a report.
    if (FRegistry->FActiveSessionId != FSessionId)
        return true;
    std::unique_ptr<TXdebugRequest> fallback = r.TakeFallback();
    // Passes on the id the caller knows: if property_get 41 fails and eval 42 replaces it, the
    // eval's result is reported as 41.
    fallback->SetReportedTransactionId(r.ReportedTransactionId() != 0 ? r.ReportedTransactionId()
                                                                      : r.TransactionId());
    QueueRequest(std::move(fallback), true);
    return true;
}

// Reports the error in a reply, if it has one, and returns whether it did, so callers can stop
// there. It serves replies of every kind, not just evaluations. A code that is not a number is
// reported as 0.
bool TXdebugSessionThread::reportReplyError(TXdebugRequestError::Kind purpose,
                                            const QString &command, const TXdebugDocument &reply,
                                            int transactionId, const QString &subject)
{
    const IXMLErrorType error = GetEvalResponse(reply).Error();
    if (error.IsNull())
        return false;
    int code = 0;
    try {
        code = error.Code();
    } catch (const EXdebugConvertError &) {
        // The message says enough.
    }
    reportError({purpose, command, transactionId, subject, code, ShownFileName(error.Message())});
    return true;
}

void TXdebugSessionThread::reportError(const TXdebugRequestError &error)
{
    emit FRegistry->OnRequestError(error);
}

void TXdebugSessionThread::WatchReply(TXdebugRequest &r, const TXdebugDocument &reply,
                                      const QString &expression)
{
    // The fallback comes first, so a failed property_get is not shown as an error while its eval
    // is still to come.
    if (fallBack(r, reply) ||
        reportReplyError(TXdebugRequestError::Watch, r.Command(), reply, 0, expression))
        return;
    if (!FRegistry->IsConnected(&TXdebugSessions::OnWatches))
        return;
    const IXMLPropertyType property = GetEvalResponse(reply).Property();
    // The property is a local variable, so receivers may use the pointer only during the signal.
    emit FRegistry->OnWatches(&property, expression);
}

void TXdebugSessionThread::EvalReply(TXdebugRequest &r, const TXdebugDocument &reply)
{
    if (fallBack(r, reply))
        return;
    // After a fallback this is the id of the first request, the one a caller of the evaluation was
    // given.
    const int id = r.ReportedTransactionId() != 0 ? r.ReportedTransactionId() : r.TransactionId();
    if (reportReplyError(TXdebugRequestError::Evaluate, r.Command(), reply, id))
        return;
    emit FRegistry->OnEvaluate(id, GetEvalResponse(reply).Property());
}

void TXdebugSessionThread::BreakpointSetReply(TXdebugRequest &r, const TXdebugDocument &reply)
{
    // -1 stands for a breakpoint the engine did not set, as distinct from 0, which means no answer
    // yet.
    qint64 engineId = -1;
    if (!reportReplyError(TXdebugRequestError::Other, r.Command(), reply)) {
        try {
            engineId = GetResponseBreakpoint(reply).Id();
        } catch (const EXdebugConvertError &) {
            // No id: the engine set no breakpoint.
        }
    }
    // Updates and removals that BreakpointChanged held back for want of the engine's id are queued
    // now.
    for (auto &held : FBreakpointMap.SetEngineId(r.TransactionId(), engineId))
        QueueRequest(std::move(held), false);
}

// Ends a session that was never accepted and reports it as a refusal rather than a fatal error.
// The peer's address is added only when the reason does not already contain it.
void TXdebugSessionThread::refuse(const QString &reason)
{
    if (FFinished)
        return;
    finish(QString());
    FRegistry->ReportRefused(reason.contains(FPeer) ? reason
                                                    : reason + QStringLiteral(" (%1)").arg(FPeer));
}

// Ends the session once; later calls return at once. The order matters: the flag and the timers
// first, then the last commands, then the socket, and only then the registry and the error report,
// which may run other code.
void TXdebugSessionThread::finish(const QString &fatalError)
{
    if (FFinished)
        return;
    FFinished = true;
    FPump.stop();
    FSilence.stop();
    // Cut now, so a failure or close noticed while sending the last commands cannot call back into
    // this session.
    disconnect(FConnection, nullptr, this, nullptr);
    // The engine is told first, and the bytes leave now: what the window does with the end
    // (the output page, the other sessions' ends while the program closes) never holds the
    // script that is being stopped.
    if (FStopOnFinish)
        FConnection->Send(TXdebugRequest(QStringLiteral("stop")));
    FConnection->SendText(BuildCommandLine(TXdebugRequest(QStringLiteral("detach"))));
    // The socket outlives the session until the engine has closed its side: closed at once
    // while the engine still sends, the connection would be reset, and the engine could lose
    // the last commands. So our side is shut for writing, and what still comes is read away.
    QTcpSocket *socket = FConnection->Socket();
    // The connection stops reacting to the socket; from here on only the handlers below read from
    // it.
    socket->disconnect(FConnection);
    if (FSilentEnd) {
        // A peer that never spoke is not waited for: its socket goes now.
        socket->abort();
        socket = nullptr;
    }
    if (socket) {
        // The socket is no longer tied to the deletion of this session. The handlers below use the
        // socket as their context and capture nothing else, so they stay valid after the session
        // is gone.
        socket->setParent(FRegistry);
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(LingerMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // Data already buffered raises no further readyRead, so it is read away here.
        socket->readAll();
        socket->flush();
        // QTcpSocket cannot close just its sending side, so the system call does it, and only when
        // every byte has been handed over. Otherwise disconnectFromHost writes out the rest before
        // it closes.
        if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        else
            socket->disconnectFromHost();
    }
    // Only a session that was registered has an end to announce; SessionGone follows for every
    // session.
    if (FRegistered)
        FRegistry->SessionEnded(this);
    FRegistry->SessionGone(this);
    if (!fatalError.isEmpty())
        FRegistry->ReportFatalError(fatalError);
    // Not deleted directly, because finish often runs inside a handler of this session or a signal
    // of its connection, and those still have to return.
    deleteLater();
}

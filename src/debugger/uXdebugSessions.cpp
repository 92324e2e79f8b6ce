/*
 * Keeps the registry of debugging connections and decides which one session the user's commands
 * and the windows follow. A connection enters the live and silent lists when created, joins the
 * registered list once started, and leaves all of them when gone. Commands look up the active
 * session under the lock and queue a request on it, while state changes come back through
 * NotifySessions, which picks a successor if the active id no longer matches a registered session.
 * Changes to breakpoints go to all registered sessions, changes to watches only to the active one.
 * The lock is recursive because these methods call each other while holding it.
 */
#include "debugger/uXdebugSessions.h"

#include "debugger/uXdebugSessionThread.h"

#include <malloc.h>

TXdebugSessions::TXdebugSessions(TXdebugFatalEvent fatalError, QObject *parent)
    : QObject(parent), FFatalError(std::move(fatalError)),
      FBreakpoints(std::make_unique<TXdebugBreakpointList>(
          [this](TXdebugBreakpointList *) { BreakpointImagesChanged(); },
          [this](TXdebugBreakpointList *, TXdebugBreakpoint *breakpoint,
                 TXdebugListEventType action) { BreakpointListChanged(breakpoint, action); })),
      FWatches(
          std::make_unique<TXdebugWatchesList>([this](TXdebugWatchesList *) { WatchesChanged(); }))
{
    FSilentLog.setSingleShot(true);
    FSilentLog.setInterval(1000);
    connect(&FSilentLog, &QTimer::timeout, this, &TXdebugSessions::logSilentEnds);
    // Once the sockets of ended sessions have lingered out.
    FTrim.setSingleShot(true);
    // Starting a running timer restarts it, so each further qualifying end pushes the trim back;
    // it happens once six seconds pass without one.
    FTrim.setInterval(6000);
    connect(&FTrim, &QTimer::timeout, this, [this] {
        FGoneSinceTrim = 0;
        ::malloc_trim(0);
    });
}

TXdebugSessions::~TXdebugSessions()
{
    // Receivers are dropped before StopAll, since ending the sessions emits their end events and
    // the listeners may already be half gone. OnBreakpointImages is not among the signals
    // ClearEvents drops, so it is disconnected separately.
    ClearEvents();
    disconnect(this, &TXdebugSessions::OnBreakpointImages, nullptr, nullptr);
    FFatalError = nullptr;
    StopAll();
    // The sessions are children of the registry: gone with it, before the lists they read.
    const QList<TXdebugSessionThread *> live = findChildren<TXdebugSessionThread *>();
    // Left to the QObject destructor, the children would go only after this class's members, the
    // lock and lists among them. The object tree is searched instead of FLive so that ended
    // sessions still waiting for their deferred deletion are caught too.
    qDeleteAll(live);
}

// Each call drops all receivers of one signal. IsConnected then reports false for it, so work done
// only for a listener, such as the final output in SessionEnded, is skipped.
void TXdebugSessions::ClearEvents()
{
    disconnect(this, &TXdebugSessions::OnBreak, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnEvaluate, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnProperty, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnCallStack, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnContextNames, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnContext, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnWatches, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnStdout, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnContinue, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnBreakpoints, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnCanAccept, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnSessionStart, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnSessions, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnSessionListed, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnSessionState, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnSessionUnlisted, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnSessionEnd, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnRequestError, nullptr, nullptr);
    disconnect(this, &TXdebugSessions::OnRefused, nullptr, nullptr);
}

// --- commands on the active session

TXdebugSessionThread *TXdebugSessions::activeSession() const
{
    std::lock_guard lock(FListLock);
    for (TXdebugSessionThread *session : FSessions)
        if (session->SessionId() == FActiveSessionId)
            return session;
    // Reached when the active id names no registered session: at the start, when it is 0, or after
    // the last session ended, since SessionEnded leaves the old id in place when there is no
    // successor.
    return nullptr;
}

int TXdebugSessions::QueueCommand(const QString &name)
{
    std::lock_guard lock(FListLock);
    TXdebugSessionThread *session = activeSession();
    if (!session)
        return -1;
    // Queued as droppable: a break that arrives before the request has left can still discard it.
    return session->QueueRequest(std::make_unique<TXdebugRequest>(name), true);
}

int TXdebugSessions::Evaluate(const QString &expression, bool hover)
{
    std::lock_guard lock(FListLock);
    TXdebugSessionThread *session = activeSession();
    if (!session)
        return -1;
    auto evaluation = session->EvaluationRequest(expression, hover,
                                                 session->handler(&TXdebugSessionThread::EvalReply),
                                                 session->refusedAs(TXdebugRequestError::Evaluate));
    return session->QueueRequest(std::move(evaluation), true);
}

int TXdebugSessions::FetchProperty(int contextId, const QString &fullname, int page)
{
    std::lock_guard lock(FListLock);
    TXdebugSessionThread *session = activeSession();
    // A variable's children are read from the current frame, so a session that is not at a break
    // is refused with -1 before anything is queued.
    if (!session || session->State() != TXdebugSessionState::Break)
        return -1;
    return session->QueuePropertyPage(contextId, fullname, page);
}

int TXdebugSessions::RunToCursor(const QString &fileName, int lineNo)
{
    std::lock_guard lock(FListLock);
    TXdebugSessionThread *session = activeSession();
    if (!session)
        return -1;
    TXdebugBreakpoint temporary;
    temporary.SetFilename(fileName);
    temporary.SetLineno(lineNo);
    temporary.SetTemporary(true);
    // Not droppable, and queued before the run below so that the breakpoint is requested before
    // the script continues. The returned id is the one of this request, not of the run.
    const int id = session->QueueRequest(
        std::make_unique<TXdebugBreakpointRequest>(temporary, 0, TXdebugBreakpointRequest::Set),
        false);
    // In any other state only the breakpoint is queued; no run is added to a session that is not
    // paused.
    if (session->State() == TXdebugSessionState::Break)
        session->QueueRequest(std::make_unique<TXdebugRequest>(QStringLiteral("run")), false);
    return id;
}

// An id that matches no registered session is ignored and the active session stays as it is.
void TXdebugSessions::SelectSession(int id)
{
    std::lock_guard lock(FListLock);
    for (TXdebugSessionThread *session : FSessions) {
        if (session->SessionId() == id) {
            session->StateChanged(true);
            return;
        }
    }
}

int TXdebugSessions::SessionCount() const
{
    std::lock_guard lock(FListLock);
    return int(FSessions.size());
}

void TXdebugSessions::StopAll(bool stopScripts)
{
    std::lock_guard lock(FListLock);
    // Iterates over a copy because ending a session can change FLive during the loop. FLive is
    // used instead of FSessions so that connections not yet registered are ended as well.
    const QList<TXdebugSessionThread *> live = FLive;
    for (TXdebugSessionThread *session : live) {
        // With stopScripts, an accepted session that is neither active nor at a break is still
        // only detached, so its script runs on.
        const bool stop = stopScripts && session->FAccept &&
                          (session->FSessionId == FActiveSessionId ||
                           session->FState == TXdebugSessionState::Break);
        session->Terminate(stop);
    }
}

// --- projects

void TXdebugSessions::LoadFromProject(const QList<TXdebugProjectBreakpoint> &breakpoints,
                                      const QStringList &watches)
{
    FBreakpoints->LoadFromProject(breakpoints);
    FWatches->LoadFromProject(watches);
}

void TXdebugSessions::SaveToProject(QList<TXdebugProjectBreakpoint> &breakpoints,
                                    QStringList &watches) const
{
    // Both arguments are overwritten, not appended to.
    breakpoints = FBreakpoints->SaveToProject();
    watches = FWatches->SaveToProject();
}

// --- the lists' callbacks

void TXdebugSessions::BreakpointListChanged(TXdebugBreakpoint *breakpoint,
                                            TXdebugListEventType action)
{
    {
        // The sessions get the change first; the block releases the lock before the listeners are
        // told.
        std::lock_guard lock(FListLock);
        for (TXdebugSessionThread *session : FSessions)
            session->BreakpointChanged(breakpoint, action);
    }
    emit OnBreakpoints(breakpoint, action);
}

void TXdebugSessions::WatchesChanged()
{
    // Clears the shown values before new ones are asked for, so without an active session the
    // watches stay blank.
    emit OnWatches(nullptr, QString());
    std::lock_guard lock(FListLock);
    if (TXdebugSessionThread *session = activeSession())
        session->QueueWatches();
}

void TXdebugSessions::BreakpointImagesChanged()
{
    emit OnBreakpointImages();
}

// --- calls from the sessions

void TXdebugSessions::SessionCreated(TXdebugSessionThread *session)
{
    TXdebugSessionThread *oldest = nullptr;
    {
        std::lock_guard lock(FListLock);
        FLive.append(session);
        FSilent.append(session);
        // The new connection is already counted: with 256 silent ones, the next makes 257 and the
        // first in the list is chosen. It is ended below, after the lock is released.
        if (FSilent.size() > MaxSilentConnections)
            oldest = FSilent.first();
    }
    if (oldest)
        oldest->EndSilent(
            tr("%1 connections had not spoken yet: the oldest of them, from %2, was closed.")
                .arg(MaxSilentConnections)
                .arg(oldest->FPeer));
}

void TXdebugSessions::SessionAnswered(TXdebugSessionThread *session)
{
    std::lock_guard lock(FListLock);
    FSilent.removeOne(session);
}

void TXdebugSessions::SessionGone(TXdebugSessionThread *session)
{
    std::lock_guard lock(FListLock);
    FLive.removeOne(session);
    FSilent.removeOne(session);
    FSessions.removeOne(session);
    // The count rises on every end, even when the second condition fails. If the 64th end finds
    // silent connections left, the 65th tries again, and so on until the timer fires and resets
    // the count.
    if (++FGoneSinceTrim >= 64 && FSilent.isEmpty())
        FTrim.start();
}

void TXdebugSessions::ReportSilentEnd(const QString &message)
{
    // Within a second of the last logged line the message text is discarded and only counted. Five
    // ends in quick succession give one line at once and then a line for 4 more.
    if (FSilentLog.isActive()) {
        ++FSilentUnlogged;
        return;
    }
    FSilentLog.start();
    emit OnRefused(message);
}

void TXdebugSessions::logSilentEnds()
{
    if (FSilentUnlogged == 0)
        return;
    const int more = std::exchange(FSilentUnlogged, 0);
    // Opens another window after a summary, so a continuing flood stays at one line a second; a
    // window in which nothing was counted ends the chain.
    FSilentLog.start();
    emit OnRefused(
        tr("%n more connection(s) that did not speak, or could not be taken, were closed.", nullptr,
           more));
}

void TXdebugSessions::SessionStarted(TXdebugSessionThread *session)
{
    {
        std::lock_guard lock(FListLock);
        FSessions.append(session);
        session->FRegistered = true;
        emit OnSessionListed({session->FSessionName, session->FSessionId, session->FState});
        // A new session has been given no breakpoints yet, so the enabled exception kinds and then
        // the whole list are replayed to it as additions, ahead of the run queued below.
        for (TXdebugBreakException kind : XdebugBreakExceptionKinds)
            if (FBreakpoints->BreakOnExceptions().testFlag(kind))
                session->BreakpointChanged(FBreakpoints->ExceptionBreakpoint(kind), xletAdded);
        for (int i = 0; i < FBreakpoints->Count(); ++i)
            session->BreakpointChanged(FBreakpoints->Items(i), xletAdded);
    }
    session->StateChanged();
    // Receivers of the announcement may have ended the session, in which case it must neither be
    // reported as started nor be sent a run.
    if (session->FFinished)
        return;
    emit OnSessionStart(session->FSessionName, session->FBreakFile);
    // Cleared only now because the init's file was still needed by the announcement and by
    // OnSessionStart; from here on the field belongs to breaks.
    session->FBreakFile.clear();
    session->QueueRequest(std::make_unique<TXdebugRequest>(QStringLiteral("run")), false);
}

void TXdebugSessions::SessionEnded(TXdebugSessionThread *session)
{
    session->FDone = true;
    bool wasActive = false;
    {
        std::lock_guard lock(FListLock);
        // Removed before successor() is asked, so the ended session cannot be chosen to follow
        // itself.
        FSessions.removeOne(session);
        session->FQueue.Clear();
        wasActive = session->FSessionId == FActiveSessionId;
        if (wasActive)
            if (TXdebugSessionThread *next = successor())
                FActiveSessionId = next->FSessionId;
    }
    emit OnSessionUnlisted(session->FSessionId);
    // The others' ends leave the active session and what the windows show of it as they are.
    if (wasActive)
        NotifySessions();
    if (IsConnected(&TXdebugSessions::OnStdout)) {
        session->FOutputPacket.clear();
        emit OnStdout(QString(), session->FAllOutput, true);
    }
    emit OnSessionEnd(session->FSessionName);
}

void TXdebugSessions::NotifySessions()
{
    TXdebugSessionsList list;
    QString file;
    int line = 0;
    QString exceptionType;
    QString exceptionMessage;
    {
        std::lock_guard lock(FListLock);
        TXdebugSessionThread *active = nullptr;
        for (TXdebugSessionThread *session : FSessions) {
            list.append({session->FSessionName, session->FSessionId, session->FState});
            if (session->FSessionId == FActiveSessionId)
                active = session;
        }
        if (!active) {
            active = successor();
            if (active)
                FActiveSessionId = active->FSessionId;
        }
        if (active && (active->FState == TXdebugSessionState::Initializing ||
                       active->FState == TXdebugSessionState::Break)) {
            file = FileUriToPath(active->FBreakFile);
            line = active->FBreakLine;
            // An exception is reported once; the place again on every announcement.
            exceptionType = std::exchange(active->FExceptionType, QString());
            exceptionMessage = std::exchange(active->FExceptionMessage, QString());
        }
    }
    // Emitted from local copies after the lock is released, so receivers may change the session
    // list without disturbing what is reported.
    emit OnSessions(list, FActiveSessionId);
    if (line > 0 && !file.isEmpty())
        emit OnBreak(file, line, exceptionType, exceptionMessage);
}

bool TXdebugSessions::takesActive(TXdebugSessionThread *session, bool selected) const
{
    // A finished session no longer claims the place through its break state. A running one gets it
    // only if it already has it or nobody does, so background activity does not switch the
    // windows.
    if (selected || (session->FState == TXdebugSessionState::Break && !session->FDone))
        return true;
    const TXdebugSessionThread *active = activeSession();
    return !active || active == session;
}

TXdebugSessionThread *TXdebugSessions::successor() const
{
    TXdebugSessionThread *spoken = nullptr;
    for (TXdebugSessionThread *session : FSessions) {
        if (session->FState == TXdebugSessionState::Break)
            return session;
        if (!spoken && session->FAnswered)
            spoken = session;
    }
    // On an empty list value(0) yields null, which callers take as no session left.
    return spoken ? spoken : FSessions.value(0);
}

void TXdebugSessions::ReportRefused(const QString &message)
{
    emit OnRefused(message);
}

void TXdebugSessions::ReportFatalError(const QString &message)
{
    // The destructor empties this callback first, so errors reported during teardown go nowhere.
    if (FFatalError)
        FFatalError(message);
}

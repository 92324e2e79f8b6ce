#include "debugger/uXdebugSessions.h"

TXdebugSessions::TXdebugSessions(QObject *parent)
    : QObject(parent), FBreakpoints(new TXdebugBreakpointList(this))
{}

void TXdebugSessions::AddSession(TXdebugSessionLink *session)
{
    if (!session || FSessions.contains(session))
        return;
    FSessions.append(session);
    if (!FActive)
        FActive = session;
    emit SessionsChanged();
}

void TXdebugSessions::RemoveSession(TXdebugSessionLink *session)
{
    if (!FSessions.removeOne(session))
        return;
    if (FActive == session)
        FActive = FSessions.value(0);
    emit SessionsChanged();
}

void TXdebugSessions::SetActiveSession(TXdebugSessionLink *session)
{
    if (!FSessions.contains(session) || FActive == session)
        return;
    FActive = session;
    emit SessionsChanged();
}

void TXdebugSessions::SetWatches(const QStringList &watches)
{
    FWatches = watches;
    emit WatchesChanged();
}

int TXdebugSessions::Stop()
{
    return FActive ? FActive->Stop() : -1;
}

TWebXdebugServer::TWebXdebugServer(QObject *parent)
    : QObject(parent), FSessions(new TXdebugSessions(this))
{}

void TWebXdebugServer::SetActive(bool active)
{
    if (FActive == active)
        return;
    FActive = active;
    emit ActiveChanged(active);
}

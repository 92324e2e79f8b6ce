#pragma once

#include "debugger/uXdebugBreakpoints.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One debugging session as the registry sees it.
class TXdebugSessionLink
{
public:
    virtual ~TXdebugSessionLink() = default;
    virtual QString Name() const = 0;
    virtual QString StateText() const = 0;
    // Queues "stop"; the command's transaction id.
    virtual int Stop() = 0;
};

// The live debugging sessions of the listener, the active one among them, and the breakpoints
// every session is given.
class TXdebugSessions : public QObject
{
    Q_OBJECT

public:
    explicit TXdebugSessions(QObject *parent = nullptr);

    TXdebugBreakpointList *Breakpoints() const { return FBreakpoints; }
    // The watch expressions, in their order; kept across sessions like the breakpoints.
    const QStringList &Watches() const { return FWatches; }
    void SetWatches(const QStringList &watches);

    int SessionCount() const { return FSessions.size(); }
    TXdebugSessionLink *Session(int index) const { return FSessions.value(index); }
    // The active session, null when there is none.
    TXdebugSessionLink *ActiveSession() const { return FActive; }
    // A new session becomes the active one when none is.
    void AddSession(TXdebugSessionLink *session);
    // The registry does not own the sessions; a removed active session leaves the first other
    // one active.
    void RemoveSession(TXdebugSessionLink *session);
    void SetActiveSession(TXdebugSessionLink *session);

    // Queues "stop" on the active session: its transaction id, -1 without one.
    int Stop();

signals:
    // The sessions or the active one changed.
    void SessionsChanged();
    void WatchesChanged();

private:
    TXdebugBreakpointList *FBreakpoints;
    QStringList FWatches;
    QList<TXdebugSessionLink *> FSessions;
    TXdebugSessionLink *FActive = nullptr;
};

// The debugger listener: the sessions it accepted. Started by the Debug commands (or at start-up
// when the settings ask); the connections themselves belong to the sessions.
class TWebXdebugServer : public QObject
{
    Q_OBJECT

public:
    explicit TWebXdebugServer(QObject *parent = nullptr);

    TXdebugSessions *GetSessions() const { return FSessions; }
    bool Active() const { return FActive; }
    void SetActive(bool active);

signals:
    void ActiveChanged(bool active);

private:
    TXdebugSessions *FSessions;
    bool FActive = false;
};

#pragma once

#include "debugger/dbgp/xmlXdebug_contextget.h"
#include "debugger/dbgp/xmlXdebug_contextnames.h"
#include "debugger/dbgp/xmlXdebug_property.h"
#include "debugger/dbgp/xmlXdebug_stack.h"
#include "debugger/uXdebugBreakpoints.h"
#include "debugger/uXdebugTypes.h"
#include "debugger/uXdebugWatches.h"

#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>

class TXdebugSessionThread;

// One registered session as the sessions menu lists it.
struct TXdebugSessionItem
{
    QString SessionName;
    int SessionId = 0;
    TXdebugSessionState State = TXdebugSessionState::Initializing;
};
using TXdebugSessionsList = QList<TXdebugSessionItem>;

// Where the sessions report a failure; the listener passes it on, one at a time.
using TXdebugFatalEvent = std::function<void(const QString &AErrorMsg)>;
// A request the engine answered with an error, or whose reply could not be read. Only that
// request has failed: the session and its break go on.
struct TXdebugRequestError
{
    enum Kind
    {
        Other,    // any other command
        Evaluate, // an evaluation: TransactionId is the id OnEvaluate would have reported
        Watch,    // a watch: Subject is its expression
        Context,  // a context's variables: Subject is the context id
        Property  // a page of a variable's children: TransactionId is FetchProperty's id
    };
    Kind Purpose = Other;
    QString Command;
    int TransactionId = 0;
    QString Subject;
    // The engine's error code; 0 when the reply could not be read.
    int Code = 0;
    QString Message;
};

// The live debugging sessions, the active one among them, the breakpoints and watches every
// session is given, and the debugger commands on the active session. Everything runs on the
// main thread: sessions are event-driven there, so the events are signals delivered at once,
// in the order the packets came.
class TXdebugSessions : public QObject
{
    Q_OBJECT

public:
    explicit TXdebugSessions(TXdebugFatalEvent fatalError, QObject *parent = nullptr);
    ~TXdebugSessions() override;

    int Xdebug_MaxDepth = 8;
    int Xdebug_MaxData = 4096;
    int Xdebug_MaxChildren = 256;
    TXdebugBreakpointList *Breakpoints() const { return FBreakpoints.get(); }
    TXdebugWatchesList *Watches() const { return FWatches.get(); }

    // Unassigns the events below (the listener is going).
    void ClearEvents();
    // Whether anything takes an event: the work only it needs is not done otherwise.
    template <typename Signal> bool IsConnected(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }

    // Commands on the active session; each returns its transaction id, -1 without a session.
    int QueueCommand(const QString &name);
    int Run() { return QueueCommand(QStringLiteral("run")); }
    int StepInto() { return QueueCommand(QStringLiteral("step_into")); }
    int StepOver() { return QueueCommand(QStringLiteral("step_over")); }
    int StepOut() { return QueueCommand(QStringLiteral("step_out")); }
    int Stop() { return QueueCommand(QStringLiteral("stop")); }
    // The id OnEvaluate (or, when it fails, OnRequestError) reports the result under. A hover
    // expression without blanks is first read as a property, then evaluated when that fails.
    int Evaluate(const QString &expression, bool hover);
    // A page of the children of the variable with that full name in that context of the active
    // session's current frame, one level deep (their own children are fetched the same way):
    // OnProperty (or, when it fails, OnRequestError) reports it under the returned id.
    int FetchProperty(int contextId, const QString &fullname, int page);
    // A temporary breakpoint on that line, then "run" when the session is at a break.
    int RunToCursor(const QString &fileName, int lineNo);
    // Makes the session with that id active and announces its state again.
    void SelectSession(int id);
    int SessionCount() const;
    int ActiveSessionId() const { return FActiveSessionId; }
    // Ends every session at once, those still reading their init packet too: each registered
    // one with its end events, every one with detach. With stopScripts (the program is closing)
    // the active session and every session at a break are sent stop first, as Terminate does:
    // a script the user left paused ends instead of running on without its debugger.
    void StopAll(bool stopScripts = false);

    // The breakpoints and watches from and for a project.
    void LoadFromProject(const QList<TXdebugProjectBreakpoint> &breakpoints,
                         const QStringList &watches);
    void SaveToProject(QList<TXdebugProjectBreakpoint> &breakpoints, QStringList &watches) const;

    // A connection ended before it became a session: OnRefused.
    void ReportRefused(const QString &message);
    // A connection closed for its silence, or not taken: logged, at most one line a second
    // (then how many more there were).
    void ReportSilentEnd(const QString &message);

    // Connections whose engine has not spoken yet (no init packet, or no answer to the first
    // command after it): at most this many at once, the oldest closed for a new one, and each
    // closed when it stays silent this long. Such a peer never becomes the active session while
    // another one is.
    static constexpr int MaxSilentConnections = 256;
    int SilenceTimeoutMs = 10000;

    // Callbacks of the lists.
    void BreakpointListChanged(TXdebugBreakpoint *breakpoint, TXdebugListEventType action);
    void WatchesChanged();
    void BreakpointImagesChanged();

signals:
    // The active session stopped at a line of a file (a local path); with the exception that
    // stopped it, when one did.
    void OnBreak(const QString &AFilename, int ALineno, const QString &AExceptionType,
                 const QString &AExceptionMessage);
    // The result of Evaluate, under the id it returned.
    void OnEvaluate(int ATransactionID, const IXMLPropertyType &AProperty);
    // One page of a variable's children fetched by FetchProperty, under the id it returned.
    void OnProperty(int ATransactionID, const IXMLPropertyType &AProperty);
    void OnCallStack(const IXMLResponseStackType &ACallStack);
    void OnContextNames(const IXMLResponseContextNamesType &AContextNames);
    // The variables of a context; when they came over the bound of a reply even one level deep,
    // the context is asked without children, and ACut says why its variables show none until
    // opened.
    void OnContext(const IXMLResponseContextType &AContext, const QString &ACut);
    // A null property clears the watch values; otherwise the value of the watch with that
    // expression.
    void OnWatches(const IXMLPropertyType *AProperty, const QString &AExpression);
    // The script's output: the packet just come and all so far; done once the session ended.
    void OnStdout(const QString &APacket, const QString &AStream, bool ADone);
    // The active session runs on.
    void OnContinue();
    // A breakpoint was added, changed or removed.
    void OnBreakpoints(TXdebugBreakpoint *ABreakpoint, TXdebugListEventType AAction);
    // A connection announced a session, before it is accepted.
    void OnCanAccept(const QString &ASessionName);
    void OnSessionStart(const QString &ASessionName, const QString &AFilename);
    // The registered sessions and the active one: after the active session changed, its state
    // changed or it was selected. The state of any other session comes as OnSessionState.
    void OnSessions(const TXdebugSessionsList &ASessions, int AActiveSessionID);
    // One session joined the registered ones (at their end), changed its state, or left them.
    void OnSessionListed(const TXdebugSessionItem &ASession);
    void OnSessionState(const TXdebugSessionItem &ASession);
    void OnSessionUnlisted(int ASessionId);
    void OnSessionEnd(const QString &ASessionName);
    // A request the engine answered with an error, or whose reply could not be read.
    void OnRequestError(const TXdebugRequestError &AError);
    // A connection that ended before it became a session (it closed, or sent no init packet):
    // why, naming the peer. Only a line for the log: a peer must not be able to open boxes.
    void OnRefused(const QString &AMessage);
    // The breakpoint list's images or exception kinds changed (the editor marks take the new
    // images).
    void OnBreakpointImages();

private:
    friend class TXdebugSessionThread;

    // Calls from the sessions.
    void SessionCreated(TXdebugSessionThread *session);
    void SessionGone(TXdebugSessionThread *session);
    void SessionStarted(TXdebugSessionThread *session);
    void SessionEnded(TXdebugSessionThread *session);
    // The engine of a connection spoke after its init packet.
    void SessionAnswered(TXdebugSessionThread *session);
    void logSilentEnds();
    // Whether the session takes the active place at a change of its state: at a break, when
    // the user chose it, or when no other live session has it.
    bool takesActive(TXdebugSessionThread *session, bool selected) const;
    // The session that becomes active when the active one has ended: the first at a break,
    // else the first whose engine spoke, else the first.
    TXdebugSessionThread *successor() const;
    void NotifySessions();
    void ReportFatalError(const QString &message);
    TXdebugSessionThread *activeSession() const;

    // Guards the session list and the live sessions; taken again by the thread holding it.
    mutable std::recursive_mutex FListLock;
    QList<TXdebugSessionThread *> FSessions; // registered, in order
    QList<TXdebugSessionThread *> FLive;     // every session object, registered or not
    QList<TXdebugSessionThread *> FSilent;   // those whose engine has not spoken, oldest first
    QTimer FSilentLog;
    int FSilentUnlogged = 0;
    // After many connections have come and gone, the memory they took goes back to the system
    // (a heap left in pieces by hundreds of them keeps it otherwise).
    QTimer FTrim;
    int FGoneSinceTrim = 0;
    int FActiveSessionId = 0;
    TXdebugFatalEvent FFatalError;
    std::unique_ptr<TXdebugBreakpointList> FBreakpoints;
    std::unique_ptr<TXdebugWatchesList> FWatches;
};

/*
 * Turns what the debugger's listener and its session registry report into changes in the main
 * window: log lines, dock window contents, command states, captions and message boxes. The
 * constructor wires the signals, and from then on control enters through the handlers, which reach
 * the windows, actions and execution point through FDebug and the documents and status bar through
 * FHost. The dock windows may still be null when a signal comes, so handlers test for them each
 * time. A break records the execution point, and a sessions update clears it again. Replies to
 * evaluations are matched to the waiting window by transaction id.
 */
#include "debugger/ui/uMainFormDebugHandlers.h"

#include "debugger/uXdebugOutputPage.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/frmXdebugBreakpoints.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEvaluateTip.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uMainFormProfilerCommands.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>

#include <utility>

// As a child of debug this object goes when debug does, so FDebug stays valid for its lifetime.
// The server, the session registry and the profiler commands must exist by now, because their
// pointers are used in the connections below; the dock windows need not.
TMainFormDebugHandlers::TMainFormDebugHandlers(THost &host, TMainFormDebugCommands *debug)
    : QObject(debug), FHost(host), FDebug(debug)
{
    TWebXdebugServer *server = debug->WebXdebugServer();
    connect(server, &TWebXdebugServer::OnFatalError, this,
            &TMainFormDebugHandlers::WebXdebugServerFatalError);
    connect(server, &TWebXdebugServer::OnServerStart, this,
            &TMainFormDebugHandlers::WebXdebugServerServerStart);
    connect(server, &TWebXdebugServer::OnServerStop, this,
            &TMainFormDebugHandlers::WebXdebugServerServerStop);
    using S = TXdebugSessions;
    using H = TMainFormDebugHandlers;
    TXdebugSessions *s = debug->Sessions();
    connect(s, &S::OnSessions, this, &H::WebXdebugServerSessionsSessions);
    // These three go straight to the commands object, which keeps the sessions menu items; nothing
    // here has to be updated with them.
    connect(s, &S::OnSessionListed, debug, &TMainFormDebugCommands::SessionListed);
    connect(s, &S::OnSessionState, debug, &TMainFormDebugCommands::SessionStateChanged);
    connect(s, &S::OnSessionUnlisted, debug, &TMainFormDebugCommands::SessionUnlisted);
    connect(s, &S::OnSessionStart, this, &H::WebXdebugServerSessionsSessionStart);
    connect(s, &S::OnSessionEnd, this, &H::WebXdebugServerSessionsSessionEnd);
    connect(s, &S::OnBreak, this, &H::WebXdebugServerSessionsBreak);
    connect(s, &S::OnContinue, this, &H::WebXdebugServerSessionsContinue);
    // The window is looked up when the signal arrives, not when it is connected, so a window made
    // after this constructor still gets its data and a signal before that is ignored.
    connect(s, &S::OnCallStack, this, [this](const IXMLResponseStackType &stack) {
        if (FDebug->frmXdebugCallStack())
            FDebug->frmXdebugCallStack()->ShowCallStack(&stack);
    });
    connect(s, &S::OnContextNames, this, [this](const IXMLResponseContextNamesType &names) {
        if (FDebug->frmXdebugContextVariables())
            FDebug->frmXdebugContextVariables()->SetContextNames(&names);
    });
    connect(s, &S::OnContext, this,
            [this](const IXMLResponseContextType &context, const QString &cut) {
                if (FDebug->frmXdebugContextVariables())
                    FDebug->frmXdebugContextVariables()->AddContext(context, cut);
            });
    connect(s, &S::OnWatches, this,
            [this](const IXMLPropertyType *property, const QString &expression) {
                TfrmXdebugWatches *watches = FDebug->frmXdebugWatches();
                if (!watches)
                    return;
                // A null property carries no value: it is the registry's way of asking for the
                // shown watch values to be reset.
                if (property)
                    watches->ShowWatchValue(*property, expression);
                else
                    watches->ResetWatches();
            });
    connect(s, &S::OnRequestError, this, &H::WebXdebugServerSessionsRequestError);
    connect(s, &S::OnEvaluate, this, &H::WebXdebugServerSessionsEvaluate);
    connect(s, &S::OnProperty, this, [this](int id, const IXMLPropertyType &property) {
        if (auto *w = FDebug->frmXdebugContextVariables())
            w->ShowPage(id, property);
    });
    // The signal's first argument is not needed here; the handler gets only the stream and whether
    // it is complete.
    connect(s, &S::OnStdout, this, [this](const QString &, const QString &stream, bool done) {
        WebXdebugServerSessionsStdout(stream, done);
    });
    connect(s, &S::OnRefused, this, &H::log);
    // A connection arrives: the profiler notes what its folder holds.
    connect(s, &S::OnCanAccept, FDebug->Profiler(),
            &TMainFormProfilerCommands::WebXdebugServerSessionsCanAccept);
}

// Text that arrives before the event log window is made is dropped, not kept for later.
void TMainFormDebugHandlers::log(const QString &text)
{
    if (FDebug->frmXdebugEventLog())
        FDebug->frmXdebugEventLog()->AddLine(text);
}

void TMainFormDebugHandlers::WebXdebugServerFatalError(const QString &AErrorMsg)
{
    const QString text = TfrmConstants::Text(TMsg::lblXdebug1) + QLatin1Char(' ') + AErrorMsg;
    log(text);
    // The exchange reads the flag and lowers it in one step, so it quiets a single failure: the
    // next one gets a message box unless the flag has been raised again.
    if (std::exchange(QuietStartFailure, false)) {
        // Where the user sees it, without a dialog taking the keyboard at start-up, and beside
        // the document's position, state and encoding rather than over them.
        if (!FStartFailure) {
            // The label is made at the first quiet failure and reused for later ones. The status
            // bar is its parent and frees it.
            QStatusBar *bar = FHost.Workbench.Window()->statusBar();
            FStartFailure = new QLabel(bar);
            FStartFailure->setObjectName(QStringLiteral("DebugServerFailureLabel"));
            bar->addPermanentWidget(FStartFailure);
        }
        FStartFailure->setText(text);
        FStartFailure->setToolTip(text);
        FStartFailure->show();
        return;
    }
    // One box at a time, whatever peers do: the others are in the log.
    if (FFatalBox)
        return;
    // Not modal: the listener reports from its own events, which must not wait for the user.
    auto *box = new QMessageBox(QMessageBox::Critical, TfrmConstants::ProgramTitle(), text,
                                QMessageBox::Ok, FHost.Workbench.Window());
    // The box frees itself when closed. It is opened with show, which returns at once, so this
    // handler finishes while the box is still up.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    FFatalBox = box;
}

void TMainFormDebugHandlers::WebXdebugServerServerStart()
{
    // Once the listener has started, the quiet start-up case is over, and a later failure is told
    // in a box.
    QuietStartFailure = false;
    // A failure to listen told on the status bar is over.
    if (FStartFailure)
        FStartFailure->hide();
    FDebug->Action(cmd::acDebugServerStart)->setEnabled(false);
    FDebug->Action(cmd::acDebugServerStop)->setEnabled(true);
    FDebug->Action(cmd::acDebugServerRestart)->setEnabled(true);
    log(TfrmConstants::Text(TMsg::lblXdebug2));
}

void TMainFormDebugHandlers::WebXdebugServerServerStop()
{
    FDebug->Action(cmd::acDebugServerStart)->setEnabled(true);
    FDebug->Action(cmd::acDebugServerStop)->setEnabled(false);
    FDebug->Action(cmd::acDebugServerRestart)->setEnabled(false);
    log(TfrmConstants::Text(TMsg::lblXdebug3));
}

// Empties everything that describes the current break and forgets its place. The editor's run mark
// is not touched here; the caller clears that itself.
void TMainFormDebugHandlers::ClearExecutionPoint()
{
    // Null stands for no stack here, and likewise for no contexts below.
    if (auto *w = FDebug->frmXdebugCallStack())
        w->ShowCallStack(nullptr);
    if (auto *w = FDebug->frmXdebugContextVariables())
        w->SetContextNames(nullptr);
    if (auto *w = FDebug->frmXdebugEvaluate())
        w->ClearResult();
    if (auto *w = FDebug->frmXdebugWatches())
        w->ResetWatches();
    // Asks for the tip only if it was already made; frmXdebugEvaluateTip would create one just to
    // hide it.
    if (auto *w = FDebug->MadeXdebugEvaluateTip())
        w->HideTip();
    FDebug->Action(cmd::acDebugShowExecutionPoint)->setEnabled(false);
    FDebug->ExecutionPointFile.clear();
    FDebug->ExecutionPointLine = 0;
}

void TMainFormDebugHandlers::WebXdebugServerSessionsSessions(const TXdebugSessionsList &ASessions,
                                                             int AActiveSessionID)
{
    // What belonged to the previous state is cleared before the commands object updates the menu
    // and step commands for the new active session.
    ClearExecutionPoint();
    // The mark goes with the execution point; a break sets it again.
    FDebug->SynEditManager()->ClearRunMark();
    FDebug->WebXdebugServerSessionsSessions(ASessions, AActiveSessionID);
}

void TMainFormDebugHandlers::setRunCaption(const QString &caption)
{
    QAction *run = FDebug->Action(cmd::acDebugRun);
    run->setText(caption);
    // A tooltip that has been set explicitly no longer follows the action's text, so both are
    // changed together.
    run->setToolTip(caption);
}

void TMainFormDebugHandlers::WebXdebugServerSessionsSessionStart(const QString &ASessionName,
                                                                 const QString &AFilename)
{
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        window->DocumentPreview()->btn_editClick();
    log(TfrmConstants::Text(TMsg::lblXdebugSession) + QStringLiteral(" \"%1\" ").arg(ASessionName) +
        TfrmConstants::Text(TMsg::lblXdebugSession3) + QLatin1Char(' ') + AFilename);
    // The run to cursor that started this session can now be carried out. The flag is lowered
    // after the call, so it ends false whatever the call does to it, and one request gives one
    // run.
    if (FDebug->RunToCursorPending) {
        FDebug->acDebugRunToCursorExecute();
        FDebug->RunToCursorPending = false;
    }
    // The caption changes only at the edges: going from 0 to 1 sessions sets Continue, and a
    // second session leaves it alone. This relies on the count already including the new session.
    if (FDebug->SessionCount() == 1)
        setRunCaption(TfrmConstants::Text(TMsg::lblXdebugContinue));
}

void TMainFormDebugHandlers::WebXdebugServerSessionsSessionEnd(const QString &ASessionName)
{
    log(TfrmConstants::Text(TMsg::lblXdebugSession) + QStringLiteral(" \"%1\" ").arg(ASessionName) +
        TfrmConstants::Text(TMsg::lblXdebugSession2));
    FDebug->Profiler()->SessionEnded();
    // The counterpart of the start: from 2 sessions to 1 the caption stays Continue, and only at 0
    // does it return to Run.
    if (FDebug->SessionCount() == 0)
        setRunCaption(TfrmConstants::Text(TMsg::lblXdebugRun));
}

void TMainFormDebugHandlers::WebXdebugServerSessionsBreak(const QString &AFilename, int ALineno,
                                                          const QString &AExceptionType,
                                                          const QString &AExceptionMessage)
{
    log(TfrmConstants::Text(TMsg::lblXdebug4) + QLatin1Char(' ') + AFilename +
        TfrmConstants::Text(TMsg::lblXdebug5) + QStringLiteral(" %1 ").arg(ALineno) +
        TfrmConstants::Text(TMsg::lblXdebug6));
    FHost.Workbench.Window()->raise();
    FHost.Workbench.Window()->activateWindow();
    // A file that cannot be opened leaves the editor as it is; the point is kept all the same.
    if (FHost.Documents.GotoFilePosition(AFilename, ALineno, true)) {
        // A window still showing its page (an earlier run's output) shows the line instead.
        TDocumentWindow *window = FHost.Documents.ActiveDocument();
        if (window && window->DocumentPreview()->PreviewShown())
            window->DocumentPreview()->btn_editClick();
    }
    // Stored whether or not the file could be opened, so the show command has a place to go to
    // until the next sessions update clears it.
    FDebug->ExecutionPointFile = AFilename;
    FDebug->ExecutionPointLine = ALineno;
    FDebug->Action(cmd::acDebugShowExecutionPoint)->setEnabled(true);
    // The exception type is empty for a break that no exception caused; such a break gives no
    // warning.
    if (!AExceptionType.isEmpty()) {
        log(QStringLiteral("%1: %2").arg(AExceptionType, AExceptionMessage));
        queueWarning(AExceptionType + QStringLiteral("\n\n") + AExceptionMessage);
    }
}

// The break arrives while a packet is handed out: its warning waits for the event loop, so the
// packets after it are still read and shown while the user reads it. Warnings of later breaks
// follow one after the other.
void TMainFormDebugHandlers::queueWarning(const QString &text)
{
    FWarnings.append(text);
    // Only the warning that makes the list non-empty schedules showWarnings. The one on screen
    // stays in the list until it is closed, so a break during that time makes the size 2 and is
    // picked up by the running loop instead of starting a second one.
    if (FWarnings.size() == 1)
        QMetaObject::invokeMethod(this, &TMainFormDebugHandlers::showWarnings,
                                  Qt::QueuedConnection);
}

void TMainFormDebugHandlers::showWarnings()
{
    // The message box runs its own event loop, in which this object may be destroyed. The guard is
    // checked after each box, before FWarnings is touched again.
    QPointer<TMainFormDebugHandlers> alive(this);
    while (alive && !FWarnings.isEmpty()) {
        QMessageBox::warning(FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
                             FWarnings.first());
        if (alive)
            FWarnings.removeFirst();
    }
}

// The program is running, so there is no line to step from or show. The stored file and line are
// left as they are; the next break overwrites them and enables the show command again.
void TMainFormDebugHandlers::WebXdebugServerSessionsContinue()
{
    for (const char *name : {cmd::acDebugStepInto, cmd::acDebugStepOver, cmd::acDebugStepOut,
                             cmd::acDebugShowExecutionPoint})
        FDebug->Action(name)->setEnabled(false);
}

void TMainFormDebugHandlers::WebXdebugServerSessionsEvaluate(int ATransactionID,
                                                             const IXMLPropertyType &AProperty)
{
    // Only the reply the window waits for: one for an older expression is dropped.
    TfrmXdebugEvaluate *evaluate = FDebug->frmXdebugEvaluate();
    // A tip that was never made cannot be waiting for a reply, so it is not created here. The
    // Evaluate window is tried first, and a reply that matches neither is ignored.
    TfrmXdebugEvaluateTip *tip = FDebug->MadeXdebugEvaluateTip();
    if (evaluate && ATransactionID == evaluate->PendingTransactionId())
        evaluate->ShowResult(&AProperty);
    else if (tip && ATransactionID == tip->PendingTransactionId())
        tip->ShowResult(&AProperty);
}

void TMainFormDebugHandlers::WebXdebugServerSessionsRequestError(const TXdebugRequestError &AError)
{
    // Only the request has failed: its message goes to the log and to the window that asked.
    QString text = tr("Xdebug error");
    // Code 0 means there is no number to show. For a watch on $x with code 5 and command eval the
    // text starts "Xdebug error 5 (eval $x): "; with code 0 it starts "Xdebug error (eval $x): ".
    if (AError.Code != 0)
        text += QStringLiteral(" %1").arg(AError.Code);
    text += QStringLiteral(" (%1").arg(AError.Command);
    // The subject is readable text only for a watch; for a context it holds a number, which is
    // converted below, so it is left out of the message.
    if (!AError.Subject.isEmpty() && AError.Purpose == TXdebugRequestError::Watch)
        text += QLatin1Char(' ') + AError.Subject;
    text += QStringLiteral("): ") + AError.Message;
    log(text);
    switch (AError.Purpose) {
    case TXdebugRequestError::Evaluate: {
        TfrmXdebugEvaluate *evaluate = FDebug->frmXdebugEvaluate();
        TfrmXdebugEvaluateTip *tip = FDebug->MadeXdebugEvaluateTip();
        // The same matching as for a successful reply: an error for an expression the window no
        // longer waits for appears only in the log.
        if (evaluate && AError.TransactionId == evaluate->PendingTransactionId())
            evaluate->ShowError(AError.Message);
        else if (tip && AError.TransactionId == tip->PendingTransactionId())
            tip->ShowError(AError.Message);
        break;
    }
    case TXdebugRequestError::Watch:
        if (auto *w = FDebug->frmXdebugWatches())
            w->ShowWatchError(AError.Subject, AError.Message);
        break;
    case TXdebugRequestError::Context:
        if (auto *w = FDebug->frmXdebugContextVariables())
            w->AddContextError(AError.Subject.toInt(), AError.Message);
        break;
    case TXdebugRequestError::Property:
        // A property request is known by its transaction id, the same kind of key ShowPage gets on
        // success, so the error lands on the page that asked.
        if (auto *w = FDebug->frmXdebugContextVariables())
            w->ShowPageError(AError.TransactionId, AError.Message);
        break;
    // No window waits for these, so the log line above is all the user gets.
    case TXdebugRequestError::Other:
        break;
    }
}

void TMainFormDebugHandlers::BreakpointsChanged()
{
    if (auto *w = FDebug->frmXdebugBreakpoints())
        w->RefreshBreakpoints();
}

void TMainFormDebugHandlers::WebXdebugServerSessionsStdout(const QString &AStream, bool ADone)
{
    // Output is shown once, when the stream is complete; partial output, a closing program or the
    // setting turned off ends it here.
    if (!ADone || Closing ||
        !FHost.Workbench.Settings().Checked(QStringLiteral("chkxDebugShowOutput.Checked")))
        return;
    // A session that printed nothing (an engine that only announced itself and went) has no
    // page to show: the document stays as it is.
    if (AStream.isEmpty())
        return;
    // The page goes to the document that is active when the stream ends. Without one nothing is
    // shown and mXdebugOutput keeps its earlier page.
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    mXdebugOutput = XdebugOutputPage(AStream);
    window->DocumentPreview()->ShowDebugOutput(mXdebugOutput);
}

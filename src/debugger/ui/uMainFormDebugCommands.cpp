/*
 * Ties the debugger to the main window: it owns the listening server, the windows, the actions and
 * the editor marks, and turns user commands into calls on the session registry that the server
 * holds. A debug command checks the interpreter, the document and the listener, then builds a
 * launch whose script is expected to connect back to the listening port. Session news comes in the
 * other way and updates the session menu items, the enabled step actions and the count that
 * decides between starting a script and continuing one. CreateCommands has to run before code that
 * uses an action without a null test, while the debugger windows may still be absent and are
 * tested for. Settings reach the server through ApplyBreakSettings and through each start of the
 * listener.
 */
#include "debugger/ui/uMainFormDebugCommands.h"

#include "debugger/uXdebugBreakpoints.h"
#include "debugger/uXdebugInterpreterRuns.h"
#include "debugger/uXdebugLaunch.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/frmXdebugBreakpoints.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEvaluateTip.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugHandlers.h"
#include "debugger/ui/uMainFormProfilerCommands.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uOpenDocument.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/uGeneral.h"
#include "shell/uPhpRun.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDeferredToolbarItems.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uArgumentsDialog.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// Runs a program on its own, with no handle kept: the local QProcess only carries the set-up, and
// the detached child outlives it. Entries of environment have the form NAME=value and are laid
// over the system environment.
void startHidden(const QString &program, const QStringList &arguments, const QString &workingFolder,
                 const QStringList &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // With no extra variables the process environment is left unset, and the child simply inherits
    // this program's own.
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : environment) {
            // The split is at the first equals sign, so a value may contain more of them:
            // "OPTS=a=b" gives the name OPTS and the value "a=b".
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            env.insert(variable.left(equals), variable.mid(equals + 1));
        }
        process.setProcessEnvironment(env);
    }
    // An empty folder means the child starts in this program's current folder.
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // All three streams go to the null device, so the child neither waits for input from this
    // program's console nor writes into it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A program that cannot be started is not reported: no session arrives.
    process.startDetached();
}

} // namespace

// The server comes first because the breakpoint images, the mark manager and the connections all
// need its session registry. Nothing listens yet: that begins with acDebugServerStartExecute.
// Actions and windows are made later, by CreateCommands and CreateWindows.
TMainFormDebugCommands::TMainFormDebugCommands(THost &host, QObject *parent)
    : QObject(parent), FHost(host), FSettings(host.Workbench.Settings()),
      FServer(new TWebXdebugServer(this)), FRuns(new TXdebugInterpreterRuns(this))
{
    FServer->setObjectName(QStringLiteral("WebXdebugServer"));
    // The port in use until applyStoredPort finds a positive number in the settings.
    FServer->SetListenPort(9000);
    TXdebugSessions *sessions = FServer->GetSessions();
    // The marks' images: numbers of the gutter's image list.
    sessions->Breakpoints()->SetBreakpointImageIndex(14);
    sessions->Breakpoints()->SetBreakpointDisabledImageIndex(15);
    sessions->Breakpoints()->SetRunMarkImageIndex(16);
    FSynEditManager = new TXdebugSynEditManager(sessions, this);
    connect(sessions, &TXdebugSessions::OnBreakpointImages, FSynEditManager,
            &TXdebugSynEditManager::UpdateImages);
    // Each change of a breakpoint redraws the marks of the editors that show its file, or queues a
    // redraw if the marks are being moved.
    connect(sessions, &TXdebugSessions::OnBreakpoints, this,
            [this](TXdebugBreakpoint *breakpoint) { BreakpointsChanged(breakpoint); });
    FProfiler = new TMainFormProfilerCommands(host, this);
    FHandlers = new TMainFormDebugHandlers(host, this);
    // Marks and per-window connections are set up as each document opens, see DocumentOpened.
    connect(&host.Documents, &IDocuments::documentOpened, this,
            &TMainFormDebugCommands::DocumentOpened);
    // A file renamed on disk (Rename) or saved under another name: its breakpoints follow.
    connect(&host.Documents, &IDocuments::documentRenamed, this,
            &TMainFormDebugCommands::DocumentRenamed);
}

// The one way an interpreter is launched from here. Without a replacement from SetStarters the run
// belongs to FRuns, which is why StopAllSessions can end it.
void TMainFormDebugCommands::StartProcess(const QString &program, const QStringList &arguments,
                                          const QString &workingFolder,
                                          const QStringList &environment)
{
    if (FStartInterpreter)
        FStartInterpreter(program, arguments, workingFolder, environment);
    else
        FRuns->Start(program, arguments, workingFolder, environment);
}

// Unlike an interpreter, a viewer is started detached and is not recorded in FRuns, so ending the
// runs leaves it open.
void TMainFormDebugCommands::StartViewer(const QString &program, const QStringList &arguments,
                                         const QString &workingFolder,
                                         const QStringList &environment)
{
    if (FStartViewer)
        FStartViewer(program, arguments, workingFolder, environment);
    else
        startHidden(program, arguments, workingFolder, environment);
}

// Replaces how programs are launched. Each starter is tested before use, so passing an empty one
// keeps or restores the built-in way for that kind alone.
void TMainFormDebugCommands::SetStarters(TStarter interpreter, TStarter viewer)
{
    FStartInterpreter = std::move(interpreter);
    FStartViewer = std::move(viewer);
}

TXdebugSessions *TMainFormDebugCommands::Sessions() const
{
    return FServer->GetSessions();
}

// Brings the editors and the debugger windows in line with a changed breakpoint. The breakpoint
// must not be null, as its file name picks the editors to redraw.
void TMainFormDebugCommands::BreakpointsChanged(TXdebugBreakpoint *breakpoint)
{
    if (FSynEditManager->Moving()) {
        // The editor is still moving its marks: rebuilding them now would lose the ones below.
        if (!FMarksPending) {
            // The flag folds a burst of changes into one queued call: if moving marks reports ten
            // breakpoints, the first queues UpdateAllEditorMarks and the other nine find the flag
            // set. The queued call runs from the event loop, once the current move has returned.
            FMarksPending = true;
            QMetaObject::invokeMethod(this, &TMainFormDebugCommands::UpdateAllEditorMarks,
                                      Qt::QueuedConnection);
        }
    } else {
        // No early exit on a match: more than one window may show the file.
        for (TDocumentWindow *window : FHost.Documents.Documents())
            if (SameFileName(window->File().FFileName, breakpoint->Filename()))
                UpdateEditorMarks(window);
    }
    // Told in both cases and at once; only the editor marks can wait.
    FHandlers->BreakpointsChanged();
}

// Redraws the marks of every open document, because the changes folded into the queued call may
// have touched different files.
void TMainFormDebugCommands::UpdateAllEditorMarks()
{
    // Cleared before the redraw, so a change that arrives during it can queue another one instead
    // of being lost.
    FMarksPending = false;
    for (TDocumentWindow *window : FHost.Documents.Documents())
        UpdateEditorMarks(window);
}

// --- Actions -------------------------------------------------------------------------------------

QAction *TMainFormDebugCommands::action(const char *name, const QString &caption,
                                        const QKeySequence &key,
                                        void (TMainFormDebugCommands::*handler)())
{
    // Owned by the main window, so the action lives as long as the menus and toolbars that show
    // it.
    auto *a = new QAction(caption, FHost.Workbench.Window());
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The key works wherever the focus is inside the main window, not just in one widget.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // On the window itself too, so that its key works while no menu shows it.
    FHost.Commands.AddWindowAction(a);
    // The object name is the key under which Action finds it again, so names must be unique: a
    // second action of the same name would take the first one's place in the map.
    FActions.insert(a->objectName(), a);
    // A null handler leaves the action unbound, and the caller has to bind it, as createActions
    // does for the step commands.
    if (handler)
        FHost.Commands.Binder()->Bind(a, this, handler);
    return a;
}

// Makes the debug actions from two tables and registers them by name. It must run before the menus
// are built, since CreateCommands dereferences what Action returns. An action with an empty key
// text gets no shortcut.
void TMainFormDebugCommands::createActions()
{
    using C = TMainFormDebugCommands;
    const struct
    {
        const char *name;
        const char *caption;
        const char *key;
        // Null for the commands that go straight to the session registry; the loop below binds
        // those.
        void (C::*handler)();
    } rows[] = {
        {cmd::acDebugRun, QT_TR_NOOP("Debug"), "F9", &C::acDebugRunExecute},
        {cmd::acDebugXParameters, QT_TR_NOOP("Debug with Parameters..."), "",
         &C::acDebugXParametersExecute},
        {cmd::acDebugNewSession, QT_TR_NOOP("Start new session"), "", &C::acDebugNewSessionExecute},
        {cmd::acDebugNewSessionParameter, QT_TR_NOOP("Start new session with parameters"), "",
         &C::acDebugNewSessionParameterExecute},
        {cmd::acDebugRunWithoutDebugger, QT_TR_NOOP("Run without debugger"), "Ctrl+Shift+F9",
         &C::acDebugRunWithoutDebuggerExecute},
        {cmd::acDebugStepInto, QT_TR_NOOP("Step into"), "F7", nullptr},
        {cmd::acDebugStepOver, QT_TR_NOOP("Step over"), "F8", nullptr},
        {cmd::acDebugStepOut, QT_TR_NOOP("Run until return"), "Shift+F8", nullptr},
        {cmd::acDebugRunToCursor, QT_TR_NOOP("Run to cursor"), "F4", &C::acDebugRunToCursorExecute},
        {cmd::acDebugStop, QT_TR_NOOP("Terminate"), "Ctrl+F2", nullptr},
        {cmd::acDebugAddWatch, QT_TR_NOOP("Add watch"), "Ctrl+F5", &C::acDebugAddWatchExecute},
        {cmd::acDebugToggleBreakpoint, QT_TR_NOOP("Toggle breakpoint"), "F5",
         &C::acDebugToggleBreakpointExecute},
        {cmd::acDebugShowExecutionPoint, QT_TR_NOOP("Show execution point"), "",
         &C::acDebugShowExecutionPointExecute},
        {cmd::acDebugServerStart, QT_TR_NOOP("Start server"), "", &C::acDebugServerStartExecute},
        {cmd::acDebugServerStop, QT_TR_NOOP("Stop server"), "", &C::acDebugServerStopExecute},
        {cmd::acDebugServerRestart, QT_TR_NOOP("Restart server"), "",
         &C::acDebugServerRestartExecute},
        {cmd::btnDebugConfigure, QT_TR_NOOP("Configure..."), "", &C::btnDebugConfigureClick},
    };
    for (const auto &row : rows) {
        QAction *a =
            action(row.name, tr(row.caption), QKeySequence(QLatin1String(row.key)), row.handler);
        if (!row.handler)
            FHost.Commands.Binder()->Bind(a, this, [this, name = row.name] {
                TXdebugSessions *sessions = Sessions();
                // This compares addresses, not text, which works because row.name was copied from
                // the same constant. The final branch stands for acDebugStop, so a further row
                // with a null handler needs its own test here or it would stop the session.
                if (name == cmd::acDebugStepInto)
                    sessions->StepInto();
                else if (name == cmd::acDebugStepOver)
                    sessions->StepOver();
                else if (name == cmd::acDebugStepOut)
                    sessions->StepOut();
                else
                    sessions->Stop();
            });
    }

    // The debugger windows: shown and brought into view in their docks.
    const struct
    {
        const char *name;
        const char *caption;
        // A getter rather than a pointer, because the windows need not exist when the actions are
        // made.
        QDockWidget *(*window)(const TMainFormDebugCommands *);
    } windows[] = {
        {cmd::acDebugWinBreakpoints, QT_TR_NOOP("Breakpoints"),
         [](const TMainFormDebugCommands *d) -> QDockWidget * {
             return d->frmXdebugBreakpoints();
         }},
        {cmd::acDebugWinCallstack, QT_TR_NOOP("Callstack"),
         [](const TMainFormDebugCommands *d) -> QDockWidget * { return d->frmXdebugCallStack(); }},
        {cmd::acDebugWinWatches, QT_TR_NOOP("Watches"),
         [](const TMainFormDebugCommands *d) -> QDockWidget * { return d->frmXdebugWatches(); }},
        {cmd::acDebugWinContextVariables, QT_TR_NOOP("Context variables"),
         [](const TMainFormDebugCommands *d) -> QDockWidget * {
             return d->frmXdebugContextVariables();
         }},
        {cmd::acDebugWinEvaluate, QT_TR_NOOP("Evaluate"),
         [](const TMainFormDebugCommands *d) -> QDockWidget * { return d->frmXdebugEvaluate(); }},
        {cmd::acDebugWinEventLog, QT_TR_NOOP("Event log"),
         [](const TMainFormDebugCommands *d) -> QDockWidget * { return d->frmXdebugEventLog(); }},
    };
    for (const auto &row : windows) {
        // Made without the action() helper: these have no shortcut, so they need not be added to
        // the main window.
        auto *a = new QAction(tr(row.caption), FHost.Workbench.Window());
        a->setObjectName(QLatin1String(row.name));
        FActions.insert(a->objectName(), a);
        // The getter is asked at each click; while the window has not been created the click does
        // nothing.
        FHost.Commands.Binder()->Bind(a, this, [this, get = row.window] {
            if (QDockWidget *window = get(this)) {
                window->show();
                window->raise();
            }
        });
    }

    // Off until the listener runs, a session exists or a break happened.
    for (const char *name :
         {cmd::acDebugServerStop, cmd::acDebugServerRestart, cmd::acDebugShowExecutionPoint,
          cmd::acDebugStepInto, cmd::acDebugStepOver, cmd::acDebugStepOut, cmd::acDebugStop})
        Action(name)->setEnabled(false);
}

// Rebuilds the submenu from the container's current items. QMenu::clear deletes only actions the
// menu itself owns and no other widget shows, so the separator goes, while the run item, owned by
// the main window, and the session items, owned by the container, survive and can be added again.
void TMainFormDebugCommands::fillSessionsMenu(QMenu *menu)
{
    // Debug (or Continue), then the sessions.
    menu->clear();
    menu->addAction(FRunItem);
    menu->addSeparator();
    menu->addActions(TBSessionsContainer->actions());
}

// Null for an unknown name, and for every name until createActions has filled the map.
QAction *TMainFormDebugCommands::Action(const char *name) const
{
    return FActions.value(QLatin1String(name));
}

// Makes the six debugger windows as children of the main window. Four of them get the session
// registry here; the call stack and the event log are not given it. GroupedWindows takes
// FBreakpoints as the sign that this has run.
void TMainFormDebugCommands::CreateWindows()
{
    QMainWindow *window = FHost.Workbench.Window();
    FBreakpoints = new TfrmXdebugBreakpoints(window);
    FContextVariables = new TfrmXdebugContextVariables(window);
    FEvaluate = new TfrmXdebugEvaluate(window);
    FEventLog = new TfrmXdebugEventLog(window);
    FCallStack = new TfrmXdebugCallStack(window);
    FWatches = new TfrmXdebugWatches(window);
    TXdebugSessions *sessions = FServer->GetSessions();
    FBreakpoints->SetSessions(sessions);
    FContextVariables->SetSessions(sessions);
    FEvaluate->SetSessions(sessions);
    FWatches->SetSessions(sessions);
}

// The windows meant to share a dock group. The event log is left out and has its own getter;
// before CreateWindows the list is empty rather than full of null pointers.
QList<QDockWidget *> TMainFormDebugCommands::GroupedWindows() const
{
    if (!FBreakpoints)
        return {};
    return {FBreakpoints, FCallStack, FEvaluate, FWatches, FContextVariables};
}

QDockWidget *TMainFormDebugCommands::EventLogWindow() const
{
    return FEventLog;
}

// Asking does not create the tip: with none made yet the answer is an empty string.
QString TMainFormDebugCommands::EvaluatedExpression() const
{
    return FEvaluateTip ? FEvaluateTip->Expression() : QString();
}

void TMainFormDebugCommands::EvaluateAt(const QString &expression, const QPoint &at)
{
    frmXdebugEvaluateTip()->EvaluateAt(expression, at);
}

// Does nothing when no tip was ever shown, so a mouse move does not create one just to hide it.
void TMainFormDebugCommands::HideEvaluateTip()
{
    if (FEvaluateTip)
        FEvaluateTip->HideIfMouseOutside();
}

// Has no effect before CreateWindows, so the stored state has to be restored after it.
void TMainFormDebugCommands::RestoreEvaluateState(const QString &expression,
                                                  const QStringList &history)
{
    if (FEvaluate)
        FEvaluate->SetExpressionState(expression, history);
}

// Without the window both outputs keep what the caller put there, so a stored state is not
// overwritten with blanks. Neither pointer may be null.
void TMainFormDebugCommands::SaveEvaluateState(QString *expression, QStringList *history) const
{
    if (!FEvaluate)
        return;
    *expression = FEvaluate->Expression();
    *history = FEvaluate->History();
}

// Made at the first evaluation and reused from then on. The main window owns it, and it gets the
// session registry before its first use.
TfrmXdebugEvaluateTip *TMainFormDebugCommands::frmXdebugEvaluateTip()
{
    if (!FEvaluateTip) {
        FEvaluateTip = new TfrmXdebugEvaluateTip(FHost.Workbench.Window());
        FEvaluateTip->SetSessions(FServer->GetSessions());
    }
    return FEvaluateTip;
}

// Builds the actions, then the session container, the Debug menu and the toolbar. The order
// matters: the menu and toolbar code looks actions up by name, and the profiler's items are
// fetched after its own CreateCommands. A main window without the Debug menu or the toolbar just
// goes without that part.
void TMainFormDebugCommands::CreateCommands()
{
    createActions();
    FProfiler->CreateCommands();

    // The sessions: the container holds their items; the Debug submenu and the toolbar's Debug
    // drop-down show Debug (Continue) above them.
    TBSessionsContainer = new QMenu(FHost.Workbench.Window());
    TBSessionsContainer->setObjectName(cmd::TBSessionsContainer);
    // Stands in the menu, disabled, as long as no session is listed. SessionListed removes it and
    // SessionUnlisted puts a new one back.
    FNoSessionItem =
        TBSessionsContainer->addAction(TfrmConstants::Text(TMsg::lblXdebugNoActiveSession));
    FNoSessionItem->setEnabled(false);
    QAction *run = Action(cmd::acDebugRun);
    // A second action for the same command, with its own object name, for the top of the sessions
    // menu. It follows the text and tool tip of acDebugRun, so both read alike when that caption
    // changes; the enabled state is not copied.
    FRunItem = new QAction(run->text(), FHost.Workbench.Window());
    FRunItem->setObjectName(cmd::tbRun);
    FHost.Commands.Binder()->Bind(FRunItem, this, &TMainFormDebugCommands::acDebugRunExecute);
    connect(run, &QAction::changed, FRunItem, [this, run] {
        FRunItem->setText(run->text());
        FRunItem->setToolTip(run->toolTip());
    });

    // TBSessions is made only if this menu exists, which is why the session methods test it before
    // use.
    if (auto *debug = FHost.Workbench.Window()->findChild<QMenu *>(cmd::MenuItemDebug)) {
        // Ahead of the run and syntax check items the menu has.
        QAction *before = TDeferredMenuItems::Items(debug).value(0);
        // Each item goes in ahead of the same one, so the items appear in the order of these
        // calls.
        auto insert = [debug, before](QAction *item) {
            TDeferredMenuItems::InsertItem(debug, before, item);
        };
        // The menu and the action that opens it carry the same name, so either can be found by it.
        auto submenu = [debug](const char *name, const QString &caption) {
            auto *menu = new QMenu(caption, debug);
            TDeferredMenuItems::Defer(menu, debug);
            menu->setObjectName(QLatin1String(name));
            menu->menuAction()->setObjectName(QLatin1String(name));
            return menu;
        };
        TBSessions = submenu(cmd::TBSessions, tr("Debug"));
        fillSessionsMenu(TBSessions);
        // Filled again at each opening, although SessionListed and SessionUnlisted also keep it
        // current while it is open.
        connect(TBSessions, &QMenu::aboutToShow, this, [this] { fillSessionsMenu(TBSessions); });
        insert(TBSessions->menuAction());
        // A null entry stands for a separator. The cast is needed because all elements of the
        // braced list must have one type, which a bare nullptr would break.
        for (const char *name :
             {cmd::acDebugNewSession, static_cast<const char *>(nullptr), cmd::acDebugStepInto,
              cmd::acDebugStepOver, cmd::acDebugStepOut, cmd::acDebugRunToCursor, cmd::acDebugStop,
              static_cast<const char *>(nullptr), cmd::acDebugToggleBreakpoint,
              cmd::acDebugAddWatch, cmd::acDebugShowExecutionPoint})
            if (name)
                insert(Action(name));
            else
                TDeferredMenuItems::InsertSeparator(debug, before);
        TDeferredMenuItems::InsertSeparator(debug, before);
        for (QAction *item : FProfiler->MenuItems())
            insert(item);
        TDeferredMenuItems::InsertSeparator(debug, before);
        QMenu *windows = submenu(cmd::submenuDebugWindows, tr("Debug Windows"));
        for (const char *name :
             {cmd::acDebugWinBreakpoints, cmd::acDebugWinCallstack, cmd::acDebugWinWatches,
              cmd::acDebugWinContextVariables, cmd::acDebugWinEvaluate, cmd::acDebugWinEventLog})
            TDeferredMenuItems::AddItem(windows, Action(name));
        insert(windows->menuAction());
        QMenu *server = submenu(cmd::submenuDebugServer, tr("Debug Server"));
        for (const char *name :
             {cmd::acDebugServerStart, cmd::acDebugServerStop, cmd::acDebugServerRestart})
            TDeferredMenuItems::AddItem(server, Action(name));
        insert(server->menuAction());
        insert(Action(cmd::btnDebugConfigure));
        TDeferredMenuItems::InsertSeparator(debug, before);
    }
    // The menu's "Debug with Parameters..." is the same command.
    FHost.Commands.Binder()->On(cmd::btn_xdebug_debug_with_parameters, this,
                                &TMainFormDebugCommands::acDebugXParametersExecute);
    FHost.Commands.Binder()->On(cmd::btnPageViewDebug, this,
                                &TMainFormDebugCommands::btnPageViewDebugClick);

    if (auto *toolbar = FHost.Workbench.Window()->findChild<QToolBar *>(cmd::tbXdebug)) {
        // Null if the toolbar is empty, and Qt then appends instead of inserting.
        QAction *first = toolbar->actions().value(0);
        // The run button is made when the toolbar shows.
        QMenu *sessions = TBSessions;
        // The function runs later, when the toolbar shows, so it captures the two pointers by
        // value rather than locals by reference.
        TDeferredToolbarItems::AddWidget(
            toolbar,
            [run, sessions](QWidget *parent) {
                auto *button = new QToolButton(parent);
                // A click on the button runs the Debug command, and its arrow opens the same
                // sessions submenu the Debug menu has.
                button->setDefaultAction(run);
                button->setMenu(sessions);
                button->setPopupMode(QToolButton::MenuButtonPopup);
                return button;
            },
            first)
            ->setObjectName(cmd::tbDebugRunButton);
        for (const char *name : {cmd::acDebugStepInto, cmd::acDebugStepOver, cmd::acDebugStepOut,
                                 cmd::acDebugRunToCursor, cmd::acDebugStop})
            toolbar->insertAction(first, Action(name));
        toolbar->insertSeparator(first);
        for (QAction *item : FProfiler->ToolbarItems())
            toolbar->insertAction(first, item);
        toolbar->insertSeparator(first);
    }
    // Toggle breakpoint needs a document window.
    connect(&FHost.Commands, &ICommands::commandStateUpdated, this, [this] {
        Action(cmd::acDebugToggleBreakpoint)
            ->setEnabled(FHost.Documents.ActiveDocument() != nullptr);
    });
    // Set once by hand, since the signal reports later updates and not the present state.
    Action(cmd::acDebugToggleBreakpoint)->setEnabled(FHost.Documents.ActiveDocument() != nullptr);
    WebXdebugServerSessionsSessions({}, 0);
}

// --- Debug ---------------------------------------------------------------------------------------

QString TMainFormDebugCommands::DebugInterpreterPath() const
{
    return TPhpRun::ResolveInterpreter(FSettings.Text(QStringLiteral("edt_php_debug.Text")));
}

QString TMainFormDebugCommands::PhpIniOption() const
{
    return FSettings.Text(QStringLiteral("edt_php_configuration.Text"));
}

// True if the interpreter path resolves. Otherwise it tells the user, opens the debugger
// preferences and returns false whatever is changed there, so the command has to be given again.
bool TMainFormDebugCommands::CheckInterpreter()
{
    if (!DebugInterpreterPath().isEmpty())
        return true;
    QMessageBox::critical(FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
                          TfrmConstants::Text(TMsg::lblPHPInterpreterNotFound));
    btnDebugConfigureClick();
    return false;
}

// Decides whether the active document can be run from disk. A remote file is refused, a document
// with no file on disk must first be saved, and one with unsaved changes needs an answer from the
// user. False means the command ends quietly, any message having been shown already.
bool TMainFormDebugCommands::CheckDocumentForDebugging()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return false;
    window->DocumentPreview()->btn_editClick();
    const QString name = GetFileName(window->File().FFileName);
    if (window->File().FIsRemote) {
        QMessageBox::critical(FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
                              TfrmConstants::Text(TMsg::lblDebugStart) + QLatin1Char(' ') + name +
                                  QLatin1Char(' ') + TfrmConstants::Text(TMsg::lblDebugStart2));
        return false;
    }
    if (!QFileInfo(window->File().FFileName).isFile()) {
        const auto answer = QMessageBox::question(
            FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
            TfrmConstants::Text(TMsg::lblDebugStart) + QLatin1Char(' ') + name + QLatin1Char(' ') +
                TfrmConstants::Text(TMsg::lblDebugStart5),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        // The Save As dialog may have been cancelled, or the window closed meanwhile.
        return FHost.Documents.Documents().contains(window) && window->actSave() &&
               QFileInfo(window->File().FFileName).isFile();
    }
    // Ignore goes on with the version last written to disk. Cancel, or closing the box without an
    // answer, gives up the run.
    if (window->EditMemo()->isModified()) {
        const auto answer = QMessageBox::warning(
            FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
            TfrmConstants::Text(TMsg::lblDebugStart3) + QLatin1Char(' ') + name + QLatin1Char(' ') +
                TfrmConstants::Text(TMsg::lblDebugStart4),
            QMessageBox::Yes | QMessageBox::Cancel | QMessageBox::Ignore);
        if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton)
            return false;
        // The message box runs its own event loop, so the window may have been closed meanwhile.
        // Searching the list compares the pointer without dereferencing it.
        if (answer == QMessageBox::Yes && FHost.Documents.Documents().contains(window))
            window->actSave();
    }
    return true;
}

// Warns and returns false; it does not start the listener by itself.
bool TMainFormDebugCommands::CheckListening()
{
    if (FServer->Listening())
        return true;
    QMessageBox::warning(
        FHost.Workbench.Window(), TfrmConstants::ProgramTitle(),
        tr("The debug server is not listening, so the script would run without stopping (or "
           "be debugged by whichever program listens on port %1).\n\nStart it with Debug > "
           "Debug Server > Start server, then debug again.")
            .arg(FServer->ListenPort()));
    return false;
}

// Shared by Debug and Debug with Parameters. With no listed session it starts one; with at least
// one it continues the session instead, and withParameters has no effect, since the script is
// already running.
void TMainFormDebugCommands::runDocument(bool withParameters)
{
    if (!CheckInterpreter())
        return;
    if (!CheckDocumentForDebugging())
        return;
    // For example, the first F9 finds a count of 0 and launches the script; once its session is
    // listed the count is 1, and the next F9 calls Run.
    if (SessionsTag() == 0) {
        if (withParameters)
            acDebugNewSessionParameterExecute();
        else
            acDebugNewSessionExecute();
    } else {
        Sessions()->Run();
    }
}

void TMainFormDebugCommands::acDebugRunExecute()
{
    runDocument(false);
}

void TMainFormDebugCommands::acDebugXParametersExecute()
{
    runDocument(true);
}

// Turns a script path and options into a command line and environment through TXdebugLaunch, and
// hands them to StartProcess with no working folder. It makes no checks of its own; those are up
// to the callers.
void TMainFormDebugCommands::StartInterpreter(const QString &script, const QString &ideKey,
                                              const QString &query, bool withIniFile,
                                              const QString &profilerOutputFolder)
{
    TXdebugLaunch launch;
    launch.IdeKey = ideKey;
    if (withIniFile)
        launch.IniFile = PhpIniOption();
    launch.ProfilerOutputFolder = profilerOutputFolder;
    // The port the server is set to now, so a launch after a change of settings points to the new
    // one.
    launch.ClientPort = FServer->ListenPort();
    launch.Script = script;
    launch.Query = query;
    QString program = DebugInterpreterPath();
    // When the setting does not resolve to an interpreter, its raw text is used as the program. A
    // caller that passed CheckInterpreter does not come to this; the new session commands can, as
    // they do not check.
    if (program.isEmpty())
        program = FSettings.Text(QStringLiteral("edt_php_debug.Text"));
    StartProcess(program, launch.Arguments(), QString(), launch.Environment());
}

// Launches the active document without the interpreter and document checks, which runDocument
// makes before it calls this. The menu command comes here directly, even while other sessions
// exist.
void TMainFormDebugCommands::acDebugNewSessionExecute()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (window && CheckListening())
        StartInterpreter(window->File().FFileName, QStringLiteral("tarv"));
}

void TMainFormDebugCommands::acDebugNewSessionParameterExecute()
{
    // Without a document there is no script to run.
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || !CheckListening())
        return;
    // Taken before the dialog opens, so the script is the one that was active when the command was
    // given, whatever happens to the windows in the meantime.
    const QString path = window->File().FFileName;
    QString arguments;
    // A cancelled dialog starts nothing. The session file's argument list is passed by pointer, so
    // the dialog works on the stored list itself.
    if (!Tdlg_arguments::Ask(FHost.Workbench.Window(),
                             &FHost.Workbench.SessionFiles().DebugArguments, &arguments))
        return;
    StartInterpreter(path, QStringLiteral("tarv"), arguments);
}

// Takes the same launch path with another IDE key. It needs the interpreter but, unlike the
// session commands, not a running listener.
void TMainFormDebugCommands::acDebugRunWithoutDebuggerExecute()
{
    if (!CheckInterpreter())
        return;
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        StartInterpreter(window->File().FFileName, QStringLiteral("nodebug"));
}

// With a session, runs it to the caret line of the active document. Without one, it notes the wish
// in RunToCursorPending and starts the script, so a single key press covers both steps.
void TMainFormDebugCommands::acDebugRunToCursorExecute()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    if (SessionsTag() == 0 && !RunToCursorPending) {
        // Tested before the flag is raised, although acDebugNewSessionExecute tests again:
        // otherwise a refused start would leave a pending wish with no session to fulfil it.
        if (!CheckListening())
            return;
        // Raised before the launch, so that it is already in place when the new session connects.
        RunToCursorPending = true;
        acDebugNewSessionExecute();
        return;
    }
    Sessions()->RunToCursor(window->File().FFileName, window->EditMemo()->CaretLine());
}

void TMainFormDebugCommands::acDebugAddWatchExecute()
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        FHost.Workbench.Window(), TfrmConstants::Text(TMsg::lblAddWatchCaption),
        TfrmConstants::Text(TMsg::lblAddWatchMsg), QLineEdit::Normal, QString(), &ok);
    // Cancel adds nothing; after OK the text is passed on as typed, even if empty.
    if (ok)
        Sessions()->Watches()->AddExpression(text);
}

void TMainFormDebugCommands::acDebugToggleBreakpointExecute()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    Sessions()->Breakpoints()->ToggleBreakpoint(window->File().FFileName,
                                                window->EditMemo()->CaretLine());
}

// Does nothing until an execution point has been stored; the file name is the test, not the line.
void TMainFormDebugCommands::acDebugShowExecutionPointExecute()
{
    if (!ExecutionPointFile.isEmpty())
        FHost.Documents.GotoFilePosition(ExecutionPointFile, ExecutionPointLine, true);
}

// Ignores a missing window and a line below 1, so callers can pass on a position they could not
// resolve.
void TMainFormDebugCommands::SetRunMark(TDocumentWindow *window, int line)
{
    if (window && line > 0)
        FSynEditManager->SetRunMark(window->EditMemo(), line);
}

// --- The listener --------------------------------------------------------------------------------

void TMainFormDebugCommands::acDebugServerStartExecute()
{
    // Switched off at once, so a second click cannot ask for another start while this one is under
    // way.
    if (QAction *start = Action(cmd::acDebugServerStart))
        start->setEnabled(false);
    // The port the settings name, before the listener binds: it listens nowhere else first.
    applyStoredPort(FSettings);
    // Also before Start, so the listener opens with the present list. For a host name that list is
    // empty until the lookup answers.
    applyAllowedHosts(FSettings);
    FServer->Start();
}

void TMainFormDebugCommands::applyStoredPort(const TSettingsStore &settings)
{
    // A new port restarts a running listener; the same one leaves its sessions alone.
    const int port = settings.Int(QStringLiteral("up_xdebug_listenport.Position"));
    // Zero or less means no usable setting and keeps the current port. With 9000 in use, a stored
    // 9003 switches to 9003, while a stored 9000 changes nothing and spares the open sessions.
    if (port > 0 && port != FServer->ListenPort())
        FServer->SetListenPort(port);
}

// Replaces the server's list of extra addresses according to the host in the server path setting.
// An empty host gives an empty list, a numeric address gives that one entry, and a name gives an
// empty list until its lookup is done. Only the host part counts: from "myhost/app" it is
// "myhost".
void TMainFormDebugCommands::applyAllowedHosts(const TSettingsStore &settings)
{
    // Besides this computer, the web server the settings name may run the scripts that connect.
    const QString host =
        QUrl::fromUserInput(settings.Text(QStringLiteral("edt_serverpath.Text"))).host();
    // Null unless the host is written as a numeric address; this is how the code tells an address
    // from a name.
    const QHostAddress literal(host);
    // Remembered before the early return, so that clearing the setting or entering an address also
    // makes the answer of a lookup still under way stale.
    FAllowedHost = host;
    if (host.isEmpty() || !literal.isNull()) {
        FServer->SetAllowedAddresses(literal.isNull() ? QList<QHostAddress>{}
                                                      : QList<QHostAddress>{literal});
        return;
    }
    // A name is looked up without waiting; only the answer for the latest name counts.
    FServer->SetAllowedAddresses({});
    // With this as context, the answer is dropped if the object is gone. A failed lookup brings no
    // addresses, so the list stays empty.
    QHostInfo::lookupHost(host, this, [this, host](const QHostInfo &info) {
        if (host == FAllowedHost)
            FServer->SetAllowedAddresses(info.addresses());
    });
}

void TMainFormDebugCommands::StartServerAtStartup()
{
    // Raised before the start, since a failure may be reported while Start is still running.
    FHandlers->QuietStartFailure = true;
    acDebugServerStartExecute();
}

// Stop and Restart are both switched off first, so neither can be asked for again while the
// listener closes. The actions are used without a null test, so CreateCommands must have run.
void TMainFormDebugCommands::acDebugServerStopExecute()
{
    Action(cmd::acDebugServerStop)->setEnabled(false);
    Action(cmd::acDebugServerRestart)->setEnabled(false);
    FServer->Stop();
}

void TMainFormDebugCommands::acDebugServerRestartExecute()
{
    Action(cmd::acDebugServerStop)->setEnabled(false);
    Action(cmd::acDebugServerRestart)->setEnabled(false);
    FServer->Restart();
}

void TMainFormDebugCommands::btnDebugConfigureClick()
{
    FHost.Workbench.ShowPreferencesPage(QStringLiteral("debugger"));
}

// Presses the debug button of the active document's preview, so the menu command and the button
// share one behaviour.
void TMainFormDebugCommands::btnPageViewDebugClick()
{
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        window->DocumentPreview()->btn_debug()->click();
}

// --- Sessions ------------------------------------------------------------------------------------

void TMainFormDebugCommands::WebXdebugServerSessionsSessions(const TXdebugSessionsList &list,
                                                             int activeId)
{
    // The active session's item is the menu's default one: bold.
    if (FActiveItemId != activeId) {
        // Only two items can change. Going from session 3 to session 5, item 3 loses its bold font
        // and item 5 gains it. An id without an item is skipped: either it is already gone, or
        // SessionListed will make its item bold when it comes.
        for (int id : {FActiveItemId, activeId}) {
            if (QAction *item = FSessionItems.value(id)) {
                QFont font = item->font();
                font.setBold(id == activeId);
                item->setFont(font);
            }
        }
        FActiveItemId = activeId;
    }
    // Stepping and stopping need a session, and the list passed in decides, not the menu items.
    // The null test below allows a call before the actions exist.
    const bool live = !list.isEmpty();
    for (const char *name :
         {cmd::acDebugStepInto, cmd::acDebugStepOver, cmd::acDebugStepOut, cmd::acDebugStop})
        if (QAction *a = Action(name))
            a->setEnabled(live);
}

namespace {

// For example "index.php [state]". Both values go in with a single arg call, so a session name
// that itself contains "%2" is not replaced a second time.
QString sessionCaption(const TXdebugSessionItem &session)
{
    return QStringLiteral("%1 [%2]").arg(session.SessionName,
                                         XdebugSessionStateName(session.State));
}

} // namespace

// Adds a menu item for a new session, first removing the placeholder if it is there. The container
// owns the item and TBSessions only shows it too. Before CreateCommands there is no container, and
// the call does nothing.
void TMainFormDebugCommands::SessionListed(const TXdebugSessionItem &session)
{
    if (!TBSessionsContainer)
        return;
    if (FNoSessionItem) {
        TBSessionsContainer->removeAction(FNoSessionItem);
        if (TBSessions)
            TBSessions->removeAction(FNoSessionItem);
        FNoSessionItem->deleteLater();
        FNoSessionItem = nullptr;
    }
    QAction *item = TBSessionsContainer->addAction(sessionCaption(session));
    item->setProperty("tag", session.SessionId);
    // The active id may have been announced before this item existed, in which case the bold font
    // is set here.
    if (session.SessionId == FActiveItemId) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    TXdebugSessions *sessions = Sessions();
    // Copied, because the click comes long after the reference passed in has ended.
    const int id = session.SessionId;
    FHost.Commands.Binder()->Bind(item, this, [sessions, id] { sessions->SelectSession(id); });
    FSessionItems.insert(id, item);
    if (TBSessions)
        TBSessions->addAction(item);
    // The document windows' hover reads the count from here.
    TBSessionsContainer->setProperty("tag", int(FSessionItems.size()));
}

// Only the caption can change; an id that is not listed is ignored.
void TMainFormDebugCommands::SessionStateChanged(const TXdebugSessionItem &session)
{
    if (QAction *item = FSessionItems.value(session.SessionId))
        item->setText(sessionCaption(session));
}

// Takes a session's item out of both menus. take removes it from the map first, so a repeated call
// for the same id finds nothing and returns.
void TMainFormDebugCommands::SessionUnlisted(int id)
{
    QAction *item = FSessionItems.take(id);
    if (!item || !TBSessionsContainer)
        return;
    // The item goes once the click that may have led here is over.
    TBSessionsContainer->removeAction(item);
    if (TBSessions)
        TBSessions->removeAction(item);
    item->deleteLater();
    // The last session is gone, so the disabled placeholder comes back.
    if (FSessionItems.isEmpty()) {
        FNoSessionItem =
            TBSessionsContainer->addAction(TfrmConstants::Text(TMsg::lblXdebugNoActiveSession));
        FNoSessionItem->setEnabled(false);
        if (TBSessions)
            TBSessions->addAction(FNoSessionItem);
    }
    // Must follow each change of the map, because SessionsTag reads this property: if it stayed at
    // 1 after the last session, Debug would try to continue instead of starting the script.
    TBSessionsContainer->setProperty("tag", int(FSessionItems.size()));
}

// The number of session items in the menu, or 0 before the container exists. SessionCount asks the
// registry instead.
int TMainFormDebugCommands::SessionsTag() const
{
    return TBSessionsContainer ? TBSessionsContainer->property("tag").toInt() : 0;
}

int TMainFormDebugCommands::StopActiveSession()
{
    return Sessions()->Stop();
}

// For shutting down. Closing is set first, so the handlers already know of it when the sessions
// end, and it is not reset here. The interpreters held by FRuns are ended last, after their
// sessions have been told to stop.
void TMainFormDebugCommands::StopAllSessions()
{
    Handlers()->Closing = true;
    Sessions()->StopAll(true);
    FRuns->EndAll();
}

int TMainFormDebugCommands::SessionCount() const
{
    return Sessions()->SessionCount();
}

// Remote documents get no marks, and a null window is accepted.
void TMainFormDebugCommands::UpdateEditorMarks(TDocumentWindow *window)
{
    if (window && !window->File().FIsRemote)
        FSynEditManager->UpdateEditorMarks(window->EditMemo(), window->File().FFileName);
}

// Moves the breakpoints to the new name. Both a rename on disk and a save under another name lead
// here.
void TMainFormDebugCommands::DocumentRenamed(const QString &oldName, const QString &newName)
{
    Sessions()->Breakpoints()->RenameFile(oldName, newName);
}

// Draws the marks of a newly opened document and keeps them current from then on. To be called
// once per window: a second call would connect the handlers twice.
void TMainFormDebugCommands::DocumentOpened(TDocumentWindow *window)
{
    UpdateEditorMarks(window);
    // Drawn again at each activation, which picks up changes made while another document was in
    // front.
    connect(window, &TDocumentWindow::activated, this,
            [this](TDocumentWindow *w) { UpdateEditorMarks(w); });
    connect(window, &TDocumentWindow::fileNameChanged, this,
            [this](TDocumentWindow *w, const QString &oldName) {
                // Saved under another name: the breakpoints of the old file follow it.
                if (!w->File().FIsRemote && QFileInfo(oldName).isAbsolute() &&
                    QFileInfo(w->File().FFileName).isFile())
                    DocumentRenamed(oldName, w->File().FFileName);
                // After the rename, so the marks are drawn from breakpoints that already carry the
                // new name. It runs as well when nothing was moved.
                UpdateEditorMarks(w);
            });
}

void TMainFormDebugCommands::ToggleBreakpoint(const QString &fileName, int line)
{
    Sessions()->Breakpoints()->ToggleBreakpoint(fileName, line);
}

// Applies changed preferences: first the kinds of error to break on, then the port and the allowed
// hosts. A running listener is not started again here; only one that had failed may be.
void TMainFormDebugCommands::ApplyBreakSettings(const TSettingsStore &s)
{
    auto on = [&s](const char *name) {
        return s.Checked(QLatin1String(name) + QLatin1String(".Checked"));
    };
    static const struct
    {
        // The name of a stored setting, which on() completes with ".Checked". It must match the
        // settings letter for letter, or the saved choice is no longer found.
        const char *setting;
        TXdebugBreakException kind;
    } breaks[] = {{"chkxDebugBreakWarning", xbeWarning},
                  {"chkxDebugBreakNotice", xbeNotice},
                  {"chkxDebugBreakScrict", xbeStrictStandards},
                  {"chkxDebugBreakParseError", xbeParseError},
                  {"chkxDebugBreakFatalError", xbeFatalError},
                  {"chkxDebugBreakCatchableError", xbeCatchableFatalError},
                  {"chkxDebugBreakUnknownError", xbeUnknownError}};
    // Begins empty and is filled from the whole table, so the new set replaces the old one and an
    // unticked box removes its kind.
    TXdebugBreakExceptions kinds;
    for (const auto &row : breaks)
        kinds.setFlag(row.kind, on(row.setting));
    Sessions()->Breakpoints()->SetBreakOnExceptions(kinds);
    // Read before applyStoredPort, which may change it; the comparison below needs the old value.
    const int before = FServer->ListenPort();
    applyStoredPort(s);
    applyAllowedHosts(s);
    // A listener that could not start on the old port listens on the new one at once, and the
    // status bar's label tells how that went.
    const QLabel *failure = FHandlers->StartFailureLabel();
    // All conditions count: the port has changed, nothing is listening, and the failure label is
    // showing. A listener the user stopped shows no such failure and therefore stays stopped.
    if (FServer->ListenPort() != before && !FServer->Listening() && failure &&
        !failure->isHidden()) {
        FHandlers->QuietStartFailure = true;
        // The quiet mode was meant for this one attempt, so it is taken back when Start reports
        // failure.
        if (!FServer->Start())
            FHandlers->QuietStartFailure = false;
    }
}

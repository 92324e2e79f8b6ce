#include "debugger/ui/uMainFormDebugCommands.h"

#include "debugger/uXdebugBreakpoints.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/uOpenDocument.h"
#include "shell/uSettingsStore.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

TMainFormDebugCommands::TMainFormDebugCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm), FServer(new TWebXdebugServer(this))
{
    FServer->setObjectName(QStringLiteral("WebXdebugServer"));
    FServer->SetListenPort(9000);
    TXdebugSessions *sessions = FServer->GetSessions();
    // The marks' images: numbers of the gutter's image list.
    sessions->Breakpoints()->SetBreakpointImageIndex(14);
    sessions->Breakpoints()->SetBreakpointDisabledImageIndex(15);
    sessions->Breakpoints()->SetRunMarkImageIndex(16);
    FSynEditManager = new TXdebugSynEditManager(sessions, this);
    sessions->OnBreakpointImages = [this] { FSynEditManager->UpdateImages(); };
    // A listener that stopped (or could not start) can be started again.
    FServer->SetOnServerStop(
        [this](QObject *) { FMainForm->SetItemEnabled(cmd::acDebugServerStart, true); });
    sessions->OnBreakpoints = [this](TXdebugBreakpointList *, TXdebugBreakpoint *breakpoint,
                                     TXdebugListEventType) { BreakpointsChanged(breakpoint); };
    sessions->OnSessions = [this](QObject *, const TXdebugSessionsList &list, int activeId) {
        FSynEditManager->ClearRunMark();
        WebXdebugServerSessionsSessions(list, activeId);
    };
    connect(mainForm, &TMainForm::documentOpened, this, &TMainFormDebugCommands::DocumentOpened);
    // A file renamed on disk (Rename) or saved under another name: its breakpoints follow.
    connect(mainForm, &TMainForm::documentRenamed, this, &TMainFormDebugCommands::DocumentRenamed);
}

void TMainFormDebugCommands::BreakpointsChanged(TXdebugBreakpoint *breakpoint)
{
    if (FSynEditManager->Moving()) {
        // The editor is still moving its marks: rebuilding them now would lose the ones below.
        if (!FMarksPending) {
            FMarksPending = true;
            QMetaObject::invokeMethod(this, &TMainFormDebugCommands::UpdateAllEditorMarks,
                                      Qt::QueuedConnection);
        }
        return;
    }
    for (TMainChildForm *window : FMainForm->Documents())
        if (SameFileName(window->FFileName, breakpoint->Filename()))
            UpdateEditorMarks(window);
}

void TMainFormDebugCommands::UpdateAllEditorMarks()
{
    FMarksPending = false;
    for (TMainChildForm *window : FMainForm->Documents())
        UpdateEditorMarks(window);
}

void TMainFormDebugCommands::CreateCommands()
{
    auto *toggle = new QAction(tr("Toggle breakpoint"), FMainForm);
    toggle->setObjectName(cmd::acDebugToggleBreakpoint);
    toggle->setShortcut(QKeySequence(Qt::Key_F5));
    toggle->setShortcutContext(Qt::WindowShortcut);
    FMainForm->addAction(toggle);
    FMainForm->Binder()->Bind(toggle, this,
                              &TMainFormDebugCommands::acDebugToggleBreakpointExecute);

    if (!FMainForm->findChild<QAction *>(cmd::acDebugServerStart)) {
        auto *start = new QAction(tr("Start debugger listener"), FMainForm);
        start->setObjectName(cmd::acDebugServerStart);
        FMainForm->Binder()->Bind(start, this, &TMainFormDebugCommands::acDebugServerStartExecute);
    }
    TBSessionsContainer = new QMenu(FMainForm);
    TBSessionsContainer->setObjectName(cmd::TBSessionsContainer);
}

void TMainFormDebugCommands::acDebugServerStartExecute()
{
    if (QAction *start = FMainForm->findChild<QAction *>(cmd::acDebugServerStart))
        start->setEnabled(false);
    FServer->Start();
}

void TMainFormDebugCommands::acDebugToggleBreakpointExecute()
{
    TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window)
        return;
    int line = 0;
    int index = 0;
    window->EditMemo->getCursorPosition(&line, &index);
    FServer->GetSessions()->Breakpoints()->ToggleBreakpoint(window->FFileName, line + 1);
}

void TMainFormDebugCommands::WebXdebugServerSessionsSessions(const TXdebugSessionsList &list,
                                                             int activeId)
{
    TXdebugSessions *sessions = FServer->GetSessions();
    if (TBSessionsContainer) {
        TBSessionsContainer->clear();
        auto *group = new QActionGroup(TBSessionsContainer);
        for (const TXdebugSessionItem &session : list) {
            QAction *item = TBSessionsContainer->addAction(QStringLiteral("%1 [%2]").arg(
                session.SessionName, XdebugSessionStateName(session.State)));
            item->setCheckable(true);
            item->setChecked(session.SessionId == activeId);
            group->addAction(item);
            const int id = session.SessionId;
            FMainForm->Binder()->Bind(item, this, [sessions, id] { sessions->SelectSession(id); });
        }
        if (list.isEmpty())
            TBSessionsContainer->addAction(tr("(No active session found)"))->setEnabled(false);
        // The document windows' hover and hint tests read the count from here.
        TBSessionsContainer->setProperty("tag", int(list.size()));
    }
    const bool live = !list.isEmpty();
    for (const char *name : {cmd::acDebugStepInto, cmd::acDebugStepOver, cmd::acDebugStepOut,
                             cmd::acDebugRunToCursor, cmd::acDebugStop})
        FMainForm->SetItemEnabled(name, live);
}

int TMainFormDebugCommands::StopActiveSession()
{
    return FServer->GetSessions()->Stop();
}

void TMainFormDebugCommands::StopAllSessions()
{
    FServer->GetSessions()->StopAll();
}

int TMainFormDebugCommands::SessionCount() const
{
    return FServer->GetSessions()->SessionCount();
}

void TMainFormDebugCommands::UpdateEditorMarks(TMainChildForm *window)
{
    if (window && !window->FIsRemote)
        FSynEditManager->UpdateEditorMarks(window->EditMemo, window->FFileName);
}

void TMainFormDebugCommands::DocumentRenamed(const QString &oldName, const QString &newName)
{
    FServer->GetSessions()->Breakpoints()->RenameFile(oldName, newName);
}

void TMainFormDebugCommands::DocumentOpened(TMainChildForm *window)
{
    UpdateEditorMarks(window);
    connect(window, &TMainChildForm::activated, this,
            [this](TMainChildForm *w) { UpdateEditorMarks(w); });
    connect(window, &TMainChildForm::fileNameChanged, this,
            [this](TMainChildForm *w, const QString &oldName) {
                // Saved under another name: the breakpoints of the old file follow it.
                if (!w->FIsRemote && QFileInfo(oldName).isAbsolute() &&
                    QFileInfo(w->FFileName).isFile())
                    DocumentRenamed(oldName, w->FFileName);
                UpdateEditorMarks(w);
            });
    window->Gutter()->ToggleBreakpoint = [this, window](int line) {
        FServer->GetSessions()->Breakpoints()->ToggleBreakpoint(window->FFileName, line + 1);
    };
}

void TMainFormDebugCommands::ApplyBreakSettings(const TSettingsStore &s)
{
    auto on = [&s](const char *name) {
        return s.Checked(QLatin1String(name) + QLatin1String(".Checked"));
    };
    static const struct
    {
        const char *setting;
        TXdebugBreakException kind;
    } breaks[] = {{"chkxDebugBreakWarning", xbeWarning},
                  {"chkxDebugBreakNotice", xbeNotice},
                  {"chkxDebugBreakScrict", xbeStrictStandards},
                  {"chkxDebugBreakParseError", xbeParseError},
                  {"chkxDebugBreakFatalError", xbeFatalError},
                  {"chkxDebugBreakCatchableError", xbeCatchableFatalError},
                  {"chkxDebugBreakUnknownError", xbeUnknownError}};
    TXdebugBreakExceptions kinds;
    for (const auto &row : breaks)
        kinds.setFlag(row.kind, on(row.setting));
    FServer->GetSessions()->Breakpoints()->SetBreakOnExceptions(kinds);
    // A new port restarts a running listener; the same one leaves its sessions alone.
    const int port = s.Int(QStringLiteral("up_xdebug_listenport.Position"));
    if (port > 0 && port != FServer->ListenPort())
        FServer->SetListenPort(port);
}

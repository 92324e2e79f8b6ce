#include "debugger/ui/uMainFormDebugCommands.h"

#include "debugger/uXdebugBreakpoints.h"
#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uXdebugSynEditManager.h"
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
    FSynEditManager = new TXdebugSynEditManager(FServer->GetSessions()->Breakpoints(), this);
    connect(FServer->GetSessions()->Breakpoints(), &TXdebugBreakpointList::Changed, this, [this] {
        for (TMainChildForm *window : FMainForm->Documents())
            UpdateEditorMarks(window);
    });
    connect(FServer->GetSessions(), &TXdebugSessions::SessionsChanged, this,
            &TMainFormDebugCommands::WebXdebugServerSessionsSessions);
    connect(mainForm, &TMainForm::documentOpened, this, &TMainFormDebugCommands::DocumentOpened);
    // A file renamed on disk (Rename) or saved under another name: its breakpoints follow.
    connect(mainForm, &TMainForm::documentRenamed, this, &TMainFormDebugCommands::DocumentRenamed);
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
    FServer->SetActive(true);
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

void TMainFormDebugCommands::WebXdebugServerSessionsSessions()
{
    TXdebugSessions *sessions = FServer->GetSessions();
    if (TBSessionsContainer) {
        TBSessionsContainer->clear();
        auto *group = new QActionGroup(TBSessionsContainer);
        for (int i = 0; i < sessions->SessionCount(); ++i) {
            TXdebugSessionLink *session = sessions->Session(i);
            QAction *item = TBSessionsContainer->addAction(
                QStringLiteral("%1 [%2]").arg(session->Name(), session->StateText()));
            item->setCheckable(true);
            item->setChecked(session == sessions->ActiveSession());
            group->addAction(item);
            FMainForm->Binder()->Bind(item, this,
                                      [sessions, session] { sessions->SetActiveSession(session); });
        }
        if (sessions->SessionCount() == 0)
            TBSessionsContainer->addAction(tr("(No active session found)"))->setEnabled(false);
        // The document windows' hover and hint tests read the count from here.
        TBSessionsContainer->setProperty("tag", sessions->SessionCount());
    }
    const bool live = sessions->SessionCount() > 0;
    for (const char *name : {cmd::acDebugStepInto, cmd::acDebugStepOver, cmd::acDebugStepOut,
                             cmd::acDebugRunToCursor, cmd::acDebugStop})
        FMainForm->SetItemEnabled(name, live);
}

int TMainFormDebugCommands::StopActiveSession()
{
    return FServer->GetSessions()->Stop();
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
}

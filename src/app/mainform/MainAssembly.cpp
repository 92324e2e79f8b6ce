// The main window's assembly from the other subsystems: their command owners, and the windows
// that live as long as the program.
#include "app/docking/uDockForms.h"
#include "app/mainform/Main.h"

#include "app/docking/uDockLayouts.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/frmXdebugBreakpoints.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEvaluateTip.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"
#include "workspace/search/ui/uSearchResultsForm.h"
#include "workspace/todo/ui/uBugMilestoneEdit.h"
#include "workspace/todo/ui/uBugNoteEdit.h"
#include "workspace/todo/ui/uTodoNoteEdit.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

void TMainForm::CreateCommandOwners()
{
    CodeCommands = new TMainFormCodeCommands(this);
    WorkspaceCommands = new TMainFormWorkspaceCommands(this);
    FtpCommands = new TMainFormFtpCommands(this);
    SearchCommands = new TMainFormSearchCommands(this);
    ProjectCommands = new TMainFormProjectCommands(this);
    DebugCommands = new TMainFormDebugCommands(this);
    AuthoringCommands = new TMainFormAuthoringCommands(this);
    ToolCommands = new TMainFormToolCommands(this);
}

void TMainForm::CreateSubsystemCommands()
{
    CodeCommands->CreateCommands();
    WorkspaceCommands->CreateCommands();
    FtpCommands->CreateCommands();
    SearchCommands->CreateCommands();
    ProjectCommands->CreateCommands();
    DebugCommands->CreateCommands();
    AuthoringCommands->CreateCommands();
    CodeCommands->AttachPhpDocToolbarMenu();
    ToolCommands->CreateCommands();
}

void TMainForm::CreateProgramForms()
{
    frmWebSyntaxCheck = new TfrmWebSyntaxCheck(this);
    frmXdebugBreakpoints = new TfrmXdebugBreakpoints(this);
    frmXdebugContextVariables = new TfrmXdebugContextVariables(this);
    frmXdebugEvaluate = new TfrmXdebugEvaluate(this);
    frmXdebugEventLog = new TfrmXdebugEventLog(this);
    frmXdebugCallStack = new TfrmXdebugCallStack(this);
    frmXdebugWatches = new TfrmXdebugWatches(this);
    ConnectDebuggerWindows();
    frmSearchResults = new TfrmSearchResults(this);

    CreateDockForms(this);
    // Hidden until the first showing loads a layout.
    FLayouts->AddDockableWindows();
}

void TMainForm::ConnectDebuggerWindows()
{
    TXdebugSessions *sessions = DebugCommands->WebXdebugServer()->GetSessions();
    frmXdebugBreakpoints->SetSessions(sessions);
    frmXdebugContextVariables->SetSessions(sessions);
    frmXdebugEvaluate->SetSessions(sessions);
    frmXdebugWatches->SetSessions(sessions);
    // Moves from the call stack and the breakpoints are recorded in the navigation history.
    const auto gotoPosition = [this](const QString &file, int line) {
        GotoFilePosition(file, line, false);
    };
    connect(frmXdebugCallStack, &TfrmXdebugCallStack::GotoFilePositionRequested, this,
            gotoPosition);
    connect(frmXdebugBreakpoints, &TfrmXdebugBreakpoints::GotoFilePositionRequested, this,
            gotoPosition);
    connect(frmXdebugWatches, &TfrmXdebugWatches::GotoDeclarationRequested, CodeCommands,
            &TMainFormCodeCommands::GotoDeclaration);
}

TfrmXdebugEvaluateTip *TMainForm::frmXdebugEvaluateTip()
{
    if (!FXdebugEvaluateTip) {
        FXdebugEvaluateTip = new TfrmXdebugEvaluateTip(this);
        FXdebugEvaluateTip->SetSessions(DebugCommands->WebXdebugServer()->GetSessions());
    }
    return FXdebugEvaluateTip;
}

TuTodoNoteEdit *TMainForm::uTodoNoteEdit()
{
    if (!FTodoNoteEdit)
        FTodoNoteEdit = new TuTodoNoteEdit(this);
    return FTodoNoteEdit;
}

TuBugNoteEdit *TMainForm::uBugNoteEdit()
{
    if (!FBugNoteEdit)
        FBugNoteEdit = new TuBugNoteEdit(this);
    return FBugNoteEdit;
}

TuBugMilestoneEdit *TMainForm::uBugMilestoneEdit()
{
    if (!FBugMilestoneEdit)
        FBugMilestoneEdit = new TuBugMilestoneEdit(this);
    return FBugMilestoneEdit;
}

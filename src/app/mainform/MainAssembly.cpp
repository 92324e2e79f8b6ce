// The main window's assembly from the other subsystems: their command owners, and the windows
// that live as long as the program.
#include "app/docking/uDockForms.h"
#include "app/mainform/Main.h"

#include "app/docking/uDockLayouts.h"
#include "app/host/uMainCommands.h"
#include "app/host/uMainDocuments.h"
#include "app/host/uMainWorkbench.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/ui/frmXdebugBreakpoints.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/host/uHost.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"
#include "workspace/search/ui/uSearchResultsForm.h"
#include "workspace/todo/ui/uBugMilestoneEdit.h"
#include "workspace/todo/ui/uBugNoteEdit.h"
#include "workspace/todo/ui/uTodoNoteEdit.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

void TMainForm::CreateHost()
{
    FDocumentsService = new TMainDocuments(this);
    FCommandsService = new TMainCommands(this);
    FWorkbench = std::make_unique<TMainWorkbench>(this);
    FHost.reset(new THost{*FWorkbench, *FDocumentsService, *FCommandsService});
}

void TMainForm::CreateCommandOwners()
{
    FCodeCommands = new TMainFormCodeCommands(this);
    FWorkspaceCommands = new TMainFormWorkspaceCommands(this);
    FFtpCommands = new TMainFormFtpCommands(this);
    FSearchCommands = new TMainFormSearchCommands(this);
    FProjectCommands = new TMainFormProjectCommands(this);
    FDebugCommands = new TMainFormDebugCommands(this);
    FAuthoringCommands = new TMainFormAuthoringCommands(this);
    FToolCommands = new TMainFormToolCommands(*FHost, this);
    FHost->Authoring = FAuthoringCommands;
    FHost->Code = FCodeCommands;
    FHost->Projects = FProjectCommands;
    FHost->Tools = FToolCommands;
}

void TMainForm::CreateSubsystemCommands()
{
    CodeCommands()->CreateCommands();
    WorkspaceCommands()->CreateCommands();
    FtpCommands()->CreateCommands();
    SearchCommands()->CreateCommands();
    ProjectCommands()->CreateCommands();
    DebugCommands()->CreateCommands();
    AuthoringCommands()->CreateCommands();
    CodeCommands()->AttachPhpDocToolbarMenu();
    ToolCommands()->CreateCommands();
}

void TMainForm::CreateProgramForms()
{
    FCodeCommands->CreateSyntaxCheckWindow();
    FDebugCommands->CreateWindows();
    ConnectDebuggerWindows();
    FSearchCommands->CreateResultsWindow();
    // The order the stored layouts list them in.
    QList<QDockWidget *> windows = FDebugCommands->GroupedWindows();
    windows << FDebugCommands->EventLogWindow() << FSearchCommands->frmSearchResults()
            << FCodeCommands->frmWebSyntaxCheck();
    FLayouts->SetSubsystemWindows(windows, FDebugCommands->GroupedWindows());

    CreateDockForms(this);
    // Hidden until the first showing loads a layout.
    FLayouts->AddDockableWindows();
}

void TMainForm::ConnectDebuggerWindows()
{
    // Moves from the call stack and the breakpoints are recorded in the navigation history.
    const auto gotoPosition = [this](const QString &file, int line) {
        GotoFilePosition(file, line, false);
    };
    connect(FDebugCommands->frmXdebugCallStack(), &TfrmXdebugCallStack::GotoFilePositionRequested,
            this, gotoPosition);
    connect(FDebugCommands->frmXdebugBreakpoints(),
            &TfrmXdebugBreakpoints::GotoFilePositionRequested, this, gotoPosition);
    connect(FDebugCommands->frmXdebugWatches(), &TfrmXdebugWatches::GotoDeclarationRequested,
            FCodeCommands, &TMainFormCodeCommands::GotoDeclaration);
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

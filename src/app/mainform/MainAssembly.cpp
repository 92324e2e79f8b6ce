// The main window's assembly from the other subsystems: their command owners, and the windows
// that live as long as the program.
#include "app/docking/uDockForms.h"
#include "app/mainform/Main.h"

#include "app/docking/uDockLayouts.h"
#include "app/host/uMainCommands.h"
#include "app/host/uMainDocuments.h"
#include "app/host/uMainWorkbench.h"
#include "app/mainform/uDocumentArea.h"
#include "app/mainform/uMainNewDocuments.h"
#include "authoring/ui/panels/uCodeLibraryPanel.h"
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
#include "workspace/ui/dlgInsideItem.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QMainWindow>

void TMainForm::CreateHost()
{
    FDocumentsService = new TMainDocuments(this);
    FCommandsService = new TMainCommands(this);
    FWorkbench = std::make_unique<TMainWorkbench>(this);
    FHost.reset(new THost{*FWorkbench, *FDocumentsService, *FCommandsService});
}

void TMainForm::CreateCommandOwners()
{
    FCodeCommands = new TMainFormCodeCommands(*FHost, this);
    FHost->Code = FCodeCommands;
    FWorkspaceCommands = new TMainFormWorkspaceCommands(*FHost, this);
    FFtpCommands = new TMainFormFtpCommands(*FHost, this);
    FHost->Ftp = FFtpCommands;
    FSearchCommands = new TMainFormSearchCommands(*FHost, this);
    FProjectCommands = new TMainFormProjectCommands(*FHost, FWorkspaceCommands, this);
    FWorkspaceCommands->SetProjectCommands(FProjectCommands);
    FDebugCommands = new TMainFormDebugCommands(*FHost, this);
    FAuthoringCommands = new TMainFormAuthoringCommands(*FHost, this);
    FHost->Authoring = FAuthoringCommands;
    FToolCommands = new TMainFormToolCommands(*FHost, this);
    FHost->Projects = FProjectCommands;
    FHost->Search = FSearchCommands;
    FHost->Debug = FDebugCommands;
    FHost->Tools = FToolCommands;
}

void TMainForm::CreateSubsystemCommands()
{
    FDocumentsService->WatchDocumentArea(FMdiArea);
    CodeCommands()->CreateCommands();
    WorkspaceCommands()->CreateCommands();
    FtpCommands()->CreateCommands();
    SearchCommands()->CreateCommands();
    ProjectCommands()->CreateCommands();
    DebugCommands()->CreateCommands();
    AuthoringCommands()->CreateCommands();
    // The code library's lookup opens the manual page; "New..." of the new-document items asks
    // through the new-file dialog.
    connect(FAuthoringCommands->CodeLibrary, &TCodeLibraryPanel::Lookup, this,
            &TMainForm::actLookup);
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

bool TMainForm::AskInlineItemComment(QWidget *parent, const QString &header, QString *comment)
{
    return Tdlg_insideitem::Ask(parent, header, comment);
}

int TMainForm::ProjectIndex() const
{
    return FProjectCommands->ProjectIndex();
}

void TMainForm::SetProjectIndex(int index)
{
    FProjectCommands->SetProjectIndex(index);
}

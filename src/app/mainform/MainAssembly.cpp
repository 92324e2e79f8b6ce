// The main window's assembly from the other subsystems: their command owners, the windows that
// live as long as the program, and the subsystems' steps of the main window's life (start-up,
// first showing, closing).
#include "app/docking/uDockForms.h"
#include "app/mainform/Main.h"

#include "app/docking/uDockLayouts.h"
#include "app/docking/uToolbarCustomizer.h"
#include "app/document/MainCld.h"
#include "app/host/uMainCommands.h"
#include "app/host/uMainDocuments.h"
#include "app/host/uMainWorkbench.h"
#include "app/mainform/commands/uMainHelpCommands.h"
#include "app/mainform/uDocumentArea.h"
#include "app/mainform/uDocumentOpenQueue.h"
#include "app/mainform/uLanguages.h"
#include "app/mainform/uMainNewDocuments.h"
#include "app/mainform/uMainRecentFiles.h"
#include "app/mainform/uMainThemes.h"
#include "authoring/ui/panels/uCodeLibraryPanel.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/ui/frmXdebugBreakpoints.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/docking/uThemes.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"
#include "workspace/projects/uProjects.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"
#include "workspace/search/ui/uSearchResultsForm.h"
#include "workspace/ui/dlgInsideItem.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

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

// --- The subsystems' steps of the main window's life ------------------------------------------

void TMainForm::CreateCodeManager()
{
    FCodeManager = new TWebCodeManager(this);
    FCodeManager->SetWaitAfterFileChange(250); // re-parse 250 ms after the last edit
    FCodeCommands->SetCodeManager(FCodeManager);
}

void TMainForm::LoadSubsystemFiles()
{
    FProjectCommands->LoadProjectsDocument();
    FCodeCommands->LoadCodeFormatProfiles();
    FSearchCommands->LoadSearchSettings();
    FProjectCommands->FillProjectLists();
}

void TMainForm::SaveSubsystemFiles(QStringList *errors)
{
    QString error;
    if (!FProjectCommands->SaveProjectsDocument(&error))
        errors->append(error);
    if (!FCodeCommands->SaveCodeFormatProfiles(&error))
        errors->append(error);
    if (!FSearchCommands->SaveSearchSettings(&error))
        errors->append(error);
}

void TMainForm::StorageRestorePlacement()
{
    // The stored settings are applied here, in their fixed order; the start-up documents follow
    // 250 ms after the last step.
    if (FSettings.Checked(QStringLiteral("chkxDebugServer.Checked")))
        DebugCommands()->StartServerAtStartup();
    // The interface language the settings ask for, and the Languages menu with it checked.
    TLanguages &languages = TLanguages::Instance();
    languages.SelectStored(FSettings);
    languages.FillMenu(findChild<QMenu *>(cmd::submenuLanguages), FBinder);
    if (FSettings.Checked(QStringLiteral("chkAppUpdate.Checked")))
        FHelpCommands->CheckForUpdate(true);
    ProjectCommands()->actFindRecentProjectExecute();
    ApplyCodePageSetting();
    QDir().mkpath(UserDataFolder() + QStringLiteral("Syntax"));
    ProjectCommands()->actProjectCheckError();
    actTabLayout();
    LoadDataFiles();
    WorkspaceCommands()->RestorePanels();
    AuthoringCommands()->SetAutoCompleteItems(FSessionFiles.AutoComplete);
    ToolCommands()->FillDatabaseList();
    FRecent->actLoadMRU();
    if (QWidget *db = findChild<QWidget *>(wnd::frmDockDB_1);
        db && db->isVisible() && !FSettings.Text(QStringLiteral("edt_database.Text")).isEmpty())
        ToolCommands()->actLoadDBExecute();
    AuthoringCommands()->cb_lib_selectorChange();
    ToolCommands()->actDetectProgramsExecute();
    CodeCommands()->ApplySyntaxCheckSettings();
    RefreshLayoutList(QStringLiteral("default"));
    {
        // The theme and the style are applied once, as the settings leave them.
        const TThemeSwitcher::THold look(ThemeSwitcher());
        FThemes->ReadLookSettings();
        FThemes->actSetThemeExecute();
    }
    FThemes->ApplyMenuAnimation();
    // The colour scheme files are made when missing and read with the start-up documents, once
    // the window is on the screen and settled: no document is open before then, and whatever
    // asks for the highlighters sooner has them applied first.
    FHost->Code->ApplyCodeManagerSettings(FSettings);
    FHighlighterSettingsPending = true;
    TimerOnUpstart->start();
    FSettingsApplied = true;
    WorkspaceCommands()->actLoadFileListExecute();
    qCInfo(lcStartup) << "settings applied";
}

void TMainForm::FormShow()
{
    DebugCommands()->WebXdebugServerSessionsSessions({}, 0);
    SearchCommands()->FillSearchList();
    AuthoringCommands()->LoadDefaultCodeLibrary();
    tFixGettingStarted->start();
}

void TMainForm::actSetUpstartExecute()
{
    // Written to disk (each file synced) and read here rather than as soon as the window is
    // painted: the window's last repaints of its start come first.
    if (FHighlighterSettingsPending)
        ApplyHighlighterSettings();
    WriteAutoCompleteCopy();
    qCInfo(lcStartup) << "start-up documents";
    // The last project, when it is still in the projects document.
    const IXMLProjectsType *projects = ProjectCommands()->Projects();
    if (FSettings.Checked(QStringLiteral("chk_programstart_loadproject.Checked")) &&
        FProjectCommands->ProjectIndex() >= 0 && projects &&
        FProjectCommands->ProjectIndex() < projects->Count())
        ProjectCommands()->LoadProject(projects->Project(FProjectCommands->ProjectIndex()));
    FRecent->OpenStartupDocuments([this] { emit startupDocumentsDone(); });
}

bool TMainForm::FormCloseQuery()
{
    WorkspaceCommands()->actSaveFileListExecute();
    WorkspaceCommands()->actSaveProjListExecute();
    // Every modified document is offered for saving; Cancel keeps the program open. The
    // windows stay until the end, so the list of open documents can be kept.
    for (TMainChildForm *window : Documents()) {
        if (!window->CloseQuery())
            return false;
    }
    return true;
}

void TMainForm::FormClose()
{
    // Files still waiting to open stay in the list of the session's documents.
    const QStringList waiting = FOpenQueue->TakePending();
    ProjectCommands()->UnloadProject(true);
    WorkspaceCommands()->StorePanels();
    AuthoringCommands()->FreeCodeLibrary();
    DebugCommands()->StopAllSessions();
    ReleaseDockPanels();
    SaveLastUsedDockLayout();
    FreeDockForms();
    FRecent->RecordLastOpenedFiles(waiting);
    FRecent->aResetMRUExecute();
    FtpCommands()->DisconnectFtp();
    SaveDataFiles();
    DeleteTemporaryFiles();
    SpTBXCustomizer1->Save();
    FClosing = true;
    qCInfo(lcStartup) << "closed";
}

void TMainForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    // The documents go first, while the services they use (the code manager, the debugger's
    // marks, the command owners) are whole: the window's children are deleted in the order they
    // were made, and the command owners were made before the document area.
    const QList<TMainChildForm *> documents = Documents();
    qDeleteAll(documents);
    FreeDockForms();
    // Saved at closing, where a failure is told; a window that goes without closing saves them
    // here.
    if (!FDataFilesSaved) {
        ProjectCommands()->SaveProjectsDocument();
        CodeCommands()->SaveCodeFormatProfiles();
        SearchCommands()->SaveSearchSettings();
    }
    CodeCommands()->FreeSearchResults();
}

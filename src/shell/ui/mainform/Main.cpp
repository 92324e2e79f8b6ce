/*
 * Builds the program's main window, takes it through a staged start-up and saves its state at
 * closing. The constructor makes the subsystems' command objects and the window's helpers, then
 * the menus and commands that rely on them; the first show event applies the stored settings and
 * the dock layout, and single-shot timers open the start-up documents afterwards. Paths from the
 * command line and from later starts share the queue pFiles, which is held back until the
 * hand-over gate opens. Closing asks about modified documents first, then stores settings, layout
 * and session files, while the destructor writes what is kept for the window's whole life. The
 * short methods towards the end pass calls on to the helper that does the work, so callers need to
 * know the window alone.
 */
#include "shell/ui/mainform/Main.h"

#include "shell/ui/docking/uDockLayouts.h"
#include "shell/ui/mainform/uCommandBinder.h"

#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/ui/frmXdebugBreakpoints.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEvaluateTip.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/dlgConstants.h"
#include "shell/uGeneral.h"
#include "shell/uUserData.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/docking/uToolbarCustomizer.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/uLanguages.h"
#include "shell/ui/mainform/uMainEditCommands.h"
#include "shell/ui/mainform/uMainHelpCommands.h"
#include "shell/ui/mainform/uMainNewDocuments.h"
#include "shell/ui/mainform/uMainPreview.h"
#include "shell/ui/mainform/uMainPrintCommands.h"
#include "shell/ui/mainform/uMainRecentFiles.h"
#include "shell/ui/mainform/uMainThemes.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "workspace/uProjects.h"
#include "workspace/ui/uBugMilestoneEdit.h"
#include "workspace/ui/uBugNoteEdit.h"
#include "workspace/ui/uMainFormProjectCommands.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"
#include "workspace/ui/uSearchResultsForm.h"
#include "workspace/ui/uTodoNoteEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

// The threshold is warning, so the qCInfo progress lines below stay silent by default. A Qt
// logging rule such as "tarvelo.startup.info=true" turns them on.
Q_LOGGING_CATEGORY(lcStartup, "tarvelo.startup", QtWarningMsg)

namespace {

// Returns a stopped single-shot timer owned by parent. Calling start() while it is still counting
// begins the interval again, so several starts in quick succession give one timeout.
QTimer *makeTimer(QObject *parent, const char *name, int intervalMs)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    timer->setSingleShot(true);
    return timer;
}

} // namespace

// The timers are made in the initialiser list but started later, by FormCreate,
// StorageRestorePlacement and FormShow, so their slots are connected well before a timeout can
// arrive.
TMainForm::TMainForm(const QStringList &params, QWidget *parent)
    : QMainWindow(parent), FParams(params), tParamReady(makeTimer(this, "tParamReady", 5000)),
      TimerOpenParam(makeTimer(this, "TimerOpenParam", 1000)),
      TimerOnUpstart(makeTimer(this, "TimerOnUpstart", 250)),
      tFixGettingStarted(makeTimer(this, "tFixGettingStarted", 10))
{
    // The subsystems are set up in two steps: their objects exist from here on, so the window's
    // own pieces can refer to them, while their commands are made further down by
    // CreateCommands().
    FHighlighters = new TMainHighlighters(this);
    CodeCommands = new TMainFormCodeCommands(this);
    WorkspaceCommands = new TMainFormWorkspaceCommands(this);
    ProjectCommands = new TMainFormProjectCommands(this);
    DebugCommands = new TMainFormDebugCommands(this);
    AuthoringCommands = new TMainFormAuthoringCommands(this);
    ToolCommands = new TMainFormToolCommands(this);

    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(TfrmConstants::ProgramTitle());
    setDockNestingEnabled(true);
    resize(1024, 720);
    connect(tParamReady, &QTimer::timeout, this, &TMainForm::tParamReadyTimer);
    connect(TimerOpenParam, &QTimer::timeout, this, &TMainForm::TimerOpenParamTimer);
    connect(TimerOnUpstart, &QTimer::timeout, this, &TMainForm::actSetUpstartExecute);
    connect(tFixGettingStarted, &QTimer::timeout, this, &TMainForm::tFixGettingStartedTimer);

    // The document area comes first because the command binder on the next line is given FMdiArea.
    // The helpers follow before the menus, since some of them add commands of their own in the
    // steps below.
    CreateDocumentArea();
    FBinder = new TCommandBinder(this, FMdiArea);
    FLayouts = new TDockLayouts(this);
    FThemes = new TMainThemes(this);
    FRecent = new TMainRecentFiles(this);
    FNewDocuments = new TMainNewDocuments(this);
    FPreview = new TMainPreview(this);
    FHelpCommands = new TMainHelpCommands(this);
    FPrintCommands = new TMainPrintCommands(this);
    CreateMenus();
    FHelpCommands->CreateUpdateCommands();
    FPreview->CreatePreviewCommands();
    CreateToolbars();
    CreateStatusBar();
    CreateDocumentServices();
    CreateFileCommands();
    FRecent->CreateRecentFilesCommands();
    FNewDocuments->CreateNewDocumentCommands();
    CreateWindowCommands();
    UpdateCommandState(0);
    new TMainEditCommands(this);
    // The other subsystems' commands, once the menus they connect to exist.
    CodeCommands->CreateCommands();
    WorkspaceCommands->CreateCommands();
    ProjectCommands->CreateCommands();
    DebugCommands->CreateCommands();
    AuthoringCommands->CreateCommands();
    ToolCommands->CreateCommands();
    // Last on purpose: it loads data through the command objects and starts the timers, so it
    // needs the finished window.
    FormCreate();
}

TMainForm::~TMainForm()
{
    // Runs in the destructor's body, before the base classes delete the window's child objects, so
    // the command objects that FormDestroy calls can still be used.
    FormDestroy();
}

QString TMainForm::ProgramFolder()
{
    // applicationDirPath() gives no trailing slash for a normal folder: "/opt/app" becomes
    // "/opt/app/", and callers can append a file name directly.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString TMainForm::UserDataFolder()
{
    // Taken once and kept for the program's life.
    static QString folder;
    if (folder.isEmpty()) {
        // Without a usable user data folder the program still starts, on the temporary folder.
        // Because the result is static, that choice then holds for the rest of the run, even if
        // the real folder becomes available.
        try {
            folder = GetUserDataFolder();
        } catch (const TUserDataFolderError &error) {
            qCWarning(lcStartup) << error.what();
            folder = GetTempFolder();
        }
    }
    return folder;
}

// --- Creation ---------------------------------------------------------------------------------

void TMainForm::FormCreate()
{
    // The hand-over gate opens 5000 ms from now.
    tParamReady->start();

    // The result is dropped: the call settles the folder, or its fallback, before anything below
    // reads from it.
    UserDataFolder();
    OpstartPanel->show();
    FCentral->setCurrentWidget(OpstartPanel);

    // Kept in memory during the run; SaveDataFiles writes it back at closing.
    FTemplatePHP = LoadPhpTemplate(UserDataFolder());

    // The toolbar half of the last arrangement and the command keys stored with it.
    SpTBXCustomizer1->Load();
    aSetShortcutExecute();

    // The projects document has to be loaded by now, because actSetUpstartExecute later looks up
    // the last project in it by index. FormDestroy saves the projects, the format profiles and the
    // search settings again.
    ProjectCommands->LoadProjectsDocument();
    CodeCommands->LoadCodeFormatProfiles();
    WorkspaceCommands->LoadSearchSettings();
    ProjectCommands->FillProjectLists();

    // The first instance's own command line: a single parameter is opened 1000 ms from now,
    // two or more are not opened at all.
    if (FParams.size() == 1)
        pFiles.append(FParams.first());
    // Started whatever the number of parameters; the slot itself returns when there is not exactly
    // one.
    TimerOpenParam->start();

    qCInfo(lcStartup) << "main window created";
}

// Needs FLayouts from the constructor, and has to run before the first showing, when
// LoadDockLayout arranges the panels registered at the end of this method.
void TMainForm::CreateProgramForms()
{
    frmWebSyntaxCheck = new TfrmWebSyntaxCheck(this);
    frmXdebugBreakpoints = new TfrmXdebugBreakpoints(this);
    frmXdebugContextVariables = new TfrmXdebugContextVariables(this);
    frmXdebugEvaluate = new TfrmXdebugEvaluate(this);
    frmXdebugEvaluateTip = new TfrmXdebugEvaluateTip(this);
    frmXdebugEventLog = new TfrmXdebugEventLog(this);
    frmXdebugCallStack = new TfrmXdebugCallStack(this);
    frmXdebugWatches = new TfrmXdebugWatches(this);
    uTodoNoteEdit = new TuTodoNoteEdit(this);
    uBugNoteEdit = new TuBugNoteEdit(this);
    uBugMilestoneEdit = new TuBugMilestoneEdit(this);
    frmSearchResults = new TfrmSearchResults(this);

    CreateDockForms(this);
    // Hidden until the first showing loads a layout.
    FLayouts->AddDockableWindows();
}

// --- Hand-over ----------------------------------------------------------------------------------

void TMainForm::tParamReadyTimer()
{
    // Set before the queue is emptied, so a path that arrives from now on is opened at once by
    // AcceptFileParameter instead of waiting for a timeout that will not come again.
    FHandOverGate = true;
    qCInfo(lcStartup) << "hand-over gate open";
    // What later starts handed over meanwhile opens now: they were told it was taken.
    if (!pFiles.isEmpty())
        pFilesChange();
}

// Takes a path handed over by a later start of the program. Counted from FormCreate, a path
// arriving after 3000 ms waits about 2000 ms more in pFiles, and one arriving after 6000 ms is
// opened immediately.
void TMainForm::AcceptFileParameter(const QString &path)
{
    pFiles.append(path);
    if (!FHandOverGate) {
        qCInfo(lcStartup).noquote() << "hand-over queued:" << path;
        return;
    }
    pFilesChange();
}

void TMainForm::pFilesChange()
{
    // The queue is copied and cleared before the loop. A path appended while a document is being
    // opened then lands in a fresh queue: it neither disturbs this loop nor gets lost, and no path
    // is opened twice.
    const QStringList files = pFiles;
    pFiles.clear();
    for (const QString &path : files) {
        // isFile() follows symbolic links, so a link to a file opens, while a folder or a missing
        // path does not.
        if (QFileInfo(path).isFile())
            OpenDocument(path);
        else if (path.contains(QChar::ReplacementCharacter))
            // The name's bytes were not text in the system's encoding: no file can be found by
            // it, and the user is told rather than left waiting.
            showOpenError(path, tr("The name is not valid in the system's character encoding."));
    }
    // Asks for the user's attention in the task bar when the window is not the active one; the
    // focus is not taken from another program.
    QApplication::alert(this);
}

void TMainForm::TimerOpenParamTimer()
{
    // The program's own single parameter only: files handed over meanwhile wait for the gate,
    // and a parameter that is no file is left to it too.
    if (FParams.size() != 1 || pFiles.isEmpty() || pFiles.first() != FParams.first() ||
        !QFileInfo(pFiles.first()).isFile())
        return;
    // takeFirst() removes the parameter from the queue, or the gate's timeout would open it a
    // second time. Example: "a.php" is the parameter and "b.php" is handed over after 500 ms;
    // "a.php" opens at 1000 ms, "b.php" at 5000 ms.
    OpenDocument(pFiles.takeFirst());
}

// --- First showing ------------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!FFirstShowDone) {
        // Set before the work starts, so a further show event during these steps does not run them
        // again.
        FFirstShowDone = true;
        // The store must be read first, since StorageRestorePlacement takes its decisions from
        // FSettings.
        RestoreSettingsStore();
        StorageRestorePlacement();
        LoadDockLayout(LastUsedLayoutName());
        RefreshLayoutList(QStringLiteral("default"));
    }
    // Outside the condition: it runs for every show event, not just the first.
    FormShow();
}

void TMainForm::StorageRestorePlacement()
{
    // The stored settings are applied here, in their fixed order; the start-up documents follow
    // 250 ms after the last step.
    if (FSettings.Checked(QStringLiteral("chkxDebugServer.Checked")))
        DebugCommands->acDebugServerStartExecute();
    // The interface language the settings ask for, and the Languages menu with it checked.
    TLanguages &languages = TLanguages::Instance();
    languages.Scan(TLanguages::Folder());
    // Both texts were written by StorageBeforeSavePlacement at the last closing. A negative result
    // means there is no choice to apply, and the current language stays. The menu is filled after
    // Select so that its check mark fits the language in use.
    const int language =
        languages.StoredChoice(FSettings.Text(QStringLiteral("edtLanguageCount.Text")),
                               FSettings.Text(QStringLiteral("edtLanguageIndex.Text")));
    if (language >= 0)
        languages.Select(language);
    languages.FillMenu(findChild<QMenu *>(cmd::submenuLanguages), FBinder);
    // The argument asks for the quiet form of the check, as nobody requested it by hand.
    if (FSettings.Checked(QStringLiteral("chkAppUpdate.Checked")))
        FHelpCommands->CheckForUpdate(true);
    ProjectCommands->actFindRecentProjectExecute();
    ApplyCodePageSetting();
    // mkpath() also makes missing parent folders and succeeds when the folder is already there, so
    // it can run at each start.
    QDir().mkpath(UserDataFolder() + QStringLiteral("Syntax"));
    ProjectCommands->actProjectCheckError();
    actTabLayout();
    LoadDataFiles();
    AuthoringCommands->actLoadAutoCompleteExecute();
    ToolCommands->FillDatabaseList();
    FRecent->actLoadMRU();
    if (QWidget *db = findChild<QWidget *>(wnd::frmDockDB_1);
        db && db->isVisible() && !FSettings.Text(QStringLiteral("edt_database.Text")).isEmpty())
        ToolCommands->actLoadDBExecute();
    AuthoringCommands->cb_lib_selectorChange();
    ToolCommands->actDetectProgramsExecute();
    CodeCommands->ApplySyntaxCheckSettings();
    RefreshLayoutList(QStringLiteral("default"));
    // The stored look is read before the theme is set, because the theme is applied from what was
    // read.
    FThemes->ReadLookSettings();
    FThemes->actSetThemeExecute();
    FThemes->ApplyMenuAnimation();
    ApplyHighlighterSettings();
    // The timeout is delivered by the event loop, so the remaining steps here and the layout
    // loading in showEvent normally finish before the start-up documents open.
    TimerOnUpstart->start();
    FSettingsApplied = true;
    WorkspaceCommands->actLoadFileListExecute();
    qCInfo(lcStartup) << "settings applied";
}

void TMainForm::FormShow()
{
    DebugCommands->WebXdebugServerSessionsSessions();
    WorkspaceCommands->FillSearchList();
    AuthoringCommands->LoadDefaultCodeLibrary();
    // Choosing between the start page and the documents is put off until the show event has
    // returned. A new showing within the 10 ms just restarts the wait.
    tFixGettingStarted->start();
}

void TMainForm::actSetUpstartExecute()
{
    qCInfo(lcStartup) << "start-up documents";
    // The last project, when it is still in the projects document.
    const IXMLProjectsType *projects = ProjectCommands->Projects();
    // The index comes from an earlier run and the projects document may have changed since, so
    // both ends are checked: with 4 projects, 0 to 3 are valid, and a stored 4 or -1 loads
    // nothing. The project is loaded before the documents.
    if (FSettings.Checked(QStringLiteral("chk_programstart_loadproject.Checked")) &&
        FProjectIndex >= 0 && projects && FProjectIndex < projects->Count())
        ProjectCommands->LoadProject(projects->Project(FProjectIndex));
    FRecent->OpenStartupDocuments();
    // Emitted whether or not a project or a document was opened, so a listener can rely on it as
    // the end of start-up.
    emit startupDocumentsDone();
}

void TMainForm::tFixGettingStartedTimer()
{
    // Decided from the windows that exist at the timeout, so documents opened in the meantime are
    // taken into account.
    const bool noDocuments = FMdiArea->subWindowList().isEmpty();
    FCentral->setCurrentWidget(noDocuments ? OpstartPanel : static_cast<QWidget *>(FMdiArea));
}

// --- Closing ------------------------------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent *event)
{
    // FormClose has already run: a second close event is accepted without asking, saving or
    // freeing anything again.
    if (FClosing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // These two steps only put values into FSettings, so they must come before SaveSettingsStore;
    // a value set later would miss the file. Nothing is stored here when the user cancelled above.
    StorageBeforeSavePlacement();
    StorageSavePlacement();
    SaveSettingsStore();
    FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery()
{
    // The two lists are saved before the questions, so they are written even when the user then
    // cancels the closing.
    WorkspaceCommands->actSaveFileListExecute();
    WorkspaceCommands->actSaveProjListExecute();
    // Every modified document is offered for saving; Cancel keeps the program open. The
    // windows stay until the end, so the list of open documents can be kept.
    for (TMainChildForm *window : Documents()) {
        // The first refusal ends the loop. Windows asked before it keep the answer they were
        // given, and the later ones are not asked.
        if (!window->CloseQuery())
            return false;
    }
    return true;
}

void TMainForm::StorageBeforeSavePlacement()
{
    const TLanguages &languages = TLanguages::Instance();
    // The count is stored next to the index because StoredChoice takes both at the next start.
    FSettings.SetValue(QStringLiteral("edtLanguageIndex.Text"),
                       QString::number(languages.Current()));
    FSettings.SetValue(QStringLiteral("edtLanguageCount.Text"), QString::number(languages.Count()));
    FThemes->WriteLookSettings();
}

void TMainForm::StorageSavePlacement()
{
    // Stored one higher than the index: no project (-1) becomes 0, and the third project (index 2)
    // becomes 3. This happens before FormClose unloads the project.
    FSettings.SetStoredValue(QStringLiteral("LastProjectIdx"), FProjectIndex + 1);
}

void TMainForm::FormClose()
{
    ProjectCommands->UnloadProject(true);
    AuthoringCommands->FreeCodeLibrary();
    DebugCommands->StopActiveSession();
    ReleaseDockPanels();
    // The layout is saved while the dock forms still exist; FreeDockForms on the next line takes
    // them away.
    SaveLastUsedDockLayout();
    FreeDockForms();
    FRecent->RecordLastOpenedFiles();
    FRecent->aResetMRUExecute();
    WorkspaceCommands->DisconnectFtp();
    SaveDataFiles();
    DeleteTemporaryFiles();
    SpTBXCustomizer1->Save();
    // Set at the very end, after all saving is done; closeEvent uses it to recognise a closing
    // that is already complete.
    FClosing = true;
    qCInfo(lcStartup) << "closed";
}

void TMainForm::LoadDataFiles()
{
    const QStringList problems = FSessionFiles.Load(UserDataFolder(), ProgramFolder());
    if (problems.isEmpty())
        return;
    // open() returns at once, unlike exec(), so the rest of the start-up goes on while the warning
    // is on screen. The box deletes itself when closed.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                tr("Some files of the user data folder could not be read; "
                                   "nothing was taken from them, and a damaged file is kept "
                                   "beside as it was, with the extension \".bak\"."),
                                QMessageBox::Ok, this);
    box->setDetailedText(problems.join(QLatin1Char('\n')));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TMainForm::SaveDataFiles()
{
    // Failures are collected rather than returned at once: a template that cannot be written does
    // not keep the session files from being saved, and the user gets a single message naming every
    // problem.
    QStringList errors;
    QString error;
    if (!SavePhpTemplate(UserDataFolder(), FTemplatePHP, &error))
        errors.append(error);
    FSessionFiles.Save(UserDataFolder(), &errors);
    if (!errors.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             tr("Some files of the user data folder could not be saved; their "
                                "previous content is unchanged.") +
                                 QLatin1Char('\n') + errors.join(QLatin1Char('\n')));
    }
}

void TMainForm::DeleteTemporaryFiles()
{
    for (int i = 0; i < FTemporaryFiles.size();) {
        bool deleted = false;
        // A file still in use may be released shortly, so removal is tried up to 10 times with 10
        // ms between tries, about 100 ms at worst for each file. A file that is already gone
        // counts as deleted.
        for (int attempt = 0; attempt < 10 && !deleted; ++attempt) {
            deleted = !QFile::exists(FTemporaryFiles[i]) || QFile::remove(FTemporaryFiles[i]);
            if (!deleted)
                QThread::msleep(10);
        }
        // Removing an entry moves the next one to the same index, so i advances only past a file
        // that could not be deleted. From a, b, c, deleting a puts b at index 0, which is looked
        // at next; failures stay in the list.
        if (deleted)
            FTemporaryFiles.removeAt(i);
        else
            ++i;
    }
}

void TMainForm::FormDestroy()
{
    // Lets the method be called more than once; the saving below happens the first time.
    if (FDestroyed)
        return;
    FDestroyed = true;
    // After a normal closing FormClose has freed the forms already, so this call must cope with
    // finding none. It matters when the window is destroyed without having been closed.
    FreeDockForms();
    ProjectCommands->SaveProjectsDocument();
    CodeCommands->SaveCodeFormatProfiles();
    WorkspaceCommands->SaveSearchSettings();
    CodeCommands->FreeSearchResults();
}

// --- Docking layouts ----------------------------------------------------------------------------

QString TMainForm::LastUsedLayoutName()
{
    // Called on the class and not through FLayouts, so the name can be asked for without a layouts
    // object.
    return TDockLayouts::LastUsedLayoutName();
}

void TMainForm::LoadDockLayout(const QString &name)
{
    // FLayouts is made in the constructor, before the menus, so this and the other layout calls
    // can be used as soon as commands exist.
    FLayouts->LoadDockLayout(name);
}

void TMainForm::SaveDockLayout(const QString &name)
{
    FLayouts->SaveDockLayout(name);
}

void TMainForm::LoadLastUsedDockLayout()
{
    FLayouts->LoadLastUsedDockLayout();
}

void TMainForm::SaveLastUsedDockLayout()
{
    FLayouts->SaveLastUsedDockLayout();
}

void TMainForm::RefreshLayoutList(const QString &name)
{
    FLayouts->RefreshLayoutList(name);
}

bool TMainForm::SaveNamedLayout(const QString &name)
{
    // The result is passed on unchanged, so the caller has to handle a layout that was not saved.
    return FLayouts->SaveNamedLayout(name);
}

void TMainForm::LoadNamedLayout(const QString &name)
{
    FLayouts->LoadNamedLayout(name);
}

void TMainForm::DeleteNamedLayout(const QString &name)
{
    FLayouts->DeleteNamedLayout(name);
}

QList<QDockWidget *> TMainForm::DockableWindows() const
{
    return FLayouts->DockableWindows();
}

QDockWidget *TMainForm::DockableWindow(const QString &componentName) const
{
    return FLayouts->DockableWindow(componentName);
}

void TMainForm::actSetThemeExecute()
{
    FThemes->actSetThemeExecute();
}

void TMainForm::MRU_ListClick(const QString &entry)
{
    FRecent->MRU_ListClick(entry);
}

void TMainForm::actOpenRecent()
{
    FRecent->actOpenRecent();
}

void TMainForm::ClearRecentFiles()
{
    FRecent->ClearRecentFiles();
}

QTreeWidget *TMainForm::StartRecentList() const
{
    return FRecent->StartRecentList();
}

void TMainForm::aResetMRUExecute()
{
    FRecent->aResetMRUExecute();
}

TMainChildForm *TMainForm::New()
{
    return FNewDocuments->New();
}

TMainChildForm *TMainForm::NewPHP()
{
    return FNewDocuments->NewPHP();
}

TMainChildForm *TMainForm::NewHTML()
{
    return FNewDocuments->NewHTML();
}

TMainChildForm *TMainForm::NewKind(const QString &syntaxItem, bool applyDefaultFormat)
{
    return FNewDocuments->NewKind(syntaxItem, applyDefaultFormat);
}

TMainChildForm *TMainForm::actCloneFile()
{
    return FNewDocuments->actCloneFile();
}

int TMainForm::UntitledCount() const
{
    return FNewDocuments->UntitledCount();
}

TMainChildForm *TMainForm::actNewDocumentTreeRunExecute()
{
    return FNewDocuments->actNewDocumentTreeRunExecute();
}

QTreeWidget *TMainForm::NewDocumentTree() const
{
    return FNewDocuments->NewDocumentTree();
}

void TMainForm::PopupNewDocumentPopup()
{
    FNewDocuments->PopupNewDocumentPopup();
}

TWebUpdate *TMainForm::WebUpdate()
{
    return FHelpCommands->WebUpdate();
}

void TMainForm::CheckForUpdate(bool quiet)
{
    // Start-up calls the helper directly with quiet set; this entry leaves the choice to the
    // caller.
    FHelpCommands->CheckForUpdate(quiet);
}

void TMainForm::RunPhpScript(TPreviewTarget target)
{
    FPreview->RunPhpScript(target);
}

void TMainForm::PreviewInBrowser(TPreviewTarget target)
{
    FPreview->PreviewInBrowser(target);
}

void TMainForm::HighlightInBrowser(QWebEngineView *browser, const QString &text)
{
    FPreview->HighlightInBrowser(browser, text);
}

QString TMainForm::BrowserExecutable(TPreviewTarget target) const
{
    return FPreview->BrowserExecutable(target);
}

bool TMainForm::StartBrowser(TPreviewTarget target, const QStringList &arguments)
{
    return FPreview->StartBrowser(target, arguments);
}

QListWidget *TMainForm::CompilerOutput() const
{
    return FPreview->CompilerOutput();
}

void TMainForm::ShowPhpMessages(bool show)
{
    FPreview->ShowPhpMessages(show);
}

void TMainForm::ShowPreferencesPage(const QString &page)
{
    FPreview->ShowPreferencesPage(page);
}

THelpPanel *TMainForm::HelpPanel() const
{
    return FPreview->HelpPanel();
}

void TMainForm::OpenPhpManualPage(const QString &page)
{
    FHelpCommands->OpenPhpManualPage(page);
}

void TMainForm::actLookup(const QString &name)
{
    FHelpCommands->actLookup(name);
}

bool TMainForm::ExportActiveDocument(int format, const QString &fileName)
{
    // No check is made here that a document is open or that the format is known; the result is
    // whatever the print commands report.
    return FPrintCommands->ExportActiveDocument(format, fileName);
}

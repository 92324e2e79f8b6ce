#pragma once

#include "shell/uSettingsStore.h"
#include "shell/uUserData.h"

#include <QMainWindow>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolBar;
class TDockableForm;
class TfrmWebSyntaxCheck;
class TfrmXdebugBreakpoints;
class TfrmXdebugContextVariables;
class TfrmXdebugEvaluate;
class TfrmXdebugEvaluateTip;
class TfrmXdebugEventLog;
class TfrmXdebugCallStack;
class TfrmXdebugWatches;
class TuTodoNoteEdit;
class TuBugNoteEdit;
class TuBugMilestoneEdit;
class TfrmSearchResults;
class TMainFormCodeCommands;
class TMainFormWorkspaceCommands;
class TMainFormDebugCommands;
class TMainFormAuthoringCommands;
class TMainFormToolCommands;

// The main window: created once right after the single-instance check and kept until the program
// ends. It holds the document area, menus, toolbars, status bar, the dock windows and the services
// the other windows call.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // The command line of this process (without the program name).
    explicit TMainForm(const QStringList &params = {}, QWidget *parent = nullptr);
    ~TMainForm() override;

    // --- Start-up (called by the program start, in this order) ---
    // The windows that live as long as the program, in their fixed order.
    void CreateProgramForms();

    // --- Hand-over of files from a later start ---
    // Takes one handed-over path while the gate is open; drops it silently while it is closed.
    void AcceptFileParameter(const QString &path);
    bool HandOverGateOpen() const { return FHandOverGate; }
    // Paths waiting to be opened.
    const QStringList &PendingFiles() const { return pFiles; }

    // --- Services ---
    // Opens a local path or a remote document name; a local path that does not exist is ignored.
    void OpenDocument(const QString &fileName, bool startup = false);

    // The session files of the user data folder, read while the settings are applied and
    // written at closing.
    TUserSessionFiles &SessionFiles() { return FSessionFiles; }
    // The new-PHP-document template.
    QString &TemplatePHP() { return FTemplatePHP; }

    // Temporary files made during this run; deleted at closing.
    QStringList &TemporaryFiles() { return FTemporaryFiles; }
    void DeleteTemporaryFiles();

    // The folder of the executable, with a trailing "/".
    static QString ProgramFolder();
    // The user data folder, with a trailing "/" (made when missing).
    static QString UserDataFolder();

    // The settings store: restored from the settings file at the first showing, written once
    // closing is agreed. The preferences dialog edits a copy and assigns it back.
    const TSettingsStore &Settings() const { return FSettings; }
    TSettingsStore &Settings() { return FSettings; }
    static QString SettingsFileName();
    // Index of the current project in the projects document, -1 for none.
    int ProjectIndex() const { return FProjectIndex; }
    void SetProjectIndex(int index) { FProjectIndex = index; }

    bool IsClosing() const { return FClosing; }
    bool SettingsApplied() const { return FSettingsApplied; }

    // The long-lived windows (made by CreateProgramForms).
    TfrmWebSyntaxCheck *frmWebSyntaxCheck = nullptr;
    TfrmXdebugBreakpoints *frmXdebugBreakpoints = nullptr;
    TfrmXdebugContextVariables *frmXdebugContextVariables = nullptr;
    TfrmXdebugEvaluate *frmXdebugEvaluate = nullptr;
    TfrmXdebugEvaluateTip *frmXdebugEvaluateTip = nullptr;
    TfrmXdebugEventLog *frmXdebugEventLog = nullptr;
    TfrmXdebugCallStack *frmXdebugCallStack = nullptr;
    TfrmXdebugWatches *frmXdebugWatches = nullptr;
    TuTodoNoteEdit *uTodoNoteEdit = nullptr;
    TuBugNoteEdit *uBugNoteEdit = nullptr;
    TuBugMilestoneEdit *uBugMilestoneEdit = nullptr;
    TfrmSearchResults *frmSearchResults = nullptr;

    QMdiArea *MDIArea() const { return FMdiArea; }

    // The commands and steps of the other subsystems, owned by the main window.
    TMainFormCodeCommands *CodeCommands = nullptr;
    TMainFormWorkspaceCommands *WorkspaceCommands = nullptr;
    TMainFormDebugCommands *DebugCommands = nullptr;
    TMainFormAuthoringCommands *AuthoringCommands = nullptr;
    TMainFormToolCommands *ToolCommands = nullptr;

signals:
    // A document was asked for and exists (the document windows pick it up).
    void documentOpenRequested(const QString &fileName, bool startup);
    // The start-up documents have been handled (250 ms after the settings were applied).
    void startupDocumentsDone();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Lifecycle handlers, each running its steps in order.
    void FormCreate();
    void StorageRestorePlacement();
    void FormShow();
    void actSetUpstartExecute();
    bool FormCloseQuery();
    void StorageBeforeSavePlacement();
    void StorageSavePlacement();
    void FormClose();
    void FormDestroy();

    // Settings file (uMainSettings.cpp).
    void RestoreSettingsStore();
    bool SaveSettingsStore();

    void LoadDataFiles();
    void SaveDataFiles();
    void tParamReadyTimer();
    void TimerOpenParamTimer();
    void pFilesChange();
    void tFixGettingStartedTimer();

    // Window furniture (uMainMenus.cpp).
    void CreateMenus();
    void CreateToolbars();
    void CreateStatusBar();
    void CreateDocumentArea();
    void ArrangeDockForms();
    QToolBar *AddUserToolbar(const QString &name, const QString &caption, bool visible);

    TSettingsStore FSettings;
    int FProjectIndex = -1;
    QStringList FParams;
    bool FHandOverGate = false;
    bool FSettingsApplied = false;
    bool FFirstShowDone = false;
    bool FClosing = false;
    bool FDestroyed = false;
    QStringList pFiles;
    QStringList FTemporaryFiles;
    TUserSessionFiles FSessionFiles;
    QString FTemplatePHP;

    QTimer *tParamReady;
    QTimer *TimerOpenParam;
    QTimer *TimerOnUpstart;
    QTimer *tFixGettingStarted;

    QStackedWidget *FCentral = nullptr;
    QWidget *OpstartPanel = nullptr;
    QMdiArea *FMdiArea = nullptr;
    QLabel *ProjectLabel = nullptr;
    QMenu *Menu_View = nullptr;
    QMenu *FToolbarsMenu = nullptr;
    QMenu *FToolPanelsMenu = nullptr;
    QList<QToolBar *> FUserToolbars;
};

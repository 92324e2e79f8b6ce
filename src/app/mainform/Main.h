#pragma once

#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "syntax/SynTokenMatch.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QActionGroup;
class QComboBox;
class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QListWidget;
class THelpPanel;
struct TFileStamp;
class QMdiArea;
class TDocumentArea;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class TDockableForm;
class TMainFormCodeCommands;
class TMainFormWorkspaceCommands;
class TMainFormFtpCommands;
class TMainFormSearchCommands;
class TMainFormProjectCommands;
class TMainFormDebugCommands;
class TMainFormAuthoringCommands;
class TMainFormToolCommands;
class TWebUpdate;
class TMainChildForm;
class TWebCodeManager;
class TMainActions;
class TCommandBinder;
class TItemIndex;
class TShortcutRouter;
class TThemeSwitcher;
class TMainThemes;
class TMainRecentFiles;
class TMainNewDocuments;
class TMainPreview;
class TMainMenus;
class TMainStatusBar;
class TMainWindowMenu;
class TDocumentOpenQueue;
class TPendingKeys;
class TMainFileCommands;
class TMainHelpCommands;
class TMainPrintCommands;
class TToolbarCustomizer;
class TDockLayouts;
class TMainHighlighters;
class IWebJumpHistory;
class TDocumentOpener;
class TMainCommands;
class TMainDocuments;
class TMainWorkbench;
struct THost;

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

    // --- Hand-over of files from a later start ---
    // Takes one handed-over path: opened once the caller has returned while the gate is open (the
    // paths of one hand-over together), else kept until it opens.
    void AcceptFileParameter(const QString &path);

    // --- Documents ---
    // Opens a local path or a remote document name ("ftp://[account]/path") and makes it the
    // active document; an open document is only activated. The extension picks the highlighter
    // (the path's own when null). False when no document is open for the name afterwards: a
    // missing path silently, a path that is no readable file with a message.
    bool OpenDocument(const QString &path, const QString &extension = QString(),
                      bool remote = false);
    // Brings the first document window of that name to the front; false when none has it.
    bool ActivateOpenDocument(const QString &path);
    bool IsDocumentOpen(const QString &path) const;
    // A new document window read from the file; a missing file gives an empty document of that
    // name, a file that cannot be read gives a message and null.
    // Null when the file is missing or cannot be read (the latter said in a message box).
    // `stamp`, when given, gets the stamp of the file as read. A highlighter item, when given, is
    // attached before the text goes in, so the editor colours only what it shows.
    TMainChildForm *CreateDocumentFromFile(const QString &path, TFileStamp *stamp = nullptr,
                                           const QString &syntaxItem = QString());
    TMainChildForm *CreateDocumentFromStream(const QByteArray &bytes, const QString &name,
                                             const QString &syntaxItem = QString());
    // A remote document of the account of that name, read from the user at the host and port: a
    // new window from the bytes, or the given window renamed (upload) or rebound.
    TMainChildForm *OpenRemoteDocument(const QByteArray &bytes, const QString &host,
                                       TMainChildForm *window, const QString &account, int port,
                                       const QString &remotePath, const QString &user);
    // Rereads the active document window in place (revert, changed on disk).
    TMainChildForm *ReloadActiveDocument(const QString &path);
    TMainChildForm *ReloadActiveDocumentFromStream(const QByteArray &bytes, const QString &name);
    // Makes the window the active document; while a slice of a list of documents opens, what
    // shows it as the active one waits for the end of the slice.
    void ActivateDocument(TMainChildForm *window);
    // Brings the file's window to the front, opening it when needed, and puts the caret on the
    // 1-based line (line 0 only activates); a jump that is not the execution point also
    // highlights the line and is recorded in the jump history. False when the file cannot be
    // opened.
    bool GotoFilePosition(const QString &file, int line, bool isExecutionPoint);
    // Around a recorded jump: the place the caret leaves, and the place it reached.
    void BeginJump();
    void EndJump();
    // The jump history steps to a place: the file's window (opened when needed) gets the caret
    // there. Records nothing.
    void WebJumpHistoryManagerExecute(QObject *sender, const QString &fileName, TBufferCoord caret);
    // Opens dropped files in turn, a few at each pass of the event loop from this call on;
    // those that cannot be opened are skipped.
    void WMDropFiles(const QStringList &paths);
    // Every open document window re-reads its editor options.
    void actSetChanges();
    // The completion, code explorer and debugger settings into the code manager and the
    // debugger's breakpoint list; the auto-hidden panels' hide delay.
    void actSetCodeManagerCompletionOptionsExecute();
    // File > New: a new untitled document, made the active one.
    TMainChildForm *New();
    // The document commands and the start page follow the number of open documents (-1: count
    // them).
    void UpdateCommandState(int count);
    // The document tab settings into the document tab bar.
    void actTabLayout();

    // Temporary files made during this run; deleted at closing.
    QStringList &TempFiles() { return FTemporaryFiles; }
    void DeleteTemporaryFiles();

    // The folder of the executable, with a trailing "/".
    static QString ProgramFolder();

    // --- Docking layouts ---
    void LoadDockLayout(const QString &name);
    void SaveDockLayout(const QString &name);
    void LoadLastUsedDockLayout();
    void SaveLastUsedDockLayout();
    void RefreshLayoutList(const QString &name);

    // --- Preview, PHP manual, printing and export ---
    // Where a run or a preview shows its page: the document window's own browser or one of the
    // five external browsers.
    enum TPreviewTarget
    {
        ptNone,
        ptInternal,
        ptIE,
        ptNetscape,
        ptFirefox,
        ptOpera,
        ptSafari,
    };
    void RunPhpScript(TPreviewTarget target);
    void PreviewInBrowser(TPreviewTarget target);
    void HighlightInBrowser(QWidget *browser, const QString &text);
    void OpenPhpManualPage(const QString &page);
    void actLookup(const QString &name);

signals:
    // A document window was opened and set up.
    void documentOpened(TMainChildForm *window);
    // A document took another file name (Save As, Rename): breakpoints and other marks kept by
    // file name follow it.
    void documentRenamed(const QString &oldName, const QString &newName);
    // The start-up documents have been handled (250 ms after the settings were applied).
    void startupDocumentsDone();
    // The command state was brought up to date for this many open documents (-1: count them).
    void commandStateUpdated(int count);
    // The completion key changed; every open editor binds its completion command to it.
    void completionShortcutChanged(const QKeySequence &key);
    // The window agreed to close (File > Exit, the window's close button, a termination
    // signal): the program ends, whatever other windows are still up.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Files dropped on the window are opened.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The assembly puts the window together and reaches its parts. The parts below are the
    // window itself, split by what they do: its menus, commands, documents and docks, and the
    // services that hand it to the subsystems.
    friend class TMainAssembly;
    friend class TDockLayouts;
    friend class TDocumentEditorHost;
    friend class TDocumentOpener;
    friend class TDocumentOptions;
    friend class TDocumentPreview;
    friend class THelpPanel;
    friend class TMainChildForm;
    friend class TMainCldKeys;
    friend class TMainCldSave;
    friend class TMainCommands;
    friend class TMainDocuments;
    friend class TMainEditCommands;
    friend class TMainFileCommands;
    friend class TMainHelpCommands;
    friend class TMainMenus;
    friend class TMainNewDocuments;
    friend class TMainPreview;
    friend class TMainPrintCommands;
    friend class TMainRecentFiles;
    friend class TMainThemes;
    friend class TMainWindowMenu;
    friend class TMainWorkbench;
    friend class TfrmDockDB;

    // --- Start-up (called by the program start, in this order) ---
    // The windows that live as long as the program, in their fixed order.
    void CreateProgramForms();
    bool HandOverGateOpen() const { return FHandOverGate; }
    // Paths waiting to be opened.
    const QStringList &PendingFiles() const { return pFiles; }

    // The services the subsystems' commands and windows are given: the documents, the commands,
    // the workbench and the subsystems' doors to each other.
    THost &Host() const { return *FHost; }
    // What opening asks of the main window: a new document window the subsystems have been told
    // of; that window shown in the document area as the active one; an opened document on the
    // status bar, linked to the code manager and announced; the document area in front.
    TMainChildForm *NewDocumentWindow();
    void ShowNewDocument(TMainChildForm *window);
    void ShowOpenedDocument(TMainChildForm *window);
    void ShowDocumentArea();
    // While a slice of a list of documents opens (nothing is painted in between), a document
    // made active holds what shows it as the active one (status bar, commands, code manager)
    // until the slice ends: only the last of them is seen.
    bool HoldsDocumentActivation() const { return FOpenSlice; }
    // Where jumps are recorded: the code commands' navigation history once the commands are
    // made (none before).
    IWebJumpHistory *JumpHistory() const { return FJumpHistory; }
    void SetJumpHistory(IWebJumpHistory *history) { FJumpHistory = history; }
    // File > Open: the open dialog, then each chosen file in the dialog's order (a few at each
    // pass of the event loop).
    void MenuItemFileOpenClick();
    // The open-file dialog of File > Open, for one file: the document filters with the filter in
    // use when it last closed, in the folder it last opened from. The filter the user ends on
    // stays in use. Empty when cancelled.
    QString ExecuteOpenDialog1(QWidget *parent);
    // Whether files dropped or handed over are still waiting to open.
    bool OpeningFiles() const;
    // Opens the files a few at each pass of the event loop, after those waiting already; `done`
    // runs after the last.
    void OpenDocumentsInTurn(const QStringList &paths,
                             const std::function<void(const QString &)> &open,
                             const std::function<void()> &done = {});
    int HighlighterIndexForExtension(const QString &extension) const;
    TMainChildForm *ActiveDocument() const;
    QList<TMainChildForm *> Documents() const;
    TWebCodeManager *CodeManager() const { return FCodeManager; }
    // A new document window's editor to the code manager, as its current file: the code explorer
    // and the live syntax check follow it from then on, through saves, renames and activations.
    void LinkToCodeManager(TMainChildForm *window);
    // The highlighters every document window shares, with the stored settings applied to them
    // first while that waits (start-up applies them once the window is on the screen).
    TMainHighlighters *Highlighters() const;
    // The stored highlighter settings and colour schemes into the highlighters.
    void ApplyHighlighterSettings();
    // The same, unless they were applied already: they are the same for every document, and the
    // preferences apply them again when they change.
    void ApplyCompletionOptionsOnce();
    int PanelHideDelay() const { return FPanelHideDelay; }
    // The recent-files list, newest first (what "mru.ini" holds).
    const QStringList &RecentFiles() const { return FSessionFiles.Mru; }
    // Puts a document at the top of the recent files; a remote name is not expanded.
    void AddRecentFile(const QString &name);
    // Root and library folders of the active project; empty while no project is active.
    QStringList ActiveProjectFolders() const;
    // A document window finished closing.
    void DocumentWindowClosed(TMainChildForm *window);
    // Binds the handlers of the window's menu, toolbar and popup items.
    TCommandBinder *Binder() const { return FBinder; }
    // Menu and toolbar items by name (every item of that name); missing items are skipped.
    void SetItemEnabled(const char *name, bool enabled);
    void SetItemChecked(const char *name, bool checked);
    void SetItemVisible(const char *name, bool visible);
    // Set by a document window whose closing the user cancelled.
    bool CloseCancelled() const { return FCloseCancelled; }
    void SetCloseCancelled(bool cancelled) { FCloseCancelled = cancelled; }

    // --- File commands ---
    TMainFileCommands *FileCommands() const { return FFileCommands; }
    // Every document window checks whether its file changed on disk; the documents of the
    // files in `rewritten` are offered a reload whatever their stamps say.
    void CheckExternalChanges(bool force, const QStringList &rewritten = {});
    // The Save As dialog's last folder and default extension.
    QString SaveDialogFolder() const { return FSaveDialogFolder; }
    QString SaveDialogSuffix() const { return FSaveDialogSuffix; }
    void SetSaveDialogState(const QString &folder, const QString &suffix);

    // --- Recent files and start page ---
    TMainRecentFiles *Recent() const { return FRecent; }

    // --- New documents ---
    TMainNewDocuments *NewDocuments() const { return FNewDocuments; }

    // --- Tabs, Window menu and command state ---
    // The status bar the document windows and the commands write.
    TMainStatusBar *MainStatusBar() const { return FStatusBar; }

    // The session files of the user data folder, read while the settings are applied and
    // written at closing.
    TUserSessionFiles &SessionFiles() { return FSessionFiles; }
    // Copies the default auto-complete list into the user data folder when it has none yet
    // (done once the window is painted; whatever reads the user's file first calls it sooner).
    void WriteAutoCompleteCopy();
    // The new-PHP-document template.
    QString &TemplatePHP() { return FTemplatePHP; }
    // The user data folder, with a trailing "/" (made when missing).
    static QString UserDataFolder();

    // The settings store: restored from the settings file at the first showing, written once
    // closing is agreed. The preferences dialog edits a copy and assigns it back.
    const TSettingsStore &Settings() const { return FSettings; }
    TSettingsStore &Settings() { return FSettings; }
    static QString SettingsFileName();
    // The settings file as the program read it before this window was made (for the interface
    // language): the first showing takes these, with what reading them found, instead of
    // reading the file once more.
    void UseReadSettings(TSettingsStore settings, const TSettingsLoadResult &result);

    bool IsClosing() const { return FClosing; }
    // The program was asked to end while transfers ran under their progress windows: they are
    // being aborted, and the main window closes once they have ended.
    bool EndRequested() const { return FEndRequested; }
    bool EndedBySignal() const { return FEndedBySignal; }
    // Closes the window for a termination signal: nobody may be there to answer, so a remote
    // save that runs is aborted and its text kept for the next start instead of asked about.
    void CloseOnSignal();
    // The start-up step: the last project, then the documents the start-up choice names.
    void actSetUpstartExecute();
    bool SettingsApplied() const { return FSettingsApplied; }

    QMdiArea *MDIArea() const;
    TDocumentArea *DocumentArea() const { return FMdiArea; }
    // The start page shown while no document is open.
    QWidget *StartPage() const { return OpstartPanel; }

    // The commands and steps of the other subsystems, owned by the main window.
    TMainFormCodeCommands *CodeCommands() const { return FCodeCommands; }
    TMainFormWorkspaceCommands *WorkspaceCommands() const { return FWorkspaceCommands; }
    TMainFormFtpCommands *FtpCommands() const { return FFtpCommands; }
    TMainFormSearchCommands *SearchCommands() const { return FSearchCommands; }
    TMainFormProjectCommands *ProjectCommands() const { return FProjectCommands; }
    TMainFormDebugCommands *DebugCommands() const { return FDebugCommands; }
    TMainFormAuthoringCommands *AuthoringCommands() const { return FAuthoringCommands; }
    TMainFormToolCommands *ToolCommands() const { return FToolCommands; }
    // --- Docking layouts ---
    TDockLayouts *Layouts() const { return FLayouts; }
    QComboBox *LayoutBox() const { return tLayouts; }

    // --- Toolbars, themes and shortcuts ---
    TMainMenus *Menus() const { return FMenus; }
    TToolbarCustomizer *Customizer() const { return SpTBXCustomizer1; }
    TThemeSwitcher *ThemeSwitcher() const { return ThemeLayout; }
    TMainActions *MainActions() const { return FMainActions; }
    TShortcutRouter *ShortcutRouter() const { return FShortcutRouter; }
    QList<QToolBar *> UserToolbars() const { return FUserToolbars; }
    // The look: themes, visual style, menu animation, tab look, transparency.
    TMainThemes *Themes() const { return FThemes; }
    TMainPreview *Preview() const { return FPreview; }
    TMainHelpCommands *HelpCommands() const { return FHelpCommands; }
    TMainPrintCommands *PrintCommands() const { return FPrintCommands; }
    // The localhost preview counter, kept for the whole run.
    int &PreviewCounter() { return FPreviewCounter; }
    // The comment of a new inline todo or bug item, asked over `parent`; false on Cancel.
    bool AskInlineItemComment(QWidget *parent, const QString &header, QString *comment);

    // The services handed to the subsystems, made first; then the other subsystems' command
    // owners; their commands, once the menus exist.
    void CreateHost();
    void CreateCommandOwners();
    void CreateSubsystemCommands();
    // The code manager, handed to the code commands.
    void CreateCodeManager();
    // The subsystems' files of the user data folder, read while the window is made and written
    // at closing (each failure added to `errors`).
    void LoadSubsystemFiles();
    void SaveSubsystemFiles(QStringList *errors);
    // Connects the jumps of the debugger's windows.
    void ConnectDebuggerWindows();

    // Document services.
    void CreateDocumentServices();
    // Selects the stored conversion code page when the setting holds a number.
    void ApplyCodePageSetting();

    // Lifecycle handlers, each running its steps in order.
    void FormCreate();
    void StorageRestorePlacement();
    void FormShow();
    bool FormCloseQuery();
    void StorageBeforeSavePlacement();
    void StorageSavePlacement();
    void FormClose();
    void FormDestroy();

    // Settings file.
    void RestoreSettingsStore();
    bool SaveSettingsStore();

    void LoadDataFiles();
    void SaveDataFiles();
    void tParamReadyTimer();
    void TimerOpenParamTimer();
    void pFilesChange();
    // Opens the names of a command line or a hand-over in turn.
    void openParameters(const QStringList &paths);
    // Opens one name of a command line or a hand-over; a name that cannot name a file is told.
    void OpenParameter(const QString &path);
    // The end of a slice of documents opened in turn: the active one shows as such.
    void openSliceEnded();
    void tFixGettingStartedTimer();
    // Documents are on their way: handed over, named on the command line, of the last session,
    // or opening in turn.
    bool DocumentsComing() const;

    TSettingsStore FSettings;
    // The settings as the file held them when read, or last written (see SaveSettingsStore).
    TSettingsStore FSettingsRead;
    std::optional<std::pair<TSettingsStore, TSettingsLoadResult>> FReadSettings;
    QStringList FParams;
    bool FHandOverGate = false;
    bool FSettingsApplied = false;
    // The stored highlighter settings wait to be applied (start-up, until the first painting).
    bool FHighlighterSettingsPending = false;
    int FPanelHideDelay = 1000;
    bool FCompletionOptionsApplied = false;
    bool FFirstShowDone = false;
    bool FStartupDocumentsDone = false;
    bool FClosing = false;
    bool FEndRequested = false;
    bool FEndedBySignal = false;
    bool FDestroyed = false;
    // The data files were saved (and any failure told) at closing.
    bool FDataFilesSaved = false;
    // Files of the user data folder read before the others that could not be read, told with
    // them.
    QStringList FUnreadDataFiles;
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
    TDocumentArea *FMdiArea = nullptr;
    TWebCodeManager *FCodeManager = nullptr;
    TMainHighlighters *FHighlighters = nullptr;
    QString FOpenDialogFolder;
    // The open-file dialog's filter, empty until it is first shown.
    QString FOpenDialogFilter;
    QString FSaveDialogFolder;
    QString FSaveDialogSuffix;
    TMainRecentFiles *FRecent = nullptr;
    TMainNewDocuments *FNewDocuments = nullptr;
    QList<QToolBar *> FUserToolbars;
    QComboBox *tLayouts = nullptr;
    TMainThemes *FThemes = nullptr;
    TMainActions *FMainActions = nullptr;
    TCommandBinder *FBinder = nullptr;
    // The window's items by name, outside the document area.
    std::unique_ptr<TItemIndex> FItemIndex;
    TDockLayouts *FLayouts = nullptr;
    TShortcutRouter *FShortcutRouter = nullptr;
    TToolbarCustomizer *SpTBXCustomizer1 = nullptr;
    TThemeSwitcher *ThemeLayout = nullptr;

    TMainPreview *FPreview = nullptr;
    TMainMenus *FMenus = nullptr;
    TMainWindowMenu *FWindowMenu = nullptr;
    TDocumentOpenQueue *FOpenQueue = nullptr;
    TPendingKeys *FPendingKeys = nullptr;
    bool FOpenSlice = false;
    bool FCommandStatePending = false;
    std::unique_ptr<TDocumentOpener> FOpener;
    TMainFileCommands *FFileCommands = nullptr;
    TMainHelpCommands *FHelpCommands = nullptr;
    TMainPrintCommands *FPrintCommands = nullptr;
    int FPreviewCounter = 0;
    TMainStatusBar *FStatusBar = nullptr;
    IWebJumpHistory *FJumpHistory = nullptr;
    bool FCloseCancelled = false;

    TMainDocuments *FDocumentsService = nullptr;
    TMainCommands *FCommandsService = nullptr;
    std::unique_ptr<TMainWorkbench> FWorkbench;
    std::unique_ptr<THost> FHost;
    TMainFormCodeCommands *FCodeCommands = nullptr;
    TMainFormWorkspaceCommands *FWorkspaceCommands = nullptr;
    TMainFormFtpCommands *FFtpCommands = nullptr;
    TMainFormSearchCommands *FSearchCommands = nullptr;
    TMainFormProjectCommands *FProjectCommands = nullptr;
    TMainFormDebugCommands *FDebugCommands = nullptr;
    TMainFormAuthoringCommands *FAuthoringCommands = nullptr;
    TMainFormToolCommands *FToolCommands = nullptr;
};

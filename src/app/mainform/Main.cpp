/*
 * Builds the main window and ties its helpers together: menus, documents, layouts, themes,
 * settings and the subsystems' services. The constructor makes the helpers in order of need, the
 * first showEvent restores settings and layout, and closeEvent writes them back once closing is
 * agreed. Paths from the command line, a later start, a drop or the Open dialog go through one
 * open queue to TDocumentOpener. New windows are then shown in the document area and linked to the
 * code manager. While the queue works through a slice, costly updates wait for openSliceEnded.
 */
#include "app/mainform/Main.h"

#include "app/docking/uDockLayouts.h"
#include "app/docking/uToolbarCustomizer.h"
#include "app/document/MainCld.h"
#include "app/document/uDocumentOpener.h"
#include "app/document/uDocumentSource.h"
#include "app/host/uMainWorkbench.h"
#include "app/mainform/commands/uMainEditCommands.h"
#include "app/mainform/commands/uMainFileCommands.h"
#include "app/mainform/commands/uMainHelpCommands.h"
#include "app/mainform/commands/uMainPrintCommands.h"
#include "app/mainform/uDocumentArea.h"
#include "app/mainform/uDocumentOpenQueue.h"
#include "app/mainform/uLanguages.h"
#include "app/mainform/uMainActions.h"
#include "app/mainform/uMainMenus.h"
#include "app/mainform/uMainNewDocuments.h"
#include "app/mainform/uMainPreview.h"
#include "app/mainform/uMainRecentFiles.h"
#include "app/mainform/uMainThemes.h"
#include "app/mainform/uMainWindowMenu.h"
#include "app/mainform/uPendingKeys.h"
#include "app/mainform/uShortcutRouter.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/WebJumpHistory.h"
#include "shell/dlgConstants.h"
#include "shell/document/uCodePages.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uFileIO.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"
#include "shell/settings/uRegistry.h"
#include "shell/settings/uUserData.h"
#include "shell/settings/uUserDataLock.h"
#include "shell/uAutoCorrect.h"
#include "shell/uGeneral.h"
#include "shell/uPreviewCopies.h"
#include "shell/uRecentFiles.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/docking/uThemes.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uAuthoringService.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDebugService.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainItems.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/host/uProjectService.h"
#include "shell/ui/uCommandNames.h"
#include "shell/ui/uProgressThreadForm.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uEditorTypingAids.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "workspace/ftp/uFtpAccounts.h"
#include "workspace/projects/uProjects.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

// With the threshold at warnings, the qCInfo lines below stay silent unless logging rules switch
// the category on.
Q_LOGGING_CATEGORY(lcStartup, "tarvelo.startup", QtWarningMsg)

namespace {

// The timer is returned stopped and fires once per start(), so a wait begins only where start() is
// called. The parent owns it.
QTimer *makeTimer(QObject *parent, const char *name, int intervalMs)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    timer->setSingleShot(true);
    return timer;
}

} // namespace

TMainForm::TMainForm(const QStringList &params, QWidget *parent)
    : QMainWindow(parent), FParams(params), tParamReady(makeTimer(this, "tParamReady", 5000)),
      TimerOpenParam(makeTimer(this, "TimerOpenParam", 1000)),
      TimerOnUpstart(makeTimer(this, "TimerOnUpstart", 250)),
      tFixGettingStarted(makeTimer(this, "tFixGettingStarted", 10))
{
    // Highlighters, host and command owners come before the rest because later steps rely on them.
    // FHost->Help, for one, is assigned below without a check.
    FHighlighters = new TMainHighlighters(this);
    CreateHost();
    CreateCommandOwners();

    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(TfrmConstants::ProgramTitle());
    setDockNestingEnabled(true);
    resize(1024, 720);
    connect(tParamReady, &QTimer::timeout, this, &TMainForm::tParamReadyTimer);
    connect(TimerOpenParam, &QTimer::timeout, this, &TMainForm::TimerOpenParamTimer);
    connect(TimerOnUpstart, &QTimer::timeout, this, &TMainForm::actSetUpstartExecute);
    connect(tFixGettingStarted, &QTimer::timeout, this, &TMainForm::tFixGettingStartedTimer);

    FMenus = new TMainMenus(this);
    // The document area has to exist first: the item index, the command binder and the pending
    // keys are given FMdiArea as they are made, and the last takes FCentral too.
    FMenus->CreateDocumentArea();
    FItemIndex = std::make_unique<TItemIndex>(this, FMdiArea);
    FBinder = new TCommandBinder(this, FMdiArea);
    FLayouts = new TDockLayouts(this);
    FThemes = new TMainThemes(this);
    FRecent = new TMainRecentFiles(this);
    FNewDocuments = new TMainNewDocuments(this);
    FPreview = new TMainPreview(this);
    FWindowMenu = new TMainWindowMenu(this);
    FOpenQueue = new TDocumentOpenQueue(this);
    // FOpenSlice is true only between these two signals. ShowNewDocument, ShowOpenedDocument and
    // LinkToCodeManager read it to leave work for the end of the slice.
    connect(FOpenQueue, &TDocumentOpenQueue::sliceBegun, this, [this] { FOpenSlice = true; });
    connect(FOpenQueue, &TDocumentOpenQueue::sliceEnded, this, &TMainForm::openSliceEnded);
    // A function is passed and not a value, because the answer changes while the program starts.
    FPendingKeys = new TPendingKeys(
        FCentral, FMdiArea, [this] { return DocumentsComing(); }, this);
    // Until this signal arrives DocumentsComing stays true, even with no file names waiting.
    connect(this, &TMainForm::startupDocumentsDone, this, [this] { FStartupDocumentsDone = true; });
    FOpener = std::make_unique<TDocumentOpener>(this);
    FFileCommands = new TMainFileCommands(this);
    FHelpCommands = new TMainHelpCommands(this);
    FHost->Help = FHelpCommands;
    FPrintCommands = new TMainPrintCommands(this);
    FMenus->CreateMenus();
    FHelpCommands->CreateUpdateCommands();
    FPreview->CreatePreviewCommands();
    FMenus->CreateToolbars();
    FStatusBar = new TMainStatusBar(statusBar());
    // Comes after CreateMenus because it looks up the File menu and its Save item by name. With
    // neither found, no Save command would be bound.
    CreateDocumentServices();
    FFileCommands->CreateFileCommands();
    FRecent->CreateRecentFilesCommands();
    FNewDocuments->CreateNewDocumentCommands();
    FWindowMenu->CreateWindowCommands();
    new TMainEditCommands(this);
    // The other subsystems' commands, once the menus they connect to exist.
    CreateSubsystemCommands();
    // No document yet: every document command off, the ones the subsystems added too.
    UpdateCommandState(0);
    // Runs last: it loads the stored toolbars and shortcuts onto finished menus and starts the
    // timers that open files.
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

QString TMainForm::ProgramFolder()
{
    // The closing slash lets callers append a file name directly.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString TMainForm::UserDataFolder()
{
    // Taken once and kept for the program's life.
    static QString folder;
    // If the user data folder cannot be had, the start goes on with the temporary folder. Once a
    // path is stored neither function is asked again, so the program does not switch folders
    // halfway and split its files between two places.
    if (folder.isEmpty()) {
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

    // Called for its effect only: the folder is settled here, before the loading below needs it.
    UserDataFolder();
    OpstartPanel->show();
    FCentral->setCurrentWidget(OpstartPanel);

    // What could not be read is collected in FUnreadDataFiles and told later by LoadDataFiles,
    // together with the other files' problems.
    FTemplatePHP = LoadPhpTemplate(UserDataFolder(), &FUnreadDataFiles);

    // The toolbar half of the last arrangement and the command keys stored with it.
    SpTBXCustomizer1->Load();
    FMenus->aSetShortcutExecute();

    LoadSubsystemFiles();

    // The first instance's own command line opens 1000 ms from now, every file of it: a shell
    // passes several names where a file manager passes one.
    TimerOpenParam->start();

    qCInfo(lcStartup) << "main window created";
}

// --- Hand-over ----------------------------------------------------------------------------------

void TMainForm::tParamReadyTimer()
{
    // From now on AcceptFileParameter schedules the opening itself; up to here it has only added
    // to the list.
    FHandOverGate = true;
    qCInfo(lcStartup) << "hand-over gate open";
    // What later starts handed over meanwhile opens now: they were told it was taken.
    if (!pFiles.isEmpty())
        pFilesChange();
}

void TMainForm::AcceptFileParameter(const QString &path)
{
    // Before the gate opens a path just waits in pFiles. Afterwards each call posts its own
    // lambda, and the first to run takes the whole list. Three names handed over in one go
    // therefore give one opening with three paths and two lambdas that find the list empty.
    pFiles.append(path);
    if (!FHandOverGate) {
        qCInfo(lcStartup).noquote() << "hand-over queued:" << path;
        return;
    }
    // Opened once the caller has returned, all names handed over together in one go: the open
    // queue then spreads a long list over the event loop's passes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!pFiles.isEmpty())
                pFilesChange();
        },
        Qt::QueuedConnection);
}

void TMainForm::pFilesChange()
{
    // The list is emptied before the opening starts, so a name arriving meanwhile goes into a
    // fresh list and none is opened twice. The alert then marks the window in the taskbar if it is
    // not the active one.
    openParameters(std::exchange(pFiles, {}));
    QApplication::alert(this);
}

void TMainForm::openParameters(const QStringList &paths)
{
    // The names that cannot be opened are told in one box once the list is through.
    FOpener->BeginErrorBatch();
    // The batch is ended by the queue's done callback and not at the end of this method, because
    // the opening can stretch over several passes of the event loop.
    FOpenQueue->Add(
        paths, [this](const QString &path) { OpenParameter(path); },
        [this] { FOpener->EndErrorBatch(); });
}

void TMainForm::OpenParameter(const QString &path)
{
    // By the name's bytes: a name that is not UTF-8 opens too.
    if (IsRegularFileName(path))
        OpenDocument(path);
}

void TMainForm::TimerOpenParamTimer()
{
    // The program's own command line (its names made absolute, the ones that are no file told
    // at the start), after the documents of the last session still opening; files handed over
    // meanwhile wait for the gate.
    if (FParams.isEmpty())
        return;
    // Taking the names out of FParams moves them from one test of DocumentsComing to another: from
    // here they count through the queue, by OpeningFiles.
    openParameters(std::exchange(FParams, {}));
}

// --- First showing ------------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it is shown again, but the settings and layout may be
    // restored only once. The flag is set before the work, so a show event caused by the restoring
    // does not start it over.
    const bool first = !FFirstShowDone;
    if (first) {
        FFirstShowDone = true;
        // The settings come first because they set the window's geometry, and the dock layout is
        // then arranged inside it.
        RestoreSettingsStore();
        StorageRestorePlacement();
        LoadDockLayout(TDockLayouts::LastUsedLayoutName());
        RefreshLayoutList(QStringLiteral("default"));
    }
    FormShow();
    if (first) {
        FLayouts->CreateSeenContent();
        // Activated with nothing holding the keyboard, the window would give it to the first
        // control of a panel: what is typed before the documents are there goes to them.
        FPendingKeys->HoldFocus();
    }
}

bool TMainForm::DocumentsComing() const
{
    // True while a first document may still come by one of these roads: names handed over by later
    // starts, the program's own command line, the documents of the start, or a queue that is not
    // empty yet.
    return !pFiles.isEmpty() || !FParams.isEmpty() || !FStartupDocumentsDone || OpeningFiles();
}

void TMainForm::tFixGettingStartedTimer()
{
    // Decided when the timer fires and not when it is started, so a document opened in between
    // keeps the document area in front.
    const bool noDocuments = FMdiArea->subWindowList().isEmpty();
    FCentral->setCurrentWidget(noDocuments ? OpstartPanel : static_cast<QWidget *>(FMdiArea));
}

// --- Closing ------------------------------------------------------------------------------------

void TMainForm::CloseOnSignal()
{
    // Set before close(), because closeEvent and whatever it calls run inside that call and may
    // ask for it.
    FEndedBySignal = true;
    close();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // With FClosing already set the event is accepted at once, without asking or saving a second
    // time.
    if (FClosing) {
        event->accept();
        emit closed();
        return;
    }
    // Transfers still run under their progress windows (a remote document's save, a folder
    // upload): each is aborted as its window's Abort does, and the window closes again once the
    // last of them has ended. A document whose save is so ended is not asked about again: the
    // user chose to save it, and the end stopped that.
    if (const QList<TfrmProgress *> running = RunningProgressWindows(); !running.isEmpty()) {
        // This close is given up for now; the queued check below calls close() again when the
        // transfers have ended. FEndRequested tells others meanwhile that the end has been asked
        // for.
        event->ignore();
        FEndRequested = true;
        for (TMainChildForm *window : Documents())
            window->EndRemoteSave();
        for (TfrmProgress *progress : running) {
            // Connected before progress->close(), since finished may be sent during that call. The
            // check itself is queued, so it looks at the running windows after the dialog has done
            // its own handling. With three transfers there are three checks, and those that still
            // find one running do nothing; FClosing keeps a late one from closing again.
            connect(progress, &QDialog::finished, this, [this] {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (RunningProgressWindows().isEmpty() && !FClosing)
                            close();
                    },
                    Qt::QueuedConnection);
            });
            progress->close();
        }
        return;
    }
    // A refusal here, as when the user cancels, leaves before anything is written.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // These two steps only put values into FSettings, so they have to come before
    // SaveSettingsStore writes it to disk. A failed write is told to the user there and does not
    // hold up the closing.
    StorageBeforeSavePlacement();
    StorageSavePlacement();
    SaveSettingsStore();
    FormClose();
    event->accept();
    emit closed();
}

void TMainForm::StorageBeforeSavePlacement()
{
    const TLanguages &languages = TLanguages::Instance();
    FSettings.SetValue(QStringLiteral("edtLanguageIndex.Text"),
                       QString::number(languages.Current()));
    FSettings.SetValue(QStringLiteral("edtLanguageCount.Text"), QString::number(languages.Count()));
    FThemes->WriteLookSettings();
}

void TMainForm::StorageSavePlacement()
{
    // The fifth project, index 4, is stored as 5, and no project, index -1, as 0.
    FSettings.SetStoredValue(QStringLiteral("LastProjectIdx"), FHost->Projects->ProjectIndex() + 1);
}

void TMainForm::LoadDataFiles()
{
    // The exchange takes over what FormCreate could not read and empties that list, so the same
    // problem is not told twice.
    QStringList problems =
        std::exchange(FUnreadDataFiles, {}) + FSessionFiles.Load(UserDataFolder(), ProgramFolder());
    // The toolbars' and layouts' keys were read while the window was made; the FTP accounts are
    // read when used, and looked at now so that a file of them that cannot be read is told.
    if (const QString keys = TRegistry::Problem(); !keys.isEmpty())
        problems.append(keys);
    {
        const QString accounts = UserDataFolder() + FtpAccountsFile::FileName();
        QByteArray bytes;
        QString reason;
        // The bytes read are not used; the read only finds out whether the file can be read at
        // all.
        if (ReadWholeFile(accounts, &bytes, &reason) == TFileRead::Unreadable)
            problems.append(QStringLiteral("%1: %2 (left as it is)").arg(accounts, reason));
    }
    if (problems.isEmpty())
        return;
    for (const QString &problem : std::as_const(problems))
        qCInfo(lcStartup).noquote() << "not read:" << problem;
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                tr("Some of the program's files could not be read; "
                                   "nothing was taken from them. Each is named below with what "
                                   "became of it: the \".bak\" copy it is kept as, or, where no "
                                   "copy could be kept, that it is left as it is and not written "
                                   "over."),
                                QMessageBox::Ok, this);
    box->setDetailedText(problems.join(QLatin1Char('\n')));
    // open() returns at once and the start goes on behind the box. It therefore lives on the heap
    // and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TMainForm::WriteAutoCompleteCopy()
{
    // Success is silent. On failure the reason goes into the box's details, and the caller gets no
    // result to test.
    QString error;
    if (FSessionFiles.WriteAutoCompleteCopy(UserDataFolder(), &error))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                tr("The default auto-complete list could not be copied into the "
                                   "user data folder."),
                                QMessageBox::Ok, this);
    box->setDetailedText(error);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TMainForm::SaveDataFiles()
{
    // Errors are gathered and the saving goes on, so one file that cannot be written does not keep
    // the others from being saved. The user gets a single message with all of them.
    QStringList errors;
    QString error;
    if (!SavePhpTemplate(UserDataFolder(), FTemplatePHP, &error))
        errors.append(error);
    FSessionFiles.Save(UserDataFolder(), &errors);
    // The subsystems' own files, told here too: a project added this session must not be lost
    // with a line on the terminal only.
    SaveSubsystemFiles(&errors);
    // Marks that the saving has been gone through, not that each file was written: it is set with
    // errors in the list too.
    FDataFilesSaved = true;
    if (!errors.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             tr("Some files of the user data folder could not be saved; their "
                                "previous content is unchanged.") +
                                 QLatin1Char('\n') + errors.join(QLatin1Char('\n')));
    }
}

void TMainForm::DeleteTemporaryFiles()
{
    // The index moves on only past a file that stays, because removing an entry shifts the next
    // one into its place. Files that could not be deleted remain listed for another call.
    for (int i = 0; i < FTemporaryFiles.size();) {
        bool deleted = false;
        // A file that cannot be removed is tried 10 times with 10 ms after each failure. It can
        // thus block the window for about 100 ms, and five such files for about half a second.
        for (int attempt = 0; attempt < 10 && !deleted; ++attempt) {
            deleted = RemovePreviewCopy(FTemporaryFiles[i]);
            if (!deleted)
                QThread::msleep(10);
        }
        if (deleted)
            FTemporaryFiles.removeAt(i);
        else
            ++i;
    }
}

// --- Docking layouts ----------------------------------------------------------------------------

void TMainForm::LoadDockLayout(const QString &name)
{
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

TMainChildForm *TMainForm::New()
{
    return FNewDocuments->New();
}

void TMainForm::RunPhpScript(TPreviewTarget target)
{
    FPreview->RunPhpScript(target);
}

void TMainForm::PreviewInBrowser(TPreviewTarget target)
{
    FPreview->PreviewInBrowser(target);
}

void TMainForm::HighlightInBrowser(QWidget *browser, const QString &text)
{
    FPreview->HighlightInBrowser(browser, text);
}

void TMainForm::OpenPhpManualPage(const QString &page)
{
    FHelpCommands->OpenPhpManualPage(page);
}

void TMainForm::actLookup(const QString &name)
{
    FHelpCommands->actLookup(name);
}

void TMainForm::SetSaveDialogState(const QString &folder, const QString &suffix)
{
    FSaveDialogFolder = folder;
    FSaveDialogSuffix = suffix;
}

void TMainForm::CheckExternalChanges(bool force, const QStringList &rewritten)
{
    for (TMainChildForm *window : Documents()) {
        // True for a local document whose file is among the rewritten ones. A remote document's
        // name is not compared with them, and an empty list gives false for each window.
        const bool ours =
            !window->File().FIsRemote &&
            std::any_of(rewritten.begin(), rewritten.end(), [window](const QString &path) {
                return SameFileName(window->File().FFileName, path);
            });
        window->CheckExternalChange(force, ours);
    }
}

void TMainForm::UpdateCommandState(int count)
{
    // The window's own commands are set first; the signal then takes the same count to the
    // subsystems through TMainCommands.
    FWindowMenu->UpdateCommandState(count);
    emit commandStateUpdated(count);
}

void TMainForm::actTabLayout()
{
    FWindowMenu->actTabLayout();
}

// The main window's document services: the one road by which a file becomes a document window,
// activation of open documents, reloading, and the status bar labels the document windows write.

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

void TMainForm::CreateDocumentServices()
{
    // The code manager has to be there before the first document, since LinkToCodeManager uses it
    // without a check.
    CreateCodeManager();
    setAcceptDrops(true);

    // The Save item, unless the menus already have one; either way it saves the active document.
    QAction *save = findChild<QAction *>(cmd::MenuItemFileSave);
    if (!save) {
        if (QMenu *file = findChild<QMenu *>(cmd::MenuItemFile)) {
            save = new QAction(tr("&Save"), file);
            save->setObjectName(cmd::MenuItemFileSave);
            save->setShortcut(QKeySequence::Save);
            // The new item goes before the present second one and so becomes second itself. With
            // fewer than two items in the menu there is no such place, and null is passed.
            const QList<QAction *> items = TDeferredMenuItems::Items(file);
            TDeferredMenuItems::InsertItem(file, items.size() > 1 ? items[1] : nullptr, save);
        }
    }
    if (save) {
        // The active document is looked up when the command runs, so the binding holds for
        // documents opened later and does nothing when there is none.
        Binder()->Bind(save, this, [this] {
            if (TMainChildForm *window = ActiveDocument())
                window->actSave();
        });
    }
    // No document exists at this point, so the menu item and the toolbar's item both start
    // disabled.
    SetItemEnabled(cmd::MenuItemFileSave, false);
    SetItemEnabled(cmd::ItemSave, false);
}

// --- Items --------------------------------------------------------------------------------------

namespace {

// The main window's items of that name, and the active document window's own (its popup menu).
QList<QAction *> itemsNamed(const TMainForm *form, const QMdiArea *area,
                            const TMainChildForm *active, const char *name)
{
    // One name can stand for several actions, for example in a menu and on a toolbar, so a list is
    // returned. A name that is not found gives an empty list, and the setters below then do
    // nothing.
    const QString key = QLatin1String(name);
    QList<QAction *> items = FindItems(form, area, key);
    if (active)
        items += FindItems(active, nullptr, key);
    return items;
}

} // namespace

void TMainForm::SetItemEnabled(const char *name, bool enabled)
{
    for (QAction *action : itemsNamed(this, FMdiArea, ActiveDocument(), name))
        action->setEnabled(enabled);
}

void TMainForm::SetItemChecked(const char *name, bool checked)
{
    for (QAction *action : itemsNamed(this, FMdiArea, ActiveDocument(), name)) {
        // setChecked sends toggled but not triggered, so showing a state this way does not run a
        // command bound to triggered.
        if (action->isCheckable())
            action->setChecked(checked);
    }
}

void TMainForm::SetItemVisible(const char *name, bool visible)
{
    for (QAction *action : itemsNamed(this, FMdiArea, ActiveDocument(), name))
        action->setVisible(visible);
}

// --- Lookup -------------------------------------------------------------------------------------

QList<TMainChildForm *> TMainForm::Documents() const
{
    // The order of creation does not change as the user switches windows, so callers get a steady
    // sequence. Before the document area exists the list is empty, and subwindows of other kinds
    // are left out.
    QList<TMainChildForm *> windows;
    if (!FMdiArea)
        return windows;
    for (QMdiSubWindow *sub : FMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *window = qobject_cast<TMainChildForm *>(sub))
            windows.append(window);
    }
    return windows;
}

QMdiArea *TMainForm::MDIArea() const
{
    return FMdiArea;
}

TMainChildForm *TMainForm::ActiveDocument() const
{
    // currentSubWindow still names the document while another application is active, when
    // activeSubWindow could be null. Callers have to expect null when no document is open.
    return FMdiArea ? qobject_cast<TMainChildForm *>(FMdiArea->currentSubWindow()) : nullptr;
}

bool TMainForm::IsDocumentOpen(const QString &path) const
{
    for (TMainChildForm *window : Documents()) {
        if (SameFileName(window->DocumentName(), path))
            return true;
    }
    return false;
}

bool TMainForm::ActivateOpenDocument(const QString &path)
{
    // The first match in order of creation wins. On false nothing has been activated, so a caller
    // can go on to open the file, as WebJumpHistoryManagerExecute does.
    for (TMainChildForm *window : Documents()) {
        if (SameFileName(window->DocumentName(), path)) {
            ActivateDocument(window);
            return true;
        }
    }
    return false;
}

void TMainForm::ActivateDocument(TMainChildForm *window)
{
    // Null also arrives from TMainDocuments when its cast fails, and it is ignored here.
    if (!window || !FMdiArea)
        return;
    FMdiArea->setActiveSubWindow(window);
    window->raise();
    // Activating the window alone need not put the keyboard into the editor, so the focus is set
    // last.
    window->EditMemo()->setFocus();
}

int TMainForm::HighlighterIndexForExtension(const QString &extension) const
{
    // The leading colons reach the free function, which the member of the same name hides.
    return ::HighlighterIndexForExtension(extension, HighlighterFilters(FSettings));
}

QStringList TMainForm::ActiveProjectFolders() const
{
    // While no project is current every closed file leaves the code manager's queue.
    return FHost->Projects ? FHost->Projects->ActiveProjectFolders() : QStringList();
}

void TMainForm::AddRecentFile(const QString &name)
{
    ::AddRecentFile(&FSessionFiles.Mru, name);
}

// --- Opening ------------------------------------------------------------------------------------

bool TMainForm::OpenDocument(const QString &path, const QString &extension, bool remote)
{
    return FOpener->Open(path, extension, remote);
}

TMainChildForm *TMainForm::CreateDocumentFromFile(const QString &path, TFileStamp *stamp,
                                                  const QString &syntaxItem)
{
    return FOpener->CreateFromFile(path, stamp, syntaxItem);
}

TMainChildForm *TMainForm::CreateDocumentFromStream(const QByteArray &bytes, const QString &name,
                                                    const QString &syntaxItem)
{
    return FOpener->CreateFromStream(bytes, name, syntaxItem);
}

TMainChildForm *TMainForm::OpenRemoteDocument(const QByteArray &bytes, const QString &host,
                                              TMainChildForm *window, const QString &account,
                                              int port, const QString &remotePath,
                                              const QString &user)
{
    // The braces fill TRemoteAccount by position as account, host, port and user, which is not the
    // order of this method's parameters. Swapping account and host would still compile.
    return FOpener->OpenRemote(bytes, TRemoteAccount{account, host, port, user}, remotePath,
                               window);
}

TMainChildForm *TMainForm::ReloadActiveDocument(const QString &path)
{
    return FOpener->ReloadActive(path);
}

TMainChildForm *TMainForm::ReloadActiveDocumentFromStream(const QByteArray &bytes,
                                                          const QString &name)
{
    return FOpener->ReloadActiveFromStream(bytes, name);
}

TMainChildForm *TMainForm::NewDocumentWindow()
{
    auto *window = new TMainChildForm(this);
    // The authoring service, if there is one, hears of the window before it is in the document
    // area. Adding it there is left to ShowNewDocument.
    if (FHost->Authoring)
        FHost->Authoring->DocumentCreated(window);
    return window;
}

void TMainForm::ShowNewDocument(TMainChildForm *window)
{
    FWindowMenu->DocumentAdded(window);
    // The document area is shown first: a window added to a hidden area is never activated.
    FCentral->setCurrentWidget(FMdiArea);
    // The window joins the area before its tab is attached and before it is activated, because
    // both steps concern a window already in the area.
    FMdiArea->AddDocument(window);
    window->AttachTab();
    FMdiArea->setActiveSubWindow(window);
    window->ShowFileFormat();
    // For a slice of five files the flag is set five times, and openSliceEnded makes one update of
    // the command state in place of five.
    if (FOpenSlice)
        FCommandStatePending = true;
    else
        UpdateCommandState(-1);
}

void TMainForm::ShowOpenedDocument(TMainChildForm *window)
{
    window->UpdateDocumentState();
    // The status bar shows the new document even before its window is first activated (in a
    // slice of a list, once the slice's last document is the active one).
    if (!FOpenSlice) {
        // Only the folder is shown, with a closing slash: /srv/site/index.php gives /srv/site/.
        FStatusBar->SetInfo(QFileInfo(window->File().FFileName).path() + QLatin1Char('/'));
        FStatusBar->SetPosition(window->EditMemo()->CaretLine(), window->EditMemo()->CaretColumn());
    }

    // Linked before the signal goes out, so receivers of documentOpened find the file already
    // known to the code manager.
    LinkToCodeManager(window);
    emit documentOpened(window);
}

void TMainForm::openSliceEnded()
{
    // Cleared first, so that anything opened or updated from here on takes the direct way and is
    // not put off to a slice that has already ended.
    FOpenSlice = false;
    // Reads and resets the flag in one step. A slice that opened no new window leaves it false and
    // causes no update.
    if (std::exchange(FCommandStatePending, false))
        UpdateCommandState(-1);
    // Only the document active at the end of the slice gets the activation work that was put off
    // while it was being opened.
    if (TMainChildForm *window = ActiveDocument())
        window->CompleteActivation();
}

void TMainForm::ShowDocumentArea()
{
    FCentral->setCurrentWidget(FMdiArea);
}

void TMainForm::LinkToCodeManager(TMainChildForm *window)
{
    // The file and its editor are registered under the same name, so both calls have to use the
    // same FFileName.
    FCodeManager->AddFile(window->File().FFileName);
    FCodeManager->OpenEditor(window->File().FFileName, window->EditMemo());
    // In a slice of a list the window tells the code manager once it is seen as the active one.
    if (!FOpenSlice)
        FCodeManager->SetActiveEditor(window->EditMemo());
    // Set last, so the window counts as linked only after the calls above have been made.
    window->SetCodeManagerLinked(true);
}

void TMainForm::DocumentWindowClosed(TMainChildForm *window)
{
    FWindowMenu->ActivateNeighbourOf(window);
    // The closing window may or may not still be in the list, so it is taken off the count only if
    // it is. Three listed with it among them give 2, and two listed without it give 2 as well.
    const QList<TMainChildForm *> windows = Documents();
    if (windows.size() == 1 && windows.first() == window)
        UpdateCommandState(0);
    else
        FWindowMenu->actChildCountShowIcons(int(windows.size()) -
                                            (windows.contains(window) ? 1 : 0));
}

void TMainForm::ApplyCodePageSetting()
{
    bool ok = false;
    // An empty or non-numeric text leaves the code page as it was.
    const int codePage = FSettings.Text(QStringLiteral("edtCodePages.Text")).trimmed().toInt(&ok);
    if (ok)
        SelectCodePage(codePage);
}

// --- File > Open ---------------------------------------------------------------------------------

void TMainForm::MenuItemFileOpenClick()
{
    QString folder;
    // The settings choose where the dialog starts. value(0) gives an empty string when there is no
    // File Browser folder or no project folder, and QFileDialog then picks the place itself.
    if (FSettings.Checked(QStringLiteral("rb_filedialog_filebrowser.Checked"))) {
        // The File Browser's folder.
        folder = FSessionFiles.FileBrowser.value(0);
    } else if (FSettings.Checked(QStringLiteral("rb_filedialog_project.Checked"))) {
        folder = ActiveProjectFolders().value(0);
    } else {
        TMainChildForm *active = ActiveDocument();
        // Only a local document that exists as a file can give the folder. For a remote one, or
        // one not saved yet, the folder of the last accepted dialog is used.
        if (active && !active->File().FIsRemote && QFileInfo(active->File().FFileName).isFile())
            folder = QFileInfo(active->File().FFileName).absolutePath();
        else
            folder = FOpenDialogFolder;
    }
    const QStringList filters = DocumentDialogFilters(FSettings);
    QFileDialog dialog(this, tr("Open"), folder);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    // value() gives an empty string if the list has fewer than 14 filters, where indexing would
    // read past its end.
    dialog.selectNameFilter(filters.value(13));
    dialog.setDefaultSuffix(QStringLiteral("php"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The filter is remembered even after Cancel, the folder below only after an accepted choice.
    FOpenDialogFilter = dialog.selectedNameFilter();
    if (!accepted)
        return;
    FOpenDialogFolder = dialog.directory().absolutePath();
    // The chosen files are handed to the queue one path at a time, so a large selection does not
    // have to be opened within this call.
    FOpenQueue->Add(dialog.selectedFiles(), [this](const QString &path) {
        OpenDocument(path, FileExtension(path), false);
    });
}

QString TMainForm::ExecuteOpenDialog1(QWidget *parent)
{
    const QStringList filters = DocumentDialogFilters(FSettings);
    // Starts in the folder last accepted in either dialog, since both keep it in
    // FOpenDialogFolder.
    QFileDialog dialog(parent ? parent : this, tr("Open"), FOpenDialogFolder);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    // The filters are built from the settings and may have changed since the last dialog, so the
    // remembered one is used only if it is still among them.
    const QString filter =
        filters.contains(FOpenDialogFilter) ? FOpenDialogFilter : filters.value(13);
    dialog.selectNameFilter(filter);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    FOpenDialogFilter = dialog.selectedNameFilter();
    // Callers recognise a cancelled dialog by the empty string.
    if (!accepted || dialog.selectedFiles().isEmpty())
        return QString();
    FOpenDialogFolder = dialog.directory().absolutePath();
    return dialog.selectedFiles().first();
}

// --- Dropped files ------------------------------------------------------------------------------

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends the drop only if the drag was accepted here, so dragged plain text never reaches
    // dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // Web addresses are dropped from the list. If nothing local is left, WMDropFiles still
        // runs with an empty list and shows the document area.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    WMDropFiles(paths);
}

void TMainForm::WMDropFiles(const QStringList &paths)
{
    FOpenQueue->Add(paths, [this](const QString &path) { OpenDocument(path); });
    // The start page goes, even when nothing could be opened.
    tFixGettingStarted->stop();
    // Stopping the timer belongs to this step: if it fired before a document is in the area, it
    // would bring the start page back.
    FCentral->setCurrentWidget(FMdiArea);
}

bool TMainForm::OpeningFiles() const
{
    return !FOpenQueue->IsEmpty();
}

void TMainForm::OpenDocumentsInTurn(const QStringList &paths,
                                    const std::function<void(const QString &)> &open,
                                    const std::function<void()> &done)
{
    FOpenQueue->Add(paths, open, done);
}

// The main window's settings file: read at the first showing, written once closing is agreed.

QString TMainForm::SettingsFileName()
{
    return TSettingsStore::DefaultFileName();
}

void TMainForm::UseReadSettings(TSettingsStore settings, const TSettingsLoadResult &result)
{
    // Keeps the settings with the result of reading them until the first showing, when
    // RestoreSettingsStore takes both. A call after that has no effect on the settings in use.
    FReadSettings.emplace(std::move(settings), result);
}

void TMainForm::RestoreSettingsStore()
{
    // Nothing sets a setting before the first showing: the store read beforehand stands for
    // reading the file into this one now.
    TSettingsLoadResult result;
    if (FReadSettings) {
        // The pair is moved out and then reset, because an optional still counts as filled after
        // its content has been moved away.
        FSettings = std::move(FReadSettings->first);
        result = std::move(FReadSettings->second);
        FReadSettings.reset();
    } else {
        result = FSettings.LoadFromFile(SettingsFileName());
    }
    // This copy is the base SaveSettingsStore compares with. It has to be taken before anything
    // changes FSettings, or the change would look like a value read from the file and not be
    // written.
    FSettingsRead = FSettings;

    const TWindowPlacement placement = FSettings.Placement();
    if (placement.Valid) {
        // The plain geometry is set before the maximized state, so that restoring the window from
        // maximized leads back to this rectangle.
        setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
        if (placement.Maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }

    // Stored as index + 1, so a file without it, or 0, means no project.
    const QVariant stored = FSettings.StoredValue(QStringLiteral("LastProjectIdx"));
    // A stored 3 selects index 2, while 0 and a missing value both give -1.
    FHost->Projects->SetProjectIndex(stored.isNull() ? -1 : stored.toInt() - 1);

    // Only a damaged file or unknown settings are worth a message; otherwise the start goes on
    // without one.
    if (result.status != TSettingsLoadResult::Damaged && result.ignoredKeys.isEmpty())
        return;
    QString text =
        result.status == TSettingsLoadResult::Damaged
            ? tr("The settings file could not be read completely; the settings it could not "
                 "give keep their defaults.")
            : tr("The settings file holds settings this version does not know; they are not "
                 "kept in the file written at closing.");
    if (!result.backupPath.isEmpty())
        text += QLatin1Char('\n') + tr("The file as it was is kept as %1.").arg(result.backupPath);
    else if (!result.backupError.isEmpty())
        text += QLatin1Char('\n') + tr("It could not be kept aside: %1").arg(result.backupError);
    if (IsHeldFile(SettingsFileName()))
        text += QLatin1Char('\n') + tr("No copy of it exists, so it is left as it is: the "
                                       "settings are not written over it until you change them "
                                       "in the preferences.");
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    // The details hold the read problems first and then the unknown keys, one to a line.
    box->setDetailedText((result.problems + result.ignoredKeys).join(QLatin1Char('\n')));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool TMainForm::SaveSettingsStore()
{
    // While the window is maximized this is the rectangle it returns to, not the full screen size.
    // The maximized state is stored beside it.
    const QRect normal = normalGeometry();
    FSettings.SetPlacement(
        {true, normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()});
    QString error;
    // Another running copy may have written the file since this one read it: only what changed
    // here goes over what it holds now.
    QDir().mkpath(QFileInfo(SettingsFileName()).absolutePath());
    const bool written = TUserDataLock::WriteMerged(
        SettingsFileName(),
        [this](const QByteArray *current) {
            // With no file there now, or one that does not load cleanly, the settings as first
            // read serve as the other side, so a damaged file adds nothing to the merge.
            TSettingsStore theirs = FSettingsRead;
            if (current) {
                TSettingsStore parsed;
                TSettingsLoadResult result;
                parsed.LoadFromBytes(*current, QString(), &result);
                if (result.status == TSettingsLoadResult::Loaded)
                    theirs = parsed;
            }
            // Say A was 1 and B was 1 when read, another copy has since written B as 5, and here A
            // became 2: the file then gets A as 2 and B as 5.
            return FSettings.MergedOver(FSettingsRead, theirs).ToBytes();
        },
        &error);
    if (written) {
        // The base moves up to what was just written, so a second save counts only later changes.
        // After a failure it stays, and the same changes are tried again next time.
        FSettingsRead = FSettings;
        return true;
    }
    QMessageBox::warning(this, windowTitle(),
                         tr("The settings could not be saved; the previous settings file is "
                            "unchanged.\n%1")
                             .arg(error));
    return false;
}

// The main window's highlighter commands: the stored settings pushed into the shared
// highlighters and the code manager, and the editor options re-read by every document window.

TMainHighlighters *TMainForm::Highlighters() const
{
    // The settings are applied at the first use and not at the start. The const_cast is needed
    // because this getter is const while applying the settings changes the window.
    if (FHighlighterSettingsPending)
        const_cast<TMainForm *>(this)->ApplyHighlighterSettings();
    return FHighlighters;
}

void TMainForm::ApplyHighlighterSettings()
{
    // Cleared before the work: a call to Highlighters() from inside it would otherwise start the
    // applying again without end.
    FHighlighterSettingsPending = false;
    FHighlighters->ApplySettings(FSettings,
                                 UserDataFolder() + QLatin1String(UserDataFile::SyntaxFolder));
    // The code service is used unchecked, so it has to be registered before the first call that
    // finds settings pending.
    FHost->Code->ApplyCodeManagerSettings(FSettings);
}

void TMainForm::actSetChanges()
{
    FHighlighters->ApplyWebEngineOptions(FSettings);
    FHost->Code->ApplyCodeManagerSettings(FSettings);
    // Called directly and not through ApplyCompletionOptionsOnce, which would skip it after the
    // first time and miss changed settings.
    actSetCodeManagerCompletionOptionsExecute();
    // Lists the preferences may have written are read again.
    ForgetAutoCorrectFiles();
    // The documents come last, so that they update themselves from highlighters and lists already
    // brought up to date.
    for (TMainChildForm *window : Documents())
        window->actUpdate();
}

void TMainForm::ApplyCompletionOptionsOnce()
{
    // The flag stays false while the code or debugger service is missing, so an early call does
    // not use up the one application.
    if (!FCompletionOptionsApplied)
        actSetCodeManagerCompletionOptionsExecute();
}

void TMainForm::actSetCodeManagerCompletionOptionsExecute()
{
    // Applied for good once the commands that take them are there.
    FCompletionOptionsApplied = FHost->Code && FHost->Debug;
    // Each service is served if it is there, so a call made with only one of them is still of use.
    if (FHost->Code)
        FHost->Code->ApplyCompletionSettings(FSettings);
    if (FHost->Debug)
        FHost->Debug->ApplyBreakSettings(FSettings);

    // The hide delay of auto-hidden panels: 1000 ms unless the text is a number.
    bool number = false;
    const int delay =
        FSettings.Text(QStringLiteral("cbPanelAnimation.Text")).trimmed().toInt(&number);
    // "250" gives 250 and "0" gives 0, while an empty text, a word or "-5" gives 1000.
    FPanelHideDelay = number && delay >= 0 ? delay : 1000;
}

namespace {

TBufferCoord caretOf(const TMainChildForm *window)
{
    // The column comes first in TBufferCoord, whereas SetCaret takes the line first.
    return {window->EditMemo()->CaretColumn(), window->EditMemo()->CaretLine()};
}

} // namespace

void TMainForm::BeginJump()
{
    // Without a jump history the jumps are simply not recorded, and the moves themselves work as
    // before.
    if (!JumpHistory())
        return;
    // With no document to start from, the origin is cleared, so that an older one is not taken for
    // the start of this jump.
    if (const TMainChildForm *window = ActiveDocument())
        JumpHistory()->SetJumpOrigin(window->File().FFileName, caretOf(window));
    else
        JumpHistory()->ClearJumpOrigin();
}

void TMainForm::EndJump()
{
    if (!JumpHistory())
        return;
    // Records the document active now, which may be another one than at BeginJump. With none open
    // nothing is added.
    if (const TMainChildForm *window = ActiveDocument())
        JumpHistory()->AddJump(window->File().FFileName, caretOf(window));
}

bool TMainForm::GotoFilePosition(const QString &file, int line, bool isExecutionPoint)
{
    // The execution point is not a jump of the user's.
    const bool record = !isExecutionPoint;
    // The origin has to be taken before OpenDocument, which can change the active document.
    if (record)
        BeginJump();
    // The place reached is recorded however the move ends.
    struct TEndJump
    {
        TMainForm *Form;
        bool Record;
        ~TEndJump()
        {
            // Runs on each of the returns below, after the caret has been moved. If the file could
            // not be opened, the place recorded is that of whichever document is active then.
            if (Record)
                Form->EndJump();
        }
    } endJump{this, record};

    if (!OpenDocument(file))
        return false;
    // OpenDocument reports only success, so the window is fetched as the active one.
    TMainChildForm *window = ActiveDocument();
    if (!window)
        return false;
    if (line > 0) {
        // Keeps the line inside the document: 500 in a file of 120 lines becomes 120. The inner
        // qMax gives 1 if the editor reports no lines.
        const int target = qMin(line, qMax(1, window->EditMemo()->lines()));
        window->EditMemo()->SetCaret(target, 1);
        window->EditMemo()->setFirstVisibleLine(target - 1);
        if (isExecutionPoint)
            FHost->Debug->SetRunMark(window, target);
        else
            window->SetHighlightedLine(target);
    }
    window->EditMemo()->setFocus();
    return true;
}

void TMainForm::WebJumpHistoryManagerExecute(QObject *, const QString &fileName, TBufferCoord caret)
{
    // A file already open is only activated; opening is tried when no window holds it. BeginJump
    // and EndJump are not called here, so going through the history does not itself record a jump.
    if (!ActivateOpenDocument(fileName) && !OpenDocument(fileName))
        return;
    TMainChildForm *window = ActiveDocument();
    if (!window)
        return;
    // Raises a line or column below 1 to 1, as a stored place may hold 0.
    window->EditMemo()->SetCaret(qMax(1, caret.Line), qMax(1, caret.Char));
    // The line is put in the middle of the view, so the text on both sides of the old place can be
    // seen, while GotoFilePosition puts its line at the top.
    window->EditMemo()->SendScintilla(QsciScintilla::SCI_VERTICALCENTRECARET);
    window->EditMemo()->setFocus();
}

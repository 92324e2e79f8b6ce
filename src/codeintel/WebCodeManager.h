#pragma once

// The code manager: keeps a queue of the PHP files the code intelligence knows (open documents,
// new documents, project files), parses them one at a time on its own background thread, keeps
// one code model per file and reports progress. The document windows drive it: opening binds an
// editor to a queued file, activation makes it the current file, every change is reported, and
// closing unbinds it. Editors are opaque objects here; their text is read through a reader that
// the user interface installs.
//
// Locks: the queue lock (re-entrant) guards the queue, every entry's state, editor binding, tree
// state and name, the current file, its changed flag and the completion request; the parser lock
// guards the parser thread's parser and highlighter while a file is parsed. No path holds both.

#include "codeintel/CodeExplorerLink.h"
#include "codeintel/CodeFileStore.h"
#include "codeintel/CodeManagerThread.h"
#include "codeintel/CodeSearchRec.h"
#include "codeintel/ProjectFilter.h"
#include "codeintel/insight/CodeInsightHost.h"
#include "codeintel/insight/CodeParamHint.h"
#include "codeintel/insight/uCodeCompletionOptions.h"
#include "codeintel/insight/uCodeExplorerOptions.h"
#include "codeintel/insight/uCodeInsightCss.h"
#include "codeintel/insight/uCodeInsightHtml.h"
#include "codeintel/insight/uCodeInsightPhp.h"
#include "codeintel/uWebSyntaxCheck.h"
#include "codeintel/uWebSyntaxCheckSettings.h"
#include "syntax/WebTypes.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QTimer;
class TWebEngine;
class TWebHtmlSyn;
class TCodeBuiltInContainer;
class TCodeFileContainer;
class TCodeItemManager;
class TCodeNavigator;
class TConOutputCatcher;

enum TCodeFileState : quint8
{
    cfsPending = 0,
    cfsParsing = 1,
    cfsParsed = 2,
    cfsRemoveAfterParse = 3,
    cfsHeld = 4,
    cfsReparseWanted = 5,
};

// One queue entry.
struct TCodeFileItem
{
    // Fields by size, so an entry takes no padding: a project queues one for each file, so the
    // entry is kept within 88 bytes (what the explorer keeps for an open file is kept apart).
    QString FileName;
    QObject *Editor = nullptr;
    // The file's model; until its first parse is published, the manager's one empty model.
    TCodeFileContainer *Container = nullptr;
    // The entry's place in the queue: a smaller key stands nearer the front.
    qint64 Order = 0;
    quint8 State = cfsPending;
    quint8 InEditor : 1 = 0;
    // A change came while the entry was being parsed: it is parsed again once published.
    quint8 ChangedWhileParsing : 1 = 0;
    // Pending, but its text could not be read in the wake-up FailedWake: it waits for a later one.
    quint8 Retrying : 1 = 0;
    // Where a pending entry is kept in its index: 0 none, 1 the linked run, 2 the ordered map.
    quint8 PendingIn : 2 = 0;
    // The wake-up in which reading the text last failed (its low 32 bits; 0: none); the entry is
    // retried after a later one.
    quint32 FailedWake = 0;
    // The entries before and after it in the queue.
    TCodeFileItem *QueuePrev = nullptr;
    TCodeFileItem *QueueNext = nullptr;
    // The entries before and after it in its pending index's linked run.
    TCodeFileItem *PendingPrev = nullptr;
    TCodeFileItem *PendingNext = nullptr;
};
using PCodeFileItem = TCodeFileItem *;
static_assert(sizeof(TCodeFileItem) <= 88, "a queue entry grew");

// The queue's entries in their order, linked through the entries themselves, so queueing a file
// takes no memory beyond its entry. Entries are added at either end and removed from anywhere.
class TCodeFileQueue
{
public:
    class iterator
    {
    public:
        explicit iterator(PCodeFileItem entry) : FEntry(entry) {}
        PCodeFileItem operator*() const { return FEntry; }
        iterator &operator++()
        {
            FEntry = FEntry->QueueNext;
            return *this;
        }
        bool operator==(const iterator &other) const = default;

    private:
        PCodeFileItem FEntry;
    };

    iterator begin() const { return iterator(FFront); }
    iterator end() const { return iterator(nullptr); }
    PCodeFileItem Front() const { return FFront; }
    PCodeFileItem Back() const { return FBack; }
    bool empty() const { return FFront == nullptr; }
    size_t size() const { return FSize; }

    void PushFront(PCodeFileItem entry)
    {
        entry->QueuePrev = nullptr;
        entry->QueueNext = FFront;
        (FFront ? FFront->QueuePrev : FBack) = entry;
        FFront = entry;
        ++FSize;
    }
    void PushBack(PCodeFileItem entry)
    {
        entry->QueueNext = nullptr;
        entry->QueuePrev = FBack;
        (FBack ? FBack->QueueNext : FFront) = entry;
        FBack = entry;
        ++FSize;
    }
    void Remove(PCodeFileItem entry)
    {
        (entry->QueuePrev ? entry->QueuePrev->QueueNext : FFront) = entry->QueueNext;
        (entry->QueueNext ? entry->QueueNext->QueuePrev : FBack) = entry->QueuePrev;
        entry->QueuePrev = entry->QueueNext = nullptr;
        --FSize;
    }
    // Forgets the entries without touching them.
    void clear()
    {
        FFront = FBack = nullptr;
        FSize = 0;
    }

private:
    PCodeFileItem FFront = nullptr;
    PCodeFileItem FBack = nullptr;
    size_t FSize = 0;
};

// Entries in the order of their queue keys, the smallest first. An entry that comes before or
// after all others (as nearly every one does: files are queued at the front, retried at the end)
// is linked in through the entry itself, so indexing it takes no memory; one that falls between
// them goes to an ordered map.
class TCodePendingIndex
{
public:
    bool empty() const { return FFront == nullptr && FMiddle.empty(); }
    // The entry with the smallest key (nullptr when empty).
    PCodeFileItem First() const
    {
        if (FMiddle.empty())
            return FFront;
        PCodeFileItem middle = FMiddle.begin()->second;
        return FFront && FFront->Order < middle->Order ? FFront : middle;
    }
    // Calls `visit` with the entries in key order until it returns false.
    template <typename Visit> void ForEach(Visit visit) const
    {
        PCodeFileItem linked = FFront;
        auto middle = FMiddle.begin();
        while (linked || middle != FMiddle.end()) {
            PCodeFileItem entry;
            if (middle == FMiddle.end() || (linked && linked->Order < middle->first)) {
                entry = linked;
                linked = linked->PendingNext;
            } else {
                entry = middle->second;
                ++middle;
            }
            if (!visit(entry))
                return;
        }
    }
    void Insert(PCodeFileItem entry)
    {
        if (!FFront) {
            entry->PendingPrev = entry->PendingNext = nullptr;
            FFront = FBack = entry;
        } else if (entry->Order < FFront->Order) {
            entry->PendingPrev = nullptr;
            entry->PendingNext = FFront;
            FFront->PendingPrev = entry;
            FFront = entry;
        } else if (entry->Order > FBack->Order) {
            entry->PendingNext = nullptr;
            entry->PendingPrev = FBack;
            FBack->PendingNext = entry;
            FBack = entry;
        } else {
            FMiddle.emplace(entry->Order, entry);
            entry->PendingIn = 2;
            return;
        }
        entry->PendingIn = 1;
    }
    void Erase(PCodeFileItem entry)
    {
        if (entry->PendingIn == 1) {
            (entry->PendingPrev ? entry->PendingPrev->PendingNext : FFront) = entry->PendingNext;
            (entry->PendingNext ? entry->PendingNext->PendingPrev : FBack) = entry->PendingPrev;
            entry->PendingPrev = entry->PendingNext = nullptr;
        } else if (entry->PendingIn == 2) {
            FMiddle.erase(entry->Order);
        }
        entry->PendingIn = 0;
    }
    // Forgets the entries without touching them.
    void clear()
    {
        FFront = FBack = nullptr;
        FMiddle.clear();
    }

private:
    PCodeFileItem FFront = nullptr;
    PCodeFileItem FBack = nullptr;
    std::map<qint64, PCodeFileItem> FMiddle;
};

// Entries by file name. A name's first entry sits in an open-addressed table of slots (the
// entry holds the name, so a slot takes the entry and its name's hash), the rare further ones (a
// document renamed to a queued file's name) beside it. The hash kept in the slot lets a look-up
// pass other names' slots without reaching into their entries, and the table grow or close a gap
// without hashing a name again.
class TCodeNameIndex
{
public:
    explicit TCodeNameIndex(TCodeFileStore &store) : FStore(store) {}
    ~TCodeNameIndex() { clear(); }
    TCodeNameIndex(const TCodeNameIndex &) = delete;
    TCodeNameIndex &operator=(const TCodeNameIndex &) = delete;

    bool Contains(const QString &name) const { return FSlots && slotOf(name, hashOf(name))->Entry; }
    // The entry of the name nearest the queue front (nullptr when none).
    PCodeFileItem First(const QString &name) const
    {
        PCodeFileItem first = FSlots ? slotOf(name, hashOf(name))->Entry : nullptr;
        if (first && !FMore.isEmpty()) {
            for (auto [it, end] = FMore.equal_range(name); it != end; ++it) {
                if (it.value()->Order < first->Order)
                    first = it.value();
            }
        }
        return first;
    }
    void Insert(const QString &name, PCodeFileItem entry);
    // Adds the entry that `make` returns unless the name has one; the name is looked up once.
    template <typename Make> void InsertIfMissing(const QString &name, Make make)
    {
        reserveOneMore();
        const size_t hash = hashOf(name);
        TSlot *slot = slotOf(name, hash);
        if (!slot->Entry) {
            *slot = {make(), hash};
            ++FCount;
        }
    }
    void Remove(const QString &name, PCodeFileItem entry);
    void clear();

private:
    // An empty slot has no entry.
    struct TSlot
    {
        PCodeFileItem Entry;
        size_t Hash;
    };

    size_t hashOf(const QString &name) const;
    // The slot holding the name's entry, else the empty slot where it would go.
    TSlot *slotOf(const QString &name, size_t hash) const;
    void reserveOneMore();

    TCodeFileStore &FStore;
    TSlot *FSlots = nullptr;
    size_t FCapacity = 0; // a power of two, or 0 without a table
    size_t FCount = 0;
    QMultiHash<QString, PCodeFileItem> FMore;
};

// The completion popup as the code manager drives it (the window lives in the user interface).
class ICodeCompletionPopup
{
public:
    virtual ~ICodeCompletionPopup() = default;
    // Shows the provider's list at the caret of its editor; a provider without items only has
    // its close event fired.
    virtual void Execute(TCodeInsight *provider) = 0;
    virtual void CloseList() = 0;
    // The key that opens completion (compared with the editor's key presses).
    virtual int ShortCutKey() const = 0;
    virtual Qt::KeyboardModifiers ShortCutModifiers() const = 0;
};

// The bytes of the copy of an editor's text that the interpreter reads, from its text as UTF-8.
using TCodeSyntaxCheckEncoder = std::function<QByteArray(QObject *editor, const QByteArray &utf8)>;

// Reads an editor's text as UTF-8 bytes; false when it cannot. It runs on the user-interface
// thread, so it only copies: the text is decoded and split into lines where it is used. On entry
// `text` holds the last text read (of this editor or another): a reader may leave it as it is
// when it is the editor's text, so that readers of an unchanged text share one copy.
using TCodeEditorTextReader = std::function<bool(QObject *editor, QByteArray &text)>;

class TWebCodeManager : public QObject
{
    Q_OBJECT

public:
    explicit TWebCodeManager(QObject *parent = nullptr);
    ~TWebCodeManager() override;

    // ---- driven by the main window and the document windows -----------------------------------
    // Queues the file at the front unless it is already queued.
    void AddFile(const QString &fileName);
    // Drops the file; one being parsed leaves when its parse ends, without a result.
    void RemoveFile(const QString &fileName);
    // Drops every queued file and empties the project file list.
    void ClearFiles();

    // ---- project files --------------------------------------------------------------------
    // Walks the project's root and library folders on the calling (worker) thread, holding the
    // queue lock throughout: files the filter takes for the code parser go to the queue front
    // (each once), files it takes for the project list are listed in walk order (a file reached
    // twice is listed twice). Folders are entered in name order, hidden ones too; a linked
    // folder already on the walk is not entered again.
    void LoadProject(const TProjectSource &project);
    // Stops a running walk (from any thread); what was found stays.
    void CancelLoadProject() { FCancelLoadProject = true; }
    void GetProjectFiles(QStringList &files) const;
    // The project list's files as the folders hold them now, walked as LoadProject walks them
    // for its list; on any thread, the queue untouched. What was found stays when `cancel`
    // stops the walk; `unreadable` gets "folder: reason" for each folder that could not be read.
    static QStringList ListProjectFiles(const TProjectSource &project,
                                        const std::atomic<bool> &cancel,
                                        QStringList *unreadable = nullptr);
    // Binds the editor to the queued entry of the file: its text is then read from the editor.
    void OpenEditor(const QString &fileName, QObject *editor);
    // The editor's text changed: the current file is re-parsed WaitAfterFileChange ms after the
    // last change; another file goes to the queue front at once.
    void EditorChanged(QObject *editor);
    // Unbinds the editor; its entry will be read from disk.
    void CloseEditor(QObject *editor);
    void RenameEditorFile(const QString &fileName, QObject *editor);
    // Makes the editor's file the current file; false when it already was.
    bool SetActiveEditor(QObject *editor);

    void SetHtmlVersion(TWebHtmlVersion version);
    void SetCssVersion(TWebCssVersion version);
    void SetPhpVersion(TWebPhpVersion version);
    TWebPhpVersion PhpVersion() const;
    bool BuiltInDefinitionsLoaded() const { return FBuiltInLoaded; }
    // Fills the built-in container from the shipped store for the PHP version; the loaded flag is
    // set first, so a failed load is not retried until the version changes. Completion and the
    // parameter hint call it when the flag is clear.
    void LoadDefinitions(TWebPhpVersion version);
    // The built-in declarations (made by the first load); read them under BuiltInLock().
    TCodeBuiltInContainer *BuiltInContainer() const { return FBuiltIn.get(); }
    std::mutex &BuiltInLock() { return FBuiltInLock; }

    bool IsThreadWorking() const;
    bool IsCompletionVisible() const { return FCompletionVisible; }
    // The completion popup tells whether it shows.
    void SetCompletionVisible(bool visible) { FCompletionVisible = visible; }
    // With a current file, shows the parameter hint at the caret of its editor again (through
    // the insight host); nothing without a current file.
    void ShowParamHint();
    // Whether the parameter hint shows (as the insight host tells).
    bool ParamHintVisible() const { return FInsightHost && FInsightHost->ParamHintVisible(); }
    // The completion list providers, one per language, for the manager's whole life.
    TCodeInsightHtml &HtmlInsight() { return FHtmlInsight; }
    TCodeInsightCss &CssInsight() { return FCssInsight; }
    TCodeInsightPhp &PhpInsight() { return FPhpInsight; }

    // ---- completion and the parameter hint ----------------------------------------------------
    // The popup that shows the lists (owned by the user interface; null: none).
    void SetCompletionPopup(ICodeCompletionPopup *popup) { FCompletionPopup = popup; }
    ICodeCompletionPopup *CompletionPopup() const { return FCompletionPopup; }
    // How the manager reaches the editors and the parameter hint (owned by the user interface;
    // null: none).
    void SetInsightHost(ICodeInsightHost *host) { FInsightHost = host; }
    // The current editor's key went down: true when the key is consumed (the completion key).
    bool EditorKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A character is about to be typed: true when it is dropped.
    bool EditorKeyPress(QChar c);
    // A character was typed into the current editor.
    void EditorCommandProcessed(QChar c);
    void ArmAutoTrigger(bool armed);
    void AutoTriggerTick();
    bool AutoTriggerArmed() const { return FAutoArmed; }
    // Trigger 0: the completion key; 1: the auto-trigger timer; else the typed character.
    bool ExecuteCompletion(ICodeInsightEditor *editor, int trigger, bool showWhenEmpty);
    // Fills the PHP list from the completion parse just published and shows it.
    void ShowPhpCompletion();
    // The hint of the call around the caret of the editor.
    void BuildParamHint(ICodeInsightEditor &editor, TCodeParamHintResult &result);
    // The popup stands above the caret line (the hint then stays where it is).
    bool CompletionListAbove() const { return FListAbove; }
    void SetCompletionListAbove(bool above) { FListAbove = above; }
    // Scans the list's display texts for their colours (markup with PHP, CSS and JavaScript).
    TWebBase *CompletionHighlighter() const;
    // ---- the live syntax check -------------------------------------------------------------
    // The syntax check's settings, set by the main window.
    TWebSyntaxCheckSettings &SyntaxCheck() { return FSyntaxCheck; }
    // Every edit, opening and activation arms the check: it runs once the user has paused for
    // the timer's interval (1000 ms) and the worker is free. The interpreter lints a copy of the
    // current editor's text, and the worker scans the text for the engine's error tokens and for
    // todo and bug comments. A newer edit drops a check under way; results for a file that is no
    // longer current, or that a pending check will replace, are dropped. Only one check runs at
    // a time.
    void StartSyntaxCheck();
    // How the copy the interpreter reads is made: the editor's text, given as UTF-8, in its
    // document's encoding (without an encoder, UTF-8). Set once by the main window.
    void SetSyntaxCheckEncoder(TCodeSyntaxCheckEncoder encoder)
    {
        FSyntaxCheckEncoder = std::move(encoder);
    }
    TConOutputCatcher *SyntaxCheckWorker() const { return FSyntaxCheckWorker.get(); }
    QTimer *SyntaxCheckTimer() const { return FSyntaxCheckTimer; }
    // The results of the last delivered check.
    const TCodeSyntaxErrorItems &EngineErrors() const { return FEngineErrors; }
    const TCodeSyntaxErrorItems &PhpErrors() const { return FPhpErrors; }

    int WaitAfterFileChange() const { return FWaitAfterFileChange; }
    void SetWaitAfterFileChange(int ms);
    int ThreadWaitAfterProcess() const;
    void SetThreadWaitAfterProcess(int ms);
    QThread::Priority ThreadPriority() const { return FThreadPriority; }
    void SetThreadPriority(QThread::Priority priority);

    // The completion list's options and its automatic trigger delay (ms), set by the main window.
    TCodeCompletionOptions CompletionOptions() const { return FCompletionOptions; }
    void SetCompletionOptions(TCodeCompletionOptions options);
    int CompletionAutoTimer() const { return FCompletionAutoTimer; }
    void SetCompletionAutoTimer(int ms);

    ICodeExplorer *CodeExplorer() const { return FCodeExplorer; }
    void SetCodeExplorer(ICodeExplorer *explorer);
    // What the explorer of the current file shows and expands.
    const TCodeExplorerOptions &ExplorerOptions() const { return FExplorerOptions; }
    void SetExplorerOptions(const TCodeExplorerOptions &options) { FExplorerOptions = options; }

    // How this manager reads an editor's text; without one (and without a default) bound files
    // are read from disk.
    void SetEditorTextReader(TCodeEditorTextReader reader)
    {
        FEditorTextReader = std::move(reader);
    }
    static void SetDefaultEditorTextReader(TCodeEditorTextReader reader);

    // ---- completion hand-over ------------------------------------------------------------------
    // Asks for a completion-mode parse of the current file at the 1-based caret: the file goes
    // pending to the queue front and PhpCompletionReady follows its publication.
    void RequestCompletionParse(int caretX, int caretY);
    int CompletionRequest() const
    {
        std::lock_guard lock(FQueueLock);
        return FCompletionRequest;
    }
    // What the last completion-mode parse found (read on the user-interface thread).
    TCodeCompletionScope *CompletionScope() const;
    // Held entries become parsed again; those whose text changed meanwhile go pending.
    void ReleaseHeldFiles();
    // Held entries (their items are in the open completion list) are not re-parsed.
    void HoldParsedFiles();

    // ---- queue access
    // ------------------------------------------------------------------------------
    void LockQueue() { FQueueLock.lock(); }
    void UnlockQueue() { FQueueLock.unlock(); }
    // The entry bound to the editor with the queue lock held (the caller unlocks) when its model
    // is there to be read: parsed, and not the current file changed since (with `anyParse` any
    // parse will do); nullptr without the lock otherwise.
    PCodeFileItem LockParsedEditorFile(const QObject *editor, bool anyParse = false);
    // Runs `command` once the editor's file can be read as LockParsedEditorFile says: at once
    // when it can (true), else when its parse is published within budgetMs (false now; a
    // current file changed since its parse is parsed again first). A waiting command is dropped
    // when its editor leaves the manager, its file leaves the queue or the budget runs out.
    // Commands for one editor run in the order given.
    bool WhenParsed(QObject *editor, std::function<void()> command, bool anyParse = false,
                    int budgetMs = 2000);
    // Commands waiting for a parse (of every editor).
    int WaitingCommands() const
    {
        std::lock_guard lock(FQueueLock);
        return int(FParsedWaits.size());
    }
    // The entry of a file (nullptr when none); use under the queue lock.
    PCodeFileItem FindFile(const QString &fileName);
    // The first entry bound to the editor (nullptr when none); use under the queue lock.
    PCodeFileItem FindEditorFile(const QObject *editor);

    // ---- declaration search and navigation ----------------------------------------------------
    // Lists the declarations of the kinds (TCodeSearchKind bits) of every parsed file, of one
    // exact name and of one file when given (empty: no filter). True while the parser thread
    // works, that is when the results may be incomplete.
    bool SearchDeclarations(quint32 kinds, TCodeSearchRecArray &results,
                            const QString &name = QString(), const QString &fileName = QString());
    static void FreeSearchResults(TCodeSearchRecArray &results) { results.clear(); }
    TCodeNavigator *Navigator() const { return FNavigator.get(); }

    // The re-parse delay timer's step (run by the timer).
    void ReparseTimerTick();

    // ---- state, for the windows and tests (user-interface thread) ----------------------------
    QStringList QueuedFiles() const;
    bool IsQueued(const QString &fileName) const;
    QObject *EditorOf(const QString &fileName) const;
    QString CurrentFile() const;
    // The state of the file's entry, -1 when it is not queued.
    int FileState(const QString &fileName) const;
    // The file's model (nullptr when not queued); valid until the next result for it is published.
    TCodeFileContainer *FileContainer(const QString &fileName) const;
    TCodeItemManager *ItemManager() const;
    TCodeManagerThread *Thread() const { return FThread; }

signals:
    // For each file the parser thread processes, on the user-interface thread.
    void OnProcess(const QString &fileName, TCodeProcessState state);
    // The thread woke (true) or found nothing more to do (false).
    void OnThreadStatus(bool working);
    // A completion-mode parse of the current file was published.
    void PhpCompletionReady();
    // A syntax check of the current file was delivered: the engine's errors (with the engine
    // check on), the interpreter's (with the PHP check on), then the todo and bug comments.
    void OnWebSyntaxCheck(const TCodeSyntaxErrorItems &errors);
    void OnPhpSyntaxCheck(const TCodeSyntaxErrorItems &errors);
    void OnUserItemsCheck(const TCodeUserItems &todoList, const TCodeUserItems &bugList);
    // Each folder the project walk of LoadProject enters, emitted on the walking thread.
    void OnProjectWalkFolder(const QString &folder);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    TCodeInsightHtml FHtmlInsight;
    TCodeInsightCss FCssInsight;
    TCodeInsightPhp FPhpInsight;
    ICodeCompletionPopup *FCompletionPopup = nullptr;
    ICodeInsightHost *FInsightHost = nullptr;
    QTimer *FAutoTimer = nullptr;
    bool FAutoArmed = false;
    int FAutoX = 0;
    int FAutoY = 0;
    bool FAutoTriggered = false;
    bool FSwallowNext = false;
    int FCompletionLine = 0;
    bool FListAbove = false;
    TCodeParamHint FParamHint;
    std::unique_ptr<TWebEngine> FCompletionEngine;
    std::unique_ptr<TWebHtmlSyn> FCompletionHighlighter;
    ICodeInsightEditor *currentInsightEditor();
    ICodeInsightEditor *insightEditorOf(QObject *editor) const;
    void closeCompletionList();
    TWebSyntaxCheckSettings FSyntaxCheck;
    std::unique_ptr<TConOutputCatcher> FSyntaxCheckWorker;
    QTimer *FSyntaxCheckTimer = nullptr;
    TCodeSyntaxErrorItems FEngineErrors;
    TCodeSyntaxErrorItems FPhpErrors;
    TCodeSyntaxCheckEncoder FSyntaxCheckEncoder;
    friend class TCodeManagerThread;

    // The first entry of the file in queue order, skipping those marked remove after parse.
    PCodeFileItem IndexOfFile(const QString &fileName) const;
    // The first entry bound to the editor in queue order.
    PCodeFileItem indexOfEditor(const QObject *editor) const;
    void DeactivateCurrentFile();
    void RefreshExplorer();
    // A new pending entry of the file at the queue front.
    void addEntry(const QString &fileName);
    // The same, left out of the name index (the caller puts it there).
    PCodeFileItem newEntry(const QString &fileName);
    void moveToFront(PCodeFileItem entry);
    // The entry's text could not be read: it goes pending to the queue end until a later wake-up.
    void retryLater(PCodeFileItem entry);
    // Every state change goes through here, so the index of pending entries follows it.
    void setState(PCodeFileItem entry, quint8 state);
    void indexPending(PCodeFileItem entry);
    void unindexPending(PCodeFileItem entry);
    // The entry leaves the queue and every index, and is freed.
    void dropEntry(PCodeFileItem entry);
    void freeEntry(PCodeFileItem entry);
    void unbindEditor(PCodeFileItem entry);
    void editorDestroyed(QObject *editor);
    void wakeThread();
    void RestartSyntaxCheck();
    // Worker thread: the scan of a finished check.
    void RunWebSyntaxCheck(TWebPhpSyntaxCheckTask *task);
    // User-interface thread: hands a finished check's results on.
    void PhpSyntaxCheckDone(TWebPhpSyntaxCheckTask *task, bool aborted);
    // The current editor's text as UTF-8 bytes; false when it cannot be read.
    bool CopyEditorText(QByteArray &text);
    // Reads through the reader: 1 read, 0 not read, -1 no reader. The text last read is handed
    // to the reader, so the syntax check and the parser share a copy while the text is unchanged.
    int readEditor(QObject *editor, QByteArray &text);

    // parser thread side
    // Takes the first pending entry (`key` is its queue key); `ahead` gets the next few pending
    // entries read from disk, which the thread reads ahead.
    bool PickNextFile(PCodeFileItem &entry, QString &fileName, qint64 &key, bool &inEditor,
                      bool &completion, int &caretX, int &caretY,
                      QList<TCodeFileReader::TFile> &ahead);
    bool finishParse(PCodeFileItem entry, bool read);
    // user-interface side of the thread's synchronised calls
    // 1 read, 0 not read, -1 no reader for editors (the file is then read from disk).
    int ReadEditorText(PCodeFileItem entry, QByteArray &text);
    // Exchanges the thread's spare container (the parsed model) with the entry's.
    void PublishResult(PCodeFileItem entry, TCodeFileContainer *&spare);
    void fireProcess(const QString &fileName, TCodeProcessState state);
    void fireThreadStatus(bool working);

    TCodeManagerThread *FThread = nullptr;
    ICodeExplorer *FCodeExplorer = nullptr;
    TCodeCompletionOptions FCompletionOptions;
    int FCompletionAutoTimer = 1000;
    TCodeExplorerOptions FExplorerOptions;
    mutable std::recursive_mutex FQueueLock;
    std::mutex FParserLock;
    PCodeFileItem FCurrentFile = nullptr;
    quint8 FCompletionRequest = 0;
    int FCaretX = 0;
    int FCaretY = 0;
    bool FCurrentFileChanged = false;
    // The queue in its order (each entry's Order grows from front to end) and, in the same order
    // (keyed by Order), the pending entries the thread may take now and those waiting for a
    // later wake-up; the thread takes
    // the first of FPending, so picking a file costs the same however many are parsed.
    // The entries are kept in FStore, which outlives every holder of them among the members
    // below.
    TCodeFileStore FStore{sizeof(TCodeFileItem), alignof(TCodeFileItem)};
    TCodeFileQueue FQueue;
    TCodePendingIndex FPending;
    TCodePendingIndex FRetry;
    qint64 FFrontKey = 0;
    qint64 FBackKey = 0;
    // Look-ups by file name (entries marked remove after parse left out) and by editor.
    TCodeNameIndex FByName{FStore};
    QMultiHash<const QObject *, PCodeFileItem> FByEditor;
    // The explorer's tree state of each file opened in an editor.
    QHash<PCodeFileItem, TCodeTreeState> FTreeStates;
    QTimer *FReparseTimer = nullptr;
    int FWaitAfterFileChange = 1500;
    QThread::Priority FThreadPriority = QThread::NormalPriority;
    bool FBuiltInLoaded = false;
    std::unique_ptr<TCodeBuiltInContainer> FBuiltIn;
    // The model of every entry not parsed yet (read only), so a project's files do not each
    // hold an empty one.
    std::unique_ptr<TCodeFileContainer> FNoModel;
    std::unique_ptr<TCodeNavigator> FNavigator;
    std::mutex FBuiltInLock;
    bool FCompletionVisible = false;
    bool FDestroying = false;
    // Connections counted as they come and go: the notifications run with Qt's connection lock
    // held, so they must not ask the object about its connections.
    std::atomic<int> FProcessListeners{0};
    std::atomic<int> FStatusListeners{0};
    TCodeEditorTextReader FEditorTextReader;
    QByteArray FLastEditorText;

    struct TProjectWalk;
    // Walks the project's root and library folders, then the folders met through links.
    static void walkProject(TProjectWalk &walk, const TProjectSource &project, int targets);
    // Walks the folder for the targets given (bits of the project filter's targets).
    static void walkProjectFolder(TProjectWalk &walk, const QString &folder, int targets);
    std::atomic<bool> FCancelLoadProject{false};
    QStringList FProjectFiles;

    // Commands waiting for their editor's parse, in the order given; under the queue lock (a
    // project load on its worker unbinds editors, and their commands go with them).
    class TParsedWait
    {
    public:
        TParsedWait(const QObject *editor, std::function<void()> command, bool anyParse,
                    int budgetMs)
            : FEditor(editor), FCommand(std::move(command)), FAnyParse(anyParse),
              FDeadline(budgetMs)
        {}
        const QObject *Editor() const { return FEditor; }
        bool AnyParse() const { return FAnyParse; }
        const QDeadlineTimer &Deadline() const { return FDeadline; }
        void Run() const { FCommand(); }

    private:
        const QObject *FEditor;
        std::function<void()> FCommand;
        bool FAnyParse;
        QDeadlineTimer FDeadline;
    };
    std::vector<TParsedWait> FParsedWaits;
    QTimer *FParsedWaitTimer = nullptr;
    // Whether the entry's model can be read for a waiting command (under the queue lock); a
    // current file changed since its parse goes to be parsed again.
    bool parsedForCommand(PCodeFileItem entry, bool anyParse);
    // Runs the waiting commands whose parse is there, drops those that can no longer run.
    void runParsedWaits();
    void dropParsedWaits(const QObject *editor);
};

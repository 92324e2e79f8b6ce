#include "codeintel/WebCodeManager.h"

#include "codeintel/CodeBuiltInContainer.h"
#include "codeintel/CodeNavigator.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/insight/CodeCompletionFill.h"
#include "codeintel/uConOutputCatcher.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uFolderEntries.h"
#include "shell/document/uTextLines.h"
#include "shell/uPhpRun.h"
#include "shell/uPreviewPaths.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebHighlighterMisc.h"
#include "syntax/WebOptions.h"
#include "syntax/WebTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMetaMethod>
#include <QSet>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

TCodeEditorTextReader &defaultEditorTextReader()
{
    static TCodeEditorTextReader reader;
    return reader;
}

} // namespace

TWebCodeManager::TWebCodeManager(QObject *parent)
    : QObject(parent), FPhpInsight([this] { ReleaseHeldFiles(); })
{
    FReparseTimer = new QTimer(this);
    FReparseTimer->setInterval(FWaitAfterFileChange);
    connect(FReparseTimer, &QTimer::timeout, this, &TWebCodeManager::ReparseTimerTick);
    FReparseTimer->start();
    FThread = new TCodeManagerThread(this);
    FNoModel = std::make_unique<TCodeFileContainer>(FThread->ItemManager());
    FNavigator = std::make_unique<TCodeNavigator>(this);
    FAutoTimer = new QTimer(this);
    FAutoTimer->setInterval(FCompletionAutoTimer);
    connect(FAutoTimer, &QTimer::timeout, this, &TWebCodeManager::AutoTriggerTick);
    FCompletionEngine = std::make_unique<TWebEngine>();
    FCompletionHighlighter = std::make_unique<TWebHtmlSyn>();
    FCompletionHighlighter->SetEngine(FCompletionEngine.get());
    SetCompletionOptions(
        TCodeCompletionOptions::fromInt(0xFFFF & ~(ccoAcceptOnlyByEnter | ccoCloseIfEmpty)) |
        ccoPhpShowDescInParamHint | ccoSelectFirstIfNoMatch | ccoReplaceKeyword);
    FSyntaxCheckWorker = std::make_unique<TConOutputCatcher>(QStringLiteral("TSyntaxCheckThread"));
    FSyntaxCheckWorker->SetTaskDoneEvents(
        [this](TThreadWorker *, TThreadTask *task, bool aborted) {
            PhpSyntaxCheckDone(static_cast<TWebPhpSyntaxCheckTask *>(task), aborted);
        },
        [this](TThreadWorker *, TThreadTask *task, bool) {
            RunWebSyntaxCheck(static_cast<TWebPhpSyntaxCheckTask *>(task));
        });
    FSyntaxCheckTimer = new QTimer(this);
    FSyntaxCheckTimer->setInterval(1000);
    connect(FSyntaxCheckTimer, &QTimer::timeout, this, &TWebCodeManager::StartSyntaxCheck);
    FThread->start(FThreadPriority);
}

TWebCodeManager::~TWebCodeManager()
{
    FDestroying = true;
    // A check under way is ended (its interpreter killed) and nothing more is delivered; it
    // uses the parser thread's highlighter, so it goes first.
    FSyntaxCheckTimer->stop();
    FSyntaxCheckWorker.reset();
    FCompletionPopup = nullptr;
    // An explorer that outlives the manager must not call back into it.
    SetCodeExplorer(nullptr);
    FNavigator.reset();
    ReleaseHeldFiles();
    {
        std::lock_guard lock(FQueueLock);
        FCurrentFileChanged = false;
        FCurrentFile = nullptr;
        FCompletionRequest = 0;
    }
    ClearFiles();
    FThread->Terminate();
    FThread->wait();
    {
        // The thread has ended; the lock orders these frees after its last hold of the queue in
        // a way thread checkers see too (the wait's own ordering is inside Qt).
        std::lock_guard lock(FQueueLock);
        for (PCodeFileItem entry = FQueue.Front(); entry;) {
            const PCodeFileItem next = entry->QueueNext;
            freeEntry(entry);
            entry = next;
        }
        FQueue.clear();
        FPending.clear();
        FRetry.clear();
        FByName.clear();
        FByEditor.clear();
        FBuiltIn.reset();
        FNoModel.reset();
    }
    delete FThread;
    FThread = nullptr;
}

void TWebCodeManager::SetDefaultEditorTextReader(TCodeEditorTextReader reader)
{
    defaultEditorTextReader() = std::move(reader);
}

void TWebCodeManager::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TWebCodeManager::OnProcess))
        ++FProcessListeners;
    else if (signal == QMetaMethod::fromSignal(&TWebCodeManager::OnThreadStatus))
        ++FStatusListeners;
}

void TWebCodeManager::disconnectNotify(const QMetaMethod &signal)
{
    // Called with Qt's connection lock held (a receiver going away disconnects this way), so
    // the count is kept here rather than asked for. A wildcard disconnection names no signal
    // and leaves the counts: a report to no one costs only its call.
    const auto drop = [](std::atomic<int> &count) {
        int now = count.load();
        while (now > 0 && !count.compare_exchange_weak(now, now - 1)) {
        }
    };
    if (signal == QMetaMethod::fromSignal(&TWebCodeManager::OnProcess))
        drop(FProcessListeners);
    else if (signal == QMetaMethod::fromSignal(&TWebCodeManager::OnThreadStatus))
        drop(FStatusListeners);
}

// ---- the name index

size_t TCodeNameIndex::hashOf(const QString &name) const
{
    return qHash(name, size_t(QHashSeed::globalSeed()));
}

TCodeNameIndex::TSlot *TCodeNameIndex::slotOf(const QString &name, size_t hash) const
{
    const size_t mask = FCapacity - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        TSlot *slot = FSlots + i;
        if (!slot->Entry || (slot->Hash == hash && slot->Entry->FileName == name))
            return slot;
    }
}

void TCodeNameIndex::reserveOneMore()
{
    // At most half the table taken, so a look-up meets few others.
    if ((FCount + 1) * 2 <= FCapacity)
        return;
    const size_t capacity = std::max<size_t>(16, FCapacity * 2);
    auto *table = static_cast<TSlot *>(FStore.NewTable(capacity * sizeof(TSlot)));
    for (size_t i = 0; i < FCapacity; ++i) {
        if (const TSlot &slot = FSlots[i]; slot.Entry) {
            size_t at = slot.Hash & (capacity - 1);
            while (table[at].Entry)
                at = (at + 1) & (capacity - 1);
            table[at] = slot;
        }
    }
    FStore.FreeTable(FSlots, FCapacity * sizeof(TSlot));
    FSlots = table;
    FCapacity = capacity;
}

void TCodeNameIndex::Insert(const QString &name, PCodeFileItem entry)
{
    reserveOneMore();
    const size_t hash = hashOf(name);
    TSlot *slot = slotOf(name, hash);
    if (slot->Entry) {
        FMore.insert(name, entry);
    } else {
        *slot = {entry, hash};
        ++FCount;
    }
}

void TCodeNameIndex::Remove(const QString &name, PCodeFileItem entry)
{
    if (!FSlots)
        return;
    const size_t hash = hashOf(name);
    TSlot *slot = slotOf(name, hash);
    if (!slot->Entry)
        return;
    if (slot->Entry != entry) {
        FMore.remove(name, entry);
        return;
    }
    if (const auto more = FMore.find(name); more != FMore.end()) {
        slot->Entry = more.value();
        FMore.erase(more);
        return;
    }
    // The slot empties; entries after it in its run move back where their look-up still finds
    // them, so no run is broken.
    const size_t mask = FCapacity - 1;
    size_t hole = size_t(slot - FSlots);
    for (size_t i = (hole + 1) & mask; FSlots[i].Entry; i = (i + 1) & mask) {
        const size_t home = FSlots[i].Hash & mask;
        // The entry stays when its home lies after the hole, up to its own slot (cyclically).
        const bool stays = hole <= i ? hole < home && home <= i : hole < home || home <= i;
        if (!stays) {
            FSlots[hole] = FSlots[i];
            hole = i;
        }
    }
    FSlots[hole] = {};
    --FCount;
}

void TCodeNameIndex::clear()
{
    FStore.FreeTable(FSlots, FCapacity * sizeof(TSlot));
    FSlots = nullptr;
    FCapacity = 0;
    FCount = 0;
    FMore.clear();
}

// ---- queue helpers (under the queue lock)
// ---------------------------------------------------------

namespace {

// The entry nearest the queue front among those of one key (almost always one).
template <typename Hash, typename Key> PCodeFileItem firstInQueue(const Hash &hash, const Key &key)
{
    PCodeFileItem first = nullptr;
    for (auto [it, end] = hash.equal_range(key); it != end; ++it) {
        if (!first || it.value()->Order < first->Order)
            first = it.value();
    }
    return first;
}

} // namespace

PCodeFileItem TWebCodeManager::IndexOfFile(const QString &fileName) const
{
    return FByName.First(fileName);
}

PCodeFileItem TWebCodeManager::indexOfEditor(const QObject *editor) const
{
    return editor ? firstInQueue(FByEditor, editor) : nullptr;
}

PCodeFileItem TWebCodeManager::FindFile(const QString &fileName)
{
    std::lock_guard lock(FQueueLock);
    return IndexOfFile(fileName);
}

void TWebCodeManager::addEntry(const QString &fileName)
{
    FByName.Insert(fileName, newEntry(fileName));
}

PCodeFileItem TWebCodeManager::newEntry(const QString &fileName)
{
    auto *entry = new (FStore.NewEntry()) TCodeFileItem;
    entry->FileName = fileName;
    entry->Container = FNoModel.get();
    entry->Order = --FFrontKey;
    FQueue.PushFront(entry);
    indexPending(entry);
    return entry;
}

void TWebCodeManager::indexPending(PCodeFileItem entry)
{
    entry->Retrying = false;
    FPending.Insert(entry);
}

void TWebCodeManager::unindexPending(PCodeFileItem entry)
{
    (entry->Retrying ? FRetry : FPending).Erase(entry);
    entry->Retrying = false;
}

void TWebCodeManager::setState(PCodeFileItem entry, quint8 state)
{
    if (entry->State == state)
        return;
    if (entry->State == cfsPending)
        unindexPending(entry);
    entry->State = state;
    if (state == cfsPending)
        indexPending(entry);
}

void TWebCodeManager::moveToFront(PCodeFileItem entry)
{
    if (FQueue.Front() == entry)
        return;
    const bool pending = entry->State == cfsPending;
    if (pending)
        unindexPending(entry);
    FQueue.Remove(entry);
    entry->Order = --FFrontKey;
    FQueue.PushFront(entry);
    if (pending)
        indexPending(entry);
}

void TWebCodeManager::retryLater(PCodeFileItem entry)
{
    FQueue.Remove(entry);
    entry->Order = ++FBackKey;
    FQueue.PushBack(entry);
    entry->State = cfsPending;
    entry->FailedWake = quint32(FThread->WakeCount());
    entry->Retrying = true;
    FRetry.Insert(entry);
}

void TWebCodeManager::dropEntry(PCodeFileItem entry)
{
    if (entry->State == cfsPending)
        unindexPending(entry);
    if (entry->State != cfsRemoveAfterParse)
        FByName.Remove(entry->FileName, entry);
    if (entry->Editor)
        FByEditor.remove(entry->Editor, entry);
    FQueue.Remove(entry);
    freeEntry(entry);
}

void TWebCodeManager::freeEntry(PCodeFileItem entry)
{
    FTreeStates.remove(entry);
    if (entry->Container != FNoModel.get())
        delete entry->Container;
    entry->~TCodeFileItem();
    FStore.FreeEntry(entry);
}

void TWebCodeManager::unbindEditor(PCodeFileItem entry)
{
    if (entry->Editor) {
        QObject *editor = entry->Editor;
        entry->Editor = nullptr;
        entry->InEditor = 0;
        FByEditor.remove(editor, entry);
        dropParsedWaits(editor);
        if (!FByEditor.contains(editor))
            disconnect(editor, &QObject::destroyed, this, &TWebCodeManager::editorDestroyed);
    }
    entry->InEditor = 0;
}

void TWebCodeManager::wakeThread()
{
    if (FThread)
        FThread->Wake();
}

// ---- operations of the windows
// --------------------------------------------------------------------

void TWebCodeManager::AddFile(const QString &fileName)
{
    std::lock_guard lock(FQueueLock);
    if (IndexOfFile(fileName))
        return;
    addEntry(fileName);
    wakeThread();
}

void TWebCodeManager::RemoveFile(const QString &fileName)
{
    std::lock_guard lock(FQueueLock);
    PCodeFileItem entry = IndexOfFile(fileName);
    if (!entry)
        return;
    if (entry == FCurrentFile)
        DeactivateCurrentFile();
    FTreeStates.remove(entry);
    unbindEditor(entry);
    if (entry->State == cfsParsing) {
        FByName.Remove(entry->FileName, entry);
        setState(entry, cfsRemoveAfterParse);
        // Nothing will read what the parse finds: it ends now, and with it the parse status.
        FThread->AbortParse();
    } else {
        dropEntry(entry);
    }
}

void TWebCodeManager::ClearFiles()
{
    std::lock_guard lock(FQueueLock);
    // Emptied with its room, which a large project's list makes megabytes of.
    FProjectFiles = QStringList();
    DeactivateCurrentFile();
    // Every entry leaves the name and pending indexes, so they are emptied whole rather than one
    // entry at a time; an entry being parsed stays in the queue until its parse ends.
    FByName.clear();
    FPending.clear();
    FRetry.clear();
    FTreeStates.clear();
    for (PCodeFileItem entry = FQueue.Front(); entry;) {
        const PCodeFileItem next = entry->QueueNext;
        unbindEditor(entry);
        entry->Retrying = false;
        entry->PendingIn = 0;
        if (entry->State == cfsParsing) {
            entry->State = cfsRemoveAfterParse;
            FThread->AbortParse();
        } else if (entry->State != cfsRemoveAfterParse) {
            FQueue.Remove(entry);
            freeEntry(entry);
        }
        entry = next;
    }
}

void TWebCodeManager::OpenEditor(const QString &fileName, QObject *editor)
{
    FParamHint.Forget();
    {
        std::lock_guard lock(FQueueLock);
        if (PCodeFileItem entry = IndexOfFile(fileName)) {
            if (entry->Editor && entry->Editor != editor)
                unbindEditor(entry);
            entry->InEditor = editor ? 1 : 0;
            if (editor && entry->Editor != editor)
                FByEditor.insert(editor, entry);
            entry->Editor = editor;
            FTreeStates.insert(entry, TCodeTreeState());
            // Every bound editor is watched, so an editor destroyed without CloseEditor never
            // leaves a dangling binding for the parser thread to read.
            if (editor)
                connect(editor, &QObject::destroyed, this, &TWebCodeManager::editorDestroyed,
                        Qt::UniqueConnection);
        }
    }
    RestartSyntaxCheck();
}

void TWebCodeManager::editorDestroyed(QObject *editor)
{
    CloseEditor(editor);
}

void TWebCodeManager::EditorChanged(QObject *editor)
{
    std::lock_guard lock(FQueueLock);
    PCodeFileItem entry = indexOfEditor(editor);
    if (!entry) {
        RestartSyntaxCheck();
        return;
    }
    if (entry == FCurrentFile) {
        FCurrentFileChanged = true;
        FReparseTimer->stop();
        FReparseTimer->start();
        RestartSyntaxCheck();
        return;
    }
    if (entry->State == cfsParsed)
        setState(entry, cfsPending);
    else if (entry->State == cfsParsing)
        entry->ChangedWhileParsing = true;
    moveToFront(entry);
    wakeThread();
}

void TWebCodeManager::CloseEditor(QObject *editor)
{
    FParamHint.Forget();
    if (editor && (FCompletionVisible || FPhpInsight.Editor() || FHtmlInsight.Editor() ||
                   FCssInsight.Editor())) {
        // A list on the closing editor goes with it, and so do the providers' references to it.
        const ICodeInsightEditor *insight = insightEditorOf(editor);
        if (insight && (insight == FPhpInsight.Editor() || insight == FHtmlInsight.Editor() ||
                        insight == FCssInsight.Editor()))
            closeCompletionList();
    }
    FLastEditorText.clear();
    std::lock_guard lock(FQueueLock);
    if (PCodeFileItem entry = indexOfEditor(editor)) {
        if (entry == FCurrentFile)
            DeactivateCurrentFile();
        unbindEditor(entry);
        if (entry->State == cfsParsed)
            setState(entry, cfsPending);
        else if (entry->State == cfsParsing)
            entry->ChangedWhileParsing = true;
        FTreeStates.remove(entry);
    }
    wakeThread();
}

void TWebCodeManager::RenameEditorFile(const QString &fileName, QObject *editor)
{
    std::lock_guard lock(FQueueLock);
    if (PCodeFileItem entry = indexOfEditor(editor)) {
        FByName.Remove(entry->FileName, entry);
        entry->FileName = fileName;
        FByName.Insert(fileName, entry);
    }
    RefreshExplorer();
}

bool TWebCodeManager::SetActiveEditor(QObject *editor)
{
    FParamHint.Forget();
    {
        std::lock_guard lock(FQueueLock);
        if (editor != (FCurrentFile ? FCurrentFile->Editor : nullptr))
            closeCompletionList();
    }
    ReleaseHeldFiles();
    std::lock_guard lock(FQueueLock);
    if (editor == (FCurrentFile ? FCurrentFile->Editor : nullptr))
        return false;
    if (FCodeExplorer && FCurrentFile) {
        if (const auto state = FTreeStates.find(FCurrentFile); state != FTreeStates.end())
            FCodeExplorer->SaveTreeState(state.value());
    }
    DeactivateCurrentFile();
    if (!editor)
        return true;
    if (PCodeFileItem entry = indexOfEditor(editor)) {
        FCurrentFile = entry;
        if (FCurrentFile->State == cfsPending)
            moveToFront(FCurrentFile);
    }
    if (FCodeExplorer) {
        FCodeExplorer->BeginUpdate();
        RefreshExplorer();
        if (FCurrentFile) {
            if (const auto state = FTreeStates.find(FCurrentFile); state != FTreeStates.end())
                FCodeExplorer->RestoreTreeState(state.value());
        }
        FCodeExplorer->EndUpdate();
    }
    RestartSyntaxCheck();
    return true;
}

void TWebCodeManager::DeactivateCurrentFile()
{
    FCompletionRequest = 0;
    if (!FCurrentFile)
        return;
    if (FCodeExplorer)
        FCodeExplorer->ClearTree();
    if (FCurrentFile->State == cfsParsed)
        setState(FCurrentFile, cfsPending);
    FCurrentFile = nullptr;
    FCurrentFileChanged = false;
    wakeThread();
}

void TWebCodeManager::RefreshExplorer()
{
    if (!FCodeExplorer)
        return;
    std::lock_guard lock(FQueueLock);
    if (FCurrentFile && FCurrentFile->State == cfsParsed) {
        FCurrentFile->Container->FileName = FCurrentFile->FileName;
        FCodeExplorer->UpdateTree(FCurrentFile->Container);
    } else if (FCurrentFile &&
               (FCurrentFile->State == cfsHeld || FCurrentFile->State == cfsReparseWanted)) {
        // the explorer keeps showing the held model
    } else {
        FCodeExplorer->ClearTree();
    }
}

void TWebCodeManager::SetCodeExplorer(ICodeExplorer *explorer)
{
    if (FCodeExplorer == explorer)
        return;
    if (FCodeExplorer)
        FCodeExplorer->SetCodeManager(nullptr);
    FCodeExplorer = explorer;
    if (FCodeExplorer) {
        FCodeExplorer->ClearTree();
        FCodeExplorer->SetCodeManager(this);
    }
}

void TWebCodeManager::ReparseTimerTick()
{
    if (!FCurrentFileChanged)
        return;
    std::lock_guard lock(FQueueLock);
    PCodeFileItem entry = nullptr;
    if (FCurrentFile) {
        entry = indexOfEditor(FCurrentFile->Editor);
        if (!entry)
            entry = FCurrentFile;
    }
    if (entry) {
        switch (entry->State) {
        case cfsPending:
        case cfsParsed:
            setState(entry, cfsPending);
            moveToFront(entry);
            break;
        case cfsHeld:
        case cfsReparseWanted:
            setState(entry, IsCompletionVisible() ? cfsReparseWanted : cfsPending);
            moveToFront(entry);
            break;
        case cfsParsing:
            entry->ChangedWhileParsing = true;
            break;
        default:
            break;
        }
    }
    FCurrentFileChanged = false;
    wakeThread();
}

void TWebCodeManager::SetWaitAfterFileChange(int ms)
{
    FWaitAfterFileChange = ms;
    FReparseTimer->setInterval(ms);
}

int TWebCodeManager::ThreadWaitAfterProcess() const
{
    return FThread->WaitAfterProcess;
}

void TWebCodeManager::SetThreadWaitAfterProcess(int ms)
{
    FThread->WaitAfterProcess = ms;
}

void TWebCodeManager::SetThreadPriority(QThread::Priority priority)
{
    FThreadPriority = priority;
    if (FThread->isRunning())
        FThread->setPriority(priority);
}

void TWebCodeManager::ShowParamHint()
{
    if (!FCurrentFile || !FInsightHost)
        return;
    if (QObject *editor = FCurrentFile->Editor)
        FInsightHost->ActivateParamHint(editor);
}

void TWebCodeManager::SetHtmlVersion(TWebHtmlVersion version)
{
    FHtmlInsight.SetHtmlVersion(version);
    FCompletionEngine->Options()->SetHtmlVersion(version);
    std::lock_guard lock(FParserLock);
    FThread->Engine()->Options()->SetHtmlVersion(version);
}

void TWebCodeManager::SetCssVersion(TWebCssVersion version)
{
    FCompletionEngine->Options()->SetCssVersion(version);
    std::lock_guard lock(FParserLock);
    FThread->Engine()->Options()->SetCssVersion(version);
}

TWebPhpVersion TWebCodeManager::PhpVersion() const
{
    return FThread->Engine()->OptionsRecord().PhpVersion;
}

void TWebCodeManager::SetPhpVersion(TWebPhpVersion version)
{
    std::lock_guard lock(FParserLock);
    if (FThread->Engine()->OptionsRecord().PhpVersion != version)
        FBuiltInLoaded = false;
    FThread->Engine()->Options()->SetPhpVersion(version);
}

PCodeFileItem TWebCodeManager::FindEditorFile(const QObject *editor)
{
    std::lock_guard lock(FQueueLock);
    return indexOfEditor(editor);
}

namespace {

void searchContainer(const TCodeContainer &c, quint32 kinds, const QByteArray &name,
                     const QString &fileName, TCodeSearchRecArray &results)
{
    const std::pair<quint32, const TCodeItemSortedList *> lists[] = {
        {cskFunction, &c.Functions}, {cskClass, &c.Classes},      {cskInterface, &c.Interfaces},
        {cskConstant, &c.Constants}, {cskVariable, &c.Variables},
    };
    for (const auto &[kind, list] : lists) {
        if (!(kinds & kind))
            continue;
        for (TCodeItem *head : *list) {
            if (!name.isEmpty() && head->NameView() != QByteArrayView(name))
                continue;
            for (TCodeItem *item = head; item; item = kind == cskVariable ? item->Next : nullptr) {
                if (results.size() == results.capacity())
                    results.reserve(qMax(results.capacity() * 2, results.capacity() + 8192));
                results.append({fileName, item->Char, item->Line, item->NameText(), item});
            }
        }
    }
}

} // namespace

bool TWebCodeManager::SearchDeclarations(quint32 kinds, TCodeSearchRecArray &results,
                                         const QString &name, const QString &fileName)
{
    results.clear();
    const QByteArray wanted = name.toUtf8();
    std::lock_guard lock(FQueueLock);
    for (PCodeFileItem entry : FQueue) {
        // Linux file names differ by letter case: the filter compares them exactly.
        if (entry->State != cfsParsed || !entry->Container ||
            (!fileName.isEmpty() && entry->FileName != fileName))
            continue;
        const TCodeFileContainer &file = *entry->Container;
        searchContainer(file, kinds, wanted, entry->FileName, results);
        for (TCodeItem *cls : file.Classes)
            if (cls->Members())
                searchContainer(*cls->Members(), kinds, wanted, entry->FileName, results);
        for (TCodeItem *intf : file.Interfaces)
            if (intf->Members())
                searchContainer(*intf->Members(), kinds, wanted, entry->FileName, results);
    }
    return IsThreadWorking();
}

void TWebCodeManager::LoadDefinitions(TWebPhpVersion version)
{
    FBuiltInLoaded = true;
    FParamHint.Forget();
    std::unique_ptr<QIODevice> store(OpenBuiltInDefinitionsStore());
    // The item manager guards its class and interface lists itself (the parser thread adds to
    // them meanwhile); this lock keeps readers of the built-in container out during the load.
    std::lock_guard lock(FBuiltInLock);
    if (!FBuiltIn)
        FBuiltIn = std::make_unique<TCodeBuiltInContainer>(FThread->ItemManager());
    try {
        FBuiltIn->LoadBuiltInDefinitions(store.get(), int(version));
    } catch (...) {
        FBuiltIn->Clear();
    }
}

bool TWebCodeManager::IsThreadWorking() const
{
    return FThread->Working();
}

// ---- completion hand-over
// -------------------------------------------------------------------------

void TWebCodeManager::RequestCompletionParse(int caretX, int caretY)
{
    ReleaseHeldFiles();
    {
        std::lock_guard lock(FQueueLock);
        if (!FCurrentFile)
            return;
        FCompletionRequest = 1;
        FCaretX = caretX;
        FCaretY = caretY;
        FCurrentFileChanged = true;
    }
    ReparseTimerTick();
}

TCodeCompletionScope *TWebCodeManager::CompletionScope() const
{
    return FThread->CompletionScope();
}

void TWebCodeManager::ReleaseHeldFiles()
{
    std::lock_guard lock(FQueueLock);
    FPhpInsight.Clear();
    bool wake = false;
    for (PCodeFileItem entry : FQueue) {
        if (entry->State == cfsHeld) {
            setState(entry, cfsParsed);
        } else if (entry->State == cfsReparseWanted) {
            setState(entry, cfsPending);
            wake = true;
        }
    }
    if (wake)
        wakeThread();
    if (!FParsedWaits.empty())
        QMetaObject::invokeMethod(this, &TWebCodeManager::runParsedWaits, Qt::QueuedConnection);
}

void TWebCodeManager::HoldParsedFiles()
{
    std::lock_guard lock(FQueueLock);
    for (PCodeFileItem entry : FQueue) {
        if (entry->State == cfsParsed)
            setState(entry, cfsHeld);
    }
}

bool TWebCodeManager::parsedForCommand(PCodeFileItem entry, bool anyParse)
{
    if (entry->State != cfsParsed)
        return false;
    if (anyParse || entry != FCurrentFile || !FCurrentFileChanged)
        return true;
    // The current file changed since this parse: it goes to be parsed again now, not after the
    // pause that follows typing.
    setState(entry, cfsPending);
    moveToFront(entry);
    FCurrentFileChanged = false;
    wakeThread();
    return false;
}

PCodeFileItem TWebCodeManager::LockParsedEditorFile(const QObject *editor, bool anyParse)
{
    FQueueLock.lock();
    PCodeFileItem entry = indexOfEditor(editor);
    if (entry && entry->State == cfsParsed &&
        (anyParse || entry != FCurrentFile || !FCurrentFileChanged))
        return entry; // the caller unlocks
    FQueueLock.unlock();
    return nullptr;
}

bool TWebCodeManager::WhenParsed(QObject *editor, std::function<void()> command, bool anyParse,
                                 int budgetMs)
{
    {
        std::lock_guard lock(FQueueLock);
        PCodeFileItem entry = indexOfEditor(editor);
        if (!entry || budgetMs < 0)
            return false;
        // Behind the editor's earlier commands, whose parse is the same one.
        bool behind = false;
        for (const TParsedWait &wait : FParsedWaits)
            behind = behind || wait.Editor() == editor;
        if (!behind && parsedForCommand(entry, anyParse)) {
            // Run below, without the lock, as a command given later would be.
        } else {
            FParsedWaits.emplace_back(editor, std::move(command), anyParse, budgetMs);
            if (!FParsedWaitTimer) {
                FParsedWaitTimer = new QTimer(this);
                FParsedWaitTimer->setSingleShot(true);
                connect(FParsedWaitTimer, &QTimer::timeout, this, &TWebCodeManager::runParsedWaits);
            }
            if (!FParsedWaitTimer->isActive() || FParsedWaitTimer->remainingTime() > budgetMs)
                FParsedWaitTimer->start(budgetMs);
            return false;
        }
    }
    command();
    return true;
}

void TWebCodeManager::runParsedWaits()
{
    if (FDestroying)
        return;
    // Taken out first: a command may give another, close its document or reach the manager.
    std::vector<TParsedWait> ready;
    qint64 nextMs = -1;
    {
        std::lock_guard lock(FQueueLock);
        QSet<const QObject *> waiting; // an editor whose earlier command still waits
        for (auto it = FParsedWaits.begin(); it != FParsedWaits.end();) {
            PCodeFileItem entry = indexOfEditor(it->Editor());
            if (!entry || it->Deadline().hasExpired()) {
                it = FParsedWaits.erase(it);
                continue;
            }
            if (!waiting.contains(it->Editor()) && parsedForCommand(entry, it->AnyParse())) {
                ready.push_back(std::move(*it));
                it = FParsedWaits.erase(it);
                continue;
            }
            waiting.insert(it->Editor());
            const qint64 left = it->Deadline().remainingTime();
            if (nextMs < 0 || left < nextMs)
                nextMs = left;
            ++it;
        }
    }
    if (FParsedWaitTimer) {
        if (nextMs >= 0)
            FParsedWaitTimer->start(int(std::max<qint64>(nextMs, 1)));
        else
            FParsedWaitTimer->stop();
    }
    for (const TParsedWait &wait : ready) {
        // An earlier command may have closed the editor's document.
        bool bound = false;
        {
            std::lock_guard lock(FQueueLock);
            bound = indexOfEditor(wait.Editor()) != nullptr;
        }
        if (bound)
            wait.Run();
    }
}

void TWebCodeManager::dropParsedWaits(const QObject *editor)
{
    std::erase_if(FParsedWaits,
                  [editor](const TParsedWait &wait) { return wait.Editor() == editor; });
}

// ---- the parser thread's side
// ---------------------------------------------------------------------

bool TWebCodeManager::PickNextFile(PCodeFileItem &entry, QString &fileName, qint64 &key,
                                   bool &inEditor, bool &completion, int &caretX, int &caretY,
                                   QList<TCodeFileReader::TFile> &ahead)
{
    ahead.clear();
    std::lock_guard lock(FQueueLock);
    entry = nullptr;
    const quint64 wake = FThread->WakeCount();
    // A file whose text could not be read waits for the next wake-up before it is tried again;
    // the retry list is in the order of the failures, so those of earlier wake-ups come first.
    while (!FRetry.empty() && FRetry.First()->FailedWake != quint32(wake)) {
        PCodeFileItem e = FRetry.First();
        FRetry.Erase(e);
        indexPending(e);
    }
    if (FPending.empty())
        return false;
    entry = FPending.First();
    FPending.Erase(entry);
    entry->State = cfsParsing;
    FThread->ResetAbortParse();
    entry->ChangedWhileParsing = false;
    fileName = entry->FileName;
    key = entry->Order;
    inEditor = entry->InEditor && entry->Editor;
    completion = entry == FCurrentFile && FCompletionRequest == 1;
    if (completion)
        FCompletionRequest = 2;
    caretX = FCaretX;
    caretY = FCaretY;
    FPending.ForEach([&ahead](PCodeFileItem next) {
        if (ahead.size() >= TCodeFileReader::MaxFilesAhead)
            return false;
        if (!(next->InEditor && next->Editor))
            ahead.append({next->FileName, next->Order});
        return true;
    });
    return true;
}

bool TWebCodeManager::finishParse(PCodeFileItem entry, bool read)
{
    std::lock_guard lock(FQueueLock);
    if (entry->State == cfsRemoveAfterParse) {
        dropEntry(entry);
        return false;
    }
    if (read)
        setState(entry, cfsParsing);
    else
        retryLater(entry);
    return true;
}

int TWebCodeManager::ReadEditorText(PCodeFileItem entry, QByteArray &text)
{
    if (FDestroying)
        return 0;
    QObject *editor = nullptr;
    {
        std::lock_guard lock(FQueueLock);
        if (entry->State != cfsParsing || !entry->InEditor || !entry->Editor)
            return 0;
        editor = entry->Editor;
    }
    text.clear();
    return readEditor(editor, text);
}

void TWebCodeManager::PublishResult(PCodeFileItem entry, TCodeFileContainer *&spare)
{
    if (FDestroying)
        return;
    bool completionReady = false;
    bool commandsWait = false;
    {
        std::lock_guard lock(FQueueLock);
        commandsWait = !FParsedWaits.empty();
        if (entry->State == cfsRemoveAfterParse) {
            // Removed between the end of the parse and now: nobody else frees it.
            dropEntry(entry);
            return;
        }
        if (entry->State != cfsParsing)
            return;
        if (entry->Container != FNoModel.get()) {
            std::swap(spare, entry->Container);
        } else {
            // The entry's first model: the thread keeps as many spares as before.
            entry->Container = spare;
            spare = new TCodeFileContainer(FThread->ItemManager());
        }
        setState(entry, cfsParsed);
        // The hint's candidates may point into the model just replaced.
        FParamHint.Forget();
        if (entry == FCurrentFile) {
            RefreshExplorer();
            if (FCompletionRequest == 2) {
                FCompletionRequest = 0;
                completionReady = true;
            }
        }
        spare->Clear();
        if (entry->ChangedWhileParsing) {
            // The text changed while it was parsed: this result is already old.
            entry->ChangedWhileParsing = false;
            setState(entry, cfsPending);
            moveToFront(entry);
            wakeThread();
        }
    }
    if (completionReady) {
        emit PhpCompletionReady();
        ShowPhpCompletion();
    }
    // Queued: the publication of a batch ends before a command reaches into the models.
    if (commandsWait)
        QMetaObject::invokeMethod(this, &TWebCodeManager::runParsedWaits, Qt::QueuedConnection);
}

void TWebCodeManager::fireProcess(const QString &fileName, TCodeProcessState state)
{
    if (!FDestroying)
        emit OnProcess(fileName, state);
}

void TWebCodeManager::fireThreadStatus(bool working)
{
    if (!FDestroying)
        emit OnThreadStatus(working);
}

// ---- state
// ----------------------------------------------------------------------------------------

QStringList TWebCodeManager::QueuedFiles() const
{
    std::lock_guard lock(FQueueLock);
    QStringList files;
    files.reserve(qsizetype(FQueue.size()));
    for (PCodeFileItem entry : FQueue) {
        if (entry->State != cfsRemoveAfterParse)
            files.append(entry->FileName);
    }
    return files;
}

bool TWebCodeManager::IsQueued(const QString &fileName) const
{
    std::lock_guard lock(FQueueLock);
    return IndexOfFile(fileName) != nullptr;
}

QObject *TWebCodeManager::EditorOf(const QString &fileName) const
{
    std::lock_guard lock(FQueueLock);
    const PCodeFileItem entry = IndexOfFile(fileName);
    return entry ? entry->Editor : nullptr;
}

QString TWebCodeManager::CurrentFile() const
{
    std::lock_guard lock(FQueueLock);
    return FCurrentFile ? FCurrentFile->FileName : QString();
}

int TWebCodeManager::FileState(const QString &fileName) const
{
    std::lock_guard lock(FQueueLock);
    const PCodeFileItem entry = IndexOfFile(fileName);
    return entry ? entry->State : -1;
}

TCodeFileContainer *TWebCodeManager::FileContainer(const QString &fileName) const
{
    std::lock_guard lock(FQueueLock);
    const PCodeFileItem entry = IndexOfFile(fileName);
    return entry ? entry->Container : nullptr;
}

TCodeItemManager *TWebCodeManager::ItemManager() const
{
    return FThread->ItemManager();
}

// The code manager's project walk: which files of a project are parsed and which are listed.

struct TWebCodeManager::TProjectWalk
{
    TProjectFilterClass Filter;
    // The folders walked in this load, with the targets each was walked for: a folder reached
    // again (through links that fan out or lead back, or a library folder inside the root) is
    // walked only for targets it was not walked for yet, so no file is listed twice.
    TFolderVisits Visits;
    // Folders met through a link, walked once every folder reached without one was: a folder
    // the project holds is then listed under its own path, not under a chain of links.
    std::deque<std::pair<QString, int>> Linked;
    // Stops the walk when it turns true.
    const std::atomic<bool> *Cancel = nullptr;
    // The manager whose queue takes the files for the code parser (null: the list alone).
    TWebCodeManager *Queue = nullptr;
    // Where the project list's files go.
    QStringList *List = nullptr;
    // "folder: reason" for each folder that could not be read (null: not told).
    QStringList *Unreadable = nullptr;
};

namespace {

QString withDelimiter(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// One entry of a folder as the walk reads it: where its name lies in the folder's names.
struct TWalkName
{
    qsizetype Start = 0;
    qsizetype Size = 0;
    bool Folder = false;
    bool Link = false;
};

// Whether one name sorts before the other as QString compares them (code unit by code unit, a
// name before the longer ones it begins), but inline and four units at a time: names in a folder
// often share their first characters, and a folder of n entries takes about n log n comparisons.
bool walkNameLess(const char16_t *a, qsizetype aSize, const char16_t *b, qsizetype bSize)
{
    const qsizetype common = std::min(aSize, bSize);
    qsizetype i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 4 <= common; i += 4) {
            quint64 x, y;
            std::memcpy(&x, a + i, sizeof x);
            std::memcpy(&y, b + i, sizeof y);
            if (x != y) {
                // The lowest differing bit lies in the first differing unit.
                const int unit = std::countr_zero(x ^ y) / 16;
                return a[i + unit] < b[i + unit];
            }
        }
    }
    for (; i < common; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i];
    }
    return aSize < bSize;
}

// The entries of an open folder in name order (compared as QDir sorts by name), "." and ".."
// left out, their names decoded one after another into `names` (bytes that are not UTF-8 kept,
// see uFileNames.h). A link (or an entry whose type the file system does not say) is a folder
// when what it points to is one; a link to nothing is a file. A pipe, socket or device is left
// out: it is no file of the project.
void readWalkFolder(DIR *dir, QString &names, std::vector<TWalkName> &entries)
{
    entries.clear();
    names.clear();
    ForEachFolderEntry(dir, [&](const char *name, TFolderEntryKind kind, bool link) {
        if (kind == TFolderEntryKind::Special)
            return true;
        const QByteArrayView bytes(name, qsizetype(std::strlen(name)));
        const qsizetype start = names.size();
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; })) {
            // Nearly every name is ASCII, which decodes to itself.
            names.append(QLatin1StringView(bytes.data(), bytes.size()));
        } else {
            AppendFileName(names, bytes);
        }
        entries.push_back({start, names.size() - start, kind == TFolderEntryKind::Folder, link});
        return true;
    });
    const char16_t *all = reinterpret_cast<const char16_t *>(names.constData());
    std::sort(entries.begin(), entries.end(), [all](const TWalkName &a, const TWalkName &b) {
        return walkNameLess(all + a.Start, a.Size, all + b.Start, b.Size);
    });
}

} // namespace

void TWebCodeManager::LoadProject(const TProjectSource &project)
{
    FCancelLoadProject = false;
    ClearFiles();
    TProjectWalk walk;
    walk.Cancel = &FCancelLoadProject;
    walk.Queue = this;
    walk.List = &FProjectFiles;
    std::lock_guard lock(FQueueLock);
    walkProject(walk, project, 1 << pftCodeParser | 1 << pftProjectList);
    wakeThread();
}

QStringList TWebCodeManager::ListProjectFiles(const TProjectSource &project,
                                              const std::atomic<bool> &cancel,
                                              QStringList *unreadable)
{
    QStringList files;
    TProjectWalk walk;
    walk.Cancel = &cancel;
    walk.List = &files;
    walk.Unreadable = unreadable;
    walkProject(walk, project, 1 << pftProjectList);
    return files;
}

void TWebCodeManager::walkProject(TProjectWalk &walk, const TProjectSource &project, int targets)
{
    walk.Filter.LoadFromProject(project.Filter);
    if (!project.RootFolder.isEmpty())
        walkProjectFolder(walk, withDelimiter(project.RootFolder), targets);
    for (const QString &library : project.LibraryFolders) {
        if (*walk.Cancel)
            break;
        if (!library.isEmpty())
            walkProjectFolder(walk, withDelimiter(library), targets);
    }
    while (!walk.Linked.empty() && !*walk.Cancel) {
        const auto [folder, sub] = walk.Linked.front();
        walk.Linked.pop_front();
        walkProjectFolder(walk, folder, sub);
    }
}

void TWebCodeManager::walkProjectFolder(TProjectWalk &walk, const QString &folder, int targets)
{
    if (*walk.Cancel)
        return;
    // Opened once: its identity and its entries come from the open folder.
    const QByteArray encoded = FileNameBytes(folder);
    DIR *dir = ::opendir(encoded.constData());
    if (!dir && errno != ENOENT && errno != ENOTDIR && walk.Unreadable)
        walk.Unreadable->append(folder.chopped(1) + QStringLiteral(": ") + qt_error_string(errno));
    struct stat st;
    if (dir ? ::fstat(::dirfd(dir), &st) != 0
            : ::stat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (dir)
            ::closedir(dir);
        return; // vanished
    }
    targets = walk.Visits.Enter(st, targets);
    if (!targets) {
        if (dir)
            ::closedir(dir);
        return; // walked already
    }
    if (walk.Queue)
        emit walk.Queue->OnProjectWalkFolder(folder);
    std::vector<TWalkName> entries;
    QString names;
    if (dir) {
        readWalkFolder(dir, names, entries);
        ::closedir(dir); // before going deeper, so a deep tree holds no descriptors
    }
    constexpr int parserBit = 1 << pftCodeParser;
    constexpr int listBit = 1 << pftProjectList;
    for (const TWalkName &entry : entries) {
        if (*walk.Cancel)
            break;
        const QStringView name = QStringView(names).sliced(entry.Start, entry.Size);
        if (entry.Folder) {
            // A folder the parser takes is walked for all this walk is for; one only the list
            // takes, for the list.
            const int accepted = walk.Filter.AcceptedFolderTargets(name, targets);
            if (const int sub = accepted & parserBit ? targets : accepted & listBit) {
                QString path;
                path.reserve(folder.size() + name.size() + 1);
                path.append(folder).append(name).append(QLatin1Char('/'));
                if (entry.Link)
                    walk.Linked.emplace_back(path, sub);
                else
                    walkProjectFolder(walk, path, sub);
            }
            continue;
        }
        // The copies Run and the previews leave beside a document are the program's, not the
        // project's.
        if (IsPreviewCopyName(name))
            continue;
        const int accepted = walk.Filter.AcceptedFileTargets(name, targets);
        if (!accepted)
            continue;
        // One string for the queue entry, the name index and the list.
        QString path;
        path.reserve(folder.size() + name.size());
        path.append(folder).append(name);
        // Each file is queued once, however often the walk reaches it (the queue was emptied
        // when the load began).
        if ((accepted & parserBit) && walk.Queue) {
            TWebCodeManager *queue = walk.Queue;
            queue->FByName.InsertIfMissing(path, [&] { return queue->newEntry(path); });
        }
        if (accepted & listBit)
            walk.List->append(path);
    }
}

void TWebCodeManager::GetProjectFiles(QStringList &files) const
{
    std::lock_guard lock(FQueueLock);
    files = FProjectFiles;
}

// ---- completion and the parameter hint
// ----------------------------------------------------------------------

void TWebCodeManager::SetCompletionOptions(TCodeCompletionOptions options)
{
    FCompletionOptions = options;
    ArmAutoTrigger(false);
    FHtmlInsight.SetOptions(options);
    FCssInsight.SetOptions(options);
    FPhpInsight.SetOptions(options);
}

void TWebCodeManager::SetCompletionAutoTimer(int ms)
{
    FCompletionAutoTimer = ms;
    FAutoTimer->setInterval(ms);
}

TWebBase *TWebCodeManager::CompletionHighlighter() const
{
    return FCompletionHighlighter.get();
}

ICodeInsightEditor *TWebCodeManager::currentInsightEditor()
{
    QObject *editor = nullptr;
    {
        std::lock_guard lock(FQueueLock);
        editor = FCurrentFile ? FCurrentFile->Editor : nullptr;
    }
    return insightEditorOf(editor);
}

ICodeInsightEditor *TWebCodeManager::insightEditorOf(QObject *editor) const
{
    return editor && FInsightHost ? FInsightHost->InsightEditorOf(editor) : nullptr;
}

void TWebCodeManager::closeCompletionList()
{
    if (FCompletionPopup && FCompletionVisible)
        FCompletionPopup->CloseList();
}

bool TWebCodeManager::EditorKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!FCompletionVisible && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool identifier = (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Underscore;
        ArmAutoTrigger(identifier);
    }
    if (!FCompletionPopup || FCompletionVisible)
        return false;
    if (key != FCompletionPopup->ShortCutKey() || mods != FCompletionPopup->ShortCutModifiers())
        return false;
    ICodeInsightEditor *editor = currentInsightEditor();
    if (!editor || editor->ReadOnly())
        return false;
    FSwallowNext = true;
    FAutoTriggered = false;
    ExecuteCompletion(editor, TCodeInsight::TriggerShortcut, true);
    return true;
}

bool TWebCodeManager::EditorKeyPress(QChar)
{
    if (!FSwallowNext)
        return false;
    FSwallowNext = false;
    return true;
}

void TWebCodeManager::EditorCommandProcessed(QChar c)
{
    if (FCompletionVisible || !QStringLiteral("</{&:$@> ").contains(c))
        return;
    FAutoTriggered = false;
    if (ExecuteCompletion(currentInsightEditor(), c.unicode(), false))
        FSwallowNext = false;
}

void TWebCodeManager::ArmAutoTrigger(bool armed)
{
    FAutoArmed = armed;
    FAutoTimer->stop();
    if (ICodeInsightEditor *editor = currentInsightEditor()) {
        FAutoX = editor->CaretColumn();
        FAutoY = editor->CaretLine();
    }
    if (armed && (FCompletionOptions & ccoAutoTrigger))
        FAutoTimer->start(FCompletionAutoTimer);
}

void TWebCodeManager::AutoTriggerTick()
{
    if (!FAutoArmed || FCompletionVisible)
        return;
    ICodeInsightEditor *editor = currentInsightEditor();
    if (!editor || !editor->HasFocus())
        return;
    // Exactly one character typed since the key went down, and nothing else moved.
    if (editor->CaretLine() != FAutoY || editor->CaretColumn() != FAutoX + 1)
        return;
    FAutoTriggered = true;
    ExecuteCompletion(editor, TCodeInsight::TriggerTimer, false);
}

bool TWebCodeManager::ExecuteCompletion(ICodeInsightEditor *editor, int trigger, bool showWhenEmpty)
{
    ArmAutoTrigger(false);
    {
        std::lock_guard lock(FQueueLock);
        FCompletionRequest = 0;
    }
    TWebBase *highlighter = editor ? editor->Highlighter() : nullptr;
    if (!highlighter || !highlighter->Engine() || !editor->Lines())
        return false;
    const TBufferCoord caret{editor->CaretColumn(), editor->CaretLine()};
    const TWebLanguages languages =
        GetActiveLanguagesAtCaret(*highlighter, *editor->Lines(), caret);
    try {
        if (languages & WebPhpLanguages) {
            const bool accepted = FPhpInsight.Prepare(editor, trigger);
            if (accepted) {
                FCompletionLine = editor->CaretLine();
                RequestCompletionParse(editor->CaretColumn(), editor->CaretLine());
            }
            return accepted;
        }
        TCodeInsight *provider = nullptr;
        if (languages & WebLanguageSet(slCss))
            provider = &FCssInsight;
        else if (languages & WebLanguageSet(slML))
            provider = &FHtmlInsight;
        if (!provider)
            return false;
        const bool accepted = provider->Prepare(editor, trigger);
        if (accepted && (showWhenEmpty || provider->ShownCount() > 0) && FCompletionPopup)
            FCompletionPopup->Execute(provider);
        return accepted;
    } catch (const std::exception &) {
        // An editor whose highlighter cannot be read gets no list.
        return false;
    }
}

void TWebCodeManager::ShowPhpCompletion()
{
    ICodeInsightEditor *editor = FPhpInsight.Editor();
    if (!editor || editor->CaretLine() != FCompletionLine)
        return;
    if (!FBuiltInLoaded)
        LoadDefinitions(PhpVersion());
    QStringList chain;
    int symbol = -1;
    QString prefix;
    FPhpInsight.GetContextChain(chain, symbol, prefix);
    FPhpInsight.SetCompletionMode(chain.isEmpty() ? ccmPhpScope : ccmPhpMembers);
    FPhpInsight.Clear();
    std::vector<TCodeFileContainer *> held;
    int total = 0;
    {
        std::lock_guard lock(FQueueLock);
        for (PCodeFileItem entry : FQueue) {
            if (entry->State == cfsParsed)
                setState(entry, cfsHeld);
            if (entry->State == cfsHeld && entry->Container) {
                held.push_back(entry->Container);
                total += entry->Container->Count;
            }
        }
    }
    if (FBuiltIn)
        total += FBuiltIn->Count;
    FPhpInsight.SetCapacity(std::max(80000, total));
    const TCodeBuiltInContainer *builtIn = FBuiltIn.get();
    TCodeCompletionFill fill(FPhpInsight, FCompletionOptions, held, builtIn, ItemManager());
    if (builtIn && FPhpInsight.PhpContext() == cpcDocComment)
        fill.AddList(builtIn->DocTags);
    else if (builtIn && FPhpInsight.PhpContext() == cpcSmarty)
        fill.AddList(builtIn->SmartyItems);
    if (TCodeCompletionScope *scope = CompletionScope())
        fill.Fill(*scope, chain, symbol);
    if (FCompletionOptions & ccoPhpSortItems)
        FPhpInsight.SortItems();
    FPhpInsight.Filter(prefix);
    if (FAutoTriggered && FPhpInsight.ShownCount() < 1)
        ReleaseHeldFiles();
    else if (FCompletionPopup)
        FCompletionPopup->Execute(&FPhpInsight);
    else
        ReleaseHeldFiles();
    FAutoTriggered = false;
    ArmAutoTrigger(false);
}

void TWebCodeManager::BuildParamHint(ICodeInsightEditor &editor, TCodeParamHintResult &result)
{
    result = TCodeParamHintResult();
    if (!editor.Highlighter() || !editor.Highlighter()->Engine() || !editor.Lines()) {
        FParamHint.Forget();
        return;
    }
    if (!FBuiltInLoaded)
        LoadDefinitions(PhpVersion());
    TCodeParamStackItem call;
    if (!FParamHint.FindCall(editor, call))
        return;
    std::lock_guard lock(FQueueLock);
    std::vector<const TCodeContainer *> containers;
    if (FBuiltIn)
        containers.push_back(FBuiltIn.get());
    for (PCodeFileItem entry : FQueue) {
        if ((entry->State == cfsParsed || entry->State == cfsHeld) && entry->Container)
            containers.push_back(entry->Container);
    }
    FParamHint.Build(call, containers, FCompletionOptions & ccoPhpShowDescInParamHint, result);
}

// ---- the live syntax check
// ------------------------------------------------------------------------

void TWebCodeManager::RestartSyntaxCheck()
{
    if (!FSyntaxCheckTimer || FDestroying)
        return;
    FSyntaxCheckTimer->stop();
    FSyntaxCheckWorker->AbortCurrentTask();
    FSyntaxCheckTimer->start();
}

bool TWebCodeManager::CopyEditorText(QByteArray &text)
{
    text.clear();
    QObject *editor = FCurrentFile && FCurrentFile->InEditor ? FCurrentFile->Editor : nullptr;
    return editor && readEditor(editor, text) == 1;
}

int TWebCodeManager::readEditor(QObject *editor, QByteArray &text)
{
    const TCodeEditorTextReader &reader =
        FEditorTextReader ? FEditorTextReader : defaultEditorTextReader();
    if (!reader)
        return -1;
    text = FLastEditorText;
    if (!reader(editor, text)) {
        text.clear();
        FLastEditorText.clear();
        return 0;
    }
    FLastEditorText = text;
    return 1;
}

void TWebCodeManager::StartSyntaxCheck()
{
    if (FDestroying || (!FSyntaxCheck.PhpSyntaxCheck && !FSyntaxCheck.WebSyntaxCheck))
        return;
    TThreadWorker::TPostTaskMethod post;
    if (!FSyntaxCheckWorker->TryAcquireWorker(post))
        return; // tried again an interval later
    FSyntaxCheckTimer->stop();
    auto *task = new TWebPhpSyntaxCheckTask;
    {
        std::lock_guard lock(FQueueLock);
        // Only the copy is made here: the worker splits it into lines.
        const bool copied = CopyEditorText(task->Text);
        const QString php = FSyntaxCheck.PhpSyntaxCheck && copied
                                ? TPhpRun::ResolveInterpreter(FSyntaxCheck.PhpPath)
                                : QString();
        if (!php.isEmpty() && QFileInfo(php).isExecutable()) {
            // The interpreter reads the text with LF line breaks.
            const QByteArray lf =
                task->Text.contains('\r')
                    ? SplitTextLines(QString::fromUtf8(task->Text)).join(QLatin1Char('\n')).toUtf8()
                    : task->Text;
            // The worker writes the copy the interpreter reads.
            task->TempBytes =
                FSyntaxCheckEncoder ? FSyntaxCheckEncoder(FCurrentFile->Editor, lf) : lf;
            task->TempFolder = FSyntaxCheck.TempFolder;
            task->Interpreter = php;
            task->ConfigPath = FSyntaxCheck.PhpConfigPath;
        }
        task->FileEntry = FCurrentFile;
    }
    post(task);
}

void TWebCodeManager::RunWebSyntaxCheck(TWebPhpSyntaxCheckTask *task)
{
    if (task->Aborted)
        return;
    const QStringList lines = SplitTextLines(QString::fromUtf8(task->Text));
    task->Text.clear();
    std::lock_guard lock(FParserLock);
    ScanWebSyntax(lines, FSyntaxCheck, FThread->Highlighter(), task->Aborted, task->EngineErrors,
                  task->TodoList, task->BugList);
}

void TWebCodeManager::PhpSyntaxCheckDone(TWebPhpSyntaxCheckTask *task, bool aborted)
{
    if (FDestroying)
        return;
    if (!task->TempFile.isEmpty()) {
        QFile::remove(task->TempFile);
        task->TempFile.clear();
    }
    if (aborted || task->Aborted)
        return;
    FPhpErrors = ParsePhpSyntaxOutput(task->Output.join(QLatin1Char('\n')));
    {
        std::lock_guard lock(FQueueLock);
        if (task->FileEntry != FCurrentFile || FSyntaxCheckTimer->isActive())
            return;
    }
    FEngineErrors = task->EngineErrors;
    if (FSyntaxCheck.WebSyntaxCheck)
        emit OnWebSyntaxCheck(FEngineErrors);
    if (FSyntaxCheck.PhpSyntaxCheck)
        emit OnPhpSyntaxCheck(FPhpErrors);
    emit OnUserItemsCheck(task->TodoList, task->BugList);
}

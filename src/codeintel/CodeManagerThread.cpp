#include "codeintel/CodeManagerThread.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeFileReader.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/CodeParser.h"
#include "codeintel/WebCodeManager.h"
#include "shell/document/uOpenDocument.h"
#include "shell/document/uTextLines.h"
#include "shell/uPostedCall.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebTextFile.h"

#include <chrono>

namespace {

// Results posted to the user-interface thread before the thread waits for their publication.
constexpr int PublishAhead = 8;

} // namespace

TCodeManagerThread::TCodeManagerThread(TWebCodeManager *manager)
    : FManager(manager), FItemManager(std::make_unique<TCodeItemManager>()),
      FEngine(std::make_unique<TWebEngine>()), FHighlighter(std::make_unique<TWebHtmlSyn>()),
      FParser(std::make_unique<TCodeParser>(FItemManager.get())),
      FCompletionScope(std::make_unique<TCodeCompletionScope>(FItemManager.get()))
{
    setObjectName(QStringLiteral("WebCodeManagerThread"));
    FReader = std::make_unique<TCodeFileReader>();
    FEngine->Options()->SetPhpAspTags(true);
    FHighlighter->SetEngine(FEngine.get());
    FHighlighter->BaseOptions()->SetUseEngineOptions(true);
    FParser->ExternalHighlighter = FHighlighter.get();
    FParser->AbortFlag = &FAbortParse;
    FContainer = new TCodeFileContainer(FItemManager.get());
    for (int i = 0; i < PublishAhead; ++i)
        FSpares.push_back(new TCodeFileContainer(FItemManager.get()));
}

TCodeManagerThread::~TCodeManagerThread()
{
    Terminate();
    wait();
    delete FContainer;
    // Publications that never ran (the manager went first) leave their containers here.
    for (TCodeFileContainer *c : FSpares)
        delete c;
    for (TCodeFileContainer *c : FPublishing)
        delete c;
    FCompletionScope.reset();
    FParser.reset();
}

void TCodeManagerThread::Wake()
{
    {
        std::lock_guard lock(FWakeMutex);
        FWakeSignalled = true;
        FWakeCount.fetch_add(1);
    }
    FWakeCv.notify_all();
}

void TCodeManagerThread::Terminate()
{
    {
        std::lock_guard lock(FWakeMutex);
        FTerminated = true;
        FAbortParse = true;
    }
    FWakeCv.notify_all();
    {
        std::lock_guard lock(FSyncMutex);
    }
    FSyncCv.notify_all();
}

void TCodeManagerThread::pause(int ms)
{
    std::unique_lock lock(FWakeMutex);
    FWakeCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FTerminated.load(); });
}

bool TCodeManagerThread::syncCall(const std::function<void()> &fn)
{
    if (FTerminated)
        return false;
    struct TState
    {
        bool done = false;
        bool cancelled = false;
    };
    auto state = std::make_shared<TState>();
    PostCall(FManager, [this, state, fn] {
        {
            std::lock_guard lock(FSyncMutex);
            if (state->cancelled)
                return;
        }
        if (!FTerminated)
            fn();
        {
            std::lock_guard lock(FSyncMutex);
            state->done = true;
        }
        FSyncCv.notify_all();
    });
    std::unique_lock lock(FSyncMutex);
    FSyncCv.wait(lock, [&] { return state->done || FTerminated.load(); });
    if (state->done)
        return true;
    state->cancelled = true;
    return false;
}

void TCodeManagerThread::waitForPublications()
{
    std::unique_lock lock(FSyncMutex);
    FSyncCv.wait(lock, [this] { return FPublishing.empty() || FTerminated.load(); });
}

void TCodeManagerThread::publish(TCodeFileItem *entry, bool wait)
{
    if (wait) {
        // The completion list is filled from this result at once: every earlier result is out
        // first, and the thread waits meanwhile.
        waitForPublications();
        if (!FTerminated)
            syncCall([this, entry] { FManager->PublishResult(entry, FContainer); });
        return;
    }
    TCodeFileContainer *parsed = FContainer;
    bool post = false;
    {
        std::unique_lock lock(FSyncMutex);
        FSyncCv.wait(lock, [this] { return !FSpares.empty() || FTerminated.load(); });
        if (FTerminated)
            return;
        FContainer = FSpares.back();
        FSpares.pop_back();
        FPublishing.push_back(parsed);
        FToPublish.push_back({entry, parsed});
        post = !FPublishPosted;
        FPublishPosted = true;
    }
    // One posted call publishes every result waiting when it runs, so a user-interface thread
    // that is busy (or slower to wake than a file is to parse) takes several results per wake-up.
    // Posted to the manager: a manager being destroyed never runs it, and it stops the thread
    // before the thread object goes.
    if (post)
        PostCall(FManager, [this] { publishPosted(); });
}

void TCodeManagerThread::publishPosted()
{
    std::vector<TPublication> batch;
    {
        std::lock_guard lock(FSyncMutex);
        batch.swap(FToPublish);
        FPublishPosted = false;
    }
    for (const TPublication &p : batch) {
        TCodeFileContainer *spare = p.Parsed;
        if (!FTerminated)
            FManager->PublishResult(p.Entry, spare); // spare: the previous model, cleared
        {
            std::lock_guard lock(FSyncMutex);
            std::erase(FPublishing, p.Parsed);
            FSpares.push_back(spare);
        }
        FSyncCv.notify_all();
    }
}

void TCodeManagerThread::ReportProcess(TCodeProcessState state, const QString &fileName)
{
    FProcessState = state;
    if (FManager->FProcessListeners > 0)
        syncCall([this, state, &fileName] { FManager->fireProcess(fileName, state); });
}

void TCodeManagerThread::ReportStatus(bool working)
{
    FWorking = working;
    if (FManager->FStatusListeners > 0)
        syncCall([this, working] { FManager->fireThreadStatus(working); });
}

bool TCodeManagerThread::readText(TCodeFileItem *entry, bool inEditor,
                                  const TCodeFileReader::TFile &file,
                                  const QList<TCodeFileReader::TFile> &ahead)
{
    FLines.clear();
    if (inEditor) {
        FReader->Expect(ahead);
        // Only the copy is made on the user-interface thread; it is decoded and split here.
        QByteArray bytes;
        int read = 0;
        if (!syncCall([&] { read = FManager->ReadEditorText(entry, bytes); }))
            return false;
        if (read == 1) {
            // Decoded once; the lines point into the text, as for a file read from disk, so a
            // long document's lines are not each a small block of their own among the model's
            // items (whose pages the freed blocks would keep resident after the parse).
            TCodeFileText text;
            QString decoded = QString::fromUtf8(bytes);
            bytes = QByteArray();
            SetCodeFileText(text, std::move(decoded));
            FText = std::move(text.Text);
            FLines = std::move(text.Lines);
        }
        if (read >= 0)
            return read == 1;
        // Nothing can read this editor: take the file as it is on disk.
    }
    // The lines point into the decoded text instead of copying it; both go after the parse.
    TCodeFileText text;
    int read = FReader->Take(file, text);
    FReader->Expect(ahead);
    if (read < 0)
        read = ReadCodeFileText(file.FileName, text) ? 1 : 0;
    FText = std::move(text.Text);
    FLines = std::move(text.Lines);
    return read == 1;
}

void TCodeManagerThread::run()
{
    while (!FTerminated) {
        {
            std::unique_lock lock(FWakeMutex);
            FWakeCv.wait(lock, [this] { return FWakeSignalled || FTerminated.load(); });
            FWakeSignalled = false;
        }
        if (FTerminated)
            break;
        ReportStatus(true);
        TCodeFileItem *entry = nullptr;
        QString fileName;
        qint64 key = 0;
        QList<TCodeFileReader::TFile> ahead;
        bool inEditor = false;
        bool completion = false;
        int caretX = 0;
        int caretY = 0;
        while (!FTerminated && FManager->PickNextFile(entry, fileName, key, inEditor, completion,
                                                      caretX, caretY, ahead)) {
            ReportProcess(cpsBegin, fileName);
            const bool read = readText(entry, inEditor, {fileName, key}, ahead);
            if (read) {
                ReportProcess(cpsProcessing, fileName);
                std::lock_guard lock(FManager->FParserLock);
                if (completion)
                    FParser->ParseForCompletion(FLines, FContainer, FCompletionScope.get(), caretX,
                                                caretY);
                else
                    FParser->ParseFile(FLines, FContainer);
                FContainer->Squeeze();
            } else {
                ReportProcess(cpsFailed, fileName);
            }
            const bool kept = FManager->finishParse(entry, read);
            // After this the entry is no longer the thread's: the user-interface thread may free
            // it.
            if (read && kept && !FTerminated) {
                publish(entry, completion);
            } else if (read) {
                // The file left the queue while it was parsed: its model goes now, not when the
                // next file is parsed into the same container (an idle thread would keep it).
                std::lock_guard lock(FManager->FParserLock);
                FContainer->Clear();
            }
            // Given back, not just emptied: a list keeps its room when cleared, and the room of a
            // long file's lines would stay with the idle thread.
            FLines = QStringList();
            FText.clear();
            ReportProcess(cpsEnd, fileName);
            if (WaitAfterProcess > 0)
                pause(WaitAfterProcess);
        }
        // Nothing more to do once every result is out.
        FReader->Expect({});
        waitForPublications();
        ReportStatus(false);
    }
    // The thread's last touch of the manager (the status report above reads its listener count)
    // comes before the manager's frees by way of the queue lock, which the manager takes after
    // waiting for the thread: a thread checker does not see the wait's own ordering.
    std::lock_guard lock(FManager->FQueueLock);
    FFinished = true;
}

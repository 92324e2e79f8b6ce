#pragma once

#include "codeintel/CodeCompletionScope.h"

#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TCodeContainer;
class TCodeFileContainer;
class TCodeItemManager;
class TCodeParser;
class TWebCodeManager;
class TWebEngine;
class TWebHtmlSyn;
struct TCodeFileItem;

enum TCodeProcessState
{
    cpsBegin,
    cpsFailed,
    cpsProcessing,
    cpsEnd,
};

// The code manager's parser thread: takes the first pending file from the front of the queue,
// reads its text (from its editor on the user-interface thread, else from disk), parses it into
// a spare container with its own engine and highlighter, and publishes the result on the
// user-interface thread, one file at a time. It sleeps on its wake event while nothing is pending.
//
// Every call it makes into the user-interface thread waits for that call to run, and a stop
// wakes such a wait, so shutting down never waits on the user-interface thread.
class TCodeManagerThread : public QThread
{
    Q_OBJECT

public:
    explicit TCodeManagerThread(TWebCodeManager *manager);
    ~TCodeManagerThread() override;

    // Sets the wake event; failed files are tried again after a wake.
    void Wake();
    // Asks the thread to end: the loop, a parse under way and a wait on the user-interface thread
    // all stop.
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    bool Finished() const { return FFinished.load(); }
    bool Working() const { return FWorking.load(); }
    quint64 WakeCount() const { return FWakeCount.load(); }

    TCodeItemManager *ItemManager() const { return FItemManager.get(); }
    TWebEngine *Engine() const { return FEngine.get(); }
    TWebHtmlSyn *Highlighter() const { return FHighlighter.get(); }
    TCodeParser *Parser() const { return FParser.get(); }
    TCodeCompletionScope *CompletionScope() const { return FCompletionScope.get(); }
    // The parse target, swapped with the entry's container when a result is published.
    TCodeFileContainer *&SpareContainer() { return FContainer; }
    TCodeProcessState ProcessState() const { return FProcessState; }

    int WaitAfterProcess = 0;

protected:
    void run() override;

private:
    bool readText(TCodeFileItem *entry, bool inEditor, const QString &fileName);
    void ReportProcess(TCodeProcessState state, const QString &fileName);
    void ReportStatus(bool working);
    // Runs fn on the user-interface thread and waits; false when a stop came first.
    bool syncCall(const std::function<void()> &fn);
    void pause(int ms);

    TWebCodeManager *FManager;
    std::unique_ptr<TCodeItemManager> FItemManager;
    std::unique_ptr<TWebEngine> FEngine;
    std::unique_ptr<TWebHtmlSyn> FHighlighter;
    std::unique_ptr<TCodeParser> FParser;
    std::unique_ptr<TCodeCompletionScope> FCompletionScope;
    TCodeFileContainer *FContainer = nullptr;
    QStringList FLines;
    TCodeProcessState FProcessState = cpsEnd;

    std::mutex FWakeMutex;
    std::condition_variable FWakeCv;
    bool FWakeSignalled = false;
    std::atomic<quint64> FWakeCount{0};

    std::mutex FSyncMutex;
    std::condition_variable FSyncCv;

    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FWorking{false};
};

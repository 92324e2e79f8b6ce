#pragma once

#include "codeintel/CodeFileReader.h"
#include "codeintel/insight/CodeCompletionScope.h"

#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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
// reads its text (from its editor on the user-interface thread, else from disk, where a reader
// of its own has usually read it while the file before was parsed), parses it into
// a spare container with its own engine and highlighter, and publishes the result on the
// user-interface thread, one file at a time. It sleeps on its wake event while nothing is pending.
//
// Every call it makes into the user-interface thread waits for that call to run, and a stop
// wakes such a wait, so shutting down never waits on the user-interface thread. The one
// exception is the publication of a plain parse: the thread keeps a few spare containers, posts
// the publication of the one it parsed into and goes on with the next file in another, waiting
// only when every spare is out (and, before it reports that it has nothing more to do, until all
// are back). Results still reach the user-interface thread one by one, in order, each by
// exchanging two pointers.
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
    // Ends the parse under way early (its file left the queue); the next file is parsed whole.
    void AbortParse() { FAbortParse = true; }
    // Called as a file is picked, under the queue lock.
    void ResetAbortParse() { FAbortParse = FTerminated.load(); }
    bool Finished() const { return FFinished.load(); }
    bool Working() const { return FWorking.load(); }
    quint64 WakeCount() const { return FWakeCount.load(); }

    TCodeItemManager *ItemManager() const { return FItemManager.get(); }
    TWebEngine *Engine() const { return FEngine.get(); }
    TWebHtmlSyn *Highlighter() const { return FHighlighter.get(); }
    TCodeParser *Parser() const { return FParser.get(); }
    TCodeCompletionScope *CompletionScope() const { return FCompletionScope.get(); }
    TCodeProcessState ProcessState() const { return FProcessState; }

    int WaitAfterProcess = 0;

protected:
    void run() override;

private:
    // Reads the entry's text into FText and FLines; `ahead` names the files read ahead meanwhile.
    bool readText(TCodeFileItem *entry, bool inEditor, const TCodeFileReader::TFile &file,
                  const QList<TCodeFileReader::TFile> &ahead);
    void ReportProcess(TCodeProcessState state, const QString &fileName);
    void ReportStatus(bool working);
    // Runs fn on the user-interface thread and waits; false when a stop came first.
    bool syncCall(const std::function<void()> &fn);
    // Publishes the parsed entry: posted when wait is false, else run while the thread waits.
    void publish(TCodeFileItem *entry, bool wait);
    // On the user-interface thread: publishes the results waiting in FToPublish, in order.
    void publishPosted();
    // Until every posted publication has run (or a stop came).
    void waitForPublications();
    void pause(int ms);

    TWebCodeManager *FManager;
    std::unique_ptr<TCodeItemManager> FItemManager;
    std::unique_ptr<TWebEngine> FEngine;
    std::unique_ptr<TWebHtmlSyn> FHighlighter;
    std::unique_ptr<TCodeParser> FParser;
    std::unique_ptr<TCodeCompletionScope> FCompletionScope;
    // The parse target; the spares ready to be parsed into, and those that posted publications
    // are exchanging (both guarded by FSyncMutex).
    TCodeFileContainer *FContainer = nullptr;
    std::vector<TCodeFileContainer *> FSpares;
    std::vector<TCodeFileContainer *> FPublishing;
    // Parsed results waiting for publication, in queue order, and whether a call to publish them
    // is posted (both guarded by FSyncMutex).
    struct TPublication
    {
        TCodeFileItem *Entry;
        TCodeFileContainer *Parsed;
    };
    std::vector<TPublication> FToPublish;
    bool FPublishPosted = false;
    // Reads the next queued files from disk while the current one is parsed.
    std::unique_ptr<TCodeFileReader> FReader;
    QStringList FLines;
    QString FText; // a file's text, which FLines point into while it is parsed
    TCodeProcessState FProcessState = cpsEnd;

    std::mutex FWakeMutex;
    std::condition_variable FWakeCv;
    bool FWakeSignalled = false;
    std::atomic<quint64> FWakeCount{0};

    std::mutex FSyncMutex;
    std::condition_variable FSyncCv;

    std::atomic<bool> FTerminated{false};
    // Read by the parser at each line: set by Terminate and AbortParse.
    std::atomic<bool> FAbortParse{false};
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FWorking{false};
};

#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TThreadWorker;
struct TWorkerCore;

// One piece of background work. A task is posted to an idle worker, runs in the worker's thread
// and is then handed to the worker's completion events. Tasks poll Aborted to stop early.
class TThreadTask
{
public:
    explicit TThreadTask(bool FreeOnDone);
    virtual ~TThreadTask();
    TThreadTask(const TThreadTask &) = delete;
    TThreadTask &operator=(const TThreadTask &) = delete;

    // The worker running the task, set just before it runs. Use it only from the task's own
    // run while the worker is alive; a worker that was given up (KillWorker) may be gone.
    TThreadWorker *Worker = nullptr;
    // A request to stop, set from any thread (AbortCurrentTask, StopWorker, KillWorker).
    std::atomic<bool> Aborted{false};
    // Set by the worker when the run ended with an exception, with that exception's message.
    bool Failed = false;
    QString ErrorMessage;
    // The worker deletes the task once its completion has been delivered (or dropped).
    bool FreeOnDone;

private:
    friend class TThreadWorker;
    friend struct TWorkerCore;
    // The channel to the main thread of the worker that runs the task; outlives that worker
    // when it is given up, so a late synchronized call fails instead of touching freed state.
    std::shared_ptr<TWorkerCore> m_core;
};

// A thread that runs one task at a time. Hand work over by acquiring the idle worker
// (TryAcquireWorker) and then calling the returned PostTask exactly once: with a task, or with
// nullptr to give the worker back.
//
// Completions: OnTaskDoneInThread runs in the worker thread; OnTaskDone runs on the main thread
// when SyncDone is set (the worker waits until it has run, so the next task starts only after it),
// else in the worker thread. Neither runs once the worker has been stopped.
//
// Shutdown never waits on a call into the main thread: StopWorker wakes a worker that waits for a
// synchronized call, and that call is then dropped. Create, post to and destroy a worker on the
// main thread. Set the events before posting the first task.
//
// A derived worker calls Shutdown() first thing in its destructor, so that its ExecuteTask is
// never running while its own members are destroyed. After KillWorker its ExecuteTask may still
// be running when the worker is destroyed: it must then touch nothing but the task.
class TThreadWorker
{
public:
    using TTaskDoneEvent =
        std::function<void(TThreadWorker *Sender, TThreadTask *Task, bool Aborted)>;
    using TPostTaskMethod = std::function<void(TThreadTask *Task)>;

    TThreadWorker(bool SyncDone, bool UseCheckSynchronize, const QString &Name);
    virtual ~TThreadWorker();
    TThreadWorker(const TThreadWorker &) = delete;
    TThreadWorker &operator=(const TThreadWorker &) = delete;

    // Reserves the idle worker: true and PostTask set, or false and PostTask cleared.
    bool TryAcquireWorker(TPostTaskMethod &PostTask);
    bool IsWorkerIdle() const;
    // Sets Aborted of the running (or posted) task, else of the task being delivered.
    void AbortCurrentTask();
    // Ends the loop at its next wake-up; a running task is asked to stop (Aborted) and its
    // completion, like that of a posted task that has not started, is not delivered.
    void StopWorker();
    // Gives the worker up at once without waiting for the running task: it counts as finished,
    // nothing more is delivered, and the abandoned thread deletes its task (FreeOnDone) when the
    // run returns.
    void KillWorker();
    // StopWorker, then waits until the loop has ended. A worker given up by KillWorker while its
    // task runs, or stopped from inside one of its own synchronized calls, is not waited for.
    void Shutdown();

    // Runs Method on the main thread and waits until it has run. Called by a task from its run;
    // on the main thread Method runs at once. Returns false, without running Method, when the
    // task's worker is stopped first or there is no application object.
    static bool CallSynchronized(TThreadTask *Task, const std::function<void()> &Method);
    static bool IsMainThread();

    bool Finished() const;
    bool Terminated() const;
    bool SyncDone() const { return m_syncDone; }
    // Kept for callers; destruction never pumps the event loop, so it has no effect here.
    bool UseCheckSynchronize() const { return m_useCheckSynchronize; }
    QString Name() const { return m_name; }

    // The worker's two completion events, set once by its owner before the first task is posted:
    // `done` on the main thread (or the worker's thread without SyncDone), `doneInThread` on the
    // worker's thread right after the run.
    void SetTaskDoneEvents(TTaskDoneEvent done, TTaskDoneEvent doneInThread = {});

protected:
    // Starts the thread (DoStart then the loop). Posting the first task starts it too; a derived
    // worker that needs DoStart at once calls this at the end of its constructor.
    void Start();

    virtual void DoStart() {}
    virtual void TaskQueued(TThreadTask *Task) { (void)Task; }
    virtual void ExecuteTask(TThreadTask *Task) = 0;
    virtual void DoStop() {}

private:
    TTaskDoneEvent OnTaskDone;
    TTaskDoneEvent OnTaskDoneInThread;

    void PostTask(TThreadTask *Task);
    void Execute(const std::shared_ptr<TWorkerCore> &core);
    void DeliverTaskDone(const std::shared_ptr<TWorkerCore> &core);
    void CallDoStop(TWorkerCore &core);

    const bool m_syncDone;
    const bool m_useCheckSynchronize;
    const QString m_name;
    std::shared_ptr<TWorkerCore> m_core;
    std::mutex m_startLock;
    bool m_started = false;
    std::thread m_thread;
};

#include "shell/uThreadManager.h"

#include "shell/uPostedCall.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QtDebug>

#include <condition_variable>
#include <exception>

#include <pthread.h>

namespace {

enum class TSyncResult
{
    Done,
    Dropped,
    Running
};

// Lives on the main thread and runs the worker's pending call when the call posted for it arrives;
// what is still posted goes with it.
class TMainThreadPort : public QObject
{
public:
    explicit TMainThreadPort(std::weak_ptr<TWorkerCore> core) : m_core(std::move(core)) {}
    void runPending();

private:
    std::weak_ptr<TWorkerCore> m_core;
};

QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

} // namespace

// The state a worker shares with its thread, its tasks and its main-thread port. It outlives the
// worker object while an abandoned thread or a task still refers to it.
struct TWorkerCore
{
    // One call handed to the main thread. The worker waits until the main thread has claimed and
    // run it; a stop while it is still pending cancels it, so the main thread never runs it
    // afterwards.
    struct TSyncCall
    {
        enum State
        {
            Pending,
            Running,
            Done,
            Cancelled
        };
        std::function<void()> method;
        State state = Pending;
        std::exception_ptr error;
    };

    // Wake event (auto-reset) and the hand-over of synchronized calls.
    std::mutex eventLock;
    std::condition_variable eventCond;
    bool wake = false;
    bool executing = false;   // the thread is inside ExecuteTask
    bool callRunning = false; // the main thread is running one of our synchronized calls
    bool abandoned = false;   // the worker object is gone; the thread touches only this core
    std::shared_ptr<TSyncCall> pending;
    QObject *port = nullptr;
    // One synchronized call at a time, also when a task calls from helper threads of its own.
    std::mutex callLock;

    std::atomic<bool> terminated{false};
    std::atomic<bool> killed{false};
    std::atomic<bool> stopCalled{false};
    std::atomic<bool> finished{false};

    mutable std::mutex idleLock;
    bool idle = true;

    std::mutex taskLock;
    TThreadTask *current = nullptr;
    TThreadTask *done = nullptr;

    void terminate()
    {
        {
            std::lock_guard<std::mutex> l(eventLock);
            terminated = true;
        }
        eventCond.notify_all();
    }

    void abortCurrent()
    {
        std::lock_guard<std::mutex> l(taskLock);
        if (current)
            current->Aborted = true;
    }

    // Worker thread: posts the call and waits until it has run or the worker is stopped. With
    // waitWhileRunning a call the main thread has begun is always waited for; without it a stop
    // releases the worker at once and the main thread finishes the call on its own.
    TSyncResult callOnMainThread(std::function<void()> method, bool waitWhileRunning,
                                 std::exception_ptr *error = nullptr)
    {
        auto call = std::make_shared<TSyncCall>();
        call->method = std::move(method);
        std::lock_guard<std::mutex> one(callLock);
        std::unique_lock<std::mutex> l(eventLock);
        if (terminated || !port)
            return TSyncResult::Dropped;
        pending = call;
        auto *target = static_cast<TMainThreadPort *>(port);
        PostCall(port, [target] { target->runPending(); });
        eventCond.wait(l, [&] {
            return call->state == TSyncCall::Done ||
                   (terminated && !(waitWhileRunning && call->state == TSyncCall::Running));
        });
        if (call->state == TSyncCall::Pending) {
            call->state = TSyncCall::Cancelled;
            pending.reset();
            return TSyncResult::Dropped;
        }
        if (call->state == TSyncCall::Running)
            return TSyncResult::Running;
        if (error)
            *error = call->error;
        return TSyncResult::Done;
    }

    // Main thread: claims and runs the pending call unless the worker was stopped meanwhile.
    void runPending()
    {
        std::shared_ptr<TSyncCall> call;
        {
            std::lock_guard<std::mutex> l(eventLock);
            if (!pending || pending->state != TSyncCall::Pending || terminated)
                return;
            call = std::move(pending);
            pending.reset();
            call->state = TSyncCall::Running;
            callRunning = true;
        }
        try {
            call->method();
        } catch (...) {
            call->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> l(eventLock);
            call->state = TSyncCall::Done;
            callRunning = false;
        }
        eventCond.notify_all();
    }

    // Hands the finished task to the completion event (unless stopped), then lets it go.
    void deliver(TThreadWorker *sender, const TThreadWorker::TTaskDoneEvent &handler)
    {
        TThreadTask *task = nullptr;
        {
            std::lock_guard<std::mutex> l(taskLock);
            task = done;
        }
        if (!task)
            return;
        const bool freeOnDone = task->FreeOnDone;
        if (!terminated && handler) {
            try {
                handler(sender, task, task->Aborted);
            } catch (...) {
                // A failing completion handler must not stop the worker or reach the event loop.
            }
        }
        releaseDone(freeOnDone);
    }

    void releaseDone(bool freeOnDone)
    {
        TThreadTask *task = nullptr;
        {
            std::lock_guard<std::mutex> l(taskLock);
            task = done;
            done = nullptr;
        }
        if (task && freeOnDone)
            delete task;
    }

    // A posted task that never ran is not delivered; the worker still owns it when FreeOnDone.
    void dropPosted()
    {
        TThreadTask *task = nullptr;
        {
            std::lock_guard<std::mutex> l(taskLock);
            task = current;
            current = nullptr;
        }
        if (task && task->FreeOnDone)
            delete task;
    }
};

void TMainThreadPort::runPending()
{
    if (auto core = m_core.lock())
        core->runPending();
}

TThreadTask::TThreadTask(bool FreeOnDone) : FreeOnDone(FreeOnDone) {}

TThreadTask::~TThreadTask() = default;

TThreadWorker::TThreadWorker(bool SyncDone, bool UseCheckSynchronize, const QString &Name)
    : m_syncDone(SyncDone), m_useCheckSynchronize(UseCheckSynchronize), m_name(Name),
      m_core(std::make_shared<TWorkerCore>())
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        auto *port = new TMainThreadPort(m_core);
        if (port->thread() != app->thread())
            port->moveToThread(app->thread());
        m_core->port = port;
    }
}

TThreadWorker::~TThreadWorker()
{
    {
        std::lock_guard<std::mutex> l(m_core->eventLock);
        if (m_core->executing && !m_core->killed && !m_core->terminated)
            qWarning("thread worker %s destroyed while its task runs: a derived worker must call "
                     "Shutdown() in its own destructor",
                     qUtf8Printable(m_name));
    }
    Shutdown();
    QObject *port = nullptr;
    {
        std::lock_guard<std::mutex> l(m_core->eventLock);
        port = m_core->port;
        m_core->port = nullptr;
    }
    if (port) {
        if (port->thread() == QThread::currentThread())
            delete port;
        else
            port->deleteLater();
    }
}

void TThreadWorker::Start()
{
    std::lock_guard<std::mutex> l(m_startLock);
    if (m_started || m_core->terminated)
        return;
    m_started = true;
    m_thread = std::thread([this, core = m_core] { Execute(core); });
}

bool TThreadWorker::TryAcquireWorker(TPostTaskMethod &PostTask)
{
    std::lock_guard<std::mutex> l(m_core->idleLock);
    if (!m_core->idle) {
        PostTask = nullptr;
        return false;
    }
    m_core->idle = false;
    PostTask = [this](TThreadTask *Task) { this->PostTask(Task); };
    return true;
}

void TThreadWorker::PostTask(TThreadTask *Task)
{
    if (!Task) {
        std::lock_guard<std::mutex> l(m_core->idleLock);
        m_core->idle = true;
        return;
    }
    {
        std::lock_guard<std::mutex> l(m_core->taskLock);
        m_core->current = Task;
    }
    TaskQueued(Task);
    Start();
    {
        std::lock_guard<std::mutex> l(m_core->eventLock);
        m_core->wake = true;
    }
    m_core->eventCond.notify_all();
}

bool TThreadWorker::IsWorkerIdle() const
{
    std::lock_guard<std::mutex> l(m_core->idleLock);
    return m_core->idle;
}

void TThreadWorker::AbortCurrentTask()
{
    std::lock_guard<std::mutex> l(m_core->taskLock);
    if (m_core->current)
        m_core->current->Aborted = true;
    else if (m_core->done)
        m_core->done->Aborted = true;
}

void TThreadWorker::StopWorker()
{
    m_core->abortCurrent();
    m_core->terminate();
}

void TThreadWorker::KillWorker()
{
    m_core->killed = true;
    StopWorker();
    CallDoStop(*m_core);
    m_core->finished = true;
}

void TThreadWorker::Shutdown()
{
    StopWorker();
    std::lock_guard<std::mutex> l(m_startLock);
    if (!m_thread.joinable()) {
        if (!m_started)
            m_core->dropPosted();
        return;
    }
    bool detach = false;
    {
        std::lock_guard<std::mutex> el(m_core->eventLock);
        detach = m_core->executing && (m_core->killed || m_core->callRunning);
        if (detach)
            m_core->abandoned = true;
    }
    if (detach) {
        // The abandoned thread ends on its own when its task returns and deletes that task.
        m_thread.detach();
        return;
    }
    m_thread.join();
    m_core->dropPosted();
}

bool TThreadWorker::CallSynchronized(TThreadTask *Task, const std::function<void()> &Method)
{
    if (IsMainThread()) {
        Method();
        return true;
    }
    if (!Task || !Task->m_core)
        return false;
    std::exception_ptr error;
    if (Task->m_core->callOnMainThread(Method, true, &error) != TSyncResult::Done)
        return false;
    if (error)
        std::rethrow_exception(error); // fails the task's run in its own thread
    return true;
}

bool TThreadWorker::IsMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool TThreadWorker::Finished() const
{
    return m_core->finished;
}

bool TThreadWorker::Terminated() const
{
    return m_core->terminated;
}

void TThreadWorker::CallDoStop(TWorkerCore &core)
{
    if (core.stopCalled.exchange(true))
        return;
    try {
        DoStop();
    } catch (...) {
        qWarning("thread worker %s: DoStop failed", qUtf8Printable(m_name));
    }
}

void TThreadWorker::Execute(const std::shared_ptr<TWorkerCore> &core)
{
    // Linux keeps at most 15 bytes of a thread's name.
    pthread_setname_np(pthread_self(), m_name.toUtf8().left(15).constData());
    try {
        DoStart();
    } catch (...) {
        qWarning("thread worker %s: DoStart failed", qUtf8Printable(m_name));
    }

    for (;;) {
        TThreadTask *task = nullptr;
        {
            std::unique_lock<std::mutex> l(core->eventLock);
            core->eventCond.wait(l, [&] { return core->wake || core->terminated; });
            core->wake = false;
            if (core->terminated)
                break;
            {
                std::lock_guard<std::mutex> tl(core->taskLock);
                task = core->current;
            }
            if (!task)
                continue;
            core->executing = true;
        }

        task->Failed = false;
        task->ErrorMessage.clear();
        task->Worker = this;
        task->m_core = core;
        try {
            ExecuteTask(task);
        } catch (...) {
            task->Failed = true;
            task->ErrorMessage = messageOf(std::current_exception());
        }

        bool abandoned = false;
        {
            std::lock_guard<std::mutex> l(core->eventLock);
            core->executing = false;
            abandoned = core->abandoned;
        }
        {
            std::lock_guard<std::mutex> l(core->taskLock);
            core->done = task;
            core->current = nullptr;
        }
        {
            std::lock_guard<std::mutex> l(core->idleLock);
            core->idle = true;
        }
        if (abandoned) {
            // The worker object is gone: let the task go and end without touching it.
            core->releaseDone(task->FreeOnDone);
            return;
        }

        if (!core->terminated && OnTaskDoneInThread) {
            try {
                OnTaskDoneInThread(this, task, task->Aborted);
            } catch (...) {
                task->Failed = true;
                task->ErrorMessage = messageOf(std::current_exception());
            }
        }
        DeliverTaskDone(core);
    }

    core->dropPosted();
    CallDoStop(*core);
    core->finished = true;
}

void TThreadWorker::SetTaskDoneEvents(TTaskDoneEvent done, TTaskDoneEvent doneInThread)
{
    OnTaskDone = std::move(done);
    OnTaskDoneInThread = std::move(doneInThread);
}

void TThreadWorker::DeliverTaskDone(const std::shared_ptr<TWorkerCore> &core)
{
    if (!m_syncDone) {
        core->deliver(this, OnTaskDone);
        return;
    }
    TTaskDoneEvent handler = OnTaskDone;
    TThreadWorker *sender = this;
    const TSyncResult result =
        core->callOnMainThread([core, handler, sender] { core->deliver(sender, handler); }, false);
    if (result == TSyncResult::Dropped) {
        bool freeOnDone = false;
        {
            std::lock_guard<std::mutex> l(core->taskLock);
            freeOnDone = core->done && core->done->FreeOnDone;
        }
        core->releaseDone(freeOnDone);
    }
    // TSyncResult::Running: stopped from inside the completion; the main thread lets the task go.
}

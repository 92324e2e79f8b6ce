/*
 * Runs small lambda tasks on a worker thread and checks what the completion events see, on which
 * thread they run, and when tasks are freed. A test reserves the worker with TryAcquireWorker and
 * posts through the function it gets back. A worker built with syncDone set delivers a finished
 * task on the main thread, which needs the event loop to turn. The helpers that poll without
 * running events therefore hold a delivery pending, while the QTRY macros let it through. Tasks
 * and events capture test locals by reference, so those must outlive them. The last test covers
 * PostCall, without a worker.
 */
#include "shell/uPostedCall.h"
#include "shell/uThreadManager.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include <pthread.h>

namespace {

// A latch the test opens to let a task go on.
class TGate
{
public:
    void open()
    {
        {
            // The flag changes under the lock, so a waiter cannot test it, find it false and then
            // miss the notification. The lock is released before notifying, so that a woken thread
            // does not run straight into it.
            std::lock_guard<std::mutex> l(m_lock);
            m_open = true;
        }
        m_cond.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> l(m_lock);
        // The predicate handles spurious wake-ups and also a gate opened before the wait began,
        // which returns at once. The gate does not close again.
        m_cond.wait(l, [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cond;
    bool m_open = false;
};

// A task whose body is a callable. The body gets the task itself, so that it can watch Aborted or
// pass the task to CallSynchronized. The optional counter shows when the task is destroyed and
// must outlive it.
struct TFnTask : TThreadTask
{
    using TRun = std::function<void(TFnTask &)>;
    TFnTask(TRun run, std::atomic<int> *deleted = nullptr, bool freeOnDone = true)
        : TThreadTask(freeOnDone), run(std::move(run)), deleted(deleted)
    {}
    ~TFnTask() override
    {
        // Atomic because a task may be destroyed on another thread than the one that reads the
        // count.
        if (deleted)
            ++*deleted;
    }
    TRun run;
    std::atomic<int> *deleted;
    int id = 0;
};

// Counts the start and stop hooks and runs the callable of the posted task.
class TTestWorker : public TThreadWorker
{
public:
    explicit TTestWorker(bool syncDone, const QString &name = QStringLiteral("TestWorker"))
        : TThreadWorker(syncDone, false, name)
    {}
    // The shutdown belongs in this destructor and not only in a base: once this part of the object
    // is gone, the thread would no longer reach the overrides below or the two counters.
    ~TTestWorker() override { Shutdown(); }

    std::atomic<int> starts{0};
    std::atomic<int> stops{0};

protected:
    void DoStart() override { ++starts; }
    void DoStop() override { ++stops; }
    void ExecuteTask(TThreadTask *Task) override
    {
        // Valid only because the tests post nothing but TFnTask to this worker.
        auto *task = static_cast<TFnTask *>(Task);
        // An empty callable is allowed and makes a task that ends at once.
        if (task->run)
            task->run(*task);
    }
};

// A copy of what the completion event saw, because the task itself may be freed soon after the
// event.
struct TDelivery
{
    int id;
    bool aborted;
    bool failed;
    QString error;
    bool onMainThread;
};

// Hands a task to the worker once it is idle again, without running the event loop, so that a
// finished task's delivery stays pending meanwhile.
bool postWhenIdle(TThreadWorker &worker, TThreadTask *task)
{
    // The deadline turns a worker that never becomes free into a failed check instead of a hanging
    // test. The steady clock is not affected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    TThreadWorker::TPostTaskMethod post;
    while (!worker.TryAcquireWorker(post)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(1);
    }
    // A successful TryAcquireWorker has reserved the worker for this caller, so no other post can
    // come between the two calls.
    post(task);
    return true;
}

// The same, while the event loop runs, so that pending deliveries go out.
bool postRunningEvents(TThreadWorker &worker, TThreadTask *task)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    TThreadWorker::TPostTaskMethod post;
    while (!worker.TryAcquireWorker(post)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Needed when several tasks follow each other: a second task waits for the delivery of the
        // first, so a third could not be posted while that delivery is stuck.
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    post(task);
    return true;
}

// Idle means that the task has finished running, not that it was delivered. No events run here, so
// on the main thread a delivery that needs the event loop is still pending on return.
bool waitIdle(TThreadWorker &worker)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!worker.IsWorkerIdle()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// The returned event appends to the vector without a lock. It therefore suits workers that deliver
// on the main thread, where the tests also read the vector, and the vector must outlive the
// deliveries.
TThreadWorker::TTaskDoneEvent recorder(std::vector<TDelivery> &out)
{
    return [&out](TThreadWorker *, TThreadTask *Task, bool Aborted) {
        out.push_back({static_cast<TFnTask *>(Task)->id, Aborted, Task->Failed, Task->ErrorMessage,
                       TThreadWorker::IsMainThread()});
    };
}

// The task is created with freeOnDone set, so callers post it and do not delete it; an id lets the
// events tell tasks apart.
TFnTask *numbered(int id, TFnTask::TRun run, std::atomic<int> *deleted = nullptr)
{
    auto *task = new TFnTask(std::move(run), deleted);
    task->id = id;
    return task;
}

// Lets queued events run for a while; used where nothing at all should arrive.
void drainEvents()
{
    // Twenty rounds with a pause of 2 ms give other threads at least 40 ms to post something late.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
}

} // namespace

class TestThreadTasks : public QObject
{
    Q_OBJECT

private slots:
    void deliversInOrderOnTheMainThread()
    {
        TTestWorker worker(true);
        std::vector<TDelivery> delivered;
        worker.SetTaskDoneEvents(recorder(delivered));
        std::atomic<int> deleted{0};
        std::atomic<int> ranOnMainThread{0};
        for (int i = 0; i < 3; ++i) {
            // Each task adds 1 if it finds itself on the main thread and 0 otherwise, so the sum
            // must stay 0.
            QVERIFY(postRunningEvents(
                worker, numbered(
                            i, [&](TFnTask &) { ranOnMainThread += TThreadWorker::IsMainThread(); },
                            &deleted)));
        }
        QTRY_COMPARE(delivered.size(), size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(delivered[i].id, i);
            QVERIFY(delivered[i].onMainThread);
            QVERIFY(!delivered[i].failed);
        }
        QCOMPARE(ranOnMainThread.load(), 0);
        QCOMPARE(deleted.load(), 3);
        // One start of the thread serves all three tasks.
        QCOMPARE(worker.starts.load(), 1);
    }

    void nextTaskStartsAfterDelivery()
    {
        TTestWorker worker(true);
        std::atomic<int> deliveries{0};
        worker.SetTaskDoneEvents([&](TThreadWorker *, TThreadTask *, bool) { ++deliveries; });
        TGate gate;
        // The closed gate keeps the task running, so the worker is certain to be busy for the
        // checks that follow.
        QVERIFY(postWhenIdle(worker, new TFnTask([&](TFnTask &) { gate.wait(); })));

        // Busy: the reservation is refused and hands out nothing.
        TThreadWorker::TPostTaskMethod post = [](TThreadTask *) {};
        // The function starts out non-empty, so the check after this one proves that a refusal
        // clears it.
        QVERIFY(!worker.TryAcquireWorker(post));
        QVERIFY(!post);

        gate.open();
        // Finished but not delivered: the worker can be reserved again at once.
        QVERIFY(waitIdle(worker));
        int seenBySecond = -1;
        QVERIFY(postWhenIdle(worker, new TFnTask([&](TFnTask &) { seenBySecond = deliveries; })));
        // No events have run since the first task ended, so its delivery is still waiting although
        // the second task is already posted.
        QCOMPARE(deliveries.load(), 0);
        QTRY_COMPARE(deliveries.load(), 2);
        // A 0 would mean that the second task started before the first was delivered.
        QCOMPARE(seenBySecond, 1);
    }

    void postingNothingGivesTheWorkerBack()
    {
        TTestWorker worker(true);
        TThreadWorker::TPostTaskMethod post;
        // The reservation alone makes the worker busy, before any task exists. Posting null is the
        // way to hand an unused reservation back.
        QVERIFY(worker.TryAcquireWorker(post));
        QVERIFY(!worker.IsWorkerIdle());
        post(nullptr);
        QVERIFY(worker.IsWorkerIdle());

        std::vector<TDelivery> delivered;
        worker.SetTaskDoneEvents(recorder(delivered));
        // A normal task after the empty post shows that the worker still accepts and delivers
        // work.
        QVERIFY(postWhenIdle(worker, numbered(7, nullptr)));
        QTRY_COMPARE(delivered.size(), size_t(1));
        QCOMPARE(delivered[0].id, 7);
    }

    void failuresAreRecordedInTheTask_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("standard exception") << 0 << "disk full";
        QTest::newRow("other thrown value") << 1 << "Unknown exception";
        QTest::newRow("thrown by a synchronized call") << 2 << "no window";
    }
    void failuresAreRecordedInTheTask()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        TTestWorker worker(true);
        std::vector<TDelivery> delivered;
        worker.SetTaskDoneEvents(recorder(delivered));
        std::atomic<int> deleted{0};
        QVERIFY(postWhenIdle(worker, numbered(
                                         1,
                                         [kind](TFnTask &task) {
                                             if (kind == 0)
                                                 throw std::runtime_error("disk full");
                                             // An int carries no message, so the fixed text from
                                             // the table is expected.
                                             if (kind == 1)
                                                 throw 42;
                                             // The call is made on the main thread, and its
                                             // exception has to travel back to the waiting task to
                                             // be recorded there. The QTRY check below runs the
                                             // events that serve the call.
                                             TThreadWorker::CallSynchronized(&task, [] {
                                                 throw std::runtime_error("no window");
                                             });
                                         },
                                         &deleted)));
        QTRY_COMPARE(delivered.size(), size_t(1));
        QVERIFY(delivered[0].failed);
        QCOMPARE(delivered[0].error, message);

        // The worker goes on, and a new run starts with the failure cleared.
        QVERIFY(postWhenIdle(worker, numbered(2, nullptr, &deleted)));
        QTRY_COMPARE(delivered.size(), size_t(2));
        QVERIFY(!delivered[1].failed);
        QVERIFY(delivered[1].error.isEmpty());
        // Retried because the last task may be freed a little after its delivery was recorded.
        QTRY_COMPARE(deleted.load(), 2);
    }

    void failingCompletionEvents()
    {
        TTestWorker worker(true);
        std::atomic<int> deleted{0};
        std::vector<TDelivery> delivered;
        auto record = recorder(delivered);
        // The first callback is the completion event; the second runs earlier, on the worker's
        // thread. Task 1 fails in the second, task 2 in the first, and task 3 shows that the
        // worker survives both.
        worker.SetTaskDoneEvents(
            [&](TThreadWorker *Sender, TThreadTask *Task, bool Aborted) {
                // Recording comes before the throw, so the delivery of task 2 still counts towards
                // the three expected.
                record(Sender, Task, Aborted);
                if (static_cast<TFnTask *>(Task)->id == 2)
                    throw std::runtime_error("handler fails");
            },
            [](TThreadWorker *, TThreadTask *Task, bool) {
                if (static_cast<TFnTask *>(Task)->id == 1)
                    throw std::runtime_error("cannot scan");
            });
        // Events must run between the posts: task 2 waits for the delivery of task 1, and without
        // that the third post would run into its deadline.
        for (int id = 1; id <= 3; ++id)
            QVERIFY(postRunningEvents(worker, numbered(id, nullptr, &deleted)));
        QTRY_COMPARE(delivered.size(), size_t(3));
        // A failure in the in-thread event is recorded in the task it was handed.
        QVERIFY(delivered[0].failed);
        QCOMPARE(delivered[0].error, QStringLiteral("cannot scan"));
        // A failure in the completion event is swallowed; the task is still let go.
        QVERIFY(!delivered[2].failed);
        QTRY_COMPARE(deleted.load(), 3);
    }

    void abortReachesTheTask_data()
    {
        QTest::addColumn<bool>("whileRunning");
        QTest::newRow("while running") << true;
        QTest::newRow("after the end, before delivery") << false;
    }
    void abortReachesTheTask()
    {
        QFETCH(bool, whileRunning);
        TTestWorker worker(true);
        std::vector<TDelivery> delivered;
        worker.SetTaskDoneEvents(recorder(delivered));
        std::atomic<bool> running{false};
        QVERIFY(postWhenIdle(worker, numbered(1, [&](TFnTask &task) {
                                 running = true;
                                 // With whileRunning false the loop is skipped and the task ends
                                 // at once, which sets up the second case.
                                 while (whileRunning && !task.Aborted)
                                     QThread::msleep(1);
                             })));
        // Waiting for the flag makes sure that the abort meets a running task. The other branch
        // must not run events, or the task would be delivered before the abort.
        if (whileRunning)
            QTRY_VERIFY(running);
        else
            QVERIFY(waitIdle(worker));
        worker.AbortCurrentTask();
        QTRY_COMPARE(delivered.size(), size_t(1));
        QVERIFY(delivered[0].aborted);
        // An abort is reported separately and does not count as a failure.
        QVERIFY(!delivered[0].failed);
    }

    void abortWithoutTaskDoesNothing()
    {
        TTestWorker worker(true);
        worker.AbortCurrentTask();
        QVERIFY(worker.IsWorkerIdle());
    }

    void inThreadDeliveryWithoutSyncDone()
    {
        // Without syncDone both events run on the worker's thread, so the list they share needs a
        // lock, and tasks follow each other without help from the event loop.
        TTestWorker worker(false);
        std::mutex lock;
        std::vector<std::pair<int, bool>> seen; // id, on main thread
        worker.SetTaskDoneEvents(
            [&](TThreadWorker *, TThreadTask *Task, bool) {
                std::lock_guard<std::mutex> l(lock);
                seen.push_back({static_cast<TFnTask *>(Task)->id, TThreadWorker::IsMainThread()});
            },
            [&](TThreadWorker *, TThreadTask *Task, bool) {
                std::lock_guard<std::mutex> l(lock);
                // A negative id marks the in-thread event, so the expected order -1, 1, -2, 2
                // shows that it precedes the completion event of the same task.
                seen.push_back({-static_cast<TFnTask *>(Task)->id, TThreadWorker::IsMainThread()});
            });
        std::atomic<int> deleted{0};
        QVERIFY(postWhenIdle(worker, numbered(1, nullptr, &deleted)));
        QVERIFY(postWhenIdle(worker, numbered(2, nullptr, &deleted)));
        QTRY_COMPARE(deleted.load(), 2);
        // Ends the thread before the list is read. It also has to happen before the end of the
        // scope, where the lock and the list, declared after the worker, are destroyed first.
        worker.Shutdown();
        std::lock_guard<std::mutex> l(lock);
        QCOMPARE(seen.size(), size_t(4));
        const std::vector<std::pair<int, bool>> expected{
            {-1, false}, {1, false}, {-2, false}, {2, false}};
        QVERIFY(seen == expected);
    }

    // StopWorker: the running task is asked to stop, the loop ends, nothing is delivered; a
    // posted task that had not started never runs. Tasks are still let go.
    void stopDeliversNothing()
    {
        std::vector<TDelivery> delivered;
        std::atomic<int> deleted{0};
        std::atomic<bool> secondRan{false};
        auto worker = std::make_unique<TTestWorker>(true);
        worker->SetTaskDoneEvents(recorder(delivered));

        QVERIFY(postWhenIdle(*worker, numbered(1, nullptr, &deleted)));
        // Task 1 waits for its delivery; task 2 is posted behind it.
        QVERIFY(postWhenIdle(*worker, numbered(
                                          2, [&](TFnTask &) { secondRan = true; }, &deleted)));
        std::atomic<bool> running{false};
        // No events have run so far, so the stop meets one finished task that is undelivered and
        // one that is posted but not started.
        worker->StopWorker();
        QTRY_VERIFY(worker->Finished());
        drainEvents();
        QVERIFY(delivered.empty());
        QVERIFY(!secondRan);
        QCOMPARE(worker->stops.load(), 1);
        // Once the worker is gone both tasks must have been freed, so the count is compared
        // without a retry.
        worker.reset();
        QCOMPARE(deleted.load(), 2);

        // A running task sees the stop as an abort request.
        worker = std::make_unique<TTestWorker>(true);
        worker->SetTaskDoneEvents(recorder(delivered));
        QVERIFY(postWhenIdle(*worker, numbered(
                                          3,
                                          [&](TFnTask &task) {
                                              running = true;
                                              while (!task.Aborted)
                                                  QThread::msleep(1);
                                          },
                                          &deleted)));
        // Without this wait the stop could come before the task has begun, which is the case
        // tested above.
        QTRY_VERIFY(running);
        worker->StopWorker();
        QTRY_VERIFY(worker->Finished());
        drainEvents();
        QVERIFY(delivered.empty());
        QCOMPARE(deleted.load(), 3);
    }

    // Destroying a worker whose finished task waits for the main thread must not deadlock.
    void destroyWhileDeliveryWaits()
    {
        // Declared outside the inner scope so that they outlive the worker and can be checked
        // after its destruction.
        std::vector<TDelivery> delivered;
        std::atomic<int> deleted{0};
        {
            TTestWorker worker(true);
            worker.SetTaskDoneEvents(recorder(delivered));
            QVERIFY(postWhenIdle(worker, numbered(1, nullptr, &deleted)));
            // The finished task now needs the main thread for its delivery, while the main thread
            // goes on to destroy the worker. If each waited for the other, the test would hang
            // here.
            QVERIFY(waitIdle(worker));
        }
        // Compared without a retry: the destructor may return only after the task was let go.
        QCOMPARE(deleted.load(), 1);
        drainEvents();
        QVERIFY(delivered.empty());

        // A task blocked in a synchronized call is released by the destruction as well.
        std::atomic<int> syncResult{-1};
        std::atomic<bool> methodRan{false};
        {
            TTestWorker worker(true);
            std::atomic<bool> entering{false};
            QVERIFY(postWhenIdle(worker, numbered(
                                             2,
                                             [&](TFnTask &task) {
                                                 entering = true;
                                                 syncResult = TThreadWorker::CallSynchronized(
                                                     &task, [&] { methodRan = true; });
                                             },
                                             &deleted)));
            // A plain loop instead of QTRY_VERIFY, which would run events and so serve the
            // synchronized call that has to stay blocked.
            while (!entering)
                QThread::msleep(1);
        }
        drainEvents();
        QCOMPARE(deleted.load(), 2);
        QVERIFY(!methodRan);
        // The start value -1 would mean that the call never returned; 0 reports that the method
        // was not run.
        QCOMPARE(syncResult.load(), 0);
    }

    void destroyFromInsideItsOwnCalls()
    {
        std::atomic<int> deleted{0};
        // From the completion event.
        auto *worker = new TTestWorker(true);
        bool handled = false;
        worker->SetTaskDoneEvents([&](TThreadWorker *Sender, TThreadTask *, bool) {
            handled = true;
            delete Sender;
        });
        QVERIFY(postWhenIdle(*worker, new TFnTask(nullptr, &deleted)));
        QTRY_VERIFY(handled);
        QTRY_COMPARE(deleted.load(), 1);

        // From a task's synchronized call: the task goes on once the call returns.
        worker = new TTestWorker(true);
        std::atomic<bool> after{false};
        QVERIFY(postWhenIdle(*worker, new TFnTask(
                                          [&](TFnTask &task) {
                                              // The task is blocked until this call returns, and
                                              // the call returns only after the delete. A
                                              // destructor that waited for the task's thread would
                                              // therefore never finish.
                                              TThreadWorker::CallSynchronized(
                                                  &task, [&] { delete worker; });
                                              after = true;
                                          },
                                          &deleted)));
        QTRY_COMPARE(deleted.load(), 2);
        // The rest of the task ran although its worker was already gone.
        QVERIFY(after);
    }

    void killGivesTheWorkerUpAtOnce()
    {
        std::vector<TDelivery> delivered;
        std::atomic<int> deleted{0};
        TGate gate;
        std::atomic<bool> running{false};
        std::atomic<int> syncResult{-1};
        std::atomic<bool> methodRan{false};
        auto worker = std::make_unique<TTestWorker>(true);
        worker->SetTaskDoneEvents(recorder(delivered));
        QVERIFY(postWhenIdle(*worker, numbered(
                                          1,
                                          [&](TFnTask &task) {
                                              running = true;
                                              // Blocked here the task cannot look at Aborted, so a
                                              // polite stop would have no effect until the gate
                                              // opens.
                                              gate.wait();
                                              syncResult = TThreadWorker::CallSynchronized(
                                                  &task, [&] { methodRan = true; });
                                          },
                                          &deleted)));
        QTRY_VERIFY(running);
        worker->KillWorker();
        // Checked without a retry: a killed worker counts as finished at once, and its stop hook
        // has run, while the task is still held at the gate.
        QVERIFY(worker->Finished());
        QCOMPARE(worker->stops.load(), 1);
        worker.reset(); // does not wait for the task, which is still blocked
        QCOMPARE(deleted.load(), 0);

        gate.open();
        // This wait also protects the test itself, because the abandoned thread still writes to
        // the locals of this function.
        QTRY_COMPARE(deleted.load(), 1); // the abandoned thread lets its task go
        drainEvents();
        QVERIFY(delivered.empty());
        // A synchronized call made after the kill returns 0 and does not run its method.
        QCOMPARE(syncResult.load(), 0);
        QVERIFY(!methodRan);
    }

    void threadIsNamedAndStartsOnce()
    {
        TTestWorker worker(true, QStringLiteral("TProgressFormThread"));
        QByteArray name;
        std::vector<TDelivery> delivered;
        worker.SetTaskDoneEvents(recorder(delivered));
        QVERIFY(postWhenIdle(worker, numbered(1, [&](TFnTask &) {
                                 // The buffer must hold at least 16 bytes, 15 for the name and one
                                 // for the terminator; a shorter one makes the call fail.
                                 char buf[32] = {};
                                 pthread_getname_np(pthread_self(), buf, sizeof buf);
                                 name = buf;
                             })));
        QTRY_COMPARE(delivered.size(), size_t(1));
        // The 19 letters given to the worker are cut to the first 15.
        QCOMPARE(name, QByteArray("TProgressFormTh")); // the kernel keeps 15 bytes
        QCOMPARE(worker.starts.load(), 1);
        worker.Shutdown();
        // No retry is needed, as Shutdown returns only when the thread has ended and the stop hook
        // has run.
        QVERIFY(worker.Finished());
        QCOMPARE(worker.stops.load(), 1);
    }

    // The owner window closes while its worker's task keeps calling into the window.
    void closingTheOwnerWindowWhileATaskRuns()
    {
        struct TOwnerWindow : QMainWindow
        {
            TTestWorker worker{true};
            QLabel *label = new QLabel(this);
            // The worker is shut down while the label still exists; the label is a child and is
            // deleted later, by the base class destructor. After this no task can call into the
            // window.
            ~TOwnerWindow() override { worker.Shutdown(); }
        };
        std::atomic<int> deleted{0};
        std::atomic<int> calls{0};
        std::vector<TDelivery> delivered;
        // Becomes null when the window is destroyed, which is how the test notices the deletion.
        QPointer<TOwnerWindow> window = new TOwnerWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->worker.SetTaskDoneEvents(recorder(delivered));
        window->show();
        // The task gets its own plain pointer, because the main thread clears the QPointer and the
        // worker's thread must not read it meanwhile.
        TOwnerWindow *target = window;
        QVERIFY(postWhenIdle(window->worker,
                             numbered(
                                 1,
                                 [&, target](TFnTask &task) {
                                     while (!task.Aborted) {
                                         // Widgets may be used on the main thread only, so each
                                         // update goes through a synchronized call. The loop ends
                                         // when the shutdown sets Aborted.
                                         TThreadWorker::CallSynchronized(&task, [&, target] {
                                             target->label->setText(QString::number(++calls));
                                         });
                                     }
                                 },
                                 &deleted)));
        // Several completed calls make sure that the window closes while the exchange is in full
        // swing.
        QTRY_VERIFY(calls > 3);
        window->close();
        QTRY_VERIFY(window.isNull());
        QTRY_COMPARE(deleted.load(), 1);
        drainEvents();
        QVERIFY(delivered.empty());
    }

    // A call posted from another thread runs on the receiver's thread and sees all the poster
    // wrote before it, also as ThreadSanitizer sees it (nothing else orders the two threads until
    // the call has run); a call whose receiver goes first is dropped, and its captures freed.
    void postedCallsRunOnTheReceiversThread()
    {
        QObject receiver;
        long sum = 0;
        bool onMainThread = false;
        // The main thread takes the call from the queue without waking for it (a wake-up
        // orders the two threads for the checker by itself), so only the call's own hand-over
        // orders them.
        std::atomic<bool> posted{false};
        std::thread poster([&] {
            // Filled right before the post, so that a missing hand-over between the threads shows
            // up as a race on these 4096 values.
            auto payload = std::make_shared<std::vector<int>>(4096, 3);
            PostCall(&receiver, [payload, &sum, &onMainThread] {
                sum = std::accumulate(payload->begin(), payload->end(), 0L);
                onMainThread = TThreadWorker::IsMainThread();
            });
            // A relaxed store only says that the call was posted. A stronger one would order the
            // threads and hide what is being tested.
            posted.store(true, std::memory_order_relaxed);
        });
        while (!posted.load(std::memory_order_relaxed))
            std::this_thread::yield();
        // The limit keeps a lost call from hanging the test. The loop stops as soon as the sum is
        // no longer 0, and only queued calls for this receiver are sent.
        for (int i = 0; i < 100000 && sum == 0; ++i) {
            QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
            std::this_thread::yield();
        }
        QCOMPARE(sum, 4096L * 3);
        QVERIFY(onMainThread);
        // Joining earlier would order the two threads and mask a faulty hand-over.
        poster.join();

        auto goesFirst = std::make_unique<QObject>();
        bool droppedRan = false;
        // Watches the captured value without keeping it alive.
        std::weak_ptr<int> droppedCapture;
        std::thread([&, gone = goesFirst.get()] {
            auto capture = std::make_shared<int>(1);
            droppedCapture = capture;
            PostCall(gone, [capture, &droppedRan] { droppedRan = *capture != 0; });
        }).join();
        // The thread has ended and its own reference is gone, so only the queued call still holds
        // the value.
        QVERIFY(!droppedCapture.expired());
        goesFirst.reset();
        drainEvents();
        QVERIFY(!droppedRan);
        QVERIFY(droppedCapture.expired());
    }
};

// This main creates a QApplication, which the window and label above need.
QTEST_MAIN(TestThreadTasks)
#include "test_threadtasks.moc"

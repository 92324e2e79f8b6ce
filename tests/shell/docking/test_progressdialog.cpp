/*
 * Runs scripted tasks through the real progress dialog and checks what it displays, how it is
 * aborted or closed, and whether RunProgressTask reports success. A test gives a heap-allocated
 * TScriptTask a lambda that runs on the worker thread, while whenShown plants a timer that works
 * the dialog from the GUI thread. The timer has to be set up before RunProgressTask, which blocks
 * the test until the wait is over. Atomics carry signals between the two threads, and a deletion
 * counter shows that the task was freed exactly once.
 */
#include "shell/ui/TGradientBar.h"
#include "shell/ui/uProgressThreadForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <stdexcept>
#include <vector>

namespace {

// What the dialog showed at one moment of a run.
struct TSnapshot
{
    QString info;
    QString sizeText;
    // Both flags come from isHidden(), so they tell whether the widget itself was hidden,
    // independent of its parents being on screen.
    bool barShown;
    bool movingBarShown;
    int barValue;
    int barMax;
    bool abortEnabled;
};

// Reads widgets, so it must run on the GUI thread. The values are positional and have to follow
// the field order of TSnapshot.
TSnapshot snapshot(TfrmProgress *form)
{
    return {
        form->lInfo->text(),           form->lProgressTxt->text(),
        !form->pbProgress->isHidden(), !form->pbPanel->isHidden() && form->pbProgress2->IsRunning(),
        form->pbProgress->value(),     form->pbProgress->maximum(),
        form->btnAbort->isEnabled()};
}

struct TScriptTask : TProgressTask
{
    std::function<void(TScriptTask &)> script;
    // Points into the test's stack frame, so the test must outlast the task. Atomic because the
    // destructor need not run on the thread that reads the count.
    std::atomic<int> *deleted = nullptr;
    std::vector<TSnapshot> *shots = nullptr;
    ~TScriptTask() override
    {
        if (deleted)
            ++*deleted;
    }
    void Run() override { script(*this); }
    // Records the dialog as the user sees it now (from the worker thread).
    void shoot()
    {
        // The vector has no lock: it is filled through the synchronized call, and the test reads
        // it only after RunProgressTask has returned.
        TThreadWorker::CallSynchronized(this, [this] { shots->push_back(snapshot(Form)); });
    }
};

// Null when no modal window is active or when the active one is of another type, so callers must
// check.
TfrmProgress *shownDialog()
{
    return qobject_cast<TfrmProgress *>(QApplication::activeModalWidget());
}

// Calls action with the shown dialog, repeatedly, until it returns true.
void whenShown(std::function<bool(TfrmProgress *)> action)
{
    // Fires only once an event loop runs, which here is the one that serves the modal dialog. A
    // true result is all that ends the polling, so the action must return it at some point.
    // deleteLater is used because the timer is still emitting its own signal.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (TfrmProgress *form = shownDialog(); form && form->isVisible() && action(form))
            timer->deleteLater();
    });
    timer->start();
}

} // namespace

class TestProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the decimal point, so the expected size texts don't depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void formatTransferSize_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << "C" << qint64(0) << "0 bytes";
        QTest::newRow("below a kB") << "C" << qint64(1023) << "1023 bytes";
        QTest::newRow("one kB") << "C" << qint64(1024) << "1.00 kB";
        QTest::newRow("kB fraction") << "C" << qint64(1536) << "1.50 kB";
        QTest::newRow("one MB") << "C" << qint64(1048576) << "1.00 MB";
        QTest::newRow("one GB") << "C" << qint64(1073741824) << "1.00 GB";
        // The product is computed in 64 bits: 5 * 1073741824 = 5368709120, more than a 32-bit
        // integer holds.
        QTest::newRow("beyond 32 bits") << "C" << qint64(5) * 1073741824 << "5.00 GB";
        // 1048575 / 1024 = 1023.999, which rounds to 1024,00 but stays in kB because the count is
        // below 1048576. German grouping would give 1.024,00.
        QTest::newRow("decimal comma, no grouping") << "de_DE" << qint64(1048575) << "1024,00 kB";
    }
    void formatTransferSize()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        const QString text = FormatTransferSize(count);
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // the locale changed for later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text, expected);
    }

    void showsProgressThenTheMovingBar()
    {
        std::atomic<int> deleted{0};
        std::vector<TSnapshot> shots;
        auto *task = new TScriptTask;
        task->deleted = &deleted;
        task->shots = &shots;
        task->Text = QStringLiteral("Connecting");
        task->script = [](TScriptTask &t) {
            t.SetText(QStringLiteral("Uploading index.php"));
            t.SetMax(2048);
            t.SetPosition(1023);
            t.shoot();
            // Exactly the maximum still counts as a known size; only a position above it switches
            // bars.
            t.SetPosition(2048);
            t.shoot();
            t.SetPosition(2049); // past the maximum: the size is unknown from here on
            t.shoot();
            t.SetPosition(1048576);
            // Position 10 lies far below this new maximum, so the last shot would show the normal
            // bar again if the switch could be undone.
            t.SetMax(1 << 30);
            t.SetPosition(10);
            t.shoot();
        };
        QVERIFY(RunProgressTask(task));
        QCOMPARE(deleted.load(), 1);
        QCOMPARE(shots.size(), size_t(4));

        QCOMPARE(shots[0].info, QStringLiteral("Uploading index.php"));
        QCOMPARE(shots[0].sizeText, QStringLiteral("Transfered 1023 bytes"));
        QVERIFY(shots[0].barShown && !shots[0].movingBarShown);
        QCOMPARE(shots[0].barMax, 2048);
        QCOMPARE(shots[0].barValue, 1023);
        QVERIFY(!shots[0].abortEnabled);

        QCOMPARE(shots[1].sizeText, QStringLiteral("Transfered 2.00 kB"));
        QVERIFY(shots[1].barShown && !shots[1].movingBarShown);

        // 2049 / 1024 = 2.0009 also prints as 2.00, so only the bar flags tell this shot from the
        // previous one.
        QCOMPARE(shots[2].sizeText, QStringLiteral("Transfered 2.00 kB"));
        QVERIFY(!shots[2].barShown && shots[2].movingBarShown);

        // Once the moving bar shows, it stays, and the size text goes on counting.
        QCOMPARE(shots[3].sizeText, QStringLiteral("Transfered 10 bytes"));
        QVERIFY(!shots[3].barShown && shots[3].movingBarShown);
    }

    void failingTaskReturnsFalse()
    {
        std::atomic<int> deleted{0};
        auto *task = new TScriptTask;
        task->deleted = &deleted;
        task->script = [](TScriptTask &t) {
            t.SetPosition(10);
            // Thrown on the worker thread; it must surface as a false result rather than escape
            // from RunProgressTask.
            throw std::runtime_error("550 Permission denied");
        };
        QVERIFY(!RunProgressTask(task));
        QCOMPARE(deleted.load(), 1);
    }

    void abortByButtonOrEsc_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Abort button") << false;
        QTest::newRow("Esc key") << true;
    }
    void abortByButtonOrEsc()
    {
        QFETCH(bool, escape);
        std::atomic<int> deleted{0};
        std::atomic<bool> sawAbort{false};
        auto *task = new TScriptTask;
        task->deleted = &deleted;
        task->script = [&](TScriptTask &t) {
            t.SetCanAbort(true);
            qint64 sent = 0;
            // Only the abort flag ends this loop, so the test can't finish unless the abort
            // reaches the task.
            while (!t.Aborted) {
                t.SetPosition(++sent);
                QThread::msleep(1);
            }
            sawAbort = true; // and then ends normally
        };
        bool disabledAtOnce = false;
        whenShown([&](TfrmProgress *form) {
            // The dialog can appear before SetCanAbort has taken effect, so try again on the next
            // tick.
            if (!form->btnAbort->isEnabled())
                return false;
            if (escape)
                QTest::keyClick(form, Qt::Key_Escape);
            else
                form->btnAbort->click();
            // Read in the same GUI call as the click or key press, before the task has had to
            // react.
            disabledAtOnce = !form->btnAbort->isEnabled();
            return true;
        });
        // False although the script returned normally: an aborted run is no success.
        QVERIFY(!RunProgressTask(task));
        QVERIFY(disabledAtOnce);
        QVERIFY(sawAbort);
        QCOMPARE(deleted.load(), 1);
    }

    void escapeDoesNothingWhileAbortIsDisabled()
    {
        auto *task = new TScriptTask;
        std::atomic<bool> release{false};
        task->script = [&](TScriptTask &t) {
            t.SetPosition(1);
            while (!release)
                QThread::msleep(1);
        };
        bool stillShown = false;
        whenShown([&](TfrmProgress *form) {
            QTest::keyClick(form, Qt::Key_Escape);
            stillShown = form->isVisible() && !form->TaskFailed();
            // Set only after the check, so the task is certain to be still running when Esc is
            // pressed.
            release = true;
            return true;
        });
        QVERIFY(RunProgressTask(task));
        QVERIFY(stillShown);
    }

    void closeAfterNoProgress_data()
    {
        QTest::addColumn<bool>("abortable");
        QTest::newRow("with Abort") << true;
        QTest::newRow("without Abort") << false;
    }
    // A task that stops reporting progress: the dialog offers its close button after the
    // time-out. Closing it (as often as the user likes) aborts the task when it can be aborted;
    // the window stays until the task has ended, and the wait is no success then. A task without
    // Abort is waited for.
    void closeAfterNoProgress()
    {
        QFETCH(bool, abortable);
        std::atomic<int> deleted{0};
        std::atomic<bool> release{false};
        std::atomic<bool> sawAbort{false};
        std::atomic<bool> ended{false};
        auto *task = new TScriptTask;
        task->deleted = &deleted;
        task->script = [&](TScriptTask &t) {
            t.SetCanAbort(abortable);
            t.SetText(QStringLiteral("Waiting for the server"));
            while (!release && !t.Aborted)
                QThread::msleep(1);
            sawAbort = bool(t.Aborted);
            ended = true;
        };
        bool closeOfferedLate = false;
        int closes = 0;
        bool shownWhileRunning = true;
        whenShown([&](TfrmProgress *form) {
            if (!(form->windowFlags() & Qt::WindowCloseButtonHint)) {
                // Matches only the untouched 15-second time-out. Once the interval is 20, later
                // ticks skip this branch and don't keep restarting the timer, which would never
                // expire at one tick every 5 ms.
                if (form->tCanAbort->interval() == 15000 && form->tCanAbort->isActive()) {
                    closeOfferedLate = true;
                    form->tCanAbort->setInterval(20); // drive the time-out
                    form->tCanAbort->start();
                }
                return false;
            }
            form->close();
            ++closes;
            if (abortable)
                return true;
            // Nothing to abort: the window stays, however often it is closed.
            shownWhileRunning = shownWhileRunning && form->isVisible() && !form->TaskFailed();
            if (closes < 3)
                return false;
            release = true;
            return true;
        });
        QCOMPARE(RunProgressTask(task), !abortable);
        // Over before the wait ended: nothing of the task runs on.
        QVERIFY(ended);
        QCOMPARE(sawAbort.load(), abortable);
        QVERIFY(closeOfferedLate);
        QCOMPARE(closes, abortable ? 1 : 3);
        QVERIFY(shownWhileRunning);
        // Retried while events are processed, because the deletion may come later than the return.
        QTRY_COMPARE(deleted.load(), 1);
    }

    // The wait ends while the task still runs, as when the application quits: no success.
    void waitEndingEarlyIsNoSuccess()
    {
        std::atomic<int> deleted{0};
        std::atomic<bool> release{false};
        auto *task = new TScriptTask;
        task->deleted = &deleted;
        task->script = [&](TScriptTask &t) {
            t.SetPosition(1);
            while (!release)
                QThread::msleep(1);
        };
        whenShown([](TfrmProgress *form) {
            // Ends the wait with Accepted on purpose: even that result must not count as success
            // while the script is still looping.
            form->done(QDialog::Accepted);
            return true;
        });
        QVERIFY(!RunProgressTask(task));
        // Lets the script end only now. The wait for the deletion that follows also keeps the
        // captured locals alive until the task is done with them.
        release = true;
        QTRY_COMPARE(deleted.load(), 1);
    }
};

QTEST_MAIN(TestProgressDialog)
#include "test_progressdialog.moc"

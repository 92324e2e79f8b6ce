#include "app/mainform/uDocumentOpenQueue.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

// Files handed over at once open in order, the first slice at once and the rest over the event
// loop's later passes, with what follows a list after its last file; an open that runs the event
// loop itself (asking the user something) does not start another slice inside it.
class TestOpenQueue : public QObject
{
    Q_OBJECT

private slots:
    void opensInSlices();
};

void TestOpenQueue::opensInSlices()
{
    TDocumentOpenQueue queue;
    QStringList opened;
    bool inMessage = false;
    const auto quick = [&](const QString &path) {
        QVERIFY2(!inMessage, qPrintable(path + " opened inside another open"));
        opened << path;
    };
    // Each open takes longer than a slice: one per pass.
    const auto slow = [&](const QString &path) {
        quick(path);
        if (path == "b") {
            // A message box's own event loop, while another start hands over a file.
            inMessage = true;
            queue.Add({"late"}, quick);
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
            inMessage = false;
        }
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() <= TDocumentOpenQueue::kSliceMs)
            ;
    };
    // What follows a list runs after its last file, once.
    QStringList done;
    queue.Add({"a", "b", "c"}, slow, [&] { done << opened.last(); });
    QCOMPARE(opened, QStringList{"a"});
    QVERIFY(!queue.IsEmpty());
    queue.Add({"d"}, quick);
    QTRY_VERIFY(queue.IsEmpty());
    QCOMPARE(opened, (QStringList{"a", "b", "c", "d", "late"}));
    QCOMPARE(done, QStringList{"c"});
    queue.Add({}, quick, [&] { done << "empty"; });
    QCOMPARE(done, (QStringList{"c", "empty"}));

    // Closing takes what waits, and what was to follow it does not run.
    queue.Add({"e", "f"}, slow, [&] { done << "closed"; });
    QCOMPARE(queue.TakePending(), QStringList{"f"});
    QTest::qWait(20);
    QCOMPARE(opened.last(), QString("e"));
    QCOMPARE(done.last(), QString("empty"));
}

QTEST_MAIN(TestOpenQueue)
#include "test_openqueue.moc"

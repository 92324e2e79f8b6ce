#include "shell/ui/mainform/uDocumentOpenQueue.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

// Files handed over at once open in order, the first slice at once and the rest over the event
// loop's later passes; an open that runs the event loop itself (asking the user something) does
// not start another slice inside it.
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
    queue.Add({"a", "b", "c"}, slow);
    QCOMPARE(opened, QStringList{"a"});
    QVERIFY(!queue.IsEmpty());
    queue.Add({"d"}, quick);
    QTRY_VERIFY(queue.IsEmpty());
    QCOMPARE(opened, (QStringList{"a", "b", "c", "d", "late"}));

    // Closing forgets what waits.
    queue.Add({"e", "f"}, slow);
    queue.Clear();
    QTest::qWait(20);
    QCOMPARE(opened.last(), QString("e"));
}

QTEST_MAIN(TestOpenQueue)
#include "test_openqueue.moc"

// The live syntax check's threads without an interpreter (the thread checker cannot follow a
// program spawned from the worker): the worker's scan under the parser lock, edits that drop the
// scan under way, the delivery on the main thread, and the end of the manager during a scan.

#include "../SyntaxCheckFixture.h"

#include <QTest>
#include <QTimer>

namespace {

// A long document, so that a scan is still running when the next key comes.
QString longDocument(int key)
{
    QStringList lines;
    for (int i = 0; i < 4000; ++i)
        lines << QStringLiteral("<p class=\"x\"><?php echo $a[%1]; //TODO: item %1 ?></p>").arg(i);
    lines << QStringLiteral("<foo><!--BUG:key %1-->").arg(key);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestSyntaxCheckThreads : public QObject
{
    Q_OBJECT

private slots:
    void typing()
    {
        TCheckedDocument doc(longDocument(0), QStringLiteral("/nonexistent/php"));
        // A short pause first, so scans start between the keys and are dropped by the next.
        doc.manager->SyntaxCheckTimer()->setInterval(50);
        doc.type(10, 120, longDocument);
        doc.settle();
        doc.type(25, 200, [](int key) { return longDocument(100 + key); });
        QTRY_VERIFY_WITH_TIMEOUT(doc.deliveries > 0, 30000);
        QCOMPARE(doc.bugs, QStringList{"4001:14 key 125"});
        QCOMPARE(doc.todos.size(), 4000);
        QCOMPARE(doc.engineErrors.last(), QStringList{"4001:2 HTML Invalid tag \"foo\""});
        QTest::qWait(1500);
        QCOMPARE(doc.deliveries, 1);
    }

    // The manager goes while its worker scans.
    void endDuringScan()
    {
        TCheckedDocument doc(longDocument(0), QStringLiteral("/nonexistent/php"));
        doc.manager->StartSyntaxCheck();
        doc.manager->CloseEditor(&doc.editor);
        doc.manager.reset();
        QCOMPARE(doc.deliveries, 0);
    }
};

QTEST_GUILESS_MAIN(TestSyntaxCheckThreads)
#include "test_syntaxcheckthreads.moc"

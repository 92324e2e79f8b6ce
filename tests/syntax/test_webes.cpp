#include "syntax/WebEsData.h"

#include <QTest>

class TestWebEs : public QObject
{
    Q_OBJECT

private slots:
    void keywordTable();
};

void TestWebEs::keywordTable()
{
    QCOMPARE(EsKeySlots(), 161);
    QCOMPARE(EsKeyUsedSlots(), 43);
    for (int id = 0; id < EsKeyCount; ++id)
        QCOMPARE(EsKeyFind(EsKeyNames[id], int(qstrlen(EsKeyNames[id]))), id);
    QCOMPARE(EsKeyFind("While", 5), 25);
    QCOMPARE(EsKeyFind("NULL", 4), -1);
    QCOMPARE(EsKeyFind("iff", 3), -1);
}

QTEST_APPLESS_MAIN(TestWebEs)
#include "test_webes.moc"

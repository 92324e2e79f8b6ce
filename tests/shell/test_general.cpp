#include "shell/uGeneral.h"

#include <QTest>

class TestGeneral : public QObject
{
    Q_OBJECT

private slots:
    void getFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder") << "/srv/www/a.php" << "a.php";
        QTest::newRow("colon is a name character") << "/srv/C:a.php" << "C:a.php";
        QTest::newRow("backslash is a name character") << "/srv/x\\a.php" << "x\\a.php";
        QTest::newRow("bare name") << "a.php" << "a.php";
    }
    void getFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(GetFileName(path), expected);
    }
};

QTEST_GUILESS_MAIN(TestGeneral)
#include "test_general.moc"

// The codemodel tool: its output lines for a fixture and its answers to bad arguments.

#include <QProcess>
#include <QTest>

// Runs the codemodel program as a separate process and checks what a caller sees: standard output,
// standard error and the exit code. One test compares the lines printed for a fixture file, in
// order; the other gives a path that cannot be read and then no path at all.
class TestCodeModelCli : public QObject
{
    Q_OBJECT

private slots:
    void printsDeclarations();
    void reportsUnreadableFiles();
};

void TestCodeModelCli::printsDeclarations()
{
    const QString fixture = QStringLiteral(TARVELO_TEST_DATA "/shop.php");
    QProcess p;
    p.start(QStringLiteral(CODEMODEL_BINARY), {fixture});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString f = fixture + '\t';
    // The fields after the file are kind, name, owner, line, column and parameters. An empty owner
    // still keeps its tab, so the field count stays fixed.
    const QStringList expected = {
        f + "require_once\tconfig.php\t\t6\t13\t",
        f + "constant\tSHOP_NAME\t\t7\t8\t",
        f + "interface\tSellable\t\t9\t10\t",
        f + "function\tprice\tSellable\t11\t13\t",
        f + "class\tShop\t\t14\t15\t",
        f + "constant\tOPEN\tShop\t16\t10\t",
        f + "variable\tcount\tShop\t17\t22\t",
        f + "variable\titems\tShop\t18\t9\t",
        f + "function\t__construct\tShop\t20\t13\t&$stock, $name = \"main\"",
        f + "function\tclose\tShop\t25\t22\t",
        f + "variable\tshop\t\t28\t1\t",
        f + "variable\tstock\t\t28\t24\t",
    };
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
             expected);
}

void TestCodeModelCli::reportsUnreadableFiles()
{
    QProcess p;
    p.start(QStringLiteral(CODEMODEL_BINARY), {QStringLiteral("/nonexistent/x.php")});
    QVERIFY(p.waitForFinished(30000));
    // Exit code 1 means a file could not be read; 2 means no file was named.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardError().contains("cannot read /nonexistent/x.php"));

    p.start(QStringLiteral(CODEMODEL_BINARY), QStringList());
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestCodeModelCli)
#include "test_codemodelcli.moc"

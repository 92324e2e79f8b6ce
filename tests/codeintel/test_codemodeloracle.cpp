// codemodel against PHP's own tokenizer over real projects (WordPress, MediaWiki and phpMyAdmin,
// unpacked by scripts/bench-corpus when they are not there yet): the classes, interfaces, traits,
// enums, functions and methods, each with its owning class and line, that a small PHP script
// finds with token_get_all must be what codemodel prints, for at least 99.5 % of each project,
// and no class may own a variable named "this" (a method body read as class body). Every
// difference is printed.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace {

const QStringList Trees = {QStringLiteral("wordpress"), QStringLiteral("mediawiki"),
                           QStringLiteral("phpmyadmin")};

// One declaration: "file <TAB> kind <TAB> name <TAB> owner <TAB> line" with a trait or enum
// counted as a class (the model holds them as classes).
using TDeclarations = QHash<QByteArray, int>;

void count(TDeclarations &set, const QByteArray &key, int by)
{
    const int n = set.value(key) + by;
    if (n == 0)
        set.remove(key);
    else
        set.insert(key, n);
}

QString treeOf(const QByteArray &declaration, const QString &corpus)
{
    const QString file = QString::fromUtf8(declaration.left(declaration.indexOf('\t')));
    const QString relative = file.mid(corpus.size() + 1);
    return relative.section(QLatin1Char('/'), 0, 0);
}

} // namespace

class TestCodeModelOracle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void declarationsMatchTokenGetAll();

private:
    QString FCorpus = QStringLiteral(BENCH_CORPUS_DIR);
    QStringList FFiles;
};

void TestCodeModelOracle::initTestCase()
{
    auto unpacked = [this] {
        for (const QString &tree : Trees) {
            if (!QFileInfo(FCorpus + QLatin1Char('/') + tree).isDir())
                return false;
        }
        return true;
    };
    if (!unpacked()) {
        // Downloads three Debian packages (about 50 MB) and extracts them: a minute or less.
        QProcess script;
        script.setStandardInputFile(QProcess::nullDevice());
        script.start(QStringLiteral(BENCH_CORPUS_SCRIPT), {FCorpus});
        const bool finished = script.waitForFinished(10 * 60 * 1000);
        if (!finished)
            script.kill();
        if (!finished || script.exitCode() != 0 || !unpacked()) {
            const QByteArray why = script.readAllStandardError().trimmed();
            QSKIP(qPrintable(QStringLiteral("scripts/bench-corpus could not unpack the corpus "
                                            "(it needs apt-get download and network access): ") +
                             QString::fromLocal8Bit(why.isEmpty() ? "no output" : why)));
        }
    }
    for (const QString &tree : Trees) {
        QDirIterator it(FCorpus + QLatin1Char('/') + tree, {QStringLiteral("*.php")},
                        QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext())
            FFiles << it.next();
    }
    std::sort(FFiles.begin(), FFiles.end());
    QVERIFY(FFiles.size() > 1000);
}

void TestCodeModelOracle::declarationsMatchTokenGetAll()
{
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    QVERIFY2(!php.isEmpty(), "php (Debian php8.2-cli) is needed on the PATH");

    // PHP's side: one process reads every file named on its standard input.
    QProcess oracle;
    oracle.start(php, {QStringLiteral("-dxdebug.mode=off"), QStringLiteral("-dmemory_limit=1G"),
                       QStringLiteral(TARVELO_TEST_DATA "/php_declarations.php")});
    QVERIFY(oracle.waitForStarted());
    oracle.write(FFiles.join(QLatin1Char('\n')).toUtf8() + '\n');
    oracle.closeWriteChannel();

    // Ours, in batches while PHP works.
    TDeclarations differences;
    int thisOwned = 0;
    QStringList thisOwners;
    constexpr int Batch = 400;
    for (qsizetype from = 0; from < FFiles.size(); from += Batch) {
        QProcess codemodel;
        codemodel.start(QStringLiteral(CODEMODEL_BINARY), FFiles.mid(from, Batch));
        QVERIFY(codemodel.waitForFinished(5 * 60 * 1000));
        QCOMPARE(codemodel.exitCode(), 0);
        for (const QByteArray &line : codemodel.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() < 7)
                continue;
            if (f[1] == "variable" && f[2] == "this" && !f[3].isEmpty()) {
                if (++thisOwned <= 20)
                    thisOwners << QString::fromUtf8(f[0] + ':' + f[4] + " in " + f[3]);
                continue;
            }
            if (f[1] != "class" && f[1] != "interface" && f[1] != "function")
                continue;
            count(differences, f[0] + '\t' + f[1] + '\t' + f[2] + '\t' + f[3] + '\t' + f[4], -1);
        }
    }

    QVERIFY(oracle.waitForFinished(10 * 60 * 1000));
    QVERIFY2(oracle.exitCode() == 0, oracle.readAllStandardError().constData());
    QHash<QString, int> total;
    for (const QByteArray &line : oracle.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        ++total[treeOf(line, FCorpus)];
        count(differences, line, 1);
    }

    // What is left: > 0 PHP sees and we miss, < 0 we print and PHP does not see.
    QHash<QString, int> missed;
    QHash<QString, int> extra;
    QList<QByteArray> keys = differences.keys();
    std::sort(keys.begin(), keys.end());
    for (const QByteArray &key : keys) {
        const int n = differences.value(key);
        qWarning("%s %s", n > 0 ? "missed:" : "extra: ", key.constData());
        (n > 0 ? missed : extra)[treeOf(key, FCorpus)] += qAbs(n);
    }
    bool ok = true;
    for (const QString &tree : Trees) {
        const int all = total.value(tree);
        const double matched = all ? 100.0 * (all - missed.value(tree)) / all : 0.0;
        const double extras = all ? 100.0 * extra.value(tree) / all : 100.0;
        qInfo("%-10s %6d declarations, %4d missed, %4d extra: %.3f %% matched", qPrintable(tree),
              all, missed.value(tree), extra.value(tree), matched);
        ok = ok && all > 0 && matched >= 99.5 && extras <= 0.5;
    }
    QVERIFY2(ok, "fewer than 99.5 % of a project's declarations match");
    QVERIFY2(thisOwned == 0,
             qPrintable(QStringLiteral("%1 class-owned variables named this: ").arg(thisOwned) +
                        thisOwners.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestCodeModelOracle)
#include "test_codemodeloracle.moc"

// The copies the syntax check writes beside a document, when the program is killed with them
// there: the next start removes them, but not a file of the user's put in their place since, nor
// the copies of a program that still runs; a damaged record of them is dropped and said.
#include "../../PrivateXServer.h"
#include "../../ProgramLog.h"
#include "../../StartedProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

// How long the program may take to come up.
constexpr int kStartLimitMs = 60000;
const QString kSocket = QStringLiteral("/tarvelo-{F9282B27-42AF-4C6E-BBB0-CBCEA4116712}.sock");
const QString kScriptCopy = QStringLiteral("/Tarvelo_output_tmp.php");
const QString kOutputCopy = QStringLiteral("/Tarvelo_output_tmp.htm");
const QString kLeftoversLine = QStringLiteral("tarvelo.copies: leftovers of ended runs: ");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestPreviewCopies : public QObject
{
    Q_OBJECT

    TPrivateXServer m_x;

    // The program's own folders, fresh for each case: settings, runtime and data.
    struct THome
    {
        QTemporaryDir Root;
        QProcessEnvironment Env;
        QString Data;
    };

    void makeHome(THome &home)
    {
        QVERIFY(home.Root.isValid());
        const QString config = home.Root.filePath("config");
        const QString runtime = home.Root.filePath("runtime");
        home.Data = home.Root.filePath("data");
        QVERIFY(QDir().mkpath(config + "/Tarvelo 2008") && QDir().mkpath(runtime) &&
                QDir().mkpath(home.Data));
        QVERIFY(
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // No splash: the program's own lines come first.
        QVERIFY(writeFile(config + "/Tarvelo 2008/nosplashscreen.dat", "1"));
        home.Env = m_x.ProgramEnvironment(config, runtime);
        home.Env.insert("XDG_DATA_HOME", home.Data);
    }

    static TProgram start(const THome &home, const QString &folder, const QStringList &files)
    {
        TProgram program(new QProcess, endProgram);
        QProcessEnvironment env = home.Env;
        // A sanitizer tree has the program (only) load the GL driver from the start (test_exit
        // says why).
        const QString preload = qEnvironmentVariable("TARVELO_PROGRAM_PRELOAD");
        if (!preload.isEmpty())
            env.insert("LD_PRELOAD", preload);
        program->setProcessEnvironment(env);
        program->setProcessChannelMode(QProcess::MergedChannels);
        program->setWorkingDirectory(folder);
        program->start(QStringLiteral(TARVELO_BINARY), files);
        program->waitForStarted(10000);
        return program;
    }

    // Ctrl+F9 in the program's window, as its document is shown: the syntax check writes its
    // copies beside the document.
    void checkSyntax(const THome &home, QProcess &program, QString &log, const QString &folder)
    {
        // The commands take keys once the start-up's documents are open.
        QVERIFY2(waitForLine(program, log, "hand-over gate open", kStartLimitMs), qPrintable(log));
        const QString window = m_x.MainWindow(home.Env, program.processId());
        QVERIFY2(!window.isEmpty(), "no main window");
        QProcess keys;
        keys.setProcessEnvironment(home.Env);
        keys.start(m_x.Xdotool, {"windowfocus", "--sync", window, "key", "ctrl+F9"});
        QVERIFY(keys.waitForFinished(10000));
        QVERIFY2(waitForLine(program, log, "tarvelo.copies: noted " + folder + kOutputCopy, 30000),
                 qPrintable(log));
        QVERIFY(QFile::exists(folder + kScriptCopy) && QFile::exists(folder + kOutputCopy));
    }

    // Ends the program the way a log-out does.
    static void stop(QProcess &program, QString &log)
    {
        ::kill(pid_t(program.processId()), SIGCONT);
        ::kill(pid_t(program.processId()), SIGTERM);
        waitForLine(program, log, "tarvelo.startup: closed", 20000);
        program.waitForFinished(20000);
    }

private slots:
    void initTestCase() { QVERIFY2(!m_x.Display().isEmpty(), "Xvfb and xdotool are needed"); }

    void leftoversOfAKilledRun_data()
    {
        QTest::addColumn<QString>("shape");
        // Nothing touched the copies after the kill: they go; a damaged journal beside is
        // dropped.
        QTest::newRow("killed") << "killed";
        // The user put a file of the same bytes where the script's copy was (another inode),
        // and wrote into the output's copy: both stay.
        QTest::newRow("user's files in their place") << "replaced";
        // A copy whose hand-over failed runs beside, with copies of its own: they stay while
        // the killed one's go.
        QTest::newRow("a second copy still runs") << "live";
    }

    void leftoversOfAKilledRun()
    {
        QFETCH(QString, shape);
        THome home;
        makeHome(home);
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString killedFolder = files.filePath("killed");
        const QString liveFolder = files.filePath("live");
        QVERIFY(QDir().mkpath(killedFolder) && QDir().mkpath(liveFolder));
        QVERIFY(writeFile(killedFolder + "/k.php", "<?php echo 1;\n"));
        QVERIFY(writeFile(liveFolder + "/a.php", "<?php echo 2;\n"));
        QVERIFY(writeFile(files.filePath("n.php"), "<?php\n"));

        TProgram live(nullptr, endProgram);
        QString liveLog;
        if (shape == "live") {
            live = start(home, liveFolder, {liveFolder + "/a.php"});
            QVERIFY2(waitForLine(*live, liveLog, "start-up documents", kStartLimitMs),
                     qPrintable(liveLog));
            checkSyntax(home, *live, liveLog, liveFolder);
            if (QTest::currentTestFailed())
                return;
            // Later starts cannot reach it and run on their own.
            QVERIFY(QFile::remove(home.Root.filePath("runtime") + kSocket));
        }

        TProgram killed = start(home, killedFolder, {killedFolder + "/k.php"});
        QString killedLog;
        QVERIFY2(waitForLine(*killed, killedLog, "start-up documents", kStartLimitMs),
                 qPrintable(killedLog));
        checkSyntax(home, *killed, killedLog, killedFolder);
        if (QTest::currentTestFailed())
            return;
        ::kill(pid_t(killed->processId()), SIGKILL);
        QVERIFY(killed->waitForFinished(5000));
        QVERIFY(QFile::exists(killedFolder + kScriptCopy));

        const QString damaged = home.Data + "/tarvelo/preview copies/1-damaged.journal";
        if (shape == "killed") {
            QVERIFY(QDir().mkpath(home.Data + "/tarvelo/preview copies"));
            QVERIFY(writeFile(damaged, "tarvelo preview copies 1\n+ 1 2 three\n"));
        }
        if (shape == "replaced") {
            QVERIFY(QFile::remove(killedFolder + kScriptCopy));
            QVERIFY(writeFile(killedFolder + kScriptCopy, "<?php echo 1;\n"));
            QFile output(killedFolder + kOutputCopy);
            QVERIFY(output.open(QIODevice::Append));
            QVERIFY(output.write("mine\n") == 5);
        }
        const QByteArray scriptBefore = readFile(killedFolder + kScriptCopy);
        const QByteArray outputBefore = readFile(killedFolder + kOutputCopy);

        TProgram next = start(home, files.path(), {files.filePath("n.php")});
        QString log;
        QVERIFY2(waitForLine(*next, log, "hand-over gate open", kStartLimitMs), qPrintable(log));
        // Told once the leftovers are dealt with, which the start does not wait for.
        QVERIFY2(waitForLine(*next, log, kLeftoversLine, 20000), qPrintable(log));
        if (shape == "replaced") {
            QCOMPARE(readFile(killedFolder + kScriptCopy), scriptBefore);
            QCOMPARE(readFile(killedFolder + kOutputCopy), outputBefore);
        } else {
            QVERIFY2(!QFile::exists(killedFolder + kScriptCopy), qPrintable(log));
            QVERIFY2(!QFile::exists(killedFolder + kOutputCopy), qPrintable(log));
        }
        QCOMPARE(readFile(killedFolder + "/k.php"), QByteArray("<?php echo 1;\n"));
        if (shape == "killed") {
            QVERIFY2(log.contains("tarvelo.copies: the journal of preview copies "
                                  "1-damaged.journal is damaged"),
                     qPrintable(log));
            QVERIFY(!QFile::exists(damaged));
        }
        if (shape == "live") {
            QVERIFY2(log.contains(kLeftoversLine) && log.contains("1 of running copies left alone"),
                     qPrintable(log));
            QVERIFY(QFile::exists(liveFolder + kScriptCopy));
            QVERIFY(QFile::exists(liveFolder + kOutputCopy));
        }
        stop(*next, log);
        QCOMPARE(next->exitCode(), 0);
        if (live) {
            // Closed as it should be, the running one takes its own copies away.
            stop(*live, liveLog);
            QVERIFY(!QFile::exists(liveFolder + kScriptCopy));
        }
        // Every run that ended as it should took its journal with it.
        QCOMPARE(QDir(home.Data + "/tarvelo/preview copies").entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPreviewCopies)
#include "test_previewcopies.moc"

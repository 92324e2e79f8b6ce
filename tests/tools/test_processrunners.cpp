// The console process runners against real programs started here: the PHP runner's standard
// input, its merged output and its failure texts, the plans of a run and of a syntax check, and
// the program starter's folder, error numbers and waited runs.
#include "shell/uPhpRun.h"
#include "tools/myappexec.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Runs TPhpRun and TAppMyExec against real processes in one temporary folder, with scripts written
// into subfolders by the tests that start them. The TPhpRun cases go through runToEnd, which
// starts a run, spins the event loop and returns the result carried by the finished signal;
// statuses, texts and output files are then compared. The TAppMyExec cases call Execute directly
// and learn of the end through Finished or /proc. initTestCase has to resolve the interpreter
// first, because the PHP runs start it and the plans are compared with it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the missing parent folders too, so a test can name a nested path without preparing
    // it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed check returns from this helper only: the failure is recorded, but the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, just like an empty one. Tests for which the
    // difference matters ask QFileInfo::exists as well.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void makeExecutable(const QString &path)
{
    // Replaces the whole permission set instead of adding to it, so the owner's read and write
    // rights have to be listed again.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::ExeOther);
}

TPhpRunResult runToEnd(TPhpRun &run, const QString &program, const QStringList &arguments,
                       const QString &folder, const QString &output)
{
    // Connected before Start, so a run that fails at once and reports from inside Start is still
    // recorded.
    QSignalSpy finished(&run, &TPhpRun::finished);
    run.Start(program, arguments, folder, output);
    // After 60 seconds without the signal a default-constructed result goes back, and the caller's
    // own comparisons have to notice it.
    if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000))
        return {};
    return finished.first().first().value<TPhpRunResult>();
}

} // namespace

// QSignalSpy stores signal arguments as QVariant, so the result type must be known to the
// meta-type system.
Q_DECLARE_METATYPE(TPhpRunResult)

class TestProcessRunners : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase. The plans test passes the plain name "php" and expects this path
    // back, so Plan and ResolveInterpreter must agree.
    QString m_php;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<TPhpRunResult>();
        m_php = TPhpRun::ResolveInterpreter("php");
        // When initTestCase fails, Qt Test skips the test functions, so a missing interpreter
        // shows as this one message.
        QVERIFY2(!m_php.isEmpty(), "php (Debian php8.2-cli) is needed");
    }

    // The script reads its standard input from the file; without one it reads nothing.
    void standardInputFromFile()
    {
        const QString script = path("in/echo.php");
        // Upper-casing proves that the bytes went through the script and were not merely copied to
        // the output.
        writeFile(script, "<?php echo strtoupper(stream_get_contents(STDIN));");
        writeFile(path("in/input.txt"), "first line\nsecond\n");
        TPhpRun run;
        run.InputFile = path("in/input.txt");
        TPhpRunResult result =
            runToEnd(run, m_php, TPhpRun::Arguments(script), path("in"), path("in/out.htm"));
        QCOMPARE(result.Status, TPhpRunResult::Finished);
        QCOMPARE(readFile(path("in/out.htm")), QByteArray("FIRST LINE\nSECOND\n"));

        // InputFile stays set between runs of the same runner, so it has to be cleared for the run
        // without input.
        run.InputFile.clear();
        // Standard input must be at its end straight away here; if it stayed open,
        // stream_get_contents would block until the 60 second limit.
        result = runToEnd(run, m_php, TPhpRun::Arguments(script), path("in"), path("in/out.htm"));
        QCOMPARE(result.Status, TPhpRunResult::Finished);
        // Same output file as in the first run, so the earlier text must be gone as well.
        QCOMPARE(readFile(path("in/out.htm")), QByteArray());
    }

    // Merged, standard error lands in the output file between the output written before and
    // after it; apart, it becomes the messages.
    void mergedOutputInOrder()
    {
        const QString script = path("merge/a.php");
        // Each round writes one line to either stream and then sleeps 20 ms, which gives the six
        // lines a fixed order that a merged file has to reproduce.
        writeFile(script, "<?php for ($i = 1; $i <= 3; ++$i) {\n"
                          "  fwrite(STDOUT, \"out $i\\n\"); fwrite(STDERR, \"err $i\\n\");\n"
                          "  usleep(20000);\n}\n");
        TPhpRun run;
        run.MergeErrors = true;
        TPhpRunResult result =
            runToEnd(run, m_php, TPhpRun::Arguments(script), path("merge"), path("merge/m.htm"));
        QCOMPARE(result.Status, TPhpRunResult::Finished);
        QCOMPARE(readFile(path("merge/m.htm")),
                 QByteArray("out 1\nerr 1\nout 2\nerr 2\nout 3\nerr 3\n"));
        QVERIFY(result.Messages.isEmpty());

        run.MergeErrors = false;
        result =
            runToEnd(run, m_php, TPhpRun::Arguments(script), path("merge"), path("merge/s.htm"));
        QCOMPARE(readFile(path("merge/s.htm")), QByteArray("out 1\nout 2\nout 3\n"));
        // Messages holds one entry per line without its line end: "err 1\n" becomes "err 1".
        QCOMPARE(result.Messages, QStringList({"err 1", "err 2", "err 3"}));
    }

    // A missing input file and an output file that cannot be created end the run before the
    // program starts, with the runner's texts and the caller's suffix; so does a program that
    // cannot be started, after its output file was made.
    void failureTexts()
    {
        // Only the script creates this file, so its presence tells whether the interpreter really
        // ran.
        const QString marker = path("fail/started");
        const QString script = path("fail/touch.php");
        writeFile(script, "<?php touch('" + marker.toUtf8() + "');");
        TPhpRun run;
        run.ErrorSuffix = "(suffix)";

        run.InputFile = path("fail/no-input.txt");
        TPhpRunResult result =
            runToEnd(run, m_php, TPhpRun::Arguments(script), path("fail"), path("fail/o.htm"));
        QCOMPARE(result.Status, TPhpRunResult::InputFailed);
        QCOMPARE(result.ErrorText, "[function: CreateDOSProcessRedirected]\n\nInput file * " +
                                       path("fail/no-input.txt") +
                                       " *\ndoes not exist\n\n(suffix)");
        // The input file is checked before the output file is created, so this failure leaves
        // nothing behind.
        QVERIFY(!QFileInfo::exists(path("fail/o.htm")));
        QVERIFY(!run.IsRunning());

        // With the missing input still set, the next run would stop there and never reach the
        // output file.
        run.InputFile.clear();
        // None of these nested folders exists, and the runner is expected to fail rather than
        // create them.
        const QString output = path("fail/no/such/folder/o.htm");
        result = runToEnd(run, m_php, TPhpRun::Arguments(script), path("fail"), output);
        QCOMPARE(result.Status, TPhpRunResult::OutputFailed);
        QCOMPARE(result.ErrorText, "[function: CreateDOSProcessRedirected]\n\nWinApi function "
                                   "CreateFile returned an invalid handle value\nfor the output "
                                   "file * " +
                                       output + " *\n\n(suffix)");
        // The system's own reason is kept apart from ErrorText. Only its presence is checked, not
        // its wording.
        QVERIFY(!result.SystemError.isEmpty());
        QVERIFY(!QFileInfo::exists(marker));

        // Written without execute permission, so the start itself fails although the file exists.
        writeFile(path("fail/not-a-program"), "text");
        result = runToEnd(run, path("fail/not-a-program"), {}, path("fail"), path("fail/o.htm"));
        QCOMPARE(result.Status, TPhpRunResult::FailedToStart);
        QCOMPARE(result.ErrorText,
                 QString("[function: CreateDOSProcessRedirected]\n\nFunction failure\n\n(suffix)"));
        // The output file is opened before the program is started, so it remains after a failed
        // start.
        QVERIFY(QFileInfo::exists(path("fail/o.htm")));

        // The same runner then runs normally.
        result = runToEnd(run, m_php, TPhpRun::Arguments(script), path("fail"), path("fail/o.htm"));
        QCOMPARE(result.Status, TPhpRunResult::Finished);
        QVERIFY(QFileInfo::exists(marker));
    }

    // What a run and a syntax check of a document pass: the interpreter, its words, the folder
    // it runs in, the copy and the output. The php.ini only when "Use php.ini" is on and the
    // file is there.
    void plans_data()
    {
        // The enum travels as an int and is cast back in plans, which spares it a meta-type
        // registration.
        QTest::addColumn<int>("purpose");
        QTest::addColumn<bool>("useIni");
        QTest::addColumn<bool>("iniExists");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("output");

        // The words that open each syntax check plan; a run carries only the xdebug switch from
        // this list.
        const QStringList check{"-l", "-dxdebug.mode=off", "-ddisplay_errors=1", "-dlog_errors=0",
                                "-dhtml_errors=0"};
        // The blank and the "#" must reach the argument list untouched, as each argument is one
        // word and needs no quoting.
        const QString site = "/w/my site #1/";
        // The copy keeps the document's extension while the output is .htm: "a b.phtml" gives
        // Tarvelo_output_tmp.phtml and Tarvelo_output_tmp.htm, both beside the document.
        QTest::newRow("run, saved, ini")
            << int(TPhpRun::Run) << true << true << site + "a b.phtml" << true
            << QStringList(
                   {"-dxdebug.mode=off", "-c", "INI", "-f", site + "Tarvelo_output_tmp.phtml"})
            << site << site + "Tarvelo_output_tmp.htm";
        // The php.ini exists here, yet "-c" is left out because the option is off.
        QTest::newRow("run, saved, ini off")
            << int(TPhpRun::Run) << false << true << site + "a.php" << true
            << QStringList({"-dxdebug.mode=off", "-f", site + "Tarvelo_output_tmp.php"}) << site
            << site + "Tarvelo_output_tmp.htm";
        // An unsaved document has no folder of its own, so a run uses the first of the two folders
        // given to Plan, "/tmp/t/".
        QTest::newRow("run, no file, ini missing")
            << int(TPhpRun::Run) << true << false << "Untitled1.php" << false
            << QStringList({"-dxdebug.mode=off", "-f", "/tmp/t/Tarvelo_output_tmp.php"})
            << "/tmp/t/"
            << "/tmp/t/Tarvelo_output_tmp.htm";
        QTest::newRow("check, saved, ini")
            << int(TPhpRun::SyntaxCheck) << true << true << site + "ü.inc" << true
            << check + QStringList({"-c", "INI", "-f", site + "Tarvelo_output_tmp.inc"}) << site
            << site + "Tarvelo_output_tmp.htm";
        QTest::newRow("check, saved, ini off")
            << int(TPhpRun::SyntaxCheck) << false << true << site + "a.php" << true
            << check + QStringList({"-f", site + "Tarvelo_output_tmp.php"}) << site
            << site + "Tarvelo_output_tmp.htm";
        // An unsaved document is checked in the second folder given to Plan, "/u/data/", not in
        // the one a run would use.
        QTest::newRow("check, no file, ini")
            << int(TPhpRun::SyntaxCheck) << true << true << "Untitled2.php" << false
            << check + QStringList({"-c", "INI", "-f", "/u/data/Tarvelo_output_tmp.php"})
            << "/u/data/"
            << "/u/data/Tarvelo_output_tmp.htm";
        QTest::newRow("check, no file, ini missing")
            << int(TPhpRun::SyntaxCheck) << true << false << "Untitled2.php" << false
            << check + QStringList({"-f", "/u/data/Tarvelo_output_tmp.php"}) << "/u/data/"
            << "/u/data/Tarvelo_output_tmp.htm";
    }
    void plans()
    {
        QFETCH(int, purpose);
        QFETCH(bool, useIni);
        QFETCH(bool, iniExists);
        QFETCH(QString, document);
        QFETCH(bool, saved);
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, output);
        const QString ini = iniExists ? path("php ini/php.ini") : path("php ini/missing.ini");
        // Written for every row, so the rows do not depend on each other; the missing case names
        // another file that is never created.
        writeFile(path("php ini/php.ini"), "");
        // The rows hold the placeholder INI, and the anchored pattern replaces only a word that is
        // exactly that, never a part of a path.
        arguments.replaceInStrings(QRegularExpression("^INI$"), ini);

        const TPhpRunPlan plan = TPhpRun::Plan(TPhpRun::TPurpose(purpose), "php", ini, useIni,
                                               document, saved, "/tmp/t/", "/u/data/");
        QCOMPARE(plan.Program, m_php);
        QCOMPARE(plan.Arguments, arguments);
        QCOMPARE(plan.WorkingFolder, folder);
        QCOMPARE(plan.OutputFile, output);
        // The script copy has to stay the last word, directly after "-f".
        QCOMPARE(plan.ScriptCopy, arguments.last());

        // An interpreter that cannot be found is reported by an empty Program, whatever the
        // purpose or the php.ini setting.
        QVERIFY(TPhpRun::Plan(TPhpRun::TPurpose(purpose), "no-such-php", ini, useIni, document,
                              saved, "/tmp/t/", "/u/data/")
                    .Program.isEmpty());
    }

    // The syntax check's words with the real interpreter, merged as the check runs it: the
    // parse error with its line, or the clean report; a php.ini that only logs to a file does
    // not hide the error.
    void syntaxCheckWords()
    {
        const QString folder = path("check/a b#ü");
        writeFile(folder + "/bad.php", "<?php\necho 1;\necho 2 3;\n");
        writeFile(folder + "/good.php", "<?php\necho 1;\n");
        // On its own this php.ini would send the error to the log and leave the output without it.
        // The "-d" switches of a check outrank such entries.
        writeFile(folder + "/php.ini", "display_errors=0\nlog_errors=1\nerror_log=" +
                                           path("check/log.txt").toUtf8() + "\n");
        TPhpRun run;
        run.MergeErrors = true;
        for (const QString &ini : {QString(), folder + "/php.ini"}) {
            TPhpRunResult result =
                runToEnd(run, m_php, TPhpRun::SyntaxCheckArguments(folder + "/bad.php", ini),
                         folder, folder + "/out.htm");
            // Finished means that the program ran to its end, not that it succeeded: "php -l"
            // exits with a non-zero code for bad.php.
            QCOMPARE(result.Status, TPhpRunResult::Finished);
            const QString text = QString::fromUtf8(readFile(folder + "/out.htm"));
            QVERIFY2(text.contains("Parse error") && text.contains("bad.php on line 3"),
                     qPrintable(text));
            result = runToEnd(run, m_php, TPhpRun::SyntaxCheckArguments(folder + "/good.php", ini),
                              folder, folder + "/out.htm");
            QCOMPARE(QString::fromUtf8(readFile(folder + "/out.htm")).trimmed(),
                     QString("No syntax errors detected in " + folder + "/good.php"));
        }
    }

    // The folder to start in loses one trailing "/", but "/" stays.
    void exePath_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("kept");
        // Stripping this slash would leave an empty folder name, so the root is the exception.
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("trailing") << "/opt/tools/"
                                  << "/opt/tools";
        // Only one slash goes, so the result still ends in one.
        QTest::newRow("two trailing") << "/opt/tools//"
                                      << "/opt/tools/";
        QTest::newRow("none") << "/opt/tools"
                              << "/opt/tools";
        QTest::newRow("empty") << ""
                               << "";
    }
    void exePath()
    {
        QFETCH(QString, set);
        QFETCH(QString, kept);
        TAppMyExec exec;
        exec.SetExePath(set);
        QCOMPARE(exec.ExePath(), kept);
    }

    // A missing program, one that may not be run and one that is no program: the error number,
    // its text and the exception; a folder that is not there.
    void startFailures()
    {
        writeFile(path("exec/plain.txt"), "text");
        // Executable by permission, but neither a "#!" script nor a binary the system can load, so
        // it fails later than plain.txt does and with another number.
        writeFile(path("exec/garbage"), QByteArray(64, '\x7f'));
        makeExecutable(path("exec/garbage"));
        struct
        {
            QString name;
            int errNo;
            QString text;
        } rows[] = {
            {"no-such-program-here", 2, "Fichier non trouvé"},
            {"./missing", 2, "Fichier non trouvé"},
            {"./plain.txt", 5,
             "Tentative de liaison dynamique à une tâche, ou erreur de partage, ou erreur de "
             "protection réseau"},
            {"./", 5,
             "Tentative de liaison dynamique à une tâche, ou erreur de partage, ou erreur de "
             "protection réseau"},
            {"./garbage", 11,
             "Exécutable invalide, application non Windows, ou erreur dans l'image du fichier "
             ".EXE"},
        };
        // A new starter for each row, so that the state before any run, -1 and its text, is
        // checked every time.
        for (const auto &row : rows) {
            TAppMyExec exec;
            QCOMPARE(exec.ErrNo(), -1);
            QCOMPARE(exec.ErrorText(), QString("Pas d'exécution"));
            exec.ExeName = row.name;
            exec.SetExePath(path("exec") + "/");
            bool thrown = false;
            // Caught by hand because the message is compared too, which QVERIFY_THROWS_EXCEPTION
            // does not offer.
            try {
                exec.Execute();
            } catch (const EAppExecWinExec &error) {
                thrown = true;
                QCOMPARE(error.Message, row.text);
            }
            QVERIFY2(thrown, qPrintable(row.name));
            QCOMPARE(exec.ErrNo(), row.errNo);
            QCOMPARE(exec.ErrorText(), row.text);
        }

        TAppMyExec exec;
        // A program that can be started, so only the missing folder can cause the exception. That
        // failure has its own type and leaves the error number at -1.
        exec.ExeName = "true";
        exec.SetExePath(path("exec/no-folder"));
        QVERIFY_THROWS_EXCEPTION(EAppExecChDir, exec.Execute());
        QCOMPARE(exec.ErrNo(), -1);

        // ErrorText also answers for numbers that no run here produced: 32 and 193 give the "no
        // error" text, 1 and -2 an empty string.
        QCOMPARE(TAppMyExec::ErrorText(193), QString("Pas d'erreur"));
        QCOMPARE(TAppMyExec::ErrorText(32), QString("Pas d'erreur"));
        QCOMPARE(TAppMyExec::ErrorText(1), QString());
        QCOMPARE(TAppMyExec::ErrorText(-2), QString());
        QCOMPARE(TAppMyExec::ErrorText(21),
                 QString("Application nécessitant des extensions 32-bit"));
    }

    // A waited run: the program has ended when Execute returns, it ran in its folder with its
    // words (one each, blanks and quotes kept), and the error number is 0. A run not waited for
    // is ended when the starter goes.
    void waitedRun()
    {
        const QString folder = path("exec/tool dir");
        // The short sleep keeps the script alive for the Running checks after Execute. printf
        // repeats its format for each word, so every argument ends in its own "|" and a split "a
        // b.txt" would show.
        writeFile(folder + "/tool.sh", "#!/bin/sh\nsleep 0.2\nprintf '%s|' \"$PWD\" \"$@\" > "
                                       "result.txt\n");
        makeExecutable(folder + "/tool.sh");
        TAppMyExec exec;
        exec.ExeName = "./tool.sh";
        exec.ExeParams = {"-f", "a b.txt", "\"q\"", "#x"};
        exec.SetExePath(folder + "/");
        // Wait makes the starter follow the run but does not block: Execute returns with Running
        // true, and the error number is read after Finished.
        exec.Wait = true;
        // The words are joined by blanks without quoting, so this text cannot be split back into
        // the arguments.
        QCOMPARE(exec.CommandLine(), QString("./tool.sh -f a b.txt \"q\" #x"));
        QSignalSpy finished(&exec, &TAppMyExec::Finished);
        exec.Execute();
        QVERIFY(exec.Running());
        QVERIFY_THROWS_EXCEPTION(EAppExecWinExec, exec.Execute()); // one followed run at a time
        QVERIFY(finished.wait(20000));
        QVERIFY(!exec.Running());
        QCOMPARE(exec.ErrNo(), 0);
        QCOMPARE(QString::fromUtf8(readFile(folder + "/result.txt")),
                 folder + "|-f|a b.txt|\"q\"|#x|");

        // exec replaces the shell by sleep under the same process number, so the number in pid.txt
        // is that of the program that must end.
        writeFile(folder + "/forever.sh", "#!/bin/sh\necho $$ > pid.txt\nexec sleep 600\n");
        makeExecutable(folder + "/forever.sh");
        qint64 pid = 0;
        {
            // The inner scope destroys the starter while its program still runs, and that
            // destruction is what ends the program.
            TAppMyExec background;
            background.ExeName = folder + "/forever.sh";
            background.SetExePath(folder);
            background.Execute();
            // Without Wait the error number stays at -1 even though the program was started.
            QCOMPARE(background.ErrNo(), -1);
            // The script writes its number some time after the start. Until then the file is
            // missing or empty, which converts to 0.
            QTRY_VERIFY_WITH_TIMEOUT(readFile(folder + "/pid.txt").trimmed().toLongLong() > 0,
                                     20000);
            pid = readFile(folder + "/pid.txt").trimmed().toLongLong();
            QVERIFY(QFileInfo::exists(QString("/proc/%1").arg(pid)));
        }
        // A killed process may linger as a zombie until its parent collects it, so that counts as
        // ended. In /proc stat the state letter follows the name in parentheses, as in "(sleep)
        // Z".
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QString("/proc/%1/cmdline").arg(pid)) ||
                                     readFile(QString("/proc/%1/stat").arg(pid)).contains(") Z"),
                                 10000);
    }

    // A followed run does not hold the caller: Execute returns while the program runs (here it
    // ends only once a timer of the caller has run), Finished follows its end, and a program
    // that outlives its limit is ended.
    void followedRunLeavesTheCallerFree()
    {
        const QString folder = path("exec/waiting");
        QVERIFY(QDir().mkpath(folder));
        // Ends only when a file "go" appears in its working folder, so the test decides when the
        // run is over.
        writeFile(folder + "/wait.sh", "#!/bin/sh\nwhile [ ! -e go ]; do sleep 0.05; done\n");
        makeExecutable(folder + "/wait.sh");
        TAppMyExec exec;
        exec.ExeName = "./wait.sh";
        exec.SetExePath(folder);
        exec.Wait = true;
        exec.WaitLimitMs = 60000;
        bool ran = false;
        // A zero timer fires only when the event loop runs, so ran would already be true after
        // Execute if that call had processed events.
        QTimer::singleShot(0, this, [&] {
            ran = true;
            writeFile(folder + "/go", "");
        });
        QSignalSpy finished(&exec, &TAppMyExec::Finished);
        exec.Execute();
        QVERIFY(!ran);
        QVERIFY(exec.Running());
        // The loop runs here: the timer writes "go", the script sees it at its next look, and
        // Finished follows.
        QVERIFY(finished.wait(20000));
        QVERIFY(ran);
        QCOMPARE(exec.ErrNo(), 0);

        // Without "go" the second run cannot end by itself, which leaves the 200 ms limit as the
        // only way out.
        QFile::remove(folder + "/go");
        exec.WaitLimitMs = 200;
        exec.Execute();
        // Finished is emitted for a run stopped by its limit too, so a caller can rely on it in
        // both cases.
        QVERIFY(finished.wait(20000));
        QVERIFY(!exec.Running());
        // Still missing, so the script did not leave its loop on its own.
        QVERIFY(!QFileInfo::exists(folder + "/go"));
    }
};

// No window is needed, but the application object is: the signals, timers and waits above depend
// on its event loop.
QTEST_GUILESS_MAIN(TestProcessRunners)
#include "test_processrunners.moc"

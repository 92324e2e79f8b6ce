// The built program's start as a user meets it: the names on its command line, however they
// look, are the files it opens; a later start whose running copy cannot take its files opens
// them itself and says so; a name that is not UTF-8 opens and saves on its own bytes; what is
// typed while a handed-over file is on its way lands in it.
#include "../../PrivateXServer.h"
#include "../../ProgramLog.h"
#include "../../StartedProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// How long the program may take to come up.
constexpr int kStartLimitMs = 60000;
const QString kSocket = QStringLiteral("/tarvelo-{F9282B27-42AF-4C6E-BBB0-CBCEA4116712}.sock");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of a file whose name QFile cannot say.
QByteArray readBytes(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "(cannot be opened)";
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    bytes.truncate(n < 0 ? 0 : n);
    return bytes;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_config.path());
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "tarvelo.*.info=true");
        return env;
    }

    // The program started in a folder with these words, as a shell passes them; `shell` runs
    // them through /bin/sh (for bytes a QString cannot hold).
    static TProgram start(const QProcessEnvironment &env, const QString &folder,
                          const QStringList &words, const QString &shell = QString())
    {
        TProgram program(new QProcess, endProgram);
        program->setProcessEnvironment(env);
        program->setProcessChannelMode(QProcess::MergedChannels);
        program->setWorkingDirectory(folder);
        if (shell.isEmpty())
            program->start(QStringLiteral(TARVELO_BINARY), words);
        else
            program->start("/bin/sh", {"-c", shell, QStringLiteral(TARVELO_BINARY)});
        program->waitForStarted(10000);
        return program;
    }

    // Ends the program the way a log-out does.
    static void stop(QProcess &program, QString &log)
    {
        ::kill(pid_t(program.processId()), SIGCONT);
        ::kill(pid_t(program.processId()), SIGTERM);
        waitForLine(program, log, "tarvelo.startup: closed", 20000);
        program.waitForFinished(20000);
        log += QString::fromUtf8(program.readAll());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_runtime.isValid() && m_files.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // No splash: the program's own lines come first.
        QVERIFY(QDir().mkpath(m_config.path() + "/Tarvelo 2008"));
        QVERIFY(writeFile(m_config.path() + "/Tarvelo 2008/nosplashscreen.dat", "1"));
    }

    // Files named like Qt's options open as the files they are (a folder named after an
    // option's value is told as a folder); after "--" every word is a name; odd names are told
    // on standard error, and the program starts.
    void commandLineWords_data()
    {
        QTest::addColumn<QStringList>("files"); // a name ending in "/" is a folder
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("-reverse") << QStringList{"-reverse"} << QStringList{"-reverse"}
                                  << QStringList{"-reverse"} << QStringList();
        QTest::newRow("-stylesheet adir")
            << QStringList{"-stylesheet", "adir/"} << QStringList{"-stylesheet", "adir"}
            << QStringList{"-stylesheet"} << QStringList{"a folder, not a file: adir"};
        QTest::newRow("-qwindowtitle colon.php")
            << QStringList{"-qwindowtitle", "colon.php"}
            << QStringList{"-qwindowtitle", "colon.php"}
            << QStringList{"-qwindowtitle", "colon.php"} << QStringList();
        QTest::newRow("* over -platform and offscreen")
            << QStringList{"-platform", "offscreen"} << QStringList{"-platform", "offscreen"}
            << QStringList{"-platform", "offscreen"} << QStringList();
        QTest::newRow("-- -reverse --")
            << QStringList{"after.php"} << QStringList{"--", "-reverse", "--", "after.php"}
            << QStringList{"after.php"}
            << QStringList{"no such file: -reverse", "no such file: --"};
        QTest::newRow("-, an empty name, -platform")
            << QStringList{"x.php"} << QStringList{"-", "", "x.php", "-platform"}
            << QStringList{"x.php"} << QStringList{"no such file: -", "an empty name: "};
    }

    void commandLineWords()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, words);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, told);
        QTemporaryDir folder(m_files.filePath("words-XXXXXX"));
        QVERIFY(folder.isValid());
        for (const QString &file : files) {
            if (file.endsWith('/'))
                QVERIFY(QDir(folder.path()).mkdir(file.chopped(1)));
            else
                QVERIFY(writeFile(folder.filePath(file), "<?php\n"));
        }
        TProgram program = start(environment(), folder.path(), words);
        QString log;
        QVERIFY2(waitForLine(*program, log, "start-up documents", kStartLimitMs), qPrintable(log));
        for (const QString &name : opened)
            QVERIFY2(waitForLine(*program, log, "open document: " + folder.filePath(name), 10000),
                     qPrintable(log));
        for (const QString &line : told)
            QVERIFY2(log.contains("tarvelo: " + line + '\n'), qPrintable(log));
        QCOMPARE(log.count("open document: " + folder.path()), opened.size());
        stop(*program, log);
        QCOMPARE(program->exitCode(), 0);
    }

    // "link/../x.php" names x.php beside the link's target, as the system reaches it: on the
    // first start (a decoy x.php beside the link stays closed) and handed over to the running
    // copy (with nothing beside the link to open instead).
    void dotDotAfterALink()
    {
        QTemporaryDir folder(m_files.filePath("links-XXXXXX"));
        QVERIFY(folder.isValid());
        const QString work = folder.filePath("work");
        const QString real = QDir(folder.path()).canonicalPath() + "/real";
        QVERIFY(QDir().mkpath(real + "/sub") && QDir().mkpath(work));
        QVERIFY(QFile::link("../real/sub", work + "/lnk"));
        QVERIFY(writeFile(real + "/x.php", "<?php // real\n"));
        QVERIFY(writeFile(real + "/y.php", "<?php // real\n"));
        QVERIFY(writeFile(work + "/x.php", "<?php // decoy\n"));

        TProgram first = start(environment(), work, {"lnk/../x.php"});
        QString log;
        QVERIFY2(waitForLine(*first, log, "open document: " + real + "/x.php", kStartLimitMs),
                 qPrintable(log));
        QVERIFY2(waitForLine(*first, log, "hand-over gate open", kStartLimitMs), qPrintable(log));
        TProgram second = start(environment(), work, {"lnk/../y.php"});
        QVERIFY(second->waitForFinished(30000));
        const QString secondLog = QString::fromUtf8(second->readAll());
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(waitForLine(*first, log, "open document: " + real + "/y.php", 20000),
                 qPrintable(log + secondLog));
        QVERIFY2(!log.contains("open document: " + folder.path() + "/work/"), qPrintable(log));
        stop(*first, log);
    }

    // A later start whose running copy is stopped (SIGSTOP) or whose socket was removed: it
    // says so and opens its file in a window of its own, without waiting a minute. The copy,
    // woken, does not open the file a second time.
    void laterStartTheCopyCannotTake_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("running copy stopped") << true;
        QTest::newRow("socket removed") << false;
    }

    void laterStartTheCopyCannotTake()
    {
        QFETCH(bool, stopped);
        const QString file = m_files.filePath(stopped ? "stopped.php" : "unreachable.php");
        QVERIFY(writeFile(file, "<?php\n"));
        TProgram first = start(environment(), m_files.path(), {});
        QString firstLog;
        QVERIFY2(waitForLine(*first, firstLog, "hand-over gate open", kStartLimitMs),
                 qPrintable(firstLog));
        if (stopped)
            QCOMPARE(::kill(pid_t(first->processId()), SIGSTOP), 0);
        else
            QVERIFY(QFile::remove(m_runtime.path() + kSocket));

        TProgram second = start(environment(), m_files.path(), {file});
        QString log;
        const bool opened = waitForLine(*second, log, "open document: " + file, kStartLimitMs);
        // Told on standard error, or at least not ended as if all went well.
        QVERIFY2(log.contains("tarvelo: the running copy of the program did not take the files ("),
                 qPrintable(log));
        if (!opened) {
            second->waitForFinished(5000);
            QVERIFY2(second->state() == QProcess::NotRunning && second->exitCode() != 0,
                     qPrintable(log));
        }
        QVERIFY2(opened, qPrintable(log));
        stop(*second, log);

        if (stopped)
            QCOMPARE(::kill(pid_t(first->processId()), SIGCONT), 0);
        QVERIFY2(!waitForLine(*first, firstLog, "open document: " + file, 3000),
                 qPrintable(firstLog));
        stop(*first, firstLog);
    }

    // A first start killed while it makes its window leaves its lock and socket behind: the
    // next start is the first one and opens its file.
    void firstStartKilledWhileStarting()
    {
        const QString file = m_files.filePath("after-kill.php");
        QVERIFY(writeFile(file, "<?php\n"));
        TProgram killed = start(environment(), m_files.path(), {});
        QString killedLog;
        QVERIFY2(waitForLine(*killed, killedLog, "tarvelo.instance: listening", kStartLimitMs),
                 qPrintable(killedLog));
        ::kill(pid_t(killed->processId()), SIGKILL);
        QVERIFY(killed->waitForFinished(5000));

        TProgram next = start(environment(), m_files.path(), {file});
        QString log;
        QVERIFY2(waitForLine(*next, log, "open document: " + file, kStartLimitMs), qPrintable(log));
        QVERIFY(log.contains("tarvelo.instance: first instance"));
        QVERIFY(!log.contains("did not take the files"));
        stop(*next, log);
    }

    // A name that is not UTF-8, given on the command line: it opens (named with its odd byte
    // escaped), and a key and Ctrl+S save the new text under the same bytes.
    void nonUtf8NameOpensAndSaves()
    {
        TPrivateXServer x;
        QVERIFY2(!x.Display().isEmpty(), "Xvfb and xdotool are needed");
        QTemporaryDir folder(m_files.filePath("bytes-XXXXXX"));
        QVERIFY(folder.isValid());
        const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xe9.php";
        {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "<?php\n", 6), ssize_t(6));
            ::close(fd);
        }
        const auto removeFile = qScopeGuard([&name] { ::unlink(name.constData()); });
        const QProcessEnvironment env = x.ProgramEnvironment(m_config.path(), m_runtime.path());
        TProgram program =
            start(env, folder.path(), {}, "exec \"$0\" \"$(printf 'caf\\351.php')\"");
        QString log;
        QVERIFY2(waitForLine(*program, log, "start-up documents", kStartLimitMs), qPrintable(log));
        QVERIFY2(
            waitForLine(*program, log, "open document: " + folder.path() + "/caf\\xE9.php", 10000),
            qPrintable(log));

        const QString window = x.MainWindow(env);
        QVERIFY2(!window.isEmpty(), "no main window");
        QProcess keys;
        keys.setProcessEnvironment(env);
        keys.start(x.Xdotool,
                   {"windowfocus", "--sync", window, "key", "--delay", "100", "x", "ctrl+s"});
        QVERIFY(keys.waitForFinished(10000));
        QTRY_COMPARE_WITH_TIMEOUT(readBytes(name), QByteArray("x<?php\n"), 20000);
        stop(*program, log);
        QCOMPARE(program->exitCode(), 0);
        // Saved on the same bytes: no other name was made beside it.
        int entries = 0;
        if (DIR *files = ::opendir(QFile::encodeName(folder.path()).constData())) {
            while (const dirent *entry = ::readdir(files))
                entries += entry->d_name[0] != '.';
            ::closedir(files);
        }
        QCOMPARE(entries, 1);
    }

    // Started empty, handed a file as soon as its window shows (a file opened from the desktop
    // while the program starts), and typed into a few seconds later, while the file is still
    // waiting to open: every key lands in the document at its caret, in order (none in a
    // panel's box, such as the code explorer's filter), and the document saves with them.
    void keysTypedWhileAHandedOverFileOpens()
    {
        TPrivateXServer x;
        QVERIFY2(!x.Display().isEmpty(), "Xvfb and xdotool are needed");
        // Settings of its own: no session of another test's documents.
        QTemporaryDir config;
        QVERIFY(config.isValid());
        QVERIFY(QDir().mkpath(config.path() + "/Tarvelo 2008"));
        QVERIFY(writeFile(config.path() + "/Tarvelo 2008/nosplashscreen.dat", "1"));
        QTemporaryDir folder(m_files.filePath("typed-XXXXXX"));
        QVERIFY(folder.isValid());
        const QString file = folder.filePath("file.php");
        const QByteArray original("<?php\necho 1;\n");
        QVERIFY(writeFile(file, original));
        const QProcessEnvironment env = x.ProgramEnvironment(config.path(), m_runtime.path());
        TProgram program = start(env, folder.path(), {});
        const QString window = x.MainWindow(env, program->processId());
        QVERIFY2(!window.isEmpty(), "no main window");
        TProgram second = start(env, folder.path(), {file});
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 0);

        QTest::qWait(3000);
        const QString typed =
            QStringLiteral("abcdefghijklmnopqrst 0123456789 ABCDEFGHIJKLMNOPQRSTU");
        QProcess keys;
        keys.setProcessEnvironment(env);
        keys.start(x.Xdotool, {"windowfocus", "--sync", window, "type", "--delay", "100", typed});
        QVERIFY(keys.waitForFinished(30000));
        QString log;
        QVERIFY2(waitForLine(*program, log, "open document: " + file, kStartLimitMs),
                 qPrintable(log));
        keys.start(x.Xdotool, {"windowfocus", "--sync", window, "key", "--delay", "100", "ctrl+s"});
        QVERIFY(keys.waitForFinished(10000));
        QTRY_COMPARE_WITH_TIMEOUT(readBytes(QFile::encodeName(file)), typed.toUtf8() + original,
                                  20000);
        stop(*program, log);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"

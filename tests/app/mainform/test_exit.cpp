// The built program ends when its main window is closed, whatever other windows are up: started
// as a real process with the debugger's windows floating and a web page in the main window (as a
// debug session's output page puts there), File > Exit (under a private X server, as the user
// presses it) or a termination signal must end the process, freeing the lock and the debugger's
// port. Exit with a script at a break stops the script first and ends at once. The first web page
// of a run (a debug session's output, a preview) comes into the main window it was asked in: the
// window is not made anew.
#include "../../PrivateXServer.h"
#include "../../ProcessMemory.h"
#include "../../ProgramLog.h"
#include "../../debugger/XdebugPeers.h"
#include "app/docking/uDockLayouts.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <memory>
#include <vector>

namespace {

// How long the program may take to end once asked.
constexpr int EndLimitMs = 20000;

// The main window's X window while it is shown.
QString mainWindowId(const QProcessEnvironment &env, const QString &xdotool)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(xdotool, {"search", "--onlyvisible", "--name", "^Tarvelo 2008"});
        search.waitForFinished(5000);
        const QString id = QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0);
        if (!id.isEmpty())
            return id;
        QTest::qWait(100);
    }
    return QString();
}

// The program's own environment. A sanitizer tree (tests/app/CMakeLists.txt) has it load
// the software GL driver from the start: the web engine unloads the driver before the leak
// check, and what the driver's variables held to the end would be reported as leaked, from a
// place the report cannot name.
QProcessEnvironment programEnvironment(QProcessEnvironment env)
{
    const QString preload = qEnvironmentVariable("TARVELO_PROGRAM_PRELOAD");
    if (!preload.isEmpty())
        env.insert(QStringLiteral("LD_PRELOAD"), preload);
    return env;
}

// Whether the process has started a page process of the web engine.
// Whether the program's browser has a page process (the browser's own child).
bool hasPageProcess(qint64 program)
{
    return !processesBelow(program, "QtWebEngineProcess").isEmpty();
}

// A debug run of the sanitized program takes longer than a test function may: its Exit and its
// first page are timed in the regular tree.
#define skipInSanitizerTree()                                                                      \
    if (!qEnvironmentVariableIsEmpty("TARVELO_PROGRAM_PRELOAD"))                                   \
        QSKIP("a sanitized program's debug run outlasts the function's limit");

// A copy of the folder's files in the other: each run starts from the same settings.
bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}

// Sends keys to the window as xdotool types them, once the window has the focus.
void pressKeys(const QProcessEnvironment &env, const QString &xdotool, const QString &window,
               const QStringList &keys)
{
    QProcess key;
    key.setProcessEnvironment(env);
    key.start(xdotool, QStringList{"windowfocus", "--sync", window, "key"} + keys);
    key.waitForFinished(10000);
}

// The built program under a private X server with a copy of the given settings, started on a
// script. The program and the script's interpreters do not outlive it.
struct TScriptRun
{
    QString Script;
    QTemporaryDir Config;
    TPrivateXServer X;
    QProcessEnvironment Env;
    QProcess Program;
    QString Log;
    // The main window's X window once started.
    QString Window;

    ~TScriptRun()
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
        for (qint64 pid : interpretersOf(Script))
            ::kill(pid_t(pid), SIGKILL);
    }
    // True once the script's document is open in the shown main window (Log tells otherwise).
    bool Start(const QString &script, const QString &settings, const QString &runtime)
    {
        Script = script;
        if (X.Display().isEmpty()) {
            Log = QStringLiteral("Xvfb and xdotool are needed");
            return false;
        }
        if (!copyFolder(settings, Config.path()))
            return false;
        Env = X.ProgramEnvironment(Config.path(), runtime);
        Program.setProcessEnvironment(programEnvironment(Env));
        Program.setProcessChannelMode(QProcess::MergedChannels);
        Program.start(QStringLiteral(TARVELO_BINARY), {script});
        // The document from the command line is open: the keys go to it.
        if (!Program.waitForStarted(10000) || !waitForLine(Program, Log, "open document:", 60000))
            return false;
        QTest::qWait(500);
        Window = mainWindowId(Env, X.Xdotool);
        return !Window.isEmpty();
    }
    void Press(const QStringList &keys) { pressKeys(Env, X.Xdotool, Window, keys); }
    // F9 until the script's interpreter runs (a key the window gets before it takes keys is
    // lost); true once it runs.
    bool Debug()
    {
        for (int attempt = 0; attempt < 6; ++attempt) {
            Press({"F9"});
            if (QTest::qWaitFor([this] { return !interpretersOf(Script).isEmpty(); }, 10000))
                return true;
        }
        return false;
    }
};

} // namespace

class TestExit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;
    // The debugger's port in the stored settings: the program listens there from its start.
    quint16 m_debugPort = 0;
    // Settings of a first run that shows no web page of its own: php-cgi to debug with, the
    // debugger on its own port, no splash.
    QTemporaryDir m_debugConfig;
    quint16 m_debugConfigPort = 0;

private slots:
    // The stored arrangement the program starts with: the event log and the context variables
    // floating beside the main window, the database window docked in it showing a page. A web
    // page made in the main window makes its window anew, and the windows floating beside it
    // lost it as their owner.
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_runtime.isValid() && m_files.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString page = m_files.filePath("database.html");
        QFile pageFile(page);
        QVERIFY(pageFile.open(QIODevice::WriteOnly));
        pageFile.write("<html><body>database</body></html>\n");
        pageFile.close();

        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The page is named once the window is up: this test makes no browser of its own.
        QDockWidget *database = TMainAssembly::Layouts(form)->DockableWindow("frmDockDB_1");
        QVERIFY(database);
        form.addDockWidget(Qt::LeftDockWidgetArea, database);
        database->show();
        QVERIFY(TMainAssembly::Host(form).Workbench.Settings().SetValue(
            "edt_database.Text", QUrl::fromLocalFile(page).toString()));
        for (QDockWidget *window :
             {static_cast<QDockWidget *>(TMainAssembly::DebugCommands(form)->frmXdebugEventLog()),
              static_cast<QDockWidget *>(
                  TMainAssembly::DebugCommands(form)->frmXdebugContextVariables())}) {
            form.addDockWidget(Qt::BottomDockWidgetArea, window);
            window->show();
            window->setFloating(true);
            QVERIFY(window->isFloating() && window->isVisible());
        }
        m_debugPort = freeSettingsPort();
        QVERIFY(TMainAssembly::Host(form).Workbench.Settings().SetValue(
            "up_xdebug_listenport.Position", m_debugPort));
        QVERIFY(form.close());
        // No splash: the main window is the first window the test looks for.
        QFile marker(TMainAssembly::UserDataFolder() + "nosplashscreen.dat");
        QVERIFY(marker.open(QIODevice::WriteOnly));

        QVERIFY(m_debugConfig.isValid());
        qputenv("XDG_CONFIG_HOME", m_debugConfig.path().toUtf8());
        {
            TMainForm debugging;
            TMainAssembly::CreateProgramForms(debugging);
            QVERIFY(TMainAssembly::Host(debugging).Workbench.Settings().SetValue(
                "edt_php_debug.Text", "php-cgi"));
            do
                m_debugConfigPort = freeSettingsPort();
            while (m_debugConfigPort == m_debugPort);
            QVERIFY(TMainAssembly::Host(debugging).Workbench.Settings().SetValue(
                "up_xdebug_listenport.Position", m_debugConfigPort));
            debugging.show();
            QVERIFY(QTest::qWaitForWindowExposed(&debugging));
            QVERIFY(debugging.close());
            QFile noSplash(TMainAssembly::UserDataFolder() + "nosplashscreen.dat");
            QVERIFY(noSplash.open(QIODevice::WriteOnly));
        }
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void endsWithFloatingWindows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("costlyPackets");
        QTest::newRow("File > Exit") << "exit" << false;
        QTest::newRow("SIGTERM") << "SIGTERM" << false;
        QTest::newRow("SIGHUP") << "SIGHUP" << false;
        // Peers' packets being parsed do not hold the program's end.
        QTest::newRow("SIGTERM while packets are parsed") << "SIGTERM" << true;
    }

    void endsWithFloatingWindows()
    {
        QFETCH(QString, how);
        QFETCH(bool, costlyPackets);
        TPrivateXServer x;
        QVERIFY2(!x.Display().isEmpty(), "Xvfb and xdotool are needed");
        const QString &xdotool = x.Xdotool;
        const QProcessEnvironment env = x.ProgramEnvironment(m_config.path(), m_runtime.path());

        QProcess program;
        program.setProcessEnvironment(programEnvironment(env));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(TARVELO_BINARY), {});
        QVERIFY(program.waitForStarted(10000));
        const auto killProgram = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished(5000);
            }
        });
        QString log;
        QVERIFY2(waitForLine(program, log, "start-up documents", 60000), qPrintable(log));

        // The floating windows are up beside the main window.
        QStringList shown;
        for (int attempt = 0; attempt < 100 && shown.size() < 2; ++attempt) {
            QProcess search;
            search.setProcessEnvironment(env);
            search.start(xdotool, {"search", "--onlyvisible", "--name", "^(Event log|Context)"});
            search.waitForFinished(5000);
            shown =
                QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            if (shown.size() < 2)
                QTest::qWait(100);
        }
        QCOMPARE(shown.size(), 2);

        std::vector<std::unique_ptr<QTcpSocket>> peers;
        if (costlyPackets) {
            // 16 MB of empty elements, and elements declaring many namespaces each.
            QByteArray flood = "<init xmlns=\"urn:debugger_protocol_v1\">";
            while (flood.size() < (16 << 20) - 16)
                flood += "<p/>";
            flood += "</init>";
            QByteArray declared = "<init xmlns=\"urn:debugger_protocol_v1\">";
            for (int depth = 0; depth < 500; ++depth) {
                declared += "<e";
                for (int i = 0; i < 250; ++i)
                    declared += " xmlns:p" + QByteArray::number(i) +
                                "=\"urn:" + QByteArray::number(depth) + "\"";
                declared += ">";
            }
            for (int depth = 0; depth < 500; ++depth)
                declared += "</e>";
            declared += "</init>";
            for (const QByteArray &body : {flood, declared, flood, declared}) {
                peers.push_back(std::make_unique<QTcpSocket>());
                peers.back()->connectToHost(QHostAddress::LocalHost, m_debugPort);
                QVERIFY(peers.back()->waitForConnected(10000));
                peers.back()->write(QByteArray::number(body.size()) + '\0' + body + '\0');
            }
            for (auto &peer : peers)
                while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(10000)) {
                }
            // Received whole: the program reads them now.
            QTest::qWait(500);
        }

        QElapsedTimer timer;
        timer.start();
        if (how == "exit") {
            // A key that comes before the window takes keys is lost: it is sent again until the
            // window has closed.
            for (int attempt = 0; attempt < 20 && !log.contains("tarvelo.startup: closed");
                 ++attempt) {
                const QString window = mainWindowId(env, xdotool);
                if (window.isEmpty())
                    break;
                QProcess key;
                key.setProcessEnvironment(env);
                key.start(xdotool, {"windowfocus", "--sync", window, "key", "alt+F4"});
                QVERIFY(key.waitForFinished(10000));
                waitForLine(program, log, "tarvelo.startup: closed", 2000);
            }
        } else {
            ::kill(pid_t(program.processId()), how == "SIGTERM" ? SIGTERM : SIGHUP);
        }
        QVERIFY2(waitForLine(program, log, "tarvelo.startup: closed", EndLimitMs), qPrintable(log));
        if (!program.waitForFinished(EndLimitMs)) {
            log += QString::fromUtf8(program.readAll());
            QFAIL(qPrintable("the program did not end:\n" + log));
        }
        qInfo("the program ended %lld ms after it was asked to", timer.elapsed());
        log += QString::fromUtf8(program.readAll());
        QVERIFY2(log.contains("tarvelo.startup: closed"), qPrintable(log));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Exit while a script waits at a break: the script is told to stop before anything else,
    // and the program and the interpreter are gone within two seconds, also while peers flood
    // the debugger or while the break's variables are still coming.
    void exitAtBreak_data()
    {
        QTest::addColumn<bool>("flood");
        QTest::addColumn<bool>("fetching");
        QTest::newRow("at a break") << false << false;
        QTest::newRow("while peers flood the debugger") << true << false;
        QTest::newRow("while the variables are fetched") << false << true;
    }

    void exitAtBreak()
    {
        QFETCH(bool, flood);
        QFETCH(bool, fetching);
        skipInSanitizerTree();
        QTemporaryDir dir;
        const QString script = dir.filePath("loop.php");
        const QString reached = dir.filePath("reached");
        const QString after = dir.filePath("after.txt");
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Printed before the break, so the session's end has a page to show; variables
            // large enough that their replies are still read when Exit comes.
            file.write("<?php\necho \"<p>before the break</p>\\n\";\n"
                       "$rows = array_fill(0, 300, str_repeat('x', 4000));\n"
                       "file_put_contents(__DIR__ . '/reached', '1');\n"
                       "xdebug_break();\n"
                       "while (true) {\n"
                       "    file_put_contents(__DIR__ . '/after.txt', \"x\\n\", FILE_APPEND);\n"
                       "    usleep(10000);\n}\n");
        }
        TScriptRun run;
        QVERIFY2(run.Start(script, m_debugConfig.path(), m_runtime.path()), qPrintable(run.Log));
        QVERIFY(run.Debug());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(reached), 60000);
        QCOMPARE(interpretersOf(script).size(), 1);
        if (!fetching)
            QTest::qWait(1000);
        std::vector<std::unique_ptr<QTcpSocket>> peers;
        if (flood) {
            QByteArray body = "<init xmlns=\"urn:debugger_protocol_v1\">";
            while (body.size() < (16 << 20) - 16)
                body += "<p/>";
            body += "</init>";
            const QByteArray packet = QByteArray::number(body.size()) + '\0' + body + '\0';
            for (int i = 0; i < 4; ++i) {
                peers.push_back(std::make_unique<QTcpSocket>());
                peers.back()->connectToHost(QHostAddress::LocalHost, m_debugConfigPort);
                QVERIFY(peers.back()->waitForConnected(10000));
                peers.back()->write(packet);
            }
            for (auto &peer : peers)
                peer->waitForBytesWritten(100);
        }

        QElapsedTimer timer;
        timer.start();
        run.Press({"alt+F4"});
        // Nothing is shown on the way out: the web engine is not started for the session's
        // output page while the program ends.
        bool engineStarted = false;
        while (!run.Program.waitForFinished(10) && timer.elapsed() < EndLimitMs) {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(run.Program.processId()));
            engineStarted |=
                maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
        }
        QVERIFY2(run.Program.state() == QProcess::NotRunning, qPrintable(run.Log));
        QVERIFY(!engineStarted);
        QTRY_VERIFY_WITH_TIMEOUT(interpretersOf(script).isEmpty(), EndLimitMs);
        const qint64 took = timer.elapsed();
        qInfo("the program and the interpreter ended %lld ms after Exit", took);
        run.Log += QString::fromUtf8(run.Program.readAll());
        QVERIFY2(run.Log.contains("tarvelo.startup: closed"), qPrintable(run.Log));
        QCOMPARE(run.Program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.Program.exitCode(), 0);
        // Stopped, not let go on without its debugger.
        QVERIFY(!QFile::exists(after));
        QVERIFY2(took <= 2000, qPrintable(QStringLiteral("Exit took %1 ms").arg(took)));
    }

    // The first web page of a run, the page a debug session printed or a preview, comes into the
    // main window as it is: its X window stays the one the user sees (a window made anew blanks
    // and loses the keys sent to it meanwhile).
    void firstPageKeepsTheWindow_data()
    {
        QTest::addColumn<bool>("debugged");
        QTest::newRow("a debug session's end") << true;
        QTest::newRow("HTML preview") << false;
    }

    void firstPageKeepsTheWindow()
    {
        QFETCH(bool, debugged);
        skipInSanitizerTree();
        QTemporaryDir dir;
        const QString script = dir.filePath("page.php");
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?php echo '<p>printed</p>';\n");
        }
        TScriptRun run;
        QVERIFY2(run.Start(script, m_debugConfig.path(), m_runtime.path()), qPrintable(run.Log));

        if (debugged) {
            // Run to the script's end, then Terminate (Ctrl+F2) ends the session.
            QVERIFY(run.Debug());
            QElapsedTimer terminating;
            terminating.start();
            while (!interpretersOf(script).isEmpty() && terminating.elapsed() < 60000) {
                run.Press({"ctrl+F2"});
                QTest::qWait(200);
            }
            QVERIFY(interpretersOf(script).isEmpty());
        } else {
            run.Press({"shift+F3"});
        }
        // The page is there once the engine has started its page process. Waited for by time:
        // on a loaded machine each look through the processes takes long.
        QElapsedTimer paging;
        paging.start();
        while (!hasPageProcess(run.Program.processId()) && paging.elapsed() < 60000)
            QTest::qWait(200);
        waitForLine(run.Program, run.Log, QString(), 0);
        QVERIFY2(hasPageProcess(run.Program.processId()), qPrintable(run.Log));
        QTest::qWait(500);
        QCOMPARE(mainWindowId(run.Env, run.X.Xdotool), run.Window);
        QVERIFY(run.Program.state() == QProcess::Running);

        run.Press({"alt+F4"});
        QVERIFY2(waitForLine(run.Program, run.Log, "tarvelo.startup: closed", EndLimitMs),
                 qPrintable(run.Log));
        QVERIFY(run.Program.waitForFinished(EndLimitMs));
        QCOMPARE(run.Program.exitCode(), 0);
        // The browser process was asked to end and waited for, not left running.
        run.Log += QString::fromUtf8(run.Program.readAll());
        const QStringList left =
            run.Log.split(QLatin1Char('\n')).filter("QProcess: Destroyed while process");
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }

    // A click into a previewed page gives it the keyboard: the keys typed go into its form field
    // (which names the page after what it holds).
    void typedKeysReachThePage()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath("form.html");
        {
            QFile file(page);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<html><head><title>empty</title></head><body style='margin:0'>"
                       "<input oninput='document.title = this.value' style='position:absolute;"
                       "left:0;top:0;width:300px;height:60px'></body></html>\n");
        }
        TScriptRun run;
        QVERIFY2(run.Start(page, m_debugConfig.path(), m_runtime.path()), qPrintable(run.Log));
        run.Press({"shift+F3"});

        auto xdotool = [&run](const QStringList &arguments) {
            QProcess step;
            step.setProcessEnvironment(run.Env);
            step.start(run.X.Xdotool, arguments);
            step.waitForFinished(10000);
            return step.readAllStandardOutput().trimmed();
        };
        // The page's window, shown inside the program's, once the page is in it.
        QString window;
        QElapsedTimer shown;
        shown.start();
        while (window.isEmpty() && shown.elapsed() < 60000) {
            window = QString::fromLatin1(
                xdotool({"search", "--onlyvisible", "--name", "^empty"}).split('\n').value(0));
            QTest::qWait(200);
        }
        QVERIFY2(!window.isEmpty(), qPrintable(run.Log));
        QString name;
        const auto named = [&] {
            name = QString::fromUtf8(xdotool({"getwindowname", window}));
            return name == QLatin1String("typed");
        };
        for (int attempt = 0; attempt < 10 && !named(); ++attempt) {
            xdotool({"mousemove", "--window", window, "40", "30", "click", "1", "sleep", "0.3",
                     "key", "ctrl+a", "type", "typed"});
            if (QTest::qWaitFor(named, 3000))
                break;
        }
        QCOMPARE(name, QString("typed"));
        QVERIFY(run.Program.state() == QProcess::Running);
    }
};

QTEST_MAIN(TestExit)
#include "test_exit.moc"

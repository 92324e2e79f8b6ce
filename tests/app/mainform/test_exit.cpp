// The built program ends when its main window is closed, whatever other windows are up: started
// as a real process with the debugger's windows floating and a web page in the main window (as a
// debug session's output page puts there), File > Exit (under a private X server, as the user
// presses it) or a termination signal must end the process, freeing the lock and the debugger's
// port.
#include "../../PrivateXServer.h"
#include "../../ProgramLog.h"
#include "../../debugger/XdebugPeers.h"
#include "app/mainform/Main.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/uMainFormDebugCommands.h"

#include <QDir>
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

} // namespace

class TestExit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;
    // The debugger's port in the stored settings: the program listens there from its start.
    quint16 m_debugPort = 0;

    // The main window's X window while it is shown.
    static QString mainWindowId(const QProcessEnvironment &env, const QString &xdotool)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            QProcess search;
            search.setProcessEnvironment(env);
            search.start(xdotool, {"search", "--onlyvisible", "--name", "^Tarvelo 2008"});
            search.waitForFinished(5000);
            const QString id =
                QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0);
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
    static QProcessEnvironment programEnvironment(QProcessEnvironment env)
    {
        const QString preload = qEnvironmentVariable("TARVELO_PROGRAM_PRELOAD");
        if (!preload.isEmpty())
            env.insert(QStringLiteral("LD_PRELOAD"), preload);
        return env;
    }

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
        form.CreateProgramForms();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The page is named once the window is up: this test makes no browser of its own.
        QDockWidget *database = form.DockableWindow("frmDockDB_1");
        QVERIFY(database);
        form.addDockWidget(Qt::LeftDockWidgetArea, database);
        database->show();
        QVERIFY(
            form.Settings().SetValue("edt_database.Text", QUrl::fromLocalFile(page).toString()));
        for (QDockWidget *window :
             {static_cast<QDockWidget *>(form.DebugCommands()->frmXdebugEventLog()),
              static_cast<QDockWidget *>(form.DebugCommands()->frmXdebugContextVariables())}) {
            form.addDockWidget(Qt::BottomDockWidgetArea, window);
            window->show();
            window->setFloating(true);
            QVERIFY(window->isFloating() && window->isVisible());
        }
        m_debugPort = freeSettingsPort();
        QVERIFY(form.Settings().SetValue("up_xdebug_listenport.Position", m_debugPort));
        QVERIFY(form.close());
        // No splash: the main window is the first window the test looks for.
        QFile marker(TMainForm::UserDataFolder() + "nosplashscreen.dat");
        QVERIFY(marker.open(QIODevice::WriteOnly));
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

        if (how == "exit") {
            // The main window's X window is made anew when the page comes: a key sent to the
            // window it replaces is lost, and is sent again until the window has closed.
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
        log += QString::fromUtf8(program.readAll());
        QVERIFY2(log.contains("tarvelo.startup: closed"), qPrintable(log));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestExit)
#include "test_exit.moc"

// The listener and its sessions against the real Xdebug engine of the system's PHP, and against
// a scripted engine for what a real one does not do. A relay between PHP and the listener
// records the commands we send.
#include "XdebugPeers.h"
#include "debugger/XdebugPacketReader.h"
#include "debugger/XdebugPropertyTree.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/uXdebugSynEditManager.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

namespace {

// Passes one engine connection through to the listener and keeps what goes each way.
class Relay : public QObject
{
public:
    struct Link
    {
        QTcpSocket *engine = nullptr;
        QTcpSocket *ide = nullptr;
        QByteArray toEngine;
        QByteArray fromEngine;
        bool closed = false;
        // Our commands, in order, as sent (NUL removed).
        QStringList Commands() const
        {
            QStringList list;
            for (const QByteArray &c : toEngine.split('\0'))
                if (!c.isEmpty())
                    list << QString::fromUtf8(c);
            return list;
        }
        // The engine's id for the breakpoint set by that command text, 0 while unanswered.
        qint64 EngineIdOf(const QString &command) const
        {
            const auto m = QRegularExpression(QStringLiteral(" -i (\\d+)")).match(command);
            const auto tag =
                QRegularExpression(
                    QStringLiteral("<response [^>]*transaction_id=\"%1\"[^>]*>").arg(m.captured(1)))
                    .match(QString::fromUtf8(fromEngine));
            const auto id =
                QRegularExpression(QStringLiteral(" id=\"(\\d+)\"")).match(tag.captured(0));
            return id.hasMatch() ? id.captured(1).toLongLong() : 0;
        }
    };

    explicit Relay(quint16 target) : m_target(target)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *engine = m_server.nextPendingConnection()) {
                auto link = std::make_unique<Link>();
                Link *l = link.get();
                l->engine = engine;
                l->ide = new QTcpSocket(this);
                l->ide->connectToHost(QHostAddress::LocalHost, m_target);
                connect(engine, &QTcpSocket::readyRead, this, [l] {
                    const QByteArray bytes = l->engine->readAll();
                    l->fromEngine += bytes;
                    l->ide->write(bytes);
                });
                connect(l->ide, &QTcpSocket::readyRead, this, [l] {
                    const QByteArray bytes = l->ide->readAll();
                    l->toEngine += bytes;
                    l->engine->write(bytes);
                });
                auto close = [l] {
                    l->closed = true;
                    l->engine->disconnectFromHost();
                    l->ide->disconnectFromHost();
                };
                connect(engine, &QTcpSocket::disconnected, this, close);
                connect(l->ide, &QTcpSocket::disconnected, this, close);
                m_links.push_back(std::move(link));
            }
        });
    }
    ~Relay() override
    {
        for (const auto &link : m_links) {
            disconnect(link->engine, nullptr, this, nullptr);
            disconnect(link->ide, nullptr, this, nullptr);
        }
    }
    quint16 Port() const { return m_server.serverPort(); }
    int Count() const { return int(m_links.size()); }
    Link &At(int i) { return *m_links[size_t(i)]; }

private:
    QTcpServer m_server;
    quint16 m_target;
    std::vector<std::unique_ptr<Link>> m_links;
};

// A PHP run with Xdebug that connects to the given port.
class Php
{
public:
    ~Php()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void Start(const QString &script, quint16 port, const QString &idekey)
    {
        m_process.setProgram(QStringLiteral("php"));
        m_process.setArguments({"-dxdebug.mode=debug", "-dxdebug.start_with_request=yes",
                                "-dxdebug.client_host=127.0.0.1",
                                QStringLiteral("-dxdebug.client_port=%1").arg(port),
                                "-dxdebug.idekey=" + idekey, script});
        m_process.start();
    }
    // Waits for the run to end with the event loop running (the listener needs it).
    bool Finished()
    {
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; },
                               WaitMs);
    }
    QProcess m_process;
};

QString propertyValue(const IXMLPropertyType &property)
{
    TPropertyTree tree;
    return AddPropertyNode(tree, nullptr, property)->Data.Value;
}

// The listener with every event recorded as a line of text.
struct Rig
{
    TWebXdebugServer server;
    TXdebugSessions *s = server.GetSessions();
    QStringList events;
    bool offThread = false;

    Rig()
    {
        auto note = [this](const QString &e) {
            offThread |= QThread::currentThread() != qApp->thread();
            events << e;
        };
        using S = TXdebugSessions;
        QObject::connect(&server, &TWebXdebugServer::OnFatalError,
                         [note](const QString &message) { note("fatal:" + message); });
        QObject::connect(&server, &TWebXdebugServer::OnServerStart,
                         [note] { note("serverstart"); });
        QObject::connect(&server, &TWebXdebugServer::OnServerStop, [note] { note("serverstop"); });
        QObject::connect(s, &S::OnSessionStart,
                         [note](const QString &name, const QString &) { note("start:" + name); });
        QObject::connect(s, &S::OnSessionEnd, [note](const QString &name) { note("end:" + name); });
        QObject::connect(s, &S::OnSessions, [note](const TXdebugSessionsList &list, int) {
            QStringList items;
            for (const TXdebugSessionItem &i : list)
                items << i.SessionName + "=" + XdebugSessionStateName(i.State);
            note("sessions:" + items.join(','));
        });
        QObject::connect(
            s, &S::OnBreak,
            [note](const QString &file, int line, const QString &type, const QString &message) {
                note(QStringLiteral("break:%1:%2:%3:%4").arg(file).arg(line).arg(type, message));
            });
        QObject::connect(s, &S::OnCallStack, [note](const IXMLResponseStackType &stack) {
            note(QStringLiteral("stack:%1:%2").arg(stack.Count()).arg(stack.Stack(0).Where()));
        });
        QObject::connect(s, &S::OnContextNames, [note](const IXMLResponseContextNamesType &names) {
            note(QStringLiteral("contextnames:%1").arg(names.Count()));
        });
        QObject::connect(s, &S::OnContext, [note](const IXMLResponseContextType &context) {
            QStringList names;
            if (context.Context() == 0)
                for (const IXMLPropertyType &p : context.Properties())
                    names << p.Name();
            names.sort();
            note(QStringLiteral("context:%1:%2").arg(context.Context()).arg(names.join(',')));
        });
        QObject::connect(s, &S::OnWatches,
                         [note](const IXMLPropertyType *property, const QString &expression) {
                             note(property ? "watch:" + expression + "=" + propertyValue(*property)
                                           : QStringLiteral("watches:nil"));
                         });
        QObject::connect(s, &S::OnStdout,
                         [note](const QString &packet, const QString &all, bool done) {
                             note(done ? "stdout-done:" + all : "stdout:" + packet);
                         });
        QObject::connect(s, &S::OnEvaluate, [note](int id, const IXMLPropertyType &property) {
            note(QStringLiteral("evaluate:%1:%2").arg(id).arg(propertyValue(property)));
        });
        QObject::connect(s, &S::OnRefused,
                         [note](const QString &message) { note("refused:" + message); });
        QObject::connect(s, &S::OnRequestError, [note](const TXdebugRequestError &error) {
            note(QStringLiteral("error:%1:%2:%3:%4:%5")
                     .arg(error.Purpose)
                     .arg(error.Command, error.Subject)
                     .arg(error.Code)
                     .arg(error.Message));
        });
        s->Breakpoints()->SetBreakOnExceptions({});
    }

    bool Listen()
    {
        server.SetListenPort(freePort());
        const bool ok =
            server.Start() && QTest::qWaitFor([this] { return server.Listening(); }, WaitMs);
        events.removeAll(QStringLiteral("serverstart"));
        return ok;
    }
    bool WaitFor(const QString &prefix, int count = 1)
    {
        return QTest::qWaitFor([&] { return Count(prefix) >= count; }, WaitMs);
    }
    int Count(const QString &prefix) const
    {
        return int(std::count_if(events.begin(), events.end(),
                                 [&](const QString &e) { return e.startsWith(prefix); }));
    }
    // The events from the first one that starts with prefix.
    QStringList From(const QString &prefix) const
    {
        for (int i = 0; i < events.size(); ++i)
            if (events[i].startsWith(prefix))
                return events.mid(i);
        return {};
    }
};

// A fixture script copied to a folder whose name needs encoding in a file URI, with the
// 1-based number of its line marked "// BREAK".
struct Script
{
    QTemporaryDir dir;
    QString path;
    int breakLine = 0;
    QByteArray text;

    explicit Script(const QString &name, const QByteArray &source = {})
    {
        const QString folder = dir.filePath(QStringLiteral("dbg my_dir"));
        QDir().mkpath(folder);
        path = folder + "/" + name;
        if (source.isEmpty()) {
            QFile::copy(QStringLiteral(TARVELO_TEST_DATA "/") + name, path);
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            text = f.readAll();
        } else {
            text = source;
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
        const QList<QByteArray> lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains("// BREAK"))
                breakLine = i + 1;
    }
};

} // namespace

class TestXdebugSessions : public QObject
{
    Q_OBJECT

private slots:
    // A session opens with its features, exception and line breakpoints and run; at the line
    // breakpoint the main thread gets the break and the replies in order.
    void breakAtLine()
    {
        Script script("session.php");
        Rig rig;
        rig.s->Breakpoints()->SetBreakOnExceptions(xbeWarning | xbeNotice);
        rig.s->Breakpoints()->ToggleBreakpoint(script.path, script.breakLine);
        rig.s->Watches()->AddExpression("$greeting");
        rig.s->Watches()->AddExpression("$nosuch");
        QCOMPARE(rig.events, (QStringList{"watches:nil", "watches:nil"}));
        rig.events.clear();
        QVERIFY(rig.Listen());
        Relay relay(rig.server.ListenPort());
        Php php;
        php.Start(script.path, relay.Port(), "tv1");

        QVERIFY2(rig.WaitFor("contextnames:"), qPrintable(rig.events.join('\n')));
        const int contexts = rig.From("contextnames:").first().section(':', 1).toInt();
        QVERIFY(contexts >= 1);
        QVERIFY(rig.WaitFor("context:", contexts));
        QVERIFY(rig.Count("start:tv1") == 1);
        QVERIFY(rig.Count("stdout:before the break\n") == 1);
        QStringList expected = {
            "watches:nil",
            "sessions:tv1=Break",
            QStringLiteral("break:%1:%2::").arg(script.path).arg(script.breakLine),
            "stack:2:show",
            QStringLiteral("contextnames:%1").arg(contexts),
            QStringLiteral("watch:$greeting=héllo"),
            "context:0:$count,$greeting,$nested,$obj"};
        for (int c = 1; c < contexts; ++c)
            expected << QStringLiteral("context:%1:").arg(c);
        // A watch the engine cannot read as a property is evaluated.
        QVERIFY(rig.WaitFor("watch:$nosuch="));
        expected << "watch:$nosuch=";
        QCOMPARE(rig.From("watches:nil"), expected);
        QVERIFY(!rig.offThread);

        const QString uri = PathToFileUri(script.path);
        QStringList commands;
        for (const QString &c : relay.At(0).Commands())
            commands << stripId(c);
        QStringList opening = {
            "feature_set -n multiple_sessions -v 1",
            "feature_set -n show_hidden -v 1",
            "stdout -c 1",
            "feature_set -n max_children -v 256",
            "feature_set -n max_data -v 4096",
            "feature_set -n max_depth -v 8",
            "breakpoint_set -t exception -s enabled -r 0 -x Warning",
            "breakpoint_set -t exception -s enabled -r 0 -x Notice",
            QStringLiteral("breakpoint_set -t line -s enabled -r 0 -n %1 -f %2")
                .arg(script.breakLine)
                .arg(uri),
            "run",
            "stack_get",
            "context_names",
            "property_get -n $greeting",
            "property_get -n $nosuch",
        };
        for (int c = 0; c < contexts; ++c)
            opening << QStringLiteral("context_get -c %1").arg(c);
        opening << "eval -- " + QByteArray("$nosuch").toBase64();
        QCOMPARE(commands, opening);

        // A hover on a name is read as a property; with a blank it is evaluated; a property
        // the engine cannot read falls back to an eval reported under the first id.
        const int hover = rig.s->Evaluate("$greeting", true);
        QVERIFY(rig.WaitFor(QStringLiteral("evaluate:%1:").arg(hover)));
        QCOMPARE(rig.events.last(), QStringLiteral("evaluate:%1:héllo").arg(hover));
        const int sum = rig.s->Evaluate("1 + 2", true);
        QVERIFY(rig.WaitFor(QStringLiteral("evaluate:%1:3").arg(sum)));
        const int fallback = rig.s->Evaluate("strlen($greeting)", true);
        QVERIFY(rig.WaitFor(QStringLiteral("evaluate:%1:").arg(fallback)));
        QCOMPARE(rig.events.last(), QStringLiteral("evaluate:%1:6").arg(fallback));
        QVERIFY(relay.At(0).Commands().last().startsWith("eval "));

        // Run to the next line: a temporary breakpoint there, then run.
        rig.events.clear();
        QVERIFY(rig.s->RunToCursor(script.path, script.breakLine + 1) > 0);
        QVERIFY(rig.WaitFor("break:"));
        QCOMPARE(rig.From("break:").first(),
                 QStringLiteral("break:%1:%2::").arg(script.path).arg(script.breakLine + 1));
        QVERIFY(relay.At(0).Commands().filter(" -r 1 ").size() == 1);
        // Every context and watch of this break too, or a late one would be counted among the
        // stop's events.
        QVERIFY(rig.WaitFor("context:", contexts));
        QVERIFY(rig.WaitFor("watch:$nosuch="));

        // Stopping: stop and detach go out first, then the end events come, and the script
        // ends. What the window does with the end (the output page) does not hold the stop.
        rig.events.clear();
        QStringList sentAtEnd;
        QObject::disconnect(rig.s, &TXdebugSessions::OnSessionEnd, nullptr, nullptr);
        QObject::connect(rig.s, &TXdebugSessions::OnSessionEnd, [&](const QString &name) {
            Relay::Link &link = relay.At(0);
            while (!link.Commands().last().startsWith("detach") &&
                   link.ide->waitForReadyRead(2000)) {
            }
            for (const QString &c : link.Commands().mid(link.Commands().size() - 2))
                sentAtEnd << stripId(c);
            rig.events << "end:" + name;
        });
        QVERIFY(rig.s->Stop() > 0);
        QVERIFY(rig.WaitFor("end:tv1"));
        QCOMPARE(sentAtEnd, (QStringList{"stop", "detach"}));
        QVERIFY2(rig.events ==
                     (QStringList{"sessions:", "stdout-done:before the break\n", "end:tv1"}),
                 qPrintable(rig.events.join(" | ")));
        QTRY_COMPARE_WITH_TIMEOUT(stripId(relay.At(0).Commands().last()), QString("detach"),
                                  WaitMs);
        QCOMPARE(stripId(relay.At(0).Commands().at(relay.At(0).Commands().size() - 2)),
                 QString("stop"));
        QVERIFY(php.Finished());
        QCOMPARE(rig.s->SessionCount(), 0);
    }

    // A PHP warning breaks with its type and message, told once.
    void exceptionBreak()
    {
        Script script(
            "warning.php",
            "<?php\necho \"start\\n\";\n$a = [];\necho $a['missing'];\necho \"end\\n\";\n");
        Rig rig;
        rig.s->Breakpoints()->SetBreakOnExceptions(xbeWarning);
        QVERIFY(rig.Listen());
        Php php;
        php.Start(script.path, rig.server.ListenPort(), "tv2");
        QVERIFY2(rig.WaitFor("break:"), qPrintable(rig.events.join('\n')));
        const QString place = QStringLiteral("break:%1:4:").arg(script.path);
        QCOMPARE(rig.From("break:").first(), place + "Warning:Undefined array key \"missing\"");
        QVERIFY(rig.WaitFor("context:"));
        rig.events.clear();
        rig.s->SelectSession(rig.s->ActiveSessionId());
        QCOMPARE(rig.From("break:").first(), place + ":");
        QVERIFY(rig.WaitFor("stack:"));
        rig.s->StopAll();
        QCOMPARE(rig.s->SessionCount(), 0);
        QVERIFY(php.Finished());
    }

    // Two engines at once, each with its own breakpoint ids; the active one stops first.
    void twoSessions()
    {
        Script script("session.php");
        Rig rig;
        rig.s->Breakpoints()->ToggleBreakpoint(script.path, script.breakLine);
        QVERIFY(rig.Listen());
        Relay relay(rig.server.ListenPort());
        Php one, two;
        one.Start(script.path, relay.Port(), "one");
        QVERIFY2(rig.WaitFor("sessions:one=Break"), qPrintable(rig.events.join('\n')));
        // Each break is handled whole (stack, context names, every context) before going on:
        // the second engine's break would drop what the first still has to send, and a late
        // context reply would land among the events of the stop below.
        QVERIFY(rig.WaitFor("contextnames:"));
        const int contexts = rig.From("contextnames:").first().section(':', 1).toInt();
        QVERIFY(rig.WaitFor("context:", contexts));
        two.Start(script.path, relay.Port(), "two");
        QVERIFY(rig.WaitFor("sessions:one=Break,two=Break"));
        QVERIFY2(rig.WaitFor("context:", 2 * contexts), qPrintable(rig.events.join('\n')));
        QCOMPARE(rig.Count("stack:"), 2);
        QCOMPARE(rig.s->SessionCount(), 2);
        const int active = rig.s->ActiveSessionId();
        QCOMPARE(relay.Count(), 2);

        // Each session removes the breakpoint by the id its own engine gave.
        rig.s->Breakpoints()->ToggleBreakpoint(script.path, script.breakLine);
        for (int i = 0; i < 2; ++i) {
            Relay::Link &link = relay.At(i);
            auto breakpointCommands = [&link] {
                return link.Commands().filter(QRegularExpression("^breakpoint_"));
            };
            QTRY_VERIFY_WITH_TIMEOUT(breakpointCommands().last().startsWith("breakpoint_remove"),
                                     WaitMs);
            const QStringList sent = breakpointCommands();
            const auto set = std::find_if(sent.begin(), sent.end(), [](const QString &c) {
                return c.startsWith("breakpoint_set");
            });
            QVERIFY(set != sent.end());
            const qint64 id = link.EngineIdOf(*set);
            QVERIFY(id > 0);
            QCOMPARE(stripId(sent.last()), QStringLiteral("breakpoint_remove -d %1").arg(id));
        }
        QVERIFY(relay.At(0).EngineIdOf(relay.At(0).Commands().at(6)) !=
                relay.At(1).EngineIdOf(relay.At(1).Commands().at(6)));

        rig.events.clear();
        rig.s->Stop();
        QVERIFY(rig.WaitFor("end:two"));
        const QStringList expected{
            "sessions:one=Break",
            QStringLiteral("break:%1:%2::").arg(script.path).arg(script.breakLine),
            "stdout-done:before the break\n", "end:two"};
        QVERIFY2(rig.events == expected, qPrintable(rig.events.join(" | ")));
        QVERIFY(rig.s->ActiveSessionId() != active);
        QTRY_COMPARE_WITH_TIMEOUT(stripId(relay.At(1).Commands().last()), QString("detach"),
                                  WaitMs);
        QVERIFY(two.Finished());
        QCOMPARE(rig.s->SessionCount(), 1);
        rig.s->Stop();
        QVERIFY(rig.WaitFor("end:one"));
        QVERIFY(one.Finished());
    }

    // Breakpoint commands during a session, also for a removal that comes before the engine
    // has answered the breakpoint_set, and for a breakpoint moved by its editor mark.
    void breakpointsDuringSession()
    {
        Script script("session.php");
        Rig rig;
        TXdebugBreakpointList *list = rig.s->Breakpoints();
        list->SetBreakpointImageIndex(14);
        list->SetBreakpointDisabledImageIndex(15);
        list->SetRunMarkImageIndex(16);
        list->ToggleBreakpoint(script.path, script.breakLine);
        QVERIFY(rig.Listen());
        Relay relay(rig.server.ListenPort());
        Php php;
        php.Start(script.path, relay.Port(), "tv3");
        QVERIFY(rig.WaitFor("stack:"));
        Relay::Link &link = relay.At(0);
        const qint64 breakId = link.EngineIdOf(link.Commands().at(6));
        QVERIFY(breakId > 0);

        auto breakpointCommands = [&link] {
            return link.Commands().filter(QRegularExpression("^breakpoint_"));
        };
        const int last = script.breakLine + 6;
        for (bool waitForReply : {false, true}) {
            const int before = breakpointCommands().size();
            list->ToggleBreakpoint(script.path, last);
            if (waitForReply)
                QTRY_VERIFY_WITH_TIMEOUT(breakpointCommands().size() > before &&
                                             link.EngineIdOf(breakpointCommands().at(before)) > 0,
                                         WaitMs);
            list->ToggleBreakpoint(script.path, last);
            QTRY_VERIFY_WITH_TIMEOUT(breakpointCommands().size() >= before + 2, WaitMs);
            const QStringList sent = breakpointCommands().mid(before);
            QCOMPARE(sent.size(), 2);
            QCOMPARE(stripId(sent[0]),
                     QStringLiteral("breakpoint_set -t line -s enabled -r 0 -n %1 -f %2")
                         .arg(last)
                         .arg(PathToFileUri(script.path)));
            const qint64 id = link.EngineIdOf(sent[0]);
            QVERIFY(id > 0);
            QCOMPARE(stripId(sent[1]), QStringLiteral("breakpoint_remove -d %1").arg(id));
        }

        // Two lines inserted above the mark move the breakpoint.
        QsciScintilla editor;
        editor.setText(QString::fromUtf8(script.text));
        TXdebugSynEditManager marks(rig.s);
        marks.UpdateEditorMarks(&editor, script.path);
        const int before = breakpointCommands().size();
        editor.insertAt(QStringLiteral("\n\n"), 0, 0);
        QCOMPARE(list->Items(0)->Lineno(), script.breakLine + 2);
        QTRY_VERIFY_WITH_TIMEOUT(breakpointCommands().size() > before, WaitMs);
        QCOMPARE(breakpointCommands().size(), before + 1);
        QCOMPARE(stripId(breakpointCommands().last()),
                 QStringLiteral("breakpoint_update -d %1 -s enabled -n %2")
                     .arg(breakId)
                     .arg(script.breakLine + 2));
        rig.s->StopAll();
        QVERIFY(php.Finished());
    }

    // An engine that asks not to be debugged gets detach only; the listener follows its port
    // and reports a port that is taken.
    void listener()
    {
        Script script("session.php");
        Rig rig;
        QVERIFY(rig.Listen());
        Relay relay(rig.server.ListenPort());
        Php php;
        php.Start(script.path, relay.Port(), "NODEBUG");
        QVERIFY(php.Finished());
        QCOMPARE(php.m_process.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(relay.Count() == 1 && relay.At(0).closed, WaitMs);
        QCOMPARE(relay.At(0).Commands().size(), 1);
        QCOMPARE(stripId(relay.At(0).Commands().first()), QString("detach"));
        QCOMPARE(rig.Count("start:"), 0);
        QCOMPARE(rig.Count("sessions:"), 0);
        QCOMPARE(rig.s->SessionCount(), 0);

        // A new port while listening restarts the listener there.
        const quint16 oldPort = quint16(rig.server.ListenPort());
        const quint16 newPort = freePort();
        rig.events.clear();
        rig.server.SetListenPort(newPort);
        QVERIFY(rig.WaitFor("serverstart"));
        QCOMPARE(rig.events, (QStringList{"serverstop", "serverstart"}));
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, newPort);
        QVERIFY(probe.waitForConnected(WaitMs));
        QTcpSocket old;
        old.connectToHost(QHostAddress::LocalHost, oldPort);
        QVERIFY(!old.waitForConnected(WaitMs));

        // The port is taken: a fatal error, then the stop.
        Rig second;
        second.server.SetListenPort(newPort);
        QVERIFY(second.server.Start());
        QVERIFY(second.WaitFor("serverstop"));
        QCOMPARE(second.events.size(), 2);
        QVERIFY(second.events[0].startsWith(QStringLiteral("fatal:Port %1: ").arg(newPort)));
        QVERIFY(second.events[0].size() > 20);
        QVERIFY(!second.server.Listening());
        // Stopped, it can start again.
        rig.server.Stop();
        QVERIFY(rig.WaitFor("serverstop", 2));
        QVERIFY(second.server.Start());
        QVERIFY(second.WaitFor("serverstart"));
    }

    // An engine that goes away mid-session: the session ends with its events, without a
    // hang; a packet cut short is also an error.
    void peerLost()
    {
        Script script("session.php");
        Rig rig;
        rig.s->Breakpoints()->ToggleBreakpoint(script.path, script.breakLine);
        QVERIFY(rig.Listen());
        Php php;
        php.Start(script.path, rig.server.ListenPort(), "killed");
        // The break is handled whole (stack, context names, every context) before the engine
        // dies, so no late reply of it lands among the events recorded below.
        QVERIFY(rig.WaitFor("contextnames:"));
        const int contexts = rig.From("contextnames:").first().section(':', 1).toInt();
        QVERIFY(rig.WaitFor("context:", contexts));
        rig.events.clear();
        php.m_process.kill();
        QVERIFY(rig.WaitFor("end:killed"));
        QCOMPARE(rig.events,
                 (QStringList{"sessions:", "stdout-done:before the break\n", "end:killed"}));
        QCOMPARE(rig.s->SessionCount(), 0);

        FakeEngine fake(quint16(rig.server.ListenPort()));
        fake.SendInit();
        QVERIFY(rig.WaitFor("start:fake"));
        QTRY_VERIFY_WITH_TIMEOUT(!fake.Commands().isEmpty(), WaitMs);
        rig.events.clear();
        fake.m_socket.write(QByteArray("200") + '\0' + "<response xmlns=\"urn:deb");
        fake.m_socket.flush();
        fake.m_socket.disconnectFromHost();
        QVERIFY(rig.WaitFor("fatal:"));
        QCOMPARE(rig.events.size(), 4);
        QCOMPARE(rig.events.mid(0, 3), (QStringList{"sessions:", "stdout-done:", "end:fake"}));
        QCOMPARE(rig.events[3], "fatal:" + XdebugPacketReader::InvalidStreamMessage());
        QCOMPARE(rig.s->SessionCount(), 0);
    }

    // What a real engine does not send: a broken init, a reply nobody asked for, a flood.
    void scriptedEngine()
    {
        Rig rig;
        QVERIFY(rig.Listen());
        const quint16 port = quint16(rig.server.ListenPort());

        FakeEngine broken(port);
        broken.m_socket.write(QByteArray("abc") + '\0');
        broken.m_socket.flush();
        // Not yet a session: refused, for the log only, naming the peer.
        QVERIFY(rig.WaitFor("refused:"));
        QCOMPARE(rig.events.size(), 1);
        QVERIFY2(rig.events[0].startsWith("refused:Invalid init packet response! " +
                                          XdebugPacketReader::InvalidLengthMessage() +
                                          " (127.0.0.1:"),
                 qPrintable(rig.events[0]));
        QTRY_COMPARE_WITH_TIMEOUT(broken.Commands(), QStringList{"detach"}, WaitMs);
        QCOMPARE(rig.s->SessionCount(), 0);

        // A response with an unknown transaction id still sets the state.
        FakeEngine stray(port);
        stray.SendInit("stray");
        QVERIFY(rig.WaitFor("start:stray"));
        stray.Send("<response xmlns=\"urn:debugger_protocol_v1\" "
                   "xmlns:xdebug=\"https://xdebug.org/dbgp/xdebug\" command=\"run\" "
                   "transaction_id=\"987654\" status=\"BREAK\" reason=\"ok\"><xdebug:message "
                   "filename=\"file:///tmp/x%20y.php\" lineno=\"3\"></xdebug:message></response>");
        QVERIFY(rig.WaitFor("break:/tmp/x y.php:3::"));

        // A flood of output and an engine that never answers: StopAll ends both at once.
        FakeEngine mute(port);
        mute.SendInit("mute");
        QVERIFY(rig.WaitFor("start:mute"));
        QByteArray flood;
        const QByteArray packet = "<stream xmlns=\"urn:debugger_protocol_v1\" type=\"stdout\" "
                                  "encoding=\"base64\">eHk=</stream>";
        for (int i = 0; i < 20000; ++i)
            flood += QByteArray::number(packet.size()) + '\0' + packet + '\0';
        stray.m_socket.write(flood);
        stray.m_socket.flush();
        QVERIFY(rig.WaitFor("stdout:xy", 50));
        rig.events.clear();
        rig.s->StopAll();
        QCOMPARE(rig.s->SessionCount(), 0);
        QCOMPARE(rig.Count("end:"), 2);
        QTRY_VERIFY_WITH_TIMEOUT(mute.Commands().contains("detach"), WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(stray.Commands().contains("detach"), WaitMs);

        // Destroying the listener with a session open ends it the same way, without events.
        auto doomed = std::make_unique<Rig>();
        QVERIFY(doomed->Listen());
        FakeEngine last(quint16(doomed->server.ListenPort()));
        last.SendInit("last");
        QVERIFY(doomed->WaitFor("start:last"));
        doomed->events.clear();
        QStringList *events = &rig.events;
        QObject::disconnect(doomed->s, &TXdebugSessions::OnSessionEnd, nullptr, nullptr);
        QObject::connect(doomed->s, &TXdebugSessions::OnSessionEnd,
                         [events](const QString &) { *events << "late"; });
        doomed.reset();
        QTRY_VERIFY_WITH_TIMEOUT(last.Commands().contains("detach"), WaitMs);
        QVERIFY(!rig.events.contains("late"));
    }
};

QTEST_MAIN(TestXdebugSessions)
#include "test_xdebug_sessions.moc"

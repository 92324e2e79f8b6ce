// The main window against engines that err, flood, stall or are not there: scripted engines on a
// free loopback port, the window driven as the user drives it.
#include "../ModalReply.h"
#include "../ProcessMemory.h"
#include "XdebugPeers.h"
#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "debugger/dbgp/XdebugXmlTree.h"
#include "debugger/uXdebugServer.h"
#include "debugger/uXdebugSessions.h"
#include "debugger/uXdebugTypes.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uMainFormDebugHandlers.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <deque>
#include <memory>

#include <sys/socket.h>

namespace {

const QByteArray Ns = "xmlns=\"urn:debugger_protocol_v1\" "
                      "xmlns:xdebug=\"https://xdebug.org/dbgp/xdebug\"";

// The main window listening on a free port (which the settings name too).
struct Window
{
    TMainForm form;
    TMainFormDebugCommands *debug = TMainAssembly::DebugCommands(form);

    explicit Window(int port = 0)
    {
        TMainAssembly::CreateProgramForms(form);
        TMainAssembly::Host(form).Workbench.Settings().SetValue("chkxDebugShowOutput.Checked",
                                                                false);
        form.show();
        if (port == 0)
            port = freeSettingsPort();
        TMainAssembly::Host(form).Workbench.Settings().SetValue("up_xdebug_listenport.Position",
                                                                port);
        debug->WebXdebugServer()->SetListenPort(port);
    }
    bool Listen()
    {
        debug->WebXdebugServer()->Start();
        return QTest::qWaitFor([this] { return debug->WebXdebugServer()->Listening(); }, WaitMs);
    }
    quint16 Port() const { return quint16(debug->WebXdebugServer()->ListenPort()); }
    bool Logged(const QString &text) const
    {
        const QStringList lines = TMainAssembly::DebugCommands(form)->frmXdebugEventLog()->Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString &line) { return line.contains(text); });
    }
    QTreeView *Variables()
    {
        return TMainAssembly::DebugCommands(form)->frmXdebugContextVariables()->VariablesTree();
    }
};

// The message boxes shown as windows of their own.
int shownBoxes()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(w) && w->isVisible())
            ++count;
    return count;
}

// A raw connection that sends one packet (length, NUL, body, NUL) and keeps its socket open.
std::unique_ptr<QTcpSocket> sendPacket(quint16 port, const QByteArray &body)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    socket->waitForConnected(WaitMs);
    socket->write(QByteArray::number(body.size()) + '\0' + body + '\0');
    return socket;
}

// Runs the window's events, without the pauses of QTest::qWait, until the socket has handed
// the peer what it holds beyond a piece; false when the time is up.
bool flushPiece(QTcpSocket &socket)
{
    QDeadlineTimer deadline(WaitMs);
    while (socket.bytesToWrite() >= (1 << 20)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Sends a packet of length bytes without holding it: its head, then filler, in pieces, each once
// the window has taken the one before, as fast as it takes them.
void sendLong(QTcpSocket &socket, const QByteArray &head, qint64 length)
{
    socket.write(QByteArray::number(length) + '\0' + head);
    const QByteArray piece(1 << 20, 'x');
    for (qint64 at = head.size();
         at < length && socket.state() == QAbstractSocket::ConnectedState;) {
        const qint64 n = std::min<qint64>(piece.size(), length - at);
        socket.write(piece.constData(), n);
        at += n;
        if (!flushPiece(socket))
            return;
    }
    socket.write(QByteArray(1, '\0'));
    socket.flush();
}

// php-cgi with Xdebug running a script against the window's listener.
struct PhpCgi
{
    QProcess process;
    PhpCgi(quint16 port, const QString &script)
    {
        process.setProgram("php-cgi");
        process.setArguments({"-dxdebug.mode=debug", "-dxdebug.start_with_request=yes",
                              "-dxdebug.client_host=127.0.0.1",
                              "-dxdebug.client_port=" + QString::number(port), "-f", script});
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start();
    }
    ~PhpCgi()
    {
        process.kill();
        process.waitForFinished(WaitMs);
    }
};

QString writeScript(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath("script.php");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// The row of a tree with that text in its first column, searched depth first; invalid when none.
QModelIndex findRow(const QAbstractItemModel *model, const QString &name,
                    const QModelIndex &parent = {})
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (index.data().toString() == name)
            return index;
        if (const QModelIndex found = findRow(model, name, index); found.isValid())
            return found;
    }
    return {};
}

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
    int Count = 0;

private:
    QWidget *m_widget;
};

// An engine at a break whose context names and context replies the test writes.
struct EngineAtBreak
{
    FakeEngine engine;
    explicit EngineAtBreak(quint16 port) : engine(port)
    {
        engine.Held = {"context_names", "context_get", "step_into"};
        engine.AnswerAll();
        engine.SendInit();
    }
    bool WaitFor(const QString &command)
    {
        return QTest::qWaitFor([&] { return engine.LastId(command) > 0; }, WaitMs);
    }
    void Reply(const QString &command, const QByteArray &attributes, const QByteArray &inner)
    {
        engine.Send("<response " + Ns + " command=\"" + command.toUtf8() + "\" transaction_id=\"" +
                    QByteArray::number(engine.LastId(command)) + "\" " + attributes + ">" + inner +
                    "</response>");
    }
};

} // namespace

class TestDebugPeers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // At a break after an uncaught exception the engine answers context_get with an error: the
    // context's row shows the engine's message, the session stays at its break and F7 is sent.
    void errorReplyKeepsTheSession()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        EngineAtBreak e(w.Port());
        QVERIFY(e.WaitFor("context_names"));
        e.Reply("context_names", "",
                "<context name=\"Locals\" id=\"0\"/><context name=\"Superglobals\" id=\"1\"/>");
        QVERIFY(e.WaitFor("context_get -c 1"));
        e.engine.Send("<response " + Ns + " command=\"context_get\" transaction_id=\"" +
                      QByteArray::number(e.engine.LastId("context_get -c 0")) +
                      "\" status=\"break\" reason=\"ok\"><error code=\"301\"><message><![CDATA["
                      "stack depth invalid]]></message></error></response>");
        e.engine.Send("<response " + Ns + " command=\"context_get\" transaction_id=\"" +
                      QByteArray::number(e.engine.LastId("context_get -c 1")) +
                      "\" context=\"1\"><property name=\"$_GET\" fullname=\"$_GET\" "
                      "type=\"array\" children=\"0\"/></response>");
        QTreeView *variables = w.Variables();
        QTRY_COMPARE_WITH_TIMEOUT(variables->model()->rowCount(), 2, WaitMs);
        QCOMPARE(rows(variables->model()), (QStringList{"Locals|error|stack depth invalid",
                                                        "Superglobals||", "  $_GET|array|"}));
        QVERIFY(w.Logged("Xdebug error 301 (context_get): stack depth invalid"));
        QCOMPARE(w.debug->SessionCount(), 1);

        QVERIFY(w.debug->Action(cmd::acDebugStepInto)->isEnabled());
        QTest::keyClick(&w.form, Qt::Key_F7);
        QVERIFY(e.WaitFor("step_into"));
        QCOMPARE(w.debug->SessionCount(), 1);
    }

    // Replies in an encoding the program does not read fail only their requests: the context's
    // row says why, and a step whose reply cannot be read still leaves the session at a break.
    void unknownEncodingFailsOnlyItsRequest()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        EngineAtBreak e(w.Port());
        QVERIFY(e.WaitFor("context_names"));
        e.Reply("context_names", "", "<context name=\"Locals\" id=\"0\"/>");
        const auto koi8 = [&e](const QString &command, const QByteArray &attributes) {
            e.engine.Send("<?xml version=\"1.0\" encoding=\"koi8-r\"?><response " + Ns +
                          " command=\"" + command.toUtf8() + "\" transaction_id=\"" +
                          QByteArray::number(e.engine.LastId(command)) + "\" " + attributes + "/>");
        };
        // Each time asked for less, then given up with the reason.
        for (int asked = 0, last = 0; asked < 3; ++asked) {
            QVERIFY(QTest::qWaitFor([&] { return e.engine.LastId("context_get") > last; }, WaitMs));
            last = e.engine.LastId("context_get");
            koi8("context_get", "context=\"0\"");
        }
        QTreeView *variables = w.Variables();
        const QString why = XdebugXmlTree::UnknownEncodingMessage("koi8-r");
        QTRY_COMPARE_WITH_TIMEOUT(rows(variables->model()), QStringList{"Locals|error|" + why},
                                  WaitMs);
        QCOMPARE(w.debug->SessionCount(), 1);

        const int names = e.engine.LastId("context_names");
        QTest::keyClick(&w.form, Qt::Key_F7);
        QVERIFY(e.WaitFor("step_into"));
        koi8("step_into", "status=\"break\" reason=\"ok\"");
        QVERIFY(QTest::qWaitFor([&] { return e.engine.LastId("context_names") > names; }, WaitMs));
        QVERIFY(w.debug->Action(cmd::acDebugStepInto)->isEnabled());
        QVERIFY(w.Logged(why));
        QCOMPARE(w.debug->SessionCount(), 1);
    }

    // A packet too long or too wide ends its session with a clear line in the event log; the
    // window goes on painting while it arrives, and a well-behaved engine is served after it.
    void floodsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("message");
        QByteArray wide = "<init " + Ns;
        for (int i = 0; i < 100000; ++i)
            wide += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        wide += "/>";
        QTest::newRow("100,000 attributes")
            << QByteArray::number(wide.size()) + '\0' + wide + '\0'
            << "The engine sent an element with more than 256 attributes";
        QTest::newRow("10^15 bytes declared")
            << QByteArray("1000000000000000\0", 17) + QByteArray(4 << 20, 'x')
            << "The engine announced a packet of 1000000000000000 bytes";
    }
    void floodsAreRefused()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, message);
        Window w;
        QVERIFY(w.Listen());
        TModalReply reply; // the failure's box is not modal: nothing waits for the user
        PaintCounter paints(&w.form);
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, w.Port());
        QVERIFY(peer.waitForConnected(WaitMs));
        // In pieces, the window asked to paint meanwhile.
        const int piece = 64 * 1024;
        int paintsWhileSending = 0;
        for (qsizetype at = 0;
             at < stream.size() && peer.state() == QAbstractSocket::ConnectedState; at += piece) {
            const int before = paints.Count;
            peer.write(stream.mid(at, piece));
            w.form.update();
            QTest::qWait(5);
            paintsWhileSending += paints.Count > before ? 1 : 0;
        }
        QVERIFY(paintsWhileSending > 0);
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged(message), WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(peer.state() != QAbstractSocket::ConnectedState ||
                                     peer.waitForDisconnected(100),
                                 WaitMs);
        QCOMPARE(w.debug->SessionCount(), 0);

        FakeEngine good(w.Port());
        good.AnswerAll();
        good.SendInit();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
    }

    // Packets within the length cap but built to cost: 16 MB of empty elements, and elements
    // each declaring 250 namespaces, nested 500 deep, from several connections at once. A good
    // engine that connects meanwhile is served at once, the packets are refused with a line in
    // the log, and the program's memory stays bounded.
    void costlyPacketsBesideAGoodEngine()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        QByteArray flood = "<init " + Ns + " fileuri=\"file:///tmp/f.php\" idekey=\"flood\">";
        flood.reserve(16 << 20);
        while (flood.size() < (16 << 20) - 16)
            flood += "<p/>";
        flood += "</init>";
        QByteArray namespaces = "<init " + Ns + " fileuri=\"file:///tmp/n.php\" idekey=\"ns\">";
        for (int depth = 0; depth < 500; ++depth) {
            namespaces += "<e";
            for (int i = 0; i < 250; ++i)
                namespaces += " xmlns:p" + QByteArray::number(i) +
                              "=\"urn:" + QByteArray::number(depth) + ":" + QByteArray::number(i) +
                              "\"";
            namespaces += ">";
        }
        for (int leaf = 0; leaf < 2000; ++leaf)
            namespaces += "<p" + QByteArray::number(leaf % 250) + ":x/>";
        for (int depth = 0; depth < 500; ++depth)
            namespaces += "</e>";
        namespaces += "</init>";

        const qint64 idle = statusKb("VmRSS");
        resetPeak();
        std::vector<std::unique_ptr<QTcpSocket>> peers;
        for (int i = 0; i < 3; ++i) {
            peers.push_back(sendPacket(w.Port(), flood));
            peers.push_back(sendPacket(w.Port(), namespaces));
        }
        // Well under way: the long packets are being received or parsed.
        QTest::qWait(300);
        FakeEngine good(w.Port());
        good.AnswerAll();
        good.SendInit();
        // Served at once: its first commands have come (the limit is far below what a parse of
        // the packets above used to take).
        QTRY_VERIFY_WITH_TIMEOUT(good.LastId("feature_set") > 0, 5000);
        QCOMPARE(w.debug->SessionCount(), 1);

        // Reading and refusing the six packets themselves takes a while in a sanitizer build on a
        // busy machine; only the good engine's service above must be prompt.
        constexpr int RefusalWaitMs = 90000;
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged("more than 32 namespaces"), RefusalWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged("elements, attributes and texts"), RefusalWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(peers.begin(), peers.end(),
                                             [](const auto &p) {
                                                 return p->state() ==
                                                        QAbstractSocket::UnconnectedState;
                                             }),
                                 RefusalWaitMs);
        QCOMPARE(w.debug->SessionCount(), 1);
        QCOMPARE(shownBoxes(), 0);
        const qint64 peak = statusKb("VmHWM") - idle;
        if (PeakTellsWhatIsHeld)
            QVERIFY2(peak < 256 * 1024, qPrintable(QString("%1 kB above idle").arg(peak)));
    }

    // Twenty engines sending a long packet each at once, from another process: they are served
    // one after the other as memory allows, and the program never holds them all at once.
    void manyLongPacketsAtOnce()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        const char *script =
            "import socket, sys, threading, time\n"
            "port, count = int(sys.argv[1]), int(sys.argv[2])\n"
            "body = (b'<init xmlns=\"urn:debugger_protocol_v1\" fileuri=\"file:///tmp/l.php\" '\n"
            "        b'idekey=\"long\"><engine>' + b'x' * (15 << 20) + b'</engine></init>')\n"
            "packet = str(len(body)).encode() + bytes(1) + body + bytes(1)\n"
            "def send():\n"
            "    s = socket.create_connection(('127.0.0.1', port))\n"
            "    s.sendall(packet)\n"
            "    time.sleep(120)\n"
            "for _ in range(count):\n"
            "    threading.Thread(target=send, daemon=True).start()\n"
            "time.sleep(120)\n";
        // They say nothing after their init: on a busy machine the last are read more than the
        // silence allowed after the first.
        w.debug->Sessions()->SilenceTimeoutMs = 10 * 60 * 1000;
        const qint64 idle = statusKb("VmRSS");
        resetPeak();
        QProcess peers;
        peers.start("python3", {"-c", script, QString::number(w.Port()), "20"});
        QVERIFY(peers.waitForStarted(WaitMs));
        const auto stop = qScopeGuard([&peers] {
            peers.kill();
            peers.waitForFinished(WaitMs);
        });
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 20, 60000);
        const qint64 peak = statusKb("VmHWM") - idle;
        if (PeakTellsWhatIsHeld)
            QVERIFY2(peak < 256 * 1024, qPrintable(QString("%1 kB above idle").arg(peak)));
    }

    // The script's output page is shown when a session that printed ends, never for a peer that
    // printed nothing: a port check, a refused packet, an engine that sent its init and went.
    // The document stays in its editor.
    void peersWithoutOutputLeaveTheDocument()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("edited.php");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?php\necho 1;\n");
        file.close();
        Window w;
        TMainAssembly::Host(w.form).Workbench.Settings().SetValue("chkxDebugShowOutput.Checked",
                                                                  true);
        QVERIFY(w.Listen());
        QVERIFY(w.form.OpenDocument(path));
        TMainChildForm *window = TMainAssembly::ActiveDocument(w.form);
        QVERIFY(window && window->Preview()->EditShown());

        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, w.Port());
        QVERIFY(probe.waitForConnected(WaitMs));
        probe.disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged("closed before its init packet"), WaitMs);
        const auto refused = sendPacket(w.Port(), "<response " + Ns + "/>");
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged("The first packet is no init packet"), WaitMs);
        {
            FakeEngine engine(w.Port());
            engine.SendInit("announced");
            QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged("\"announced\" finished"), WaitMs);
        QCOMPARE(w.debug->SessionCount(), 0);
        QTest::qWait(100);
        QCOMPARE(TMainAssembly::ActiveDocument(w.form), window);
        QVERIFY(window->Preview()->EditShown());
        QVERIFY(!window->Preview()->PreviewShown());
        QVERIFY(w.debug->Handlers()->mXdebugOutput.isEmpty());
    }

    // Port checks (a connection closed before any packet) and engines that break after their
    // init, several at once: each is a line in the log, and at most one box is ever shown.
    void probesAndBrokenEnginesOpenOneBoxAtMost()
    {
        Window w;
        QVERIFY(w.Listen());
        TModalReply unexpected;
        std::vector<std::unique_ptr<QTcpSocket>> probes;
        for (int i = 0; i < 20; ++i) {
            probes.push_back(std::make_unique<QTcpSocket>());
            probes.back()->connectToHost(QHostAddress::LocalHost, w.Port());
        }
        for (auto &probe : probes) {
            QVERIFY(probe->waitForConnected(WaitMs));
            probe->disconnectFromHost();
        }
        QTRY_COMPARE_WITH_TIMEOUT(TMainAssembly::DebugCommands(w.form)
                                      ->frmXdebugEventLog()
                                      ->Lines()
                                      .filter("closed before its init packet")
                                      .size(),
                                  20, WaitMs);
        QTest::qWait(100);
        QCOMPARE(shownBoxes(), 0);

        std::vector<std::unique_ptr<FakeEngine>> engines;
        for (int i = 0; i < 5; ++i) {
            engines.push_back(std::make_unique<FakeEngine>(w.Port()));
            engines.back()->SendInit("broken" + QString::number(i));
        }
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 5, WaitMs);
        for (auto &engine : engines) {
            // The body's terminator is missing: the stream is broken.
            engine->m_socket.write(QByteArray("11\0<response/>x", 15));
            engine->m_socket.flush();
        }
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(shownBoxes(), 1, WaitMs);
        QTest::qWait(100);
        QCOMPARE(shownBoxes(), 1);
    }

    // Engines connect from this computer or from the web server the settings name: a connection
    // from another address is refused with a line in the log, until the settings name it.
    void connectionsFromOtherAddresses()
    {
        QHostAddress own;
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                own = a;
        if (own.isNull())
            QSKIP("this computer has no address besides the loopback");
        TModalReply unexpected;
        Window w;
        QVERIFY(TMainAssembly::Host(w.form).Workbench.Settings().SetValue("edt_serverpath.Text",
                                                                          "http://localhost"));
        w.debug->Action(cmd::acDebugServerStart)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.debug->WebXdebugServer()->Listening(), WaitMs);
        const QByteArray init = "<init " + Ns + " fileuri=\"file:///tmp/o.php\" idekey=\"o\"/>";

        QTcpSocket stranger;
        stranger.connectToHost(own, w.Port());
        QVERIFY(stranger.waitForConnected(WaitMs));
        stranger.write(QByteArray::number(init.size()) + '\0' + init + '\0');
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged("The connection from " + own.toString() + " was refused"),
                                 WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QAbstractSocket::UnconnectedState, WaitMs);
        QCOMPARE(w.debug->SessionCount(), 0);

        QVERIFY(TMainAssembly::Host(w.form).Workbench.Settings().SetValue(
            "edt_serverpath.Text", "http://" + own.toString()));
        w.debug->ApplyBreakSettings(TMainAssembly::Host(w.form).Workbench.Settings());
        QTcpSocket server;
        server.connectToHost(own, w.Port());
        QVERIFY(server.waitForConnected(WaitMs));
        server.write(QByteArray::number(init.size()) + '\0' + init + '\0');
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
    }

    // A 5 MB string: the break shows its start in the row at once; Copy takes all of it.
    void hugeValue()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->show();
        EngineAtBreak e(w.Port());
        QVERIFY(e.WaitFor("context_names"));
        e.Reply("context_names", "", "<context name=\"Locals\" id=\"0\"/>");
        QVERIFY(e.WaitFor("context_get -c 0"));
        QByteArray value = "BEGIN";
        value += QByteArray(5 << 20, 'v');
        value += "END";
        e.Reply("context_get", "context=\"0\"",
                "<property name=\"$big\" fullname=\"$big\" type=\"string\" size=\"" +
                    QByteArray::number(value.size()) + "\" encoding=\"base64\"><![CDATA[" +
                    value.toBase64() + "]]></property>");
        QTreeView *variables = w.Variables();
        QTRY_COMPARE_WITH_TIMEOUT(variables->model()->rowCount(), 1, WaitMs);
        const QModelIndex row = variables->model()->index(0, 0, variables->model()->index(0, 0));
        const QString shown = row.siblingAtColumn(2).data().toString();
        QVERIFY(shown.startsWith("BEGINvvv"));
        QVERIFY2(shown.size() < 10000, qPrintable(QString::number(shown.size())));
        QTest::qWait(50); // painted with it

        variables->setFocus();
        variables->setCurrentIndex(row.siblingAtColumn(2));
        QAction *copy = nullptr;
        for (QAction *a : variables->actions())
            if (a->text() == "Copy")
                copy = a;
        QVERIFY(copy);
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text().size(), value.size());
        QVERIFY(QApplication::clipboard()->text().endsWith("vvvEND"));
    }

    // The stored port is where the listener listens from the start, with the default port taken;
    // a stored port that is taken is told on the status bar, naming the port, not only logged,
    // and the document's labels stay: typing shows the position, the state and the encoding.
    void storedPortAtStartup()
    {
        TModalReply unexpected;
        // A port the test holds plays the default's part.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::AnyIPv4, freeSettingsPort()));
        {
            Window w(taken.serverPort());
            const int stored = freeSettingsPort();
            TMainAssembly::Host(w.form).Workbench.Settings().SetValue(
                "up_xdebug_listenport.Position", stored);
            w.debug->StartServerAtStartup();
            QTRY_VERIFY_WITH_TIMEOUT(w.debug->WebXdebugServer()->Listening(), WaitMs);
            QCOMPARE(w.debug->WebXdebugServer()->ListenPort(), stored);
            FakeEngine engine{quint16(stored)};
            engine.AnswerAll();
            engine.SendInit();
            QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
        }
        {
            Window w;
            TMainAssembly::Host(w.form).Workbench.Settings().SetValue(
                "up_xdebug_listenport.Position", taken.serverPort());
            w.debug->StartServerAtStartup();
            const QString port = QString::number(taken.serverPort());
            QTRY_VERIFY_WITH_TIMEOUT(w.Logged("Xdebug fatal error: Port " + port + ": "), WaitMs);
            QVERIFY(!w.debug->WebXdebugServer()->Listening());
            QTRY_VERIFY(w.debug->Action(cmd::acDebugServerStart)->isEnabled());
            const QLabel *failure =
                w.form.statusBar()->findChild<QLabel *>("DebugServerFailureLabel");
            QVERIFY(failure && failure->isVisible());
            QVERIFY2(failure->text().startsWith("Xdebug fatal error: Port " + port + ": "),
                     qPrintable(failure->text()));

            QTemporaryDir dir;
            const QString path = dir.filePath("typed.php");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?php\n");
            file.close();
            QVERIFY(w.form.OpenDocument(path));
            QTRY_VERIFY(QApplication::focusWidget());
            QTest::keyClicks(QApplication::focusWidget(), "echo 1;");
            for (const char *name : {"PositionLabel", "ModifiedLabel", "EncodingFormat"}) {
                const QLabel *label = w.form.statusBar()->findChild<QLabel *>(name);
                QVERIFY2(label && label->isVisible() && !label->text().trimmed().isEmpty(), name);
            }
            QTRY_COMPARE(w.form.statusBar()->findChild<QLabel *>("PositionLabel")->text(),
                         QString("      Ln      1 : Col   8"));
            QVERIFY(failure->isVisible());
        }
    }

    // A new window listens on the port of one that has just closed after a session.
    void restartAfterSession()
    {
        TModalReply unexpected;
        int port = 0;
        {
            Window w;
            QVERIFY(w.Listen());
            port = w.Port();
            FakeEngine engine(w.Port());
            engine.AnswerAll();
            engine.SendInit();
            QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
            // At its first break: a stop before it would be dropped by the break.
            QVERIFY(QTest::qWaitFor([&] { return engine.LastId("context_names") > 0; }, WaitMs));
            w.debug->Action(cmd::acDebugStop)->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        }
        Window again(port);
        QVERIFY(again.Listen());
        FakeEngine engine(again.Port());
        engine.AnswerAll();
        engine.SendInit();
        QTRY_COMPARE_WITH_TIMEOUT(again.debug->SessionCount(), 1, WaitMs);
    }

    // Peers that say nothing, or one byte at a time: the window serves a real session meanwhile.
    void slowAndSilentPeers()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < 200; ++i) {
            silent.push_back(std::make_unique<QTcpSocket>());
            silent.back()->connectToHost(QHostAddress::LocalHost, w.Port());
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(silent.begin(), silent.end(),
                                             [](const auto &s) {
                                                 return s->state() ==
                                                        QAbstractSocket::ConnectedState;
                                             }),
                                 WaitMs);

        FakeEngine slow(w.Port());
        const QByteArray init =
            "<init " + Ns + " fileuri=\"file:///tmp/slow.php\" idekey=\"slow\"/>";
        const QByteArray packet = QByteArray::number(init.size()) + '\0' + init + '\0';
        for (char c : packet) {
            slow.m_socket.write(&c, 1);
            slow.m_socket.flush();
            QTest::qWait(2);
        }
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
        QVERIFY(w.Logged("Session \"slow\" started"));
    }

    // The engine goes away while the warning of its break is open: the box still answers, the
    // session ends.
    void engineClosesWhileBoxOpen()
    {
        Window w;
        QVERIFY(w.Listen());
        auto engine = std::make_unique<FakeEngine>(w.Port());
        engine->Held = {"run"};
        engine->AnswerAll();
        engine->SendInit();
        QVERIFY(QTest::qWaitFor([&] { return engine->LastId("run") > 0; }, WaitMs));
        TModalReply reply([&](QWidget *modal) {
            engine.reset();
            QTest::qWait(200);
            press(QMessageBox::Ok)(modal);
        });
        QTemporaryDir dir;
        const QString script = dir.filePath("w.php");
        QFile(script).open(QIODevice::WriteOnly);
        engine->Send("<response " + Ns + " command=\"run\" transaction_id=\"" +
                     QByteArray::number(engine->LastId("run")) +
                     "\" status=\"break\" reason=\"ok\"><xdebug:message filename=\"" +
                     PathToFileUri(script).toUtf8() +
                     "\" lineno=\"1\" exception=\"Warning\"><![CDATA[Undefined]]>"
                     "</xdebug:message></response>");
        QTRY_COMPARE_WITH_TIMEOUT(reply.Seen, 1, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        QVERIFY(w.Logged("Warning: Undefined"));
    }

    // A reply too long to keep fails its request only: Locals too long whole are asked for one
    // level deep, a watch too long says why, and a page of children too long (64 MB) says why in
    // its row; the session stays at its break and holds none of it. The engine ending the
    // session while a page is asked for empties the window.
    void refusedRepliesFailOnlyTheirRequest()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->show();
        w.debug->Sessions()->Watches()->AddExpression("$w");
        const qint64 idle = statusKb("VmRSS");
        resetPeak();
        EngineAtBreak e(w.Port());
        e.engine.Held << "property_get"
                      << "eval";
        const auto head = [](const QByteArray &command, int id, const QByteArray &more = {}) {
            return "<response " + Ns + " command=\"" + command + "\" transaction_id=\"" +
                   QByteArray::number(id) + "\"" + more + "><property><![CDATA[";
        };
        QVERIFY(e.WaitFor("context_names"));
        e.Reply("context_names", "",
                "<context name=\"Locals\" id=\"0\"/><context name=\"Superglobals\" id=\"1\"/>");
        QVERIFY(e.WaitFor("context_get -c 1"));
        QVERIFY(e.WaitFor("property_get -n $w"));
        const int locals = e.engine.LastId("context_get -c 0");
        const int superglobals = e.engine.LastId("context_get -c 1");
        // The watch's first: the refused Locals bring commands the engine answers at once.
        sendLong(e.engine.m_socket, head("property_get", e.engine.LastId("property_get -n $w")),
                 17 << 20);
        sendLong(e.engine.m_socket, head("context_get", locals, " context=\"0\""), 17 << 20);
        e.engine.Send("<response " + Ns + " command=\"context_get\" transaction_id=\"" +
                      QByteArray::number(superglobals) +
                      "\" context=\"1\"><property name=\"$_GET\" fullname=\"$_GET\" "
                      "type=\"array\" children=\"0\"/></response>");
        QVERIFY(
            QTest::qWaitFor([&] { return e.engine.LastId("context_get -c 0") != locals; }, WaitMs));
        const auto around = [&e](const QString &command) {
            const QStringList commands = e.engine.Commands();
            return commands.mid(commands.lastIndexOf(command) - 1, 3);
        };
        QTRY_COMPARE_WITH_TIMEOUT(around("context_get -c 0"),
                                  (QStringList{"feature_set -n max_depth -v 1", "context_get -c 0",
                                               "feature_set -n max_depth -v 8"}),
                                  WaitMs);
        const QByteArray cut(4096, 's');
        e.engine.Send("<response " + Ns + " command=\"context_get\" transaction_id=\"" +
                      QByteArray::number(e.engine.LastId("context_get -c 0")) +
                      "\" context=\"0\"><property name=\"$t\" fullname=\"$t\" type=\"array\" "
                      "children=\"1\" numchildren=\"300\"/><property name=\"$s\" "
                      "fullname=\"$s\" type=\"string\" size=\"20000\" encoding=\"base64\">"
                      "<![CDATA[" +
                      cut.toBase64() + "]]></property></response>");

        QTreeView *variables = w.Variables();
        const QAbstractItemModel *model = variables->model();
        QTRY_VERIFY_WITH_TIMEOUT(findRow(model, "$t").isValid(), WaitMs);
        // The variables as far as they came.
        QCOMPARE(rows(model, findRow(model, "Locals")).mid(0, 2),
                 (QStringList{"$t|array|", QStringLiteral("  \u2026 300 more||")}));
        const QString shown = findRow(model, "$s").siblingAtColumn(2).data().toString();
        QVERIFY2(shown.startsWith("[cut, 20000 bytes in all] ssss") &&
                     shown.endsWith(QChar(0x2026)),
                 qPrintable(shown.left(80)));
        QVERIFY(w.Logged("The engine announced a packet of 17825792 bytes"));
        const QStringList watches =
            rows(TMainAssembly::DebugCommands(w.form)->frmXdebugWatches()->WatchesTree()->model());
        QVERIFY2(watches.join('\n').contains("packets above 16 MB are refused"),
                 qPrintable(watches.join('\n')));

        // An expression evaluated as the user does, its value too long.
        TfrmXdebugEvaluate *evaluate = TMainAssembly::DebugCommands(w.form)->frmXdebugEvaluate();
        evaluate->show();
        evaluate->cbEval()->lineEdit()->setFocus();
        QTest::keyClicks(evaluate->cbEval()->lineEdit(), "str_repeat('e', 1 << 25)");
        QTest::mouseClick(evaluate->btnEvaluate(), Qt::LeftButton);
        QVERIFY(e.WaitFor("eval"));
        sendLong(e.engine.m_socket, head("eval", e.engine.LastId("eval")), 17 << 20);
        QTRY_VERIFY_WITH_TIMEOUT(
            rows(evaluate->EvaluateTree()->model())
                .join('\n')
                .contains("str_repeat('e', 1 << 25)|error|The engine announced a packet of"),
            WaitMs);

        // Opened, the array's children are asked for, one level deep: 64 MB come.
        variables->setFocus();
        variables->setCurrentIndex(findRow(model, "$t"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        const QString page = "property_get -c 0 -p 0 -n $t";
        QVERIFY(QTest::qWaitFor([&] { return e.engine.LastId(page) > 0; }, WaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(
            around(page),
            (QStringList{"feature_set -n max_depth -v 1", page, "feature_set -n max_depth -v 8"}),
            WaitMs);
        sendLong(e.engine.m_socket, head("property_get", e.engine.LastId(page)), 64 << 20);
        const QModelIndex more = findRow(model, QStringLiteral("\u2026 300 more"));
        QTRY_VERIFY_WITH_TIMEOUT(
            more.siblingAtColumn(2).data().toString().contains("67108864 bytes"), WaitMs);
        QCOMPARE(w.debug->SessionCount(), 1);
        QVERIFY(w.debug->Action(cmd::acDebugStepInto)->isEnabled());
        QCOMPARE(shownBoxes(), 0);
        const qint64 peak = statusKb("VmHWM") - idle;
        if (PeakTellsWhatIsHeld)
            QVERIFY2(peak < 200 * 1024, qPrintable(QString("%1 kB above idle").arg(peak)));

        // Asked again with Enter on its row; the engine goes before it answers.
        variables->setCurrentIndex(more);
        const int asked = e.engine.LastId(page);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return e.engine.LastId(page) != asked; }, WaitMs));
        e.engine.m_socket.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 0, WaitMs);
    }

    // An engine that announces 2 GB, sends 20 MB and then nothing: none of it is held, and the
    // session ends once the packet has stalled for the step time-out.
    void announcedGigabytesThenSilence()
    {
        Window w;
        QVERIFY(w.Listen());
        const qint64 idle = statusKb("VmRSS");
        resetPeak();
        EngineAtBreak e(w.Port());
        QVERIFY(e.WaitFor("context_names"));
        e.Reply("context_names", "", "<context name=\"Locals\" id=\"0\"/>");
        QVERIFY(e.WaitFor("context_get -c 0"));
        QTcpSocket &socket = e.engine.m_socket;
        socket.write(QByteArray("2147483648\0", 11) + "<response " + Ns +
                     " command=\"context_get\" transaction_id=\"" +
                     QByteArray::number(e.engine.LastId("context_get -c 0")) + "\">");
        const QByteArray piece(1 << 20, 'x');
        for (int i = 0; i < 20; ++i) {
            socket.write(piece);
            QVERIFY(flushPiece(socket));
        }
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        QVERIFY(w.Logged("Invalid response stream!"));
        const qint64 peak = statusKb("VmHWM") - idle;
        if (PeakTellsWhatIsHeld)
            QVERIFY2(peak < 200 * 1024, qPrintable(QString("%1 kB above idle").arg(peak)));
    }

    // With the real engine: an array of 10,000 shows its first 256 and how many more there are,
    // Enter on that row shows the next 256; a long string shows its size and that it is cut.
    void cutValuesSayWhatIsCut()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->show();
        QTemporaryDir dir;
        const QString script = writeScript(dir, "<?php\n"
                                                "$numbers = range(1, 10000);\n"
                                                "$long = str_repeat('x', 20000);\n"
                                                "xdebug_break();\n"
                                                "$after = 1;\n"
                                                "$done = 2;\n");
        PhpCgi php(w.Port(), script);
        QTreeView *variables = w.Variables();
        const QAbstractItemModel *model = variables->model();
        QTRY_VERIFY_WITH_TIMEOUT(findRow(model, "$numbers").isValid(), WaitMs);
        const QModelIndex numbers = findRow(model, "$numbers");
        QCOMPARE(model->rowCount(numbers), 257);
        QCOMPARE(model->index(255, 0, numbers).data().toString(), QString("$numbers[255]"));
        const QModelIndex more = model->index(256, 0, numbers);
        QCOMPARE(more.data().toString(), QStringLiteral("\u2026 9744 more"));
        const QString shown = findRow(model, "$long").siblingAtColumn(2).data().toString();
        QVERIFY2(shown.startsWith("[cut, 20000 bytes in all] xxxx") &&
                     shown.endsWith(QChar(0x2026)),
                 qPrintable(shown.left(80)));

        variables->setFocus();
        variables->setCurrentIndex(more);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(numbers), 513, WaitMs);
        QCOMPARE(rows(model, numbers).mid(255, 3),
                 (QStringList{"$numbers[255]|int|256", "$numbers[256]|int|257",
                              "$numbers[257]|int|258"}));
        QCOMPARE(model->index(512, 0, numbers).data().toString(),
                 QStringLiteral("\u2026 9488 more"));

        QTest::keyClick(&w.form, Qt::Key_F7);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, 6, WaitMs);
        w.debug->Action(cmd::acDebugStop)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // With the real engine, a table of 300 rows of 300 strings of 100 characters: Locals and
    // Superglobals come too long whole (17 MB each) and are shown one level deep; a row opened
    // fetches its children; F7 steps, and the next break shows its variables as promptly.
    void largeTableAtBreak()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->show();
        QTemporaryDir dir;
        const QString script = writeScript(dir, "<?php\n"
                                                "$tableOfStrings = [];\n"
                                                "for ($i = 0; $i < 300; $i++) {\n"
                                                "    $row = [];\n"
                                                "    for ($j = 0; $j < 300; $j++)\n"
                                                "        $row[] = str_pad(\"$i:$j\", 100, '.');\n"
                                                "    $tableOfStrings[] = $row;\n"
                                                "}\n"
                                                "xdebug_break();\n"
                                                "$after = 1;\n"
                                                "$done = 2;\n");
        PhpCgi php(w.Port(), script);
        QTreeView *variables = w.Variables();
        const QAbstractItemModel *model = variables->model();
        // Both contexts, each with its table one level deep.
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() >= 2 &&
                                     model->rowCount(findRow(model, "$tableOfStrings")) == 257 &&
                                     findRow(model, "Superglobals").isValid() &&
                                     rows(model, findRow(model, "Superglobals"))
                                         .join('\n')
                                         .contains(QStringLiteral("\u2026 300 more||")),
                                 60000);
        const QModelIndex table = findRow(model, "$tableOfStrings");
        QCOMPARE(rows(model, table).mid(0, 2),
                 (QStringList{"$tableOfStrings[0]|array|", QStringLiteral("  \u2026 300 more||")}));
        QCOMPARE(model->index(256, 0, table).data().toString(), QStringLiteral("\u2026 44 more"));
        QVERIFY(w.Logged("packets above 16 MB are refused"));
        QCOMPARE(w.debug->SessionCount(), 1);

        variables->setFocus();
        variables->setCurrentIndex(model->index(0, 0, table));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(model->index(0, 0, table)), 257, WaitMs);
        QCOMPARE(rows(model, model->index(0, 0, table)).first(),
                 "$tableOfStrings[0][0]|string|0:0" + QString(97, '.'));

        QTest::keyClick(&w.form, Qt::Key_F7);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, 11, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(
            findRow(model, "$after").isValid() && findRow(model, "Superglobals").isValid(), 60000);
        QCOMPARE(findRow(model, "$after").siblingAtColumn(2).data().toString(), QString("1"));
        QCOMPARE(w.debug->SessionCount(), 1);
        w.debug->Action(cmd::acDebugStop)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // With the real engine: keys that are PHP's bytes, not UTF-8, show escaped beside the UTF-8
    // key that looks alike; Enter on the "more" row of the Latin-1 one fetches its next page by
    // its own bytes; F7 steps.
    void latin1KeysAtBreak()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->show();
        QTemporaryDir dir;
        const QString script = writeScript(dir, "<?php\n"
                                                "$keys = [\"caf\\xE9\" => range(1, 300),\n"
                                                "         \"caf\\xC3\\xA9\" => 2];\n"
                                                "xdebug_break();\n"
                                                "$after = 1;\n"
                                                "$done = 2;\n");
        PhpCgi php(w.Port(), script);
        QTreeView *variables = w.Variables();
        const QAbstractItemModel *model = variables->model();
        const QString latin1 = "$keys[\"caf\\xE9\"]";
        QTRY_VERIFY_WITH_TIMEOUT(findRow(model, latin1).isValid(), WaitMs);
        QCOMPARE(findRow(model, QStringLiteral("$keys[\"café\"]")).siblingAtColumn(2).data(),
                 QVariant("2"));
        const QModelIndex keyed = findRow(model, latin1);
        QCOMPARE(model->rowCount(keyed), 257);
        const QModelIndex more = model->index(256, 0, keyed);
        QCOMPARE(more.data().toString(), QStringLiteral("\u2026 44 more"));

        variables->setFocus();
        variables->setCurrentIndex(more);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(keyed), 300, WaitMs);
        QCOMPARE(rows(model, keyed).last(), latin1 + "[299]|int|300");
        QCOMPARE(w.debug->SessionCount(), 1);

        QTest::keyClick(&w.form, Qt::Key_F7);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, 6, WaitMs);
        w.debug->Action(cmd::acDebugStop)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // With the real engine: an exception whose message holds a byte that is not UTF-8 stops the
    // script; the warning shows the message with the byte escaped and the session stays.
    void latin1ExceptionMessage()
    {
        TModalReply reply(press(QMessageBox::Ok));
        Window w;
        QVERIFY(w.Listen());
        QTemporaryDir dir;
        const QString script =
            writeScript(dir, "<?php\n"
                             "$x = 1;\n"
                             "throw new RuntimeException(\"caf\\xE9 closed\");\n");
        PhpCgi php(w.Port(), script);
        QTRY_COMPARE_WITH_TIMEOUT(reply.Seen, 1, WaitMs);
        QVERIFY2(reply.Texts.value(0).contains("caf\\xE9 closed"),
                 qPrintable(reply.Texts.value(0)));
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, 3, WaitMs);
        QCOMPARE(w.debug->SessionCount(), 1);
        QVERIFY(w.debug->Action(cmd::acDebugStepInto)->isEnabled());
        QVERIFY(!w.Logged("Invalid response stream!"));
        w.debug->Action(cmd::acDebugStop)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // With the real engine: three tables of 256 x 256 integers and one of 256 x 32, fewer than
    // 16 MB but more than a million elements and texts, come one level deep, and F7 steps.
    void millionNodesAtBreak()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->show();
        QTemporaryDir dir;
        const QString script = writeScript(dir, "<?php\n"
                                                "$square = array_fill(0, 256, range(1, 256));\n"
                                                "$t1 = $square; $t2 = $square; $t3 = $square;\n"
                                                "$t4 = array_fill(0, 256, range(1, 32));\n"
                                                "unset($square);\n"
                                                "xdebug_break();\n"
                                                "$after = 1;\n"
                                                "$done = 2;\n");
        PhpCgi php(w.Port(), script);
        QTreeView *variables = w.Variables();
        const QAbstractItemModel *model = variables->model();
        QTRY_VERIFY_WITH_TIMEOUT(findRow(model, "$t4").isValid(), 60000);
        for (const char *table : {"$t1", "$t2", "$t3", "$t4"})
            QCOMPARE(model->rowCount(findRow(model, table)), 256);
        QVERIFY(w.Logged(XdebugXmlTree::TooManyNodesMessage(1000000)));
        QCOMPARE(w.debug->SessionCount(), 1);

        QTest::keyClick(&w.form, Qt::Key_F7);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, 8, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(findRow(model, "$after").isValid(), 60000);
        QCOMPARE(w.debug->SessionCount(), 1);
        w.debug->Action(cmd::acDebugStop)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // With the real engine: 14 arrays of 256 strings of 5 kB are over 16 MB even one level
    // deep; the variables come without their children, $small among them, and each array says
    // why its children are not shown; opened, its children come.
    void contextOverTheBoundOneLevelDeep()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->show();
        QTemporaryDir dir;
        QByteArray text = "<?php\n$s = str_repeat('x', 5120);\n";
        for (int i = 1; i <= 14; ++i)
            text += "$big" + QByteArray::number(i) + " = array_fill(0, 256, $s);\n";
        text += "$small = 7;\nxdebug_break();\n$after = 1;\n$done = 2;\n";
        const QString script = writeScript(dir, text);
        PhpCgi php(w.Port(), script);
        QTreeView *variables = w.Variables();
        const QAbstractItemModel *model = variables->model();
        QTRY_VERIFY_WITH_TIMEOUT(findRow(model, "$small").isValid(), 60000);
        QCOMPARE(findRow(model, "$small").siblingAtColumn(2).data(), QVariant("7"));
        const QModelIndex big = findRow(model, "$big3");
        QCOMPARE(model->rowCount(big), 1);
        const QModelIndex more = model->index(0, 0, big);
        QCOMPARE(more.data().toString(), QStringLiteral("\u2026 256 more"));
        const QString why = more.siblingAtColumn(2).data().toString();
        QVERIFY2(why.contains("Not read with the other variables") &&
                     why.contains("packets above 16 MB are refused"),
                 qPrintable(why));
        QCOMPARE(w.debug->SessionCount(), 1);

        variables->setFocus();
        variables->setCurrentIndex(more);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(big), 256, WaitMs);
        QVERIFY(model->index(0, 2, big).data().toString().startsWith("[cut, 5120 bytes in all]"));

        QTest::keyClick(&w.form, Qt::Key_F7);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, 20, 60000);
        QCOMPARE(w.debug->SessionCount(), 1);
        w.debug->Action(cmd::acDebugStop)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // A port taken when the program started: a new one set in Debug > Configure... is tried at
    // once, the status bar's label naming it while it is taken too and going once one is free.
    void newPortAfterBusyStart()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::AnyIPv4, freeSettingsPort()));
        QTcpServer alsoTaken;
        QVERIFY(alsoTaken.listen(QHostAddress::AnyIPv4, freeSettingsPort()));
        Window w;
        TMainAssembly::Host(w.form).Workbench.Settings().SetValue("up_xdebug_listenport.Position",
                                                                  taken.serverPort());
        w.debug->StartServerAtStartup();
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged("Port " + QString::number(taken.serverPort()) + ": "),
                                 WaitMs);
        const QLabel *failure = w.form.statusBar()->findChild<QLabel *>("DebugServerFailureLabel");
        QVERIFY(failure && failure->isVisible());

        const auto setPort = [&w](int port) {
            TModalReply answer([port](QWidget *modal) {
                auto *spin = modal->findChild<QAbstractSpinBox *>("up_xdebug_listenport");
                QVERIFY(spin);
                spin->setFocus();
                QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(spin, QString::number(port));
                modal->findChild<QPushButton *>("ButtonOK")->click();
            });
            w.debug->Action(cmd::btnDebugConfigure)->trigger();
            QCOMPARE(answer.Seen, 1);
        };
        setPort(alsoTaken.serverPort());
        const QString named = "Port " + QString::number(alsoTaken.serverPort()) + ": ";
        QTRY_VERIFY_WITH_TIMEOUT(failure->text().contains(named), WaitMs);
        QVERIFY(failure->isVisible());
        QCOMPARE(shownBoxes(), 0);

        const int port = freeSettingsPort();
        setPort(port);
        QTRY_VERIFY_WITH_TIMEOUT(w.debug->WebXdebugServer()->Listening(), WaitMs);
        QCOMPARE(w.debug->WebXdebugServer()->ListenPort(), port);
        QVERIFY(failure->isHidden());
        FakeEngine engine{quint16(port)};
        engine.AnswerAll();
        engine.SendInit();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
    }

    // A probe reset before it was taken has no address left: the log says it was gone.
    void resetProbeIsToldGone()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, w.Port());
        QVERIFY(probe.waitForConnected(WaitMs));
        // Reset, not closed: no event of the window's has run since the connect.
        const linger reset{1, 0};
        QCOMPARE(::setsockopt(int(probe.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                              sizeof reset),
                 0);
        probe.abort();
        QTRY_VERIFY_WITH_TIMEOUT(w.Logged("A connection was gone before its address could be read"),
                                 WaitMs);
        QVERIFY(!w.Logged("The connection from  was refused"));
    }

    // A peer that only announces itself while a real session waits at a break: the break keeps
    // its execution point, its variables and its stepping; the peer is listed beside it.
    void silentPeerBesideABreak()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->show();
        QTemporaryDir dir;
        const QString script =
            writeScript(dir, "<?php\n$a = 1;\nxdebug_break();\n$b = 2;\n$c = 3;\n");
        PhpCgi php(w.Port(), script);
        const QAbstractItemModel *model = w.Variables()->model();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, 4, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(findRow(model, "$a").isValid(), WaitMs);
        const int real = w.debug->Sessions()->ActiveSessionId();

        FakeEngine silent(w.Port());
        silent.SendInit("silent");
        // Announced, given its breakpoints and told to run, it says nothing.
        QTRY_VERIFY_WITH_TIMEOUT(silent.Commands().contains("run"), WaitMs);
        QTest::qWait(100);
        QCOMPARE(w.debug->SessionCount(), 2);
        QCOMPARE(w.debug->Sessions()->ActiveSessionId(), real);
        QCOMPARE(w.debug->ExecutionPointLine, 4);
        QVERIFY(w.debug->Action(cmd::acDebugShowExecutionPoint)->isEnabled());
        QVERIFY(w.debug->Action(cmd::acDebugStepInto)->isEnabled());
        QVERIFY(findRow(model, "$a").isValid());
        const QList<QAction *> items = w.debug->TBSessionsContainer->actions();
        QCOMPARE(items.size(), 2);
        QVERIFY(items[0]->font().bold());
        QCOMPARE(items[1]->text(), QString("silent [Running]"));
        QVERIFY(!items[1]->font().bold());

        QTest::keyClick(&w.form, Qt::Key_F7);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, 5, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(findRow(model, "$b").isValid(), WaitMs);
        QVERIFY(!silent.Commands().contains("step_into"));
    }

    // 10,000 peers that connect and say nothing, or only announce themselves, and one that
    // sends its init and then a byte now and then: no more than the bound of them are held at
    // once (the oldest goes for a new one), each goes once silent too long, a few lines of the
    // log say so, and the session at a break beside them stays the one the user steps.
    void silentPeersAreBounded()
    {
        TModalReply unexpected;
        Window w;
        QVERIFY(w.Listen());
        TXdebugSessions *sessions = w.debug->Sessions();
        sessions->SilenceTimeoutMs = 2000;
        FakeEngine good(w.Port());
        good.AnswerAll();
        good.SendInit("good");
        QTRY_VERIFY_WITH_TIMEOUT(good.LastId("context_names") > 0, WaitMs);
        const int goodId = sessions->ActiveSessionId();

        const QByteArray init =
            "<init " + Ns + " fileuri=\"file:///tmp/s.php\" idekey=\"silent\"/>";
        const QByteArray initPacket = QByteArray::number(init.size()) + '\0' + init + '\0';
        // Its init and the first byte of a packet, then nothing.
        FakeEngine trickle(w.Port());
        trickle.m_socket.write(initPacket + "1");
        trickle.m_socket.flush();
        std::deque<std::unique_ptr<QTcpSocket>> peers;
        int most = 0;
        bool keptActive = true;
        for (int batch = 0; batch < 200; ++batch) {
            for (int i = 0; i < 50; ++i) {
                auto peer = std::make_unique<QTcpSocket>();
                peer->connectToHost(QHostAddress::LocalHost, w.Port());
                if (i % 2 == 0)
                    peer->write(initPacket);
                peers.push_back(std::move(peer));
            }
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return std::all_of(peers.end() - 50, peers.end(), [](const auto &p) {
                        return p->state() != QAbstractSocket::ConnectingState &&
                               p->state() != QAbstractSocket::HostLookupState;
                    });
                },
                WaitMs));
            while (peers.size() > 400)
                peers.pop_front();
            most = std::max(most, w.debug->SessionCount());
            keptActive &= sessions->ActiveSessionId() == goodId;
        }
        QVERIFY2(most <= TXdebugSessions::MaxSilentConnections + 2,
                 qPrintable(QString::number(most)));
        QVERIFY(keptActive);
        QVERIFY(w.Logged("connections had not spoken yet: the oldest of them"));
        QTRY_VERIFY_WITH_TIMEOUT(trickle.m_socket.state() == QAbstractSocket::UnconnectedState,
                                 WaitMs);
        peers.clear();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
        const QStringList lines = w.debug->frmXdebugEventLog()->Lines();
        const auto closedLines = std::count_if(lines.begin(), lines.end(), [](const QString &l) {
            return l.contains("had not spoken yet") || l.contains("did not speak");
        });
        QVERIFY2(closedLines < 100, qPrintable(QString::number(closedLines)));

        QCOMPARE(sessions->ActiveSessionId(), goodId);
        QVERIFY(w.debug->Action(cmd::acDebugStepInto)->isEnabled());
        QTest::keyClick(&w.form, Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(good.LastId("step_into") > 0, WaitMs);
    }

    // An init naming a file of the system: the file is opened as any (when readable), never
    // written.
    void initNamesASystemFile()
    {
        TModalReply unexpected;
        const QString shadow = "/etc/shadow";
        const QFileInfo before(shadow);
        Window w;
        QVERIFY(w.Listen());
        FakeEngine engine(w.Port());
        engine.AnswerAll();
        engine.Send("<init " + Ns + " fileuri=\"file:///etc/shadow\" idekey=\"x\"/>");
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 1, WaitMs);
        QVERIFY(QTest::qWaitFor([&] { return engine.LastId("context_names") > 0; }, WaitMs));
        w.debug->Action(cmd::acDebugStop)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        const QFileInfo after(shadow);
        QCOMPARE(after.exists(), before.exists());
        QCOMPARE(after.lastModified(), before.lastModified());
        QCOMPARE(after.size(), before.size());
    }
};

QTEST_MAIN(TestDebugPeers)
#include "test_debugpeers.moc"

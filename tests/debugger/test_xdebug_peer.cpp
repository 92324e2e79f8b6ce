// Drives a short debugging session with the real Xdebug engine of the system's PHP: our command
// texts go out, our reader takes the engine's packets apart, our bindings and the variable tree
// read them, and the results are checked against what the fixture script holds.
#include "debugger/XdebugConnection.h"
#include "debugger/XdebugDispatch.h"
#include "debugger/XdebugPropertyTree.h"
#include "debugger/dbgp/xmlXdebug_breakpoint.h"
#include "debugger/dbgp/xmlXdebug_contextget.h"
#include "debugger/dbgp/xmlXdebug_contextnames.h"
#include "debugger/dbgp/xmlXdebug_eval.h"
#include "debugger/dbgp/xmlXdebug_init.h"
#include "debugger/dbgp/xmlXdebug_response.h"
#include "debugger/dbgp/xmlXdebug_stack.h"
#include "debugger/dbgp/xmlXdebug_stream.h"
#include "debugger/uXdebugRequest.h"
#include "debugger/uXdebugTypes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

namespace {

// Runs one PHP script under Xdebug and walks it in strict order: init, features, breakpoint, run,
// inspection at the break, stop, detach. Packets from the socket collect in a queue that
// nextPacket() drains while it keeps the event loop turning. exchange() sends one command and
// feeds each arriving packet through the dispatcher until its own reply turns up, so commands
// never overlap. Property replies are flattened into text rows and compared whole. The constant
// below bounds each single wait in milliseconds, so a silent engine fails the test instead of
// hanging it.
constexpr int WaitMs = 15000;

// Writes the node before its children, two spaces of indent per level, as name|type|value. An int
// 20 two levels below the root becomes four spaces and $nested["list"][1]|int|20.
void dumpRows(const TPropertyTreeNode *node, int depth, QStringList &out)
{
    out << QString(depth * 2, QLatin1Char(' ')) +
               QStringLiteral("%1|%2|%3").arg(node->Data.Name, node->Data.Type, node->Data.Value);
    for (int i = 0; i < node->ChildCount(); ++i)
        dumpRows(node->Child(i), depth + 1, out);
}

// The property becomes the root of a throwaway tree, so the first row is the property itself and
// its descendants follow. Only the text rows outlive the call.
QStringList dumpProperty(const IXMLPropertyType &property)
{
    TPropertyTree tree;
    QStringList out;
    dumpRows(AddPropertyNode(tree, nullptr, property), 0, out);
    return out;
}

// The engine's side: a PHP run with Xdebug that connects to a listener on a free loopback port.
class Peer
{
public:
    // A failed QVERIFY or QCOMPARE returns from the test early and can leave PHP halted at a
    // break, waiting for commands. Killing it here keeps that process from outliving the test.
    ~Peer()
    {
        if (m_php.state() != QProcess::NotRunning) {
            m_php.kill();
            m_php.waitForFinished(5000);
        }
    }

    bool start(const QString &script)
    {
        // Port 0 lets the system pick a free port. Listening has to come before the PHP start,
        // because the chosen port goes into PHP's arguments.
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return false;
        m_php.setProgram(QStringLiteral("php"));
        m_php.setArguments({QStringLiteral("-dxdebug.mode=debug"),
                            QStringLiteral("-dxdebug.start_with_request=yes"),
                            QStringLiteral("-dxdebug.client_host=127.0.0.1"),
                            QStringLiteral("-dxdebug.client_port=%1").arg(m_server.serverPort()),
                            script});
        // PHP's error output appears in the test's own error stream, which helps when the engine
        // does not connect.
        m_php.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_php.start();
        if (!m_php.waitForStarted(WaitMs) || !m_server.waitForNewConnection(WaitMs))
            return false;
        m_connection = new XdebugConnection(m_server.nextPendingConnection(), &m_server);
        // The handlers only record what happened. They are connected before the first nextPacket()
        // call, which is where the test starts to wait for packets.
        QObject::connect(m_connection, &XdebugConnection::packetReceived,
                         [this](const TXdebugDocument &doc) { m_packets.push_back(doc); });
        QObject::connect(m_connection, &XdebugConnection::failed,
                         [this](const QString &message) { m_failure = message; });
        QObject::connect(m_connection, &XdebugConnection::closed, [this] { m_closed = true; });
        return true;
    }

    // Polls in 5 ms steps until a packet, a failure, a close or the deadline ends the wait.
    // Packets already queued are still handed out after a failure or close; null means the queue
    // is empty and the wait is over.
    TXdebugDocument nextPacket()
    {
        QDeadlineTimer deadline(WaitMs);
        while (m_packets.empty() && m_failure.isEmpty() && !m_closed && !deadline.hasExpired())
            QTest::qWait(5);
        if (m_packets.empty())
            return nullptr;
        TXdebugDocument doc = m_packets.front();
        m_packets.pop_front();
        return doc;
    }

    // Sends the request the way a session does (queue, pop, command text) and hands the reply
    // to it; output that arrives meanwhile is collected.
    TXdebugDocument exchange(std::unique_ptr<TXdebugRequest> request)
    {
        m_queue.Push(std::move(request), false);
        // This pointer is kept because the reply is recognised below by comparing it with the
        // request the dispatcher reports as answered.
        const TXdebugRequestPtr sent = m_queue.Pop();
        if (!m_connection->Send(*sent))
            return nullptr;
        // Each packet gets a new deadline, so the limit applies to silence between packets and not
        // to the whole exchange.
        while (TXdebugDocument doc = nextPacket()) {
            const TXdebugDispatch d = XdebugDispatchPacket(m_queue, doc);
            if (d.IsStdout)
                m_output += d.Output;
            if (d.Answered == sent) {
                // Stored only for the packet that answers the request, so after a successful
                // exchange it describes the document returned. After a failed one it still holds
                // the previous result.
                m_lastDispatch = d;
                return doc;
            }
        }
        return nullptr;
    }

    QProcess m_php;
    QTcpServer m_server;
    // Null until start() has succeeded, and exchange() uses it unchecked.
    XdebugConnection *m_connection = nullptr;
    TXdebugRequestQueue m_queue;
    std::deque<TXdebugDocument> m_packets;
    QString m_failure;
    bool m_closed = false;
    QString m_output;
    TXdebugDispatch m_lastDispatch;
};

// Options come as a flat list of name and value pairs: {"t", "line", "n", "12"} adds t=line and
// n=12. A last name without a value is dropped.
std::unique_ptr<TXdebugRequest> request(const QString &command, const QStringList &options = {})
{
    auto r = std::make_unique<TXdebugRequest>(command);
    for (int i = 0; i + 1 < options.size(); i += 2)
        r->AddOption(options[i], options[i + 1]);
    return r;
}

} // namespace

class TestXdebugPeer : public QObject
{
    Q_OBJECT

private slots:
    void session()
    {
        // The script sits in a folder whose name needs encoding in a file URI.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("dbg my_dir ü"));
        QVERIFY(QDir().mkpath(folder));
        const QString script = folder + QStringLiteral("/session.php");
        QVERIFY(QFile::copy(TARVELO_TEST_DATA "/session.php", script));
        QFile source(script);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = source.readAll().split('\n');
        int breakLine = 0;
        while (breakLine < lines.size() && !lines[breakLine].contains("// BREAK"))
            ++breakLine;
        ++breakLine;
        QVERIFY(breakLine <= lines.size());

        // Declared after the temporary folder and therefore destroyed first: PHP is gone before
        // its script is deleted.
        Peer peer;
        QVERIFY2(peer.start(script), "php with Xdebug did not connect");

        // The engine sends init unasked when it connects, so it is read directly and not through
        // exchange().
        const TXdebugDocument initDoc = peer.nextPacket();
        QVERIFY(initDoc);
        const TXMLInitType init = GetInit(initDoc);
        QVERIFY(!init.IsNull());
        QCOMPARE(FileUriToPath(init.Fileuri()), script);
        QCOMPARE(init.Language(), QStringLiteral("PHP"));
        QVERIFY(init.Engine().Version().startsWith(QLatin1String("3.")));

        // These limits must be in force before any property is read. Depth 8 lets one reply carry
        // the deepest row checked below, which lies three levels under $nested.
        for (const auto &[name, value] : {std::pair{"max_depth", "8"},
                                          {"max_children", "256"},
                                          {"max_data", "4096"},
                                          {"show_hidden", "1"}}) {
            const auto reply = GetResponse(peer.exchange(
                request("feature_set", {"n", QString::fromLatin1(name), "v", value})));
            QCOMPARE(reply.Command(), QStringLiteral("feature_set"));
            QCOMPARE(reply.Attribute("success"), QStringLiteral("1"));
        }
        // Asks the engine to copy the script's output to us; the check of m_output after the run
        // depends on it.
        QVERIFY(peer.exchange(request("stdout", {"c", "1"})));

        // The breakpoint goes by our file URI of the script; its reply is bound in the handler.
        qint64 engineId = 0;
        auto set = request("breakpoint_set", {"t", "line", "f", PathToFileUri(script), "n",
                                              QString::number(breakLine)});
        // Read now because the request is moved away before the reply can be compared.
        const int setId = set->TransactionId();
        set->SetReplyHandler([&](TXdebugRequest &, const TXdebugDocument &doc) {
            const TXMLResponseBreakpointType reply = GetResponseBreakpoint(doc);
            // A failed comparison leaves only this handler. engineId then stays 0, and the check
            // after the exchange stops the test.
            QCOMPARE(reply.Transaction_id(), setId);
            engineId = reply.Id();
        });
        QVERIFY(peer.exchange(std::move(set)));
        QVERIFY(engineId > 0);

        // The reply to run arrives only when the script halts, so output printed before that is
        // collected during this exchange.
        const TXMLResponseType brk = GetResponse(peer.exchange(request("run")));
        QCOMPARE(brk.State(), std::optional(TXdebugSessionState::Break));
        QVERIFY(brk.HasMessage());
        QCOMPARE(FileUriToPath(brk.Message().Filename()), script);
        QCOMPARE(brk.Message().Lineno(), breakLine);
        QCOMPARE(brk.Message().Exception(), QString());
        QCOMPARE(peer.m_output, QStringLiteral("before the break\n"));
        // The session's reading of the same reply.
        QCOMPARE(peer.m_lastDispatch.State, std::optional(TXdebugSessionState::Break));
        QVERIFY(peer.m_lastDispatch.HasBreakPlace);
        QCOMPARE(FileUriToPath(peer.m_lastDispatch.BreakFilename), script);
        QCOMPARE(peer.m_lastDispatch.BreakLineno, breakLine);

        const IXMLResponseStackType stack = GetStackResponse(peer.exchange(request("stack_get")));
        // Frame 0 is the innermost call: show() holds the breakpoint and was called from the
        // script's top level.
        QCOMPARE(stack.Count(), 2);
        QCOMPARE(stack.Stack(0).Where(), QStringLiteral("show"));
        QCOMPARE(stack.Stack(0).Lineno(), breakLine);
        QCOMPARE(FileUriToPath(stack.Stack(0).Filename()), script);
        QCOMPARE(stack.Stack(1).Where(), QStringLiteral("{main}"));
        QCOMPARE(stack.Stack(1).Level(), 1);

        const auto names = GetContextNamesResponse(peer.exchange(request("context_names")));
        QVERIFY(names.Count() >= 1);
        QCOMPARE(names.Context(0).Name(), QStringLiteral("Locals"));

        const auto locals = GetContextResponse(
            peer.exchange(request("context_get", {"c", QString::number(names.Context(0).Id())})));
        QCOMPARE(locals.Context(), names.Context(0).Id());
        QStringList top;
        for (const IXMLPropertyType &p : locals.Properties())
            top << dumpProperty(p).first();
        // Sorted so that the check does not depend on the order in which the engine lists the
        // variables.
        top.sort();
        // $count is listed although it has no value yet at the break; such a variable has its own
        // type and an empty value.
        QCOMPARE(top,
                 (QStringList{"$count|uninitialized|", QStringLiteral("$greeting|string|héllo"),
                              "$nested|array|", "$obj|class Point|"}));

        const auto nested =
            GetEvalResponse(peer.exchange(request("property_get", {"n", "$nested"})));
        QCOMPARE(nested.Error().Code(), 0);
        // Arrays and null show an empty value, and true shows as 1. Names are full expressions
        // that lead from the variable to the element.
        QCOMPARE(dumpProperty(nested.Property()),
                 (QStringList{
                     "$nested|array|",
                     "  $nested[\"one\"]|int|1",
                     "  $nested[\"list\"]|array|",
                     "    $nested[\"list\"][0]|int|10",
                     "    $nested[\"list\"][1]|int|20",
                     "    $nested[\"list\"][2]|array|",
                     "      $nested[\"list\"][2][\"deep\"]|string|x y",
                     "  $nested[\"pi\"]|float|3.5",
                     "  $nested[\"none\"]|null|",
                     "  $nested[\"yes\"]|bool|1",
                 }));

        const auto obj = GetEvalResponse(peer.exchange(request("property_get", {"n", "$obj"})));
        QCOMPARE(dumpProperty(obj.Property()), (QStringList{
                                                   "$obj|class Point|",
                                                   "  $obj->x|int|1",
                                                   QStringLiteral("  $obj->label|string|ü"),
                                                   "  $obj->tags|array|",
                                                   "    $obj->tags[0]|string|a",
                                                   "    $obj->tags[1]|string|b",
                                                   "  $obj->next|null|",
                                               }));

        // The break comes before its line runs. Evaluated code travels as base64 of its UTF-8.
        auto eval = request("eval");
        eval->SetData(QStringLiteral("$greeting . ' wörld ' . count($nested)"));
        const auto evaluated = GetEvalResponse(peer.exchange(std::move(eval)));
        QCOMPARE(evaluated.Error().Code(), 0);
        // An evaluated result has no name, so the row starts with the separator. The 5 is the
        // number of top-level entries in $nested: one, list, pi, none and yes.
        QCOMPARE(dumpProperty(evaluated.Property()),
                 QStringList{QStringLiteral("|string|héllo wörld 5")});

        auto broken = request("eval");
        // An unfinished expression that PHP cannot parse. The engine answers with an error and no
        // property, which dumps as a single row with three empty columns.
        broken->SetData(QStringLiteral("$greeting->"));
        const auto failed = GetEvalResponse(peer.exchange(std::move(broken)));
        QVERIFY(failed.Error().Code() != 0);
        QCOMPARE(dumpProperty(failed.Property()), QStringList{"||"});

        const TXMLResponseType stopped = GetResponse(peer.exchange(request("stop")));
        QCOMPARE(stopped.State(), std::optional(TXdebugSessionState::Stopped));
        QVERIFY(peer.m_failure.isEmpty());
        // As a session ends: detach with a fresh id, then close; the script ends.
        peer.m_connection->SendText(BuildCommandLine(TXdebugRequest("detach")));
        // Qt writes pending data before it closes the socket, so the detach command still goes
        // out.
        peer.m_connection->Socket()->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(peer.m_php.state(), QProcess::NotRunning, WaitMs);
        // Tells an ordinary end from a crash; the script's exit code is not checked.
        QCOMPARE(peer.m_php.exitStatus(), QProcess::NormalExit);
    }
};

// Sockets and timers need an event loop but no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestXdebugPeer)
#include "test_xdebug_peer.moc"

// Times the event log taking the engine's error replies while it is shown, beside Xdebug's own
// time to answer as many erroneous commands.
//
// Ours: the main window with the event log shown serves a scripted engine that sends error
// replies, each a line in the log; timed from the first byte sent to the last line logged, with
// the log empty and again once it holds many lines. The peer: the real Xdebug answering as many
// property_get commands for variables that do not exist, timed at our socket from the first
// command sent to the last reply read.
// usage: debug_event_log [replies] [lines before]
#include "BenchPeers.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "debugger/XdebugPacketReader.h"
#include "debugger/uXdebugRequest.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uMainFormDebugHandlers.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QByteArray Ns = "xmlns=\"urn:debugger_protocol_v1\"";

QByteArray packet(const QByteArray &xml)
{
    return QByteArray::number(xml.size()) + '\0' + xml + '\0';
}

bool waitUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Milliseconds from sending `replies` error replies to the last of them logged; -1 on failure.
double oursMs(TMainForm &form, QTcpSocket &engine, int replies, int round)
{
    TfrmXdebugEventLog *log = TMainAssembly::DebugCommands(form)->frmXdebugEventLog();
    QByteArray stream;
    for (int i = 0; i < replies; ++i)
        stream += packet("<response " + Ns +
                         " command=\"property_get\" transaction_id=\"99999999\"><error "
                         "code=\"300\"><message>r" +
                         QByteArray::number(round) + "e" + QByteArray::number(i) +
                         "</message></error></response>");
    const QString last = QStringLiteral("r%1e%2").arg(round).arg(replies - 1);
    QElapsedTimer t;
    t.start();
    engine.write(stream);
    const bool done = waitUntil([&] { return log->NewestLine().endsWith(last); }, 1200000);
    return done ? t.nsecsElapsed() / 1e6 : -1;
}

// Milliseconds Xdebug takes to answer `replies` property_get commands of unknown variables.
double peerMs(int replies)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("e.php");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write("<?php\n$a = 1;\necho $a;\n");
    file.close();
    QTcpServer server;
    QProcess php;
    QTcpSocket *socket = startXdebugPeer(script, server, php);
    if (!socket)
        return -1;
    XdebugPacketReader reader;
    const auto next = [&] {
        for (;;) {
            const auto result = reader.Read();
            if (result.kind == XdebugPacketReader::Result::Packet)
                return true;
            if (result.kind != XdebugPacketReader::Result::NeedMore ||
                !socket->waitForReadyRead(15000))
                return false;
            reader.Append(socket->readAll());
        }
    };
    if (!next())
        return -1;
    QByteArray commands;
    for (int i = 0; i < replies; ++i) {
        TXdebugRequest request(QStringLiteral("property_get"));
        request.AddOption(QStringLiteral("n"), QStringLiteral("$nosuch%1").arg(i));
        commands += BuildCommandLine(request);
    }
    QElapsedTimer t;
    t.start();
    socket->write(commands);
    int read = 0;
    while (read < replies && next())
        ++read;
    const double ms = t.nsecsElapsed() / 1e6;
    socket->write(BuildCommandLine(TXdebugRequest(QStringLiteral("stop"))));
    socket->flush();
    if (!php.waitForFinished(5000))
        php.kill();
    php.waitForFinished(5000);
    return read == replies ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const int replies = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const int before = argc > 2 ? std::max(0, atoi(argv[2])) : 40000;

    TMainForm form;
    TMainAssembly::CreateProgramForms(form);
    TMainAssembly::Host(form).Workbench.Settings().SetValue("chkxDebugShowOutput.Checked", false);
    form.show();
    TfrmXdebugEventLog *log = TMainAssembly::DebugCommands(form)->frmXdebugEventLog();
    log->show();
    log->EventLogList();
    TWebXdebugServer *server = TMainAssembly::DebugCommands(form)->WebXdebugServer();
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    server->SetListenPort(port);
    server->Start();
    if (!waitUntil([server] { return server->Listening(); }, 15000)) {
        std::fprintf(stderr, "the listener did not start\n");
        return 1;
    }
    QTcpSocket engine;
    engine.connectToHost(QHostAddress::LocalHost, port);
    engine.waitForConnected(15000);
    engine.write(packet("<init " + Ns + " fileuri=\"file:///tmp/e.php\" idekey=\"bench\"/>"));
    if (!waitUntil([&] { return TMainAssembly::DebugCommands(form)->SessionCount() == 1; },
                   15000)) {
        std::fprintf(stderr, "no session\n");
        return 1;
    }
    // Whatever the program sends is read away: it is not answered.
    QObject::connect(&engine, &QTcpSocket::readyRead, &engine, [&engine] { engine.readAll(); });

    const double empty = oursMs(form, engine, replies, 0);
    int round = 1;
    for (int filled = replies; filled < before; filled += replies)
        oursMs(form, engine, replies, round++);
    const double full = oursMs(form, engine, replies, round);
    const double peer = peerMs(replies);

    std::printf("%d error replies with the event log shown, ms\n", replies);
    std::printf("  Xdebug answering (peer, at our socket)   %10.1f\n", peer);
    std::printf("  ours, log empty                          %10.1f  (%.1f us a line)\n", empty,
                empty * 1000 / replies);
    std::printf("  ours, log holding %6d lines           %10.1f  (%.1f us a line)\n", before, full,
                full * 1000 / replies);
    return 0;
}

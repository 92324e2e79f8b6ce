// The window's longest wait while many silent debugger peers come and go, and the memory they
// leave behind.
//
// Ours: the main window listening on a free port while a peer program (python3) opens N
// connections, each sending an init packet and then nothing, and later closes them all. A 5 ms
// timer on the main thread measures the largest gap between two of its ticks while they connect
// and while they close; the process's resident memory is read before, at the peak and once they
// are gone. Beside it the same meter on an idle event loop for as long, as the floor of what the
// machine gives.
//
// usage: debug_silent_peers [peers=700]
#include "../tests/ProcessMemory.h"
#include "WindowGap.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Connects N sockets to the port, each sending an init packet, says "open" once all are
// connected, then closes them all on a line of standard input and says "closed".
const char *PeerScript = R"(
import socket, sys
port, n = int(sys.argv[1]), int(sys.argv[2])
body = (b'<init xmlns="urn:debugger_protocol_v1" fileuri="file:///tmp/silent.php" '
        b'language="PHP" protocol_version="1.0" idekey="silent"/>')
packet = str(len(body)).encode() + b'\0' + body + b'\0'
peers = []
for i in range(n):
    s = socket.create_connection(('127.0.0.1', port))
    s.sendall(packet)
    peers.append(s)
print('open', flush=True)
sys.stdin.readline()
for s in peers:
    s.close()
print('closed', flush=True)
sys.stdin.readline()
)";

bool runUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void idle(int ms)
{
    runUntil([] { return false; }, ms);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const int peers = argc > 1 ? std::max(1, atoi(argv[1])) : 700;

    TMainForm form;
    TMainAssembly::CreateProgramForms(form);
    form.show();
    TMainFormDebugCommands *debug = TMainAssembly::DebugCommands(form);
    const quint16 port = freePort();
    debug->WebXdebugServer()->SetListenPort(port);
    debug->WebXdebugServer()->Start();
    if (!runUntil([debug] { return debug->WebXdebugServer()->Listening(); }, 10000)) {
        std::fprintf(stderr, "the listener did not start\n");
        return 1;
    }

    const auto round = [&](int n, TGap *connecting, TGap *closing, qint64 *peakKb) {
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(PeerScript),
                                               QString::number(port), QString::number(n)});
        QByteArray said;
        const auto saw = [&](const char *word) {
            said += peer.readAllStandardOutput();
            return said.contains(word);
        };
        TGap c = measure([&] {
            runUntil([&] { return saw("open"); }, 120000);
            // Until every init has been read: the window has seen them all.
            idle(500);
        });
        if (peakKb)
            *peakKb = statusKb("VmRSS");
        peer.write("\n");
        TGap d = measure([&] {
            runUntil([&] { return saw("closed") && debug->SessionCount() == 0; }, 120000);
            idle(500);
        });
        peer.write("\n");
        peer.waitForFinished(10000);
        if (connecting)
            *connecting = c;
        if (closing)
            *closing = d;
    };

    // A first round warms what any session makes once (the windows, the menu).
    round(50, nullptr, nullptr, nullptr);
    idle(6000);
    const qint64 beforeKb = statusKb("VmRSS");
    TGap connecting, closing;
    qint64 peakKb = 0;
    round(peers, &connecting, &closing, &peakKb);
    // Sockets closing linger at most 5 s; the memory goes back a second later.
    idle(8000);
    const qint64 afterKb = statusKb("VmRSS");
    const TGap floor = measure([&] { idle(int(connecting.TotalMs)); });

    std::printf("%-44s %12s %12s %12s\n", "silent debugger peers", "longest gap", "total",
                "idle floor");
    std::printf("%-44s %9.1f ms %9.1f ms %9.1f ms\n",
                qPrintable(QStringLiteral("%1 connect, each sends init").arg(peers)),
                connecting.LongestMs, connecting.TotalMs, floor.LongestMs);
    std::printf("%-44s %9.1f ms %9.1f ms\n", qPrintable(QStringLiteral("%1 close").arg(peers)),
                closing.LongestMs, closing.TotalMs);
    std::printf("%-44s %9lld kB before, %lld kB with them, %lld kB after (%+.1f %%)\n",
                "resident memory", beforeKb, peakKb, afterKb,
                100.0 * double(afterKb - beforeKb) / double(beforeKb));
    return 0;
}

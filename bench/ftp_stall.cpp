// How long the window waits while an FTP server stalls.
//
// The FTP browser against the test's own server (tests/workspace/data/ftpserver.py) in its
// misbehaving variants: a connect to a server that never sends its greeting, a download the server
// stops sending part-way, and a listing it stops part-way. Each command ends by the client's
// time-out (3 s here). Meanwhile a 5 ms timer on the main thread measures the largest gap between
// two of its ticks: how long the window could not paint or take a click. Beside it the same
// meter on an idle event loop for the same time, as the floor of what the machine gives.
//
// usage: ftp_stall [timeout-ms=3000]
#include "FtpBench.h"
#include "workspace/ftp/FtpConnection.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void print(const char *what, const TGap &ours, const TGap &floor)
{
    std::printf("%-44s %10.1f ms %10.1f ms %10.1f ms\n", what, ours.LongestMs, ours.TotalMs,
                floor.LongestMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int timeoutMs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 3000;

    QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("partial")));
    for (int i = 0; i < 20; ++i) {
        QFile file(root.filePath(QStringLiteral("partial/file%1.txt").arg(i)));
        file.open(QIODevice::WriteOnly);
    }
    QFile big(root.filePath(QStringLiteral("big.bin")));
    big.open(QIODevice::WriteOnly);
    big.write(QByteArray(1024 * 1024, 'b'));
    big.close();
    TFtpBenchServer stalling(root.path(),
                             {QStringLiteral("--stall-retr"), QStringLiteral("65536"),
                              QStringLiteral("--partial-list"), QStringLiteral("100")});
    TFtpBenchServer silent(root.path(), {QStringLiteral("--stall-greeting")});
    if (!stalling.Port || !silent.Port) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }

    const std::shared_ptr<TFtpConnection> client = FtpBenchClient(0);
    client->ConnectTimeoutMs = timeoutMs;
    client->ReplyTimeoutMs = timeoutMs;
    client->StallTimeoutMs = timeoutMs;
    TBTVisualFTP view;
    view.SetFtp(client);
    view.SetFtpClientPrivileges(cpAllowDownload);
    view.Loaded();
    view.show();
    QTemporaryDir local;

    const QByteArray title =
        "stalled server (client time-out " + QByteArray::number(timeoutMs) + " ms)";
    std::printf("%-44s %13s %13s %13s\n", title.constData(), "longest wait", "command",
                "idle loop");
    // Every command ends by the time-out; one the browser never ends fails the bench.
    bool ended = true;
    client->Port = silent.Port;
    print("connect, no greeting",
          measure([&] { ended = finish(view, [&] { view.Connect(); }) && ended; }),
          measure([&] { idle(timeoutMs); }));
    client->Port = stalling.Port;
    if (!finish(view, [&] { view.Connect(); }) || !view.Connected()) {
        std::fprintf(stderr, "could not connect to the test server\n");
        return 1;
    }
    const QString target = local.filePath(QStringLiteral("big.bin"));
    const auto download = [&] {
        view.RunCommand(
            TBTVisualFTP::TState::Transferring,
            [client, target] { client->Download(QStringLiteral("big.bin"), target); }, nullptr);
    };
    print("download stalled after 64 KB", measure([&] { ended = finish(view, download) && ended; }),
          measure([&] { idle(timeoutMs); }));
    // The stalled download lost the session: connect again before the listing.
    view.Disconnect();
    ended = finish(view, [&] { view.Connect(); }) && ended;
    const auto enterPartial = [&] { view.ChangeDirectory(QStringLiteral("partial")); };
    print("listing stalled after 100 bytes",
          measure([&] { ended = finish(view, enterPartial) && ended; }),
          measure([&] { idle(timeoutMs); }));
    view.Disconnect();
    return ended ? 0 : 1;
}

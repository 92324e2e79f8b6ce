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
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/ui/VisualFTP.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// A test server in one of its variants; Port 0 when it did not start.
struct TServer
{
    TServer(const QString &root, const QStringList &options)
    {
        // Debian's python has the FTP library the server needs.
        Process.start(
            QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStringLiteral("python3"),
            QStringList{QStringLiteral(FTP_TEST_SERVER), QStringLiteral("--root"), root} + options);
        QByteArray line;
        for (int i = 0; i < 200 && !line.endsWith('\n'); ++i) {
            Process.waitForReadyRead(100);
            line += Process.readLine();
        }
        if (line.startsWith("PORT "))
            Port = line.mid(5).trimmed().toInt();
    }
    ~TServer()
    {
        Process.kill();
        Process.waitForFinished(5000);
    }
    QProcess Process;
    int Port = 0;
};

// Runs the command and gives the largest gap between two ticks of a 5 ms timer meanwhile (or
// from the start to the first tick), in milliseconds, and the command's own time.
struct TGap
{
    double LongestMs = 0;
    double TotalMs = 0;
};

TGap measure(const std::function<void()> &command)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    command();
    const qint64 end = clock.nsecsElapsed();
    longest = qMax(longest, end - last);
    tick.stop();
    return {double(longest) / 1e6, double(end) / 1e6};
}

// Starts a command of the browser and lets the event loop run until the browser is idle again.
void finish(TBTVisualFTP &view, const std::function<void()> &start)
{
    start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!view.Busy() && view.State() == TBTVisualFTP::TState::Idle)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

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
    TServer stalling(root.path(), {QStringLiteral("--stall-retr"), QStringLiteral("65536"),
                                   QStringLiteral("--partial-list"), QStringLiteral("100")});
    TServer silent(root.path(), {QStringLiteral("--stall-greeting")});
    if (!stalling.Port || !silent.Port) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }

    auto client = std::make_shared<TFtpConnection>();
    client->Host = QStringLiteral("127.0.0.1");
    client->Username = QStringLiteral("tester");
    client->Password = QStringLiteral("secret");
    client->ConnectTimeoutMs = timeoutMs;
    client->ReplyTimeoutMs = timeoutMs;
    client->StallTimeoutMs = timeoutMs;
    TBTVisualFTP view;
    view.SetFtp(client);
    view.FtpClientPrivileges = cpAllowDownload;
    view.Loaded();
    view.show();
    QTemporaryDir local;

    const QByteArray title =
        "stalled server (client time-out " + QByteArray::number(timeoutMs) + " ms)";
    std::printf("%-44s %13s %13s %13s\n", title.constData(), "longest wait", "command",
                "idle loop");
    client->Port = silent.Port;
    print("connect, no greeting", measure([&] { finish(view, [&] { view.Connect(); }); }),
          measure([&] { idle(timeoutMs); }));
    client->Port = stalling.Port;
    finish(view, [&] { view.Connect(); });
    if (!view.Connected()) {
        std::fprintf(stderr, "could not connect to the test server\n");
        return 1;
    }
    const QString target = local.filePath(QStringLiteral("big.bin"));
    print("download stalled after 64 KB", measure([&] {
              finish(view, [&] {
                  view.RunCommand(
                      TBTVisualFTP::TState::Transferring,
                      [client, target] { client->Download(QStringLiteral("big.bin"), target); },
                      nullptr);
              });
          }),
          measure([&] { idle(timeoutMs); }));
    // The stalled download lost the session: connect again before the listing.
    view.Disconnect();
    finish(view, [&] { view.Connect(); });
    print("listing stalled after 100 bytes",
          measure([&] { finish(view, [&] { view.ChangeDirectory(QStringLiteral("partial")); }); }),
          measure([&] { idle(timeoutMs); }));
    view.Disconnect();
    return 0;
}

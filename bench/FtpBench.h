#pragma once

// What the FTP benches share: the tests' own FTP server (tests/workspace/data/ftpserver.py, its
// path in FTP_TEST_SERVER), the meter of the main thread's longest wait while a command runs, and
// the loop that lets the browser finish a command.

#include "WindowGap.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/ui/VisualFTP.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

// A test server with these options; Port 0 when it did not start.
struct TFtpBenchServer
{
    TFtpBenchServer(const QString &root, const QStringList &options)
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
    ~TFtpBenchServer()
    {
        Process.kill();
        Process.waitForFinished(5000);
    }
    QProcess Process;
    int Port = 0;
};

// A client for the test server's account, on this computer.
inline std::shared_ptr<TFtpConnection> FtpBenchClient(int port)
{
    auto client = std::make_shared<TFtpConnection>();
    client->Host = QStringLiteral("127.0.0.1");
    client->Port = port;
    client->Username = QStringLiteral("tester");
    client->Password = QStringLiteral("secret");
    return client;
}

// How long a bench lets one command of the browser run before it gives up.
constexpr int FtpBenchLimitMs = 15 * 60 * 1000;

// Starts a command of the browser and lets the event loop run until the browser is idle again;
// false, after saying so on stderr, when it is still busy after limitMs.
inline bool finish(TBTVisualFTP &view, const std::function<void()> &start,
                   int limitMs = FtpBenchLimitMs)
{
    start();
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool idle = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        idle = !view.Busy() && view.State() == TBTVisualFTP::TState::Idle;
        if (idle || clock.elapsed() > limitMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    if (!idle)
        std::fprintf(stderr, "the FTP browser was still busy after %d s; given up\n",
                     limitMs / 1000);
    return idle;
}

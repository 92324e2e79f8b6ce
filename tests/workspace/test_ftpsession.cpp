#include "../shell/TestFiles.h"
#include "FtpTestServer.h"

#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpListRows.h"
#include "workspace/ftp/FtpSessionController.h"
#include "workspace/ftp/FtpSimpleLogger.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using TState = TFtpSessionController::TState;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    writeAll(path, bytes);
}

// A session controller for a loopback server, recording what it logs, what it would show the
// user and the names of each listing it hands over.
struct TSession
{
    explicit TSession(int port)
    {
        Client->Host = QStringLiteral("127.0.0.1");
        Client->Port = port;
        Client->Username = QStringLiteral("tester");
        Client->Password = QStringLiteral("secret");
        Client->ReplyTimeoutMs = 10000;
        Client->StallTimeoutMs = 10000;
        Session.SetFtp(Client);
        Session.SetRemoteDir(QStringLiteral("/www"));
        QObject::connect(Session.Logger(), &TLogger::lineLogged,
                         [this](TLogLevel, const QString &line) { Log.append(line); });
        QObject::connect(&Session, &TFtpSessionController::errorShown,
                         [this](const QString &text) { Shown.append(text); });
        QObject::connect(&Session, &TFtpSessionController::rowsArrived, [this] {
            Names.clear();
            for (const TExtraFileData &entry : Session.TakeRows().Entries)
                Names.append(entry.FileName);
        });
    }
    bool idle()
    {
        return QTest::qWaitFor(
            [this] { return Session.State() == TState::Idle && !Session.Busy(); }, 30000);
    }
    int count(const QString &line) const { return int(Log.count(line)); }

    std::shared_ptr<TFtpConnection> Client = std::make_shared<TFtpConnection>();
    TFtpSessionController Session;
    QStringList Log;
    QStringList Shown;
    QStringList Names;
};

const QString kConnecting = QStringLiteral("Connecting to 127.0.0.1 as tester");

} // namespace

class TestFtpSession : public QObject
{
    Q_OBJECT

private slots:
    // Connect lists the start folder; a folder is entered and left; a command asked for while
    // another runs is refused with the reason and the running one goes on.
    void connectAndList()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/a.php"), "<?php");
        QDir(root.path()).mkpath("www/docs");
        writeFile(root.filePath("www/docs/b.txt"), "b");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QSignalSpy busy(&s.Session, &TFtpSessionController::busyChanged);
        QSignalSpy connected(&s.Session, &TFtpSessionController::sessionConnected);

        QVERIFY(s.Session.Connect());
        QCOMPARE(s.Session.State(), TState::Connecting);
        QVERIFY(s.Session.Busy());
        QVERIFY(!s.Session.Connect());
        QCOMPARE(s.Shown,
                 QStringList({"Another FTP command is still running; try again when it ends"}));
        QVERIFY(s.idle());
        QVERIFY(s.Session.Connected());
        QCOMPARE(connected.count(), 1);
        QCOMPARE(s.Session.ShownDir(), QString("/www"));
        QCOMPARE(s.Names, QStringList({"..", "docs", "a.php"}));
        const QStringList expected = {kConnecting, "User tester connected to 127.0.0.1",
                                      "Transferring data for /www",
                                      "Transfer completed (5 bytes in 1 files and 1 directories)"};
        for (const QString &line : expected)
            QVERIFY2(s.Log.contains(line), qPrintable(s.Log.join('\n')));
        QVERIFY(s.Log.indexOf(expected.first()) < s.Log.indexOf(expected.last()));
        QCOMPARE(busy.first().first().toBool(), true);
        QCOMPARE(busy.last().first().toBool(), false);

        s.Session.ChangeDirectory("docs");
        QVERIFY(s.idle());
        QCOMPARE(s.Session.ShownDir(), QString("/www/docs"));
        QCOMPARE(s.Names, QStringList({"..", "b.txt"}));
        s.Session.GoBack();
        QVERIFY(s.idle());
        QCOMPARE(s.Session.ShownDir(), QString("/www"));
        QCOMPARE(s.Shown.size(), 1);

        QSignalSpy disconnected(&s.Session, &TFtpSessionController::sessionDisconnected);
        s.Session.Disconnect();
        QVERIFY(!s.Session.Connected());
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(s.Log.contains("User tester disconnected from 127.0.0.1"));
    }

    // A file goes up and the listing that follows shows it; it comes down again byte for byte;
    // one that cannot be read is told once, in the log and to the user.
    void transfers()
    {
        QTemporaryDir root, local;
        QDir(root.path()).mkpath("www");
        const QByteArray bytes = QByteArray("<?php echo 1;\n").repeated(5000);
        writeFile(local.filePath("up.php"), bytes);
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Session.Connect());
        QVERIFY(s.idle());

        s.Session.UploadFiles({local.filePath("up.php")});
        QCOMPARE(s.Session.State(), TState::Transferring);
        QVERIFY(s.idle());
        QCOMPARE(readAll(root.filePath("www/up.php")), bytes);
        QCOMPARE(s.Names, QStringList({"..", "up.php"}));
        QVERIFY(s.Shown.isEmpty());

        const QString copy = local.filePath("down/copy.php");
        QDir(local.path()).mkpath("down");
        s.Session.DownloadFile("up.php", bytes.size(), copy);
        QVERIFY(s.idle());
        QCOMPARE(readAll(copy), bytes);
        QVERIFY(s.Log.contains(
            QString("File download complete for \"up.php\" (%1 bytes)").arg(bytes.size())));
        QCOMPARE(s.Session.DownloadFolder(), local.filePath("down"));

        s.Session.DownloadFile("gone.php", 1, local.filePath("gone.php"));
        QVERIFY(s.idle());
        QCOMPARE(s.Shown.size(), 1);
        QVERIFY2(s.Shown.first().contains("gone.php"), qPrintable(s.Shown.first()));
        QVERIFY(s.Session.Connected());
    }

    // A session the server closed is connected again quietly at the next keep-alive, back in the
    // folder shown; once the server is gone, the one reconnect fails and only the log says why.
    void reconnectAfterDrop()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/docs/a.php"), "<?php");
        auto server = std::make_unique<TFtpTestServer>(root.path());
        QVERIFY2(server->Port, qPrintable(server->Error));
        TSession s(server->Port);
        QVERIFY(s.Session.Connect());
        QVERIFY(s.idle());
        s.Session.ChangeDirectory("docs");
        QVERIFY(s.idle());

        TFtpConnection other;
        other.Host = "127.0.0.1";
        other.Port = server->Port;
        other.Username = "tester";
        other.Password = "secret";
        QVERIFY(other.Connect(QString()));
        QVERIFY(other.Quote("XKCK"));
        other.Disconnect();
        s.Session.KeepAlive();
        QTRY_COMPARE_WITH_TIMEOUT(s.count(kConnecting), 2, 30000);
        QVERIFY(s.idle());
        QVERIFY(s.Session.Connected());
        QCOMPARE(s.Session.ShownDir(), QString("/www/docs"));
        QCOMPARE(s.Names, QStringList({"..", "a.php"}));

        QSignalSpy disconnected(&s.Session, &TFtpSessionController::sessionDisconnected);
        server.reset();
        s.Session.KeepAlive();
        QTRY_VERIFY_WITH_TIMEOUT(
            !s.Log.filter(QRegularExpression("^Connection to 127.0.0.1 lost: .+")).isEmpty(),
            30000);
        QVERIFY(s.idle());
        QVERIFY(!s.Session.Connected());
        QCOMPARE(s.count(kConnecting), 3);
        QVERIFY(disconnected.count() >= 1);
        QVERIFY2(s.Shown.isEmpty(), qPrintable(s.Shown.join('\n')));
    }

    // The keep-alive sends a NOOP only while the session is idle; a command asked for during it
    // waits for it and then runs. The timer ticks every 25 seconds while it is on.
    void keepAlive()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/a.php"), "<?php");
        TFtpTestServer server(root.path(), {"--record", "NOOP", "--stall-reply", "NOOP=1"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Session.Connect());
        QVERIFY(s.idle());

        s.Session.KeepAlive();
        QCOMPARE(s.Session.State(), TState::KeepingAlive);
        QVERIFY(!s.Session.Busy());
        s.Names.clear();
        s.Session.Refresh();
        QVERIFY(s.Shown.isEmpty());
        QVERIFY(s.idle());
        QCOMPARE(s.Names, QStringList({"..", "a.php"}));
        QTRY_VERIFY(server.Output().contains("RECEIVED b'NOOP"));
        QCOMPARE(s.count(kConnecting), 1);

        // Nothing while a command runs.
        s.Session.Refresh();
        s.Session.KeepAlive();
        QCOMPARE(s.Session.State(), TState::Listing);
        QVERIFY(s.idle());
        QCOMPARE(server.Output().count("RECEIVED b'NOOP"), 1);

        QVERIFY(!s.Session.KeepAliveActive());
        s.Session.StartKeepAlive();
        QVERIFY(s.Session.KeepAliveActive());
        QCOMPARE(s.Session.KeepAliveInterval(), 25000);
        s.Session.StopKeepAlive();
        QVERIFY(!s.Session.KeepAliveActive());
    }

    // Abort ends a stalled download at once: the one failure is logged, not put to the user, and
    // the session it left unusable is connected again quietly. Disconnect drops what the
    // running command would still report.
    void abort()
    {
        QTemporaryDir root, local;
        writeFile(root.filePath("www/big.bin"), QByteArray(256 * 1024, 'x'));
        TFtpTestServer server(root.path(), {"--stall-retr", "65536", "--stall-reply", "LIST=2@3"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Session.Connect());
        QVERIFY(s.idle());

        s.Session.DownloadFile("big.bin", 256 * 1024, local.filePath("big.bin"));
        QTRY_VERIFY_WITH_TIMEOUT(s.Session.FileProgress().Position() >= 65536, 20000);
        s.Client->AbortTransfer();
        QTRY_COMPARE_WITH_TIMEOUT(s.count(kConnecting), 2, 20000);
        QVERIFY(s.idle());
        QVERIFY(s.Session.Connected());
        QVERIFY2(s.Shown.isEmpty(), qPrintable(s.Shown.join('\n')));
        QVERIFY(!s.Log.filter("big.bin").isEmpty());
        QVERIFY(!QFile::exists(local.filePath("big.bin")));

        // The third listing answers late: a disconnect meanwhile shows nothing of it.
        s.Names.clear();
        QSignalSpy rows(&s.Session, &TFtpSessionController::rowsArrived);
        s.Session.Refresh();
        QCOMPARE(s.Session.State(), TState::Listing);
        s.Session.Disconnect();
        QCOMPARE(s.Session.State(), TState::Idle);
        QVERIFY(!s.Session.Connected());
        QTest::qWait(100);
        QVERIFY(s.idle());
        QCOMPARE(rows.count(), 0);
        QVERIFY(s.Names.isEmpty());
    }
};

QTEST_MAIN(TestFtpSession)
#include "test_ftpsession.moc"

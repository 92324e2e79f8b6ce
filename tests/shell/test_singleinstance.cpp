// Starts the built program as real processes in a private runtime and config folder and checks
// the hand-over between a first and a later start.
#include "../ProcessMemory.h"
#include "shell/fileass.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <QLocalServer>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString kName = QStringLiteral("{F9282B27-42AF-4C6E-BBB0-CBCEA4116712}");

// A running copy of the program whose log lines we collect.
class Instance
{
public:
    explicit Instance(const QProcessEnvironment &env) { m_process.setProcessEnvironment(env); }
    ~Instance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    void start(const QStringList &args)
    {
        m_process.start(QStringLiteral(TARVELO_BINARY), args);
        QVERIFY(m_process.waitForStarted(10000));
    }

    QString log()
    {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }

    // Waits (up to the limit) until the log holds the line; true when it does.
    bool waitFor(const QString &line, int limitMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!log().contains(line)) {
            if (timer.elapsed() > limitMs || m_process.state() == QProcess::NotRunning)
                return log().contains(line);
            m_process.waitForReadyRead(100);
        }
        return true;
    }

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_log;
};

// The paths a stranger swapping folders uses, made before it is forked.
struct TStrangerPaths
{
    QByteArray Victim; // the user's runtime folder's name
    QByteArray Hidden; // where the stranger moves it
    QByteArray Mine;   // the stranger's own folder
    QByteArray Socket; // the stranger's socket, in its own folder
    QByteArray Caught; // the names it was handed, one a line
};

// Takes the hand-overs waiting on the stranger's socket, answers them as a running copy does and
// writes down what they held. System calls only: it runs in a forked child.
void strangerServe(int server, int caught)
{
    static char message[1 << 16];
    for (;;) {
        const int peer = ::accept(server, nullptr, nullptr);
        if (peer < 0)
            return;
        timeval limit = {1, 0};
        ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        size_t got = 0;
        for (;;) {
            const ssize_t n = ::recv(peer, message + got, sizeof message - got, 0);
            if (n <= 0)
                break;
            got += size_t(n);
            if (got >= 12) {
                const auto *p = reinterpret_cast<const unsigned char *>(message + 8);
                const size_t length = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) |
                                      (size_t(p[2]) << 8) | size_t(p[3]);
                if (got >= 12 + length || got == sizeof message)
                    break;
            }
        }
        if (got > 12) {
            const char ack = 0x06;
            ::send(peer, &ack, 1, MSG_NOSIGNAL);
            char word;
            ::recv(peer, &word, 1, 0);
            [[maybe_unused]] ssize_t written = ::write(caught, message + 12, got - 12);
            written = ::write(caught, "\n", 1);
        }
        ::close(peer);
    }
}

// Another user who may write in the temporary folder swaps the user's runtime folder for one
// of their own, with a socket where the running copy's would be, over and over.
[[noreturn]] void strangerSwaps(const TStrangerPaths &paths, uid_t stranger)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(stranger) != 0 || ::setuid(stranger) != 0)
        ::_exit(2);
    ::mkdir(paths.Mine.constData(), 0700);
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, paths.Socket.constData(), sizeof address.sun_path - 1);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(server, 64) != 0)
        ::_exit(3);
    const int caught = ::open(paths.Caught.constData(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    for (;;) {
        ::rename(paths.Victim.constData(), paths.Hidden.constData());
        ::rename(paths.Mine.constData(), paths.Victim.constData());
        strangerServe(server, caught);
        struct stat st;
        if (::lstat(paths.Victim.constData(), &st) == 0 && st.st_uid == stranger)
            ::rename(paths.Victim.constData(), paths.Mine.constData());
        ::rename(paths.Hidden.constData(), paths.Victim.constData());
        strangerServe(server, caught);
    }
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_config;
    QTemporaryDir m_files;
    QProcessEnvironment m_env;

    QString makeFile(const QString &name)
    {
        const QString path = m_files.path() + '/' + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("<?php echo 1; ?>\n");
        return path;
    }

    // A later start: must end by itself with exit code 0.
    void runSecond(const QStringList &args)
    {
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.start(QStringLiteral(TARVELO_BINARY), args);
        QVERIFY(second.waitForStarted(10000));
        QVERIFY2(second.waitForFinished(30000), "a second start did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // It made no window, and with paths it ended only once the first had taken them.
        const QString log = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(!log.contains("main window created"), qPrintable(log));
        if (args.isEmpty())
            QVERIFY2(!log.contains("hand-over"), qPrintable(log));
        else
            QVERIFY2(log.contains("hand-over acknowledged"), qPrintable(log));
    }

    static QByteArray handOverMessage(quint32 count, const QByteArray &text)
    {
        QByteArray message("TVHO");
        char word[4];
        qToBigEndian<quint32>(count, word);
        message.append(word, 4);
        qToBigEndian<quint32>(quint32(text.size()), word);
        message.append(word, 4);
        return message + text;
    }

    bool sendRaw(const QByteArray &bytes, bool waitForClose)
    {
        QLocalSocket socket;
        socket.connectToServer(TInstanceGuard::SocketPath(kName));
        if (!socket.waitForConnected(5000))
            return false;
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
        if (waitForClose)
            socket.waitForDisconnected(15000);
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid() && m_config.isValid() && m_files.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        m_env.insert("XDG_CONFIG_HOME", m_config.path());
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("QT_LOGGING_RULES", "tarvelo.*.info=true");
        // The test itself talks to the socket too.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }

    void handOver()
    {
        const QString early = makeFile("early.php");
        const QString early2 = makeFile("early2.php");
        const QString odd = makeFile(QString::fromUtf8("d\u00e9j\u00e0 vu: n\u00b0 1.php"));
        const QString single = makeFile("single file.php");
        const QString missing = m_files.path() + "/missing.php";

        Instance first(m_env);
        first.start({});
        QVERIFY(first.waitFor("tarvelo.instance: first instance"));

        // A second start while the first is still making its main window: the first listens
        // from its start and answers once its window is up, within the first 5000 ms, while the
        // gate is closed. The paths wait for the gate and open then; the second start ends.
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.start(QStringLiteral(TARVELO_BINARY), {early, early2});
        QVERIFY(second.waitForStarted(10000));
        QVERIFY(first.waitFor("main window created"));
        QVERIFY(first.log().contains("tarvelo.startup: splash shown"));
        QVERIFY(first.waitFor("tarvelo.instance: listening"));
        QVERIFY2(second.waitForFinished(30000), "a second start did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(first.waitFor("hand-over queued: " + early, 5000));
        QVERIFY2(!first.log().contains("hand-over gate open"), "the machine was too slow");

        QVERIFY(first.waitFor("hand-over gate open", 15000));
        QVERIFY(first.waitFor("open document: " + early2, 5000));
        QVERIFY(first.log().indexOf("hand-over gate open") <
                first.log().indexOf("open document: " + early));
        QVERIFY(first.log().indexOf("open document: " + early) <
                first.log().indexOf("open document: " + early2));

        // Several paths: the existing ones open, in order; a missing one is ignored.
        const qsizetype mark = first.log().size();
        runSecond({odd, missing, early});
        QVERIFY(first.waitFor("open document: " + odd));
        QTRY_VERIFY(first.log().mid(mark).contains("open document: " + early));
        const QString log = first.log().mid(mark);
        QVERIFY2(log.contains("open document: " + odd), qPrintable(log));
        QVERIFY(log.indexOf("open document: " + odd) < log.indexOf("open document: " + early));
        QVERIFY(!log.contains("open document: " + missing));

        // One path travels unchanged.
        runSecond({single});
        QVERIFY(first.waitFor("open document: " + single));

        // No paths: the later start simply ends, nothing is handed over.
        const int handOvers = first.log().count("hand-over of");
        runSecond({});
        first.waitFor("no such line", 500);
        QCOMPARE(first.log().count("hand-over of"), handOvers);
        QCOMPARE(first.process().state(), QProcess::Running);
    }

    // A name whose bytes are no text in the system's encoding (a later start is given them by
    // the shell) travels as its bytes and opens.
    void undecodableName()
    {
        Instance first(m_env);
        first.start({});
        QVERIFY(first.waitFor("hand-over gate open", 20000));
        const QByteArray name = QFile::encodeName(m_files.path()) + "/bad\xffname.php";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        // The folder's cleaning cannot name it.
        const auto removeFile = qScopeGuard([&name] { ::unlink(name.constData()); });
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.start("/bin/sh", {"-c", "exec \"$0\" \"$1/$(printf 'bad\\377name.php')\"",
                                 QStringLiteral(TARVELO_BINARY), m_files.path()});
        QVERIFY2(second.waitForFinished(30000), "a second start did not end");
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(first.waitFor("open document: " + m_files.path() + "/bad", 10000),
                 qPrintable(first.log()));
        QVERIFY(!first.log().contains("could not open"));
        QCOMPARE(first.process().state(), QProcess::Running);
    }

    void badMessagesAreIgnored()
    {
        const QString after = makeFile("after.php");
        Instance first(m_env);
        first.start({});
        QVERIFY(first.waitFor("hand-over gate open", 20000));

        QVERIFY(sendRaw("garbage that is not a hand-over", true));
        QByteArray oversized("TVHO");
        char word[4];
        qToBigEndian<quint32>(1, word);
        oversized.append(word, 4);
        qToBigEndian<quint32>(TInstanceGuard::MaxMessageBytes + 1, word);
        oversized.append(word, 4);
        QVERIFY(sendRaw(oversized, true));
        // Truncated: a header promising more than is sent, then the peer goes away.
        QByteArray truncated("TVHO");
        qToBigEndian<quint32>(1, word);
        truncated.append(word, 4);
        qToBigEndian<quint32>(100, word);
        truncated.append(word, 4);
        truncated.append("/only/part");
        QVERIFY(sendRaw(truncated, false));
        QVERIFY(sendRaw("TV", false));

        runSecond({after});
        QVERIFY(first.waitFor("open document: " + after));
        QVERIFY(first.waitFor("malformed hand-over dropped", 5000));
        QVERIFY(first.waitFor("oversized hand-over dropped", 5000));
        QCOMPARE(first.process().state(), QProcess::Running);
    }

    // The second start goes away while the first is still busy opening its files (a message box
    // runs a nested event loop meanwhile): the first must not touch the gone connection, and
    // takes the next hand-over as usual.
    void peerGoneWhileHandling()
    {
        const QString name = QStringLiteral("peer-gone-test");
        TInstanceGuard guard;
        QVERIFY(!guard.AlreadyRunning(name, false, true, {}));
        QLocalSocket *client = nullptr;
        QStringList received;
        QVERIFY(guard.Listen([&](const QString &path) {
            received.append(path);
            if (client) {
                client->abort();
                QEventLoop nested;
                QTimer::singleShot(300, &nested, &QEventLoop::quit);
                nested.exec();
            }
        }));
        const QStringList paths{"/gone/a.php", "/gone/b.php"};
        for (int i = 0; i < paths.size(); ++i) {
            QLocalSocket socket;
            // The first connection goes away during its handling, the second waits for the answer.
            client = i == 0 ? &socket : nullptr;
            socket.connectToServer(TInstanceGuard::SocketPath(name));
            QVERIFY(socket.waitForConnected(5000));
            socket.write(handOverMessage(1, paths[i].toUtf8()));
            socket.flush();
            // Answered; the word that the later start goes makes the names the first's.
            QTRY_VERIFY(socket.bytesAvailable() > 0);
            QCOMPARE(socket.read(1), QByteArray("\x06"));
            socket.write("\x06", 1);
            socket.flush();
            QTRY_COMPARE(received.size(), i + 1);
        }
        QCOMPARE(received, paths);
    }

    // A thousand connections that send part of a long message and stall: a few are read at a
    // time, the rest wait in the socket's queue, and what the program holds stays small. Once
    // they are gone, a hand-over is taken as usual.
    void stalledConnectionsAreBounded()
    {
        const QString name = QStringLiteral("flood-test");
        TInstanceGuard guard;
        QVERIFY(!guard.AlreadyRunning(name, false, true, {}));
        QStringList received;
        QVERIFY(guard.Listen([&received](const QString &path) { received.append(path); }));
        auto *server = guard.findChild<QLocalServer *>();
        QVERIFY(server);

        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(TInstanceGuard::SocketPath(name));
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        QByteArray part = handOverMessage(1, QByteArray(TInstanceGuard::MaxMessageBytes, 'x'));
        part.truncate(64 * 1024);
        const qint64 before = statusKb("VmRSS");
        std::vector<int> peers;
        const auto closePeers = qScopeGuard([&peers] {
            for (const int fd : peers)
                ::close(fd);
        });
        for (int i = 0; i < 1000; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            QVERIFY(fd >= 0);
            peers.push_back(fd);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
                [[maybe_unused]]
                const ssize_t sent =
                    ::send(fd, part.constData(), size_t(part.size()), MSG_NOSIGNAL);
            if (i % 50 == 0)
                QTest::qWait(10);
        }
        QTest::qWait(1000);
        const qsizetype held = server->findChildren<QLocalSocket *>().size();
        QVERIFY2(held <= 3 * TInstanceGuard::MaxConnections, qPrintable(QString::number(held)));
        if (PeakTellsWhatIsHeld && before > 0)
            QVERIFY2(statusKb("VmRSS") - before < 32 * 1024,
                     qPrintable(QString::number(statusKb("VmRSS") - before)));

        for (const int fd : peers)
            ::close(fd);
        peers.clear();
        QLocalSocket later;
        // Connected once the queue has drained (this thread answers, so it is not blocked on).
        later.connectToServer(TInstanceGuard::SocketPath(name));
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QLocalSocket::ConnectedState, 20000);
        later.write(handOverMessage(1, "/after/flood.php"));
        QTRY_VERIFY_WITH_TIMEOUT(later.bytesAvailable() > 0, 20000);
        QCOMPARE(later.read(1), QByteArray("\x06"));
        later.write("\x06", 1);
        later.flush();
        QTRY_COMPARE(received, QStringList{"/after/flood.php"});
    }

    void staleLockAfterCrash()
    {
        const QString param = makeFile("param.php");
        {
            Instance crashed(m_env);
            crashed.start({});
            QVERIFY(crashed.waitFor("tarvelo.instance: listening"));
            ::kill(pid_t(crashed.process().processId()), SIGKILL);
            crashed.process().waitForFinished(5000);
        }
        QVERIFY(QFile::exists(TInstanceGuard::SocketPath(kName)));

        // The next start becomes the first instance and opens its single command-line file.
        Instance next(m_env);
        next.start({param});
        QVERIFY(next.waitFor("tarvelo.instance: first instance"));
        QVERIFY(next.waitFor("open document: " + param));
    }

    // Log-out (SIGHUP), a terminal's Ctrl+C (SIGINT) and a plain kill (SIGTERM) close the window
    // the normal way: the session is saved and the lock freed.
    void terminationClosesCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void terminationClosesCleanly()
    {
        QFETCH(int, signal);
        const QString session = m_config.path() + "/Tarvelo 2008/LastOpenedFiles.txt";
        QFile::remove(session);
        Instance first(m_env);
        first.start({});
        QVERIFY(first.waitFor("start-up documents"));
        ::kill(pid_t(first.process().processId()), signal);
        QVERIFY(first.process().waitForFinished(15000));
        QVERIFY(first.log().contains("tarvelo.startup: closed"));
        QCOMPARE(first.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process().exitCode(), 0);
        QVERIFY(QFile::exists(session));
        // The lock is free again: the next start is a first instance.
        Instance next(m_env);
        next.start({});
        QVERIFY(next.waitFor("tarvelo.instance: first instance"));
    }

    // The embedded browser will not start as root with its sandbox: as root the program turns
    // the sandbox off before the browser exists and says so on standard error.
    void browserSandboxAsRoot()
    {
        QProcessEnvironment env = m_env;
        env.remove("QTWEBENGINE_DISABLE_SANDBOX");
        Instance first(env);
        first.start({});
        QVERIFY(first.waitFor("main window created"));
        const QString line =
            "tarvelo: running as root: the embedded browser runs without its sandbox";
        if (::geteuid() == 0)
            QVERIFY2(first.log().contains(line), qPrintable(first.log()));
        else
            QVERIFY2(!first.log().contains(line), qPrintable(first.log()));
    }

    // Every file of the first start's command line opens, as a shell passes them; a name that
    // is no file is named on standard error and the rest still open.
    void commandLineFilesAllOpen()
    {
        const QStringList files{makeFile("a.php"), makeFile("b.css"), makeFile("line\nbreak.php"),
                                makeFile("c.html")};
        const QString folder = m_files.path() + "/a folder";
        QVERIFY(QDir().mkpath(folder));
        const QString fifo = m_files.path() + "/a fifo";
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString missing = m_files.path() + "/missing.php";
        // The marker file in the user data folder turns the splash off.
        const QString userData = m_config.path() + "/Tarvelo 2008";
        QVERIFY(QDir().mkpath(userData));
        QFile marker(userData + "/nosplashscreen.dat");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        Instance first(m_env);
        first.start({files[0], folder, files[1], fifo, files[2], missing, files[3]});
        QVERIFY(first.waitFor("main window created"));
        QVERIFY(first.log().contains("tarvelo.startup: no splash"));
        QVERIFY(!first.log().contains("splash shown"));
        QVERIFY(marker.remove());
        for (const QString &file : files)
            QVERIFY2(first.waitFor("open document: " + file), qPrintable(first.log()));
        const QString log = first.log();
        for (int i = 1; i < files.size(); ++i)
            QVERIFY(log.indexOf("open document: " + files[i - 1]) <
                    log.indexOf("open document: " + files[i]));
        QVERIFY2(log.contains("tarvelo: a folder, not a file: " + folder), qPrintable(log));
        QVERIFY(log.contains("tarvelo: not a regular file: " + fifo));
        QVERIFY(log.contains("tarvelo: no such file: " + missing));
        QCOMPARE(log.count("open document:"), files.size());
        QCOMPARE(first.process().state(), QProcess::Running);
    }

    // A later start in another folder hands over relative names as the files they name there;
    // a missing name is named by the later start, and a name holding a line break arrives whole.
    void relativeNamesFromAnotherFolder()
    {
        const QString a = makeFile("rel a.php");
        const QString broken = makeFile("rel\nbroken.php");
        const QString b = makeFile("rel b.css");
        Instance first(m_env);
        first.start({});
        QVERIFY(first.waitFor("hand-over gate open", 20000));
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.setWorkingDirectory(m_files.path());
        second.start(QStringLiteral(TARVELO_BINARY),
                     {"rel a.php", "gone.php", "rel\nbroken.php", "./rel b.css"});
        QVERIFY(second.waitForStarted(10000));
        QVERIFY2(second.waitForFinished(30000), "a second start did not end");
        QCOMPARE(second.exitCode(), 0);
        const QString secondLog = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(secondLog.contains("tarvelo: no such file: gone.php"), qPrintable(secondLog));
        QVERIFY(!secondLog.contains("main window created"));
        for (const QString &file : {a, broken, b})
            QVERIFY2(first.waitFor("open document: " + file), qPrintable(first.log()));
        const QString log = first.log();
        QVERIFY(log.indexOf("open document: " + a) < log.indexOf("open document: " + broken));
        QVERIFY(log.indexOf("open document: " + broken) < log.indexOf("open document: " + b));
        QVERIFY(!log.contains("gone.php"));
        QVERIFY(!log.contains("open document: rel"));
    }

    // Without a session runtime folder the lock and the socket go to a folder of the user's
    // own in the temporary folder. Someone else may have made that name first, or the stranger
    // may hold a lock and a socket where they once fell back to: the start is handed to no one,
    // says so, and runs with its file open.
    void strangerCannotTakeTheHandOver_data()
    {
        QTest::addColumn<QString>("ownFolder");
        QTest::addColumn<bool>("sessionLink");
        QTest::addColumn<bool>("refused");
        QTest::newRow("own folder made by another user") << "other owner" << false << true;
        QTest::newRow("own folder a symbolic link") << "link" << false << true;
        QTest::newRow("own folder a file") << "file" << false << true;
        QTest::newRow("session folder a symbolic link") << "" << true << false;
    }

    void strangerCannotTakeTheHandOver()
    {
        QFETCH(QString, ownFolder);
        QFETCH(bool, sessionLink);
        QFETCH(bool, refused);
        if (ownFolder == "other owner" && ::geteuid() != 0)
            QSKIP("only root can make a folder owned by another user");
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString t = temp.path();
        const passwd *user = ::getpwuid(::geteuid());
        QVERIFY(user);
        // The shared temporary folder as a stranger left it: the name a runtime folder of the
        // user's would take is a file, and the stranger's folder holds a lock and a socket.
        QVERIFY(QFile(t + "/runtime-" + QString::fromLocal8Bit(user->pw_name))
                    .open(QIODevice::WriteOnly));
        const QString stranger = t + "/stranger";
        QVERIFY(QDir().mkpath(stranger));
        QFile::setPermissions(stranger, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString own = t + "/tarvelo-runtime-" + QString::number(::geteuid());
        if (ownFolder == "other owner") {
            QVERIFY(QDir().mkpath(own));
            QCOMPARE(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
        } else if (ownFolder == "link") {
            QVERIFY(QFile::link(stranger, own));
        } else if (ownFolder == "file") {
            QVERIFY(QFile(own).open(QIODevice::WriteOnly));
        }
        std::vector<std::unique_ptr<QLocalServer>> servers;
        std::vector<int> locks;
        QStringList held;
        for (const QString &folder : {t, stranger, own}) {
            const QString real = QFileInfo(folder).canonicalFilePath();
            if (!QFileInfo(folder).isDir() || held.contains(real))
                continue;
            held.append(real);
            const QString base = folder + "/tarvelo-" + kName;
            const int fd = ::open(QFile::encodeName(base + ".lock").constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
            locks.push_back(fd);
            auto server = std::make_unique<QLocalServer>();
            QLocalServer::removeServer(base + ".sock");
            QVERIFY(server->listen(base + ".sock"));
            servers.push_back(std::move(server));
        }
        QProcessEnvironment env = m_env;
        env.insert("TMPDIR", t);
        if (sessionLink) {
            QVERIFY(QFile::link(stranger, t + "/session"));
            env.insert("XDG_RUNTIME_DIR", t + "/session");
        } else {
            env.remove("XDG_RUNTIME_DIR");
        }

        const QString file = makeFile("secret.php");
        Instance started(env);
        started.start({file});
        const bool opened = started.waitFor("open document: " + file);
        for (const int fd : locks)
            ::close(fd);
        QVERIFY2(opened, qPrintable(started.log()));
        for (const auto &server : servers)
            QVERIFY(!server->waitForNewConnection(0));
        QCOMPARE(started.log().contains("running without hand-over to a running copy"), refused);
        QCOMPARE(started.log().contains("tarvelo.instance: first instance"), !refused);
    }

    // A temporary folder everyone may write in, without the sticky bit: another user can
    // rename the user's runtime folder there and put one of theirs in its place. Such a folder
    // is refused and said; of 200 later starts racing a stranger who swaps the folders all the
    // while, none hands a name to the stranger.
    void swappedRuntimeFolderTakesNoNames()
    {
        if (::geteuid() != 0)
            QSKIP("only root can run the stranger as another user");
        constexpr uid_t kStranger = 65534;
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QCOMPARE(::chmod(QFile::encodeName(temp.path()).constData(), 0777), 0);
        const QByteArray oldTemp = qgetenv("TMPDIR");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            qputenv("TMPDIR", oldTemp);
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
        });
        const QString name = QStringLiteral("swap-race");

        // The starts' refusals go to a file, not 200 times to the test's output.
        const int savedError = ::dup(2);
        const int errors = ::open(QFile::encodeName(temp.path() + "/errors").constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(savedError >= 0 && errors >= 0);
        ::dup2(errors, 2);
        ::close(errors);
        auto restoreErrors = qScopeGuard([savedError] {
            ::dup2(savedError, 2);
            ::close(savedError);
        });
        // The running copy, here; the later starts in a thread of their own.
        TInstanceGuard first;
        QStringList received;
        if (!first.AlreadyRunning(name, false, true, {}))
            first.Listen([&received](const QString &path) { received.append(path); });

        const QByteArray t = QFile::encodeName(temp.path());
        TStrangerPaths paths;
        paths.Victim = t + "/tarvelo-runtime-0";
        paths.Hidden = t + "/hidden";
        paths.Mine = t + "/stranger";
        paths.Socket = paths.Mine + "/tarvelo-" + name.toUtf8() + ".sock";
        paths.Caught = t + "/caught";
        const pid_t stranger = ::fork();
        QVERIFY(stranger >= 0);
        if (stranger == 0)
            strangerSwaps(paths, kStranger);
        const auto endStranger = qScopeGuard([stranger] {
            ::kill(stranger, SIGKILL);
            ::waitpid(stranger, nullptr, 0);
        });

        std::atomic<int> tries = 0;
        std::atomic<bool> done = false;
        std::thread later([&] {
            for (int i = 0; i < 200; ++i) {
                TInstanceGuard guard;
                guard.AlreadyRunning(name, true, true,
                                     {QStringLiteral("/secret/name-%1.php").arg(i)});
                ++tries;
                if (QFileInfo(QFile::decodeName(paths.Caught)).size() > 0)
                    break;
            }
            done = true;
        });
        const bool ended = QTest::qWaitFor([&done] { return done.load(); }, 100000);
        later.join();
        restoreErrors.dismiss();
        ::dup2(savedError, 2);
        ::close(savedError);
        QVERIFY(ended);
        QFile caught(QFile::decodeName(paths.Caught));
        const QByteArray names = caught.open(QIODevice::ReadOnly) ? caught.readAll() : QByteArray();
        QVERIFY2(names.isEmpty(), names.constData());
        QCOMPARE(tries.load(), 200);
        QFile told(temp.path() + "/errors");
        QVERIFY(told.open(QIODevice::ReadOnly));
        QVERIFY(told.readAll().contains("no sticky bit"));
        QString problem;
        QVERIFY(TInstanceGuard::RuntimeFolder(&problem).isEmpty());
        QVERIFY2(problem.contains("no sticky bit"), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"

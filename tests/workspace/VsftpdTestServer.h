#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// vsftpd on a free loopback port with a configuration of its own, started for one test and
// stopped with it: it runs as the user who starts it, serves the anonymous user ("ftp", any
// password) who may store, rename and delete, and is not shut into a folder, so that paths are
// the system's own. Error tells why it could not be started.
class TVsftpdTestServer
{
public:
    explicit TVsftpdTestServer(const QString &startFolder)
    {
        FProgram = QStandardPaths::findExecutable(
            QStringLiteral("vsftpd"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
        if (FProgram.isEmpty()) {
            Error = QStringLiteral("vsftpd is not installed (scripts/install-deps installs it)");
            return;
        }
        if (!FConfigFolder.isValid()) {
            Error = QStringLiteral("no folder for the configuration");
            return;
        }
        // A free port: one the system gives and takes back at once.
        {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0)) {
                Error = probe.errorString();
                return;
            }
            Port = probe.serverPort();
        }
        const QString config = FConfigFolder.filePath(QStringLiteral("vsftpd.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            Error = file.errorString();
            Port = 0;
            return;
        }
        file.write(QStringLiteral("listen=YES\n"
                                  "listen_ipv6=NO\n"
                                  "listen_address=127.0.0.1\n"
                                  "listen_port=%1\n"
                                  "background=NO\n"
                                  "run_as_launching_user=YES\n"
                                  "anonymous_enable=YES\n"
                                  "no_anon_password=YES\n"
                                  "local_enable=NO\n"
                                  "anon_root=%2\n"
                                  "write_enable=YES\n"
                                  "anon_upload_enable=YES\n"
                                  "anon_mkdir_write_enable=YES\n"
                                  "anon_other_write_enable=YES\n"
                                  "anon_umask=022\n"
                                  "anon_world_readable_only=NO\n"
                                  "pasv_enable=YES\n"
                                  "pasv_address=127.0.0.1\n"
                                  "xferlog_enable=NO\n"
                                  "seccomp_sandbox=NO\n")
                       .arg(Port)
                       .arg(startFolder)
                       .toUtf8());
        file.close();
        FProcess.setProgram(FProgram);
        FProcess.setArguments({config});
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start();
        if (!FProcess.waitForStarted(10000)) {
            Error = FProcess.errorString();
            Port = 0;
            return;
        }
        // Ready once it takes a connection and greets.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000 && FProcess.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(Port));
            if (socket.waitForConnected(500) && socket.waitForReadyRead(2000) &&
                socket.readAll().startsWith("220"))
                return;
            QTest::qWait(50);
        }
        Error =
            QStringLiteral("vsftpd did not start: ") + QString::fromLocal8Bit(FProcess.readAll());
        Port = 0;
    }
    ~TVsftpdTestServer()
    {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }

    int Port = 0;
    QString Error;

private:
    QString FProgram;
    QTemporaryDir FConfigFolder;
    QProcess FProcess;
};

#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>

// A pyftpdlib server on a free loopback port, started from data/ftpserver.py for one test and
// stopped with it. Extra arguments choose its variant (--digest good|bad, --drop, --home DIR).
class TFtpTestServer
{
public:
    TFtpTestServer(const QString &root, const QStringList &extra = {})
    {
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        FProcess.setProgram(python);
        FProcess.setArguments(QStringList{QStringLiteral(TARVELO_TEST_DATA "/ftpserver.py"),
                                          QStringLiteral("--root"), root} +
                              extra);
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        FProcess.start();
        if (!FProcess.waitForStarted(10000))
            return;
        QByteArray line;
        for (int i = 0; i < 100 && !line.endsWith('\n'); ++i) {
            FProcess.waitForReadyRead(100);
            line += FProcess.readLine();
        }
        if (line.startsWith("PORT "))
            Port = line.mid(5).trimmed().toInt();
        else
            Error = QString::fromUtf8(line + FProcess.readAllStandardError());
    }
    ~TFtpTestServer()
    {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }

    int Port = 0;
    QString Error;

    // What the server printed after its port line so far (some variants report commands).
    QByteArray Output()
    {
        FOutput += FProcess.readAllStandardOutput();
        return FOutput;
    }

private:
    QProcess FProcess;
    QByteArray FOutput;
};

#pragma once

// A private X server (Xvfb) for a test that starts the built program under it and types into its
// windows with xdotool, and the environment the program runs in there.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

class TPrivateXServer
{
public:
    TPrivateXServer()
    {
        Xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || Xdotool.isEmpty())
            return;
        FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FServer.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (FServer.waitForStarted(10000) && FServer.waitForReadyRead(10000))
            FDisplay = QLatin1Char(':') + QString::fromLatin1(FServer.readLine()).trimmed();
    }
    ~TPrivateXServer()
    {
        FServer.terminate();
        FServer.waitForFinished(5000);
    }
    TPrivateXServer(const TPrivateXServer &) = delete;
    TPrivateXServer &operator=(const TPrivateXServer &) = delete;

    // Empty when Xvfb or xdotool is missing or the server did not start.
    const QString &Display() const { return FDisplay; }
    QString Xdotool;

    // The program's environment: its own configuration and runtime folders, this display, and
    // its log lines on standard error.
    QProcessEnvironment ProgramEnvironment(const QString &config, const QString &runtime) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DISPLAY"), FDisplay);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarvelo.*.info=true"));
        return env;
    }

    // The program's visible main window, of the process `pid` when one is given; waited for up
    // to ten seconds, empty when none shows.
    QString MainWindow(const QProcessEnvironment &env, qint64 pid = 0) const
    {
        // The pattern ends the search's options.
        QStringList words{"search", "--all", "--onlyvisible"};
        if (pid > 0)
            words << "--pid" << QString::number(pid);
        words << "--name"
              << "^Tarvelo 2008";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QProcess search;
            search.setProcessEnvironment(env);
            search.start(Xdotool, words);
            search.waitForFinished(5000);
            const QString window =
                QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0);
            if (!window.isEmpty())
                return window;
            QThread::msleep(100);
        }
        return QString();
    }

private:
    QProcess FServer;
    QString FDisplay;
};

#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

// Levels of the FTP log, compared by their order.
enum class TLogLevel
{
    logDebug,
    logInfo,
    logWarn,
    logError,
    logFatal
};

// The FTP browser's logger: drops lines below its level and hands the others on (lineLogged),
// always on the logger's own thread: a line logged on another thread is queued to it, behind the
// lines before it. A logger without an owner hands nothing on. A line processes no events: it
// never lets another command run in the middle of the one that logs it.
class TLogger : public QObject
{
    Q_OBJECT

public:
    explicit TLogger(QObject *owner);
    ~TLogger() override;

    TLogLevel LogLevel = TLogLevel::logInfo;

    void Log(TLogLevel level, const QString &message);
    void Debug(const QString &message) { Log(TLogLevel::logDebug, message); }
    void Info(const QString &message) { Log(TLogLevel::logInfo, message); }
    void Warn(const QString &message) { Log(TLogLevel::logWarn, message); }
    void Error(const QString &message) { Log(TLogLevel::logError, message); }

signals:
    void lineLogged(TLogLevel level, const QString &message);

private:
    std::recursive_mutex FLock;
    std::atomic<bool> FDestroying{false};
};

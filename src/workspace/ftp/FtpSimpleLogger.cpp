#include "workspace/ftp/FtpSimpleLogger.h"

#include <QThread>

TLogger::TLogger(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Logger"));
}

TLogger::~TLogger()
{
    FDestroying = true;
    // A line being delivered on another thread finishes before the lock goes away.
    std::lock_guard<std::recursive_mutex> wait(FLock);
}

void TLogger::Log(TLogLevel level, const QString &message)
{
    if (level < LogLevel || FDestroying)
        return;
    QObject *owner = parent();
    if (!OnLog || !owner)
        return;
    // A line from a worker reaches the handler on the logger's own thread, in order.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, level, message] { Log(level, message); }, Qt::QueuedConnection);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(FLock);
    OnLog(owner, level, message);
}

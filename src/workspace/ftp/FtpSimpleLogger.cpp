#include "workspace/ftp/FtpSimpleLogger.h"

#include "shell/uPostedCall.h"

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
    if (!parent())
        return;
    // A line from a worker reaches the receivers on the logger's own thread, in order.
    if (QThread::currentThread() != thread()) {
        PostCall(this, [this, level, message] { Log(level, message); });
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(FLock);
    emit lineLogged(level, message);
}

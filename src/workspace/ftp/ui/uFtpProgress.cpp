#include "workspace/ftp/ui/uFtpProgress.h"

#include "workspace/ftp/FtpTranslate.h"

#include <utility>

namespace {

std::atomic<TFtpProgressTask *> g_currentTask{nullptr};

} // namespace

TFtpProgressTask *CurrentFtpProgressTask()
{
    return g_currentTask;
}

TFtpProgressTask::TFtpProgressTask(std::shared_ptr<TFtpClient> client)
{
    CanAbort = true;
    Attach(std::move(client));
    g_currentTask = this;
}

TFtpProgressTask::~TFtpProgressTask()
{
    EndClient();
    g_currentTask = nullptr;
    Release();
}

void TFtpProgressTask::Attach(std::shared_ptr<TFtpClient> client)
{
    if (!client || client == Ftp)
        return;
    Release();
    FSavedWorkBegin = client->OnWorkBegin;
    FSavedWork = client->OnWork;
    FSavedWorkEnd = client->OnWorkEnd;
    FSavedShouldAbort = client->ShouldAbort;
    client->OnWorkBegin = [this](TWorkMode mode, qint64 max) { TaskWorkBegin(mode, max); };
    client->OnWork = [this](TWorkMode mode, qint64 count) { TaskWork(mode, count); };
    client->OnWorkEnd = [this](TWorkMode mode) { TaskWorkEnd(mode); };
    client->ShouldAbort = [this] { return AbortRequested.load(); };
    std::lock_guard<std::mutex> lock(FLock);
    Ftp = std::move(client);
}

bool TFtpProgressTask::EnsureClient()
{
    if (!Ftp && Connector && !AbortRequested)
        Attach(Connector());
    if (AbortRequested)
        *Reason = FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer aborted"));
    else if (!Ftp || !Ftp->Connected())
        *Reason = FtpText(QT_TRANSLATE_NOOP("visualftp", "Not connected"));
    else if (!FHeld && !(FHeld = Ftp->BeginTask()))
        *Reason = FtpText(QT_TRANSLATE_NOOP(
            "visualftp", "Another FTP command is still running; try again when it ends"));
    else
        return true;
    return false;
}

void TFtpProgressTask::EndClient()
{
    if (FHeld && Ftp)
        Ftp->EndTask();
    FHeld = false;
}

void TFtpProgressTask::Release()
{
    std::shared_ptr<TFtpClient> client;
    {
        std::lock_guard<std::mutex> lock(FLock);
        client = std::exchange(Ftp, nullptr);
    }
    if (!client)
        return;
    client->OnWorkBegin = FSavedWorkBegin;
    client->OnWork = FSavedWork;
    client->OnWorkEnd = FSavedWorkEnd;
    client->ShouldAbort = FSavedShouldAbort;
}

void TFtpProgressTask::Abort()
{
    AbortRequested = true;
    AbortSent = true;
    std::shared_ptr<TFtpClient> client;
    {
        std::lock_guard<std::mutex> lock(FLock);
        client = Ftp;
    }
    if (client)
        client->AbortTransfer();
}

void TFtpProgressTask::TaskWorkBegin(TWorkMode mode, qint64 workCountMax)
{
    SetMax(workCountMax);
    Running = true;
    if (FSavedWorkBegin)
        FSavedWorkBegin(mode, workCountMax);
}

void TFtpProgressTask::TaskWork(TWorkMode mode, qint64 workCount)
{
    SetPosition(workCount);
    if (AbortRequested && !AbortSent.exchange(true))
        Ftp->AbortTransfer();
    if (FSavedWork)
        FSavedWork(mode, workCount);
}

void TFtpProgressTask::TaskWorkEnd(TWorkMode mode)
{
    Running = false;
    if (FSavedWorkEnd)
        FSavedWorkEnd(mode);
}

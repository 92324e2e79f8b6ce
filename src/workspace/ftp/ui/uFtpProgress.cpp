#include "workspace/ftp/ui/uFtpProgress.h"

namespace {

std::atomic<TFtpProgressTask *> g_currentTask{nullptr};

} // namespace

TFtpProgressTask *CurrentFtpProgressTask()
{
    return g_currentTask;
}

TFtpProgressTask::TFtpProgressTask(std::shared_ptr<TFtpClient> client) : Ftp(std::move(client))
{
    if (Ftp) {
        FSavedWorkBegin = Ftp->OnWorkBegin;
        FSavedWork = Ftp->OnWork;
        FSavedWorkEnd = Ftp->OnWorkEnd;
        Ftp->OnWorkBegin = [this](TWorkMode mode, qint64 max) { TaskWorkBegin(mode, max); };
        Ftp->OnWork = [this](TWorkMode mode, qint64 count) { TaskWork(mode, count); };
        Ftp->OnWorkEnd = [this](TWorkMode mode) { TaskWorkEnd(mode); };
    }
    g_currentTask = this;
}

TFtpProgressTask::~TFtpProgressTask()
{
    g_currentTask = nullptr;
    if (Ftp) {
        Ftp->OnWorkBegin = FSavedWorkBegin;
        Ftp->OnWork = FSavedWork;
        Ftp->OnWorkEnd = FSavedWorkEnd;
    }
}

void TFtpProgressTask::Abort()
{
    AbortRequested = true;
    if (Ftp && Running && !AbortSent.exchange(true))
        Ftp->AbortTransfer();
}

void TFtpProgressTask::TaskWorkBegin(TWorkMode mode, qint64 workCountMax)
{
    SetMax(workCountMax);
    Running = true;
    SetCanAbort(CanAbortNow());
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
    SetCanAbort(CanAbortNow());
    if (FSavedWorkEnd)
        FSavedWorkEnd(mode);
}

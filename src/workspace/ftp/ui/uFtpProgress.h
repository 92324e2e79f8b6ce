#pragma once

#include "shell/ui/uProgressThreadForm.h"
#include "workspace/ftp/uFtpClient.h"

#include <atomic>
#include <memory>

// A transfer run under the progress dialog with one FTP client. While the task exists it takes
// over the client's work events: they show the transfer's size and position in the dialog, allow
// the Abort button only while a transfer is under way, and pass an abort request on to the client
// at once while a transfer runs, otherwise at the next work event. The handlers that were installed
// before are called after the task's own and are put back when the task is destroyed.
class TFtpProgressTask : public TProgressTask
{
public:
    explicit TFtpProgressTask(std::shared_ptr<TFtpClient> client);
    ~TFtpProgressTask() override;

    // Asked by the dialog's Abort button on the main thread. A running transfer is told at once:
    // once its bytes sit in the socket's buffers no further work event may come before the
    // server's answer.
    void Abort() override;
    // Whether the Abort button may be pressed now: while a transfer runs.
    virtual bool CanAbortNow() const { return Running; }

    std::shared_ptr<TFtpClient> Ftp;
    std::atomic<bool> AbortRequested{false};
    // The client is told of an abort once.
    std::atomic<bool> AbortSent{false};
    std::atomic<bool> Running{false};
    // Why the transfer failed, set by Run before it fails; the caller keeps a copy of the pointer,
    // since the task is gone when the dialog returns.
    std::shared_ptr<QString> Reason = std::make_shared<QString>();

private:
    void TaskWorkBegin(TWorkMode mode, qint64 workCountMax);
    void TaskWork(TWorkMode mode, qint64 workCount);
    void TaskWorkEnd(TWorkMode mode);

    decltype(TFtpClient::OnWorkBegin) FSavedWorkBegin;
    decltype(TFtpClient::OnWork) FSavedWork;
    decltype(TFtpClient::OnWorkEnd) FSavedWorkEnd;
};

// The FTP progress task made last and not yet destroyed, or null. Read on the main thread and by
// the handlers the running task calls.
TFtpProgressTask *CurrentFtpProgressTask();

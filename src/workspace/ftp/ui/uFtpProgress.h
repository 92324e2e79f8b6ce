#pragma once

#include "shell/ui/uProgressThreadForm.h"
#include "workspace/ftp/uFtpClient.h"

#include <atomic>
#include <memory>
#include <mutex>

// A transfer run under the progress dialog with one FTP client. While the task holds a client it
// takes over the client's work events: they show the transfer's size and position in the dialog,
// and an abort request reaches the client at once and again at its next progress check. The Abort
// button works from the start, before the first byte and while a session of the task's own still
// connects. The handlers that were installed before are called after the task's own and are put
// back when the task is destroyed.
class TFtpProgressTask : public TProgressTask
{
public:
    explicit TFtpProgressTask(std::shared_ptr<TFtpClient> client);
    ~TFtpProgressTask() override;

    // Asked by the dialog's Abort button on the main thread.
    void Abort() override;
    // Whether the Abort button may be pressed now: always.
    virtual bool CanAbortNow() const { return true; }
    // Takes over a client the task made on its own thread (a session of the task's own), which
    // an abort then reaches; an abort asked for before ends it as soon as it runs.
    void Attach(std::shared_ptr<TFtpClient> client);

    // Makes the task's own session on the task's thread, when the task was made without a client.
    std::function<std::shared_ptr<TFtpClient>()> Connector;
    // For Run: the client, connected by the Connector when there is none yet and held for the
    // task until EndClient (its session runs nothing else meanwhile); false, with the Reason,
    // when there is none, it is taken or the user aborted. Run calls EndClient before it ends.
    bool EnsureClient();
    void EndClient();

    // The client, once attached; the task's own thread reads it freely.
    std::shared_ptr<TFtpClient> Ftp;
    std::atomic<bool> AbortRequested{false};
    // A work event passes an abort on once.
    std::atomic<bool> AbortSent{false};
    std::atomic<bool> Running{false};
    // Why the transfer failed, set by Run before it fails; the caller keeps a copy of the pointer,
    // since the task is gone when the dialog returns.
    std::shared_ptr<QString> Reason = std::make_shared<QString>();

private:
    void TaskWorkBegin(TWorkMode mode, qint64 workCountMax);
    void TaskWork(TWorkMode mode, qint64 workCount);
    void TaskWorkEnd(TWorkMode mode);
    void Release();

    bool FHeld = false;
    std::mutex FLock;
    decltype(TFtpClient::OnWorkBegin) FSavedWorkBegin;
    decltype(TFtpClient::OnWork) FSavedWork;
    decltype(TFtpClient::OnWorkEnd) FSavedWorkEnd;
    decltype(TFtpClient::ShouldAbort) FSavedShouldAbort;
};

// The FTP progress task made last and not yet destroyed, or null. Read on the main thread and by
// the handlers the running task calls.
TFtpProgressTask *CurrentFtpProgressTask();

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
class TFtpProgressTask : public TProgressTask, private IFtpWorkObserver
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
    using TConnector = std::function<std::shared_ptr<TFtpClient>()>;
    void SetConnector(TConnector connector) { FConnector = std::move(connector); }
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
    void WorkBegin(TWorkMode mode, qint64 workCountMax) override;
    void Work(TWorkMode mode, qint64 workCount) override;
    void WorkEnd(TWorkMode mode) override;
    bool ShouldAbort() override { return AbortRequested; }
    void Release();

    bool FHeld = false;
    std::mutex FLock;
    // The observer the client had before, told after the task.
    IFtpWorkObserver *FSaved = nullptr;
    TConnector FConnector;
};

// The FTP progress task made last and not yet destroyed, or null. Read on the main thread and by
// the handlers the running task calls.
TFtpProgressTask *CurrentFtpProgressTask();

/*
 * Ties a progress task to one FTP client by taking the place of the client's work observer and
 * passing each event on to the one it displaced. A run starts with EnsureClient, which attaches
 * and reserves the client, and finishes with EndClient, which gives both back. FLock guards the
 * Ftp pointer, since Abort reads it from the main thread while the task's thread may swap it.
 */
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
    // Read before the replacement: events are forwarded to it, and Release puts it back.
    FSaved = client->WorkObserver();
    client->SetWorkObserver(this);
    std::lock_guard<std::mutex> lock(FLock);
    Ftp = std::move(client);
}

bool TFtpProgressTask::EnsureClient()
{
    if (!Ftp && FConnector && !AbortRequested)
        Attach(FConnector());
    // Tested before the connection, since an abort can arrive while the connector runs and would
    // otherwise be reported as "Not connected".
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
    std::shared_ptr<TFtpClient> client;
    {
        std::lock_guard<std::mutex> lock(FLock);
        client = Ftp;
    }
    // Clearing the flag here lets the destructor call this again after Run did without ending the
    // hold twice.
    const bool held = std::exchange(FHeld, false);
    // The session's next command (the quiet reconnection after an aborted transfer, say) may
    // start while this task waits for its end to be shown: it must not take this task's abort.
    Release();
    if (held && client)
        client->EndTask();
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
    client->SetWorkObserver(std::exchange(FSaved, nullptr));
}

void TFtpProgressTask::Abort()
{
    AbortRequested = true;
    AbortSent = true;
    std::shared_ptr<TFtpClient> client;
    {
        // The copy keeps the client alive while AbortTransfer runs outside the lock, even if the
        // task's thread lets go of Ftp meanwhile.
        std::lock_guard<std::mutex> lock(FLock);
        client = Ftp;
    }
    if (client)
        client->AbortTransfer();
}

void TFtpProgressTask::WorkBegin(TWorkMode mode, qint64 workCountMax)
{
    SetMax(workCountMax);
    Running = true;
    if (FSaved)
        FSaved->WorkBegin(mode, workCountMax);
}

void TFtpProgressTask::Work(TWorkMode mode, qint64 workCount)
{
    SetPosition(workCount);
    if (AbortRequested && !AbortSent.exchange(true))
        Ftp->AbortTransfer();
    if (FSaved)
        FSaved->Work(mode, workCount);
}

void TFtpProgressTask::WorkEnd(TWorkMode mode)
{
    Running = false;
    if (FSaved)
        FSaved->WorkEnd(mode);
}

#pragma once

#include "shell/ui/uProgressThreadForm.h"

#include <memory>

class QIODevice;
class TFtpClient;

// Uploads a stream to a remote path with a connected client while the progress dialog shows
// "Sending file: " and the path; the task fails when the upload does. The task shares the client
// and the stream, so both outlive a dialog that was closed while the upload still runs.
class TFtpSendFileTask : public TProgressTask
{
public:
    TFtpSendFileTask(std::shared_ptr<TFtpClient> client, const QString &remotePath,
                     std::shared_ptr<QIODevice> stream);
    void Run() override;

private:
    std::shared_ptr<TFtpClient> FClient;
    QString FRemotePath;
    std::shared_ptr<QIODevice> FStream;
};

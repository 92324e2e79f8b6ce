#pragma once

#include "workspace/ftp/ui/uFtpProgress.h"

#include <memory>

class QIODevice;

// Uploads a stream to a remote path with a connected client while the progress dialog shows
// "Sending file: " and the path; the task fails when the upload does. The task shares the client
// and the stream, so both outlive a dialog that was closed while the upload still runs.
class TFtpSendFileTask : public TFtpProgressTask
{
public:
    TFtpSendFileTask(std::shared_ptr<TFtpClient> client, const QString &remotePath,
                     std::shared_ptr<QIODevice> stream);
    void Run() override;

private:
    QString FRemotePath;
    std::shared_ptr<QIODevice> FStream;
};

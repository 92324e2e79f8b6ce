#pragma once

#include "shell/ui/uProgressThreadForm.h"

#include <QByteArray>

#include <memory>

class TFtpClient;

// Downloads a remote file into memory with a connected client while the progress dialog shows
// "Receiving file: " and the path; the task fails when the download does. The bytes land in
// Result, which the caller keeps (the task is deleted when it ends).
class TFtpReceiveFileTask : public TProgressTask
{
public:
    TFtpReceiveFileTask(std::shared_ptr<TFtpClient> client, const QString &remotePath);
    void Run() override;

    std::shared_ptr<QByteArray> Result = std::make_shared<QByteArray>();

private:
    std::shared_ptr<TFtpClient> FClient;
    QString FRemotePath;
};

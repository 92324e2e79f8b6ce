#pragma once

#include "workspace/ftp/ui/uFtpProgress.h"

#include <QByteArray>

#include <memory>

// Downloads a remote file into memory with a connected client while the progress dialog shows
// "Downloading file: " and the path; the task fails when the download does. The bytes land in
// Result, which the caller keeps (the task is deleted when it ends).
class TFtpGetFileTask : public TFtpProgressTask
{
public:
    TFtpGetFileTask(std::shared_ptr<TFtpClient> client, const QString &remotePath);
    void Run() override;

    std::shared_ptr<QByteArray> Result = std::make_shared<QByteArray>();
    // The file's stamp (TFtpClient::Stamp) read before its bytes.
    std::shared_ptr<QString> Stamp = std::make_shared<QString>();

private:
    QString FRemotePath;
};

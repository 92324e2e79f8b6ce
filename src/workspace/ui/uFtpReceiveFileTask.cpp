/*
 * Downloads one remote file for a progress task. Run reports a failure by throwing, and Result is
 * filled only once Get has succeeded, so it stays empty after a failed run.
 */
#include "workspace/ui/uFtpReceiveFileTask.h"

#include "workspace/uFtpClient.h"

#include <QCoreApplication>

#include <stdexcept>

TFtpReceiveFileTask::TFtpReceiveFileTask(std::shared_ptr<TFtpClient> client,
                                         const QString &remotePath)
    : FClient(client), FRemotePath(remotePath)
{}

void TFtpReceiveFileTask::Run()
{
    SetText(QCoreApplication::translate("TFtpReceiveFileTask", "Receiving file: ") + FRemotePath);
    QString error;
    if (!FClient || !FClient->Connected())
        throw std::runtime_error("not connected");
    QByteArray bytes;
    if (!FClient->Get(FRemotePath, &bytes, &error))
        throw std::runtime_error(error.toStdString());
    *Result = bytes;
}

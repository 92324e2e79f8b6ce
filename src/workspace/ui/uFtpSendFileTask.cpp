/*
 * Uploads one stream for a progress task. Run checks the connection before it touches the stream,
 * and turns a missing connection or a failed Put into an exception that carries the reason.
 */
#include "workspace/ui/uFtpSendFileTask.h"

#include "workspace/uFtpClient.h"

#include <QCoreApplication>

#include <stdexcept>

TFtpSendFileTask::TFtpSendFileTask(std::shared_ptr<TFtpClient> client, const QString &remotePath,
                                   std::shared_ptr<QIODevice> stream)
    : FClient(client), FRemotePath(remotePath), FStream(stream)
{}

void TFtpSendFileTask::Run()
{
    SetText(QCoreApplication::translate("TFtpSendFileTask", "Sending file: ") + FRemotePath);
    QString error;
    if (!FClient || !FClient->Connected())
        throw std::runtime_error("not connected");
    if (!FClient->Put(FStream.get(), FRemotePath, &error))
        throw std::runtime_error(error.toStdString());
}

/*
 * Fetches one remote file into memory as a progress task: the stamp is read, then the bytes, and
 * both go out through shared pointers the caller can keep.
 */
#include "workspace/ftp/ui/uFtpGetFileTask.h"

#include "workspace/ftp/FtpTranslate.h"

#include <QCoreApplication>

#include <stdexcept>

TFtpGetFileTask::TFtpGetFileTask(std::shared_ptr<TFtpClient> client, const QString &remotePath)
    : TFtpProgressTask(std::move(client)), FRemotePath(remotePath)
{
    SetText(QCoreApplication::translate("TFtpGetFileTask", "Downloading file: ") + FRemotePath);
}

void TFtpGetFileTask::Run()
{
    QString error;
    if (!EnsureClient())
        throw std::runtime_error(Reason->toStdString());
    QByteArray bytes;
    // Read first: a change while the bytes come is taken for a change since.
    *Stamp = Ftp->Stamp(FRemotePath);
    const bool got = Ftp->Get(FRemotePath, &bytes, &error);
    // Ended before the outcome is looked at, so a failed download ends the client too.
    EndClient();
    if (!got) {
        *Reason = error;
        throw std::runtime_error(error.toStdString());
    }
    *Result = bytes;
}

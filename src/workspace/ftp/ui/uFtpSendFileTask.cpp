/*
 * Uploads one stream as a progress task: reserve the client, compare the remote file's stamp with
 * the expected one, replace the file, then record its new stamp. Failures leave Run as exceptions,
 * with the text also stored in Reason for the caller.
 */
#include "workspace/ftp/ui/uFtpSendFileTask.h"

#include "workspace/ftp/FtpTranslate.h"

#include <QCoreApplication>

#include <stdexcept>

TFtpSendFileTask::TFtpSendFileTask(std::shared_ptr<TFtpClient> client, const QString &remotePath,
                                   std::shared_ptr<QIODevice> stream)
    : TFtpProgressTask(std::move(client)), FRemotePath(remotePath), FStream(std::move(stream))
{
    SetText(QCoreApplication::translate("TFtpSendFileTask", "Sending file: ") + FRemotePath);
}

void TFtpSendFileTask::Run()
{
    QString error;
    if (!EnsureClient())
        throw std::runtime_error(Reason->toStdString());
    if (!Expected.isEmpty()) {
        const QString now = Ftp->Stamp(FRemotePath);
        // An empty stamp tells nothing about a change, so the upload goes ahead; only a differing
        // one stops it.
        if (!now.isEmpty() && now != Expected) {
            EndClient();
            *Changed = true;
            *Reason = QCoreApplication::translate("TFtpSendFileTask",
                                                  "The file was changed on the server");
            throw std::runtime_error(Reason->toStdString());
        }
    }
    const bool sent = Ftp->Replace(FStream.get(), FRemotePath, &error, Notes.get());
    // Also after a failure: a file cut by this save was changed by it, not by someone else.
    *Stamp = Ftp->Stamp(FRemotePath);
    // Comes after the stamp is read, because EndClient empties Ftp.
    EndClient();
    if (!sent) {
        *Reason = error;
        throw std::runtime_error(error.toStdString());
    }
}

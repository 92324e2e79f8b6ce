#pragma once

#include "workspace/ftp/ui/uFtpProgress.h"

#include <memory>

class QIODevice;

// Uploads a stream to a remote path with a connected client while the progress dialog shows
// "Sending file: " and the path; the task fails when the upload does. An existing file is
// replaced whole or kept as it was (TFtpClient::Replace). The task shares the client and the
// stream, so both outlive a dialog that was closed while the upload still runs.
class TFtpSendFileTask : public TFtpProgressTask
{
public:
    TFtpSendFileTask(std::shared_ptr<TFtpClient> client, const QString &remotePath,
                     std::shared_ptr<QIODevice> stream);
    void Run() override;

    // What the user should know of an upload that went through all the same; the caller keeps
    // a copy of the pointer, as of Reason.
    std::shared_ptr<QStringList> Notes = std::make_shared<QStringList>();
    // The stamp (TFtpClient::Stamp) the file must still have to be replaced; none: any. A file
    // with another stamp is left as it is and Changed set. Stamp is the file's once sent, or once
    // the send failed (empty when the server no longer tells it).
    QString Expected;
    std::shared_ptr<bool> Changed = std::make_shared<bool>(false);
    std::shared_ptr<QString> Stamp = std::make_shared<QString>();

private:
    QString FRemotePath;
    std::shared_ptr<QIODevice> FStream;
};

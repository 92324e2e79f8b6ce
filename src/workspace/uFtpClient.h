#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// What the workspace needs of an FTP session: the browser's own connection and the separate ones
// opened for remote documents implement it.
class TFtpClient
{
public:
    virtual ~TFtpClient() = default;
    virtual bool Connected() const = 0;
    // Stores the stream's remaining bytes under the remote path; false with the reason.
    virtual bool Put(QIODevice *stream, const QString &remotePath, QString *error) = 0;
    // The remote file's bytes; false with the reason.
    virtual bool Get(const QString &remotePath, QByteArray *bytes, QString *error) = 0;
};

// An FTP account of "ftp.xml" as a connection needs it.
struct TFtpAccount
{
    QString Name;
    QString Host;
    QString User;
    QString Password;
    bool Passive = true;
    int Port = 21;
};

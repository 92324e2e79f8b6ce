#include "shell/document/uDocumentFile.h"

#include "shell/document/uOpenDocument.h"

void TDocumentFile::MarkSaved()
{
    FFileAge = FIsRemote ? TFileStamp() : FileStamp(FFileName);
}

void TDocumentFile::MarkSaved(const TFileStamp &stamp)
{
    FFileAge = FIsRemote ? TFileStamp() : stamp;
}

void TDocumentFile::SetRemoteAccount(const QString &site, const QString &host, int port,
                                     const QString &user, const QString &password, bool passive)
{
    FIsRemote = true;
    FFtpSite = site;
    FFtpHost = host;
    FFtpPort = port;
    FFtpUser = user;
    FFtpPassword = password;
    FFtpPassive = passive;
}

QString TDocumentFile::FtpUrl() const
{
    return RemoteDocumentName(FFtpSite, FFileName);
}

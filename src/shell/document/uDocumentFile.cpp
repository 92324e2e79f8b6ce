/*
 * Records a document's save stamp and remote account; the stamp setters test FIsRemote, so
 * SetRemoteAccount, which leaves FFileAge alone, belongs before them.
 */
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
                                     const QString &user)
{
    FIsRemote = true;
    FFtpSite = site;
    FFtpHost = host;
    FFtpPort = port;
    FFtpUser = user;
}

QString TDocumentFile::FtpUrl() const
{
    // Host, port and user don't enter the name, only account and path.
    return RemoteDocumentName(FFtpSite, FFileName);
}

#include "workspace/ftp/uRemoteFileNames.h"

QString ExtractRemoteFileName(const QString &remotePath)
{
    return remotePath.mid(remotePath.lastIndexOf(QLatin1Char('/')) + 1);
}

#include "shell/document/uFileStamp.h"

#include <QFileInfo>

TFileStamp FileStamp(const QString &path)
{
    const QFileInfo info(path);
    TFileStamp stamp;
    if (info.isFile()) {
        stamp.Modified = info.lastModified();
        stamp.Size = info.size();
    }
    return stamp;
}

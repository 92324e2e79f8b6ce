#include "shell/document/uFileStamp.h"

#include "shell/document/uFileNames.h"

#include <sys/stat.h>

TFileStamp RegularFileStamp(qint64 seconds, qint64 nanoseconds, qint64 size)
{
    TFileStamp stamp;
    // In UTC: a time in the local zone would read the zone's file at each stamp.
    stamp.Modified =
        QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000, Qt::UTC);
    stamp.Size = size;
    return stamp;
}

TFileStamp FileStamp(const QString &path)
{
    const QByteArray name = FileNameBytes(path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return RegularFileStamp(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size);
}

#pragma once

#include <QDateTime>
#include <QString>

// What a file looked like when a document read or wrote it: a write by another program changes
// its last-write time or its size.
struct TFileStamp
{
    QDateTime Modified; // invalid: no such file
    qint64 Size = -1;
    bool IsValid() const { return Modified.isValid(); }
    friend bool operator==(const TFileStamp &a, const TFileStamp &b) = default;
};

// The file's stamp; invalid when there is no such file.
TFileStamp FileStamp(const QString &path);
// The stamp of a regular file from its last-write time (since the epoch) and its size.
TFileStamp RegularFileStamp(qint64 seconds, qint64 nanoseconds, qint64 size);

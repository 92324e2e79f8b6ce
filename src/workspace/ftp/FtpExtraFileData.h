#pragma once

#include "workspace/ftp/FtpListParser.h"

#include <QDateTime>
#include <QString>

#include <limits>

// a + b, held at the largest (or smallest) 64-bit value instead of wrapping: a server may list
// sizes whose sum no 64-bit number holds.
inline qint64 FtpSaturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// What the browser keeps of one listed remote entry.
struct TExtraFileData
{
    // The icon theme name for the entry, from the MIME type its name suggests (no file is read).
    QString IconName;
    // The name's bytes as the server listed them (FtpNameFromBytes); FtpShownName shows it.
    QString FileName;
    // Bytes; 0 when the listing gave none; the browser's list stores -1 for folders.
    qint64 Size = 0;
    bool IsDirectory = false;
    bool IsLink = false;
    QString Permissions;
    QDateTime ModifiedDate;

    static TExtraFileData CreateFromListItem(const TFtpListItem &item);
    // The record of the ".." entry the browser puts first outside the root folder.
    static TExtraFileData ParentDir();

    bool IsParentDir() const { return IsDirectory && FileName == QLatin1String(".."); }
    bool IsRealDirectory() const
    {
        return IsDirectory && FileName != QLatin1String(".") && FileName != QLatin1String("..");
    }
    // Size in KB, rounded to the nearest whole number with halves to even (1536 and 2560 bytes
    // both give 2).
    qint64 SizeKB() const;
};

// What an entry's name tells of its kind: the icon theme name and the description of the MIME type
// its extension (the text from its last dot) suggests, else the extension in capitals and "File"
// ("ZZQX File"). No file is read; each extension is looked up once, from any thread.
struct TFtpEntryKind
{
    QString IconName;
    QString TypeName;
};
TFtpEntryKind FtpEntryKind(const QString &fileName, bool isFolder);

// The icon name for an entry of that name, by extension alone.
inline QString FtpIconName(const QString &fileName, bool isFolder)
{
    return FtpEntryKind(fileName, isFolder).IconName;
}

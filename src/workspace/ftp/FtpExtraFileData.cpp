/*
 * Turns a listed FTP entry into the record the browser shows and works out an entry's icon and
 * type from its name. Building a record goes through FtpIconName to FtpEntryKind, whose table is
 * static and shared by all callers under one mutex, so a repeated extension skips the MIME lookup.
 */
#include "workspace/ftp/FtpExtraFileData.h"

#include "workspace/ftp/FtpTranslate.h"

#include <QHash>
#include <QMimeDatabase>

#include <mutex>

TFtpEntryKind FtpEntryKind(const QString &fileName, bool isFolder)
{
    static std::mutex lock;
    static QHash<QString, TFtpEntryKind> known;
    static const QMimeDatabase db;
    // The key is the text from the last dot, with its case kept: "a.tar.gz" gives ".gz", and a
    // name without a dot gives an empty key.
    const qsizetype dot = isFolder ? -1 : fileName.lastIndexOf(u'.');
    // Folders are one kind, kept under a key no extension has.
    const QString key = isFolder ? QStringLiteral("/") : dot >= 0 ? fileName.mid(dot) : QString();
    // Held through the lookup and the insert; callers get a copy, so clearing the table later
    // cannot affect them.
    std::lock_guard<std::mutex> guard(lock);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    TFtpEntryKind kind;
    if (isFolder) {
        kind.IconName = QStringLiteral("folder");
        kind.TypeName = db.mimeTypeForName(QStringLiteral("inode/directory")).comment();
    } else {
        const QMimeType type =
            db.mimeTypeForFile(QStringLiteral("file") + key, QMimeDatabase::MatchExtension);
        kind.IconName = type.iconName();
        if (!key.isEmpty() && !type.isDefault())
            kind.TypeName = type.comment();
    }
    // With an empty key only " File" is left, which trimming turns into "File".
    if (kind.TypeName.isEmpty())
        kind.TypeName =
            (key.mid(1).toUpper() + u' ' + FtpText(QT_TRANSLATE_NOOP("visualftp", "File")))
                .trimmed();
    // A server may list any number of extensions: the table is bounded.
    if (known.size() >= 4096)
        known.clear();
    known.insert(key, kind);
    return kind;
}

TExtraFileData TExtraFileData::CreateFromListItem(const TFtpListItem &item)
{
    TExtraFileData data;
    data.FileName = item.FileName;
    data.Permissions = item.PermissionDisplay;
    // A link to a folder sets both flags, so it gets the folder icon below.
    data.IsLink = item.ItemType == TFtpItemType::ditSymbolicLink ||
                  item.ItemType == TFtpItemType::ditSymbolicLinkDir;
    data.IsDirectory = item.ItemType == TFtpItemType::ditDirectory ||
                       item.ItemType == TFtpItemType::ditSymbolicLinkDir;
    data.Size = item.SizeAvail ? item.Size : 0;
    data.ModifiedDate = item.ModifiedDate;
    data.IconName = FtpIconName(data.FileName, data.IsDirectory);
    return data;
}

TExtraFileData TExtraFileData::ParentDir()
{
    TExtraFileData data;
    data.FileName = QStringLiteral("..");
    data.IsDirectory = true;
    data.IconName = FtpIconName(data.FileName, true);
    return data;
}

qint64 TExtraFileData::SizeKB() const
{
    // Also catches the -1 stored for folders.
    if (Size <= 0)
        return 0;
    const qint64 whole = Size / 1024;
    const qint64 rest = Size % 1024;
    // 3584 bytes are 3 KB and 512 over; 3 is odd, so the result is 4.
    if (rest > 512 || (rest == 512 && (whole & 1)))
        return whole + 1;
    return whole;
}

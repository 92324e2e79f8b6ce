#include "workspace/ftp/FtpExtraFileData.h"

#include <QMimeDatabase>

QString FtpIconName(const QString &fileName, bool isFolder)
{
    if (isFolder)
        return QStringLiteral("folder");
    static const QMimeDatabase db;
    return db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).iconName();
}

TExtraFileData TExtraFileData::CreateFromListItem(const TFtpListItem &item)
{
    TExtraFileData data;
    data.FileName = item.FileName;
    data.Permissions = item.PermissionDisplay;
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
    if (Size <= 0)
        return 0;
    const qint64 whole = Size / 1024;
    const qint64 rest = Size % 1024;
    if (rest > 512 || (rest == 512 && (whole & 1)))
        return whole + 1;
    return whole;
}

#include "workspace/ftp/uRemoteFileNames.h"

#include "workspace/ftp/FtpTranslate.h"

#include <QFile>

QString ExtractRemoteFileName(const QString &remotePath)
{
    return remotePath.mid(remotePath.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {

// The longest file name the local file systems take, in bytes.
constexpr qsizetype kMaxNameBytes = 255;

} // namespace

QString ListedNameFault(const QString &name)
{
    if (name.isEmpty())
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name is empty"));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name stands for a folder itself"));
    if (name.contains(u'/'))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name holds \"/\""));
    if (name.contains(u'\\'))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name holds \"\\\""));
    if (name.contains(QChar(0)))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name holds a NUL character"));
    if (name.contains(u'\r') || name.contains(u'\n'))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name holds a line break"));
    if (QFile::encodeName(name).size() > kMaxNameBytes)
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name is longer than 255 bytes"));
    return {};
}

QString ShownListedName(const QString &name)
{
    constexpr qsizetype kShown = 80;
    QString shown = name.size() > kShown ? name.left(kShown) : name;
    shown.replace(u'\r', QLatin1String("\\r"))
        .replace(u'\n', QLatin1String("\\n"))
        .replace(QChar(0), QLatin1String("\\0"));
    if (name.size() > kShown)
        shown += QLatin1String("...");
    return shown;
}

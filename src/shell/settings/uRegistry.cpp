#include "shell/settings/uRegistry.h"

#include "shell/document/uFileIO.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <mutex>

namespace TRegistry {

namespace {

std::mutex storeLock;
// Set once the file could not be read: the stand-in's folder and why.
QTemporaryDir *standInFolder = nullptr;
QString keysProblem;

// The file the store opens: the user's, unless it could not be read.
QString storeFile()
{
    std::lock_guard lock(storeLock);
    if (!standInFolder) {
        const QString name = FileName();
        QByteArray bytes;
        QString reason;
        if (ReadWholeFile(name, &bytes, &reason) != TFileRead::Unreadable)
            return name;
        // Kept to the program's end, and removed with it.
        static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarvelo-keys-XXXXXX"));
        standInFolder = &folder;
        keysProblem = QStringLiteral("%1: %2 (left as it is: toolbars, keys and layouts changed in "
                                     "this run are not kept)")
                          .arg(name, reason);
    }
    // Without a stand-in, a name no file can have: nothing is read or written.
    return standInFolder->isValid() ? standInFolder->filePath(QStringLiteral("keys.ini"))
                                    : QStringLiteral("/dev/null/keys.ini");
}

} // namespace

QString FileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvadel/Tarvelo2008.ini");
}

std::unique_ptr<QSettings> Open()
{
    return std::make_unique<QSettings>(storeFile(), QSettings::IniFormat);
}

QString Problem()
{
    std::lock_guard lock(storeLock);
    return keysProblem;
}

void WriteList(QSettings &settings, const QString &key, const QStringList &items)
{
    settings.remove(key);
    settings.beginGroup(key);
    settings.setValue(QStringLiteral("Count"), items.size());
    for (int i = 0; i < items.size(); ++i)
        settings.setValue(QString::number(i), items[i]);
    settings.endGroup();
}

QStringList ReadList(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const int count = settings.value(key + QStringLiteral("/Count")).toInt(&ok);
    QStringList items;
    if (!ok)
        return items;
    for (int i = 0; i < count; ++i) {
        const QVariant value = settings.value(key + QLatin1Char('/') + QString::number(i));
        if (!value.isValid())
            break;
        items.append(value.toString());
    }
    return items;
}

bool KeyExists(QSettings &settings, const QString &key)
{
    settings.beginGroup(key);
    const bool exists = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
    settings.endGroup();
    return exists;
}

bool IsValidKeyName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

} // namespace TRegistry

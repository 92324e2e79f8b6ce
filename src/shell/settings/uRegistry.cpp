#include "shell/settings/uRegistry.h"

#include <QStandardPaths>

namespace TRegistry {

QString FileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvadel/Tarvelo2008.ini");
}

std::unique_ptr<QSettings> Open()
{
    return std::make_unique<QSettings>(FileName(), QSettings::IniFormat);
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

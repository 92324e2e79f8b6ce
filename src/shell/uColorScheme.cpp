#include "shell/uColorScheme.h"

#include "shell/uIniFile.h"

#include <limits>

namespace {

const QString kBackground = QStringLiteral("Background");
const QString kForeground = QStringLiteral("Foreground");
const QString kStyle = QStringLiteral("Style");

// A key's value as a number; false when the key is absent or holds no number.
bool readNumber(const TIniFile &ini, const QString &section, const QString &key, qint64 *value)
{
    if (!ini.ValueExists(section, key))
        return false;
    bool ok = false;
    const qint64 v = ini.ReadString(section, key).trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max())
        return false;
    *value = v;
    return true;
}

} // namespace

bool WriteColorScheme(const QString &fileName, const QList<TColorSchemeEntry> &entries,
                      QString *error)
{
    TIniFile ini;
    for (const TColorSchemeEntry &e : entries) {
        ini.WriteString(e.Name, kBackground, QString::number(e.Background));
        ini.WriteString(e.Name, kForeground, QString::number(e.Foreground));
        ini.WriteString(e.Name, kStyle, QString::number(e.Style));
    }
    return ini.Save(fileName, error);
}

bool ReadColorScheme(const QString &fileName, QList<TColorSchemeEntry> &entries)
{
    TIniFile ini;
    if (!ini.Load(fileName))
        return false;
    for (TColorSchemeEntry &e : entries) {
        qint64 v = 0;
        // Numbers written unsigned (0xFF000018 as 4278190104) name the same colour.
        if (readNumber(ini, e.Name, kBackground, &v))
            e.Background = qint32(quint32(v));
        if (readNumber(ini, e.Name, kForeground, &v))
            e.Foreground = qint32(quint32(v));
        if (readNumber(ini, e.Name, kStyle, &v))
            e.Style = int(v & 15);
    }
    return true;
}

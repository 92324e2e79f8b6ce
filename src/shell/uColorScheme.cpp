/*
 * Converts highlighter colours between entries in memory and an INI file with a section per entry,
 * and between colour numbers and their written forms. Reading goes through ParseColorSchemeValue,
 * which accepts more forms than the plain decimal numbers WriteColorScheme produces. One table of
 * colour names serves both the parser and ColorSchemeColorName.
 */
#include "shell/uColorScheme.h"

#include "shell/settings/uIniFile.h"

#include <limits>

namespace {

const QString kBackground = QStringLiteral("Background");
const QString kForeground = QStringLiteral("Foreground");
const QString kStyle = QStringLiteral("Style");

// The standard colour names a colour value may be written as.
const std::pair<const char *, qint32> kColorNames[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},
    {"clGreen", 0x008000},      {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},
    {"clTeal", 0x808000},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},       {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},      {"clMedGray", 0xA4A0A0},
    {"clNone", WinColorNone},   {"clDefault", WinColorDefault},
};

// A key's value as a number; false when the key is absent or holds no number.
bool readNumber(const TIniFile &ini, const QString &section, const QString &key, qint64 *value)
{
    // On false `value` is left alone, and ReadColorScheme then keeps the entry's own number.
    return ini.ValueExists(section, key) &&
           ParseColorSchemeValue(ini.ReadString(section, key), value);
}

} // namespace

bool ParseColorSchemeValue(const QString &text, qint64 *value)
{
    // Spaces around the value and the case of a name do not matter: " $FF " and "clred" both give
    // 255.
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        v = qint64(t.mid(1).toULongLong(&ok, 16));
    } else {
        v = t.toLongLong(&ok);
        if (!ok) {
            for (const auto &[name, color] : kColorNames) {
                if (t.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                    v = color;
                    ok = true;
                }
            }
        }
    }
    // The range joins signed and unsigned 32 bits, so -16777211 and 4278190085 both pass;
    // ReadColorScheme folds the two into one colour with its casts.
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max())
        return false;
    *value = v;
    return true;
}

QString ColorSchemeColorName(qint32 color)
{
    for (const auto &[name, value] : kColorNames) {
        if (value == color)
            return QLatin1String(name);
    }
    // The unsigned cast keeps a negative colour to eight digits: -16777211 gives "$FF000005".
    return QLatin1Char('$') +
           QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

bool WriteColorScheme(const QString &fileName, const QList<TColorSchemeEntry> &entries,
                      QString *error)
{
    // The sections are gathered in a fresh TIniFile, without loading the file that may already
    // exist.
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
        // Only the four style bits are kept, so 19 becomes 3, bold and italic.
        if (readNumber(ini, e.Name, kStyle, &v))
            e.Style = int(v & 15);
    }
    return true;
}

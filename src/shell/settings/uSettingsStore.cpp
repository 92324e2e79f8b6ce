/*
 * Keeps the main window's settings in memory, one value per entry of the SettingDefs table at the
 * same index, and carries them to and from an XML file. Loading goes from LoadFromFile through
 * LoadFromBytes and readFormElements to ParseValue, and lays what it reads over the values already
 * held, so whatever the file lacks stays as it was. Saving makes the whole document in ToBytes
 * before SaveToFile writes it. Beside the table's values live a few named whole numbers and the
 * window's placement, and MergedOver joins the changes of one copy with the values of another.
 */
#include "shell/settings/uSettingsStore.h"

#include "shell/document/uFileIO.h"
#include "shell/settings/uUserData.h"
#include "shell/uXmlText.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// LoadFromBytes and ToBytes share these names; a file with another root element is reported as
// damaged.
const QString kRootElement = QStringLiteral("Configuration");
const QString kFormElement = QStringLiteral("MainForm");

// readFormElements compares these only after the settings and the stored value names, so a setting
// whose element name equalled one of them would take the placement's number.
const QString kPlacementLeft = QStringLiteral("Left");
const QString kPlacementTop = QStringLiteral("Top");
const QString kPlacementWidth = QStringLiteral("Width");
const QString kPlacementHeight = QStringLiteral("Height");
const QString kPlacementMaximized = QStringLiteral("Maximized");

// Stored values the main window keeps beside the control properties.
const QStringList &storedValueNames()
{
    // A name added here is read by readFormElements, merged by MergedOver and written by ToBytes
    // without further change.
    static const QStringList names{QStringLiteral("LastProjectIdx")};
    return names;
}

// A letter of the element name that a setting's storage key gives (ElementName of StorageKey),
// made from the letter of its name at `at`.
char keyLetter(char c, size_t at)
{
    // The same letters as in ElementName, except that a dot becomes '_' here at once, since
    // StorageKey has already replaced it there. If the two rules drift apart, ToBytes writes
    // elements that indexOfKey no longer finds.
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = (c >= '0' && c <= '9') || c == '-';
    return letter || (at > 0 && digit) ? c : '_';
}

// The settings by name and by element name, as ids sorted for halving: the names stay where the
// table holds them instead of being copied into hashed strings at every start.
struct TDefs
{
    // The index does not change once it is built. The ids are 16 bits wide, so the table may hold
    // at most 32767 settings.
    const TSettingDef *defs = nullptr;
    int count = 0;
    std::vector<qint16> byName;
    std::vector<qint16> byKey;
    std::vector<QByteArray> keys; // each setting's element name

    TDefs()
    {
        defs = SettingDefs(&count);
        byName.resize(size_t(count));
        std::iota(byName.begin(), byName.end(), qint16(0));
        byKey = byName;
        keys.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            // A name "Edit1.Text" gives the key "Edit1_Text": the dot is replaced, and the digit
            // stays because it is not the first letter.
            QByteArray key(defs[i].name);
            for (qsizetype at = 0; at < key.size(); ++at)
                key[at] = keyLetter(key[at], size_t(at));
            keys.push_back(key);
        }
        // The sort is stable, so equal names stay in table order and find() gives the one furthest
        // down the table. strcmp orders by byte, which agrees with the case-sensitive comparison
        // in indexOfName as long as the names are ASCII.
        std::stable_sort(byName.begin(), byName.end(), [this](qint16 a, qint16 b) {
            return std::strcmp(defs[a].name, defs[b].name) < 0;
        });
        std::stable_sort(byKey.begin(), byKey.end(),
                         [this](qint16 a, qint16 b) { return keys[size_t(a)] < keys[size_t(b)]; });
    }

    // The id of a name or element name (the last of equal ones); -1 when there is none.
    template <typename Compare> int find(const std::vector<qint16> &ids, Compare compare) const
    {
        // The partition point is the first id greater than the one sought, so the match, if there
        // is one, stands just before it. With the keys a, b, b, c and b sought, it is position 3,
        // and position 2, the second b, is returned. When it is the beginning, nothing is small
        // enough to match and nothing may be dereferenced.
        const auto end = std::partition_point(ids.begin(), ids.end(),
                                              [&](qint16 id) { return compare(id) <= 0; });
        return end != ids.begin() && compare(*(end - 1)) == 0 ? *(end - 1) : -1;
    }
    int indexOfName(const QString &name) const
    {
        // The comparison runs from the table's name to the sought one; swapping the sides would
        // turn the sign that find() relies on.
        return find(byName, [&](qint16 id) {
            return QString::compare(QLatin1StringView(defs[id].name), name, Qt::CaseSensitive);
        });
    }
    int indexOfKey(QStringView key) const
    {
        // Case counts here as well, so an element that differs from its key only in case is not
        // found.
        return find(byKey,
                    [&](qint16 id) { return QLatin1StringView(keys[size_t(id)]).compare(key); });
    }
};

const TDefs &defs()
{
    // Built at the first call and shared by all stores; the language makes that first construction
    // safe between threads.
    static const TDefs d;
    return d;
}

// The inverse of parseSet: an empty list gives "[]", which reads back as an empty list. An item
// must not hold a comma, or it comes back as two.
QString setText(const QStringList &items)
{
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Spaces around the brackets and the items are dropped, so " [a, b] " gives "a" and "b". Without
// both brackets it returns false and leaves the list untouched.
bool parseSet(const QString &text, QStringList *items)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    items->clear();
    for (const QString &part : t.mid(1, t.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts))
        items->append(part.trimmed());
    return true;
}

// Reads decimal text, or hexadecimal text after a '$'. Integer settings, colours, the numbers of a
// font, stored values and the placement all come through here, so each of them accepts both forms.
bool parseInt(const QString &text, int *value)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('$'))) { // hexadecimal colour form
        // Read as 64 bits, because a system colour has the top bit set and would not fit an int.
        // The 32 bits are then taken as signed: "$80000005" becomes -2147483643 and "$FFFFFFFF"
        // becomes -1.
        const qlonglong v = t.mid(1).toLongLong(&ok, 16);
        if (!ok || v < 0 || v > 0xFFFFFFFFLL)
            return false;
        *value = qint32(quint32(v));
        return true;
    }
    *value = t.toInt(&ok);
    return ok;
}

// ToBytes pairs these names with its array of field texts by position, so the order and number of
// both must change together.
const char *fontFieldNames[] = {"Charset", "Color", "Height", "Name", "Pitch", "Style"};

// The text holds Name|Height|Charset|Color|Pitch|Style, the style as a bracketed set. A part that
// is missing at the end reads as empty text or 0. The numbers must be decimal, because toInt,
// unlike parseInt, does not take the '$' form.
TFontSetting parseFontDefault(const char *text)
{
    const QStringList p = QString::fromLatin1(text).split(QLatin1Char('|'));
    TFontSetting f;
    f.Name = p.value(0);
    f.Height = p.value(1).toInt();
    f.Charset = p.value(2).toInt();
    f.Color = p.value(3).toInt();
    f.Pitch = p.value(4);
    parseSet(p.value(5), &f.Style);
    return f;
}

// The path and the error go into the result for the caller to show; an empty path means that no
// copy was made.
bool keepSettingsBackup(const QString &fileName, TSettingsLoadResult *result)
{
    result->backupPath = KeepBackupCopy(fileName, &result->backupError);
    return !result->backupPath.isEmpty();
}

} // namespace

// Filling the values here lets the other methods index FValues without a check, as it has an entry
// for each setting from the start.
TSettingsStore::TSettingsStore()
{
    Reset();
}

int TSettingsStore::Count()
{
    return defs().count;
}

// The index is not checked: it must lie between 0 and Count() - 1, so test the result of IndexOf
// for -1 before passing it on.
const TSettingDef &TSettingsStore::Def(int index)
{
    return defs().defs[index];
}

// Names are matched exactly, case included; -1 stands for an unknown one.
int TSettingsStore::IndexOf(const QString &name)
{
    return defs().indexOfName(name);
}

QString TSettingsStore::StorageKey(const QString &name)
{
    QString key = name;
    key.replace(QLatin1Char('.'), QLatin1Char('_'));
    return key;
}

// Makes any key a usable element name: "2a b" becomes "_a_b", since a digit may not come first and
// a space may not occur at all. An empty key gives "_".
QString TSettingsStore::ElementName(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            c == QLatin1Char('_');
        const bool digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('-') || c == QLatin1Char('.');
        out.append(letter || (i > 0 && digit) ? c : QLatin1Char('_'));
    }
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// Each kind must come out in exactly the type that valueIsValid asks for, or a default could not
// be passed back to SetValue.
QVariant TSettingsStore::DefaultValue(int index)
{
    const TSettingDef &d = Def(index);
    switch (d.type) {
    case TSettingType::Boolean:
        // Only the exact text "TRUE" counts here; the other spellings ParseBool knows would give
        // false.
        return QVariant(qstrcmp(d.defaultText, "TRUE") == 0);
    case TSettingType::Integer:
    case TSettingType::Color:
        return QVariant(QByteArray(d.defaultText).toInt());
    case TSettingType::Text: {
        QString text = QString::fromUtf8(d.defaultText);
        // Replaced only when it is the whole default, not inside a longer text. The slash is added
        // because homePath() gives the folder without one.
        if (text == QLatin1String("$HOME"))
            text = QDir::homePath() + QLatin1Char('/');
        return QVariant(text);
    }
    case TSettingType::Font:
        return QVariant::fromValue(parseFontDefault(d.defaultText));
    case TSettingType::Set: {
        QStringList items;
        parseSet(QString::fromLatin1(d.defaultText), &items);
        return QVariant(items);
    }
    }
    return {};
}

// Drops the stored numbers and the placement too. Loading does not call this, so a store that
// already holds changes must be reset first if only the file's values are to count.
void TSettingsStore::Reset()
{
    FValues.resize(Count());
    for (int i = 0; i < Count(); ++i)
        FValues[i] = DefaultValue(i);
    FStored.clear();
    FPlacement = {};
}

// Compares types exactly and converts nothing: the text "5" is refused for an Integer setting
// although QVariant could turn it into a number. Both ends of an integer's range are allowed.
bool TSettingsStore::valueIsValid(int index, const QVariant &value) const
{
    const TSettingDef &d = Def(index);
    switch (d.type) {
    case TSettingType::Boolean:
        return value.typeId() == QMetaType::Bool;
    case TSettingType::Integer:
        return value.typeId() == QMetaType::Int && value.toInt() >= d.minValue &&
               value.toInt() <= d.maxValue;
    case TSettingType::Color:
        return value.typeId() == QMetaType::Int;
    case TSettingType::Text:
        return value.typeId() == QMetaType::QString;
    case TSettingType::Font:
        return value.metaType() == QMetaType::fromType<TFontSetting>();
    case TSettingType::Set:
        return value.typeId() == QMetaType::QStringList;
    }
    return false;
}

// An unknown name gives an invalid QVariant besides the warning, so the typed getters below then
// return false, 0, empty text, an empty list or a default font.
QVariant TSettingsStore::Value(const QString &name) const
{
    const int i = IndexOf(name);
    if (i < 0) {
        qWarning() << "settings: no setting named" << name;
        return {};
    }
    return FValues.at(i);
}

// The old value stays when the name is unknown or the value does not fit, so FValues keeps only
// values of the right type and range.
bool TSettingsStore::SetValue(const QString &name, const QVariant &value)
{
    const int i = IndexOf(name);
    if (i < 0) {
        qWarning() << "settings: no setting named" << name;
        return false;
    }
    if (!valueIsValid(i, value)) {
        qWarning() << "settings: value of the wrong kind or out of range for" << name << value;
        return false;
    }
    FValues[i] = value;
    return true;
}

// This and the getters below leave the conversion to QVariant and do not check the setting's kind;
// asking for the wrong one gives a converted or empty value without a warning.
bool TSettingsStore::Checked(const QString &name) const
{
    return Value(name).toBool();
}

int TSettingsStore::Int(const QString &name) const
{
    return Value(name).toInt();
}

QString TSettingsStore::Text(const QString &name) const
{
    return Value(name).toString();
}

qint32 TSettingsStore::Color(const QString &name) const
{
    return Value(name).toInt();
}

TFontSetting TSettingsStore::Font(const QString &name) const
{
    return Value(name).value<TFontSetting>();
}

QStringList TSettingsStore::Set(const QString &name) const
{
    return Value(name).toStringList();
}

// The invalid QVariant tells a number that was never stored from a stored 0.
QVariant TSettingsStore::StoredValue(const QString &name) const
{
    const auto it = FStored.constFind(name);
    return it == FStored.constEnd() ? QVariant() : QVariant(it.value());
}

// Takes any name, but ToBytes writes only those listed in storedValueNames().
void TSettingsStore::SetStoredValue(const QString &name, int value)
{
    FStored.insert(name, value);
}

// Looks at the control properties only and gives their names in table order; stored numbers and
// the placement are not compared, unlike in operator==.
QStringList TSettingsStore::Differences(const TSettingsStore &other) const
{
    QStringList names;
    for (int i = 0; i < Count(); ++i) {
        if (FValues.at(i) != other.FValues.at(i))
            names.append(QString::fromLatin1(Def(i).name));
    }
    return names;
}

bool TSettingsStore::operator==(const TSettingsStore &o) const
{
    return FValues == o.FValues && FStored == o.FStored && FPlacement == o.FPlacement;
}

QString TSettingsStore::DefaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tarvelo2008.xml");
}

QString TSettingsStore::BoolText(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Case and outer spaces do not matter: " yes " is true. For other text the result is false as
// well, so only *ok tells it from a real "NO"; the pointer must not be null.
bool TSettingsStore::ParseBool(const QString &text, bool *ok)
{
    const QString t = text.trimmed().toUpper();
    *ok = true;
    if (t == QLatin1String("TRUE") || t == QLatin1String("YES") || t == QLatin1String("Y"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("NO") || t == QLatin1String("N"))
        return false;
    *ok = false;
    return false;
}

// Gives text that ParseValue reads back. Colours are written in decimal, so one read as "$FF" is
// saved as "255".
QString TSettingsStore::FormatValue(TSettingType type, const QVariant &value)
{
    switch (type) {
    case TSettingType::Boolean:
        return BoolText(value.toBool());
    case TSettingType::Integer:
    case TSettingType::Color:
        return QString::number(value.toInt());
    case TSettingType::Text:
        return XmlSafeText(value.toString());
    case TSettingType::Set:
        return setText(value.toStringList());
    // A font has no single text; ToBytes writes it as nested elements instead.
    case TSettingType::Font:
        break;
    }
    return {};
}

// An invalid QVariant means failure, with *problem completing a sentence for the user. Empty text
// is still a valid value for a Text setting, so callers must test isValid() and not whether the
// text is empty.
QVariant TSettingsStore::ParseValue(const TSettingDef &def, const QString &text, QString *problem)
{
    switch (def.type) {
    case TSettingType::Boolean: {
        bool ok = false;
        const bool v = ParseBool(text, &ok);
        if (!ok) {
            *problem = QStringLiteral("not a Boolean");
            return {};
        }
        return QVariant(v);
    }
    case TSettingType::Integer: {
        int v = 0;
        if (!parseInt(text, &v)) {
            *problem = QStringLiteral("not a whole number");
            return {};
        }
        // A number out of range is refused, not moved to the nearest end: with a range of 0..10,
        // "11" leaves the setting at the value it had.
        if (v < def.minValue || v > def.maxValue) {
            *problem = QStringLiteral("out of range %1..%2").arg(def.minValue).arg(def.maxValue);
            return {};
        }
        return QVariant(v);
    }
    case TSettingType::Color: {
        int v = 0;
        if (!parseInt(text, &v)) {
            *problem = QStringLiteral("not a colour number");
            return {};
        }
        return QVariant(v);
    }
    case TSettingType::Text:
        return QVariant(text);
    case TSettingType::Set: {
        QStringList items;
        if (!parseSet(text, &items)) {
            *problem = QStringLiteral("not a set");
            return {};
        }
        return QVariant(items);
    }
    case TSettingType::Font:
        break;
    }
    *problem = QStringLiteral("cannot be read as text");
    return {};
}

// Expects the reader at the start of the form element and leaves it at its end, so that
// LoadFromBytes can go on with the next one. One bad value is noted and passed over, while an XML
// error ends the loop.
void TSettingsStore::readFormElements(QXmlStreamReader &xml, TSettingsLoadResult *result)
{
    const auto problem = [result](const QString &key, const QString &what) {
        result->problems.append(QStringLiteral("%1: %2").arg(key, what));
    };
    while (!xml.hasError() && xml.readNextStartElement()) {
        const QString key = xml.name().toString();
        const int index = defs().indexOfKey(key);
        if (index >= 0 && Def(index).type == TSettingType::Font) {
            // Starts from the present font, so a field the file leaves out keeps its value. The
            // changes are made on this copy and stored only if no field failed; a font is never
            // taken over by halves.
            TFontSetting font = FValues.at(index).value<TFontSetting>();
            bool fontOk = true;
            int fields = 0;
            while (!xml.hasError() && xml.readNextStartElement()) {
                ++fields;
                const QString field = xml.name().toString();
                const QString text = xml.readElementText();
                int n = 0;
                // The number is parsed before its field name is looked at, so a field with an
                // unknown name is passed over if it holds a number and spoils the font if it does
                // not.
                if (field == QLatin1String("Name"))
                    font.Name = text;
                else if (field == QLatin1String("Pitch"))
                    font.Pitch = text;
                else if (field == QLatin1String("Style"))
                    fontOk = parseSet(text, &font.Style) && fontOk;
                else if (!parseInt(text, &n))
                    fontOk = false;
                else if (field == QLatin1String("Height"))
                    font.Height = n;
                else if (field == QLatin1String("Charset"))
                    font.Charset = n;
                else if (field == QLatin1String("Color"))
                    font.Color = n;
            }
            // After an XML error the font may be incomplete, so it is dropped; LoadFromBytes
            // reports the error itself.
            if (xml.hasError())
                break;
            // A font element without any field is reported too, as it says nothing about the font.
            if (fontOk && fields > 0)
                FValues[index] = QVariant::fromValue(font);
            else
                problem(key, QStringLiteral("not a font"));
            // The inner loop has already consumed the font's end, so reading its text below would
            // go wrong.
            continue;
        }
        // Child elements are skipped rather than treated as an error, so an unknown key with
        // nested content is passed over whole and reading goes on behind it.
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (xml.hasError())
            break;
        if (index >= 0) {
            QString why;
            const QVariant v = ParseValue(Def(index), text, &why);
            if (v.isValid())
                FValues[index] = v;
            else
                problem(key, QStringLiteral("\"%1\" is %2").arg(text, why));
        } else if (storedValueNames().contains(key)) {
            // An empty element counts as not stored and is no problem; other text that is no
            // number is reported.
            int v = 0;
            if (parseInt(text, &v))
                FStored.insert(key, v);
            else if (!text.trimmed().isEmpty())
                problem(key, QStringLiteral("\"%1\" is not a whole number").arg(text));
        } else if (key == kPlacementLeft || key == kPlacementTop || key == kPlacementWidth ||
                   key == kPlacementHeight) {
            int v = 0;
            if (parseInt(text, &v)) {
                (key == kPlacementLeft    ? FPlacement.Left
                 : key == kPlacementTop   ? FPlacement.Top
                 : key == kPlacementWidth ? FPlacement.Width
                                          : FPlacement.Height) = v;
                // Worked out anew after each number, because the four may come in any order. Only
                // a width and a height above zero make the placement valid; Left and Top may be
                // negative.
                FPlacement.Valid = FPlacement.Width > 0 && FPlacement.Height > 0;
            }
        } else if (key == kPlacementMaximized) {
            // Text that ParseBool cannot read counts as not maximized.
            bool ok = false;
            FPlacement.Maximized = ParseBool(text, &ok);
        } else {
            // Noted because ToBytes writes only the keys it knows; LoadFromFile keeps a copy of
            // the file when this list is not empty.
            result->ignoredKeys.append(key);
        }
    }
}

// A missing file is no problem: the values stay as they are and the result is returned as it was
// made.
TSettingsLoadResult TSettingsStore::LoadFromFile(const QString &fileName)
{
    TSettingsLoadResult result;
    QByteArray bytes;
    QString reason;
    const TFileRead read = ReadWholeFile(fileName, &bytes, &reason);
    if (read == TFileRead::Missing)
        return result;
    if (read == TFileRead::Unreadable) {
        // Nothing read: the copy fails too, and the file is then held, so that the defaults are
        // not written over it at closing.
        result.status = TSettingsLoadResult::Damaged;
        result.problems.append(QStringLiteral("%1: %2").arg(fileName, reason));
        keepSettingsBackup(fileName, &result);
        return result;
    }
    // A file with nothing but white space is treated like a missing one, so it is neither reported
    // nor copied.
    if (bytes.trimmed().isEmpty())
        return result;
    // Only the name without its folder goes into the problem texts.
    LoadFromBytes(bytes, QFileInfo(fileName).fileName(), &result);
    // Values that could not be used, or keys this version does not know, would be gone after the
    // next save: keep the file as it was.
    if (result.status == TSettingsLoadResult::Damaged || !result.ignoredKeys.isEmpty())
        keepSettingsBackup(fileName, &result);
    return result;
}

// The result must come in fresh, since any problem already listed in it would make the status
// Damaged.
void TSettingsStore::LoadFromBytes(const QByteArray &bytes, const QString &shownName,
                                   TSettingsLoadResult *out)
{
    TSettingsLoadResult &result = *out;
    if (bytes.trimmed().isEmpty())
        return;
    QXmlStreamReader xml(bytes);
    bool sawRoot = false;
    if (xml.readNextStartElement()) {
        sawRoot = xml.name() == kRootElement;
        // Raising the error here sends a wrong root through the same report as broken XML, with
        // its line and column.
        if (!sawRoot)
            xml.raiseError(QStringLiteral("the root element is not \"Configuration\""));
    }
    // Elements beside the form are skipped without being noted in ignoredKeys, so they alone do
    // not lead to a backup copy.
    while (sawRoot && !xml.hasError() && xml.readNextStartElement()) {
        if (xml.name() == kFormElement)
            readFormElements(xml, &result);
        else
            xml.skipCurrentElement();
    }
    // Put before the other problems, since it explains why reading stopped. The values read before
    // the error stay in the store.
    if (xml.hasError()) {
        result.problems.prepend(QStringLiteral("%1:%2:%3: %4")
                                    .arg(shownName)
                                    .arg(xml.lineNumber())
                                    .arg(xml.columnNumber())
                                    .arg(xml.errorString()));
    }
    result.status =
        result.problems.isEmpty() ? TSettingsLoadResult::Loaded : TSettingsLoadResult::Damaged;
}

bool TSettingsStore::SaveToFile(const QString &fileName, QString *error) const
{
    // The settings folder may not exist yet at the first save.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // The text is made whole first; the writer then gives the system's reason for a failure.
    return WriteBinaryFile(fileName, ToBytes(), error);
}

// A merge of three states: a setting changed here since `read` wins, and the rest comes from
// `theirs`. If `read` has 5 and `theirs` 8, a 5 here gives 8, while a 6 here gives 6.
TSettingsStore TSettingsStore::MergedOver(const TSettingsStore &read,
                                          const TSettingsStore &theirs) const
{
    TSettingsStore merged = theirs;
    for (int i = 0; i < Count(); ++i) {
        if (FValues.at(i) != read.FValues.at(i))
            merged.FValues[i] = FValues.at(i);
    }
    for (const QString &name : storedValueNames()) {
        // The -1 stands for a missing number, so the second test is needed to tell a stored -1
        // from none at all. A number removed here since `read` is removed from the result too.
        if (FStored.value(name, -1) == read.FStored.value(name, -1) &&
            FStored.contains(name) == read.FStored.contains(name))
            continue;
        if (FStored.contains(name))
            merged.FStored.insert(name, FStored.value(name));
        else
            merged.FStored.remove(name);
    }
    // The window's place is this copy's own.
    if (FPlacement.Valid)
        merged.FPlacement = FPlacement;
    return merged;
}

// Writes the placement first, then the settings in table order, then the stored numbers. Reading
// goes by name, so this order matters only for keeping saved files alike.
QByteArray TSettingsStore::ToBytes() const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(kRootElement);
    xml.writeStartElement(kFormElement);
    // A placement that is not valid is left out, so a later load does not take up a window without
    // a size.
    if (FPlacement.Valid) {
        xml.writeTextElement(kPlacementLeft, QString::number(FPlacement.Left));
        xml.writeTextElement(kPlacementTop, QString::number(FPlacement.Top));
        xml.writeTextElement(kPlacementWidth, QString::number(FPlacement.Width));
        xml.writeTextElement(kPlacementHeight, QString::number(FPlacement.Height));
        xml.writeTextElement(kPlacementMaximized, BoolText(FPlacement.Maximized));
    }
    for (int i = 0; i < Count(); ++i) {
        const TSettingDef &d = Def(i);
        // Must give the same text as the key TDefs builds for this setting, as indexOfKey looks it
        // up when the file is read.
        const QString key = ElementName(StorageKey(QString::fromLatin1(d.name)));
        if (d.type != TSettingType::Font) {
            xml.writeTextElement(key, FormatValue(d.type, FValues.at(i)));
            continue;
        }
        const TFontSetting f = FValues.at(i).value<TFontSetting>();
        // In the order of fontFieldNames; a text moved here alone would be saved under another
        // field's name.
        const QString fields[] = {QString::number(f.Charset), QString::number(f.Color),
                                  QString::number(f.Height),  XmlSafeText(f.Name),
                                  XmlSafeText(f.Pitch),       setText(f.Style)};
        xml.writeStartElement(key);
        for (int k = 0; k < 6; ++k)
            xml.writeTextElement(QString::fromLatin1(fontFieldNames[k]), fields[k]);
        xml.writeEndElement();
    }
    // A number that is not stored gets no element, so it is still missing after a load and is not
    // turned into 0.
    for (const QString &name : storedValueNames()) {
        if (FStored.contains(name))
            xml.writeTextElement(name, QString::number(FStored.value(name)));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

/*
 * Reads INI text into sections with their entries in file order, looks values up by name and
 * writes the whole back. Loading goes from file to bytes to text and saving takes the same steps
 * in reverse, so only LoadText and SaveText deal with the format. Both section() overloads search
 * through FSectionIndex, which must agree with the positions in FSections. Comments and blank
 * lines are not stored, so a saved file holds just sections and entries.
 */
#include "shell/settings/uIniFile.h"

#include "shell/document/uFileIO.h"
#include "shell/document/uTextLines.h"

bool TIniFile::Load(const QString &fileName, QStringList *problems)
{
    QByteArray bytes;
    // On failure the contents loaded before stay, since nothing is cleared until LoadText runs.
    if (!ReadBinaryFile(fileName, &bytes, problems))
        return false;
    LoadBytes(bytes);
    return true;
}

void TIniFile::LoadBytes(const QByteArray &bytes)
{
    LoadText(DecodeText(bytes));
}

void TIniFile::LoadText(const QString &text)
{
    FSections.clear();
    FSectionIndex.clear();
    TSection *current = nullptr;
    for (const QString &raw : SplitTextLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A header met twice gives back the section made first, so the later entries join the
            // earlier ones. Appending a section may move the others in memory, which is why the
            // pointer is set anew at each header.
            current = section(line.mid(1, line.size() - 2).trimmed(), true);
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || !current)
            continue;
        // The key is trimmed but the value keeps its spaces: " a = b " gives the key "a" and the
        // value " b ".
        current->Values.append({line.left(eq).trimmed(), raw.mid(raw.indexOf('=') + 1)});
    }
}

bool TIniFile::Save(const QString &fileName, QString *error) const
{
    return WriteBinaryFile(fileName, SaveBytes(), error);
}

QByteArray TIniFile::SaveBytes() const
{
    return SaveText().toUtf8();
}

QString TIniFile::SaveText() const
{
    QString text;
    for (const TSection &s : FSections) {
        text += QLatin1Char('[') + s.Name + QStringLiteral("]\r\n");
        for (const auto &v : s.Values)
            text += v.first + QLatin1Char('=') + v.second + QStringLiteral("\r\n");
    }
    return text;
}

TIniFile::TSection *TIniFile::section(const QString &name, bool create)
{
    const QString key = name.toCaseFolded();
    if (const auto it = FSectionIndex.constFind(key); it != FSectionIndex.cend())
        return &FSections[*it];
    if (!create)
        return nullptr;
    // The size before the append is the new section's position, so the index entry has to be made
    // first.
    FSectionIndex.insert(key, FSections.size());
    FSections.append({name, {}});
    return &FSections.last();
}

const TIniFile::TSection *TIniFile::section(const QString &name) const
{
    const auto it = FSectionIndex.constFind(name.toCaseFolded());
    return it == FSectionIndex.cend() ? nullptr : &FSections[*it];
}

// When a loaded file repeats a key, the first entry wins; WriteString changes that same entry, so
// what it writes is what is read back.
QString TIniFile::ReadString(const QString &sectionName, const QString &key,
                             const QString &defaultValue) const
{
    if (const TSection *s = section(sectionName)) {
        for (const auto &v : s->Values) {
            if (v.first.compare(key, Qt::CaseInsensitive) == 0)
                return v.second;
        }
    }
    return defaultValue;
}

bool TIniFile::ValueExists(const QString &sectionName, const QString &key) const
{
    if (const TSection *s = section(sectionName)) {
        for (const auto &v : s->Values) {
            if (v.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

void TIniFile::WriteString(const QString &sectionName, const QString &key, const QString &value)
{
    // Line breaks would split the entry: an INI value is one line.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    TSection *s = section(sectionName, true);
    for (auto &entry : s->Values) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = v;
            return;
        }
    }
    s->Values.append({key, v});
}

void TIniFile::DeleteKey(const QString &sectionName, const QString &key)
{
    if (TSection *s = section(sectionName, false)) {
        // Takes out every repeat of the key, or a later one would surface in ReadString. An
        // emptied section stays, and SaveText still writes its header.
        s->Values.removeIf(
            [&](const auto &v) { return v.first.compare(key, Qt::CaseInsensitive) == 0; });
    }
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const TSection &s : FSections)
        names.append(s.Name);
    return names;
}

QStringList TIniFile::Keys(const QString &sectionName) const
{
    QStringList keys;
    if (const TSection *s = section(sectionName)) {
        for (const auto &v : s->Values)
            keys.append(v.first);
    }
    return keys;
}

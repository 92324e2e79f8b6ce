#pragma once

#include "shell/settings/uSettingsKeys.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QXmlStreamReader;

// A font setting as the settings file keeps it (the editor and gutter fonts).
struct TFontSetting
{
    QString Name;
    int Height = 0; // pixels
    int Charset = 0;
    qint32 Color = 0; // colour number 0x00BBGGRR, negative: system colour
    QString Pitch = QStringLiteral("fpDefault");
    QStringList Style; // fsBold, fsItalic, fsUnderline, fsStrikeOut

    bool operator==(const TFontSetting &o) const = default;
};
Q_DECLARE_METATYPE(TFontSetting)

// Size and position of the main window, restored at first show and written at closing.
struct TWindowPlacement
{
    bool Valid = false;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Maximized = false;

    bool operator==(const TWindowPlacement &o) const = default;
};

// What reading the settings file found.
struct TSettingsLoadResult
{
    enum Status
    {
        NoFile,  // no file (or an empty one): everything keeps its default
        Loaded,  // every value read
        Damaged, // not XML, cut short, or values that could not be used
    };
    Status status = NoFile;
    QStringList problems;    // one line per thing that could not be read
    QStringList ignoredKeys; // keys in the file that no setting has
    QString backupPath;      // where the file was kept before it can be overwritten; empty if not
    QString backupError;     // why keeping the copy failed
};

// Every user setting of the program under its "control.property" name, typed, with its default.
// The main window owns one; the preferences dialog edits a copy and assigns it back.
// The settings file is its serialisation: root "Configuration", one element "MainForm" holding
// one element per setting named "control_property".
class TSettingsStore
{
public:
    TSettingsStore(); // every setting at its default

    // The definitions, in storage order.
    static int Count();
    static const TSettingDef &Def(int index);
    static int IndexOf(const QString &name);        // -1 for an unknown name
    static QString StorageKey(const QString &name); // "chkEditorWantTabs_Checked"
    static QString ElementName(const QString &key); // characters XML names cannot hold -> "_"
    static QVariant DefaultValue(int index);

    void Reset(); // every setting back to its default; no stored values, no placement

    QVariant Value(const QString &name) const;
    bool SetValue(const QString &name, const QVariant &value); // false: unknown name or wrong type

    bool Checked(const QString &name) const;
    int Int(const QString &name) const;
    QString Text(const QString &name) const;
    qint32 Color(const QString &name) const;
    TFontSetting Font(const QString &name) const;
    QStringList Set(const QString &name) const;

    // Stored values by name ("LastProjectIdx"): null when absent.
    QVariant StoredValue(const QString &name) const;
    void SetStoredValue(const QString &name, int value);

    TWindowPlacement Placement() const { return FPlacement; }
    void SetPlacement(const TWindowPlacement &p) { FPlacement = p; }

    // Names of the settings whose values differ from other's.
    QStringList Differences(const TSettingsStore &other) const;

    // The settings file in the application-data folder: ~/.config/tarvelo2008.xml.
    static QString DefaultFileName();

    // Reads the file over the current values; a key the file lacks keeps its value. A file that
    // cannot be read whole is first kept beside as "<file>.bak".
    TSettingsLoadResult LoadFromFile(const QString &fileName);
    // Writes the whole store through a temporary file; the previous file stays if this fails.
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;
    // The same from and to the file's bytes (`shownName` names the file in the problems); no
    // copy of a damaged text is kept.
    void LoadFromBytes(const QByteArray &bytes, const QString &shownName,
                       TSettingsLoadResult *result);
    QByteArray ToBytes() const;
    // The store to write over `theirs` (what another running copy wrote since this one read
    // `read`): each setting and stored value this store changed since is its own, the rest
    // theirs; the window's placement is this store's.
    TSettingsStore MergedOver(const TSettingsStore &read, const TSettingsStore &theirs) const;

    // Text forms of the file.
    static QString BoolText(bool value);
    static bool ParseBool(const QString &text, bool *ok);
    static QString FormatValue(TSettingType type, const QVariant &value); // not for fonts
    static QVariant ParseValue(const TSettingDef &def, const QString &text, QString *problem);

    bool operator==(const TSettingsStore &o) const;

private:
    bool valueIsValid(int index, const QVariant &value) const;
    // Takes the elements of the form element the reader stands in, until its end.
    void readFormElements(QXmlStreamReader &xml, TSettingsLoadResult *result);

    QVector<QVariant> FValues;
    QHash<QString, int> FStored;
    TWindowPlacement FPlacement;
};

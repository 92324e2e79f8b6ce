#pragma once

#include <QObject>
#include <QStringList>

class QMenu;
class TCommandBinder;
class QTranslator;
class TSettingsStore;

// The interface languages: the built-in English (index 0), then one per translation file
// ("*.qm") of the program's "Languages" folder, in name order. Selecting a language installs its
// translation, so every text made from then on follows it; the windows made before keep theirs
// until the next start, which selects the stored language before any window exists.
class TLanguages : public QObject
{
    Q_OBJECT

public:
    static TLanguages &Instance();

    // The program's "Languages" folder.
    static QString Folder();
    // Looks for translation files in the folder (not in its sub-folders); false when the folder
    // does not exist, leaving only the built-in language.
    bool Scan(const QString &folder);
    int Count() const { return int(FFiles.size()) + 1; }
    int Current() const { return FCurrent; }
    QString Name(int index) const;
    // Installs the language's translation. False for an index that names no language or a file
    // that cannot be read; the current language then stays.
    bool Select(int index);
    // The language the stored count and index ask for: 0 when the stored count differs from the
    // number of languages found now, else the stored index when it names a language; -1 (keep
    // the current one) when either text is not a number or the index names no language.
    int StoredChoice(const QString &countText, const QString &indexText) const;
    // Scans the program's folder and selects the language the settings ask for (StoredChoice of
    // their stored count and index).
    void SelectStored(const TSettingsStore &settings);
    // Empties the menu and fills it with one checkable item per language, the current one
    // checked; choosing an item selects that language (the handler is bound through `binder`).
    void FillMenu(QMenu *menu, TCommandBinder *binder = nullptr);

private:
    TLanguages() = default;

    QStringList FFiles;
    int FCurrent = 0;
    QTranslator *FTranslator = nullptr;
};

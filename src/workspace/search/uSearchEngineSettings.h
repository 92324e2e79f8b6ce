#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// One history of the search settings ("item" elements): newest first as the writers keep it.
class TXMLSearchHistoryType
{
public:
    int Count() const { return int(FItems.size()); }
    QString Item(int index) const { return FItems.value(index); }
    void Clear() { FItems.clear(); }
    void Add(const QString &text) { FItems.append(text); }
    void Insert(int index, const QString &text) { FItems.insert(index, text); }
    const QStringList &Items() const { return FItems; }
    void SetItems(const QStringList &items) { FItems = items; }

private:
    QStringList FItems;
};

// What search and replace remembers between runs: the values and histories of the settings file
// "searchReplace.xml" (root element "searchEngine"). A plain value: the engine copies it for the
// duration of an operation, so its worker never reads what the main thread may change.
class TXMLSearchEngineType
{
public:
    // Search methods and scopes as stored.
    enum TMethod : int
    {
        smPlainText = 0,
        smWildcards = 1,
        smRegExpr = 2,
    };
    enum TScope : int
    {
        ssSelectedText = 0,
        ssCurrentDocument = 1,
        ssFromCaret = 2,
        ssAllDocuments = 3,
        ssProjectFiles = 4,
        ssDirectory = 5,
    };

    int SearchMethod = smPlainText;
    int SearchScope = ssCurrentDocument;
    QString SearchText;
    QString ReplaceText;
    bool CaseSensitivy = false;
    bool WholeWordsOnly = false;
    bool SearchBackward = false;
    bool MarkResults = false;
    bool IncludeSubDir = true;
    QString DirectoryPath;
    QString DirectoryMasks = QStringLiteral("*");
    TXMLSearchHistoryType SearchTextHistory;
    TXMLSearchHistoryType ReplaceTextHistory;
    TXMLSearchHistoryType DirectoryPathHistory;
    TXMLSearchHistoryType DirectoryMasksHistory;

    // The document text: every value and history, UTF-8 XML.
    QByteArray ToXml() const;
};

// The settings to write when another running copy wrote `theirs` since this copy read `read`:
// each value this copy changed since is its own, the rest theirs; each history takes what this
// copy put at its top or took out, over theirs.
TXMLSearchEngineType MergeSearchSettings(const TXMLSearchEngineType &read,
                                         const TXMLSearchEngineType &mine,
                                         const TXMLSearchEngineType &theirs);

// A settings document with the defaults.
std::shared_ptr<TXMLSearchEngineType> NewSearchEngine();

// How reading a settings file went.
enum class TSearchSettingsLoad
{
    Loaded,   // the file's values
    Missing,  // no file: the defaults
    Outdated, // a file of earlier builds (root "searchReplace") or an empty one: the defaults
    Damaged,  // unreadable or not a settings file: kept beside as "<file>.bak", see the error
};

// Reads a settings file. Values that cannot be read take their default ("includeSubDir" and
// "markResults" are true when missing or empty); null unless Loaded.
std::shared_ptr<TXMLSearchEngineType>
LoadSearchEngine(const QString &fileName, TSearchSettingsLoad *result, QString *error = nullptr);
// Parses settings from the bytes of a file; null with the reason when they are no settings
// document. `outdated` tells a document of earlier builds.
std::shared_ptr<TXMLSearchEngineType> ParseSearchEngine(const QByteArray &bytes, bool *outdated,
                                                        QString *error);

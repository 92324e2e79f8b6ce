#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// One match in a result line: the 1-based start and the length, in UTF-16 code units of the
// stored line text.
struct TSearchEngineLineItem
{
    int Start = 0;
    int Length = 0;
    friend bool operator==(const TSearchEngineLineItem &, const TSearchEngineLineItem &) = default;
};
using TSearchEngineLineItems = QList<TSearchEngineLineItem>;

// One line with matches: its 0-based line index in the document or file, and the matches.
struct TSearchEngineItem
{
    int LineIndex = 0;
    TSearchEngineLineItems Matches;
};

// One file with matches: its result lines in ascending line order, each with the searched text
// of the line (for a replace, the line after its replacements).
class TSearchEngineFileItem
{
public:
    explicit TSearchEngineFileItem(const QString &fileName) : FFileName(fileName) {}

    const QString &FileName() const { return FFileName; }
    void AddLine(const QString &text, const TSearchEngineItem &item);
    int Count() const { return int(FLines.size()); }
    const QString &Lines(int index) const { return FLines.at(index); }
    const TSearchEngineItem &Items(int index) const { return FItems.at(index); }
    int MatchCount() const { return FMatchCount; }
    void Clear();

private:
    QString FFileName;
    QList<QString> FLines;
    QList<TSearchEngineItem> FItems;
    int FMatchCount = 0;
};

// The files with matches of one operation, ordered by file name without regard to letter case.
// File names are compared exactly, so two files whose names differ only in case are two entries.
class TSearchEngineList
{
public:
    // The file's entry, made and inserted in order when there is none.
    TSearchEngineFileItem *FindOrAdd(const QString &fileName);
    // Puts a file's entry in place, replacing an entry of the same name.
    void Add(std::unique_ptr<TSearchEngineFileItem> item);
    // Puts many entries in place at once, as Add one after the other would.
    void AddAll(std::vector<std::unique_ptr<TSearchEngineFileItem>> items);
    int Count() const { return int(FItems.size()); }
    const TSearchEngineFileItem *Items(int index) const { return FItems.at(index).get(); }
    void Clear();
    int TotalMatches() const;

private:
    // The index of the first entry not ordered before the name.
    std::size_t lowerBound(const QString &fileName) const;

    std::vector<std::unique_ptr<TSearchEngineFileItem>> FItems;
};

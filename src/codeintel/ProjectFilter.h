#pragma once

// Which files and folders belong to a project: the project's filter held in memory. A name is
// tested for one of two targets: the code parser (the files whose declarations feed the code
// model, and the folders the project walk descends into) or the project list (the files and
// folders the project panel shows and the project walk lists).

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// One entry of a project's filter, as the project stores it.
struct TProjectFilterItem
{
    QString MatchPattern;
    bool RegExpr = false;
    bool IsForParser = false;
    bool IsForProject = false;
};

// The four entry collections of a project's filter, in the project's order.
struct TProjectFilterSettings
{
    QList<TProjectFilterItem> FileIncludes;
    QList<TProjectFilterItem> FileExcludes;
    QList<TProjectFilterItem> FolderIncludes;
    QList<TProjectFilterItem> FolderExcludes;
};

// What the code manager needs of a project to walk it.
struct TProjectSource
{
    QString RootFolder;
    QStringList LibraryFolders;
    TProjectFilterSettings Filter;
};

// The targets a name is tested for.
enum TProjectFilterTarget : int
{
    pftCodeParser = 0,
    pftProjectList = 1,
};

// True when the text matches the wildcard pattern ("*" any run, "?" one character); characters
// compare exactly, so callers wanting case-insensitive matching upper-case both sides. A pattern
// rest of two or more stars needs at least one more character; "?" never matches the end.
bool MatchWildcard(QStringView pattern, QStringView text);

class TProjectFilterClass
{
public:
    TProjectFilterClass();

    // Replaces every list by the project's filter; entries with an empty pattern and invalid
    // regular expressions are left out.
    void LoadFromProject(const TProjectFilterSettings &filter);
    void Clear();
    bool HasFilters() const;

    // The name is a bare file or folder name, without its parent path. Wildcards compare with
    // ASCII letters in either case.
    bool AcceptFile(QStringView fileName, int target) const;
    bool AcceptFolder(QStringView folderName, int target) const;
    // The targets among `targets` (a mask of 1 << target bits) the name is accepted for, all
    // tested in one pass over the lists.
    int AcceptedFileTargets(QStringView fileName, int targets) const;
    int AcceptedFolderTargets(QStringView folderName, int targets) const;

private:
    // How a wildcard's pattern is matched: the usual shapes ("*", "*.php", "*.php*", "cvs",
    // "tmp*") by comparing its literal text straight, any other by the general matcher.
    enum TWildcardShape : quint8
    {
        wsGeneral,
        wsAny,      // *
        wsExact,    // text
        wsPrefix,   // text*
        wsSuffix,   // *text
        wsContains, // *text*
    };
    // An entry: its pattern (a wildcard's upper-cased) and the targets it applies to (bit 1
    // code parser, bit 2 project list); a wildcard's shape and the text between its stars; a
    // regular expression's compiled form.
    struct TEntry
    {
        QString Pattern;
        int Kind = 0;
        QRegularExpression Expression;
        TWildcardShape Shape = wsGeneral;
        QString Literal;
    };
    static void shapeWildcard(TEntry &entry);
    static bool matchShaped(const TEntry &entry, QStringView name);
    using TEntryList = QList<TEntry>;

    void loadPair(const QList<TProjectFilterItem> &items, TEntryList &wildcards,
                  TEntryList &regExprs);
    // The targets among `targets` that an entry of the lists matches the name for.
    int matches(const TEntryList &wildcards, const TEntryList &regExprs, QStringView name,
                int targets) const;
    int accept(const TEntryList &includeWildcards, const TEntryList &includeRegExprs,
               const TEntryList &excludeWildcards, const TEntryList &excludeRegExprs,
               QStringView name, int targets) const;

    TEntryList FFileIncludeMasks;
    TEntryList FFileExcludeMasks;
    TEntryList FFolderIncludeMasks;
    TEntryList FFolderExcludeMasks;
    TEntryList FFileIncludeRegExprs;
    TEntryList FFileExcludeRegExprs;
    TEntryList FFolderIncludeRegExprs;
    TEntryList FFolderExcludeRegExprs;
};

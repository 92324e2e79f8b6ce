/*
 * Replaces listed words by their corrections, either throughout a text or for the one word that
 * ends it. Lines of the list file are split into entries, and LoadSharedAutoCorrectFile keeps the
 * last list read in a cache object owned by the application, which drops it when a file watcher
 * reports a change. Both replacing functions sort the usable entries longest first, test places
 * with matchesAt and let AutoCorrectReplacement settle the case of the result.
 */
#include "shell/uAutoCorrect.h"

#include "shell/document/uFileIO.h"
#include "shell/settings/uUserData.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>

#include <algorithm>

namespace {

// An entry needs both halves: an empty original has no first or last character for matchesAt to
// look at, and an empty correction would delete the word.
bool usable(const TAutoCorrectEntry &entry)
{
    return !entry.Original.isEmpty() && !entry.Correction.isEmpty();
}

// Usable entries, longest original first (stable: the list order decides among equals).
QList<const TAutoCorrectEntry *> byLength(const QList<TAutoCorrectEntry> &entries)
{
    // The pointers lead into `entries`, which must stay alive and unchanged while the sorted list
    // is in use.
    QList<const TAutoCorrectEntry *> sorted;
    for (const TAutoCorrectEntry &entry : entries) {
        if (usable(entry))
            sorted.append(&entry);
    }
    // With the originals "dont" and "dont know" the longer is tried first, so a hit on "dont"
    // cannot hide it.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TAutoCorrectEntry *a, const TAutoCorrectEntry *b) {
                         return a->Original.size() > b->Original.size();
                     });
    return sorted;
}

// The original lies at `at` in `text` as a whole word: an original that begins (ends) with a word
// character must not have one just before (after) it.
bool matchesAt(const QString &text, qsizetype at, const QString &original, Qt::CaseSensitivity cs)
{
    if (at < 0 || at + original.size() > text.size())
        return false;
    if (QStringView(text).mid(at, original.size()).compare(original, cs) != 0)
        return false;
    // The original "teh" is refused in "xteh", while "(c)" is found inside "a(c)b" because its own
    // ends are no word characters.
    if (IsAutoCorrectWordChar(original.front()) && at > 0 && IsAutoCorrectWordChar(text[at - 1]))
        return false;
    const qsizetype end = at + original.size();
    if (IsAutoCorrectWordChar(original.back()) && end < text.size() &&
        IsAutoCorrectWordChar(text[end]))
        return false;
    return true;
}

} // namespace

bool IsAutoCorrectWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

TAutoCorrectEntry SplitAutoCorrectEntry(const QString &line)
{
    // The line "a TAB b TAB c" gives the original "a TAB b" and the correction "c"; a line without
    // a TAB yields an entry that byLength later leaves out.
    const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {line, QString()};
    return {line.left(tab), line.mid(tab + 1)};
}

QList<TAutoCorrectEntry> AutoCorrectEntries(const QStringList &lines)
{
    QList<TAutoCorrectEntry> entries;
    entries.reserve(lines.size());
    for (const QString &line : lines)
        entries.append(SplitAutoCorrectEntry(line));
    return entries;
}

bool LoadAutoCorrectFile(const QString &fileName, QList<TAutoCorrectEntry> *entries)
{
    QStringList lines;
    if (!ReadTextLines(fileName, &lines))
        return false;
    *entries = AutoCorrectEntries(lines);
    return true;
}

namespace {

// The list file as last read, kept while a watch on the file and its folder says it is unchanged.
// Lives with the application object, on its thread.
class TAutoCorrectFileCache : public QObject
{
public:
    explicit TAutoCorrectFileCache(QObject *parent) : QObject(parent)
    {
        connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, [this] { Forget(); });
        connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { Forget(); });
    }

    bool Load(const QString &fileName, QList<TAutoCorrectEntry> *entries)
    {
        if (!FCurrent || fileName != FFileName) {
            Forget();
            FFileName = fileName;
            FFound = LoadAutoCorrectFile(fileName, &FEntries);
            // Without a watch on its folder a change could go unseen: read again next time.
            FCurrent = watch(QFileInfo(fileName).absolutePath()) && (!FFound || watch(fileName));
        }
        if (FFound)
            *entries = FEntries;
        return FFound;
    }

    void Forget()
    {
        FCurrent = false;
        FFound = false;
        FEntries.clear();
        if (!FWatcher.files().isEmpty())
            FWatcher.removePaths(FWatcher.files());
        if (!FWatcher.directories().isEmpty())
            FWatcher.removePaths(FWatcher.directories());
    }

private:
    // addPath returns false for a path that is already watched, so the watcher's own lists are
    // asked first.
    bool watch(const QString &path)
    {
        return FWatcher.files().contains(path) || FWatcher.directories().contains(path) ||
               FWatcher.addPath(path);
    }

    QFileSystemWatcher FWatcher;
    QString FFileName;
    QList<TAutoCorrectEntry> FEntries;
    // Whether the last read succeeded; a missing file is remembered as well, with just its folder
    // watched for the file to appear.
    bool FFound = false;
    // True while the last result, found or not, may be handed out without reading again.
    bool FCurrent = false;
};

// Becomes null when the application object deletes its cache, so LoadSharedAutoCorrectFile then
// makes a new one instead of using a dead pointer.
QPointer<TAutoCorrectFileCache> autoCorrectCache;

} // namespace

bool LoadSharedAutoCorrectFile(const QString &fileName, QList<TAutoCorrectEntry> *entries)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return LoadAutoCorrectFile(fileName, entries);
    if (!autoCorrectCache)
        autoCorrectCache = new TAutoCorrectFileCache(app);
    return autoCorrectCache->Load(fileName, entries);
}

void ForgetAutoCorrectFiles()
{
    if (autoCorrectCache)
        autoCorrectCache->Forget();
}

// With the entry "teh" to "the", "TEH" becomes "THE", "Teh" becomes "The" and "tEH" becomes "the".
QString AutoCorrectReplacement(const TAutoCorrectEntry &entry, const QString &matched,
                               TAutoCorrectOptions options)
{
    // A match written exactly like the original takes the correction as listed, capitals included.
    if (!options.MaintainCase || matched == entry.Original)
        return entry.Correction;
    int letters = 0;
    bool allUpper = true;
    QChar first;
    for (QChar c : matched) {
        if (!c.isLetter())
            continue;
        if (first.isNull())
            first = c;
        ++letters;
        allUpper = allUpper && c.isUpper();
    }
    // One capital letter alone does not count as a word in capitals; it falls through to the
    // first-letter rule, which raises a single letter of the correction.
    if (letters > 1 && allUpper)
        return entry.Correction.toUpper();
    if (!first.isNull() && first.isUpper()) {
        QString correction = entry.Correction;
        for (QChar &c : correction) {
            if (c.isLetter()) {
                c = c.toUpper();
                break;
            }
        }
        return correction;
    }
    return entry.Correction;
}

QString AutoCorrectText(const QString &text, const QList<TAutoCorrectEntry> &entries,
                        TAutoCorrectOptions options)
{
    const QList<const TAutoCorrectEntry *> sorted = byLength(entries);
    if (sorted.isEmpty() || text.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = options.IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // A word can only start where the character before is not part of one, unless the
        // original itself starts with another character.
        const bool wordStart = i == 0 || !IsAutoCorrectWordChar(text[i - 1]);
        const TAutoCorrectEntry *hit = nullptr;
        if (wordStart || !IsAutoCorrectWordChar(text[i])) {
            for (const TAutoCorrectEntry *entry : sorted) {
                if (matchesAt(text, i, entry->Original, cs)) {
                    hit = entry;
                    break;
                }
            }
        }
        if (hit) {
            const QString matched = text.mid(i, hit->Original.size());
            result += AutoCorrectReplacement(*hit, matched, options);
            // The step covers the whole match, and the next word-start test looks at the source
            // text rather than at the result.
            i += hit->Original.size();
        } else {
            result += text[i];
            ++i;
        }
    }
    return result;
}

bool AutoCorrectWordBefore(const QString &before, const QList<TAutoCorrectEntry> &entries,
                           TAutoCorrectOptions options, qsizetype *start, QString *replacement)
{
    const Qt::CaseSensitivity cs = options.IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const TAutoCorrectEntry *entry : byLength(entries)) {
        // For "say teh" and the original "teh" this is 7 - 3 = 4, the start handed back on a hit;
        // it is negative for an original longer than the text, which matchesAt refuses.
        const qsizetype at = before.size() - entry->Original.size();
        if (!matchesAt(before, at, entry->Original, cs))
            continue;
        *start = at;
        *replacement = AutoCorrectReplacement(*entry, before.mid(at), options);
        return true;
    }
    return false;
}

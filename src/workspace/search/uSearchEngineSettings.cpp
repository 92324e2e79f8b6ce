/*
 * Turns the search settings into XML and back, and merges two changed copies of them.
 * LoadSearchEngine reads the file's bytes, hands them to ParseSearchEngine and sorts the outcome
 * into missing, outdated, loaded or damaged. The parser walks the children of the root element
 * once, sending the four history lists to readHistory and the rest to readValue. ToXml writes the
 * same element names that these readers compare, so a name has to change on both sides together.
 */
#include "workspace/search/uSearchEngineSettings.h"

#include "shell/document/uFileIO.h"
#include "shell/settings/uListMerge.h"
#include "shell/uXmlLists.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr char kSearchRoot[] = "searchEngine";
// A file with this root is reported as outdated, so LoadSearchEngine does not treat it as damaged.
constexpr char kOldRoot[] = "searchReplace";
constexpr char kSearchItem[] = "item";

// The text form of a Boolean that the file holds; other spellings other programs write are read
// too. False in *ok for anything else.
bool parseBool(const QString &text, bool *ok)
{
    // Blanks around the word do not count and neither does letter case: " TRUE " is true, while
    // "2" or an empty text sets *ok to false.
    const QString t = text.trimmed();
    *ok = true;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
        t == QLatin1String("-1"))
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return false;
    *ok = false;
    return false;
}

// Leaves *value alone when the text cannot be read, so the default the caller put there stays.
void readBool(const QString &text, bool *value)
{
    bool ok = false;
    const bool v = parseBool(text, &ok);
    if (ok)
        *value = v;
}

// Takes 0 to 255 only: "255" is stored, while "256", "-1" and "abc" leave *value as it was.
void readByte(const QString &text, int *value)
{
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok);
    if (ok && v <= 255)
        *value = int(v);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Gives the list inside s that an element name stands for, so the pointer is good only as long as
// s lives. Null tells ParseSearchEngine to read the element as a single value.
TXMLSearchHistoryType *historyOf(TXMLSearchEngineType &s, QStringView name)
{
    if (name == u"searchTextHistory")
        return &s.SearchTextHistory;
    if (name == u"replaceTextHistory")
        return &s.ReplaceTextHistory;
    if (name == u"directoryPathHistory")
        return &s.DirectoryPathHistory;
    if (name == u"directoryMasksHistory")
        return &s.DirectoryMasksHistory;
    return nullptr;
}

void readHistory(QXmlStreamReader &xml, TXMLSearchHistoryType *history)
{
    // Emptied first, so when a file holds the same list twice the later one replaces the earlier
    // instead of adding to it.
    history->Clear();
    // The loop ends at the list's own end tag, which leaves the reader ready for the next child of
    // the root. An element of another name is skipped with all it contains.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String(kSearchItem))
            history->Add(ReadXmlNameElement(xml));
        else
            xml.skipCurrentElement();
    }
}

void readValue(QXmlStreamReader &xml, TXMLSearchEngineType &s)
{
    // Copied before the text is read, because xml.name() is a view that changes as the reader
    // moves on. A name that matches nothing below is read and ignored.
    const QString name = xml.name().toString();
    const QString text = ReadXmlNameElement(xml);
    const struct
    {
        const char *name;
        bool *value;
    } bools[] = {{"caseSensitivy", &s.CaseSensitivy},
                 {"wholeWordsOnly", &s.WholeWordsOnly},
                 {"searchBackward", &s.SearchBackward},
                 {"markResults", &s.MarkResults},
                 {"includeSubDir", &s.IncludeSubDir}};
    for (const auto &b : bools) {
        if (name != QLatin1String(b.name))
            continue;
        // These two read as true when empty, like files that lack them; others keep their
        // default when they cannot be read.
        if (b.value == &s.MarkResults || b.value == &s.IncludeSubDir) {
            // What the option gets when its text is neither empty nor a Boolean: "abc" turns
            // MarkResults off but leaves IncludeSubDir on. A readable text overrides it in
            // readBool below.
            const bool fallback = b.value == &s.IncludeSubDir;
            *b.value = fallback;
            if (text.trimmed().isEmpty())
                *b.value = true;
        }
        return readBool(text, b.value);
    }
    if (name == QLatin1String("searchMethod"))
        readByte(text, &s.SearchMethod);
    else if (name == QLatin1String("searchScope"))
        readByte(text, &s.SearchScope);
    else if (name == QLatin1String("searchText"))
        s.SearchText = text;
    else if (name == QLatin1String("replaceText"))
        s.ReplaceText = text;
    else if (name == QLatin1String("directoryPath"))
        s.DirectoryPath = text;
    else if (name == QLatin1String("directoryMasks"))
        s.DirectoryMasks = text;
}

} // namespace

// Writes every setting, defaults and empty lists included. A field added to the type needs a line
// here, one in the readers and one in MergeSearchSettings.
QByteArray TXMLSearchEngineType::ToXml() const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QLatin1String(kSearchRoot));
    xml.writeTextElement(QStringLiteral("searchMethod"), QString::number(SearchMethod));
    xml.writeTextElement(QStringLiteral("searchScope"), QString::number(SearchScope));
    xml.writeTextElement(QStringLiteral("searchText"), SearchText);
    xml.writeTextElement(QStringLiteral("replaceText"), ReplaceText);
    xml.writeTextElement(QStringLiteral("caseSensitivy"), boolText(CaseSensitivy));
    xml.writeTextElement(QStringLiteral("wholeWordsOnly"), boolText(WholeWordsOnly));
    xml.writeTextElement(QStringLiteral("searchBackward"), boolText(SearchBackward));
    xml.writeTextElement(QStringLiteral("markResults"), boolText(MarkResults));
    xml.writeTextElement(QStringLiteral("includeSubDir"), boolText(IncludeSubDir));
    // A folder whose name is not UTF-8 keeps its bytes.
    WriteXmlNameElement(xml, QStringLiteral("directoryPath"), DirectoryPath);
    xml.writeTextElement(QStringLiteral("directoryMasks"), DirectoryMasks);
    const struct
    {
        const char *name;
        const TXMLSearchHistoryType *history;
    } histories[] = {{"searchTextHistory", &SearchTextHistory},
                     {"replaceTextHistory", &ReplaceTextHistory},
                     {"directoryPathHistory", &DirectoryPathHistory},
                     {"directoryMasksHistory", &DirectoryMasksHistory}};
    for (const auto &h : histories) {
        xml.writeStartElement(QLatin1String(h.name));
        for (const QString &item : h.history->Items())
            WriteXmlNameElement(xml, QLatin1String(kSearchItem), item);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Merges field by field, with `read` as the common starting point of `mine` and `theirs`. Changes
// to different settings are therefore weighed separately. A field left out here would come back
// with its default value.
TXMLSearchEngineType MergeSearchSettings(const TXMLSearchEngineType &read,
                                         const TXMLSearchEngineType &mine,
                                         const TXMLSearchEngineType &theirs)
{
    TXMLSearchEngineType merged;
    merged.SearchMethod =
        MergeValueChange(read.SearchMethod, mine.SearchMethod, theirs.SearchMethod);
    merged.SearchScope = MergeValueChange(read.SearchScope, mine.SearchScope, theirs.SearchScope);
    merged.SearchText = MergeValueChange(read.SearchText, mine.SearchText, theirs.SearchText);
    merged.ReplaceText = MergeValueChange(read.ReplaceText, mine.ReplaceText, theirs.ReplaceText);
    merged.CaseSensitivy =
        MergeValueChange(read.CaseSensitivy, mine.CaseSensitivy, theirs.CaseSensitivy);
    merged.WholeWordsOnly =
        MergeValueChange(read.WholeWordsOnly, mine.WholeWordsOnly, theirs.WholeWordsOnly);
    merged.SearchBackward =
        MergeValueChange(read.SearchBackward, mine.SearchBackward, theirs.SearchBackward);
    merged.MarkResults = MergeValueChange(read.MarkResults, mine.MarkResults, theirs.MarkResults);
    merged.IncludeSubDir =
        MergeValueChange(read.IncludeSubDir, mine.IncludeSubDir, theirs.IncludeSubDir);
    merged.DirectoryPath =
        MergeValueChange(read.DirectoryPath, mine.DirectoryPath, theirs.DirectoryPath);
    merged.DirectoryMasks =
        MergeValueChange(read.DirectoryMasks, mine.DirectoryMasks, theirs.DirectoryMasks);
    // Lists are merged by their entries rather than as one value, and are taken to have the newest
    // entry first.
    const auto history = [](const TXMLSearchHistoryType &r, const TXMLSearchHistoryType &m,
                            const TXMLSearchHistoryType &t, TXMLSearchHistoryType *into) {
        into->SetItems(MergeListChanges(r.Items(), m.Items(), t.Items(), TListOrder::NewestFirst));
    };
    history(read.SearchTextHistory, mine.SearchTextHistory, theirs.SearchTextHistory,
            &merged.SearchTextHistory);
    history(read.ReplaceTextHistory, mine.ReplaceTextHistory, theirs.ReplaceTextHistory,
            &merged.ReplaceTextHistory);
    history(read.DirectoryPathHistory, mine.DirectoryPathHistory, theirs.DirectoryPathHistory,
            &merged.DirectoryPathHistory);
    history(read.DirectoryMasksHistory, mine.DirectoryMasksHistory, theirs.DirectoryMasksHistory,
            &merged.DirectoryMasksHistory);
    return merged;
}

std::shared_ptr<TXMLSearchEngineType> NewSearchEngine()
{
    return std::make_shared<TXMLSearchEngineType>();
}

// Gives null on failure, with *outdated telling an old format from a broken file. `outdated` must
// point to a bool, while `error` may be null.
std::shared_ptr<TXMLSearchEngineType> ParseSearchEngine(const QByteArray &bytes, bool *outdated,
                                                        QString *error)
{
    *outdated = false;
    auto settings = NewSearchEngine();
    // Files written before these two options existed lack them: both are on then.
    settings->IncludeSubDir = true;
    settings->MarkResults = true;
    QXmlStreamReader xml(bytes);
    // Fails both for malformed XML and for a document that ends before an element, so the message
    // depends on which it was.
    if (!xml.readNextStartElement()) {
        if (error)
            *error = xml.hasError() ? xml.errorString() : QStringLiteral("no root element");
        return nullptr;
    }
    if (xml.name() != QLatin1String(kSearchRoot)) {
        *outdated = xml.name() == QLatin1String(kOldRoot);
        if (error)
            *error =
                QStringLiteral("the root element is not \"%1\"").arg(QLatin1String(kSearchRoot));
        return nullptr;
    }
    while (xml.readNextStartElement()) {
        if (TXMLSearchHistoryType *history = historyOf(*settings, xml.name()))
            readHistory(xml, history);
        else
            readValue(xml, *settings);
    }
    // The loop above also stops at a syntax error. Without this check a file cut off halfway would
    // pass as complete, with defaults for all that follows the cut.
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return nullptr;
    }
    return settings;
}

// Settings are returned only with Loaded. *error is written only for Damaged, so callers must go
// by *result, which must not be null.
std::shared_ptr<TXMLSearchEngineType> LoadSearchEngine(const QString &fileName,
                                                       TSearchSettingsLoad *result, QString *error)
{
    QByteArray bytes;
    QString reason;
    const TFileRead read = ReadWholeFile(fileName, &bytes, &reason);
    if (read == TFileRead::Missing) {
        *result = TSearchSettingsLoad::Missing;
        return nullptr;
    }
    if (read == TFileRead::Read) {
        // A file of nothing but white space counts as outdated, not damaged, and is not parsed.
        if (bytes.trimmed().isEmpty()) {
            *result = TSearchSettingsLoad::Outdated;
            return nullptr;
        }
        bool outdated = false;
        if (auto settings = ParseSearchEngine(bytes, &outdated, &reason)) {
            *result = TSearchSettingsLoad::Loaded;
            return settings;
        }
        // The parser filled `reason` here too, but an old format is no error to report, so it is
        // dropped.
        if (outdated) {
            *result = TSearchSettingsLoad::Outdated;
            return nullptr;
        }
    }
    *result = TSearchSettingsLoad::Damaged;
    // Reached when the file could not be read or parsed; `reason` comes from whichever step
    // failed.
    if (error)
        *error = fileName + QStringLiteral(": ") + reason + KeepBackupNote(fileName);
    else
        KeepBackupCopy(fileName);
    return nullptr;
}

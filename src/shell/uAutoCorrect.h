#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The auto-correction list: typed words replaced by their corrections.

// The list file in the user data folder: one entry per line.
inline constexpr char AutoCorrectFileName[] = "AutoCorrect.dat";

struct TAutoCorrectEntry
{
    QString Original;
    QString Correction;
    bool operator==(const TAutoCorrectEntry &) const = default;
};

struct TAutoCorrectOptions
{
    // Originals match whatever the case of the text.
    bool IgnoreCase = true;
    // A word written in capitals gets its correction in capitals, a word with a capital first
    // letter a correction with a capital first letter.
    bool MaintainCase = true;
};

// An entry line: the original, a TAB, the correction. Split at the last TAB; a line without one
// is all original with an empty correction.
TAutoCorrectEntry SplitAutoCorrectEntry(const QString &line);
QList<TAutoCorrectEntry> AutoCorrectEntries(const QStringList &lines);
// Reads the list file; false (and `entries` untouched) when it is missing or unreadable.
bool LoadAutoCorrectFile(const QString &fileName, QList<TAutoCorrectEntry> *entries);
// The same, read once for the whole program: the file is read again only after it or its folder
// changed on disk (seen once events are processed) or after ForgetAutoCorrectFiles.
bool LoadSharedAutoCorrectFile(const QString &fileName, QList<TAutoCorrectEntry> *entries);
// The next LoadSharedAutoCorrectFile reads its file again.
void ForgetAutoCorrectFiles();

// The correction of the text `matched` found for `entry`, with the case kept as the options say.
QString AutoCorrectReplacement(const TAutoCorrectEntry &entry, const QString &matched,
                               TAutoCorrectOptions options);

// The whole text with every whole word that is an original replaced by its correction, in one
// pass from the start (a correction is not corrected again); the longest original wins where
// several match at one place. Entries with an empty original or correction are not used.
QString AutoCorrectText(const QString &text, const QList<TAutoCorrectEntry> &entries,
                        TAutoCorrectOptions options);

// The correction of the word that ends `before` (the text of a line up to the caret): true with
// the start of the word in `before` and its replacement when an original ends there as a whole
// word.
bool AutoCorrectWordBefore(const QString &before, const QList<TAutoCorrectEntry> &entries,
                           TAutoCorrectOptions options, qsizetype *start, QString *replacement);

// Characters words are made of: letters, digits and the underscore.
bool IsAutoCorrectWordChar(QChar c);

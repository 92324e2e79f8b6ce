#pragma once

#include <QString>
#include <QStringList>

// Small free routines shared across the program. They keep no state and show no message.

// The file-name part of a path: the text after the last "/" (":" and "\" are ordinary name
// characters on Linux); the whole text when it has no "/".
QString GetFileName(const QString &path);

// A name as a menu, tab or list caption shows it: "&" doubled, so that it reads as itself and
// not as the mark of an access key.
QString CaptionText(const QString &name);
// The name shortened to at most `maxLength` characters by an ellipsis in place of its middle, so
// that its start and its end (the file name) stay readable; shorter names stay whole.
QString ElideMiddle(const QString &name, int maxLength);
// How long a name may be in a document tab, and as a menu item (recent files, open documents).
inline constexpr int kTabNameLength = 40;
inline constexpr int kMenuNameLength = 80;

// The part of the text before the first occurrence of the separator; empty when it does not occur.
QString TextBefore(const QString &text, const QString &separator);

// Empties the list and fills it with the pieces of the text between separators, empty pieces
// included ("a,,b" gives "a", "", "b"; "" gives one empty piece). The separator must not be empty.
void SplitText(QStringList &list, const QString &text, const QString &separator);

// The absolute, clean form of an existing path; empty when the path does not exist.
QString GetLongPath(const QString &path);

// The program's private temporary folder for this run (mode 0700, removed with everything in it
// when the program ends), with a trailing "/": in the system's temporary folder, else in the
// user's runtime or cache folder. Where none of them can hold it, the system's temporary folder
// itself, shared with others: nothing of a fixed name may be made there then (every file of
// MakeTempFileName has a name of its own).
QString GetTempFolder();
bool HasPrivateTempFolder();

// A new, empty file in the private temporary folder whose name ends with ".tmp" followed by the
// extension (".php" gives ".../tvXXXXXX.tmp.php"). The caller writes it and deletes it; whatever
// is left goes with the folder at exit. Empty when the file cannot be made.
QString MakeTempFileName(const QString &extension);

// "&", "®", "©", the double quote, the Latin-1 letters from U+00C0 to U+00FF (but "×" and "÷")
// and the euro sign replaced by their HTML entities, "&" first.
QString TextToHtmlEntities(const QString &text);
// The reverse, in one pass from left to right, so that decoding gives back exactly the text that
// was encoded ("&amp;copy;" becomes "&copy;").
QString HtmlEntitiesToText(const QString &text);

// The text without markup tags: each "<" up to and including the first ">" after it is deleted;
// a "<" with no ">" after it is kept with the rest of the text.
QString StripTags(const QString &text);

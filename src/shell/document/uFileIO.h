#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whole-file reading and writing shared by the settings, list and session files.

// Text of a file of lines: UTF-16 with a byte-order mark, UTF-8, or else windows-1252.
QString DecodeText(const QByteArray &bytes);
// Lines of a text file; false (and `lines` untouched) when it is missing or unreadable. With
// `problems`, a file that exists but cannot be read whole is named there (see ReadBinaryFile).
bool ReadTextLines(const QString &fileName, QStringList *lines, QStringList *problems = nullptr);
// Writes UTF-8 with CR LF after every line, through a temporary file.
bool WriteTextLines(const QString &fileName, const QStringList &lines, QString *error = nullptr);
// The bytes WriteTextLines writes.
QByteArray TextLinesBytes(const QStringList &lines);
enum class TFileRead
{
    Missing,
    Read,
    Unreadable, // exists, but is no regular file or could not be opened or read to its end
};
// Reads a file whole. Only a regular file is opened, so a pipe in its place never blocks;
// *reason gets the system's reason when it is Unreadable.
TFileRead ReadWholeFile(const QString &fileName, QByteArray *bytes, QString *reason = nullptr);
// The whole file; false when it is missing or unreadable. With `problems`, a program file that
// exists but cannot be read whole is kept aside or held (KeepBackupNote) and named there with the
// system's reason and the copy's fate.
bool ReadBinaryFile(const QString &fileName, QByteArray *bytes, QStringList *problems = nullptr);
// Writes through the safe writer (a temporary file renamed over the old one); `privateFile`
// makes the file readable and writable by the user only. A held file (see HoldUnreadFile) is
// left as it is, and that is no failure.
bool WriteBinaryFile(const QString &fileName, const QByteArray &bytes, QString *error = nullptr,
                     bool privateFile = false);

// Keeps a copy of a file that could not be read whole beside it, under the first free name of
// "<file>.bak", "<file>.bak.1", "<file>.bak.2" ..., so an earlier copy is never replaced; a copy
// already holding the same bytes serves instead of a new one. The copy has the file's mode (and,
// for root, its owner). Gives the copy's name, or an empty name with *error (the system's reason)
// when none could be made.
QString KeepBackupCopy(const QString &fileName, QString *error = nullptr);
// The same, said for the user after what went wrong: " (kept as \"<copy>\")", or why no copy
// could be kept and that the file is then left as it is. A file of which no copy could be kept
// is held (see HoldUnreadFile) by both.
QString KeepBackupNote(const QString &fileName);

// What the program could not read it never writes back: a program file that exists but could
// not be read whole, and of which no copy could be kept, is held. WriteBinaryFile then leaves it
// as it is, however often the program saves what it holds in its place (defaults, an empty
// list), until the owner lets go: when the user has changed what it holds, or agreed to replace
// the file. Names are compared as absolute clean paths; the registry serves every thread.
void HoldUnreadFile(const QString &fileName);
bool IsHeldFile(const QString &fileName);
void ReleaseHeldFile(const QString &fileName);
// What the owner holds in place of a held file, in the bytes it would write: a later write of
// other bytes is the user's change, lets go of the hold and is written.
void NoteHeldContent(const QString &fileName, const QByteArray &bytes);
// The held files, for the start-up message.
QStringList HeldFiles();

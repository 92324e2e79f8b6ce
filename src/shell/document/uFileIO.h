#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whole-file reading and writing shared by the settings, list and session files.

// Text of a file of lines: UTF-16 with a byte-order mark, UTF-8, or else windows-1252.
QString DecodeText(const QByteArray &bytes);
// Lines of a text file; false (and `lines` untouched) when it is missing or unreadable.
bool ReadTextLines(const QString &fileName, QStringList *lines);
// Writes UTF-8 with CR LF after every line, through a temporary file.
bool WriteTextLines(const QString &fileName, const QStringList &lines, QString *error = nullptr);
bool ReadBinaryFile(const QString &fileName, QByteArray *bytes);
// Writes through the safe writer (a temporary file renamed over the old one); `privateFile`
// makes the file readable and writable by the user only.
bool WriteBinaryFile(const QString &fileName, const QByteArray &bytes, QString *error = nullptr,
                     bool privateFile = false);

// Keeps a copy of a file that could not be read whole beside it, under the first free name of
// "<file>.bak", "<file>.bak.1", "<file>.bak.2" ..., so an earlier copy is never replaced; a copy
// already holding the same bytes serves instead of a new one. The copy has the file's mode (and,
// for root, its owner). Gives the copy's name, or an empty name with *error (the system's reason)
// when none could be made.
QString KeepBackupCopy(const QString &fileName, QString *error = nullptr);
// The same, said for the user after what went wrong: " (kept as \"<copy>\")", or why no copy
// could be kept.
QString KeepBackupNote(const QString &fileName);

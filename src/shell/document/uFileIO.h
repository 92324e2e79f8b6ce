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

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names as the system keeps them: bytes, UTF-8 nearly always. QFile decodes a name that is
// not valid UTF-8 with replacement characters, so the name it gives back leads to no file (or to
// another one). Here each byte that is not part of valid UTF-8 becomes a lone low surrogate
// (U+DC80 to U+DCFF), which valid UTF-8 never decodes to: the name shows with a stand-in
// character for that byte, and turns back into exactly the bytes it came from. Paths made this
// way are opened through FileNameBytes, never through QFile.

// Appends the name the bytes stand for.
void AppendFileName(QString &to, QByteArrayView bytes);
QString FileNameFromBytes(QByteArrayView bytes);
// The bytes of a name: UTF-8, each stand-in turned back into its byte.
QByteArray FileNameBytes(QStringView name);
// The name as the user reads it: each byte that is not part of valid UTF-8 written "\xE9".
QString ShownFileName(QStringView name);
// Whether the name holds a byte that is not part of valid UTF-8.
bool NameHasRawBytes(QStringView name);
// A name a peer sent (a server's list, an engine's variables) as a list shows it, so that no two
// names look alike: each byte that is not part of valid UTF-8 written "\xE9", and a "\" as "\\".
QString ShownByteName(QStringView name);
// True when the name is a regular file (links followed), reached by its bytes.
bool IsRegularFileName(QStringView name);
// True when something of that name exists (links followed), reached by its bytes.
bool FileNameExists(QStringView name);
// True when QFile reaches the file of this name (its bytes are what QFile would make of it).
bool QtCanNameFile(QStringView name);
// The path with every link resolved and "." and ".." taken out; empty when some part of it does
// not exist.
QString CanonicalFileName(const QString &path);
// The path bytes reach when every link at their end is followed, link by link, on the bytes
// (a relative link from its own folder); a link to a name that does not exist yet (dangling)
// gives that name. The folders on the way are left as they are. 0, or the system's errno (ELOOP
// for a loop of links or a chain too long to follow).
int ResolveFinalLinks(const QByteArray &path, QByteArray *target);

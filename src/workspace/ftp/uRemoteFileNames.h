#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The file name part of a remote path: everything after the last "/" (the whole text when it
// holds none, empty when it ends with one).
QString ExtractRemoteFileName(const QString &remotePath);

// A name as a server sent it, held whole in a text: bytes that are UTF-8 are their characters,
// and every other byte is held as one of U+DC80..U+DCFF, which no UTF-8 text decodes to (an
// overlong form or an encoded surrogate is not UTF-8). FtpNameBytes gives the exact bytes back,
// so a command names the file the server listed, and two names of different bytes never meet.
QString FtpNameFromBytes(QByteArrayView bytes);
QByteArray FtpNameBytes(QStringView name);
// The byte that is not UTF-8 held at that place of the name, or -1.
int FtpRawByte(QStringView name, qsizetype at);
// Whether the name holds bytes that are not UTF-8.
bool FtpNameHasRawBytes(QStringView name);
// The name as the list shows it: each byte that is not UTF-8 written as "\xE9", and a "\" as
// "\\", so that no two names are shown alike.
QString FtpShownName(const QString &name);
// The name a text in the form FtpShownName shows stands for (a name the user edited in that
// form): "\xE9" is that byte again and "\\" one "\". A "\" that starts neither is refused:
// the result is empty and *fault says why.
QString FtpNameFromShown(const QString &shown, QString *fault);

// The longest file name the local file systems, and most servers', take, in bytes.
inline constexpr qsizetype kFtpMaxNameBytes = 255;

// A name a server listed is taken as one plain file or folder name, never as a path: why this one
// cannot be (translated, e.g. "the name holds \"/\""), or empty when it can. Refused are the empty
// name, "." and "..", names holding "/", "\", NUL or a line break, and names longer than a local
// file name may be (255 bytes).
QString ListedNameFault(const QString &name);
inline bool IsPlainListedName(const QString &name)
{
    return ListedNameFault(name).isEmpty();
}

// Why a listed name cannot become a local file's or a document's name (ListedNameFault, or it
// holds bytes that are not UTF-8), or empty when it can.
QString LocalNameFault(const QString &name);

// A listed name as messages show it: line breaks and NUL written as "\r", "\n" and "\0", bytes
// that are not UTF-8 as "\xE9", "\" as "\\", and a name of more than 80 characters cut with
// "...".
QString ShownListedName(const QString &name);

// A save replaces a server's file through a temporary file beside it, named after the file:
// ".NAME.tarvelo-" and six of a-z0-9 (".tarvelo-" and the six alone where that name would be
// longer than a name may be). A fresh random end for such a name.
QString FtpSaveTempSuffix();
// Whether a listed name has that form (a copy an ended save may have left); the name of the file
// it was made for goes to `original` (empty for the short form).
bool IsFtpSaveTemp(QStringView name, QString *original = nullptr);

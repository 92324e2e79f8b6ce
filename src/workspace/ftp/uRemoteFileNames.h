#pragma once

#include <QString>

// The file name part of a remote path: everything after the last "/" (the whole text when it
// holds none, empty when it ends with one).
QString ExtractRemoteFileName(const QString &remotePath);

// A name a server listed is taken as one plain file or folder name, never as a path: why this one
// cannot be (translated, e.g. "the name holds \"/\""), or empty when it can. Refused are the empty
// name, "." and "..", names holding "/", "\", NUL or a line break, and names longer than a local
// file name may be (255 bytes).
QString ListedNameFault(const QString &name);
inline bool IsPlainListedName(const QString &name)
{
    return ListedNameFault(name).isEmpty();
}

// A listed name as messages show it: line breaks and NUL written as "\r", "\n" and "\0", and a
// name of more than 80 characters cut with "...".
QString ShownListedName(const QString &name);

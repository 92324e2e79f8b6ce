#pragma once

#include <QString>
#include <QStringList>

// File operations of the project and file browser panels, apart from their widgets.

// A name typed for a new file or folder: not empty, no "/", not "." or ".." (any of these
// would leave the folder it is made in).
bool IsPlainName(const QString &name);

enum TCreateResult
{
    crCreated,
    crExists,  // a file or folder of that name is there already
    crBadName, // not a plain name
    crFailed,
};
// An empty file (0 bytes) or a folder of that name in the folder; an existing one is left.
TCreateResult CreateEmptyFile(const QString &folder, const QString &name);
TCreateResult CreateFolder(const QString &folder, const QString &name);

// A name for `name` that is free in the folder: the name itself, else "name (2).ext",
// "name (3).ext", ... (the extension after the last dot; a leading dot starts no extension).
QString ClashFreeName(const QString &folder, const QString &name);

// Copies a file, or the contents of a folder (hidden entries included), into the target
// folder; an item whose name is taken there gets a free name (ClashFreeName). Links are copied
// as links and never followed; names are copied as their bytes (UTF-8 or not); a pipe, socket
// or device is not copied. False when something was not copied (`errors` lists each with its
// reason).
bool CopyIntoFolder(const QString &source, const QString &targetFolder,
                    QStringList *errors = nullptr);

// The web-file filter: the file's extension (with its dot, upper case) must occur anywhere in
// the mask text (upper case), so ".H" is found inside "*.HTML"; a name without an extension is
// not accepted.
bool WebFileAccepted(const QString &fileName, const QString &masks);

// File names put into a document: separated by the line break (the last one without), or each
// followed by it.
QString JoinInsertedNames(const QStringList &names, const QString &lineBreak, bool terminateEach);

// An XDG user folder ("DESKTOP", "TEMPLATES", ...) as ~/.config/user-dirs.dirs names it, else
// the fallback under the home folder.
QString XdgUserFolder(const QString &key, const QString &fallbackName);

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <sys/types.h>

// The files a save makes besides the one it writes, all named on the bytes of the file's name.
//
// Temporary files: ".<name>.tarvelo-save-" followed by eight random letters and four that are a
// check of the name and those eight, so that no name a user gives passes for one. The saving
// process holds a lock of each kind (flock and a POSIX record lock) on it until it is renamed
// or removed; one that is the user's own, regular, and locked by nobody is left over from a save
// that was stopped, and the next save of the same file removes it.
//
// Kept copies: a file written in place (it has several names, or its folder takes no new files)
// first has its earlier bytes copied and flushed, beside it as ".tarvelo-kept-<n>.<name>" or,
// where its folder takes no new files, in the user's private folder of kept copies (or, when
// that cannot be written, in "tarvelo-kept-<user id>" in the temporary folder) as
// "<key>-<n>.<name>" with "<key>-<n>.path" naming the file (the key is worked out from the
// file's path). The copy goes as soon as the new bytes are flushed: one that is found was left by
// a save that did not end, and holds the whole text the file had before it.

// The private folder of kept copies (made, readable by the user only, when first needed).
void SetKeptCopyFolder(const QString &folder);
QString KeptCopyFolder();

struct TKeptCopy
{
    QString File; // the file the copy was taken from
    QString Copy; // the copy itself
    qint64 Size = 0;
    QDateTime Taken;
};

// The copies kept for the file `path` (links followed) by saves that did not end.
QList<TKeptCopy> FindKeptCopies(const QString &path);
// Removes a kept copy (and the note naming its file); false with *error when it stays.
bool DiscardKeptCopy(const TKeptCopy &copy, QString *error = nullptr);

// The pieces the writer works with. Names are bytes; `folderFd` is the open folder.
namespace SaveFiles {

// Writes all bytes at `offset`; 0, or the errno of the write that failed. A short write is
// followed by another, so the cause of a full disk is the one the system gave.
int WriteAllAt(int fd, const char *data, qsizetype size, off_t offset);

// A new temporary file in the folder for the file `baseName`, locked both ways; -1 with errno.
int CreateTempFile(int folderFd, const QByteArray &baseName, mode_t mode, QByteArray *tempName);
// True for a name CreateTempFile could have given for `baseName`.
bool IsTempName(const QByteArray &name, const QByteArray &baseName);
// Removes each temporary file of `baseName` left by a save that was stopped: only the user's
// own regular files on which no lock of either kind is held.
void RemoveLeftoverTempFiles(int folderFd, const QByteArray &baseName);

// A kept copy being held for the length of an in-place write.
struct THeldCopy
{
    int Fd = -1;         // the copy, open for reading
    int FolderFd = -1;   // the folder it lies in
    QByteArray Name;     // its name there
    QByteArray NoteName; // the note naming the file, in the private folder; empty beside it
    QByteArray Path;     // the full path, to tell the user
};

// Copies `size` bytes of the open file `fd` (the file `baseName` in `folderFd`, full path
// `target`) to a kept copy, flushed with its folder before this returns: beside the file, or in
// the private folder when the file's folder takes no new files. 0, or the errno of the failure
// (nothing is then left behind).
int KeepCopy(int fd, qint64 size, int folderFd, const QByteArray &baseName,
             const QByteArray &target, THeldCopy *copy);
// Puts the copy's bytes back into `fd` and cuts it to their length, flushed; 0 or errno.
int RestoreCopy(const THeldCopy &copy, int fd);
// Removes the copy once the file holds the new bytes, flushed.
void DropCopy(THeldCopy *copy);
// Closes the copy and leaves it where it is.
void LeaveCopy(THeldCopy *copy);

} // namespace SaveFiles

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
// Kept copies: a file written in place (it has several names, its folder takes no new files, or
// a new file could not keep its owner and group) first has its earlier bytes copied and flushed,
// beside it as ".tarvelo-kept-<n>.<name>" or, where its folder takes no new files, in the user's
// private folder of kept copies (or, when that cannot be written, in "tarvelo-kept-<user id>" in
// the temporary folder) as "<key>-<n>.<name>" (the key is worked out from the file's path). A
// name too long for the mark keeps its end, after a key worked out from the whole name:
// ".tarvelo-kept-<n>-<key>.<end of name>". Each copy has a note, ".tarvelo-note-..." beside it
// under the copy's own name or "<key>-<n>.path" in the private folder, holding the file's whole
// path as bytes and its device and inode, so that a copy is offered only for its own file, and
// what the save was doing: the size and SHA-256 of the text copied (marked when that text was
// itself a torn one, as when a restore writes over a torn file) and of the text being written,
// with a SHA-256 of the note's own lines, so that damage to it is seen. The copy goes as soon as
// the new bytes are flushed: one that is found was left by a save that did not end, or that
// ended just before its copy went; the file then tells which by what it holds.

// The private folder of kept copies (made, readable by the user only, when first needed).
void SetKeptCopyFolder(const QString &folder);
QString KeptCopyFolder();

struct TKeptCopy
{
    QString File; // the file the copy was taken from (or, when not Known, found for)
    QString Copy; // the copy itself
    QString Note; // its note; empty where none was written (an earlier version's copy beside)
    qint64 Size = 0;
    QDateTime Taken;
    // False for a copy in one of the file's places whose note is damaged, or names a file that
    // does not lead to this place: a kept copy of an unknown file.
    bool Known = true;
    // False for a copy or note made by someone other than this user, root or the file's owner.
    bool Own = true;
    // The note names this file, but another file stands under its name now (another device and
    // inode than the copy was taken from).
    bool Replaced = false;
    // What the save that left the copy was writing, where its note says (notes of earlier
    // versions do not): the size and SHA-256 of the text copied and of the text written.
    bool HasTexts = false;
    qint64 OldSize = -1;
    qint64 NewSize = -1;
    QByteArray OldHash;
    QByteArray NewHash;
    // The text copied was a torn one: the save wrote over a file a stopped save had torn.
    bool OldTorn = false;
};

// The copies kept for the file `path` (links followed) by saves that did not end.
QList<TKeptCopy> FindKeptCopies(const QString &path);
// Removes a kept copy (and the note naming its file); false with *error when it stays.
bool DiscardKeptCopy(const TKeptCopy &copy, QString *error = nullptr);

// How a kept copy compares with the file it was found for.
enum class TKeptCopyMatch
{
    Same,        // the file holds the copy's bytes
    FileShorter, // the file is shorter than the copy
    FileLonger,  // the file is longer than the copy
    BytesDiffer, // both are as long, with other bytes
    FileUnreadable,
    CopyUnreadable,
};

struct TKeptCopyComparison
{
    TKeptCopyMatch Match = TKeptCopyMatch::FileUnreadable;
    qint64 FileSize = -1;
    qint64 CopySize = -1;
    // The first byte (0-based) at which the two differ, where both have bytes; -1 where the
    // shorter one is the start of the other.
    qint64 FirstDifference = -1;
    // The system's reason, where one of them cannot be read.
    QString Reason;
};

// Reads the copy and its file (neither waits on a pipe or device put in their place).
TKeptCopyComparison CompareKeptCopy(const TKeptCopy &copy);
// Puts the copy's bytes back into its file through WriteFileSafely, then removes the copy; a
// copy whose file is not Known, or that is not Own, is refused, and so is one whose bytes are not
// the text its note names. Where the restore itself writes in place, the text it replaces is
// kept aside marked as torn unless `overWholeText`. False with *error when the file was not
// written; the copy then stays.
bool RestoreKeptCopy(const TKeptCopy &copy, QString *error, bool overWholeText = false);

// What the file holds next to the notes of its kept copies.
enum class TKeptFileState
{
    Finished,   // the whole text a save was writing: that save ended
    WholeOld,   // the whole text a stopped save found there (not a torn one)
    Torn,       // neither: a save or restore stopped part-way through it
    Unknown,    // only notes of earlier versions, which do not say what the save wrote
    Unreadable, // the file cannot be read (or is not a regular file)
};

// What one kept copy holds.
enum class TKeptCopyText
{
    Whole,       // the text its note names, which was whole when taken
    SameAsFile,  // the bytes the file holds
    Torn,        // the text its note names, which was a torn one when taken
    NotAsNoted,  // other bytes than its note names (changed or cut since)
    Unverified,  // a note of an earlier version (or none): nothing to check it against
    Unreadable,  // it cannot be read
    UnknownFile, // its note is damaged, names another file, or is another user's
};

struct TKeptCopyReview
{
    struct TItem
    {
        TKeptCopy Copy;
        TKeptCopyText Text = TKeptCopyText::Unverified;
        TKeptCopyComparison Comparison;
    };
    TKeptFileState State = TKeptFileState::Unknown;
    // Copies of saves that ended (the file holds their whole new text): they hold nothing the
    // file lacks that the user meant to keep, and go without a question.
    QList<TKeptCopy> Finished;
    // The copies the user is asked about, newest first.
    QList<TItem> Items;
    // The copy a restore takes (the newest that holds a whole text other than the file's), or -1.
    int Candidate = -1;
    // Whether Restore is the answer Enter gives: only for a torn file and a copy whose text is
    // proven whole.
    bool RestoreByDefault = false;
    // Whether every copy asked about holds the file's bytes: deleting them loses nothing.
    bool AllSameAsFile = false;
};

// Reads the file and each of its kept copies and tells what each holds.
TKeptCopyReview ReviewKeptCopies(const QString &path);

// The pieces the writer works with. Names are bytes; `folderFd` is the open folder.
namespace SaveFiles {

// Writes all bytes at `offset`; 0, or the errno of the write that failed. A short write is
// followed by another, so the cause of a full disk is the one the system gave.
int WriteAllAt(int fd, const char *data, qsizetype size, off_t offset);

// A private folder of the user's (made, and closed to others, when `make`), open; -1 with errno.
// One that is not this user's own folder is refused (root may look into any user's when not
// making it).
int OpenPrivateFolder(const QByteArray &folder, bool make);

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
    QByteArray NoteName; // the note naming the file
    QByteArray Path;     // the full path, to tell the user
};

// The text a save writes in place, as its copy's note tells it.
struct TNewText
{
    qint64 Size = 0;
    QByteArray Hash; // TextHash of its bytes
    // The text the file holds now is a torn one (a restore writes over it).
    bool OldTorn = false;
};

// SHA-256 of the bytes, in hexadecimal, as notes hold it.
QByteArray TextHash(const QByteArray &bytes);

// Copies `size` bytes of the open file `fd` (the file `baseName` in `folderFd`, full path
// `target`) to a kept copy with its note, flushed with its folder before this returns: beside
// the file, or in the first private folder that takes it when the file's folder takes no new
// files. 0, or the errno of the failure (nothing is then left behind).
int KeepCopy(int fd, qint64 size, int folderFd, const QByteArray &baseName,
             const QByteArray &target, const TNewText &text, THeldCopy *copy);
// Puts the copy's bytes back into `fd` and cuts it to their length, flushed; 0 or errno.
int RestoreCopy(const THeldCopy &copy, int fd);
// Removes the copy once the file holds the new bytes, flushed.
void DropCopy(THeldCopy *copy);
// Closes the copy and leaves it where it is.
void LeaveCopy(THeldCopy *copy);

} // namespace SaveFiles

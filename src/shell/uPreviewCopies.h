#pragma once

#include <QString>

// The copies Run, the syntax check and the previews write beside a document are the program's
// own, and a program that is killed leaves them there. Each one made is written down once it is
// written (its path as bytes, its device, inode, size, modification and change time) in a journal
// of this process's own, in a private folder of the user's data folder; a second line drops it
// when the copy is removed. The process holds a lock (flock) on its journal for as long as it
// runs. A copy that another running process's journal names as its own is left to that process.
//
// At the next start, the journals no process holds any longer are read off the window's thread:
// a copy is removed only when its file is still the one written (a regular file of this user's,
// with a copy's name, on the same device and inode, of the same size, modification time and
// change time, which nobody can set back); anything else is left where it is. The journal then
// goes, and so does one that is damaged, which is logged; one naming a copy that is as written
// but cannot be removed (a read-only file system) stays for a later start.
//
// Journal: "tarvelo preview copies 2", then one line per change, appended in one write each:
// "+ <device> <inode> <size> <seconds> <nanoseconds> <change seconds> <change nanoseconds> <path
// in hex>" for a copy written, "- <path in hex>" for one removed. A last line cut short by a kill
// is not read. The copies an earlier version's journal ("... 1", without the change time) names
// are left where they are.

// The journals' folder; by default "tarvelo/preview copies" in the user's data folder (tests set
// another).
void SetPreviewCopyJournalFolder(const QString &folder);
QString PreviewCopyJournalFolder();

// Writes down the copy just written at `path`; nothing for a name that is no copy's.
void NotePreviewCopy(const QString &path);
// Removes the copy, where it is there, and drops its line; false when the file stays. A copy
// another running process's journal names (it wrote it since) is left to that process: true.
bool RemovePreviewCopy(const QString &path);
// At exit: this process's journal goes when it names no copy any longer, and its lock is let go.
void ClosePreviewCopyJournal();

struct TLeftoverCopies
{
    int Removed = 0; // copies still as written, removed
    int Kept = 0;    // copies whose file is another one now, or changed, left as they are
    int Ended = 0;   // journals of processes that had ended, read and dropped
    int Damaged = 0; // journals that could not be read, dropped with nothing removed
    int Running = 0; // journals of processes still running, left alone
    int Stuck = 0;   // copies as written that could not be removed; their journal stays
};

// Reads the journals in `folder` whose process has ended and removes their copies that are
// still as written; waits on the folder's file system.
TLeftoverCopies RemoveLeftoverPreviewCopies(const QString &folder);
// The same for the journals' folder, on a thread of its own that neither the start nor the exit
// waits for; it logs what it did.
void StartLeftoverPreviewCopyRemoval();

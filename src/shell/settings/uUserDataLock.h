#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The lock under which a running copy of the program reads a file of its own that other copies
// write too (the recent files, the session, the projects, the search history, the settings),
// merges its changes into what the file holds now, and writes the result: no two copies do this
// at once, so neither writes over what the other just wrote. It is an advisory lock on the
// folder that holds the file (no file of its own is made); it ends with the object.
class TUserDataLock
{
public:
    // Waits at most `waitMs` for a copy that holds it; Locked() tells whether it was taken.
    explicit TUserDataLock(const QString &fileName, int waitMs = 5000);
    ~TUserDataLock();
    TUserDataLock(const TUserDataLock &) = delete;
    TUserDataLock &operator=(const TUserDataLock &) = delete;

    // True when the lock is held, or when the folder cannot be opened or its file system has no
    // such locks (the write then goes on unlocked and says itself why it fails). False only when
    // another copy held it the whole wait; Error() says so.
    bool Locked() const { return FLocked; }
    const QString &Error() const { return FError; }

    // Writes a file other copies write too: under the lock, the file is read as it is now and
    // `merge` makes the bytes to write from them (`current` is null when there is no file or it
    // cannot be read); they are written through the safe writer (WriteBinaryFile). False with
    // `error` when the lock was not had or the write failed: the file is then as it was.
    static bool WriteMerged(const QString &fileName,
                            const std::function<QByteArray(const QByteArray *current)> &merge,
                            QString *error = nullptr, bool privateFile = false);

private:
    int FFd = -1;
    bool FLocked = false;
    QString FError;
};

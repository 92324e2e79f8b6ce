#pragma once

#include <QList>
#include <QString>

// The book of the temporary copies this program's saves made on FTP servers and have not seen
// go: made when a save creates one, forgotten once it is renamed over its file or removed. A
// copy a failed save left, or one a run that ended mid-save left, stays in the book; a later
// save of the same file takes it out to remove it. The book is kept in a file of the user's
// data folder (readable by the user alone), so that it outlives a run that was killed; each
// entry says which run on which machine made it, and the copies of a run still going are never
// handed to another. Names are kept as their bytes. Safe from any thread.
class TFtpKeptCopies
{
public:
    struct TCopy
    {
        // The server and account (no password), the file saved and the copy, by absolute path.
        QString Server;
        QString Target;
        QString Temp;
        // What the save wrote into the copy, at most.
        qint64 Bytes = 0;
    };

    // The file the book is kept in; none (the start): in memory only.
    static void SetFile(const QString &path);
    // A save of this run made the copy; it is this run's until Forget or Left.
    static void Made(const TCopy &copy);
    // The save that made the copy ended and left it on the server.
    static void Left(const QString &server, const QString &temp);
    // The copy is gone.
    static void Forget(const QString &server, const QString &temp);
    // The copies of `target` on that server that ended saves left, of this run or of a run that
    // is over, taken out of the book; what the caller cannot remove it puts back (Made, Left).
    static QList<TCopy> TakeLeft(const QString &server, const QString &target);
};

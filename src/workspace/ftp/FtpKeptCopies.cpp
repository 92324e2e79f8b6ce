#include "workspace/ftp/FtpKeptCopies.h"

#include "workspace/ftp/uRemoteFileNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>

namespace {

// One line of the book: the machine and process of the run that made the copy, then the copy.
struct TEntry
{
    QByteArray Machine;
    qint64 Process = 0;
    TFtpKeptCopies::TCopy Copy;
};

std::mutex gLock;
QString gFile;
// The book while no file is set.
QList<TEntry> gMemory;
// The copies of this run whose saves still run.
QSet<QString> gInFlight;

QByteArray thisMachine()
{
    static const QByteArray machine = QSysInfo::machineHostName().toUtf8();
    return machine;
}

QString key(const QString &server, const QString &temp)
{
    return server + u'\n' + temp;
}

QByteArray field(const QString &text)
{
    return FtpNameBytes(text).toPercentEncoding();
}

QString unfield(const QByteArray &bytes)
{
    return FtpNameFromBytes(QByteArray::fromPercentEncoding(bytes));
}

// At most this many lines are read: a book no run of this program writes is not taken whole.
constexpr int kMaxEntries = 10000;

QList<TEntry> readBook()
{
    if (gFile.isEmpty())
        return gMemory;
    QList<TEntry> entries;
    QFile file(gFile);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd() && entries.size() < kMaxEntries) {
        const QByteArray line = file.readLine(64 * 1024).trimmed();
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 6)
            continue;
        TEntry entry;
        bool numbers = false;
        bool bytes = false;
        entry.Machine = QByteArray::fromPercentEncoding(fields[0]);
        entry.Process = fields[1].toLongLong(&numbers);
        entry.Copy.Server = unfield(fields[2]);
        entry.Copy.Target = unfield(fields[3]);
        entry.Copy.Temp = unfield(fields[4]);
        entry.Copy.Bytes = fields[5].toLongLong(&bytes);
        if (numbers && bytes && !entry.Copy.Temp.isEmpty())
            entries.append(entry);
    }
    return entries;
}

void writeBook(const QList<TEntry> &entries)
{
    if (gFile.isEmpty()) {
        gMemory = entries;
        return;
    }
    if (entries.isEmpty()) {
        QFile::remove(gFile);
        return;
    }
    QByteArray text;
    for (const TEntry &entry : entries)
        text += entry.Machine.toPercentEncoding() + '\t' + QByteArray::number(entry.Process) +
                '\t' + field(entry.Copy.Server) + '\t' + field(entry.Copy.Target) + '\t' +
                field(entry.Copy.Temp) + '\t' + QByteArray::number(entry.Copy.Bytes) + '\n';
    // Whole or not there, and readable by the user alone from the start. It is written at each
    // save of a server file (an upload of a folder included): it is not synced to the disk.
    const QString fresh = gFile + QStringLiteral(".new");
    QFile::remove(fresh);
    QFile file(fresh);
    if (!file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    if (!written ||
        ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(gFile).constData()) != 0)
        QFile::remove(fresh);
}

// Changes the book under a lock that the program's other runs respect too.
template <typename Change> void changeBook(Change change)
{
    std::lock_guard<std::mutex> guard(gLock);
    QLockFile lock(gFile + QStringLiteral(".lock"));
    if (!gFile.isEmpty()) {
        lock.setStaleLockTime(30000);
        if (!lock.tryLock(5000))
            return;
    }
    QList<TEntry> entries = readBook();
    if (change(entries))
        writeBook(entries);
}

bool runGoesOn(const TEntry &entry)
{
    if (entry.Machine != thisMachine())
        return true;
    if (entry.Process == QCoreApplication::applicationPid())
        return false;
    // A run whose process is there (or cannot be asked) may still be saving.
    return entry.Process <= 0 || ::kill(pid_t(entry.Process), 0) == 0 || errno == EPERM;
}

} // namespace

void TFtpKeptCopies::SetFile(const QString &path)
{
    std::lock_guard<std::mutex> guard(gLock);
    gFile = path;
}

void TFtpKeptCopies::Made(const TCopy &copy)
{
    {
        std::lock_guard<std::mutex> guard(gLock);
        gInFlight.insert(key(copy.Server, copy.Temp));
    }
    changeBook([&](QList<TEntry> &entries) {
        entries.removeIf([&](const TEntry &entry) {
            return entry.Copy.Server == copy.Server && entry.Copy.Temp == copy.Temp;
        });
        entries.append({thisMachine(), QCoreApplication::applicationPid(), copy});
        return true;
    });
}

void TFtpKeptCopies::Left(const QString &server, const QString &temp)
{
    std::lock_guard<std::mutex> guard(gLock);
    gInFlight.remove(key(server, temp));
}

void TFtpKeptCopies::Forget(const QString &server, const QString &temp)
{
    Left(server, temp);
    changeBook([&](QList<TEntry> &entries) {
        return entries.removeIf([&](const TEntry &entry) {
            return entry.Copy.Server == server && entry.Copy.Temp == temp;
        }) > 0;
    });
}

QList<TFtpKeptCopies::TCopy> TFtpKeptCopies::TakeLeft(const QString &server, const QString &target)
{
    QList<TCopy> taken;
    changeBook([&](QList<TEntry> &entries) {
        return entries.removeIf([&](const TEntry &entry) {
            if (entry.Copy.Server != server || entry.Copy.Target != target || runGoesOn(entry) ||
                gInFlight.contains(key(server, entry.Copy.Temp)))
                return false;
            taken.append(entry.Copy);
            return true;
        }) > 0;
    });
    return taken;
}

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

// What a process holds, from /proc; used by the tests and the benches.

// A figure of a process's status in kB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline qint64 statusKb(const QByteArray &name, const QString &process = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// AddressSanitizer keeps freed memory in a quarantine (256 MB by default) and pads every block,
// so the process's peak says nothing there of what the program holds: a bound on it is checked
// in the other builds only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PeakTellsWhatIsHeld = false;
#else
constexpr bool PeakTellsWhatIsHeld = true;
#endif

// Sets the process's peak back to what it holds now, so VmHWM tells the peak from here on; false
// where the kernel does not allow it.
inline bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && clear.write("5") == 1;
}

// The processes below `root` (its children, theirs, ...) whose command line holds `fragment`.
inline QList<qint64> processesBelow(qint64 root, const QByteArray &fragment)
{
    QHash<qint64, qint64> parents;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (name.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(name.toLongLong(), fields[1].toLongLong());
    }
    QList<qint64> found;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        bool below = false;
        for (qint64 up = it.value(), steps = 0; up > 0 && steps < 64;
             up = parents.value(up), ++steps)
            if (up == root) {
                below = true;
                break;
            }
        if (!below)
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(it.key()));
        if (command.open(QIODevice::ReadOnly) &&
            command.readAll().replace('\0', ' ').contains(fragment))
            found.append(it.key());
    }
    return found;
}

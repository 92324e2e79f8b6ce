#pragma once

#include <QByteArray>
#include <QFile>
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

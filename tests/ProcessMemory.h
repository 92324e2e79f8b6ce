#pragma once

#include <QByteArray>
#include <QFile>

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
inline qint64 statusKb(const QByteArray &name)
{
    QFile status("/proc/self/status");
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

// Sets the process's peak back to what it holds now, so VmHWM tells the peak from here on.
inline void resetPeak()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

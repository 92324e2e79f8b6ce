#pragma once

// The meter of the main thread's longest wait while a command runs: how long the window could
// not paint or take a click.
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// The largest gap between two ticks of a 5 ms timer while a command ran (or from its start to
// the first tick), and the command's own time, in milliseconds.
struct TGap
{
    double LongestMs = 0;
    double TotalMs = 0;
};

inline TGap measure(const std::function<void()> &command)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    command();
    const qint64 end = clock.nsecsElapsed();
    longest = qMax(longest, end - last);
    tick.stop();
    return {double(longest) / 1e6, double(end) / 1e6};
}

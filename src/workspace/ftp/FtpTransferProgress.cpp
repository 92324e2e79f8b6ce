#include "workspace/ftp/FtpTransferProgress.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

TProgressIndicator::TProgressIndicator()
{
    FClock = [] {
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return timer.elapsed();
    };
}

void TProgressIndicator::SetPosition(qint64 value)
{
    if (value == FPosition)
        return;
    FPosition = value;
    if (FOnProgress)
        FOnProgress(FPosition, FMax);
}

void TProgressIndicator::SetMax(qint64 value)
{
    FMax = value;
    FPosition = 0;
}

void TProgressIndicator::Start()
{
    Reset();
    FStartTicks = FClock();
}

void TProgressIndicator::Calculate(qint64 bytes, TTransferProgressInfo &info)
{
    info = TTransferProgressInfo();
    // A transfer that the system takes in within its first millisecond (a small upload into the
    // socket's buffer) still reports its progress: it counts as one millisecond long.
    const qint64 elapsed = std::max<qint64>(1, FClock() - FStartTicks);
    if (FMax > 0) {
        // Bytes per millisecond rounded up, as bytes per second; the 1 keeps the rate above 0.
        const qint64 rate = (bytes + elapsed - 1) / elapsed * 1000 + 1;
        info.Percent = int((__int128(bytes) * 100 + FMax - 1) / FMax);
        info.KBPerSecond = std::llround(double(rate) * 10000.0 / 1024.0);
        const qint64 left = std::max<qint64>(0, FMax - bytes);
        info.TimeLeft = double((left + rate - 1) / rate) / 86400.0;
        info.Changed = info.Percent > 0 && info.Percent != LastPercent;
        LastPercent = info.Percent;
    }
}

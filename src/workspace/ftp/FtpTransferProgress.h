#pragma once

#include "workspace/ftp/FtpInterfaces.h"

#include <functional>

// Position and maximum of a transfer, with the rate and remaining time worked out from a
// millisecond clock. The clock is monotonic; tests set their own.
class TProgressIndicator : public IProgressIndicator
{
public:
    TProgressIndicator();

    void SetPosition(qint64 value) override;
    void SetMax(qint64 value) override;
    qint64 GetMax() const override { return FMax; }
    void SetOnProgress(TFtpProgressEvent event) override { FOnProgress = std::move(event); }
    TFtpProgressEvent GetOnProgress() const override { return FOnProgress; }
    void Reset() override { FPosition = 0; }
    void Start() override;
    void Calculate(qint64 bytes, TTransferProgressInfo &info) override;

    qint64 Position() const { return FPosition; }
    // The last whole percent reported; kept across Start and Reset.
    int LastPercent = 0;
    // The millisecond clock; tests set their own.
    void SetClock(std::function<qint64()> clock) { FClock = std::move(clock); }

private:
    std::function<qint64()> FClock;
    qint64 FPosition = 0;
    qint64 FMax = 0;
    qint64 FStartTicks = 0;
    TFtpProgressEvent FOnProgress;
};

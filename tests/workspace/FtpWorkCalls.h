#pragma once

#include "workspace/ftp/uFtpClient.h"

#include <functional>

// A client's work events handed to a test's own functions (none set: nothing happens).
struct TFtpWorkCalls : IFtpWorkObserver
{
    std::function<void(TWorkMode mode, qint64 max)> Begin;
    std::function<void(TWorkMode mode, qint64 count)> Progress;
    std::function<void(TWorkMode mode)> End;

    void WorkBegin(TWorkMode mode, qint64 max) override
    {
        if (Begin)
            Begin(mode, max);
    }
    void Work(TWorkMode mode, qint64 count) override
    {
        if (Progress)
            Progress(mode, count);
    }
    void WorkEnd(TWorkMode mode) override
    {
        if (End)
            End(mode);
    }
};

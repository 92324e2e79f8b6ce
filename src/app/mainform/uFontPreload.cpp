#include "app/mainform/uFontPreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

TFontPreload::TFontPreload()
{
    // FcInit is safe to call from any thread and more than once: Qt's own call, on the first text,
    // then finds the configuration loaded. Without a thread to spare, Qt reads it as before.
    try {
        FThread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
    }
}

TFontPreload::~TFontPreload()
{
    Wait();
}

void TFontPreload::Wait()
{
    if (FThread.joinable())
        FThread.join();
}

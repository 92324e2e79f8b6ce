#include "shell/ui/mainform/uFontPreload.h"

#include <fontconfig/fontconfig.h>

TFontPreload::TFontPreload()
{
    // FcInit is safe to call from any thread and more than once: Qt's own call, on the first text,
    // then finds the configuration loaded.
    FThread = std::thread([] { FcInit(); });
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

#pragma once

#include <thread>

// Reads the system's font configuration (fontconfig's files, some milliseconds of parsing) on a
// thread of its own while the application object is made; the first text the program draws
// waits for it there instead of reading it on the main thread afterwards.
class TFontPreload
{
public:
    TFontPreload();
    ~TFontPreload();
    TFontPreload(const TFontPreload &) = delete;
    TFontPreload &operator=(const TFontPreload &) = delete;

    // Returns once the configuration is read; later calls return at once.
    void Wait();

private:
    std::thread FThread;
};

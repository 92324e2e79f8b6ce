/*
 * Opens libcurl at run time and hands out a table of its function pointers. The first Get runs
 * load, which finds the library, resolves each entry and initialises libcurl; the outcome, good or
 * bad, is kept for the life of the process and later calls only read it.
 */
#include "workspace/ftp/uCurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

struct TLoaded
{
    TCurlLibrary Library;
    QString Error;
    bool Ok = false;
};

template <typename F> bool resolve(void *handle, const char *name, F *function)
{
    *function = reinterpret_cast<F>(dlsym(handle, name));
    return *function != nullptr;
}

TLoaded load()
{
    TLoaded loaded;
    void *handle = nullptr;
    // The first name that opens wins; when none does, dlerror below describes the last attempt,
    // "libcurl.so".
    for (const char *name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}) {
        if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)))
            break;
    }
    if (!handle) {
        loaded.Error = QStringLiteral("libcurl could not be loaded: %1")
                           .arg(QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
    TCurlLibrary &l = loaded.Library;
    // The chain stops at the first missing symbol and leaves the later pointers null, which is why
    // Get gives out the table only when Ok is true.
    loaded.Ok = resolve(handle, "curl_global_init", &l.GlobalInit) &&
                resolve(handle, "curl_easy_init", &l.EasyInit) &&
                resolve(handle, "curl_easy_cleanup", &l.EasyCleanup) &&
                resolve(handle, "curl_easy_reset", &l.EasyReset) &&
                resolve(handle, "curl_easy_setopt", &l.EasySetopt) &&
                resolve(handle, "curl_easy_perform", &l.EasyPerform) &&
                resolve(handle, "curl_easy_getinfo", &l.EasyGetinfo) &&
                resolve(handle, "curl_easy_strerror", &l.EasyStrerror) &&
                resolve(handle, "curl_slist_append", &l.SlistAppend) &&
                resolve(handle, "curl_slist_free_all", &l.SlistFreeAll);
    if (!loaded.Ok) {
        loaded.Error = QStringLiteral("libcurl lacks a function this program needs");
        return loaded;
    }
    l.GlobalInit(CURL_GLOBAL_DEFAULT);
    return loaded;
}

} // namespace

const TCurlLibrary *TCurlLibrary::Get(QString *error)
{
    static TLoaded loaded;
    static std::once_flag once;
    // Threads that arrive together wait here for the one load, and a failed load is not tried
    // again.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.Ok && error)
        *error = loaded.Error;
    return loaded.Ok ? &loaded.Library : nullptr;
}

/*
 * Collects the program's schemes and makes the single browser object on first demand, passing it
 * those collected so far.
 */
#include "shell/ui/browser/uBrowserEngine.h"

#include "shell/ui/browser/uBrowserProcess.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QPointer>

namespace {

QList<QPair<QByteArray, TSchemeServer>> &schemes()
{
    static QList<QPair<QByteArray, TSchemeServer>> list;
    return list;
}

// Ends with the application, and with it the browser's process.
QPointer<TBrowserProcess> gBrowser;

} // namespace

void AddBrowserScheme(const QByteArray &scheme, const TSchemeServer &server)
{
    // The first server given for a scheme stays; a repeated name is ignored.
    for (const auto &[name, given] : schemes()) {
        if (name == scheme)
            return;
    }
    schemes().append({scheme, server});
    if (gBrowser) {
        gBrowser->RegisterScheme(scheme);
        gBrowser->ServeScheme(scheme, server);
    }
}

TBrowserEngine *BrowserEngine()
{
    if (!gBrowser) {
        gBrowser = new TBrowserProcess(QCoreApplication::instance());
        // Making the object starts no process, so these schemes are known before the first page
        // starts one with them as arguments.
        for (const auto &[scheme, server] : schemes()) {
            gBrowser->RegisterScheme(scheme);
            gBrowser->ServeScheme(scheme, server);
        }
    }
    return gBrowser;
}

bool BrowserEngineLoaded()
{
    // The object may exist with no start attempted yet.
    return gBrowser && gBrowser->Started();
}

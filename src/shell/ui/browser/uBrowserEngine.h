#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;
class QWidget;

// What an embedded browser view reports; each handler may be left empty. The handlers run while
// `Context` lives (the view's own lifetime when it is null).
struct TBrowserEvents
{
    QObject *Context = nullptr;
    std::function<void()> LoadStarted;
    std::function<void(bool ok)> LoadFinished;
    std::function<void(const QUrl &url)> UrlChanged;
    std::function<void(const QString &url)> LinkHovered;
    // The page's process ended; `normal` false when it crashed or was killed.
    std::function<void(bool normal, int exitCode)> RenderProcessEnded;
};

// Serves one request of a scheme of the program's own: the bytes and their MIME type, or false
// when there is no such page.
using TSchemeServer = std::function<bool(const QUrl &url, QByteArray *bytes, QByteArray *mimeType)>;

// The embedded browser. The web engine is large and slow to start (its libraries and a GL
// context), and most sessions never show a web page: it lives in a library of its own that is
// loaded the first time a view is made.
class TBrowserEngine
{
public:
    virtual ~TBrowserEngine() = default;

    // Why no web view can be made (the engine library did not load); empty when it can.
    virtual QString Error() const = 0;
    virtual QWidget *NewView(QWidget *parent, const TBrowserEvents &events) = 0;
    virtual void SetUrl(QWidget *view, const QUrl &url) = 0;
    // Shows a page given as text; the engine takes at most 2 MB this way.
    virtual void SetHtml(QWidget *view, const QString &html) = 0;
    virtual QUrl Url(const QWidget *view) const = 0;
    virtual bool CanGoBack(const QWidget *view) const = 0;
    virtual bool CanGoForward(const QWidget *view) const = 0;
    virtual void Back(QWidget *view) = 0;
    virtual void Forward(QWidget *view) = 0;
    virtual void RunJavaScript(QWidget *view, const QString &script) = 0;
    // A local scheme of the program's own ("chm:"); the engine learns it before its first view.
    virtual void RegisterScheme(const QByteArray &scheme) = 0;
    // Serves the scheme's pages for every view from now on.
    virtual void ServeScheme(const QByteArray &scheme, const TSchemeServer &server) = 0;
};

// A scheme of the program's own and what serves its pages, given to the engine when it loads;
// to be added before the first view is made.
void AddBrowserScheme(const QByteArray &scheme, const TSchemeServer &server);
// The engine, loaded on first use; never null (without the library its views say why).
TBrowserEngine *BrowserEngine();
// Whether the engine has been loaded yet.
bool BrowserEngineLoaded();
// Calls `ready` once the engine is loaded, while `context` lives: at once when it is loaded,
// else from the event loop once its libraries have been read on a thread of their own, so that
// a first page does not hold the window while they load.
void WhenBrowserEngineLoaded(QObject *context, std::function<void()> ready);

#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;
class TBrowserView;

// Serves one request of a scheme of the program's own: the bytes and their MIME type, or false
// when there is no such page.
using TSchemeServer = std::function<bool(const QUrl &url, QByteArray *bytes, QByteArray *mimeType)>;

// The embedded browser. The web engine is large and slow to start (its libraries, a GL context and
// its own helper processes), and most sessions never show a web page: it runs in a process of its
// own, started the first time a page is shown, whose windows the views show in the program's.
class TBrowserEngine
{
public:
    virtual ~TBrowserEngine() = default;

    // Why the last start of the browser failed; empty when it did not.
    virtual QString Error() const = 0;
    // A new view; what its page does comes as the view's signals.
    virtual TBrowserView *NewView(QWidget *parent) = 0;
    virtual void SetUrl(QWidget *view, const QUrl &url) = 0;
    // Shows a page given as text; the engine takes at most 2 MB this way.
    virtual void SetHtml(QWidget *view, const QString &html) = 0;
    virtual QUrl Url(const QWidget *view) const = 0;
    virtual bool CanGoBack(const QWidget *view) const = 0;
    virtual bool CanGoForward(const QWidget *view) const = 0;
    virtual void Back(QWidget *view) = 0;
    virtual void Forward(QWidget *view) = 0;
    // Runs a script in the view's page; `result` gets its value while the view lives.
    virtual void RunJavaScript(QWidget *view, const QString &script,
                               std::function<void(const QVariant &)> result = {}) = 0;
    // A local scheme of the program's own ("chm:"); the browser learns it when it starts.
    virtual void RegisterScheme(const QByteArray &scheme) = 0;
    // Serves the scheme's pages for every view from now on.
    virtual void ServeScheme(const QByteArray &scheme, const TSchemeServer &server) = 0;
};

// A scheme of the program's own and what serves its pages; to be added before the first page is
// shown.
void AddBrowserScheme(const QByteArray &scheme, const TSchemeServer &server);
// The browser; never null.
TBrowserEngine *BrowserEngine();
// Whether the browser's process has been started in this run.
bool BrowserEngineLoaded();

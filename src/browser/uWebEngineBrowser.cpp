// The embedded browser's engine: Qt WebEngine behind the program's browser interface. Built as a
// library of its own and loaded on first use.
#include "shell/ui/browser/uBrowserEngine.h"

#include <QBuffer>
#include <QHash>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

// Answers each request of one scheme at once, within requestStarted, from the server callback. The
// handler keeps its own copy of that callback.
class TSchemeHandler final : public QWebEngineUrlSchemeHandler
{
public:
    TSchemeHandler(const TSchemeServer &server, QObject *parent)
        : QWebEngineUrlSchemeHandler(parent), FServer(server)
    {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        QByteArray bytes;
        QByteArray type;
        if (!FServer(job->requestUrl(), &bytes, &type)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The job reads the buffer after this function has returned, so the buffer cannot be a
        // local. As a child of the job it goes when the job does.
        auto *buffer = new QBuffer(job);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        job->reply(type, buffer);
    }

private:
    TSchemeServer FServer;
};

// Gives null for a null pointer and for a widget of another kind; the methods below then do
// nothing, or answer with an empty URL or false.
QWebEngineView *web(QWidget *view)
{
    return qobject_cast<QWebEngineView *>(view);
}

const QWebEngineView *web(const QWidget *view)
{
    return qobject_cast<const QWebEngineView *>(view);
}

// Keeps no record of the views it makes: callers hold them as plain widgets and pass them back in,
// and each method finds the web view by a cast.
class TWebEngine final : public TBrowserEngine
{
public:
    QString Error() const override { return {}; }

    QWidget *NewView(QWidget *parent, const TBrowserEvents &events) override
    {
        auto *view = new QWebEngineView(parent);
        // The connections end with the context object, so a callback cannot run after the object
        // it works on is gone. With no context given they last as long as the view.
        QObject *context = events.Context ? events.Context : view;
        if (events.LoadStarted)
            QObject::connect(view, &QWebEngineView::loadStarted, context, events.LoadStarted);
        if (events.LoadFinished)
            QObject::connect(view, &QWebEngineView::loadFinished, context, events.LoadFinished);
        if (events.UrlChanged)
            QObject::connect(view, &QWebEngineView::urlChanged, context, events.UrlChanged);
        // This signal belongs to the page, not the view, so it is tied to the page the view has
        // now.
        if (events.LinkHovered)
            QObject::connect(view->page(), &QWebEnginePage::linkHovered, context,
                             events.LinkHovered);
        if (events.RenderProcessEnded) {
            // Qt's termination status is cut down to a bool: true for a normal end, false for a
            // crash, a kill or an abnormal exit.
            QObject::connect(view, &QWebEngineView::renderProcessTerminated, context,
                             [ended = events.RenderProcessEnded](
                                 QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                                 ended(status == QWebEnginePage::NormalTerminationStatus, code);
                             });
        }
        return view;
    }

    void SetUrl(QWidget *view, const QUrl &url) override
    {
        if (QWebEngineView *v = web(view))
            v->setUrl(url);
    }

    void SetHtml(QWidget *view, const QString &html) override
    {
        if (QWebEngineView *v = web(view))
            v->setHtml(html);
    }

    QUrl Url(const QWidget *view) const override
    {
        const QWebEngineView *v = web(view);
        return v ? v->url() : QUrl();
    }

    bool CanGoBack(const QWidget *view) const override
    {
        const QWebEngineView *v = web(view);
        return v && v->history()->canGoBack();
    }

    bool CanGoForward(const QWidget *view) const override
    {
        const QWebEngineView *v = web(view);
        return v && v->history()->canGoForward();
    }

    void Back(QWidget *view) override
    {
        if (QWebEngineView *v = web(view))
            v->back();
    }

    void Forward(QWidget *view) override
    {
        if (QWebEngineView *v = web(view))
            v->forward();
    }

    void RunJavaScript(QWidget *view, const QString &script) override
    {
        if (QWebEngineView *v = web(view))
            v->page()->runJavaScript(script);
    }

    // Qt takes new schemes only until the engine has started, so this must come before
    // ServeScheme, which brings up the default profile. A name given twice is registered once.
    void RegisterScheme(const QByteArray &name) override
    {
        if (FRegistered.contains(name))
            return;
        FRegistered.insert(name, true);
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    }

    void ServeScheme(const QByteArray &scheme, const TSchemeServer &server) override
    {
        QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
        // A profile keeps the handler it has and refuses a second one for the same scheme, so the
        // old one is taken out first. The lookup returns a const pointer while the removal wants a
        // plain one, hence the cast.
        if (const QWebEngineUrlSchemeHandler *old = profile->urlSchemeHandler(scheme))
            profile->removeUrlSchemeHandler(const_cast<QWebEngineUrlSchemeHandler *>(old));
        profile->installUrlSchemeHandler(scheme, new TSchemeHandler(server, profile));
    }

private:
    QHash<QByteArray, bool> FRegistered;
};

} // namespace

// C linkage keeps the name unmangled, so that it can be looked up in the loaded library. The
// engine is made on the first call and stays the library's own: callers must not delete it.
extern "C" Q_DECL_EXPORT TBrowserEngine *tarvelo_browser_engine()
{
    static TWebEngine engine;
    return &engine;
}

#include "browser/uBrowserHost.h"

#include "shell/uBrowserChannel.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWindow>

#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// X gives a key to the window under the pointer when that lies inside the window holding the
// keyboard: a view's window inside the program's would take the keys typed to the program while
// the pointer rests on the page. So a view's window asks for key events only while it has the
// keyboard itself.
void takeKeys(QWidget *frame, bool take)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !frame->internalWinId())
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_window_t window = xcb_window_t(frame->internalWinId());
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return;
    const uint32_t keys = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    const uint32_t mask =
        take ? attributes->your_event_mask | keys : attributes->your_event_mask & ~keys;
    std::free(attributes);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

class TProgramSchemeHandler final : public QWebEngineUrlSchemeHandler
{
public:
    TProgramSchemeHandler(TBrowserHost *host) : QWebEngineUrlSchemeHandler(host), FHost(host) {}

    void requestStarted(QWebEngineUrlRequestJob *job) override { FHost->RequestSchemePage(job); }

private:
    TBrowserHost *FHost;
};

} // namespace

void TBrowserHost::RegisterSchemes(const QByteArrayList &schemes)
{
    for (const QByteArray &name : schemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

TBrowserHost::TBrowserHost(int fd, const QByteArrayList &schemes)
    : FChannel(new TBrowserChannel(fd, this))
{
    connect(FChannel, &TBrowserChannel::Received, this, &TBrowserHost::received);
    // The program is gone, or spoke nonsense: nothing is left to show pages for. The engine's
    // own processes end as this one does.
    connect(FChannel, &TBrowserChannel::Closed, this, [] { ::_exit(0); });
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    for (const QByteArray &scheme : schemes)
        profile->installUrlSchemeHandler(scheme, new TProgramSchemeHandler(this));
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        for (QWebEngineView *view : std::as_const(FViews)) {
            QWidget *frame = view->window();
            takeKeys(frame, frame->windowHandle() && frame->windowHandle() == focus);
        }
    });
}

TBrowserHost::~TBrowserHost()
{
    qApp->removeEventFilter(this);
    for (QWebEngineView *view : std::as_const(FViews))
        delete view->window();
}

bool TBrowserHost::IsConnected() const
{
    return FChannel->IsOpen();
}

void TBrowserHost::RequestSchemePage(QWebEngineUrlRequestJob *job)
{
    const quint32 request = ++FNextJob;
    FJobs.insert(request, job);
    FChannel->Send({browsermsg::SchemeRequest, request, job->requestUrl()});
}

bool TBrowserHost::eventFilter(QObject *watched, QEvent *event)
{
    // Should a window be made anew all the same, the program takes in the new one.
    if (event->type() == QEvent::WinIdChange) {
        for (auto it = FViews.cbegin(); it != FViews.cend(); ++it)
            if (it.value()->window() == watched)
                reportWindow(it.key());
        return false;
    }
    // A click into a page gives it the keyboard. The view's window is not one the window manager
    // knows (it lies inside the program's window), so it takes the input focus itself.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        QWidget *top = static_cast<QWidget *>(watched)->window();
        QWindow *handle = top->windowHandle();
        if (handle && QGuiApplication::focusWindow() != handle)
            for (QWebEngineView *view : std::as_const(FViews))
                if (view->window() == top) {
                    handle->requestActivate();
                    break;
                }
    }
    return QObject::eventFilter(watched, event);
}

void TBrowserHost::received(const QVariantList &message)
{
    const int kind = message.value(0).toInt();
    const quint32 id = message.value(1).toUInt();
    if (kind == browsermsg::SchemeReply) {
        QPointer<QWebEngineUrlRequestJob> job = FJobs.take(id);
        if (!job)
            return;
        if (!message.value(2).toBool()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *buffer = new QBuffer(job);
        buffer->setData(message.value(4).toByteArray());
        buffer->open(QIODevice::ReadOnly);
        job->reply(message.value(3).toByteArray(), buffer);
        return;
    }
    if (kind == browsermsg::NewView) {
        newView(id, message.value(2).toInt(), message.value(3).toInt());
        return;
    }
    QWebEngineView *view = FViews.value(id);
    if (!view)
        return;
    switch (kind) {
    case browsermsg::CloseView:
        FViews.remove(id);
        FWindows.remove(id);
        delete view->window();
        break;
    case browsermsg::SetUrl:
        view->setUrl(message.value(2).toUrl());
        break;
    case browsermsg::SetHtml:
        view->setHtml(message.value(2).toString());
        break;
    case browsermsg::Back:
        view->back();
        break;
    case browsermsg::Forward:
        view->forward();
        break;
    case browsermsg::RunScript: {
        const quint32 request = message.value(2).toUInt();
        if (request == 0) {
            view->page()->runJavaScript(message.value(3).toString());
            break;
        }
        const QPointer<TBrowserChannel> channel(FChannel);
        view->page()->runJavaScript(
            message.value(3).toString(), [channel, request](const QVariant &value) {
                // A value the channel does not carry comes as no value.
                if (channel)
                    channel->Send({browsermsg::ScriptResult, request,
                                   TBrowserChannel::IsScriptValue(value) ? value : QVariant()});
            });
        break;
    }
    default:
        break;
    }
}

void TBrowserHost::newView(quint32 id, int width, int height)
{
    if (FViews.contains(id))
        return;
    // The window goes into the program's window: no frame, no window manager, and no taking the
    // keyboard when it shows. It is made away from the screen, where nobody sees it before the
    // program has taken it in.
    auto *frame = new QWidget;
    frame->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    frame->setAttribute(Qt::WA_ShowWithoutActivating);
    frame->setGeometry(-20000, -20000, qBound(1, width, 16000), qBound(1, height, 16000));
    // A page is a texture the window composes through OpenGL. Qt makes a window anew (another
    // native window, which the program would lose) when it first gets such a view, so the window
    // composes that way from the start, asked for by a GL view that is never shown. Only on X11
    // with working GL (the context the views share, made with the application, is there to tell).
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && shared && shared->isValid())
        (new QOpenGLWidget(frame))->hide();
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QWebEngineView(frame);
    layout->addWidget(view);
    FViews.insert(id, view);
    view->setFocus();
    frame->installEventFilter(this);

    connect(view, &QWebEngineView::loadStarted, this, [this, id] {
        FChannel->Send({browsermsg::LoadStarted, id});
    });
    connect(view, &QWebEngineView::loadFinished, this, [this, id, view](bool ok) {
        FChannel->Send({browsermsg::LoadFinished, id, ok, view->url(), view->history()->canGoBack(),
                        view->history()->canGoForward()});
    });
    connect(view, &QWebEngineView::urlChanged, this, [this, id, view](const QUrl &url) {
        FChannel->Send({browsermsg::UrlChanged, id, url, view->history()->canGoBack(),
                        view->history()->canGoForward()});
    });
    // The window is named after its page, as a browser's own window is.
    connect(view, &QWebEngineView::titleChanged, frame, &QWidget::setWindowTitle);
    connect(view->page(), &QWebEnginePage::linkHovered, this, [this, id](const QString &url) {
        FChannel->Send({browsermsg::LinkHovered, id, url});
    });
    connect(view, &QWebEngineView::renderProcessTerminated, this,
            [this, id](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                FChannel->Send({browsermsg::RenderEnded, id,
                                status == QWebEnginePage::NormalTerminationStatus, code});
            });
    frame->show();
    takeKeys(frame, false);
    reportWindow(id);
}

void TBrowserHost::reportWindow(quint32 id)
{
    QWebEngineView *view = FViews.value(id);
    if (!view || !view->window()->internalWinId())
        return;
    const quint64 window = quint64(view->window()->internalWinId());
    if (FWindows.value(id) == window)
        return;
    FWindows.insert(id, window);
    FChannel->Send({browsermsg::WindowMade, id, window});
}

#include "shell/ui/browser/uBrowserEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QLibrary>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Stands in for the engine when its library cannot be loaded: each view is a line that says why.
class TMissingBrowserEngine final : public TBrowserEngine
{
public:
    explicit TMissingBrowserEngine(const QString &error) : FError(error) {}

    QString Error() const override { return FError; }
    QWidget *NewView(QWidget *parent, const TBrowserEvents &) override
    {
        auto *label = new QLabel(QCoreApplication::translate(
                                     "TBrowserEngine", "The embedded browser is not available: %1")
                                     .arg(FError),
                                 parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    void SetUrl(QWidget *view, const QUrl &url) override { view->setProperty("url", url); }
    void SetHtml(QWidget *view, const QString &) override { view->setProperty("url", QUrl()); }
    QUrl Url(const QWidget *view) const override { return view->property("url").toUrl(); }
    bool CanGoBack(const QWidget *) const override { return false; }
    bool CanGoForward(const QWidget *) const override { return false; }
    void Back(QWidget *) override {}
    void Forward(QWidget *) override {}
    void RunJavaScript(QWidget *, const QString &) override {}
    void RegisterScheme(const QByteArray &) override {}
    void ServeScheme(const QByteArray &, const TSchemeServer &) override {}

private:
    QString FError;
};

QList<QPair<QByteArray, TSchemeServer>> &schemes()
{
    static QList<QPair<QByteArray, TSchemeServer>> list;
    return list;
}

TBrowserEngine *gEngine = nullptr;

// The engine library: beside the program, in the installed library folder, or where it was built.
QStringList candidates()
{
    const QString name = QFileInfo(QStringLiteral(TARVELO_BROWSER_MODULE)).fileName();
    const QDir dir(QCoreApplication::applicationDirPath());
    return {dir.filePath(name), dir.filePath(QStringLiteral("../lib/tarvelo/") + name),
            QStringLiteral(TARVELO_BROWSER_MODULE)};
}

TBrowserEngine *load()
{
    QString error;
    for (const QString &path : candidates()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        using TEntry = TBrowserEngine *(*)();
        if (auto entry = reinterpret_cast<TEntry>(library.resolve("tarvelo_browser_engine")))
            return entry();
        error = library.errorString();
    }
    if (error.isEmpty())
        error = QCoreApplication::translate("TBrowserEngine", "%1 was not found")
                    .arg(QFileInfo(QStringLiteral(TARVELO_BROWSER_MODULE)).fileName());
    return new TMissingBrowserEngine(error);
}

} // namespace

void AddBrowserScheme(const QByteArray &scheme, const TSchemeServer &server)
{
    for (const auto &[name, given] : schemes()) {
        if (name == scheme)
            return;
    }
    schemes().append({scheme, server});
    if (gEngine) {
        gEngine->RegisterScheme(scheme);
        gEngine->ServeScheme(scheme, server);
    }
}

TBrowserEngine *BrowserEngine()
{
    if (!gEngine) {
        gEngine = load();
        // Every scheme is known before the engine's profile exists.
        for (const auto &[scheme, server] : schemes())
            gEngine->RegisterScheme(scheme);
        for (const auto &[scheme, server] : schemes())
            gEngine->ServeScheme(scheme, server);
    }
    return gEngine;
}

bool BrowserEngineLoaded()
{
    return gEngine != nullptr;
}

namespace {

struct TEngineWaiter
{
    QPointer<QObject> Context;
    std::function<void()> Ready;
};

QList<TEngineWaiter> &engineWaiters()
{
    static QList<TEngineWaiter> list;
    return list;
}

QFutureWatcher<void> *gReading = nullptr;

void engineRead()
{
    gReading->deleteLater();
    gReading = nullptr;
    BrowserEngine();
    for (const TEngineWaiter &waiter : std::exchange(engineWaiters(), {}))
        if (waiter.Context)
            waiter.Ready();
}

} // namespace

void WhenBrowserEngineLoaded(QObject *context, std::function<void()> ready)
{
    if (gEngine) {
        ready();
        return;
    }
    engineWaiters().append({context, std::move(ready)});
    if (gReading)
        return;
    // Mapping the engine's libraries and binding their symbols is most of its load, and needs no
    // window: a thread of its own does it (loaded stays loaded), and the window's thread then
    // only takes up what is already there.
    gReading = new QFutureWatcher<void>(QCoreApplication::instance());
    QObject::connect(gReading, &QFutureWatcher<void>::finished, gReading, &engineRead);
    gReading->setFuture(QtConcurrent::run([paths = candidates()] {
        for (const QString &path : paths) {
            QLibrary library(path);
            library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (QFileInfo::exists(path) && library.load())
                break;
        }
    }));
}

#include "shell/ui/browser/uBrowserEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QList>
#include <QOpenGLContext>
#include <QPair>

// The context the web engine's views share. Qt makes it while the application starts when asked
// to (Qt::AA_ShareOpenGLContexts), which makes every start pay for a GL context; the program
// makes it just before the engine loads instead. Qt 6.4 has no public way to set it once the
// application runs, so this one call is to a function Qt exports without a public header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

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

void shareGLContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Kept even when GL cannot start (no display): the engine then draws without it, as it does
    // when Qt made the context at start-up.
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

TBrowserEngine *load()
{
    QString error;
    for (const QString &path : candidates()) {
        if (!QFileInfo::exists(path))
            continue;
        // Views share one GL context, made before the engine's first object.
        shareGLContext();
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

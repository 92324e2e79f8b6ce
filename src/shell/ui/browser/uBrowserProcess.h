#pragma once

#include "shell/ui/browser/uBrowserEngine.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

class QProcess;
class TBrowserChannel;
class TBrowserView;

// The browser as a process of its own (tarvelo-browser, beside the program): started when the first
// page is shown, without waiting for it; the views' requests go to it as messages, and what their
// pages do comes back as events. When it cannot start or ends, every view says so in its place,
// and the next page starts it again. It ends with the program.
class TBrowserProcess : public QObject, public TBrowserEngine
{
    Q_OBJECT

public:
    explicit TBrowserProcess(QObject *parent = nullptr);
    ~TBrowserProcess() override;

    // Whether a process has been started in this run.
    bool Started() const { return FGeneration > 0; }
    // The browser program: beside the program, else where it was built.
    static QString Program();

    QString Error() const override { return FError; }
    TBrowserView *NewView(QWidget *parent) override;
    void SetUrl(QWidget *view, const QUrl &url) override;
    void SetHtml(QWidget *view, const QString &html) override;
    QUrl Url(const QWidget *view) const override;
    bool CanGoBack(const QWidget *view) const override;
    bool CanGoForward(const QWidget *view) const override;
    void Back(QWidget *view) override;
    void Forward(QWidget *view) override;
    void RunJavaScript(QWidget *view, const QString &script,
                       std::function<void(const QVariant &)> result = {}) override;
    void RegisterScheme(const QByteArray &scheme) override;
    void ServeScheme(const QByteArray &scheme, const TSchemeServer &server) override;

private:
    void start();
    // Asks the process to end, at the program's end.
    void finish();
    // The view's window in the running process, the process started first when need be; false
    // when the process cannot be started (the view then says so).
    bool ready(TBrowserView *view);
    // The view, when its window is in the running process.
    TBrowserView *live(QWidget *view) const;
    void send(const QVariantList &message);
    void received(const QVariantList &message);
    void serveScheme(quint32 request, const QUrl &url);
    void ended(quint64 generation, const QString &reason, bool started);
    void viewGone(quint32 id);

    QProcess *FProcess = nullptr;
    // When the process asked to end at the program's end is killed; forever until then.
    QDeadlineTimer FEnding{QDeadlineTimer::Forever};
    TBrowserChannel *FChannel = nullptr;
    quint64 FGeneration = 0;
    // Why the channel failed, told once the process has ended.
    QString FChannelProblem;
    QString FError;
    quint32 FNextView = 0;
    quint32 FNextScript = 0;
    QHash<quint32, QPointer<TBrowserView>> FViews;
    // The scripts whose result is awaited: the view that ran each, and what gets the result.
    QHash<quint32, QPointer<TBrowserView>> FScriptViews;
    QHash<quint32, std::function<void(const QVariant &)>> FScriptResults;
    QByteArrayList FSchemes;
    QHash<QByteArray, TSchemeServer> FServers;
};

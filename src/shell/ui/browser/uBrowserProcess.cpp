#include "shell/ui/browser/uBrowserProcess.h"

#include "shell/uBrowserChannel.h"
#include "shell/uEndWithProgram.h"
#include "shell/ui/browser/uBrowserView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long the program's end waits for the browser process to end on its own once asked, and
// then to be reaped once killed.
constexpr int EndWaitMs = 2000;
constexpr int KilledWaitMs = 3000;

// The text a view shows once the browser process is gone.
QString endedNotice(const QString &reason)
{
    return QCoreApplication::translate("TBrowserProcess", "The web browser process ended: %1.\n"
                                                          "The next page shown starts it again.")
        .arg(reason);
}

QString failedNotice(const QString &reason)
{
    return QCoreApplication::translate("TBrowserProcess",
                                       "The web browser could not be started: %1.\n"
                                       "The next page shown tries again.")
        .arg(reason);
}

} // namespace

TBrowserProcess::TBrowserProcess(QObject *parent) : QObject(parent)
{
    // The process is asked to end as the program's loop does, and has the program's own teardown
    // to end in.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TBrowserProcess::finish);
}

TBrowserProcess::~TBrowserProcess()
{
    finish();
    // Killed should it linger. An earlier process already killed, whose QProcess waits to be
    // reaped, is reaped here too.
    if (FProcess)
        FProcess->disconnect(this);
    const QList<QProcess *> processes = findChildren<QProcess *>(Qt::FindDirectChildrenOnly);
    for (QProcess *process : processes) {
        if (process->state() == QProcess::NotRunning)
            continue;
        if (process->waitForFinished(int(qMax<qint64>(1, FEnding.remainingTime()))))
            continue;
        process->kill();
        if (process->waitForFinished(KilledWaitMs))
            continue;
        // Killed but not yet reaped (a machine under heavy load): Qt's own end of the QProcess
        // would wait for it up to half a minute. The killed process dies with the program,
        // which has nothing more to tell of it: its QProcess is let go, held to the end.
        process->disconnect();
        process->setParent(nullptr);
        static auto *unreaped = new QList<QProcess *>;
        unreaped->append(process);
    }
    for (const QPointer<TBrowserView> &view : std::as_const(FViews))
        if (view)
            view->disconnect(this);
}

void TBrowserProcess::finish()
{
    if (!FEnding.isForever())
        return;
    // The process ends on the end of its channel.
    FEnding.setRemainingTime(EndWaitMs);
    if (FChannel)
        FChannel->Close();
}

QString TBrowserProcess::Program()
{
    const QString name = QStringLiteral("tarvelo-browser");
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString built = QStringLiteral(TARVELO_BROWSER_PROGRAM);
    return QFileInfo(built).isExecutable() ? built : QString();
}

TBrowserView *TBrowserProcess::NewView(QWidget *parent)
{
    const quint32 id = ++FNextView;
    auto *view = new TBrowserView(id, parent);
    FViews.insert(id, view);
    connect(view, &QObject::destroyed, this, [this, id] { viewGone(id); });
    // The window is asked for with the view's first page, when the process may first be needed.
    return view;
}

void TBrowserProcess::SetUrl(QWidget *widget, const QUrl &url)
{
    auto *view = qobject_cast<TBrowserView *>(widget);
    if (!view || !ready(view))
        return;
    // The address asked for is the view's at once, as the engine's own view has it.
    view->SetUrl(url);
    send({browsermsg::SetUrl, view->Id(), url});
}

void TBrowserProcess::SetHtml(QWidget *widget, const QString &html)
{
    auto *view = qobject_cast<TBrowserView *>(widget);
    if (view && ready(view))
        send({browsermsg::SetHtml, view->Id(), html});
}

QUrl TBrowserProcess::Url(const QWidget *view) const
{
    const auto *v = qobject_cast<const TBrowserView *>(view);
    return v ? v->Url() : QUrl();
}

bool TBrowserProcess::CanGoBack(const QWidget *view) const
{
    const auto *v = qobject_cast<const TBrowserView *>(view);
    return v && v->CanGoBack();
}

bool TBrowserProcess::CanGoForward(const QWidget *view) const
{
    const auto *v = qobject_cast<const TBrowserView *>(view);
    return v && v->CanGoForward();
}

void TBrowserProcess::Back(QWidget *view)
{
    if (TBrowserView *v = live(view))
        send({browsermsg::Back, v->Id()});
}

void TBrowserProcess::Forward(QWidget *view)
{
    if (TBrowserView *v = live(view))
        send({browsermsg::Forward, v->Id()});
}

void TBrowserProcess::RunJavaScript(QWidget *view, const QString &script,
                                    std::function<void(const QVariant &)> result)
{
    TBrowserView *v = live(view);
    if (!v)
        return;
    quint32 request = 0;
    if (result) {
        request = ++FNextScript;
        if (request == 0)
            request = ++FNextScript;
        FScriptViews.insert(request, v);
        FScriptResults.insert(request, std::move(result));
    }
    send({browsermsg::RunScript, v->Id(), request, script});
}

void TBrowserProcess::RegisterScheme(const QByteArray &scheme)
{
    // A process already running learns it when it starts again.
    if (!FSchemes.contains(scheme))
        FSchemes.append(scheme);
}

void TBrowserProcess::ServeScheme(const QByteArray &scheme, const TSchemeServer &server)
{
    FServers.insert(scheme, server);
}

void TBrowserProcess::start()
{
    const quint64 generation = ++FGeneration;
    FChannelProblem.clear();
    const QString program = Program();
    if (program.isEmpty()) {
        FError = tr("tarvelo-browser was not found beside the program");
        return;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        FError = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    FError.clear();
    FChannel = new TBrowserChannel(ends[0], this);
    connect(FChannel, &TBrowserChannel::Received, this, &TBrowserProcess::received);
    connect(FChannel, &TBrowserChannel::Closed, this, [this](const QString &reason) {
        // The process is ended, or ends now; its end tells the views.
        FChannelProblem = reason;
        if (FProcess)
            FProcess->kill();
    });

    QStringList arguments;
    for (const QByteArray &scheme : std::as_const(FSchemes))
        arguments << QStringLiteral("--scheme") << QString::fromLatin1(scheme);
    FProcess = new QProcess(this);
    FProcess->setProgram(program);
    FProcess->setArguments(arguments);
    FProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    const int theirs = ends[1];
    // The channel is the process's descriptor 3, and the process ends with the program.
    EndWithProgram(*FProcess, [theirs] {
        if (theirs == 3)
            ::fcntl(3, F_SETFD, 0);
        else
            ::dup2(theirs, 3);
    });
    QProcess *process = FProcess;
    connect(process, &QProcess::errorOccurred, this,
            [this, process, generation](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart) {
                    FError = process->errorString();
                    ended(generation, FError, false);
                }
            });
    connect(process, &QProcess::finished, this,
            [this, process, generation](int code, QProcess::ExitStatus status) {
                QString reason =
                    FChannelProblem.isEmpty() ? QString() : tr("it sent %1").arg(FChannelProblem);
                if (reason.isEmpty())
                    reason = status == QProcess::CrashExit ? tr("it was killed or crashed")
                                                           : tr("it ended with code %1").arg(code);
                ended(generation, reason, true);
            });
    FProcess->start();
    ::close(theirs);
}

bool TBrowserProcess::ready(TBrowserView *view)
{
    if (!FProcess && !FChannel)
        start();
    if (!FChannel) {
        view->ShowNotice(failedNotice(FError));
        return false;
    }
    if (view->Generation() != FGeneration) {
        view->ShowNotice(QString());
        view->SetGeneration(FGeneration);
        const QSize size = view->size();
        send({browsermsg::NewView, view->Id(), size.width(), size.height()});
    }
    return true;
}

TBrowserView *TBrowserProcess::live(QWidget *view) const
{
    auto *v = qobject_cast<TBrowserView *>(view);
    return v && FChannel && v->Generation() == FGeneration ? v : nullptr;
}

void TBrowserProcess::send(const QVariantList &message)
{
    if (FChannel)
        FChannel->Send(message);
}

void TBrowserProcess::received(const QVariantList &message)
{
    const int kind = message.value(0).toInt();
    const quint32 id = message.value(1).toUInt();
    switch (kind) {
    case browsermsg::ScriptResult: {
        const QPointer<TBrowserView> view = FScriptViews.take(id);
        const auto result = FScriptResults.take(id);
        if (view && result)
            result(message.value(2));
        return;
    }
    case browsermsg::SchemeRequest:
        serveScheme(id, message.value(2).toUrl());
        return;
    default:
        break;
    }
    // What comes for a view that is gone, or for the window of an earlier process, is dropped.
    TBrowserView *view = FViews.value(id);
    if (!view || view->Generation() != FGeneration)
        return;
    switch (kind) {
    case browsermsg::WindowMade:
        // Only an X display can show another process's window in the program's.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            view->Embed(message.value(2).toULongLong());
        break;
    case browsermsg::LoadStarted:
        emit view->loadStarted();
        break;
    case browsermsg::LoadFinished:
        view->SetState(message.value(3).toUrl(), message.value(4).toBool(),
                       message.value(5).toBool());
        emit view->loadFinished(message.value(2).toBool());
        break;
    case browsermsg::UrlChanged:
        view->SetState(message.value(2).toUrl(), message.value(3).toBool(),
                       message.value(4).toBool());
        emit view->urlChanged(view->Url());
        break;
    case browsermsg::LinkHovered:
        emit view->linkHovered(message.value(2).toString());
        break;
    case browsermsg::RenderEnded:
        emit view->renderProcessEnded(message.value(2).toBool(), message.value(3).toInt());
        break;
    default:
        break;
    }
}

void TBrowserProcess::serveScheme(quint32 request, const QUrl &url)
{
    QByteArray bytes;
    QByteArray type;
    const TSchemeServer server = FServers.value(url.scheme().toLatin1());
    bool found = server && server(url, &bytes, &type);
    // A page too large for one message is not served.
    if (found && bytes.size() > qsizetype(TBrowserChannel::MaxMessageBytes) - 4096)
        found = false;
    if (!found) {
        bytes.clear();
        type.clear();
    }
    send({browsermsg::SchemeReply, request, found, type, bytes});
}

void TBrowserProcess::ended(quint64 generation, const QString &reason, bool started)
{
    // Told once, and only of the process that ran last.
    if (generation != FGeneration || (!FProcess && !FChannel && started))
        return;
    if (FChannel) {
        FChannel->disconnect(this);
        FChannel->Close();
        FChannel->deleteLater();
        FChannel = nullptr;
    }
    if (FProcess) {
        FProcess->disconnect(this);
        FProcess->kill();
        // Reaped once it has ended.
        connect(FProcess, &QProcess::finished, FProcess, &QObject::deleteLater);
        if (FProcess->state() == QProcess::NotRunning)
            FProcess->deleteLater();
        FProcess = nullptr;
    }
    FScriptViews.clear();
    FScriptResults.clear();
    const QString notice = started ? endedNotice(reason) : failedNotice(reason);
    for (const QPointer<TBrowserView> &view : std::as_const(FViews)) {
        if (!view || view->Generation() != generation)
            continue;
        view->ShowNotice(notice);
        if (started)
            emit view->renderProcessEnded(false, -1);
    }
}

void TBrowserProcess::viewGone(quint32 id)
{
    FViews.remove(id);
    send({browsermsg::CloseView, id});
}

/*
 * Listens for TCP connections and gives each one it accepts to a new session. Start only schedules
 * ExecuteTask, which opens the port. A stop or a failed listen leads through endTask to TaskDone,
 * which runs from the event loop, resets the flags, announces the stop and carries out a pending
 * restart. FTaskRunning spans all of that, so Start refuses until TaskDone has run.
 */
#include "debugger/uXdebugServerThread.h"

#include "debugger/uXdebugRequest.h"
#include "debugger/uXdebugSessionThread.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

TXdebugServerThread::TXdebugServerThread(QObject *parent)
    : QObject(parent), FSessions(new TXdebugSessions(
                           [this](const QString &message) { ReportFatalError(message); }, this))
{}

TXdebugServerThread::~TXdebugServerThread()
{
    ClearEvents();
    FSessions->ClearEvents();
    Stop();
    // Deleted by hand although it is a child: its callback uses this object's mutex, which would
    // be gone by the time QObject deletes the children.
    delete FSessions;
}

void TXdebugServerThread::ClearEvents()
{
    disconnect(this, &TXdebugServerThread::OnFatalError, nullptr, nullptr);
    disconnect(this, &TXdebugServerThread::OnServerStop, nullptr, nullptr);
    disconnect(this, &TXdebugServerThread::OnServerStart, nullptr, nullptr);
}

bool TXdebugServerThread::Start()
{
    if (FTaskRunning)
        return false;
    FStop = false;
    FTaskRunning = true;
    FTaskEnding = false;
    // The port is opened after Start has returned, so true says only that a task was scheduled; a
    // port already taken is reported through OnFatalError.
    QTimer::singleShot(0, this, &TXdebugServerThread::ExecuteTask);
    return true;
}

void TXdebugServerThread::ExecuteTask()
{
    // Stop was called between Start and this point; with no server to close yet, it left ending
    // the task to this branch.
    if (FStop) {
        endTask();
        return;
    }
    FServer = new QTcpServer(this);
    connect(FServer, &QTcpServer::newConnection, this, &TXdebugServerThread::acceptConnections);
    // Out of descriptors or memory, the server stops taking connections: it takes them again
    // a moment later, the ones waiting meanwhile included.
    QTcpServer *server = FServer;
    connect(FServer, &QTcpServer::acceptError, this, [this, server] {
        FSessions->ReportSilentEnd(
            tr("A connection could not be taken: %1").arg(server->errorString()));
        // The server is the timer's context, so the retry is dropped if the server is deleted
        // within the 500 ms.
        QTimer::singleShot(500, server, [server] { server->resumeAccepting(); });
    });
    if (!FServer->listen(QHostAddress(QStringLiteral("0.0.0.0")), quint16(FPort))) {
        // The port is named: the same words come for any port another program holds.
        const QString message = tr("Port %1: %2").arg(FPort).arg(FServer->errorString());
        // Set before closeServer, so connections drained there are told to detach instead of
        // getting sessions.
        FStop = true;
        closeServer();
        ReportFatalError(message);
        endTask();
        return;
    }
    FListening = true;
    emit OnServerStart();
}

void TXdebugServerThread::acceptConnections()
{
    // FServer is tested on each round, so a closeServer reached from inside the loop ends it
    // instead of leaving a null pointer in use.
    while (FServer && FServer->hasPendingConnections()) {
        QTcpSocket *socket = FServer->nextPendingConnection();
        // A connection reset before it was taken has no address left to read.
        if (!FStop && socket->peerAddress().isNull()) {
            FSessions->ReportRefused(
                tr("A connection was gone before its address could be read; it was closed."));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (!FStop && !Accepts(socket->peerAddress())) {
            FSessions->ReportRefused(
                tr("The connection from %1 was refused: debugging sessions are taken from this "
                   "computer and from the web server the settings name.")
                    .arg(socket->peerAddress().toString()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (!FStop) {
            // No pointer is kept: the session becomes a child of FSessions, registers itself there
            // and schedules its own deletion when it finishes.
            new TXdebugSessionThread(FSessions, socket);
            continue;
        }
        // Arrived while stopping: told to go on without us.
        socket->write(BuildCommandLine(TXdebugRequest(QStringLiteral("detach"))));
        socket->flush();
        socket->disconnectFromHost();
        socket->deleteLater();
    }
}

bool TXdebugServerThread::Accepts(const QHostAddress &peer) const
{
    if (peer.isLoopback())
        return true;
    // isEqual is tolerant by default: an IPv4 address also matches its IPv4-mapped IPv6 form,
    // which == would tell apart.
    return std::any_of(FAllowed.begin(), FAllowed.end(),
                       [&peer](const QHostAddress &a) { return a.isEqual(peer); });
}

void TXdebugServerThread::closeServer()
{
    if (!FServer)
        return;
    acceptConnections();
    FServer->close();
    FServer->deleteLater();
    FServer = nullptr;
}

void TXdebugServerThread::Stop()
{
    FStop = true;
    if (FServer) {
        acceptConnections();
        closeServer();
        endTask();
    }
    // The sessions end after the port is closed, so no new one can join them meanwhile.
    FSessions->StopAll();
}

void TXdebugServerThread::endTask()
{
    // FTaskEnding lets one TaskDone be posted per task, however often the end is asked for.
    if (!FTaskRunning || FTaskEnding)
        return;
    FTaskEnding = true;
    QTimer::singleShot(0, this, &TXdebugServerThread::TaskDone);
}

void TXdebugServerThread::TaskDone()
{
    FTaskRunning = false;
    FTaskEnding = false;
    FStop = false;
    FListening = false;
    // Emitted with the flags already cleared, so a receiver may call Start itself; the Start of a
    // pending restart then just returns false.
    emit OnServerStop();
    if (FRestartPending) {
        FRestartPending = false;
        Start();
    }
}

bool TXdebugServerThread::Restart()
{
    if (!FTaskRunning)
        return Start();
    // Set before Stop, so that the TaskDone it leads to finds the flag and starts the listener
    // again.
    FRestartPending = true;
    Stop();
    if (!FTaskRunning && Start()) {
        FRestartPending = false;
        return true;
    }
    return true;
}

void TXdebugServerThread::ReportFatalError(const QString &message)
{
    // The mutex is recursive, so a receiver that causes another report on the same thread does not
    // deadlock.
    std::lock_guard lock(FFatalLock);
    emit OnFatalError(message);
}

/*
 * Passes calls on to a listener object it owns and re-emits that object's three signals as its
 * own.
 */
#include "debugger/uXdebugServer.h"

TWebXdebugServer::TWebXdebugServer(QObject *parent)
    : QObject(parent), FThread(new TXdebugServerThread(this))
{
    connect(FThread, &TXdebugServerThread::OnFatalError, this, &TWebXdebugServer::OnFatalError);
    connect(FThread, &TXdebugServerThread::OnServerStart, this, &TWebXdebugServer::OnServerStart);
    connect(FThread, &TXdebugServerThread::OnServerStop, this, &TWebXdebugServer::OnServerStop);
}

TWebXdebugServer::~TWebXdebugServer()
{
    // The session events are cut before Stop, so the sessions it ends no longer reach receivers
    // while this object is being destroyed.
    GetSessions()->ClearEvents();
    Stop();
    delete FThread;
}

void TWebXdebugServer::SetListenPort(int port)
{
    FThread->SetPort(port);
    if (FThread->Listening())
        FThread->Restart();
}

bool TWebXdebugServer::Start()
{
    return FThread->Start();
}

void TWebXdebugServer::Stop()
{
    FThread->Stop();
}

bool TWebXdebugServer::Restart()
{
    return FThread->Restart();
}

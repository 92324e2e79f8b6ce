#include "debugger/uXdebugServer.h"

TWebXdebugServer::TWebXdebugServer(QObject *parent)
    : QObject(parent), FThread(new TXdebugServerThread(this))
{}

TWebXdebugServer::~TWebXdebugServer()
{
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

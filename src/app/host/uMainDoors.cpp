/*
 * Answers the code, debugger and FTP services by asking the main window for the subsystem's
 * command object on each call. Where that object is missing, an action does nothing and a query
 * gives null or false, so callers need not know which subsystems are present.
 */
#include "app/host/uMainDoors.h"

#include "app/mainform/Main.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "workspace/ftp/ui/uFtpHelper.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"

TMainDoors::TMainDoors(TMainForm *window) : FWindow(window) {}

TWebCodeManager *TMainDoors::CodeManager() const
{
    // Taken from the window itself and not from the code commands, so it does not depend on those
    // being there.
    return FWindow->CodeManager();
}

void TMainDoors::StartCodeHint()
{
    if (TMainFormCodeCommands *code = FWindow->CodeCommands())
        code->StartCodeHint();
}

void TMainDoors::GotoDeclaration(const QString &name)
{
    if (TMainFormCodeCommands *code = FWindow->CodeCommands())
        code->GotoDeclaration(name);
}

IXMLCodeFormatType *TMainDoors::CodeFormat() const
{
    const TMainFormCodeCommands *code = FWindow->CodeCommands();
    return code ? code->CodeFormat() : nullptr;
}

TWebCodeFormat *TMainDoors::WebCodeFormat() const
{
    const TMainFormCodeCommands *code = FWindow->CodeCommands();
    return code ? code->WebCodeFormat() : nullptr;
}

TXdebugSessions *TMainDoors::Sessions() const
{
    const TMainFormDebugCommands *debug = FWindow->DebugCommands();
    // Only the command object is tested; its debug server is taken to exist whenever the commands
    // do.
    return debug ? debug->WebXdebugServer()->GetSessions() : nullptr;
}

void TMainDoors::RestoreEvaluateState(const QString &expression, const QStringList &history)
{
    if (TMainFormDebugCommands *debug = FWindow->DebugCommands())
        debug->RestoreEvaluateState(expression, history);
}

void TMainDoors::SaveEvaluateState(QString *expression, QStringList *history) const
{
    // Without debugger commands both targets keep what they held, so the caller should give them
    // their starting values first.
    if (const TMainFormDebugCommands *debug = FWindow->DebugCommands())
        debug->SaveEvaluateState(expression, history);
}

void TMainDoors::ProjectChanged()
{
    if (TMainFormFtpCommands *ftp = FWindow->FtpCommands())
        ftp->ProjectChanged();
}

bool TMainDoors::OpenFtpUrl(const QString &name)
{
    TMainFormFtpCommands *ftp = FWindow->FtpCommands();
    // The call below works on this copy, so a change it makes to the address does not reach the
    // caller.
    QString url = name;
    return ftp && ftp->RemoteDocuments && ftp->RemoteDocuments->OpenFtpUrl(url);
}

#pragma once

#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uDebugService.h"
#include "shell/ui/host/uFtpService.h"

class TMainForm;

// The doors of the subsystems whose commands do not stand as their own door yet: each call goes
// to that subsystem's commands through the main window. The assembly registers a subsystem's
// commands in their place once they implement the door.
class TMainDoors : public ICodeService, public IDebugService, public IFtpService
{
public:
    explicit TMainDoors(TMainForm *window);

    // Code intelligence.
    TWebCodeManager *CodeManager() const override;
    void StartCodeHint() override;
    void GotoDeclaration(const QString &name) override;
    IXMLCodeFormatType *CodeFormat() const override;
    TWebCodeFormat *WebCodeFormat() const override;

    // The debugger.
    TXdebugSessions *Sessions() const override;
    void RestoreEvaluateState(const QString &expression, const QStringList &history) override;
    void SaveEvaluateState(QString *expression, QStringList *history) const override;

    // FTP.
    void ProjectChanged() override;
    bool OpenFtpUrl(const QString &name) override;

private:
    TMainForm *FWindow;
};

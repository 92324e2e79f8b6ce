#pragma once

#include "shell/ui/host/uHelpService.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

class TMainForm;
class TWebUpdate;

// The Help menu, the lookups in the PHP manual panel and the update check.
class TMainHelpCommands : public QObject, public IHelpService
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainHelpCommands(TMainForm *form);

    // The Help menu's items, before "About...".
    void CreateHelpMenu();
    // Shows a page of the PHP manual in the panel (the notice first when the manual is missing).
    void OpenPhpManualPage(const QString &page) override;
    // The word at the caret in the panel or in the desktop's viewer.
    void actPHPManual();
    void actPHPManualEx();
    void actLookup(const QString &name);
    // The update check: quiet when the settings start it, telling also "no newer version" when
    // the user asks (Help > Check for New Version).
    TWebUpdate *WebUpdate();
    void CheckForUpdate(bool quiet);
    void MenuItemHelpNewVersionClick() override { CheckForUpdate(false); }
    // Connects Help > Check for New Version.
    void CreateUpdateCommands();
    // The page the PHP manual panel showed last (empty at start).
    QString LastHelpUrl() const { return FLastHelpUrl; }
    void SetLastHelpUrl(const QString &url) { FLastHelpUrl = url; }

private:
    TMainForm *FForm;
    TWebUpdate *FWebUpdate = nullptr;
    QString FLastHelpUrl;
};

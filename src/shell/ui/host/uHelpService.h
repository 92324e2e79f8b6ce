#pragma once

#include <QString>

// The help's door for the other subsystems: the PHP manual panel and the update check.
class IHelpService
{
public:
    virtual ~IHelpService() = default;

    // Shows a page of the PHP manual in the panel (the notice first when the manual is missing).
    virtual void OpenPhpManualPage(const QString &page) = 0;
    // Help > Check for New Version: also tells that there is no newer version.
    virtual void MenuItemHelpNewVersionClick() = 0;
};

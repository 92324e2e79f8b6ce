#pragma once

#include <QString>

// FTP's door for the other subsystems.
class IFtpService
{
public:
    virtual ~IFtpService() = default;

    // The active project changed: its FTP account becomes the panel's.
    virtual void ProjectChanged() = 0;
    // Opens a remote document by its name ("ftp://[account]/path"); false when it could not be
    // started.
    virtual bool OpenFtpUrl(const QString &name) = 0;
};

#pragma once

#include <QString>

// The tools' door for the other subsystems.
class IToolService
{
public:
    virtual ~IToolService() = default;

    // Opens the preferences at a page.
    virtual void ShowPreferences(const QString &page) = 0;
};

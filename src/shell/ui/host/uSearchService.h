#pragma once

// Search's door for the other subsystems.
class ISearchService
{
public:
    virtual ~ISearchService() = default;

    // The Find and Replace window, when shown, learns again whether a project is loaded.
    virtual void RefreshSearchWindow() = 0;
};

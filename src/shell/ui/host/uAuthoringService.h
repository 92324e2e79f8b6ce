#pragma once

// The authoring tools' door for the other subsystems.
class IAuthoringService
{
public:
    virtual ~IAuthoringService() = default;

    // Reads the auto-complete list again.
    virtual void actLoadAutoCompleteExecute() = 0;
};

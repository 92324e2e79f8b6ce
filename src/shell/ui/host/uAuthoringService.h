#pragma once

// The authoring tools' door for the other subsystems.
class IAuthoringService
{
public:
    virtual ~IAuthoringService() = default;

    // Reads the auto-complete list again.
    virtual void actLoadAutoCompleteExecute() = 0;
    // "New...": the new-file dialog, then a new document of the chosen kind.
    virtual void btn_new_fileClick() = 0;
};

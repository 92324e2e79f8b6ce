#pragma once

#include <QString>

class IXMLCodeFormatType;
class TSettingsStore;
class TWebCodeFormat;
class TWebCodeManager;

// The code intelligence's door for the other subsystems.
class ICodeService
{
public:
    virtual ~ICodeService() = default;

    virtual TWebCodeManager *CodeManager() const = 0;
    // The language versions, the parser thread's priority and its delays into the code manager
    // (a stored index outside its list leaves the value); nothing while there is no manager.
    virtual void ApplyCodeManagerSettings(const TSettingsStore &settings) = 0;
    // The completion and code explorer settings.
    virtual void ApplyCompletionSettings(const TSettingsStore &settings) = 0;
    // Shows the code hint at the caret of the active document.
    virtual void StartCodeHint() = 0;
    // Shows the parameter hint again (the editors' hint keys and clicks).
    virtual void ShowParamHint() = 0;
    virtual void GotoDeclaration(const QString &name) = 0;
    // Empties the syntax check's list (another document became the checked one).
    virtual void ClearSyntaxCheckList() = 0;
    // Empties the class and function boxes of the Declarations toolbar (no document is open).
    virtual void ClearDeclarationLists() = 0;
    // The beautifier's profiles and the beautifier.
    virtual IXMLCodeFormatType *CodeFormat() const = 0;
    virtual TWebCodeFormat *WebCodeFormat() const = 0;
};

#pragma once

#include <QString>

class IXMLCodeFormatType;
class TWebCodeFormat;
class TWebCodeManager;

// The code intelligence's door for the other subsystems.
class ICodeService
{
public:
    virtual ~ICodeService() = default;

    virtual TWebCodeManager *CodeManager() const = 0;
    // Shows the code hint at the caret of the active document.
    virtual void StartCodeHint() = 0;
    // Shows the parameter hint again (the editors' hint keys and clicks).
    virtual void ShowParamHint() = 0;
    virtual void GotoDeclaration(const QString &name) = 0;
    // The beautifier's profiles and the beautifier.
    virtual IXMLCodeFormatType *CodeFormat() const = 0;
    virtual TWebCodeFormat *WebCodeFormat() const = 0;
};

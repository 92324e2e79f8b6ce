#pragma once

#include "syntax/WebTypes.h"

#include <QString>

// The HTML side of completion: the tags of the current markup version.
class TCodeInsightHtml
{
public:
    void SetHtmlVersion(TWebHtmlVersion version) { FMLVersion = int(version); }
    int MLVersion() const { return FMLVersion; }

    // True when the tag (any case) is in the current tag list and is not an empty element, so a
    // typed start tag wants its closing tag; false for an empty element or an unknown name.
    bool NeedsClosingTag(const QString &tagName) const;

private:
    int FMLVersion = int(shvXHtml10Transitional);
};

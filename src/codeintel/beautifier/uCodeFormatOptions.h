#pragma once

#include "codeintel/beautifier/uCodeFormatProfiles.h"

// The 38 settings that steer the PHP code beautifier, loaded from a named profile of the profiles
// document. Every option is read and written through its accessor pair; the writers of
// NewLineAfterPhpStart, NewLineBeforePhpEnd and MaxEmpytLines store any value below -1 as -1.
class TCodeFormatOptions
{
public:
    TCodeFormatOptions() { SetDefaults(); }
    virtual ~TCodeFormatOptions() = default;
    TCodeFormatOptions(const TCodeFormatOptions &other) { other.AssignTo(*this); }
    TCodeFormatOptions &operator=(const TCodeFormatOptions &other)
    {
        other.AssignTo(*this);
        return *this;
    }

    void SetDefaults();
    // Copies all 38 options into the destination, in file order.
    virtual void AssignTo(TCodeFormatOptions &destination) const;
    // Sets the defaults, then reads every option from the profile. False, with the defaults set
    // again, when any value cannot be read.
    bool LoadFromProfile(const IXMLCodeFormatProfileType &profile);
    // Loads the first profile whose name equals `name` exactly, the document's last profile for an
    // empty name. False, with the options unchanged, when no profile has that name.
    bool LoadProfile(const IXMLCodeFormatType &document, const QString &name);
    // Writes every option into the profile.
    void SaveToProfile(IXMLCodeFormatProfileType &profile) const;

#define CODE_FORMAT_OPTION_ACCESSORS(prop, element, type, def)                                     \
    type prop() const                                                                              \
    {                                                                                              \
        return F##prop;                                                                            \
    }                                                                                              \
    void Set##prop(type value);
    CODE_FORMAT_OPTIONS(CODE_FORMAT_OPTION_ACCESSORS)
#undef CODE_FORMAT_OPTION_ACCESSORS

    friend bool operator==(const TCodeFormatOptions &a, const TCodeFormatOptions &b);

private:
#define CODE_FORMAT_OPTION_FIELD(prop, element, type, def) type F##prop = def;
    CODE_FORMAT_OPTIONS(CODE_FORMAT_OPTION_FIELD)
#undef CODE_FORMAT_OPTION_FIELD
};

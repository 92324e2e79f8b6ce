/*
 * Holds the beautifier's settings and moves them between an options object and a profile. The
 * bodies are expanded from the CODE_FORMAT_OPTIONS list, so a new entry there reaches the setters,
 * defaults, copy, load, save and comparison together. Values enter through the setters, which
 * apply the -1 floor, also while loading and copying. A load starts from the defaults and falls
 * back to them when a value cannot be read.
 */
#include "codeintel/beautifier/uCodeFormatOptions.h"

#include <string_view>

namespace {

// The options for which -1 means "keep what the input has": nothing lower has a meaning.
constexpr bool keepsWithMinusOne(std::string_view prop)
{
    // The setter macro passes the property name as text, so these spellings must match the option
    // list exactly. After a rename in the list alone, the floor would silently stop applying.
    return prop == "NewLineAfterPhpStart" || prop == "NewLineBeforePhpEnd" ||
           prop == "MaxEmpytLines";
}

constexpr bool stored(std::string_view, bool value)
{
    return value;
}

constexpr int stored(std::string_view prop, int value)
{
    // MaxEmpytLines given -5 is stored as -1, while IndentLen given -5 stays -5, since other
    // options have no floor here.
    return keepsWithMinusOne(prop) && value < -1 ? -1 : value;
}

} // namespace

#define CODE_FORMAT_OPTION_SETTER(prop, element, type, def)                                        \
    void TCodeFormatOptions::Set##prop(type value)                                                 \
    {                                                                                              \
        F##prop = stored(#prop, value);                                                            \
    }
CODE_FORMAT_OPTIONS(CODE_FORMAT_OPTION_SETTER)
#undef CODE_FORMAT_OPTION_SETTER

void TCodeFormatOptions::SetDefaults()
{
#define CODE_FORMAT_OPTION_DEFAULT(prop, element, type, def) Set##prop(type(def));
    CODE_FORMAT_OPTIONS(CODE_FORMAT_OPTION_DEFAULT)
#undef CODE_FORMAT_OPTION_DEFAULT
}

void TCodeFormatOptions::AssignTo(TCodeFormatOptions &destination) const
{
#define CODE_FORMAT_OPTION_COPY(prop, element, type, def) destination.Set##prop(F##prop);
    CODE_FORMAT_OPTIONS(CODE_FORMAT_OPTION_COPY)
#undef CODE_FORMAT_OPTION_COPY
}

bool TCodeFormatOptions::LoadFromProfile(const IXMLCodeFormatProfileType &profile)
{
    SetDefaults();
    if (profile.IsNull())
        return false;
    try {
#define CODE_FORMAT_OPTION_READ(prop, element, type, def) Set##prop(profile.prop());
        CODE_FORMAT_OPTIONS(CODE_FORMAT_OPTION_READ)
#undef CODE_FORMAT_OPTION_READ
    } catch (const EXMLCodeFormatValue &) {
        // Options are assigned one by one, so a failure at the tenth would leave nine from the
        // profile. The reset prevents such a mixture.
        SetDefaults();
        return false;
    }
    return true;
}

bool TCodeFormatOptions::LoadProfile(const IXMLCodeFormatType &document, const QString &name)
{
    const QString wanted = name.isEmpty() ? document.LastProfileName() : name;
    const IXMLCodeFormatProfilesType profiles = document.CodeFormatProfiles();
    const int count = profiles.Count();
    for (int i = 0; i < count; ++i) {
        const IXMLCodeFormatProfileType profile = profiles.Get(i);
        // The first match decides, even when it cannot be read: a later profile of the same name
        // is not tried, and the options are then the defaults, not the previous values.
        if (profile.ProfileName() == wanted)
            return LoadFromProfile(profile);
    }
    return false;
}

void TCodeFormatOptions::SaveToProfile(IXMLCodeFormatProfileType &profile) const
{
#define CODE_FORMAT_OPTION_WRITE(prop, element, type, def) profile.Set##prop(F##prop);
    CODE_FORMAT_OPTIONS(CODE_FORMAT_OPTION_WRITE)
#undef CODE_FORMAT_OPTION_WRITE
}

bool operator==(const TCodeFormatOptions &a, const TCodeFormatOptions &b)
{
#define CODE_FORMAT_OPTION_EQUAL(prop, element, type, def)                                         \
    if (a.F##prop != b.F##prop)                                                                    \
        return false;
    CODE_FORMAT_OPTIONS(CODE_FORMAT_OPTION_EQUAL)
#undef CODE_FORMAT_OPTION_EQUAL
    return true;
}

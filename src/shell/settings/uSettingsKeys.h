#pragma once

#include <QString>
#include <limits>

// The kinds of value the settings store holds. Each kind has one text form in the settings file.
enum class TSettingType
{
    Boolean, // "TRUE"/"FALSE" (also read: YES, Y, NO, N)
    Integer, // decimal text, checked against the key's range
    Text,    // the text itself
    Color,   // a colour number 0x00BBGGRR; negative numbers name a system colour
    Font,    // nested values: Name, Height, Charset, Color, Pitch, Style
    Set,     // "[a,b,c]"
};

// One stored control property: "control.property", its kind, the default in its text form, and
// for integers the accepted range. Defaults may name "$HOME", replaced by the user's home folder.
struct TSettingDef
{
    const char *name;
    TSettingType type;
    const char *defaultText;
    int minValue = std::numeric_limits<int>::min();
    int maxValue = std::numeric_limits<int>::max();
};

// Every stored property of the main window, in storage order.
const TSettingDef *SettingDefs(int *count);

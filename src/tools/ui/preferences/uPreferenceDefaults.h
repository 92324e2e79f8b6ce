#pragma once

#include <QStringList>

class Tdlg_preferences;

// The Default... button's reset: the dialog's controls take the program's default settings; the
// paths of other programs, manuals, addresses and a few other settings keep what they show. Check
// boxes and radio buttons are set as if clicked, so the controls depending on them follow.
class TPreferenceDefaults
{
public:
    static void Apply(Tdlg_preferences *dialog);
    // The controls the reset leaves alone.
    static const QStringList &NotReset();
};

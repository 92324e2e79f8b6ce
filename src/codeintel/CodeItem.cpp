/*
 * Turns flag bit numbers, class modifiers and include kinds into PHP keywords by table lookup,
 * with an empty string for a number outside the table.
 */
#include "codeintel/CodeItem.h"

QString CodeFlagName(int bit)
{
    // Indexed by bit number, not mask: 3 gives "static", whose mask is 1 << 3 = 0x08.
    static const char *const names[] = {"public",   "protected", "private", "static",
                                        "abstract", "final",     "var"};
    return bit >= 0 && bit < 7 ? QString::fromLatin1(names[bit]) : QString();
}

QString CodeClassModifierName(int modifier)
{
    static const char *const names[] = {"", "abstract", "final"};
    return modifier >= 0 && modifier < 3 ? QString::fromLatin1(names[modifier]) : QString();
}

QString CodeIncludeKindName(int kind)
{
    static const char *const names[] = {"include", "include_once", "require", "require_once"};
    return kind >= 0 && kind < 4 ? QString::fromLatin1(names[kind]) : QString();
}

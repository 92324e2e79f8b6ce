/*
 * Holds a token kind's current colours and style beside the defaults they are compared with.
 * Setters and Assign go through changed(), which runs the owner's callback after the new values
 * are stored, and only when something differs.
 */
#include "syntax/WebAttribute.h"

// The starting values double as defaults, so a new attribute reports IsChanged() as false.
TWebAttribute::TWebAttribute(const QString &name, TWebColor foreground, TWebColor background,
                             quint8 style)
    : FName(name), FForeground(foreground), FBackground(background), FStyle(style),
      FForegroundDefault(foreground), FBackgroundDefault(background), FStyleDefault(style)
{}

void TWebAttribute::SetForeground(TWebColor c)
{
    if (c == FForeground)
        return;
    FForeground = c;
    changed();
}

void TWebAttribute::SetBackground(TWebColor c)
{
    if (c == FBackground)
        return;
    FBackground = c;
    changed();
}

void TWebAttribute::SetStyle(quint8 style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    changed();
}

void TWebAttribute::Assign(const TWebAttribute &other)
{
    // Name and defaults are not copied, so IsChanged() afterwards still compares with this
    // attribute's own defaults.
    if (other.FForeground == FForeground && other.FBackground == FBackground &&
        other.FStyle == FStyle)
        return;
    FForeground = other.FForeground;
    FBackground = other.FBackground;
    FStyle = other.FStyle;
    changed();
}

void TWebAttribute::InternalSaveDefaultValues()
{
    // Current values stay as they are, so no notification is sent.
    FForegroundDefault = FForeground;
    FBackgroundDefault = FBackground;
    FStyleDefault = FStyle;
}

bool TWebAttribute::IsChanged() const
{
    return !(FForeground == FForegroundDefault) || !(FBackground == FBackgroundDefault) ||
           FStyle != FStyleDefault;
}

void TWebAttribute::changed()
{
    if (FOnChange)
        FOnChange();
}

#pragma once

#include "uMarkupDialogTexts.h"

// The texts of the font editor, the Flash dialog and the meta dialog. As with the other
// insertion dialogs, values are copied as typed.

// The font editor: a font or p element around the text, the checked phrase elements around
// that (the first in the list innermost), and a span with the spacing and letter styles around
// everything when it has any style.
struct TFontFields
{
    QString Text; // never escaped
    QString Font;
    QString Size;
    QString Color;
    bool Paragraph = false; // "<p>" chosen as the output tag
    TCommonAttributes Common;
    QString PointSize;

    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool Blink = false;
    bool Superscript = false;
    bool Subscript = false;
    bool Strong = false;
    bool Emphasis = false;
    bool Sample = false;
    bool Definition = false;
    bool Citation = false;
    bool Variable = false;
    bool Keyboard = false;
    bool Code = false;

    bool SmallCaps = false;
    bool AllCaps = false;
    bool Capitalize = false;
    bool Hidden = false;
    QString Position; // vertical-align
    QString Spacing;  // "", "Normal", "Expanded" or "Condensed"
    QString SpacingPoints = QStringLiteral("1");

    bool Escape = false; // the opening tags only
};
const QStringList &FontSizeItems();     // "+4" ... "7"
const QStringList &FontPositionItems(); // "baseline" ... "text-bottom"
const QStringList &FontSpacingItems();  // "Normal", "Expanded", "Condensed"
QString FontText(const TFontFields &f);

struct TFlashFields
{
    QString Url; // data
    QString Width;
    QString Height;
    QString Name; // the movie parameter's value
    bool Escape = false;
};
QString FlashText(const TFlashFields &f, int htmlVersion);

// The meta element: both attributes always written, always ending " />".
const QStringList &MetaTypeItems();
QString MetaText(const QString &type, const QString &content, bool escape);

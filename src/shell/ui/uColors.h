#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// Colour numbers as settings and colour scheme files keep them: 0x00BBGGRR with red in the low
// byte; a negative number (0xFF0000nn) names system colour nn, which comes from the palette.
// "No colour" and "default colour" give an invalid QColor. Without a palette, system colours are
// the desktop's (see KeepDesktopPalette), not those of the program's own theme.
QColor WinColorToQColor(qint32 value);
QColor WinColorToQColor(qint32 value, const QPalette &palette);
// An RGB colour as a colour number (an invalid colour gives "no colour").
qint32 QColorToWinColor(const QColor &color);

// Remembers the application's palette as the desktop's, once, before a theme of the program
// replaces it. The themes re-colour the program's frame only: an editor whose settings name the
// system window text on a white background must stay readable under a dark theme.
void KeepDesktopPalette();
QPalette DesktopPalette();

// The contrast of two colours as the accessibility guidelines measure it, from their relative
// luminance: 1 for the same colour, 21 for black on white.
double ContrastRatio(const QColor &a, const QColor &b);
// `text` where it has at least `minimum` contrast against `background`, else white or black,
// whichever has more.
QColor ReadableTextColor(const QColor &text, const QColor &background, double minimum = 3.0);

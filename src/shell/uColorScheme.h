#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One attribute of a highlighter as a colour scheme file keeps it. Colours are Windows colour
// numbers (0x00BBGGRR; negative numbers name system colours); the style adds bold 1, italic 2,
// underline 4 and strike-out 8.
struct TColorSchemeEntry
{
    QString Name;
    qint32 Background = 0;
    qint32 Foreground = 0;
    int Style = 0;

    bool operator==(const TColorSchemeEntry &o) const = default;
};

// The "no colour" number: the attribute leaves the colour to the editor.
inline constexpr qint32 WinColorNone = 0x1FFFFFFF;
// The "default colour" number, read like "no colour".
inline constexpr qint32 WinColorDefault = 0x20000000;

// A value as the files hold it: a decimal number, "$" and hexadecimal digits, or a standard
// colour name ("clWhite"). False when it is none of them or does not fit 32 bits.
bool ParseColorSchemeValue(const QString &text, qint64 *value);
// A colour in name form: the standard colour's name ("clWhite") or "$" and eight hex digits.
QString ColorSchemeColorName(qint32 color);

// Writes one section per entry, in the entries' order, with the keys "Background", "Foreground"
// and "Style". The previous file stays when the write fails.
bool WriteColorScheme(const QString &fileName, const QList<TColorSchemeEntry> &entries,
                      QString *error = nullptr);

// Applies a file to the entries: an entry whose section is missing or empty keeps its values, and
// within a section only the keys present with a number are applied. Other sections are ignored.
// False (entries untouched) when the file cannot be read.
bool ReadColorScheme(const QString &fileName, QList<TColorSchemeEntry> &entries);

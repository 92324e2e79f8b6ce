#pragma once

#include <QString>

// The body start tag of a file for "Import <body>...": the text from the first "<body" (in any
// letter case, keeping its own) up to and including the first ">" after it, a tag over several
// lines joined without line breaks. Large files are scanned piece by piece; a binary file, or a
// "<body" that no ">" closes within a sensible length, counts as having no tag.
enum class TBodyTagRead
{
    Found,
    NotFound,
    Unreadable
};
TBodyTagRead ReadBodyTagOfFile(const QString &fileName, QString *tag);

// The longest body tag taken.
inline constexpr int MaxBodyTagLength = 64 * 1024;

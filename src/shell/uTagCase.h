#pragma once

#include <QString>

// Letter case of markup tags. A tag is everything from a "<" to the next ">" (names, attributes
// and values alike, and PHP code up to its first ">"); the text between tags and "<!-- -->"
// comments keep their case. Only the letters "a" to "z" and "A" to "Z" change.

// Every tag upper-cased.
QString UpperCaseTags(const QString &text);
// Every tag lower-cased.
QString LowerCaseTags(const QString &text);

// The 1-based position of the first occurrence of pattern in text at or after position from;
// 0 when there is none, when pattern or text is empty, or when from lies beyond the last
// position at which pattern could still fit.
int PosFrom(const QString &pattern, const QString &text, int from);

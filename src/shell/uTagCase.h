#pragma once

#include <QString>

// Letter case of markup tags: tag names and attribute names change, nothing else. Attribute
// values, the text between tags, "<!-- -->" comments, CDATA sections, PHP blocks ("<?php",
// "<?=", "<?" up to "?>", or to the end without one) and the contents of script and style
// elements keep their case, so the code of a page is never touched. A "<" that does not start a
// tag ("a < b") is text; a tag without its ">" keeps the rest of the text unchanged. Only the
// letters "a" to "z" and "A" to "Z" change.

// Every tag upper-cased.
QString UpperCaseTags(const QString &text);
// Every tag lower-cased.
QString LowerCaseTags(const QString &text);

// The 1-based position of the first occurrence of pattern in text at or after position from;
// 0 when there is none, when pattern or text is empty, or when from lies beyond the last
// position at which pattern could still fit.
int PosFrom(const QString &pattern, const QString &text, int from);

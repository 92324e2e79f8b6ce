#pragma once

#include <QChar>

// A character of a PHP word (a name, keyword or number): a letter or digit, "_", or any character
// from U+0080 on. Two tokens written together with such characters on both sides would make one
// word.
inline bool IsCodeWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80;
}

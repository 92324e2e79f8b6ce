/*
 * Tests in place, without moving the scan position, whether an embedded language's closing tag
 * stands in the line.
 */
#include "syntax/WebInstance.h"

bool ClosingTagAt(const TWebInstance &s, int pos, const char *name)
{
    if (s.BaseLanguage != 0)
        return false;
    auto same = [&s](uchar c, char expected) {
        // Refusing NUL ends the comparison at the line end, before anything beyond it is read.
        return c != 0 && s.CompareTable[c] == s.CompareTable[uchar(expected)];
    };
    const uchar *p = s.Line + pos;
    if (!same(p[0], '<') || !same(p[1], '/'))
        return false;
    for (p += 2; *name; ++name, ++p) {
        if (!same(*p, *name))
            return false;
    }
    return *p == '>' || *p <= 32;
}

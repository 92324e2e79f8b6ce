#pragma once

#include <QString>

// The text without the characters XML 1.0 cannot hold (the control characters other than tab,
// LF and CR, and U+FFFE and U+FFFF): the settings and list files leave them out of what they write.
inline QString XmlSafeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF)
            continue;
        out.append(c);
    }
    return out;
}

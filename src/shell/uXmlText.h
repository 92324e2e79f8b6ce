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

// True when XML 1.0 can hold every character of the text: no lone UTF-16 surrogate (which no
// encoding can write) and none of the characters XmlSafeText leaves out.
inline bool XmlCanHoldText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(u) || (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) ||
            u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

// The text as a message shows it: each character XML cannot hold becomes U+FFFD.
inline QString XmlShownText(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (!XmlCanHoldText(QString(out[i])))
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

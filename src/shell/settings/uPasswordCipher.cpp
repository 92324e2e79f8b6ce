/*
 * Turns passwords into their stored form and back by adding or subtracting a repeating key byte by
 * byte. WriteAttribute gets the attributes to set from Attributes, which picks the plain or the
 * base64 form; ReadAttribute looks for the two in the order that matches.
 */
#include "shell/settings/uPasswordCipher.h"

namespace PasswordCipher {

namespace {

bool xmlCanHold(uchar c)
{
    return c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

QString base64Name(const QString &name)
{
    return name + QStringLiteral("_b64");
}

} // namespace

QByteArray Key()
{
    return QByteArrayLiteral("tvk408");
}

QByteArray Encipher(const QByteArray &plain)
{
    const QByteArray key = Key();
    QByteArray out(plain.size(), Qt::Uninitialized);
    // The sum wraps at 256: byte 200 with key byte 100 gives 300, stored as 44. Decipher computes
    // 44 - 100 + 256 = 200.
    for (int i = 0; i < plain.size(); ++i)
        out[i] = char((uchar(plain[i]) + uchar(key[i % key.size()])) & 0xFF);
    return out;
}

QByteArray Decipher(const QByteArray &scrambled)
{
    const QByteArray key = Key();
    QByteArray out(scrambled.size(), Qt::Uninitialized);
    for (int i = 0; i < scrambled.size(); ++i)
        out[i] = char((uchar(scrambled[i]) - uchar(key[i % key.size()]) + 256) & 0xFF);
    return out;
}

QString Scramble(const QString &password)
{
    return QString::fromLatin1(Encipher(password.toUtf8()));
}

QString Unscramble(const QString &scrambled)
{
    // Characters above 0xFF cannot come from Scramble; toLatin1 turns them into '?'.
    return QString::fromUtf8(Decipher(scrambled.toLatin1()));
}

QList<QPair<QString, QString>> Attributes(const QString &name, const QString &password)
{
    const QByteArray bytes = Encipher(password.toUtf8());
    // An empty password passes this test too and yields a single empty attribute.
    const bool plain =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return xmlCanHold(uchar(c)); });
    if (plain)
        return {{name, QString::fromLatin1(bytes)}};
    return {{name, QString()}, {base64Name(name), QString::fromLatin1(bytes.toBase64())}};
}

void WriteAttribute(QDomElement &element, const QString &name, const QString &password)
{
    // An old base64 attribute has to go first: ReadAttribute prefers it and would return the
    // former password after a plain one is written.
    element.removeAttribute(base64Name(name));
    for (const auto &[attribute, value] : Attributes(name, password))
        element.setAttribute(attribute, value);
}

QString ReadAttribute(const QDomElement &element, const QString &name)
{
    if (element.hasAttribute(base64Name(name))) {
        const auto decoded =
            QByteArray::fromBase64Encoding(element.attribute(base64Name(name)).toLatin1(),
                                           QByteArray::AbortOnBase64DecodingErrors);
        // Base64 that does not decode falls through to the plain attribute.
        if (decoded)
            return QString::fromUtf8(Decipher(*decoded));
    }
    return Unscramble(element.attribute(name));
}

} // namespace PasswordCipher

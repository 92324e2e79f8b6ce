#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QPair>
#include <QString>

// The password scrambling of stored database connections and FTP accounts: each byte plus the
// byte of the key at the same position (the key repeated), modulo 256; reading subtracts.
// Passwords are taken as UTF-8 bytes.
namespace PasswordCipher {

QByteArray Key(); // the program's fixed six-character key
QByteArray Encipher(const QByteArray &plain);
QByteArray Decipher(const QByteArray &scrambled);

// The scrambled bytes as 8-bit characters: the form the attribute normally holds.
QString Scramble(const QString &password);
QString Unscramble(const QString &scrambled);

// Writes the password into attribute `name` of `element`. Scrambled bytes that XML 1.0 cannot
// hold (control characters) are written instead as base64 in attribute `name` + "_b64", with an
// empty `name`. Reading takes the base64 form when present, else the plain one.
void WriteAttribute(QDomElement &element, const QString &name, const QString &password);
// The attributes WriteAttribute writes, in order, as name and value.
QList<QPair<QString, QString>> Attributes(const QString &name, const QString &password);
QString ReadAttribute(const QDomElement &element, const QString &name);

} // namespace PasswordCipher

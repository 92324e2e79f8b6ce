/*
 * Keeps remote names exact between the bytes a server uses, the text the program holds and the
 * text a user sees or edits. FtpNameFromBytes and FtpNameBytes are the two directions of that
 * mapping; FtpNameFromShown turns edited text into bytes first and then into the held form, and
 * the length check counts the same bytes. The last functions make and recognise the temporary
 * names of saves, and they depend on the same mark and the same number of random characters.
 */
#include "workspace/ftp/uRemoteFileNames.h"

#include "workspace/ftp/FtpTranslate.h"

#include "shell/document/uFileNames.h"

#include <QRandomGenerator>

QString ExtractRemoteFileName(const QString &remotePath)
{
    // Without a "/" lastIndexOf gives -1, so mid starts at 0 and returns the whole text; for
    // "a/b.txt" it gives 1 and mid(2) is "b.txt".
    return remotePath.mid(remotePath.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {

// Added to a byte from 0x80 to 0xFF to hold it as a lone low surrogate: 0xE9 becomes U+DCE9.
constexpr char16_t kRawByteBase = 0xDC00;

} // namespace

QString FtpNameFromBytes(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString name;
    name.reserve(bytes.size());
    const qsizetype count = bytes.size();
    for (qsizetype i = 0; i < count;) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80) {
            name.append(QChar(lead));
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // The smallest code that needs a sequence of this length; anything below it is an overlong
        // form. The bytes C0 AF would decode to 0x2F, a "/", but 0x2F is less than 0x80, so both
        // are held as raw bytes instead.
        char32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        }
        // A length of 0 means the byte cannot start a sequence. The second test refuses a sequence
        // cut off by the end of the name, before the loop could read past it.
        bool valid = length > 0 && i + length <= count;
        for (int k = 1; valid && k < length; ++k) {
            const uchar next = uchar(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        valid = valid && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (valid) {
            if (QChar::requiresSurrogates(code)) {
                name.append(QChar(QChar::highSurrogate(code)));
                name.append(QChar(QChar::lowSurrogate(code)));
            } else {
                name.append(QChar(char16_t(code)));
            }
            i += length;
        } else {
            // Only this one byte is used up, so decoding starts again at the very next one: E9 41
            // becomes U+DCE9 followed by "A".
            name.append(QChar(char16_t(kRawByteBase + lead)));
            ++i;
        }
    }
    return name;
}

int FtpRawByte(QStringView name, qsizetype at)
{
    const char16_t unit = name[at].unicode();
    // The low half of a pair is a character's, never a byte's.
    if (unit < 0xDC80 || unit > 0xDCFF || (at > 0 && name[at - 1].isHighSurrogate()))
        return -1;
    // The range test above keeps the result within 0x80 to 0xFF, so a byte is never mistaken for
    // -1.
    return unit - kRawByteBase;
}

bool FtpNameHasRawBytes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (FtpRawByte(name, i) >= 0)
            return true;
    return false;
}

QByteArray FtpNameBytes(QStringView name)
{
    if (!FtpNameHasRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    // Three bytes for each UTF-16 unit is the upper bound: a surrogate pair takes four bytes for
    // its two units.
    bytes.reserve(name.size() * 3);
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const int byte = FtpRawByte(name, i);
        if (byte < 0)
            continue;
        // The text since the last raw byte is encoded as one run, then the raw byte is added
        // unencoded. Runs end only at raw bytes, so a surrogate pair is not split between two
        // toUtf8 calls.
        bytes += name.sliced(from, i - from).toUtf8();
        bytes += char(byte);
        from = i + 1;
    }
    bytes += name.sliced(from).toUtf8();
    return bytes;
}

QString FtpShownName(const QString &name)
{
    return ShownByteName(name);
}

QString FtpNameFromShown(const QString &shown, QString *fault)
{
    if (!shown.contains(u'\\'))
        return shown;
    const auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'0' && u <= u'9'   ? int(u - u'0')
               : u >= u'a' && u <= u'f' ? int(u - u'a' + 10)
               : u >= u'A' && u <= u'F' ? int(u - u'A' + 10)
                                        : -1;
    };
    // Collected as bytes, since neighbouring escapes can form one character together: "\xC3\xA9"
    // gives C3 A9, which FtpNameFromBytes turns into a single "é".
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] != u'\\')
            continue;
        bytes += FtpNameBytes(QStringView(shown).sliced(from, i - from));
        // A "\" at the very end gets a null character as its follower, which matches neither form
        // and so leads to the fault.
        const QChar next = i + 1 < shown.size() ? shown[i + 1] : QChar();
        if (next == u'\\') {
            bytes += '\\';
            from = i + 2;
        } else if (next == u'x' && i + 3 < shown.size() && hex(shown[i + 2]) >= 0 &&
                   hex(shown[i + 3]) >= 0) {
            bytes += char(hex(shown[i + 2]) * 16 + hex(shown[i + 3]));
            from = i + 4;
        } else {
            *fault = FtpFormat(
                FtpText(QT_TRANSLATE_NOOP("visualftp", "the \"\\\" at character %0:s of \"%1:s\" "
                                                       "is neither \"\\\\\" nor \"\\x\" with "
                                                       "two hex digits")),
                {QString::number(i + 1),
                 shown.size() > 80 ? shown.left(80) + QStringLiteral("...") : shown});
            return {};
        }
        // The loop's ++i then lands on the first character after the escape. Without this the
        // second half of "\\" would be read as the start of a new escape.
        i = from - 1;
    }
    bytes += FtpNameBytes(QStringView(shown).sliced(from));
    // Held as a listing would hold these bytes, so that an unchanged name is the same name.
    return FtpNameFromBytes(bytes);
}

QString ListedNameFault(const QString &name)
{
    if (name.isEmpty())
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name is empty"));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name stands for a folder itself"));
    if (name.contains(u'/'))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name holds \"/\""));
    if (name.contains(u'\\'))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name holds \"\\\""));
    if (name.contains(QChar(0)))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name holds a NUL character"));
    if (name.contains(u'\r') || name.contains(u'\n'))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name holds a line break"));
    // Counted in the bytes sent to the server, not in characters: 200 letters "é" make 400 bytes
    // and are refused, while a raw byte counts as one.
    if (FtpNameBytes(name).size() > kFtpMaxNameBytes)
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name is longer than 255 bytes"));
    return {};
}

QString LocalNameFault(const QString &name)
{
    if (QString fault = ListedNameFault(name); !fault.isEmpty())
        return fault;
    if (FtpNameHasRawBytes(name))
        return FtpText(QT_TRANSLATE_NOOP("visualftp", "the name is not UTF-8 text"));
    return {};
}

QString ShownListedName(const QString &name)
{
    constexpr qsizetype kShown = 80;
    // The name is cut before it is escaped, so no escape is split; the shown text can therefore be
    // longer than 80 characters.
    QString shown = FtpShownName(name.size() > kShown ? name.left(kShown) : name);
    // These replacements come after FtpShownName, which would otherwise double the "\" they add.
    shown.replace(u'\r', QLatin1String("\\r"))
        .replace(u'\n', QLatin1String("\\n"))
        .replace(QChar(0), QLatin1String("\\0"));
    if (name.size() > kShown)
        shown += QLatin1String("...");
    return shown;
}

namespace {

constexpr QLatin1StringView kSaveTempMark(".tarvelo-");
constexpr qsizetype kSaveTempRandom = 6;

bool isSaveTempRandom(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

} // namespace

QString FtpSaveTempSuffix()
{
    // bounded(36) gives 0 to 35, one index for each of the 26 letters and 10 digits, which are the
    // characters isSaveTempRandom accepts.
    QString suffix = kSaveTempMark;
    for (qsizetype i = 0; i < kSaveTempRandom; ++i)
        suffix += QLatin1Char(
            "abcdefghijklmnopqrstuvwxyz0123456789"[QRandomGenerator::global()->bounded(36)]);
    return suffix;
}

bool IsFtpSaveTemp(QStringView name, QString *original)
{
    const qsizetype tail = kSaveTempMark.size() + kSaveTempRandom;
    if (name.size() < tail || !name.startsWith(u'.'))
        return false;
    // The tail is 9 + 6 = 15 characters. In ".a.txt.tarvelo-abc123", 21 long, the mark starts at 6
    // and the original is the 5 characters from 1, "a.txt".
    const qsizetype mark = name.size() - tail;
    if (name.mid(mark, kSaveTempMark.size()) != kSaveTempMark)
        return false;
    for (qsizetype i = mark + kSaveTempMark.size(); i < name.size(); ++i)
        if (!isSaveTempRandom(name.at(i)))
            return false;
    // ".tarvelo-xxxxxx" alone, or "." NAME ".tarvelo-xxxxxx" with a name of its own.
    if (mark == 0) {
        if (original)
            original->clear();
        return true;
    }
    // A mark at 1 would leave only the leading "." and no file name before it.
    if (mark < 2)
        return false;
    if (original)
        *original = name.mid(1, mark - 1).toString();
    return true;
}

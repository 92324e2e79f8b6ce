#include "shell/document/uFileNames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kStandInBase = 0xDC00;

bool isStandIn(char16_t c)
{
    return c >= kStandInBase + 0x80 && c <= kStandInBase + 0xFF;
}

// The length of the valid UTF-8 sequence at p (at most n bytes there); 0 when it is not one.
int validSequence(const unsigned char *p, qsizetype n)
{
    const unsigned char c = p[0];
    int length;
    char32_t min;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (n < length)
        return 0;
    char32_t code = c & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

void AppendFileName(QString &to, QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype run = 0; // start of the valid run not yet appended
    for (qsizetype i = 0; i < n;) {
        const int length = validSequence(p + i, n - i);
        if (length > 0) {
            i += length;
            continue;
        }
        to.append(QString::fromUtf8(bytes.sliced(run, i - run)));
        to.append(QChar(char16_t(kStandInBase + p[i])));
        run = ++i;
    }
    to.append(QString::fromUtf8(bytes.sliced(run)));
}

QString FileNameFromBytes(QByteArrayView bytes)
{
    QString name;
    AppendFileName(name, bytes);
    return name;
}

QByteArray FileNameBytes(QStringView name)
{
    const auto standIn = [&name](qsizetype i) {
        // A low surrogate after a high one is half of a character, not a stand-in.
        return isStandIn(name[i].unicode()) && (i == 0 || !name[i - 1].isHighSurrogate());
    };
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!standIn(i))
            continue;
        bytes.append(name.sliced(run, i - run).toUtf8());
        bytes.append(char(name[i].unicode() - kStandInBase));
        run = i + 1;
    }
    if (run == 0)
        return name.toUtf8();
    bytes.append(name.sliced(run).toUtf8());
    return bytes;
}

QString ShownFileName(QStringView name)
{
    if (QtCanNameFile(name))
        return name.toString();
    QString shown;
    shown.reserve(name.size() + 8);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (isStandIn(c) && (i == 0 || !name[i - 1].isHighSurrogate()))
            // A stand-in is for a byte of 0x80 or more: always two digits.
            shown += QStringLiteral("\\x") + QString::number(c - kStandInBase, 16).toUpper();
        else
            shown += name[i];
    }
    return shown;
}

bool NameHasRawBytes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isStandIn(name[i].unicode()) && (i == 0 || !name[i - 1].isHighSurrogate()))
            return true;
    return false;
}

QString ShownByteName(QStringView name)
{
    if (!name.contains(u'\\') && !NameHasRawBytes(name))
        return name.toString();
    QString shown;
    shown.reserve(name.size() + 16);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (isStandIn(c) && (i == 0 || !name[i - 1].isHighSurrogate()))
            shown += QStringLiteral("\\x") + QString::number(c - kStandInBase, 16).toUpper();
        else if (c == u'\\')
            shown += QStringLiteral("\\\\");
        else
            shown += name[i];
    }
    return shown;
}

bool IsRegularFileName(QStringView name)
{
    struct stat st;
    const QByteArray bytes = FileNameBytes(name);
    return !bytes.isEmpty() && ::stat(bytes.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileNameExists(QStringView name)
{
    struct stat st;
    const QByteArray bytes = FileNameBytes(name);
    return !bytes.isEmpty() && ::stat(bytes.constData(), &st) == 0;
}

bool QtCanNameFile(QStringView name)
{
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSurrogate(); }) ||
           FileNameBytes(name) == name.toUtf8();
}

QString CanonicalFileName(const QString &path)
{
    char *resolved = ::realpath(FileNameBytes(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString canonical = FileNameFromBytes(resolved);
    std::free(resolved);
    return canonical;
}

int ResolveFinalLinks(const QByteArray &path, QByteArray *target)
{
    QByteArray current = path;
    // The limit the system itself puts on links followed in one lookup.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st = {};
        if (::lstat(current.constData(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            *target = current;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            *target = current;
            return 0;
        }
        QByteArray link(st.st_size > 0 ? qsizetype(st.st_size) + 1 : PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(current.constData(), link.data(), size_t(link.size()));
        if (n < 0)
            return errno;
        link.truncate(n);
        if (link.startsWith('/')) {
            current = link;
        } else {
            const qsizetype slash = current.lastIndexOf('/');
            current = (slash < 0 ? QByteArray() : current.left(slash + 1)) + link;
        }
    }
    return ELOOP;
}

/*
 * Translates between what the Xdebug engine sends or expects and what the program works with:
 * namespaces, session state names, file URIs and base64 text. Text to be decoded is first turned
 * into raw bytes and only then read as characters, since one character may span several escapes or
 * base64 groups. The id counter is the only state that changes, and a mutex guards it.
 */
#include "debugger/uXdebugTypes.h"

#include <QDir>
#include <QFile>

#include <mutex>

namespace {

std::mutex g_idLock;
int g_lastId = 0;

// Indexed by the enumerator's value, so the order must follow TXdebugSessionState: Break is 3 and
// entry 3 is "Break".
constexpr std::array<QStringView, XdebugSessionStateCount> SessionStateNames = {
    u"Initializing", u"Starting", u"Running", u"Break", u"Stopping", u"Stopped"};

bool staysLiteral(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' ||
           c == '$' || c == '\'' || c == '(' || c == ')' || c == '*' || c == ',' || c == '-' ||
           c == '.';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool inBase64Alphabet(char16_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

} // namespace

bool IsXdebugNamespace(QStringView uri)
{
    for (QStringView ns : XdebugNamespaces)
        if (uri == ns)
            return true;
    return false;
}

int NextTransactionId()
{
    std::lock_guard lock(g_idLock);
    return ++g_lastId;
}

QString XdebugSessionStateName(TXdebugSessionState state)
{
    return SessionStateNames[static_cast<int>(state)].toString();
}

std::optional<TXdebugSessionState> XdebugSessionStateFromName(QStringView name)
{
    for (int i = 0; i < XdebugSessionStateCount; ++i)
        if (name.compare(SessionStateNames[i], Qt::CaseInsensitive) == 0)
            return static_cast<TXdebugSessionState>(i);
    return std::nullopt;
}

QString PathToFileUri(const QString &path)
{
    const QString absolute = (path.isEmpty() || QDir::isAbsolutePath(path))
                                 ? path
                                 : QDir::current().absoluteFilePath(path);
    static const char hex[] = "0123456789ABCDEF";
    QByteArray uri("file://");
    if (!absolute.startsWith(QLatin1Char('/')))
        uri += '/';
    for (const char ch : QFile::encodeName(absolute)) {
        // Plain char may be signed; without the cast a byte above 127 could give a negative index
        // into hex.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || staysLiteral(c)) {
            uri += ch;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return QString::fromLatin1(uri);
}

QString FileUriToPath(const QString &uri)
{
    const QByteArray raw = uri.toUtf8();
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A "%" without two hex digits after it is copied as it stands, so "50%" and "%zz" survive
        // unchanged.
        if (raw[i] == '%' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 &&
            hexValue(raw[i + 2]) >= 0) {
            bytes += char(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
            i += 2;
        } else {
            bytes += raw[i];
        }
    }
    QString decoded = QFile::decodeName(bytes);
    if (!decoded.startsWith(QLatin1String("file:")))
        return decoded;
    qsizetype start = 5;
    while (start < decoded.size() && decoded[start] == QLatin1Char('/'))
        ++start;
    if (start == 5)
        return decoded; // "file:" not followed by "/"
    return QLatin1Char('/') + decoded.mid(start);
}

QByteArray EncodeBase64(const QByteArray &bytes)
{
    return bytes.toBase64();
}

std::optional<QByteArray> DecodeBase64(QStringView text)
{
    QByteArray kept;
    kept.reserve(text.size());
    // Line breaks and other foreign characters must go first, because the decoder below stops at
    // the first one. The alphabet is plain ASCII, so narrowing to char loses nothing.
    for (const QChar ch : text)
        if (inBase64Alphabet(ch.unicode()))
            kept += char(ch.unicode());
    auto result = QByteArray::fromBase64Encoding(kept, QByteArray::Base64Encoding |
                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

QString DecodeBase64Text(QStringView text)
{
    const auto bytes = DecodeBase64(text);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

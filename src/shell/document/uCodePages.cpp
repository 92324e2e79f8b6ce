/*
 * Converts between single-byte code pages and Unicode through lookup tables, and keeps the
 * program's current code page. The first use of a code page asks iconv for the character of each
 * of its 256 bytes and derives both directions from the answers; later conversions only index the
 * cached table. The cache and the list of usable code pages share one mutex, while the current
 * code page is an atomic that is read without it. A code page must have a table before it can be
 * selected, except the default, for which the Ansi functions have a Latin-1 fallback.
 */
#include "shell/document/uCodePages.h"

#include <QHash>

#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The code page that "(System default)" stands for. Linux has no system ANSI code page; the
// documents this program meets are Western European Windows files far more often than anything.
constexpr int kDefaultCodePage = 1252;

// A conversion table of one single-byte code page, built once from iconv.
struct TCodePageTable
{
    std::array<char16_t, 256> toUnicode{};
    std::array<bool, 256> lossless{};      // the byte comes back unchanged from its character
    std::vector<std::int16_t> fromUnicode; // 65536 entries: the byte, or -1
};

// Code pages 28591 to 28599 carry the ISO part number as their offset from 28590: 28592 gives
// ISO-8859-2. An unsupported number gives an empty name, on which buildTable gives up.
QByteArray iconvName(int codePage)
{
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage == 28603)
        return "ISO-8859-13";
    if (codePage == 28605)
        return "ISO-8859-15";
    if (codePage >= 1250 && codePage <= 1258)
        return "CP" + QByteArray::number(codePage);
    return {};
}

// The character of one byte, or -1 when the code page leaves the byte undefined.
int convertByte(iconv_t cd, unsigned char byte)
{
    // Resets the converter, so nothing held back from the previous byte leaks into this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char *inPtr = &in;
    size_t inLeft = 1;
    char32_t out[4] = {};
    char *outPtr = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return -1;
    // Code pages that combine characters keep the last one back until flushed.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    // Exactly one character must come out. UTF-32LE is written without a byte order mark, which
    // would otherwise count as another one. Surrogates and characters above 0xFFFF are refused
    // because a table entry is a single char16_t.
    const size_t produced = (sizeof out - outLeft) / sizeof(char32_t);
    if (produced != 1 || out[0] > 0xFFFF || (out[0] >= 0xD800 && out[0] <= 0xDFFF))
        return -1;
    return static_cast<int>(out[0]);
}

std::shared_ptr<const TCodePageTable> buildTable(int codePage)
{
    const QByteArray name = iconvName(codePage);
    if (name.isEmpty())
        return nullptr;
    iconv_t cd = iconv_open("UTF-32LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;

    auto table = std::make_shared<TCodePageTable>();
    table->fromUnicode.assign(65536, -1);
    // All bytes are converted before the tables are filled, as undefined bytes may only take
    // characters that no defined byte uses.
    std::array<int, 256> chars{};
    for (int b = 0; b < 256; ++b)
        chars[b] = convertByte(cd, static_cast<unsigned char>(b));
    iconv_close(cd);

    for (int b = 0; b < 256; ++b) {
        if (chars[b] < 0)
            continue;
        table->toUnicode[b] = static_cast<char16_t>(chars[b]);
        // When two bytes give the same character, the lower byte gets the way back. The higher one
        // still decodes but isn't lossless, since saving would turn it into the lower byte.
        if (table->fromUnicode[chars[b]] < 0) {
            table->fromUnicode[chars[b]] = static_cast<std::int16_t>(b);
            table->lossless[b] = true;
        }
    }
    // An undefined byte keeps its own number as character when that character is free, so the
    // byte survives a load and a save.
    for (int b = 0; b < 256; ++b) {
        if (chars[b] >= 0)
            continue;
        // If iconv leaves byte 0x81 undefined and no other byte yields U+0081, the byte loads as
        // U+0081 and is saved as 0x81 again.
        if (table->fromUnicode[b] < 0) {
            table->toUnicode[b] = static_cast<char16_t>(b);
            table->fromUnicode[b] = static_cast<std::int16_t>(b);
            table->lossless[b] = true;
        } else {
            // The byte's number already belongs to another byte's character, so this one loads as
            // the replacement character and its lossless flag stays false.
            table->toUnicode[b] = u'\uFFFD';
        }
    }
    return table;
}

// Everything below the mutex may only be touched while holding it.
struct TCodePageState
{
    std::mutex lock;
    QHash<int, std::shared_ptr<const TCodePageTable>> tables;
    QList<int> installed;
    bool installedLoaded = false;
};

TCodePageState &state()
{
    static TCodePageState s;
    return s;
}

std::atomic<int> g_codePage{kDefaultCodePage};

std::shared_ptr<const TCodePageTable> tableFor(int codePage)
{
    TCodePageState &s = state();
    // Held while building too, so concurrent callers don't build the same table twice. The mutex
    // isn't recursive: a caller that already holds it would deadlock here.
    std::lock_guard guard(s.lock);
    auto it = s.tables.constFind(codePage);
    if (it != s.tables.constEnd())
        return it.value();
    auto table = buildTable(codePage);
    // A null table is stored as well, so a code page that failed isn't tried again. The shared
    // pointer lets callers use the table after the lock is released.
    s.tables.insert(codePage, table);
    return table;
}

// Each byte becomes one UTF-16 unit, so the length is known beforehand. The text pointer must not
// be null; lossless may be.
void decode(const TCodePageTable &table, const QByteArray &bytes, QString *text, bool *lossless)
{
    text->resize(bytes.size());
    QChar *out = text->data();
    bool allLossless = true;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        out[i] = QChar(table.toUnicode[in[i]]);
        allLossless = allLossless && table.lossless[in[i]];
    }
    if (lossless)
        *lossless = allLossless;
}

QByteArray encode(const TCodePageTable &table, const QString &text, qsizetype *unmappable)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    qsizetype missing = 0;
    const QChar *in = text.constData();
    char *out = bytes.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const std::int16_t b = table.fromUnicode[in[i].unicode()];
        if (b < 0) {
            out[i] = '?';
            ++missing;
        } else {
            out[i] = static_cast<char>(b);
        }
    }
    if (unmappable)
        *unmappable = missing;
    return bytes;
}

} // namespace

const QList<TEncodingRecord> &EncodingRecords()
{
    static const QList<TEncodingRecord> records = {
        {0, QStringLiteral("(System default)")},
        {28591, QStringLiteral("ISO 8859-1 Latin 1; Western European")},
        {28592, QStringLiteral("ISO 8859-2 Central European")},
        {28593, QStringLiteral("ISO 8859-3 Latin 3")},
        {28594, QStringLiteral("ISO 8859-4 Baltic")},
        {28595, QStringLiteral("ISO 8859-5 Cyrillic")},
        {28596, QStringLiteral("ISO 8859-6 Arabic")},
        {28597, QStringLiteral("ISO 8859-7 Greek")},
        {28598, QStringLiteral("ISO 8859-8 Hebrew")},
        {28599, QStringLiteral("ISO 8859-9 Turkish")},
        {28603, QStringLiteral("ISO 8859-13 Estonian")},
        {28605, QStringLiteral("ISO 8859-15 Latin 9")},
        {1250, QStringLiteral("Windows-1250 Central European")},
        {1251, QStringLiteral("Windows-1251 Cyrillic")},
        {1252, QStringLiteral("Windows-1252 Western European")},
        {1253, QStringLiteral("Windows-1253 Greek")},
        {1254, QStringLiteral("Windows-1254 Turkish")},
        {1255, QStringLiteral("Windows-1255 Hebrew")},
        {1256, QStringLiteral("Windows-1256 Arabic")},
        {1257, QStringLiteral("Windows-1257 Baltic)")},
        {1258, QStringLiteral("Windows-1258 Vietnamese")},
    };
    return records;
}

void LoadInstalledCodePages()
{
    QList<int> found;
    for (const TEncodingRecord &record : EncodingRecords()) {
        // The "(System default)" entry has number 0 and is left out. tableFor takes the lock
        // itself, so the list is gathered before locking below.
        if (record.CodePage > 0 && tableFor(record.CodePage))
            found.append(record.CodePage);
    }
    TCodePageState &s = state();
    std::lock_guard guard(s.lock);
    s.installed = found;
    s.installedLoaded = true;
}

QList<int> InstalledCodePages()
{
    TCodePageState &s = state();
    {
        // The lock ends with this block because LoadInstalledCodePages needs it. Two threads may
        // both get that far; they then store the same list.
        std::lock_guard guard(s.lock);
        if (s.installedLoaded)
            return s.installed;
    }
    LoadInstalledCodePages();
    std::lock_guard guard(s.lock);
    return s.installed;
}

bool SelectCodePage(int codePage)
{
    // The default is accepted without asking iconv, so this choice can't fail.
    if (codePage == 0) {
        g_codePage = kDefaultCodePage;
        return true;
    }
    // A refused code page leaves the current choice unchanged.
    if (!InstalledCodePages().contains(codePage))
        return false;
    g_codePage = codePage;
    return true;
}

int AnsiCodePage()
{
    return g_codePage;
}

QString CodePageCharsetName(int codePage)
{
    // 1252 becomes "windows-1252" and 28605 becomes "iso-8859-15"; an unsupported number gives an
    // empty string.
    const QByteArray name = iconvName(codePage);
    if (name.startsWith("CP"))
        return QStringLiteral("windows-") + QString::fromLatin1(name.mid(2));
    return QString::fromLatin1(name).toLower();
}

bool SystemCodeSetIsUtf8()
{
    // A null locale only queries the setting. "C" is also what a program has before it sets a
    // locale, and it counts as UTF-8 here.
    const char *locale = std::setlocale(LC_CTYPE, nullptr);
    if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        return true;
    const char *codeSet = nl_langinfo(CODESET);
    return codeSet && (std::strcmp(codeSet, "UTF-8") == 0 || std::strcmp(codeSet, "utf8") == 0);
}

void FillCodePageList(QList<TEncodingRecord> *list)
{
    if (!list)
        return;
    *list = EncodingRecords();
}

bool CodePageToUnicode(int codePage, const QByteArray &bytes, QString *text, bool *lossless)
{
    // On failure the function returns before touching text or lossless, so the caller's values
    // stay as they were.
    const auto table = tableFor(codePage);
    if (!table)
        return false;
    decode(*table, bytes, text, lossless);
    return true;
}

bool UnicodeToCodePage(int codePage, const QString &text, QByteArray *bytes, qsizetype *unmappable)
{
    const auto table = tableFor(codePage);
    if (!table)
        return false;
    *bytes = encode(*table, text, unmappable);
    return true;
}

QString AnsiToUnicode(const QByteArray &bytes, bool *lossless)
{
    QString text;
    if (!CodePageToUnicode(AnsiCodePage(), bytes, &text, lossless)) {
        // Only reachable on a system without iconv's CP1252: Latin-1 keeps every byte.
        text = QString::fromLatin1(bytes);
        if (lossless)
            *lossless = true;
    }
    return text;
}

QByteArray UnicodeToAnsi(const QString &text, qsizetype *unmappable)
{
    QByteArray bytes;
    if (!UnicodeToCodePage(AnsiCodePage(), text, &bytes, unmappable)) {
        // Counted before the conversion, because afterwards a replaced character can't be told
        // from a real one.
        qsizetype missing = 0;
        for (QChar c : text)
            missing += c.unicode() > 0xFF;
        bytes = text.toLatin1();
        if (unmappable)
            *unmappable = missing;
    }
    return bytes;
}

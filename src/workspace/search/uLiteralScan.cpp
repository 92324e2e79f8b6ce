#include "workspace/search/uLiteralScan.h"

#include "shell/document/uCodePages.h"

#include <QStringDecoder>

#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Bytes of source code from the most frequent down; a byte not listed is rarer than all of them.
constexpr char kByteFrequency[] = " \te\nt;a(s)r$io>n=-,lcud'.pm_h\"fg/ybkvw*x0{}1[]2#:!&qjz";

int rarity(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        c = static_cast<unsigned char>(c - 'A' + 'a');
    const char *at = std::strchr(kByteFrequency, c);
    return at && c ? int(at - kByteFrequency) : int(sizeof kByteFrequency);
}

unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

unsigned char asciiUpper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Every character above ASCII whose case folding is an ASCII character, with that character.
const std::vector<std::pair<char16_t, char16_t>> &foldingToAscii()
{
    static const std::vector<std::pair<char16_t, char16_t>> list = [] {
        std::vector<std::pair<char16_t, char16_t>> found;
        for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const char32_t folded = QChar::toCaseFolded(c);
            if (folded < 0x80)
                found.push_back({char16_t(c), char16_t(folded)});
        }
        return found;
    }();
    return list;
}

// Line breaks in [from, to) where both ends are line starts: a CR LF counts once.
qsizetype countBreaks(const char *p, qsizetype from, qsizetype to)
{
    qsizetype count = 0;
    qsizetype i = from;
#ifdef __SSE2__
    // Each block adds its LF flags (-1) into byte counters, which are summed before they could
    // overflow.
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= to) {
        __m128i sums = _mm_setzero_si128();
        for (int block = 0; block < 255 && i + 16 <= to; ++block, i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(x, lf));
        }
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(total) + _mm_extract_epi16(total, 4);
    }
#endif
    for (; i < to; ++i)
        count += p[i] == '\n';
    // A CR is a break of its own unless an LF follows; the character at `to` starts a line, so
    // it is no LF.
    for (const char *cr = static_cast<const char *>(std::memchr(p + from, '\r', size_t(to - from)));
         cr; cr = static_cast<const char *>(std::memchr(cr + 1, '\r', size_t(p + to - cr - 1)))) {
        if (cr + 1 == p + to || cr[1] != '\n')
            ++count;
        if (cr + 1 == p + to)
            break;
    }
    return count;
}

// The start of the line that holds `at`, not before `from` (a line start).
qsizetype lineStartOf(const char *p, qsizetype from, qsizetype at)
{
    const auto *lf = static_cast<const char *>(memrchr(p + from, '\n', size_t(at - from)));
    const qsizetype after = lf ? lf - p + 1 : from;
    const auto *cr = static_cast<const char *>(memrchr(p + after, '\r', size_t(at - after)));
    return cr ? cr - p + 1 : after;
}

// The end of the line that holds `from`: its first CR or LF, or the text's end.
qsizetype lineEndOf(const char *p, qsizetype n, qsizetype from)
{
    const auto *lf = static_cast<const char *>(std::memchr(p + from, '\n', size_t(n - from)));
    const qsizetype end = lf ? lf - p : n;
    const auto *cr = static_cast<const char *>(std::memchr(p + from, '\r', size_t(end - from)));
    return cr ? cr - p : end;
}

} // namespace

bool TLiteralScan::Prepare(const QString &pattern, bool matchCase)
{
    FReady = false;
    FMatchCase = matchCase;
    FFolding.clear();
    if (pattern.isEmpty() || pattern.contains(u'\n') || pattern.contains(u'\r'))
        return false;
    bool ascii = true;
    for (QChar c : pattern)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii && !matchCase)
        return false;
    FNeedle = pattern.toUtf8();
    if (QString::fromUtf8(FNeedle) != pattern)
        return false; // a lone surrogate
    if (!matchCase) {
        for (char &c : FNeedle)
            c = char(asciiLower(static_cast<unsigned char>(c)));
        for (const auto &[c, folded] : foldingToAscii())
            if (FNeedle.contains(char(asciiLower(static_cast<unsigned char>(folded)))))
                FFolding.append(QString(QChar(c)).toUtf8());
    }
    // The code page must keep ASCII as it is and give the bytes above it no character that
    // could match.
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString chars = AnsiToUnicode(all);
    FAnsi = ascii && chars.size() == 256;
    for (int b = 0; FAnsi && b < 256; ++b) {
        const char16_t c = chars[b].unicode();
        if (b < 0x80 ? c != b : c < 0x80)
            FAnsi = false;
        else if (b >= 0x80 && !matchCase && QChar::toCaseFolded(char32_t(c)) < 0x80)
            FAnsi = false;
    }
    // The two rarest bytes of the text at different offsets are looked for together.
    const qsizetype m = FNeedle.size();
    FOffset1 = FOffset2 = 0;
    for (qsizetype i = 1; i < m; ++i)
        if (rarity(uchar(FNeedle[i])) > rarity(uchar(FNeedle[FOffset1])))
            FOffset1 = i;
    FOffset2 = FOffset1 == 0 && m > 1 ? 1 : 0;
    for (qsizetype i = 0; i < m; ++i)
        if (i != FOffset1 && rarity(uchar(FNeedle[i])) > rarity(uchar(FNeedle[FOffset2])))
            FOffset2 = i;
    auto cases = [this](qsizetype i) {
        const auto c = static_cast<unsigned char>(FNeedle[i]);
        return FMatchCase ? std::array<char, 2>{char(c), char(c)}
                          : std::array<char, 2>{char(asciiLower(c)), char(asciiUpper(c))};
    };
    FByte1 = cases(FOffset1);
    FByte2 = cases(FOffset2);
    FReady = true;
    return true;
}

TLiteralScan::TKind TLiteralScan::Classify(QByteArrayView bytes, qsizetype *textStart) const
{
    *textStart = 0;
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    // UTF-16, with a byte-order mark or zero bytes among the first four.
    if (n >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF)))
        return lkDecodeWhole;
    if (n >= 4 && ((u[1] == 0 && u[3] == 0) || (u[0] == 0 && u[2] == 0)))
        return lkDecodeWhole;
    const bool bom = n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF;
    const QByteArrayView body = bytes.sliced(bom ? 3 : 0);
    if (body.isValidUtf8()) {
        for (const QByteArray &folding : FFolding)
            if (body.indexOf(folding) >= 0)
                return lkDecodeWhole;
        *textStart = bom ? 3 : 0;
        return lkUtf8;
    }
    // Bytes that are not UTF-8 are read in the ANSI code page, byte-order mark and all.
    return FAnsi ? lkAnsi : lkDecodeWhole;
}

QString TLiteralScan::Decode(TKind kind, QByteArrayView line)
{
    if (kind == lkAnsi)
        return AnsiToUnicode(line.toByteArray());
    // Only lines of valid UTF-8 come here. A byte-order mark that starts a line inside the text
    // stays a character, as it does in the reader; QString::fromUtf8 would drop it.
    if (!line.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(line);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    return decoder.decode(line);
}

bool TLiteralScan::matchesAt(const char *p) const
{
    const qsizetype m = FNeedle.size();
    if (FMatchCase)
        return std::memcmp(p, FNeedle.constData(), size_t(m)) == 0;
    for (qsizetype i = 0; i < m; ++i)
        if (asciiLower(static_cast<unsigned char>(p[i])) != uchar(FNeedle[i]))
            return false;
    return true;
}

qsizetype TLiteralScan::find(const char *p, qsizetype n, qsizetype from) const
{
    const qsizetype m = FNeedle.size();
    const qsizetype last = n - m; // the last place a match can start
    qsizetype s = from;
#ifdef __SSE2__
    const __m128i a1 = _mm_set1_epi8(FByte1[0]), b1 = _mm_set1_epi8(FByte1[1]);
    const __m128i a2 = _mm_set1_epi8(FByte2[0]), b2 = _mm_set1_epi8(FByte2[1]);
    for (; s + 15 <= last; s += 16) {
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + s + FOffset1));
        const __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + s + FOffset2));
        const __m128i e1 = _mm_or_si128(_mm_cmpeq_epi8(x1, a1), _mm_cmpeq_epi8(x1, b1));
        const __m128i e2 = _mm_or_si128(_mm_cmpeq_epi8(x2, a2), _mm_cmpeq_epi8(x2, b2));
        for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(e1, e2))); mask;
             mask &= mask - 1) {
            const qsizetype at = s + __builtin_ctz(mask);
            if (matchesAt(p + at))
                return at;
        }
    }
#endif
    for (; s <= last; ++s) {
        const char c1 = p[s + FOffset1], c2 = p[s + FOffset2];
        if ((c1 == FByte1[0] || c1 == FByte1[1]) && (c2 == FByte2[0] || c2 == FByte2[1]) &&
            matchesAt(p + s))
            return s;
    }
    return -1;
}

void TLiteralScan::ScanLines(QByteArrayView text,
                             const std::function<bool(int, qsizetype, qsizetype)> &onLine) const
{
    if (!FReady)
        return;
    const char *p = text.data();
    const qsizetype n = text.size();
    const qsizetype m = FNeedle.size();
    qsizetype lineStart = 0; // a line start before every match still to come
    qsizetype line = 0;
    qsizetype from = 0;
    while (from < n) {
        const qsizetype at = find(p, n, from);
        if (at < 0)
            return;
        const qsizetype start = lineStartOf(p, lineStart, at);
        line += countBreaks(p, lineStart, start);
        lineStart = start;
        const qsizetype end = lineEndOf(p, n, at + m);
        if (!onLine(int(line), start, end))
            return;
        from = end;
    }
}

#include "shell/document/uDocumentText.h"

#include "shell/document/uCodePages.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uTextLines.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace {

constexpr qsizetype kDetectScanBytes = 16384;

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char c : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    }
    return true;
}

// Length of the valid UTF-8 sequence at p (at most n bytes available): 0 when it is broken or cut
// short. Only called for lead bytes C2..F4.
int utf8SequenceLength(const unsigned char *p, qsizetype n)
{
    const unsigned char lead = p[0];
    const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (n < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    // Overlong forms, surrogates and code points above U+10FFFF.
    if (lead == 0xE0 && p[1] < 0xA0)
        return 0;
    if (lead == 0xED && p[1] >= 0xA0)
        return 0;
    if (lead == 0xF0 && p[1] < 0x90)
        return 0;
    if (lead == 0xF4 && p[1] >= 0x90)
        return 0;
    return length;
}

// What one pass over the bytes tells of UTF-8.
struct TUtf8Scan
{
    bool Valid = true;      // valid UTF-8 throughout
    bool MultiByte = false; // holds a multi-byte sequence (or a byte above 0x7F)
    // For bytes that are not valid UTF-8, the older verdict of the first 16384 bytes: UTF-8 when
    // the first multi-byte sequence there is complete and valid with at least one more byte after
    // it (the decoder then finds the fault and reads the text as ANSI).
    bool HeadVerdict = false;

    // UTF-8 by the detector's rule: valid with a multi-byte sequence, else the head's verdict.
    bool LooksLikeUtf8() const { return Valid ? MultiByte : HeadVerdict; }
};

// One pass over the bytes, eight ASCII bytes at a time.
TUtf8Scan scanUtf8(const QByteArray &bytes)
{
    TUtf8Scan scan;
    const qsizetype n = bytes.size();
    const qsizetype head = qMin(n, kDetectScanBytes);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < n;) {
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const bool lead = c >= 0xC2 && c <= 0xF4;
        if (!scan.MultiByte) {
            scan.MultiByte = true;
            if (lead && i < head) {
                const int length = utf8SequenceLength(p + i, head - i);
                scan.HeadVerdict = length > 0 && i + length < head;
            }
        }
        const int length = lead ? utf8SequenceLength(p + i, n - i) : 0;
        if (length == 0) {
            scan.Valid = false;
            return scan;
        }
        i += length;
    }
    return scan;
}

bool hasLoneSurrogate(const QString &text)
{
    const QChar *p = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        if (p[i].isHighSurrogate()) {
            if (i + 1 < n && p[i + 1].isLowSurrogate())
                ++i;
            else
                return true;
        } else if (p[i].isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

void decodeUtf16(const QByteArray &bytes, bool littleEndian, TDecodedDocument *doc)
{
    const bool bom =
        littleEndian ? startsWith(bytes, {0xFF, 0xFE}) : startsWith(bytes, {0xFE, 0xFF});
    QByteArrayView body(bytes);
    if (bom)
        body = body.sliced(2);
    QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::ConvertInitialBom |
                               QStringConverter::Flag::Stateless);
    doc->Text = decoder.decode(body);
    doc->Lossless = body.size() % 2 == 0 && !decoder.hasError() && !hasLoneSurrogate(doc->Text);
}

void decodeAnsi(const QByteArray &bytes, TDecodedDocument *doc)
{
    bool lossless = true;
    doc->Text = AnsiToUnicode(bytes, &lossless);
    doc->Lossless = lossless;
}

TSynEncoding detectedEncoding(const QByteArray &bytes, const TUtf8Scan &scan)
{
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return seUTF8;
    if (scan.LooksLikeUtf8())
        return seUTF8;
    if (bytes.size() < 2)
        return seAnsi;
    if (startsWith(bytes, {0xFF, 0xFE}))
        return seUTF16LE;
    if (startsWith(bytes, {0xFE, 0xFF}))
        return seUTF16BE;
    return seAnsi;
}

// Valid UTF-8 read as UTF-8: decoding and encoding it again gives the same bytes, so a reader
// that wants UTF-8 is handed those.
void keepUtf8(const QByteArray &bytes, bool withBom, TDecodedDocument *doc)
{
    doc->InUtf8 = true;
    doc->Utf8 = withBom ? bytes.sliced(3) : bytes;
    doc->LineEnding = DetectUtf8LineEnding(doc->Utf8);
}

TDecodedDocument decodeDocument(const QByteArray &bytes, bool detectEncoding, bool defaultBom,
                                bool utf8Wanted)
{
    TDecodedDocument doc;
    if (!detectEncoding) {
        // The plain loader still reads a text with a UTF-16 byte-order mark as UTF-16; the
        // document stays ANSI, so writing it back would change its bytes.
        doc.Encoding = seAnsi;
        doc.WithBom = defaultBom;
        if (startsWith(bytes, {0xFF, 0xFE}) || startsWith(bytes, {0xFE, 0xFF})) {
            decodeUtf16(bytes, static_cast<unsigned char>(bytes[0]) == 0xFF, &doc);
            doc.Lossless = false;
        } else {
            decodeAnsi(bytes, &doc);
        }
        doc.LineEnding = DetectLineEnding(doc.Text);
        return doc;
    }

    const TUtf8Scan scan = scanUtf8(bytes);
    doc.Encoding = detectedEncoding(bytes, scan);
    if (doc.Encoding != seAnsi) {
        doc.WithBom = startsWith(bytes, {0xFF, 0xFE}) || startsWith(bytes, {0xFE, 0xFF});
    } else if (bytes.size() >= 4) {
        // UTF-16 without a byte-order mark shows as zero bytes among the first four.
        if (bytes[1] == 0 && bytes[3] == 0)
            doc.Encoding = seUTF16LE;
        else if (bytes[0] == 0 && bytes[2] == 0)
            doc.Encoding = seUTF16BE;
    }

    switch (doc.Encoding) {
    case seUTF16LE:
    case seUTF16BE:
        decodeUtf16(bytes, doc.Encoding == seUTF16LE, &doc);
        break;
    case seUTF8: {
        doc.WithBom = startsWith(bytes, {0xEF, 0xBB, 0xBF});
        if (utf8Wanted && scan.Valid) {
            keepUtf8(bytes, doc.WithBom, &doc);
            return doc;
        }
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                           QStringConverter::Flag::Stateless);
        doc.Text = decoder.decode(QByteArrayView(bytes).sliced(doc.WithBom ? 3 : 0));
        if (decoder.hasError()) {
            // Not UTF-8 after all: the text is read as ANSI, which keeps every byte.
            doc.WithBom = false;
            doc.Encoding = seAnsi;
            decodeAnsi(bytes, &doc);
        }
        break;
    }
    case seAnsi:
        // Left as ANSI with no multi-byte sequence: pure ASCII (or broken). The system's "ANSI"
        // is its own code set, and where that is UTF-8 ASCII is UTF-8.
        if (scan.Valid && SystemCodeSetIsUtf8()) {
            doc.Encoding = seUTF8;
            if (utf8Wanted) {
                keepUtf8(bytes, false, &doc);
                return doc;
            }
            doc.Text = QString::fromUtf8(bytes);
            break;
        }
        decodeAnsi(bytes, &doc);
        break;
    }
    doc.LineEnding = DetectLineEnding(doc.Text);
    return doc;
}

} // namespace

TSynEncoding DetectEncoding(const QByteArray &bytes)
{
    return detectedEncoding(bytes, scanUtf8(bytes));
}

TDecodedDocument DecodeDocument(const QByteArray &bytes, bool detectEncoding, bool defaultBom)
{
    return decodeDocument(bytes, detectEncoding, defaultBom, false);
}

TDecodedDocument DecodeDocumentUtf8(const QByteArray &bytes, bool detectEncoding, bool defaultBom)
{
    return decodeDocument(bytes, detectEncoding, defaultBom, true);
}

int DetectUtf8LineEnding(QByteArrayView utf8)
{
    // A line break is one byte or two in UTF-8, and no byte of a longer character is CR or LF.
    const qsizetype lf = utf8.indexOf('\n');
    const qsizetype cr = (lf < 0 ? utf8 : utf8.first(lf)).indexOf('\r');
    if (cr < 0)
        return lf < 0 ? -1 : sleUnix;
    return cr + 1 == lf ? sleWindows : sleMac;
}

int DetectLineEnding(const QString &text)
{
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        switch (LineBreakLength(text, i)) {
        case 2:
            return sleWindows;
        case 1:
            return text[i] == QLatin1Char('\n') ? sleUnix : sleMac;
        default:
            break;
        }
    }
    return -1;
}

QString ConvertLineEndings(const QString &text, TSynLineEnding lineEnding)
{
    const QString lineBreak = LineBreakText(lineEnding);
    QString out;
    out.reserve(text.size() + text.size() / 32);
    ForEachTextLine(text, [&](qsizetype start, qsizetype length, qsizetype breakLength) {
        out.append(QStringView(text).mid(start, length));
        if (breakLength > 0)
            out.append(lineBreak);
    });
    return out;
}

QByteArray EncodeDocument(const QString &text, TSynEncoding encoding, bool withBom,
                          qsizetype *unmappable)
{
    qsizetype missing = 0;
    QByteArray bytes;
    switch (encoding) {
    case seAnsi:
        bytes = UnicodeToAnsi(text, &missing);
        break;
    case seUTF8:
    case seUTF16LE:
    case seUTF16BE: {
        const auto kind = encoding == seUTF8      ? QStringConverter::Utf8
                          : encoding == seUTF16LE ? QStringConverter::Utf16LE
                                                  : QStringConverter::Utf16BE;
        QStringEncoder encoder(kind);
        if (hasLoneSurrogate(text)) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                    ++i;
                else if (c.isSurrogate())
                    ++missing;
            }
        }
        bytes = encoder.encode(text);
        if (withBom) {
            static const QByteArray boms[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
            bytes.prepend(boms[encoding]);
        }
        break;
    }
    }
    if (unmappable)
        *unmappable = missing;
    return bytes;
}

QString CharsetName(int encoding)
{
    switch (encoding) {
    case seUTF8:
        return QStringLiteral("utf-8");
    case seUTF16LE:
    case seUTF16BE:
        return QStringLiteral("utf-16");
    default:
        return CodePageCharsetName(AnsiCodePage());
    }
}

QString EncodingName(int encoding)
{
    switch (encoding) {
    case seUTF8:
        return QStringLiteral("UTF-8");
    case seUTF16LE:
        return QStringLiteral("UTF-16 LE");
    case seUTF16BE:
        return QStringLiteral("UTF-16 BE");
    default:
        return QStringLiteral("Ansi");
    }
}

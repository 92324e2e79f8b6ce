#pragma once

#include <QByteArray>
#include <QString>

// How a document's bytes become the editor's text and back: encoding detection, the encodings
// the program writes, and the line-ending mode. No widget is involved, so everything here is
// tested on plain bytes.

// The encoding code kept per document window.
enum TSynEncoding
{
    seUTF8 = 0,
    seUTF16LE = 1,
    seUTF16BE = 2,
    seAnsi = 3, // the conversion code page (uCodePages.h)
};

// The line-ending code of a document.
enum TSynLineEnding
{
    sleWindows = 0, // CR LF
    sleUnix = 1,    // LF
    sleMac = 2,     // CR
    // U+2028 and U+2029 are no line breaks (uTextLines.h).
};

// What reading a document gave.
struct TDecodedDocument
{
    QString Text; // line breaks exactly as in the bytes; empty when InUtf8
    // Read by DecodeDocumentUtf8 from bytes that are valid UTF-8 and read as UTF-8: the text is
    // those bytes after the byte-order mark, shared with the bytes read when there is no mark.
    QByteArray Utf8;
    bool InUtf8 = false;
    TSynEncoding Encoding = seAnsi;
    bool WithBom = false;
    // The line ending of the first line break; -1 when the text has none.
    int LineEnding = -1;
    // False when some bytes had no faithful character (an odd last byte of UTF-16, a lone
    // surrogate, a byte the code page leaves undefined where its number is taken): writing the
    // text back would not give the same bytes.
    bool Lossless = true;
};

// The encoding detector: UTF-8 with a byte-order mark; UTF-8 when all the bytes are valid UTF-8
// and hold a multi-byte sequence anywhere; for bytes that are not valid UTF-8, UTF-8 when the
// first 16384 bytes show a complete valid multi-byte sequence with at least one more byte after
// it (the decoder then reads them as ANSI); ANSI for fewer than 2 bytes; UTF-16 LE / BE for
// FF FE / FE FF; ANSI otherwise.
TSynEncoding DetectEncoding(const QByteArray &bytes);

// Reads a document. With detection on: the detector's answer, refined for BOM-less UTF-16 by the
// zero bytes among the first four, invalid UTF-8 read again as ANSI; on a system whose code set
// is UTF-8 (SystemCodeSetIsUtf8), bytes left as ANSI that are valid UTF-8 (pure ASCII, an empty
// file) are UTF-8 without a mark, so what is typed into them is saved as UTF-8. With detection off:
// ANSI (a leading UTF-16 byte-order mark is still read as UTF-16), and WithBom is defaultBom.
TDecodedDocument DecodeDocument(const QByteArray &bytes, bool detectEncoding,
                                bool defaultBom = false);

// As DecodeDocument, but a text that is the bytes' own UTF-8 is left as bytes (Utf8, InUtf8):
// a reader that holds its text in UTF-8 takes them without a decode and an encode.
TDecodedDocument DecodeDocumentUtf8(const QByteArray &bytes, bool detectEncoding,
                                    bool defaultBom = false);

// The line ending of the first line break in the text; -1 when there is none.
int DetectLineEnding(const QString &text);
int DetectUtf8LineEnding(QByteArrayView utf8);

// The text with every line break (CR LF, LF, CR) written as the given line ending.
QString ConvertLineEndings(const QString &text, TSynLineEnding lineEnding);

// Writes the text in an encoding, with a byte-order mark when asked (never for ANSI). Characters
// the encoding cannot hold are counted in *unmappable (ANSI writes "?" for them; UTF-16 writes a
// lone surrogate as U+FFFD).
QByteArray EncodeDocument(const QString &text, TSynEncoding encoding, bool withBom,
                          qsizetype *unmappable = nullptr);

// The name a markup charset declaration gives an encoding code: "utf-8", "utf-16", or for ANSI the
// conversion code page's ("windows-1252", "iso-8859-15" ...).
QString CharsetName(int encoding);

// Display name of an encoding code: "UTF-8", "UTF-16 LE", "UTF-16 BE", "Ansi".
QString EncodingName(int encoding);

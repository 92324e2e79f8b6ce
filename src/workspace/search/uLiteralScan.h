#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <functional>

// Finds the lines of a file that may hold a plain search text by looking at the file's bytes, so
// that only those lines are decoded and searched. It works where the bytes decide: the file is
// read as UTF-8 or in the single-byte ANSI code page, and the search text (ASCII, or any text
// with match case in UTF-8 files) is in a line's bytes exactly when it is in the line's
// characters. Every other file is decoded whole. After Prepare all functions may be called from
// any thread.
class TLiteralScan
{
public:
    // How the document reader makes a file's text from its bytes, as far as the scan cares.
    enum TKind
    {
        lkDecodeWhole, // the bytes do not decide: decode the whole file
        lkUtf8,
        lkAnsi,
    };

    // Prepares for a search text; false when the bytes decide for no file (an empty text, a
    // line break in it, a non-ASCII text without match case, a text with a lone surrogate).
    bool Prepare(const QString &pattern, bool matchCase);
    bool Ready() const { return FReady; }
    // How the file's bytes are read; *textStart is where its text starts (after a UTF-8
    // byte-order mark).
    TKind Classify(QByteArrayView bytes, qsizetype *textStart) const;
    // Calls onLine(line index, start, end) for every line of the text whose bytes hold the search
    // text, in order; the line's bytes (without its break) are [start, end). Lines end at CR LF,
    // LF or CR. Stops when onLine gives false.
    void ScanLines(QByteArrayView text,
                   const std::function<bool(int, qsizetype, qsizetype)> &onLine) const;
    // The characters of a line's bytes, as the document reader gives them.
    static QString Decode(TKind kind, QByteArrayView line);

private:
    qsizetype find(const char *p, qsizetype n, qsizetype from) const;
    bool matchesAt(const char *p) const;

    bool FReady = false;
    bool FMatchCase = true;
    // ANSI files may be scanned (the code page keeps ASCII and gives no byte above 127 a
    // character that the search text could match).
    bool FAnsi = false;
    // The search text's bytes (lower case for an ASCII text without match case).
    QByteArray FNeedle;
    // The UTF-8 forms of the non-ASCII characters that match a character of the text without
    // match case (the Kelvin sign folds to "k"): a file holding one is decoded whole.
    QList<QByteArray> FFolding;
    // Two rare bytes of the text: their offsets, each with its two letter cases.
    qsizetype FOffset1 = 0, FOffset2 = 0;
    std::array<char, 2> FByte1{}, FByte2{};
};

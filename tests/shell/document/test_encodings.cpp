// Reading documents: encoding detection, line endings, code pages, highlighter by extension and
// the refusals of the file reader. No widgets.
#include "shell/document/uCodePages.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uOpenDocument.h"
#include "shell/settings/uSettingsStore.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One accented letter inside each word and a euro sign between them. The euro takes three bytes in
// UTF-8, is the bytes AC 20 in UTF-16LE with no zero among them, and is 0x80 in windows-1252, so a
// reader that confuses these encodings gives a different text. The \n breaks are placeholders that
// decodeTable_data replaces.
const QString kSample = QStringLiteral("caf\u00e9 \u20ac\nna\u00efve\n");

// Returns the bytes without a byte-order mark, so callers put the mark in front themselves.
QByteArray encodeAs(const QString &text, const char *codec)
{
    // The name "ansi" is not a Qt codec. It goes through the code page selected at the time of the
    // call, so the result depends on the last SelectCodePage.
    if (!qstrcmp(codec, "ansi"))
        return UnicodeToAnsi(text);
    // A codec name Qt does not know falls back to UTF-8 without an error, so a misspelt name in a
    // table shows up as a wrong encoding in its row.
    QStringEncoder encoder(QStringEncoder::encodingForName(codec).value_or(QStringConverter::Utf8));
    return encoder.encode(text);
}

// The reader that keeps valid UTF-8 as bytes reads what DecodeDocument reads, and keeps the
// bytes exactly when they are the text's own UTF-8 after its byte-order mark.
void checkUtf8Reader(const QByteArray &bytes, bool detect, bool defaultBom = false)
{
    // Both readers get the same arguments, and DecodeDocument serves as the reference. A QCOMPARE
    // that fails in here leaves just this helper: the test is marked as failed, but the calling
    // slot carries on.
    const TDecodedDocument decoded = DecodeDocument(bytes, detect, defaultBom);
    const TDecodedDocument kept = DecodeDocumentUtf8(bytes, detect, defaultBom);
    QCOMPARE(kept.Encoding, decoded.Encoding);
    QCOMPARE(kept.WithBom, decoded.WithBom);
    QCOMPARE(kept.LineEnding, decoded.LineEnding);
    QCOMPARE(kept.Lossless, decoded.Lossless);
    // When the bytes were not kept, the text must be in Text as usual, and there is nothing more
    // to check.
    if (!kept.InUtf8) {
        QCOMPARE(kept.Text, decoded.Text);
        return;
    }
    // Text and Utf8 are alternatives: a document kept as bytes leaves Text empty, so code that
    // uses it has to look at InUtf8 first.
    QVERIFY(kept.Text.isEmpty());
    QCOMPARE(int(kept.Encoding), int(seUTF8));
    QVERIFY(decoded.Lossless);
    QCOMPARE(kept.Utf8, decoded.Text.toUtf8());
    // Utf8 leaves out the mark, which survives in WithBom alone. For a file that is just EF BB BF,
    // Utf8 is empty and WithBom is true, and putting the two together gives the three bytes again.
    QCOMPARE((decoded.WithBom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + kept.Utf8, bytes);
}

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills the rows for the
// slot it is named after, which then runs once per row. The selected code page is global state
// that the tests share.
class TestEncodings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test and each data row. A failed check leaves codePages at
    // once, perhaps with 1251 still selected, and without this reset the later ANSI expectations
    // would be read in that page.
    void init() { SelectCodePage(0); }

    // Every supported encoding, with and without mark, with each line ending: the text, encoding,
    // mark and line ending come out as written, and writing them back gives the same bytes.
    void decodeTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<int>("lineEnding");

        struct Enc
        {
            const char *name;
            const char *codec;
            int code;
            QByteArray bom;
        };
        // The mark is kept apart from the codec, so the same codec can appear with and without it.
        // An empty mark also gives the expected value of the bom column.
        const Enc encodings[] = {
            {"utf8", "UTF-8", seUTF8, {}},
            {"utf8-bom", "UTF-8", seUTF8, "\xEF\xBB\xBF"},
            {"utf16le-bom", "UTF-16LE", seUTF16LE, "\xFF\xFE"},
            {"utf16le", "UTF-16LE", seUTF16LE, {}},
            {"utf16be-bom", "UTF-16BE", seUTF16BE, "\xFE\xFF"},
            {"utf16be", "UTF-16BE", seUTF16BE, {}},
            {"ansi", "ansi", seAnsi, {}},
        };
        const struct
        {
            const char *name;
            QString lineBreak;
            int code;
        } endings[] = {{"crlf", "\r\n", sleWindows}, {"lf", "\n", sleUnix}, {"cr", "\r", sleMac}};
        // Seven encodings with three line endings give 21 rows, named like "utf16le-bom-crlf".
        for (const Enc &e : encodings) {
            for (const auto &le : endings) {
                QString text = kSample;
                // The expected text gets the same breaks as the bytes, so the decoder has to leave
                // line breaks as they are and not turn them into \n.
                text.replace(QLatin1Char('\n'), le.lineBreak);
                const QByteArray bytes = e.bom + encodeAs(text, e.codec);
                QTest::addRow("%s-%s", e.name, le.name)
                    << bytes << text << e.code << !e.bom.isEmpty() << le.code;
            }
        }
    }

    void decodeTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        QFETCH(int, lineEnding);

        const TDecodedDocument doc = DecodeDocument(bytes, true);
        QCOMPARE(doc.Text, text);
        QCOMPARE(int(doc.Encoding), encoding);
        QCOMPARE(doc.WithBom, bom);
        QCOMPARE(doc.LineEnding, lineEnding);
        QVERIFY(doc.Lossless);

        // Starts at -1 so that the 0 expected below proves that EncodeDocument stored a count.
        qsizetype unmappable = -1;
        QCOMPARE(EncodeDocument(doc.Text, doc.Encoding, doc.WithBom, &unmappable), bytes);
        QCOMPARE(unmappable, 0);
        checkUtf8Reader(bytes, true);
        // checkUtf8Reader accepts either way of returning the text, so it would also pass if no
        // document were ever kept as bytes. This check requires that the UTF-8 rows are kept and
        // the others are not.
        QCOMPARE(DecodeDocumentUtf8(bytes, true).InUtf8, encoding == seUTF8);
    }

    // The detector's rules at their edges.
    void detectEdges_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Enum values travel as int, because a value streamed into a row must have exactly the
        // type of its column. That is why the rows cast with int().
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QString>("text");

        // The length is given because the literal contains zero bytes; without it QByteArray would
        // stop at the first one and hold just "A".
        QTest::newRow("utf16le-no-bom")
            << QByteArray("A\0B\0", 4) << int(seUTF16LE) << false << "AB";
        QTest::newRow("utf16be-no-bom")
            << QByteArray("\0A\0B", 4) << int(seUTF16BE) << false << "AB";
        QTest::newRow("only-two-utf8-bytes")
            << QByteArray("\xC3\xA9") << int(seUTF8) << false << QString::fromUtf8("\xC3\xA9");
        // C3 opens a two-byte sequence whose second byte never comes, so the file is not valid
        // UTF-8. Read as windows-1252 the byte is U+00C3, which the expected text spells as C3 83.
        QTest::newRow("cut-short-at-the-end")
            << QByteArray("ab\xC3") << int(seAnsi) << false << QString::fromUtf8("ab\xC3\x83");
        QTest::newRow("utf8-then-more")
            << QByteArray("x\xC3\xA9y") << int(seUTF8) << false << QString::fromUtf8("x\xC3\xA9y");
        // On a system whose code set is UTF-8, ASCII is UTF-8 (without a mark); one byte that is
        // not valid UTF-8, even the last, makes the file ANSI again, every byte kept.
        QTest::newRow("plain-ascii") << QByteArray("hello") << int(seUTF8) << false << "hello";
        QTest::newRow("ascii-invalid-last-byte")
            << QByteArray("echo 'Caf';\n\xE9") << int(seAnsi) << false
            << QString::fromUtf8("echo 'Caf';\n\xC3\xA9");
        // 80 can only continue a sequence, and none is open here. In windows-1252 it is the euro
        // sign, E2 82 AC in the expected UTF-8.
        QTest::newRow("ascii-lone-continuation-last")
            << QByteArray("abc\x80") << int(seAnsi) << false
            << QString::fromUtf8("abc\xE2\x82\xAC");
        QTest::newRow("latin1-e9") << QByteArray("caf\xE9 au lait") << int(seAnsi) << false
                                   << QString::fromUtf8("caf\xC3\xA9 au lait");
        QTest::newRow("empty") << QByteArray() << int(seUTF8) << false << "";
        QTest::newRow("one-byte") << QByteArray("a") << int(seUTF8) << false << "a";
        QTest::newRow("one-high-byte")
            << QByteArray("\xE9") << int(seAnsi) << false << QString::fromUtf8("\xC3\xA9");
        QTest::newRow("bom-only") << QByteArray("\xEF\xBB\xBF") << int(seUTF8) << true << "";
        // A second mark is a character of the text.
        QTest::newRow("bom-twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << int(seUTF8) << true
                                   << QString(QChar(0xFEFF)) + "x";
        // The mark does not force UTF-8 when the rest is invalid. Its three bytes then become
        // ordinary ANSI characters of the text and WithBom is false, so a save still writes them,
        // once.
        QTest::newRow("bom-then-invalid") << QByteArray("\xEF\xBB\xBFx\xE9") << int(seAnsi) << false
                                          << QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBFx\xC3\xA9");
        // A zero byte alone does not make the file UTF-16 when the whole is valid UTF-8. The
        // length 6 is needed on both sides to carry the text past the zero.
        QTest::newRow("nul-and-utf8") << QByteArray("a\0\xC3\xA9\r\n", 6) << int(seUTF8) << false
                                      << QString::fromUtf8("a\0\xC3\xA9\r\n", 6);
        // C0 AF would be a two-byte spelling of "/", which UTF-8 forbids. Both bytes are therefore
        // read as separate ANSI characters.
        QTest::newRow("overlong-is-not-utf8") << QByteArray("\xC0\xAFzz") << int(seAnsi) << false
                                              << QString::fromUtf8("\xC3\x80\xC2\xAF"
                                                                   "zz");
        // ED A0 80 is the surrogate U+D800 written in the three-byte pattern, which UTF-8 forbids
        // too. It gives three ANSI characters, the last of them the euro sign for 80.
        QTest::newRow("surrogate-is-not-utf8")
            << QByteArray("\xED\xA0\x80z") << int(seAnsi) << false
            << QString::fromUtf8("\xC3\xAD\xC2\xA0\xE2\x82\xAC"
                                 "z");
        // Valid at the start, broken later: read as ANSI, so every byte survives.
        QTest::newRow("utf8-broken-later") << QByteArray("\xC3\xA9t\xE9") << int(seAnsi) << false
                                           << QString::fromUtf8("\xC3\x83\xC2\xA9t\xC3\xA9");
    }

    void detectEdges()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        QFETCH(QString, text);
        const TDecodedDocument doc = DecodeDocument(bytes, true);
        QCOMPARE(int(doc.Encoding), encoding);
        QCOMPARE(doc.WithBom, bom);
        QCOMPARE(doc.Text, text);
        // A document that calls itself lossless has to give back its exact bytes. A row where it
        // does not is still checked for encoding, mark and text.
        if (doc.Lossless)
            QCOMPARE(EncodeDocument(doc.Text, doc.Encoding, doc.WithBom), bytes);
        checkUtf8Reader(bytes, true);
    }

    // The whole file is looked at: valid UTF-8 with a multi-byte sequence anywhere is UTF-8; bytes
    // that are not valid UTF-8 keep the verdict of the first 16384 bytes, and the decoder reads
    // them as ANSI.
    void detectWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Two columns, since DetectEncoding and the decoder may disagree: the decoder falls back
        // to ANSI when bytes detected as UTF-8 turn out to be invalid.
        QTest::addColumn<int>("detected");
        QTest::addColumn<int>("decoded");
        // The ASCII fills the first 16384 bytes exactly, so C3 is the first byte after them.
        QByteArray late(16384, 'a');
        late += "\xC3\xA9zz";
        QTest::newRow("past the first 16 KB") << late << int(seUTF8) << int(seUTF8);
        QByteArray big(50 * 1024 * 1024, 'a');
        big += "\xC3\xA9";
        QTest::newRow("50 MB of ASCII, one character at the end")
            << big << int(seUTF8) << int(seUTF8);
        // 16381 + 2 + 1 = 16384: the sequence takes offsets 16381 and 16382, and the file ends
        // exactly where the first block does.
        QByteArray early(16381, 'a');
        early += "\xC3\xA9z";
        QTest::newRow("in the first 16 KB") << early << int(seUTF8) << int(seUTF8);
        // 2 + 19998 = 20000 bytes of valid UTF-8, then E9 followed by z, which is not a
        // continuation byte. The first block alone looks like UTF-8, hence the two different
        // verdicts.
        QByteArray brokenLate = "\xC3\xA9" + QByteArray(19998, 'a');
        brokenLate += "\xE9z";
        QTest::newRow("UTF-8 up to byte 20,000, invalid after")
            << brokenLate << int(seUTF8) << int(seAnsi);
        // Here the first block is plain ASCII, with no multi-byte sequence to speak for UTF-8. The
        // E9 after the valid pair makes the whole file invalid, so both verdicts are ANSI.
        QByteArray brokenFirst(20000, 'a');
        brokenFirst += "\xC3\xA9\xE9z";
        QTest::newRow("valid and invalid past the first 16 KB")
            << brokenFirst << int(seAnsi) << int(seAnsi);
        // U+1F600 becomes a surrogate pair in the QString, so this row also checks that the pair
        // is written back as one four-byte sequence.
        QByteArray fourBytes(9, 'a');
        fourBytes += "\xF0\x9F\x98\x80";
        QTest::newRow("four-byte sequence at the end") << fourBytes << int(seUTF8) << int(seUTF8);
    }
    void detectWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, detected);
        QFETCH(int, decoded);
        QCOMPARE(int(DetectEncoding(bytes)), detected);
        const TDecodedDocument doc = DecodeDocument(bytes, true);
        QCOMPARE(int(doc.Encoding), decoded);
        // Must hold for the rows read as ANSI too: falling back changes the characters shown but
        // loses no byte.
        QVERIFY(doc.Lossless);
        QCOMPARE(EncodeDocument(doc.Text, doc.Encoding, doc.WithBom), bytes);
        checkUtf8Reader(bytes, true);
    }

    // Bytes that no encoding reads faithfully: the document says so, and the writer counts what it
    // cannot write, so nothing is lost without the user being told.
    void invalidSequences()
    {
        // An odd last byte of UTF-16.
        const TDecodedDocument odd = DecodeDocument(QByteArray("\xFF\xFE"
                                                               "A\0B",
                                                               5),
                                                    true);
        // After the mark come 41 00 for A and then a single 42 with no second half. The encoding
        // is still UTF-16LE; the loss is reported through Lossless.
        QCOMPARE(int(odd.Encoding), int(seUTF16LE));
        QVERIFY(!odd.Lossless);

        // A lone surrogate in UTF-16.
        const TDecodedDocument lone = DecodeDocument(QByteArray("\xFF\xFE\x00\xD8"
                                                                "A\0",
                                                                6),
                                                     true);
        // 00 D8 is the high surrogate D800 in little-endian order, and the A after it is not the
        // low surrogate it needs.
        QVERIFY(!lone.Lossless);
        qsizetype unmappable = 0;
        EncodeDocument(lone.Text, seUTF16LE, true, &unmappable);
        // The surrogate counts as one and the A is written normally.
        QCOMPARE(unmappable, 1);

        // The five bytes windows-1252 leaves undefined come back unchanged.
        const QByteArray undefinedBytes("\x81\x8D\x8F\x90\x9D");
        const TDecodedDocument ansi = DecodeDocument(undefinedBytes, true);
        QCOMPARE(int(ansi.Encoding), int(seAnsi));
        QVERIFY(ansi.Lossless);
        QCOMPARE(EncodeDocument(ansi.Text, seAnsi, false), undefinedBytes);

        // Text the code page cannot hold is counted.
        EncodeDocument(QStringLiteral("\u4e2d\u6587 ok"), seAnsi, false, &unmappable);
        // The two Chinese characters are counted one by one; the space and "ok" exist in the code
        // page.
        QCOMPARE(unmappable, 2);
    }

    // With detection off the bytes are read as ANSI even if they are valid UTF-8, and the third
    // argument supplies WithBom when the file has no mark of its own.
    void detectionOff()
    {
        const QByteArray utf8("x\xC3\xA9y");
        const TDecodedDocument doc = DecodeDocument(utf8, false, true);
        QCOMPARE(int(doc.Encoding), int(seAnsi));
        QVERIFY(doc.WithBom); // the default is kept
        QCOMPARE(doc.Text, QString::fromUtf8("x\xC3\x83\xC2\xA9y"));
        checkUtf8Reader(utf8, false, true);
        // Keeping the bytes would make them UTF-8 text, which contradicts the ANSI reading, so the
        // fast form must not be used although these bytes are valid UTF-8.
        QVERIFY(!DecodeDocumentUtf8(utf8, false).InUtf8);

        // A UTF-16 mark is still read as UTF-16, but the bytes would not survive a save.
        const TDecodedDocument utf16 = DecodeDocument(QByteArray("\xFF\xFE"
                                                                 "A\0",
                                                                 4),
                                                      false);
        QCOMPARE(utf16.Text, QString("A"));
        QCOMPARE(int(utf16.Encoding), int(seAnsi));
        // The mark is dropped and the encoding stays ANSI, so saving "A" would write one byte
        // where the file had four.
        QVERIFY(!utf16.Lossless);
    }

    void lineEndings()
    {
        // The first break decides, and later ones of another kind are ignored.
        QCOMPARE(DetectLineEnding("a\r\nb\nc"), int(sleWindows));
        // A CR counts as a Mac break when no LF follows it directly; the CR LF further on does not
        // change that.
        QCOMPARE(DetectLineEnding("a\rb\r\n"), int(sleMac));
        // U+2028 and U+2029 are characters, not line breaks.
        QCOMPARE(DetectLineEnding(QString("a") + QChar(0x2028) + "b" + QChar(0x2029)), -1);
        QCOMPARE(ConvertLineEndings(QString("a\u2028b\u2029\n"), sleWindows),
                 QString("a\u2028b\u2029\r\n"));
        QCOMPARE(DetectLineEnding("no break"), -1);
        // In UTF-8 bytes, the first break found the same way.
        for (const char *text : {"a\r\nb\nc", "a\rb\r\n", "a\nb\r\n", "no break", "", "\r", "\n",
                                 "\r\n", "x\r", "\xC3\xA9\r\rz", "\xE2\x80\xA8\xE2\x80\xA9"})
            QCOMPARE(DetectUtf8LineEnding(text), DetectLineEnding(QString::fromUtf8(text)));
        // CR LF has to be taken as one break. Handling its two characters separately would turn
        // "a\r\nb" into "a\n\nb".
        QCOMPARE(ConvertLineEndings("a\r\nb\nc\rd\r\n", sleUnix), QString("a\nb\nc\nd\n"));
        QCOMPARE(ConvertLineEndings("a\nb", sleWindows), QString("a\r\nb"));
        // Two breaks in a row stay two, so the empty line between them is kept.
        QCOMPARE(ConvertLineEndings("a\r\n\r\nb", sleMac), QString("a\r\rb"));
    }

    void codePages()
    {
        QList<TEncodingRecord> list;
        FillCodePageList(&list);
        // The count includes the entry for code page 0, which stands first and means the system
        // default.
        QCOMPARE(list.size(), 21);
        QCOMPARE(list.first().CodePage, 0);
        QCOMPARE(list.first().Name, QString("(System default)"));
        // A null list has to be tolerated. There is no result to compare; the call just has to
        // return.
        FillCodePageList(nullptr);

        // Called before InstalledCodePages is read. Page 0 must be absent from that list, as it is
        // a choice that resolves to a real page and not a page itself.
        LoadInstalledCodePages();
        const QList<int> installed = InstalledCodePages();
        QVERIFY(!installed.contains(0));
        for (int cp : {1250, 1251, 1252, 28591, 28605})
            QVERIFY2(installed.contains(cp), qPrintable(QString::number(cp)));

        // init selected page 0, and what is reported is the page it resolves to, 1252, not 0.
        QCOMPARE(AnsiCodePage(), 1252);
        QVERIFY(SelectCodePage(1251));
        QCOMPARE(AnsiToUnicode("\xC0\xE1"), QString::fromUtf8("\xD0\x90\xD0\xB1")); // "Аб"
        QCOMPARE(UnicodeToAnsi(QString::fromUtf8("\xD0\x90\xD0\xB1")), QByteArray("\xC0\xE1"));
        // A refused selection returns false and leaves the previous page active, so 1251 is still
        // in force afterwards.
        QVERIFY(!SelectCodePage(437)); // not offered: nothing changes
        QCOMPARE(AnsiCodePage(), 1251);
        QVERIFY(SelectCodePage(0));
        QCOMPARE(AnsiCodePage(), 1252);
        QCOMPARE(AnsiToUnicode("\x80"), QString::fromUtf8("\xE2\x82\xAC"));

        // Every offered code page round-trips all its bytes or says it cannot.
        for (int cp : installed) {
            QByteArray all;
            // Bytes 0 to 255 in order, zero included. Both conversions must succeed for each page,
            // but the bytes are compared only where the page reported a lossless reading.
            for (int b = 0; b < 256; ++b)
                all.append(char(b));
            QString text;
            bool lossless = false;
            QVERIFY(CodePageToUnicode(cp, all, &text, &lossless));
            QByteArray back;
            QVERIFY(UnicodeToCodePage(cp, text, &back));
            if (lossless)
                QCOMPARE(back, all);
        }
    }

    void highlighterForExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("item");
        QTest::newRow("php") << ".php" << int(hiPHP) << "SyntaxItemMulti2";
        // .tpl also stands in the PHP filter, as highlighterForExtension shows, so this row fixes
        // which of the two languages gets it.
        QTest::newRow("tpl-smarty-wins") << ".tpl" << int(hiSmarty) << "SyntaxItemSmarty";
        QTest::newRow("htm-in-html") << ".htm" << int(hiHTML) << "SyntaxItemMulti2";
        QTest::newRow("upper-case") << ".HTM" << int(hiHTML) << "SyntaxItemMulti2";
        QTest::newRow("css") << ".css" << int(hiCSS) << "SyntaxItemCSS";
        QTest::newRow("js") << ".js" << int(hiJS) << "SyntaxItemJS";
        QTest::newRow("sql") << ".sql" << int(hiSQL) << "SyntaxItemSQL";
        QTest::newRow("rb") << ".rb" << int(hiRuby) << "SyntaxItemRuby";
        QTest::newRow("ini") << ".ini" << -1 << "SyntaxItemNone";
        // An empty extension must match nothing. A plain substring search would find it in the
        // first filter.
        QTest::newRow("none") << "" << -1 << "SyntaxItemNone";
        QTest::newRow("unknown") << ".zzz" << -1 << "SyntaxItemNone";
    }

    void highlighterForExtension()
    {
        QFETCH(QString, extension);
        QFETCH(int, index);
        QFETCH(QString, item);
        // A fresh store, so the filters compared below are those it starts with.
        const TSettingsStore settings;
        const QStringList filters = HighlighterFilters(settings);
        // There is one filter per highlighter, at the position of its hi constant.
        // HighlighterIndexForExtension returns such a position, or -1 when no filter has the
        // extension.
        QCOMPARE(filters.size(), int(hiCount));
        // Label and patterns are separated by "|", and the patterns by semicolons. dialogFilters
        // checks the other form, with spaces and no second part.
        QCOMPARE(filters[hiPHP], QString("PHP (*.php;*.php3;*.php4;*.php5;*.phtml;*.inc;*.tpl)|"
                                         "*.php;*.php3;*.php4;*.php5;*.phtml;*.inc;*.tpl"));
        QCOMPARE(HighlighterIndexForExtension(extension, filters), index);
        QCOMPARE(SyntaxItemForHighlighterIndex(index, true), item);
    }

    // The open dialog's list: languages by name, then all formats (the preselected 14th entry),
    // then all files.
    void dialogFilters()
    {
        const QStringList filters = DocumentDialogFilters(TSettingsStore());
        // 13 languages at 0 to 12, all formats at 13 and all files at 14. Adding a language moves
        // the last two, and the preselected entry with them.
        QCOMPARE(filters.size(), 15);
        QCOMPARE(filters.first(), QString("C# (*.cs)"));
        QVERIFY(filters.contains("PHP (*.php *.php3 *.php4 *.php5 *.phtml *.inc *.tpl)"));
        QVERIFY(filters[13].startsWith("All Formats (*.php "));
        // The spaces on both sides make sure that whole patterns are matched, and that they are
        // joined by single spaces across languages.
        QVERIFY(filters[13].contains(" *.txt *.css "));
        QCOMPARE(filters[14], QString("All Files (*)"));
    }

    void highlighterWithoutIntelligent()
    {
        // With the flag off, PHP and HTML each get their own item; with it on, the rows above
        // expect SyntaxItemMulti2 for both.
        QCOMPARE(SyntaxItemForHighlighterIndex(hiPHP, false), QString("SyntaxItemPHP"));
        QCOMPARE(SyntaxItemForHighlighterIndex(hiHTML, false), QString("SyntaxItemHTML"));
        // The blank highlighter gives an empty name, unlike index -1, which gives SyntaxItemNone
        // in the rows above.
        QCOMPARE(SyntaxItemForHighlighterIndex(hiBlank, false), QString());
    }

    void remoteNames()
    {
        QString account, path;
        // The account stands in brackets, so it may contain a space, and the path keeps its
        // leading slash.
        QVERIFY(ParseRemoteDocumentName("ftp://[my site]/www/a.php", &account, &path));
        QCOMPARE(account, QString("my site"));
        QCOMPARE(path, QString("/www/a.php"));
        // Without a slash after the bracket there is no absolute path, so the name is rejected.
        QVERIFY(!ParseRemoteDocumentName("ftp://[my site]a.php", &account, &path));
        QVERIFY(!IsRemoteDocumentName("/www/a.php"));
        QCOMPARE(RemoteDocumentName("s", "/a"), QString("ftp://[s]/a"));
        QVERIFY(!SameFileName("/tmp/A.php", "/tmp/a.php"));
        // Nothing here creates /tmp/x, so the dots have to be resolved from the text of the path,
        // not by asking the file system.
        QCOMPARE(NormalizeLocalPath("/tmp/./x/../a.php"), QString("/tmp/a.php"));
        // A dot in a directory name does not start an extension; in the next check only the part
        // from the last dot counts.
        QCOMPARE(FileExtension("/tmp/v1.2/name"), QString());
        QCOMPARE(FileExtension("/tmp/a.tar.gz"), QString(".gz"));
    }

    // What cannot be a document is refused with a reason; nothing blocks.
    void readRefusals()
    {
        QTemporaryDir dir;
        QByteArray bytes;
        QString error;
        // A missing file has its own result, so a caller can tell it from one that exists but
        // cannot be read.
        QCOMPARE(ReadDocumentFile(dir.path() + "/missing", &bytes, &error), TReadResult::Missing);
        QCOMPARE(ReadDocumentFile(dir.path(), &bytes, &error), TReadResult::Refused);
        QVERIFY(!error.isEmpty());

        const QString fifo = dir.path() + "/pipe";
        // Opening a pipe for reading normally waits for a writer, and none ever comes here. A
        // reader that simply opened it would hang the test instead of failing it.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Cleared before the call, so that the check for a reason below cannot pass on the text
        // left by the directory.
        error.clear();
        QCOMPARE(ReadDocumentFile(fifo, &bytes, &error), TReadResult::Refused);
        QVERIFY(!error.isEmpty());

        const QString big = dir.path() + "/big";
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size that must be refused.
            QVERIFY(f.resize(kMaxDocumentBytes + 1)); // sparse
        }
        error.clear();
        QCOMPARE(ReadDocumentFile(big, &bytes, &error), TReadResult::Refused);
        QVERIFY(error.contains("MB"));

        const QString locked = dir.path() + "/locked";
        {
            QFile f(locked);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("secret");
        }
        // Leaves the owner write permission alone, so opening the file for reading fails for an
        // ordinary user.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        if (::access(QFile::encodeName(locked).constData(), R_OK) != 0) { // root reads anything
            error.clear();
            QCOMPARE(ReadDocumentFile(locked, &bytes, &error), TReadResult::Refused);
            QVERIFY(!error.isEmpty());
        }

        const QString good = dir.path() + "/good.txt";
        {
            // The inner block closes the file, which flushes the text to disk before it is read.
            QFile f(good);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("abc");
        }
        QCOMPARE(ReadDocumentFile(good, &bytes, &error), TReadResult::Ok);
        // The same buffer went through the calls above, and it must now hold exactly the three
        // bytes of this file.
        QCOMPARE(bytes, QByteArray("abc"));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEncodings)
#include "test_encodings.moc"

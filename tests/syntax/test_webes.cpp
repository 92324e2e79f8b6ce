/*
 * Checks the JavaScript scanner, both on its own and inside HTML or XHTML with PHP blocks. A host
 * name picks the highlighter, which is tied to an engine and fed text; the resulting tokens are
 * then compared with a written dump or tested for gaps. In a dump each token stands as its text in
 * brackets followed by its attribute, blanks between tokens are left out, and a bar parts the
 * lines. Fixture files and random lines have no written dump, so they are held only to general
 * rules such as full coverage of each line.
 */
#include "WebTokenDump.h"

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebOptions.h"
#include "syntax/tables/WebEsData.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

// Qt Test runs the private slots as tests and pairs a slot with its data function by name, so
// renaming one without the other leaves the test without its rows.
class TestWebEs : public QObject
{
    Q_OBJECT

private slots:
    void keywordTable();
    void scanner_data();
    void scanner();
    void fixtures_data();
    void fixtures();
    void badInput();
    void embeddedPhp_data();
    void embeddedPhp();
};

namespace {

// "js": the stand-alone highlighter; "html" (HTML 4.01 Transitional) or "xhtml" (XHTML 1.0
// Transitional) with JavaScript embedded.
std::unique_ptr<TWebBase> makeHost(TWebEngine &engine, const QString &host)
{
    // Any name but "js" gives the HTML highlighter, and any name but "html" then gives XHTML, so a
    // mistyped host tests XHTML without a warning.
    std::unique_ptr<TWebBase> h;
    if (host == QLatin1String("js")) {
        h = std::make_unique<TWebEsSyn>();
    } else {
        auto html = std::make_unique<TWebHtmlSyn>();
        html->Options()->SetHtmlVersion(host == QLatin1String("html") ? shvHtml401Transitional
                                                                      : shvXHtml10Transitional);
        h = std::move(html);
    }
    // The highlighter gets the address of the caller's engine. Callers declare the engine first,
    // so the highlighter is destroyed while the engine still exists.
    h->SetEngine(&engine);
    return h;
}

} // namespace

void TestWebEs::keywordTable()
{
    QCOMPARE(EsKeySlots(), 161);
    QCOMPARE(EsKeyUsedSlots(), 43);
    // Looks each keyword up by its own name and expects its own index back, which also catches two
    // names that hide each other in the table.
    for (int id = 0; id < EsKeyCount; ++id)
        QCOMPARE(EsKeyFind(EsKeyNames[id], int(qstrlen(EsKeyNames[id]))), id);
    // A capital letter does not stop a match, and "iff" must not be found through its first two
    // letters, which are a keyword.
    QCOMPARE(EsKeyFind("While", 5), 25);
    QCOMPARE(EsKeyFind("NULL", 4), -1);
    QCOMPARE(EsKeyFind("iff", 3), -1);
}

void TestWebEs::scanner_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The rows are plain Latin-1 literals, so a character outside that set needs another
    // conversion here.
    auto row = [](const char *name, const char *host, const char *text, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(host) << QString::fromLatin1(text)
                            << QString::fromLatin1(expected);
    };
    row("statement", "js", "if (a <= b) x = \"s\";",
        "[if]EsKey [(]EsSymbol [a]EsIdentifier [<=]EsSymbol [b]EsIdentifier [)]EsSymbol "
        "[x]EsIdentifier [=]EsSymbol [\"s\"]EsString [;]EsSymbol");
    row("no regular expressions", "js", "x = y / 2; re = /ab+c/;",
        "[x]EsIdentifier [=]EsSymbol [y]EsIdentifier [/]EsSymbol [2]EsNumber [;]EsSymbol "
        "[re]EsIdentifier [=]EsSymbol [/]EsSymbol [ab]EsIdentifier [+]EsSymbol [c]EsIdentifier "
        "[/]EsSymbol [;]EsSymbol");
    // A number needs a digit after "0x", after the point and after the exponent, or the whole
    // piece is an error. A leading point is no part of a number: ".5" gives a symbol and then 5,
    // and "12px" splits into a number and a name.
    row("numbers", "js", "0x1F 1.5e-3 0x 1. 2e .5 12px 3E+2 0X",
        "[0x1F]EsNumber [1.5e-3]EsNumber [0x]EsError [1.]EsError [2e]EsError [.]EsSymbol "
        "[5]EsNumber [12]EsNumber [px]EsIdentifier [3E+2]EsNumber [0X]EsError");
    // An open string is an error up to the line end and does not carry over: the x below is code
    // again.
    row("unterminated string", "js", "\"abc\nx", "[\"abc]EsError | [x]EsIdentifier");
    row("quote at line end", "js", "a = '", "[a]EsIdentifier [=]EsSymbol [']EsError");
    // A quote right after a backslash does not close the string, even when another backslash comes
    // before it, so the second string runs to the line end and becomes an error.
    row("escapes", "js", "'it\\'s' \"a\\\\\" b", "['it\\'s']EsString [\"a\\\\\" b]EsError");
    row("block comment across lines", "js", "a /* one\ntwo\nthree */ b",
        "[a]EsIdentifier [/* one]EsComment | [two]EsComment | [three */]EsComment "
        "[b]EsIdentifier");
    row("line comment", "js", "a // a<b {x}\nb",
        "[a]EsIdentifier [// a<b {x}]EsComment | [b]EsIdentifier");
    row("comment openers at line end", "js", "//\n/*\n*/",
        "[//]EsComment | [/*]EsComment | [*/]EsComment");
    row("keyword case", "js", "While NULL Function null",
        "[While]EsKey [NULL]EsIdentifier [Function]EsKey [null]EsIdentifier");
    // The longest operator wins: ">>>=" is one symbol, not a shift followed by a comparison.
    row("operators", "js", "a >>>= 1 >> 2 >= 3 !== 4 != 5 === 6 && 7 || 8 |= 9 ++ -- += %= ^ ~",
        "[a]EsIdentifier [>>>=]EsSymbol [1]EsNumber [>>]EsSymbol [2]EsNumber [>=]EsSymbol "
        "[3]EsNumber [!==]EsSymbol [4]EsNumber [!=]EsSymbol [5]EsNumber [===]EsSymbol "
        "[6]EsNumber [&&]EsSymbol [7]EsNumber [||]EsSymbol [8]EsNumber [|=]EsSymbol [9]EsNumber "
        "[++]EsSymbol [--]EsSymbol [+=]EsSymbol [%=]EsSymbol [^]EsSymbol [~]EsSymbol");
    row("shifts", "js", "a <<= b << c < d /= e",
        "[a]EsIdentifier [<<=]EsSymbol [b]EsIdentifier "
        "[<<]EsSymbol [c]EsIdentifier [<]EsSymbol "
        "[d]EsIdentifier [/=]EsSymbol [e]EsIdentifier");
    row("illegal characters", "js", "i += @; # `",
        "[i]EsIdentifier [+=]EsSymbol [@]EsError [;]EsSymbol [#]EsError [`]EsError");
    row("names", "js", "$a _b c1", "[$a]EsIdentifier [_b]EsIdentifier [c1]EsIdentifier");
    row("script end in the stand-alone highlighter", "js", "</script>",
        "[<]EsSymbol [/]EsSymbol [script]EsIdentifier [>]EsSymbol");
    // inside HTML
    row("script block", "html", "<script>var a;</script>",
        "[<]MLTag [script]MLTagName [>]MLTag [var]EsKey [a]EsIdentifier [;]EsSymbol [</]MLTag "
        "[script]MLTagName [>]MLTag");
    row("script end after a line comment", "html", "<script>// text </script>",
        "[<]MLTag [script]MLTagName [>]MLTag [// text ]EsComment [</]MLTag [script]MLTagName "
        "[>]MLTag");
    // A script end within a closed string is plain string text, unlike in a comment, where it ends
    // the script.
    row("script end inside a string", "html", "<script>a = \"x</script>\";",
        "[<]MLTag [script]MLTagName [>]MLTag [a]EsIdentifier [=]EsSymbol "
        "[\"x</script>\"]EsString [;]EsSymbol");
    // With the close tag directly after the quote, the quote alone is the error and the script
    // still ends.
    row("script end right after a quote", "html", "<script>a = '</script>",
        "[<]MLTag [script]MLTagName [>]MLTag [a]EsIdentifier [=]EsSymbol [']EsError [</]MLTag "
        "[script]MLTagName [>]MLTag");
    row("script end in a block comment", "html", "<script>/* a\nb </SCRIPT>",
        "[<]MLTag [script]MLTagName [>]MLTag [/* a]EsComment | [b ]EsComment [</]MLTag "
        "[SCRIPT]MLTagName [>]MLTag");
    row("script end in xhtml is lower case", "xhtml", "<script>a</SCRIPT>",
        "[<]MLTag [script]MLTagName [>]MLTag [a]EsIdentifier [<]EsSymbol [/]EsSymbol "
        "[SCRIPT]EsIdentifier [>]EsSymbol");
}

void TestWebEs::scanner()
{
    QFETCH(QString, host);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TWebEngine engine;
    auto h = makeHost(engine, host);
    QCOMPARE(WebTokenDump(*h, text), expected);
}

static QString readFixture(const QString &name)
{
    QFile f(QStringLiteral(TARVELO_TEST_DATA "/") + name);
    // A file that cannot be opened gives an empty text, which the caller reports as a failure.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Every fixture scans to tokens that tile each line, and editing any line then re-scanning from
// it, as the editor does, stores the same range words as a full scan.
void TestWebEs::fixtures_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("file");
    QTest::newRow("sample.js") << "js"
                               << "sample.js";
    QTest::newRow("mixed.html") << "html"
                                << "mixed.html";
    QTest::newRow("mixed.html as xhtml") << "xhtml"
                                         << "mixed.html";
}

void TestWebEs::fixtures()
{
    QFETCH(QString, host);
    QFETCH(QString, file);
    const QString text = readFixture(file);
    QVERIFY(!text.isEmpty());
    TWebEngine engine;
    auto h = makeHost(engine, host);
    // Both helpers return an empty string when all is well, so a failed comparison prints the
    // fault they found.
    QCOMPARE(WebTilingFault(*h, TWebLineList::SplitLines(text)), QString());
    QCOMPARE(WebIncrementalFault(*h, text), QString());
}

// Malformed input of any size scans without a crash: random bytes, a megabyte of nested brackets
// on one line, and many lines of them.
void TestWebEs::badInput()
{
    TWebEngine engine;
    for (const char *host : {"js", "html"}) {
        auto h = makeHost(engine, QLatin1String(host));
        // The fixed seed gives both hosts the same lines on each run, so a failure can be
        // repeated.
        QRandomGenerator random(20081);
        QStringList lines;
        for (int i = 0; i < 400; ++i) {
            QString line;
            // The length is 0 to 59, so empty lines are tried too.
            const int length = random.bounded(60);
            // About half the characters are drawn from printable ASCII, to form real tokens; the
            // others go up to 0x17F and include control characters.
            for (int j = 0; j < length; ++j)
                line +=
                    QChar(random.bounded(2) ? random.bounded(0x20, 0x7F) : random.bounded(0x180));
            lines << line;
        }
        QCOMPARE(WebTilingFault(*h, lines), QString());
        // Lines started from arbitrary stored states, as a damaged or foreign range word would
        // hand them in: the language is kept and every other bit is random.
        const quint32 language = h->GetRange() & 0xE0000000u;
        for (int i = 0; i < 4000; ++i) {
            // The two masks split the word into the top three bits, which are kept, and the lower
            // 29, which are random. With 400 lines, each line is scanned from ten such states.
            const quint32 range = language | (random.generate() & 0x1FFFFFFFu);
            const QString &line = lines.at(i % lines.size());
            QList<TWebToken> tokens;
            WebScanLine(*h, range, line, i, &tokens);
            int pos = 0;
            for (const TWebToken &t : tokens) {
                // A token must start where the last one ended and must not be empty. The message
                // gives the range word in hex, enough to replay the scan.
                QVERIFY2(t.pos == pos && t.len > 0, qPrintable(QString::number(range, 16)));
                pos += t.len;
            }
            // The tokens must also reach the line end; for an empty line this means no tokens at
            // all.
            QVERIFY2(pos == line.size(), qPrintable(QString::number(range, 16)));
        }
        for (const char *unit : {"(", "[", "{", "url(", "rgb(", "/*", "\\", "\"", "<!--", "</"}) {
            const QString big = QString::fromLatin1(unit).repeated(1 << 20 / int(qstrlen(unit)));
            QCOMPARE(WebTilingFault(*h, {big}), QString());
            QCOMPARE(WebTilingFault(*h, QStringList(2000, QString::fromLatin1(unit).repeated(50))),
                     QString());
        }
    }
}

// A PHP block suspends JavaScript in any state (also inside a string or comment), which goes on
// after it. The rows give the tokens from the PHP close tag on.
void TestWebEs::embeddedPhp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before"); // tokens that must come before the block, or empty
    QTest::addColumn<QString>("after");
    auto row = [](const char *name, const char *text, const char *before, const char *after) {
        QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(before)
                            << QString::fromLatin1(after);
    };
    // The expected text stops at "[<?", so the rows do not depend on how the open tag and the PHP
    // code are split into tokens.
    row("in a string", "<script>var s = '<?php echo $x; ?>';", "[']EsString [<?",
        "[?>]MLTag [']EsString [;]EsSymbol");
    // The string stays a string although the line ends, because that line end lies within the PHP
    // block.
    row("string across lines", "<script>s = \"a<?php\n$x;\n?>b\";", "[\"a]EsString [<?",
        "[?>]MLTag [b\"]EsString [;]EsSymbol");
    row("in a line comment", "<script>// <<?php ?> x", "[// <]EsComment [<?",
        "[?>]MLTag [ x]EsComment");
    row("in a block comment", "<script>a /* <?php ?> */ b", "[/* ]EsComment [<?",
        "[?>]MLTag [ */]EsComment [b]EsIdentifier");
    row("in code", "<script>a = <?php echo 1; ?> + 2;", "[=]EsSymbol [<?",
        "[?>]MLTag [+]EsSymbol [2]EsNumber [;]EsSymbol");
    // The second "<" belongs to the PHP open tag, so the scanner must stop at one "<" instead of
    // taking "<<" as a shift.
    row("shift before a block", "<script>a <<?php ?>", "[a]EsIdentifier [<]EsSymbol [<?",
        "[?>]MLTag");
}

void TestWebEs::embeddedPhp()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, after);
    TWebEngine engine;
    auto h = makeHost(engine, QStringLiteral("html"));
    const QString dump = WebTokenDump(*h, text);
    // Only the end and one inner piece of the dump are compared, so the whole dump is printed on
    // failure.
    QVERIFY2(dump.endsWith(after), qPrintable(dump));
    QVERIFY2(dump.contains(before), qPrintable(dump));
}

// These tests need no application object, as they show no widgets and run no event loop.
QTEST_APPLESS_MAIN(TestWebEs)
#include "test_webes.moc"

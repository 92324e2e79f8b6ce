// Invariants every highlighter keeps on any input: re-scanning a line from the range word stored
// at the end of the previous line gives exactly what the full scan gave; every character of a
// line lies in exactly one token; no token but the end of the line is empty; no input crashes or
// stalls the scanners (random bytes, NUL bytes, truncated lines, very long lines).

#include "WebTestUtil.h"

#include "syntax/WebEngine.h"
#include "syntax/WebTextFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using WebTestUtil::factoryFor;
using WebTestUtil::Kind;
using WebTestUtil::kinds;

// Counts warnings: the engine warns when it had to cut a stalled scan short.
int g_warnings = 0;
QtMessageHandler g_previous = nullptr;

void countWarnings(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg)
        ++g_warnings;
    if (g_previous)
        g_previous(type, ctx, msg);
}

// Scans one line and checks that its tokens tile it; returns false (with a message) otherwise.
bool checkTiling(TWebBase &h, quint32 range, const QString &line, quint32 *end, QString *why)
{
    QList<TWebToken> tokens;
    *end = WebScanLine(h, range, line, 0, &tokens);
    int pos = 0;
    for (const TWebToken &t : tokens) {
        if (t.pos != pos || t.len <= 0) {
            *why = QString("token %1 at %2 length %3, expected to start at %4")
                       .arg(WebTokenKindName(t.kind))
                       .arg(t.pos)
                       .arg(t.len)
                       .arg(pos);
            return false;
        }
        pos += t.len;
    }
    if (pos != line.size()) {
        *why = QString("tokens end at %1 of %2").arg(pos).arg(line.size());
        return false;
    }
    return true;
}

QString randomLine(QRandomGenerator &rng)
{
    static const char *const pieces[] = {
        "<",
        ">",
        "</",
        "<!--",
        "-->",
        "--",
        "<!DOCTYPE",
        "<![CDATA[",
        "]]>",
        "&",
        "&amp;",
        "&#x",
        ";",
        "\"",
        "'",
        "=",
        "/>",
        "?>",
        "<?php ",
        "<?",
        "<%",
        "%>",
        "{",
        "}",
        "{*",
        "*}",
        "<style>",
        "</style",
        "<script>",
        "</script>",
        "<script language=php>",
        "/*",
        "*/",
        "//",
        "#",
        "$",
        "<<<EOT",
        "EOT;",
        "\\",
        " ",
        "\t",
        "a",
        "div",
        "p",
        "input",
        "xml",
        "@media",
        "url(",
        "!important",
        "0x",
        "1.5e",
        ":",
        "-",
        "[",
        "]",
    };
    QString line;
    const int n = rng.bounded(40);
    for (int i = 0; i < n; ++i) {
        switch (rng.bounded(4)) {
        case 0:
            line += QChar(char16_t(rng.bounded(0x10000)));
            break;
        case 1:
            line += QChar(char16_t(rng.bounded(256)));
            break;
        default:
            line += QString::fromLatin1(pieces[rng.bounded(int(std::size(pieces)))]);
        }
    }
    return line;
}

} // namespace

class TestWebRobust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void incrementalConsistency_data();
    void incrementalConsistency();
    void randomInputTilesEveryLine_data();
    void randomInputTilesEveryLine();
    void truncatedLines_data();
    void truncatedLines();
    void foreignMarkupRangeWords();
    void longLinesAndBinaryFiles();
    void editRescanStopsWhereStateMeets();
    void sampleTextsScan();
};

void TestWebRobust::initTestCase()
{
    g_previous = qInstallMessageHandler(countWarnings);
}

void TestWebRobust::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
}

void TestWebRobust::incrementalConsistency_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::newRow("xhtml page") << "page.html"
                                << "html";
    QTest::newRow("xhtml page, HTML 4.01") << "page.html"
                                           << "html401";
    QTest::newRow("old html") << "old.htm"
                              << "html401";
    QTest::newRow("old html as xhtml") << "old.htm"
                                       << "html";
    QTest::newRow("wml deck") << "deck.wml"
                              << "wml";
    QTest::newRow("xml") << "data.xml"
                         << "xml";
    QTest::newRow("php file") << "script.php"
                              << "php";
    QTest::newRow("php file as html") << "script.php"
                                      << "html";
    QTest::newRow("php as plain php") << "script.php"
                                      << "phpplain";
    QTest::newRow("smarty") << "template.tpl"
                            << "smarty";
    QTest::newRow("css") << "style.css"
                         << "css";
    QTest::newRow("js") << "app.js"
                        << "js";
}

void TestWebRobust::incrementalConsistency()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFile f(QDir(TARVELO_TEST_DATA).filePath(file));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QStringList lines = TWebLineList::SplitLines(WebDecodeText(f.readAll()));

    // The full scan, top to bottom.
    TWebEngine engine;
    auto full = factoryFor(kind)();
    full->SetEngine(&engine);
    full->ResetRange();
    QList<QList<TWebToken>> tokens(lines.size());
    QList<quint32> ends(lines.size());
    quint32 range = full->GetRange();
    for (int i = 0; i < lines.size(); ++i)
        ends[i] = range = WebScanLine(*full, range, lines[i], i, &tokens[i]);

    // Each line again, bottom to top, with one highlighter whose state the previous line left
    // dirty, from the word stored at the end of the line above.
    auto again = factoryFor(kind)();
    again->SetEngine(&engine);
    again->ResetRange();
    const quint32 reset = again->GetRange();
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        QList<TWebToken> t;
        const quint32 end = WebScanLine(*again, i ? ends[i - 1] : reset, lines[i], i, &t);
        QVERIFY2(t == tokens[i] && end == ends[i],
                 qPrintable(QString("%1:%2: re-scan differs").arg(file).arg(i + 1)));
    }
}

void TestWebRobust::randomInputTilesEveryLine_data()
{
    QTest::addColumn<QString>("kind");
    for (const Kind &k : kinds())
        QTest::newRow(k.name) << QString(k.name);
}

void TestWebRobust::randomInputTilesEveryLine()
{
    QFETCH(QString, kind);
    QRandomGenerator rng(0x5eed + quint32(qHash(kind)));
    TWebEngine engine;
    auto h = factoryFor(kind)();
    h->SetEngine(&engine);
    h->BaseOptions()->SetPhpEmbeded(true);
    h->ResetRange();
    quint32 range = h->GetRange();
    g_warnings = 0;
    for (int i = 0; i < 3000; ++i) {
        const QString line = randomLine(rng);
        QString why;
        QVERIFY2(checkTiling(*h, range, line, &range, &why),
                 qPrintable(QString("%1 on %2").arg(why, line.toUtf8().toPercentEncoding())));
    }
    QCOMPARE(g_warnings, 0);
}

void TestWebRobust::truncatedLines_data()
{
    incrementalConsistency_data();
}

// Every prefix of every line of the fixtures, from the state the line starts in.
void TestWebRobust::truncatedLines()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFile f(QDir(TARVELO_TEST_DATA).filePath(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = TWebLineList::SplitLines(WebDecodeText(f.readAll()));
    TWebEngine engine;
    auto h = factoryFor(kind)();
    h->SetEngine(&engine);
    h->ResetRange();
    quint32 start = h->GetRange();
    g_warnings = 0;
    for (const QString &line : lines) {
        quint32 end = 0;
        QString why;
        for (int n = 0; n < line.size(); ++n)
            QVERIFY2(checkTiling(*h, start, line.left(n), &end, &why), qPrintable(why));
        QVERIFY2(checkTiling(*h, start, line, &start, &why), qPrintable(why));
    }
    QCOMPARE(g_warnings, 0);
}

// A range word the markup scanner did not write (another program's, a corrupted store) in any
// markup bits: the scan still tiles the line.
void TestWebRobust::foreignMarkupRangeWords()
{
    QRandomGenerator rng(42);
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    g_warnings = 0;
    for (int i = 0; i < 3000; ++i) {
        const quint32 range = rng.generate() & 0x1FFFFFFFu; // language stays markup
        quint32 end = 0;
        QString why;
        const QString line = randomLine(rng);
        QVERIFY2(checkTiling(h, range, line, &end, &why), qPrintable(why));
    }
    QCOMPARE(g_warnings, 0);
}

void TestWebRobust::longLinesAndBinaryFiles()
{
    TWebEngine engine;
    QString why;
    quint32 end = 0;
    QRandomGenerator rng(7);
    QByteArray binary(1 << 20, Qt::Uninitialized);
    for (char &c : binary)
        c = char(rng.bounded(256));
    const QStringList binaryLines = TWebLineList::SplitLines(WebDecodeText(binary));
    const QString longLine = QString("<a href=\"x\">t&amp;</a><!-- c --> ").repeated(40000);
    const QString openValue = "<a title=\"" + QString("x<y{z ").repeated(100000);
    for (const Kind &k : kinds()) {
        auto h = k.make();
        h->SetEngine(&engine);
        h->BaseOptions()->SetPhpEmbeded(true);
        h->ResetRange();
        quint32 range = h->GetRange();
        for (const QString &line : binaryLines)
            QVERIFY2(checkTiling(*h, range, line, &range, &why), qPrintable(why));
        QVERIFY2(checkTiling(*h, 0, longLine, &end, &why), qPrintable(why));
        QVERIFY2(checkTiling(*h, 0, openValue, &end, &why), qPrintable(why));
    }
}

void TestWebRobust::editRescanStopsWhereStateMeets()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    TWebLineList text(QStringList{"<p>", "a", "b", "c", "<!-- x", "y -->", "d"});
    text.Rescan(h);
    text.SetLine(1, "changed");
    QCOMPARE(text.RescanFrom(h, 1), 1); // same end state: nothing below needs a new scan
    text.SetLine(1, "<!-- open");
    QCOMPARE(text.RescanFrom(h, 1), 5); // up to where the comment closes again
    QCOMPARE(WebRange::get(text.LineRange(3), WebRange::MLRange), quint32(srsMLComment));
    TWebLineList fresh(QStringList{"<p>", "<!-- open", "b", "c", "<!-- x", "y -->", "d"});
    fresh.Rescan(h);
    for (int i = 0; i < fresh.LineCount(); ++i)
        QCOMPARE(text.LineRange(i), fresh.LineRange(i));
}

// The sample shown where colours are edited: every highlighter scans its own without a fault and
// ends its last line back in its starting language.
void TestWebRobust::sampleTextsScan()
{
    TWebEngine engine;
    for (const Kind &k : kinds()) {
        auto h = k.make();
        h->SetEngine(&engine);
        h->ResetRange();
        const quint32 start = h->GetRange();
        quint32 range = start;
        QString why;
        for (const QString &line : TWebLineList::SplitLines(h->GetSampleSourceText()))
            QVERIFY2(checkTiling(*h, range, line, &range, &why), qPrintable(why));
        QCOMPARE(WebRange::get(range, WebRange::Language),
                 WebRange::get(start, WebRange::Language));
    }
}

QTEST_GUILESS_MAIN(TestWebRobust)
#include "test_webrobust.moc"

#include "syntax/SynTokenMatch.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebHighlighterMisc.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebOptions.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestWebMatch : public QObject
{
    Q_OBJECT

private slots:
    void tokenPairs_data();
    void tokenPairs();
    void keywordPairs();
    void untouchedWithoutToken();
    void hugeNesting();
};

namespace {

const QList<TSynTokenMatch> EsBrackets = {
    {"(", ")", stkEsSymbol},
    {"[", "]", stkEsSymbol},
    {"{", "}", stkEsSymbol},
};

// "line:char" of a found partner, or "" when the result has none.
QString partner(int result, const TSynTokenMatched &m)
{
    const TBufferCoord p = result == smrOpenMatched    ? m.CloseTokenPos
                           : result == smrCloseMatched ? m.OpenTokenPos
                                                       : TBufferCoord{};
    return p.Line ? QStringLiteral("%1:%2").arg(p.Line).arg(p.Char) : QString();
}

} // namespace

// Documents with a point (line:char) and the expected result and partner; "atOrBefore" rows use
// the variant that retries one character to the left.
void TestWebMatch::tokenPairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("ch");
    QTest::addColumn<bool>("atOrBefore");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *text, int line, int ch, int result,
                  const char *expected, bool atOrBefore = false) {
        QTest::newRow(name) << QString::fromLatin1(text) << line << ch << atOrBefore << result
                            << QString::fromLatin1(expected);
    };
    row("outer forwards", "(a(b)c)", 1, 1, smrOpenMatched, "1:7");
    row("outer backwards", "(a(b)c)", 1, 7, smrCloseMatched, "1:1");
    row("inner forwards", "(a(b)c)", 1, 3, smrOpenMatched, "1:5");
    row("inner backwards", "(a(b)c)", 1, 5, smrCloseMatched, "1:3");
    row("other brackets do not nest", "([)]", 1, 1, smrOpenMatched, "1:3");
    row("string and comment ignored", "( ')' /* ) */ )", 1, 1, smrOpenMatched, "1:15");
    row("bracket in a string is no pair token", "x = '(';", 1, 6, smrNone, "");
    row("across lines forwards", "a\nb\n(\n\n\n\n\n\n\n)", 3, 1, smrOpenMatched, "10:1");
    row("across lines backwards", "a\nb\n(\n\n\n\n\n\n\n)", 10, 1, smrCloseMatched, "3:1");
    row("nested braces over lines", "{\n{\n\n\n} }", 5, 3, smrCloseMatched, "1:1");
    row("nested braces, inner", "{\n{\n\n\n} }", 5, 1, smrCloseMatched, "2:1");
    row("waiting closers below", "((\na\n)))", 3, 2, smrCloseMatched, "1:1");
    row("nearest waiting closer", "((\na\n)))", 3, 1, smrCloseMatched, "1:2");
    row("too many closers", "((\na\n)))", 3, 3, smrCloseUnmatched, "");
    row("closers matched inside the line above", "( ) (\n( ) ) )", 2, 5, smrCloseMatched, "1:5");
    row("unmatched after a line above", "( ) (\n( ) ) )", 2, 7, smrCloseUnmatched, "");
    row("comment spanning lines", "( /*\n) */\n)", 1, 1, smrOpenMatched, "3:1");
    row("unclosed", "(a", 1, 1, smrOpenUnmatched, "");
    row("no opener", "a)", 1, 2, smrCloseUnmatched, "");
    row("after the last token", "(a)", 1, 4, smrNone, "");
    row("on whitespace", "( )", 1, 2, smrNone, "");
    row("past the document", "(a)", 3, 1, smrNone, "");
    row("at or before", "(a)", 1, 2, smrOpenMatched, "1:3", true);
    row("at or before, right of a closer", "(a) ", 1, 4, smrCloseMatched, "1:1", true);
    row("no retry at character 1", "a(", 1, 1, smrNone, "", true);
}

void TestWebMatch::tokenPairs()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, ch);
    QFETCH(bool, atOrBefore);
    QFETCH(int, result);
    QFETCH(QString, expected);
    TWebEngine engine;
    TWebEsSyn h;
    h.SetEngine(&engine);
    TWebLineList doc;
    doc.SetText(text);
    doc.Rescan(h);
    TSynTokenMatched m;
    const int r = atOrBefore ? FindMatchingTokenAtOrBefore(h, doc, {ch, line}, EsBrackets, m)
                             : FindMatchingToken(h, doc, {ch, line}, EsBrackets, m);
    QCOMPARE(r, result);
    QCOMPARE(partner(r, m), expected);
    if (r != smrNone) {
        QCOMPARE(m.TokenKind, int(stkEsSymbol));
        QCOMPARE(m.TokenAttri, engine.Attri(TWebAttri::EsSymbol));
    }
}

// Keyword pairs match without regard to case and keep the document's texts; a row's open text
// is closed by every close text listed for it.
void TestWebMatch::keywordPairs()
{
    TWebEngine engine;
    TWebEsSyn h;
    h.SetEngine(&engine);
    const QList<TSynTokenMatch> pairs = {
        {"try", "catch", stkEsKey},
        {"try", "finally", stkEsKey},
        {"do", "while", stkEsKey},
    };
    TWebLineList doc;
    doc.SetText(QStringLiteral("TRY {\n  try { } Catch (e) { }\n} Finally { DO x; While (y) }"));
    doc.Rescan(h);
    TSynTokenMatched m;
    QCOMPARE(FindMatchingToken(h, doc, {1, 1}, pairs, m), int(smrOpenMatched));
    QCOMPARE(m.OpenToken, QStringLiteral("TRY"));
    QCOMPARE(m.CloseToken, QStringLiteral("Finally"));
    QCOMPARE(m.CloseTokenPos, (TBufferCoord{3, 3}));
    m = {};
    QCOMPARE(FindMatchingToken(h, doc, {3, 3}, pairs, m), int(smrCloseMatched));
    QCOMPARE(m.OpenTokenPos, (TBufferCoord{1, 1}));
    m = {};
    QCOMPARE(FindMatchingToken(h, doc, {23, 3}, pairs, m), int(smrCloseMatched));
    QCOMPARE(m.OpenToken, QStringLiteral("DO"));
}

// Without a pair token under the point the result record is left as it was.
void TestWebMatch::untouchedWithoutToken()
{
    TWebEngine engine;
    TWebEsSyn h;
    h.SetEngine(&engine);
    TWebLineList doc;
    doc.SetText(QStringLiteral("a + b"));
    doc.Rescan(h);
    TSynTokenMatched m;
    m.OpenToken = QStringLiteral("keep");
    m.TokenKind = 77;
    QCOMPARE(FindMatchingToken(h, doc, {1, 1}, EsBrackets, m), int(smrNone));
    QCOMPARE(m.OpenToken, QStringLiteral("keep"));
    QCOMPARE(m.TokenKind, 77);
    TWebEsSyn detached;
    QCOMPARE(FindMatchingToken(detached, doc, {1, 1}, EsBrackets, m), int(smrNone));
}

// A megabyte of nested brackets: searched without recursion, both ways.
void TestWebMatch::hugeNesting()
{
    TWebEngine engine;
    TWebEsSyn h;
    h.SetEngine(&engine);
    const int n = 1 << 19;
    TWebLineList doc;
    doc.SetLines({QString(n, QLatin1Char('(')) + QString(n, QLatin1Char(')'))});
    doc.Rescan(h);
    TSynTokenMatched m;
    QCOMPARE(FindMatchingToken(h, doc, {1, 1}, EsBrackets, m), int(smrOpenMatched));
    QCOMPARE(m.CloseTokenPos, (TBufferCoord{2 * n, 1}));
    QCOMPARE(FindMatchingToken(h, doc, {2 * n, 1}, EsBrackets, m), int(smrCloseMatched));
    QCOMPARE(m.OpenTokenPos, (TBufferCoord{1, 1}));
    doc.SetLines(QStringList(20000, QStringLiteral("((((((((((")));
    doc.Rescan(h);
    QCOMPARE(FindMatchingToken(h, doc, {1, 1}, EsBrackets, m), int(smrOpenUnmatched));
}

QTEST_APPLESS_MAIN(TestWebMatch)
#include "test_webmatch.moc"

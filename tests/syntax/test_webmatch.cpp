/*
 * Checks the searches that start from a point in a document: the partner of a bracket, keyword or
 * tag, and the languages in force at the caret. Each case attaches a highlighter to an engine,
 * loads a TWebLineList, rescans it with that highlighter and only then searches; the order matters
 * because the searches work on the scanned lines. A search returns an smr result and fills a
 * TSynTokenMatched with texts and positions, which the helpers turn into short strings for
 * comparison. The last test compares answers on a very long line with those on a short one instead
 * of with fixed values.
 */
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
    void phpPairs();
    void tags_data();
    void tags();
    void activeLanguages_data();
    void activeLanguages();
    void updateActiveHighlighter();
    void longLineEnds_data();
    void longLineEnds();
};

namespace {

// The token kind is part of a pair, so a bracket inside a string or comment, which has another
// kind, neither matches nor nests.
const QList<TSynTokenMatch> EsBrackets = {
    {"(", ")", stkEsSymbol},
    {"[", "]", stkEsSymbol},
    {"{", "}", stkEsSymbol},
};

// "line:char" of a found partner, or "" when the result has none.
QString partner(int result, const TSynTokenMatched &m)
{
    // The partner is the end the point is not on: the closer if the point was on an opener, the
    // opener if it was on a closer.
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
    // The lambda fixes the column order in one place and makes the exact search the default; only
    // the last rows ask for the variant that also looks left.
    auto row = [](const char *name, const char *text, int line, int ch, int result,
                  const char *expected, bool atOrBefore = false) {
        QTest::newRow(name) << QString::fromLatin1(text) << line << ch << atOrBefore << result
                            << QString::fromLatin1(expected);
    };
    // The "(" at 3 raises the depth and the ")" at 5 lowers it again, so the first closer at depth
    // zero is the one at 7.
    row("outer forwards", "(a(b)c)", 1, 1, smrOpenMatched, "1:7");
    row("outer backwards", "(a(b)c)", 1, 7, smrCloseMatched, "1:1");
    row("inner forwards", "(a(b)c)", 1, 3, smrOpenMatched, "1:5");
    row("inner backwards", "(a(b)c)", 1, 5, smrCloseMatched, "1:3");
    // Each pair is counted on its own: the "[" at 2 does not block the ")" at 3, although the
    // brackets cross.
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
    // Character 1 has no left neighbour to retry, and the bracket to its right is not considered.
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
    // TBufferCoord takes the character first and the line second, the reverse of the "line:char"
    // strings in the rows.
    const int r = atOrBefore ? FindMatchingTokenAtOrBefore(h, doc, {ch, line}, EsBrackets, m)
                             : FindMatchingToken(h, doc, {ch, line}, EsBrackets, m);
    QCOMPARE(r, result);
    QCOMPARE(partner(r, m), expected);
    // Unmatched results are checked here too: kind and attribute describe the token under the
    // point, with or without a partner.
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
    // Two rows share the opener try, so both catch and finally must count as its closers,
    // whichever row the search meets first.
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
    // Results are cleared between searches, because a search that finds nothing leaves the record
    // alone and old values could pass as new ones.
    m = {};
    QCOMPARE(FindMatchingToken(h, doc, {3, 3}, pairs, m), int(smrCloseMatched));
    QCOMPARE(m.OpenTokenPos, (TBufferCoord{1, 1}));
    m = {};
    // Character 23 is the final letter of While, which starts at 19: a point anywhere inside the
    // token is enough.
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
    // Marker values that no search here would produce, so a write to the record would show.
    m.OpenToken = QStringLiteral("keep");
    m.TokenKind = 77;
    QCOMPARE(FindMatchingToken(h, doc, {1, 1}, EsBrackets, m), int(smrNone));
    QCOMPARE(m.OpenToken, QStringLiteral("keep"));
    QCOMPARE(m.TokenKind, 77);
    // A highlighter without an engine cannot scan, so the search has to give up instead of using
    // the missing engine.
    TWebEsSyn detached;
    QCOMPARE(FindMatchingToken(detached, doc, {1, 1}, EsBrackets, m), int(smrNone));
}

// A megabyte of nested brackets: searched without recursion, both ways.
void TestWebMatch::hugeNesting()
{
    TWebEngine engine;
    TWebEsSyn h;
    h.SetEngine(&engine);
    // 524288 openers and as many closers in one line of 1048576 characters. A call per nesting
    // level would exhaust the stack long before the middle.
    const int n = 1 << 19;
    TWebLineList doc;
    doc.SetLines({QString(n, QLatin1Char('(')) + QString(n, QLatin1Char(')'))});
    doc.Rescan(h);
    TSynTokenMatched m;
    QCOMPARE(FindMatchingToken(h, doc, {1, 1}, EsBrackets, m), int(smrOpenMatched));
    QCOMPARE(m.CloseTokenPos, (TBufferCoord{2 * n, 1}));
    QCOMPARE(FindMatchingToken(h, doc, {2 * n, 1}, EsBrackets, m), int(smrCloseMatched));
    QCOMPARE(m.OpenTokenPos, (TBufferCoord{1, 1}));
    // The same without any closer and across lines: 200000 openers, and the search has to reach
    // the end of the document before it can say unmatched.
    doc.SetLines(QStringList(20000, QStringLiteral("((((((((((")));
    doc.Rescan(h);
    QCOMPARE(FindMatchingToken(h, doc, {1, 1}, EsBrackets, m), int(smrOpenUnmatched));
}

// Keyword and bracket pairs of PHP code, across markup: a "{" in the markup text is no PHP
// symbol and does not nest.
void TestWebMatch::phpPairs()
{
    TWebEngine engine;
    TWebPhpCliSyn h;
    h.SetEngine(&engine);
    const QList<TSynTokenMatch> pairs = {
        {"if", "endif", stkPhpKey},
        {"{", "}", stkPhpSymbol},
        {"(", ")", stkPhpSymbol},
    };
    TWebLineList doc;
    doc.SetText(QStringLiteral("<?php if ($a): ?>\n<div>{</div>\n<?php IF ($b) { ?>\n{\n"
                               "<?php } ENDIF; endif; ?>"));
    doc.Rescan(h);
    TSynTokenMatched m;
    QCOMPARE(FindMatchingToken(h, doc, {7, 1}, pairs, m), int(smrOpenMatched));
    QCOMPARE(partner(smrOpenMatched, m), QStringLiteral("5:16"));
    m = {};
    QCOMPARE(FindMatchingToken(h, doc, {7, 3}, pairs, m), int(smrOpenMatched));
    QCOMPARE(m.CloseToken, QStringLiteral("ENDIF"));
    m = {};
    QCOMPARE(FindMatchingToken(h, doc, {7, 5}, pairs, m), int(smrCloseMatched));
    QCOMPARE(partner(smrCloseMatched, m), QStringLiteral("3:15"));
    m = {};
    QCOMPARE(FindMatchingToken(h, doc, {6, 2}, pairs, m), int(smrNone)); // "{" in markup text
}

namespace {

std::unique_ptr<TWebBase> makeHost(TWebEngine &engine, const QString &host)
{
    std::unique_ptr<TWebBase> h;
    if (host == QLatin1String("php")) {
        h = std::make_unique<TWebPhpCliSyn>();
    } else if (host == QLatin1String("css")) {
        h = std::make_unique<TWebCssSyn>();
    } else {
        auto html = std::make_unique<TWebHtmlSyn>();
        // Only the exact name "html" selects HTML 4.01; "xhtml" gets here by not matching any of
        // the names above.
        html->Options()->SetHtmlVersion(host == QLatin1String("html") ? shvHtml401Transitional
                                                                      : shvXHtml10Transitional);
        h = std::move(html);
    }
    h->SetEngine(&engine);
    return h;
}

} // namespace

// Documents with a point and the expected result and partner ("line:char" of the other tag
// name). "xhtml" rows use XHTML 1.0 Transitional, "html" rows HTML 4.01 Transitional.
void TestWebMatch::tags_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("ch");
    QTest::addColumn<bool>("atOrBefore");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *host, const char *text, int line, int ch,
                  int result, const char *expected, bool atOrBefore = false) {
        QTest::newRow(name) << QString::fromLatin1(host) << QString::fromLatin1(text) << line << ch
                            << atOrBefore << result << QString::fromLatin1(expected);
    };
    // The tag names start at 2, 7, 13 and 19. Rows give the position of the name, not of its
    // bracket, both for the point and for the partner.
    const char *nested = "<div><div></div></div>";
    row("outer forwards", "xhtml", nested, 1, 2, smrOpenMatched, "1:19");
    row("inner backwards", "xhtml", nested, 1, 13, smrCloseMatched, "1:7");
    row("outer backwards", "xhtml", nested, 1, 20, smrCloseMatched, "1:2");
    row("on the bracket", "xhtml", nested, 1, 1, smrNone, "");
    // Character 5 is the ">", so the search retries at 4, the last letter of the outer div, and
    // finds the closing name at 19.
    row("at or before", "xhtml", nested, 1, 5, smrOpenMatched, "1:19", true);
    row("across lines", "html", "<p>\n<p>\n</p>\n</p>", 4, 3, smrCloseMatched, "1:2");
    row("across lines forwards", "html", "<p>\n<p>\n</p>\n</p>", 2, 2, smrOpenMatched, "3:3");
    // Only tags of the same name count: the li tags are ignored, while the inner ul pair raises
    // and lowers the depth.
    row("other tags between", "xhtml", "<ul>\n<li><ul><li>x</li></ul></li>\n</ul>", 1, 2,
        smrOpenMatched, "3:3");
    // An empty element never has a partner, so this is no match at all and not an unmatched
    // opener.
    row("empty element", "html", "<br><img src=x>", 1, 2, smrNone, "");
    row("undefined tag", "xhtml", "<foo></foo>", 1, 2, smrNone, "");
    row("unclosed", "xhtml", "<div>\n<p></p>", 1, 2, smrOpenUnmatched, "");
    row("closing without opener", "xhtml", "<p></p>\n</div>", 2, 3, smrCloseUnmatched, "");
    row("script over many lines", "html", "<script>\nvar a;\nif (a < b) b();\n</script>", 1, 2,
        smrOpenMatched, "4:3");
    row("script backwards", "html", "<script>\nvar a;\nif (a < b) b();\n</script>", 4, 4,
        smrCloseMatched, "1:2");
    row("self-closed script", "xhtml", "<script src=\"a.js\" />", 1, 2, smrNone, "");
    // A script closed by "/>" opens nothing, so it must not be paired with the later closing tag.
    row("self-closed script is no opener", "xhtml", "<script src='a.js' />\n</script>", 2, 3,
        smrCloseUnmatched, "");
    // Whether the tag is an opener is decided on the line after its name, so looking at the name's
    // own line is not enough. The next row has the same layout with a plain ">" and does match.
    row("self-closed over two lines", "xhtml", "<script\nsrc='a.js' />\n</script>", 3, 3,
        smrCloseUnmatched, "");
    row("script tag over two lines", "xhtml", "<script\nsrc='a.js'>\nx\n</script>", 4, 3,
        smrCloseMatched, "1:2");
    row("style", "html", "<style>\np { }\n</style>", 3, 3, smrCloseMatched, "1:2");
    row("tag in a php string", "html", "<?php echo '<div>'; ?>\n</div>", 2, 3, smrCloseUnmatched,
        "");
    // The "</div>" inside the PHP string is a string token and not a tag name, so the search goes
    // on to the real one, whose name starts at 31.
    row("closing tag in a php string", "html", "<div><?php echo '</div>'; ?></div>", 1, 2,
        smrOpenMatched, "1:31");
    row("mixed html, php and javascript", "html",
        "<div>\n<script>if (a < b) x = '</div>';</script>\n<?php if ($x) { ?>\n"
        "<span></span>\n<?php } ?>\n</div>",
        1, 2, smrOpenMatched, "6:3");
    row("mixed, backwards", "html",
        "<div>\n<script>if (a < b) x = '</div>';</script>\n<?php if ($x) { ?>\n"
        "<div></div>\n<?php } ?>\n</div>",
        6, 3, smrCloseMatched, "1:2");
    row("not a markup highlighter", "css", "div { }", 1, 1, smrNone, "");
}

void TestWebMatch::tags()
{
    QFETCH(QString, host);
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, ch);
    QFETCH(bool, atOrBefore);
    QFETCH(int, result);
    QFETCH(QString, expected);
    TWebEngine engine;
    auto h = makeHost(engine, host);
    TWebLineList doc;
    doc.SetText(text);
    doc.Rescan(*h);
    TSynTokenMatched m;
    const int r = atOrBefore ? FindMatchingTagAtOrBefore(*h, doc, {ch, line}, m)
                             : FindMatchingTag(*h, doc, {ch, line}, m);
    QCOMPARE(r, result);
    QCOMPARE(partner(r, m), expected);
    if (r != smrNone) {
        QCOMPARE(m.TokenKind, int(stkMLTagName));
        // The sign tells the side: positive for a point on an opening tag, otherwise on a closing
        // one. That side's text is filled in even when no partner was found.
        const QString name = r > 0 ? m.OpenToken : m.CloseToken;
        QVERIFY(!name.isEmpty() && text.contains(name));
    }
}

// Caret positions in a mixed document and the languages there: one language for markup, CSS
// and JavaScript, all three PHP languages (0x38) inside PHP.
void TestWebMatch::activeLanguages_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("at"); // the caret stands on the first character of this text
    QTest::addColumn<int>("expected");
    // Each language becomes a set with that one member, so results compare as plain integers and
    // PHP can stand for three languages at once.
    const int ml = WebLanguageSet(slML), css = WebLanguageSet(slCss), es = WebLanguageSet(slEs);
    const int php = WebPhpLanguages;
    QTest::newRow("tag") << 1 << "html>" << ml;
    QTest::newRow("css property") << 1 << "olor" << css;
    QTest::newRow("css value") << 1 << "ed }" << css;
    QTest::newRow("closing style tag") << 1 << "tyle>" << ml;
    QTest::newRow("script code") << 2 << "ar a" << es;
    // PHP wins over the script around it while its block is open, and the next row expects
    // JavaScript again right after it.
    QTest::newRow("php inside script") << 2 << "cho" << php;
    QTest::newRow("script after php") << 2 << "();" << es;
    QTest::newRow("php inside css") << 3 << "$c" << php;
    QTest::newRow("css after php") << 3 << "; }" << css;
    QTest::newRow("php in text") << 4 << "$x" << php;
    QTest::newRow("text") << 4 << "ext" << ml;
    // The caret is at column 1, so nothing on its own line tells the language: it has to come from
    // the state in which the line before ended.
    QTest::newRow("line start inside css") << 6 << "p {" << css;
    QTest::newRow("line start inside script") << 8 << "f(" << es;
}

namespace {

// The rows above name lines of this text by number and updateActiveHighlighter() uses its first
// line, so a line added or moved here changes what they test.
const char *const MixedDocument = "<html><style>p { color: red }</style>\n"
                                  "<script>var a = 1; <?php echo 1; ?> b();</script>\n"
                                  "<style>p { color: <?php echo $c; ?>; }</style>\n"
                                  "<p><?php echo $x; ?> text</p>\n"
                                  "<style>\n"
                                  "p { }\n"
                                  "</style><script>\n"
                                  "f();\n"
                                  "</script>";

} // namespace

void TestWebMatch::activeLanguages()
{
    QFETCH(int, line);
    QFETCH(QString, at);
    QFETCH(int, expected);
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    TWebLineList doc;
    doc.SetText(QString::fromLatin1(MixedDocument));
    doc.Rescan(h);
    // Line() counts from 0 and the caret from 1, hence the two corrections. A text that is not
    // found gives -1 + 1 = 0, which the check below stops.
    const int column = doc.Line(line - 1).indexOf(at) + 1;
    QVERIFY(column > 0);
    QCOMPARE(int(GetActiveLanguagesAtCaret(h, doc, {column, line})), expected);
    QCOMPARE(int(GetActiveLanguagesAtPoint(h, doc, {column, line})), expected);
}

// Switched off, the languages are returned but neither stored nor repainted; switched on, a
// change is stored and repainted once.
void TestWebMatch::updateActiveHighlighter()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    TWebLineList doc;
    doc.SetText(QString::fromLatin1(MixedDocument));
    doc.Rescan(h);
    QSignalSpy repaints(&h, &TWebBase::HighlightChanged);
    const TBufferCoord inCss{1 + int(doc.Line(0).indexOf(QLatin1String("olor"))), 1};
    QCOMPARE(int(UpdateActiveHighlighter(h, doc, inCss)), int(WebLanguageSet(slCss)));
    // The returned set is CSS only, yet the stored one still holds all languages, because the
    // switch is off.
    QCOMPARE(int(h.ActiveLanguages()), int(WebAllLanguages));
    QCOMPARE(repaints.count(), 0);

    h.SetActiveHighlighterSwitch(true);
    // Turning the switch on may itself cause a repaint; dropping it here makes the counts below
    // those of the updates alone.
    repaints.clear();
    QCOMPARE(int(UpdateActiveHighlighter(h, doc, inCss)), int(WebLanguageSet(slCss)));
    QCOMPARE(int(h.ActiveLanguages()), int(WebLanguageSet(slCss)));
    QCOMPARE(repaints.count(), 1);
    // The same point again gives the same languages, so there is nothing to store and no second
    // repaint.
    UpdateActiveHighlighter(h, doc, inCss);
    QCOMPARE(repaints.count(), 1);
    QCOMPARE(int(UpdateActiveHighlighter(h, doc, {1, 1})), int(WebLanguageSet(slML)));
    QCOMPARE(repaints.count(), 2);
}

// The caret near the end of a line that a row repeated thousands of times makes long: the tag
// and bracket matches there, their counterparts and the languages are those of the same end
// after the row once. Counterparts are told from the line's start while in its head, else from
// its end.
void TestWebMatch::longLineEnds_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("back"); // the caret this many characters before the line's end
    auto row = [](const char *name, const char *tail, int back, const char *head = "") {
        QTest::newRow(name) << QString::fromLatin1(head) << QString::fromLatin1(tail) << back;
    };
    // Counting 5 back from the end lands on the "s" of the last span.
    row("closing tag name", "<div><span>x</span>", 5);
    // The partner lies in the head, before all the repeated rows, so the search has to cross the
    // whole long line.
    row("closing tag of the line's head", "</div>", 4, "<div>");
    // The caret is on the ";" and only the retry one to the left meets the ")" of f($b).
    row("after a PHP bracket", "<?php if ($a) { echo f($b); } ?>", 6);
    row("script bracket", "<script>var a = [1, (2)];", 3);
    // Two back is the "[", which nothing closes, so the search runs off the end of the line.
    row("script opener unmatched", "<script>f(a, [1", 2);
    row("style", "<style>p { color: red; }", 1);
    // With 0 the caret stands one past the last character, and the retry then looks at the x.
    row("after the last tag", "</body></html>x", 0);
    row("PHP at the end", "<?php $x = 1; ", 0);
    // Brackets and tags in a comment are no pair tokens, so neither search may report them.
    row("inside a comment", "<!-- (a) <p> ", 2);
}

void TestWebMatch::longLineEnds()
{
    QFETCH(QString, head);
    QFETCH(QString, tail);
    QFETCH(int, back);
    // A row of the typing bench's one-line document: markup, PHP, script and style.
    const QString row = "<div class=\"row\"><span id=\"a1\">caf\u00e9 &amp; text</span> <?php if "
                        "($items[1] > 0) { echo htmlspecialchars($name . \"-1\"); } ?> <script>"
                        "function g1(a) { return [a, (a + 1)].join(','); }</script> <style>.c1 { "
                        "color: #336699; margin: 0 4px; }</style> <?php /* note */ $total += f($a, "
                        "'x'); ?></div> ";
    // One list serves all three languages; the kind keeps a PHP "(" from pairing with one of
    // JavaScript or CSS.
    const QList<TSynTokenMatch> brackets = {
        {"(", ")", stkPhpSymbol}, {"{", "}", stkPhpSymbol}, {"[", "]", stkPhpSymbol},
        {"(", ")", stkEsSymbol},  {"{", "}", stkEsSymbol},  {"[", "]", stkEsSymbol},
        {"(", ")", stkCssSymbol}, {"{", "}", stkCssSymbol},
    };
    // Builds the document with the row repeated `times` times and returns all answers at the caret
    // as one string. The row closes every element and block it opens, so each repetition starts in
    // the same state as the first.
    auto answers = [&](int times) {
        const QString line = head + row.repeated(times) + tail;
        TWebEngine engine;
        TWebHtmlSyn h;
        h.SetEngine(&engine);
        TWebLineList doc;
        doc.SetText("<html>\n" + line + "\n");
        doc.Rescan(h);
        // Columns cannot be compared between lines of different length, so a position is told by
        // its distance from the nearer fixed part. In the head it is, say, "head 2"; elsewhere the
        // last character of the line is "end-0".
        auto where = [&](TBufferCoord p) {
            if (p.Line != 2)
                return QStringLiteral("%1:%2").arg(p.Line).arg(p.Char);
            return p.Char <= head.size() ? QStringLiteral("head %1").arg(p.Char)
                                         : QStringLiteral("end-%1").arg(line.size() - p.Char);
        };
        auto told = [&](int result, const TSynTokenMatched &m) {
            QString text = QString::number(result);
            // A match adds both ends, an unmatched result only the token under the point, and no
            // result just its number, since the record is then untouched.
            if (result == smrOpenMatched || result < 0)
                text += " " + m.CloseToken + "@" + where(m.CloseTokenPos);
            if (result > 0 || result == smrCloseMatched)
                text += " " + m.OpenToken + "@" + where(m.OpenTokenPos);
            return text;
        };
        const TBufferCoord caret{int(line.size()) + 1 - back, 2};
        QStringList out;
        TSynTokenMatched tag, token;
        out << told(FindMatchingTagAtOrBefore(h, doc, caret, tag), tag);
        out << told(FindMatchingTokenAtOrBefore(h, doc, caret, brackets, token), token);
        out << QString::number(GetActiveLanguagesAtCaret(h, doc, caret), 16);
        return out.join(" | ");
    };
    // The short line supplies the expected value, so this demands equal answers at any length;
    // whether an answer is right is left to the tests above.
    QCOMPARE(answers(3000), answers(1));
}

// Runs without an application object, so the tests must not depend on an event loop; the signal
// spy works without one because the signals arrive directly.
QTEST_APPLESS_MAIN(TestWebMatch)
#include "test_webmatch.moc"

/*
 * Checks two lookups on highlighted text: the full extent of the comment at a caret, and the
 * column where a PHP comment to be uncommented starts. Each test loads a small document into a
 * TWebLineList and, apart from the one without a highlighter, rescans it with one built by
 * makeHighlighter before asking. In the extent tests the expected positions are markers inside the
 * document itself, which parseMarked takes out and turns into coordinates. The engine is declared
 * before the highlighter that is given its address, so it is destroyed after it.
 */
#include "syntax/WebCommentExtent.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QTest>

#include <memory>

namespace {

// Documents are written with markers: "‸" is the caret, "⟦" and "⟧" the expected start and
// end of the comment. Returns the text without markers.
struct TMarked
{
    QString Text;
    // Both parts count from 1 and the column comes first, as in {ch, line}. End is exclusive: for
    // "⟦# note⟧" Start is column 1 and End column 7, one past the last character.
    TBufferCoord Caret, Start, End;
};

TMarked parseMarked(const QString &marked)
{
    TMarked m;
    int line = 1, ch = 1;
    for (int i = 0; i < marked.size(); ++i) {
        const QChar c = marked[i];
        // A marker does not advance the column, so it names the position of the character after
        // it: in "ab‸c" the caret is at column 3.
        if (c == QChar(0x2038)) {
            m.Caret = {ch, line};
        } else if (c == QChar(0x27E6)) {
            m.Start = {ch, line};
        } else if (c == QChar(0x27E7)) {
            m.End = {ch, line};
        } else {
            m.Text += c;
            if (c == u'\n') {
                ++line;
                // The CR stays in the text but takes no column, so the CRLF row expects the same
                // coordinates as its LF twin.
                ch = 1;
            } else if (c != u'\r') {
                ++ch;
            }
        }
    }
    return m;
}

// Kinds other than "css", "js" and "html" give the PHP highlighter, so a misspelt kind in a row
// runs as PHP and does not fail here. The engine is kept by address and has to outlive the result.
std::unique_ptr<TWebBase> makeHighlighter(TWebEngine &engine, const QString &kind)
{
    std::unique_ptr<TWebBase> h;
    if (kind == QLatin1String("css"))
        h = std::make_unique<TWebCssSyn>();
    else if (kind == QLatin1String("js"))
        h = std::make_unique<TWebEsSyn>();
    else if (kind == QLatin1String("html"))
        h = std::make_unique<TWebHtmlSyn>();
    else
        h = std::make_unique<TWebPhpCliSyn>();
    h->SetEngine(&engine);
    return h;
}

// Comparing text such as "2:9" makes a failed QCOMPARE print line and column.
QString pos(TBufferCoord p)
{
    return QStringLiteral("%1:%2").arg(p.Line).arg(p.Char);
}

} // namespace

class TestCommentExtent : public QObject
{
    Q_OBJECT

private slots:
    void extent_data()
    {
        QTest::addColumn<QString>("highlighter");
        QTest::addColumn<QString>("marked");
        auto row = [](const char *name, const char *highlighter, const char *marked) {
            QTest::newRow(name) << QString::fromLatin1(highlighter) << QString::fromUtf8(marked);
        };
        row("PHP block comment, caret on its middle line", "php",
            "<?php\n$a = 1; ⟦/* one\n  tw‸o\n  three */⟧ $b = 2;");
        row("PHP block comment, CRLF lines", "php",
            "<?php\r\n$a = 1; ⟦/* one\r\n  tw‸o\r\n  three */⟧ $b = 2;");
        row("line comment, caret right after it", "php", "<?php\n$a; ⟦// note⟧‸\n$b;");
        // No token ends at column 1, so the comment that starts there has to be found; elsewhere
        // the token left of the caret decides.
        row("line comment, caret on its first character", "php", "<?php\n⟦‸# note⟧\n$a;");
        row("earlier comment on the line closed before the caret", "php",
            "<?php\n/* a\nb */ $x; ⟦/* c‸ */⟧ $y;");
        row("documentation comment, caret on a tag", "php",
            "<?php\n⟦/**\n * @pa‸ram int $x\n */⟧\nfunction f($x) {}");
        // The caret's line has no characters and thus no token of its own; the comment is known
        // just from the lines around it.
        row("documentation comment, caret on an empty line in it", "php",
            "<?php\n  ⟦/** a\n‸\n */⟧\n");
        row("markup comment in a page with PHP", "html", "<p>⟦<!-- a‸ -->⟧</p><?php $a; ?>");
        row("markup comment, caret at its start", "html", "⟦‸<!-- a -->⟧<p>");
        row("unclosed markup comment to the end of the document", "html",
            "<p>\n⟦<!-- a\n‸\nb <i>⟧");
        row("markup comment over lines", "html", "<p>x ⟦<!-- a\n b‸\n c -->⟧ y</p>");
        // Columns count characters and not UTF-8 bytes: the comment is 16 characters long, so its
        // end is column 17, though it takes 20 bytes.
        row("non-ASCII text in a comment", "html", "⟦<!-- Größe €‸ -->⟧");
        row("CSS comment", "css", "a { ⟦/* x‸ */⟧ color: red }");
        row("CSS comment over lines", "css", "⟦/* a\n b‸\n*/⟧ p { }");
        row("JavaScript block comment in a page", "html",
            "<script>\nvar a; ⟦/* x\n y‸ */⟧\n</script>");
        row("JavaScript line comment", "js", "var a; ⟦// x‸y⟧\nvar b;");
        row("PHP comment inside a markup attribute", "html",
            "<a href=\"<?php ⟦/* u‸ */⟧ ?>\">x</a>");
    }
    void extent()
    {
        QFETCH(QString, highlighter);
        QFETCH(QString, marked);
        const TMarked m = parseMarked(marked);
        TWebEngine engine;
        auto h = makeHighlighter(engine, highlighter);
        TWebLineList doc;
        doc.SetText(m.Text);
        doc.Rescan(*h);
        TBufferCoord start, end;
        QVERIFY(FindCommentExtent(h.get(), doc, m.Caret, start, end));
        QCOMPARE(pos(start), pos(m.Start));
        QCOMPARE(pos(end), pos(m.End));
    }

    void notFound_data()
    {
        QTest::addColumn<QString>("highlighter");
        QTest::addColumn<QString>("marked");
        auto row = [](const char *name, const char *highlighter, const char *marked) {
            QTest::newRow(name) << QString::fromLatin1(highlighter) << QString::fromUtf8(marked);
        };
        row("PHP code", "php", "<?php\n$a‸ = 1; // x");
        // The token that ends right at the caret decides, here the space before the comment.
        row("caret between a space and a comment", "php", "<?php\n$a; ‸// x");
        row("markup text", "html", "<p>te‸xt</p><!-- x -->");
        row("string that looks like a comment", "php", "<?php\n$a = '/* n‸o */';");
        row("empty line outside comments", "php", "<?php /* a */\n‸\n$b;");
        row("caret beyond the document", "html", "<!-- a -->\n\n\n\n\n\n\n\n\n\n\n‸");
    }
    void notFound()
    {
        QFETCH(QString, highlighter);
        QFETCH(QString, marked);
        const TMarked m = parseMarked(marked);
        TWebEngine engine;
        auto h = makeHighlighter(engine, highlighter);
        TWebLineList doc;
        doc.SetText(m.Text);
        doc.Rescan(*h);
        TBufferCoord start, end;
        QVERIFY(!FindCommentExtent(h.get(), doc, m.Caret, start, end));
        // Twenty lines further down is beyond the end of each of these short documents, which must
        // give a plain false.
        QVERIFY(!FindCommentExtent(h.get(), doc, {m.Caret.Char, m.Caret.Line + 20}, start, end));
    }

    void notAWebHighlighter()
    {
        TWebLineList doc;
        doc.SetText("/* a */");
        TBufferCoord start, end;
        QVERIFY(!FindCommentExtent(nullptr, doc, {3, 1}, start, end));
    }

    // Where uncommenting starts: the PHP comment at or just left of the caret.
    void phpCommentStart_data()
    {
        // The line counts from 0 but the columns from 1, and 0 means no comment. In "$a = 1; //
        // note" the first slash is character 9, and column 16 is just behind the final "e".
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << "<?php\n$a = 1; // note" << 1 << 13 << 9;
        QTest::newRow("at the end of the line") << "<?php\n$a = 1; // note" << 1 << 16 << 9;
        QTest::newRow("on the first slash") << "<?php\n$a = 1; // note" << 1 << 9 << 9;
        QTest::newRow("left of the comment") << "<?php\n$a = 1; // note" << 1 << 8 << 0;
        QTest::newRow("hash at column 1") << "<?php\n# x" << 1 << 2 << 1;
        QTest::newRow("block comment") << "<?php\n$a; /* x */ $b;" << 1 << 7 << 5;
        QTest::newRow("line inside an earlier block comment")
            << "<?php /* a\nb c */" << 1 << 2 << 0;
        // A documentation comment gives 0 where the plain block comment above gives its column.
        QTest::newRow("documentation comment") << "<?php\n/** x */" << 1 << 5 << 0;
        QTest::newRow("code") << "<?php\n$a = 1; // note" << 1 << 2 << 0;
        QTest::newRow("outside PHP") << "<!-- x -->" << 0 << 5 << 0;
    }
    void phpCommentStart()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, expected);
        TWebEngine engine;
        auto h = makeHighlighter(engine, "php");
        TWebLineList doc;
        doc.SetText(text);
        doc.Rescan(*h);
        QCOMPARE(FindPhpCommentStart(*h, doc, line, column), expected);
    }
};

QTEST_GUILESS_MAIN(TestCommentExtent)
#include "test_commentextent.moc"

/*
 * Checks two tag case converters and a text search against tables of inputs and expected results.
 * Qt Test runs a slot once per row of the slot that has its name plus _data, and QFETCH reads the
 * columns of the current row by name. Both converters get the same input, so one row pins both
 * directions. The markup and PHP tables share one test body and so need the same three columns.
 */
#include "shell/uTagCase.h"

#include <QTest>

class TestTagCase : public QObject
{
    Q_OBJECT

private slots:
    void tagCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        // The literals are decoded as UTF-8, which the accented rows below depend on.
        auto row = [](const char *name, const char *text, const char *upper, const char *lower) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(upper)
                                << QString::fromUtf8(lower);
        };
        row("empty", "", "", "");
        row("names, attributes and values", "<p class='x'>Text</p>", "<P CLASS='X'>Text</P>",
            "<p class='x'>Text</p>");
        row("comment kept", "<!-- <B>keep</B> --><B>x</B>", "<!-- <B>keep</B> --><B>x</B>",
            "<!-- <B>keep</B> --><b>x</b>");
        row("unclosed comment keeps the rest", "<i>a</i><!-- a <b>", "<I>a</I><!-- a <b>",
            "<i>a</i><!-- a <b>");
        // The opening and closing marks share their two dashes, so five characters already make a
        // whole comment and the b tag after it changes. A search for the end that skipped the
        // opening mark would find none and leave that tag as it is.
        row("shortest comment", "<!-->x<b>", "<!-->x<B>", "<!-->x<b>");
        row("lone less-than", "a < b", "a < b", "a < b");
        row("less-than in text reaches the next >", "a < b > c", "a < B > c", "a < b > c");
        // With no closing bracket before the end of the text, the last tag keeps its mixed case in
        // both directions.
        row("open tag without end", "<b>x</b> <Br", "<B>x</B> <Br", "<b>x</b> <Br");
        row("other declarations change", "<!DOCTYPE html>", "<!DOCTYPE HTML>", "<!doctype html>");
        // Only A to Z change: inside the tag, Été becomes ÉTé, with just its middle letter raised.
        row("non-ASCII letters keep their case", "<dïv tïtle=\"Été\">Été</dïv>",
            "<DïV TïTLE=\"ÉTé\">Été</DïV>", "<dïv tïtle=\"Été\">Été</dïv>");
        row("line breaks inside a tag", "<a\r\nhref=X>t</a>", "<A\r\nHREF=X>t</A>",
            "<a\r\nhref=x>t</a>");
    }
    void tagCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QCOMPARE(UpperCaseTags(text), upper);
        QCOMPARE(LowerCaseTags(text), lower);
    }

    // PHP code counts as a tag from "<?php" to its first ">", wherever that is; what follows up
    // to the next "<" is text.
    void phpBlocks_data()
    {
        // Names and types must match those in tagCase_data, because phpBlocks runs the body of
        // tagCase.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        auto row = [](const char *name, const char *text, const char *upper, const char *lower) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(upper)
                                << QString::fromUtf8(lower);
        };
        row("whole block", "<?php echo $a; ?>", "<?PHP ECHO $A; ?>", "<?php echo $a; ?>");
        row("arrow ends the tag", "<?php $o->Name = 1; ?>", "<?PHP $O->Name = 1; ?>",
            "<?php $o->Name = 1; ?>");
        // The tag ends at the comparison sign, so $B is text and stays large even in the
        // lower-case result.
        row("comparison ends the tag", "<?php if ($a > $B) { ?><p>", "<?PHP IF ($A > $B) { ?><P>",
            "<?php if ($a > $B) { ?><p>");
        row("PHP inside markup", "<div><?= $Title ?></div>", "<DIV><?= $TITLE ?></DIV>",
            "<div><?= $title ?></div>");
        row("PHP inside an attribute value", "<a href=\"<?php echo $u ?>\">x</a>",
            "<A HREF=\"<?PHP ECHO $U ?>\">x</A>", "<a href=\"<?php echo $u ?>\">x</a>");
        row("CRLF block", "<?php\r\n$A = 1;\r\n?>\r\n<B>t</B>",
            "<?PHP\r\n$A = 1;\r\n?>\r\n<B>t</B>", "<?php\r\n$a = 1;\r\n?>\r\n<b>t</b>");
    }
    void phpBlocks() { tagCase(); }

    void posFrom_data()
    {
        // Positions count from 1, and 0 means not found: in a<b<c the search from 1 gives 2 and
        // the search from 3 gives 4.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << "<"
                               << "a<b<c" << 1 << 2;
        QTest::newRow("at from") << "<"
                                 << "a<b<c" << 2 << 2;
        QTest::newRow("after from") << "<"
                                    << "a<b<c" << 3 << 4;
        QTest::newRow("none") << "<"
                              << "abc" << 1 << 0;
        QTest::newRow("empty pattern") << ""
                                       << "abc" << 1 << 0;
        QTest::newRow("empty text") << "<"
                                    << "" << 1 << 0;
        // Three characters fit into four at positions 1 and 2 only (4 - 3 + 1 = 2), so a start at
        // 2 matches and a start at 3 gives 0.
        QTest::newRow("last fitting position") << "-->"
                                               << "a-->" << 2 << 2;
        QTest::newRow("beyond the last fitting position") << "-->"
                                                          << "a-->" << 3 << 0;
        QTest::newRow("beyond the text") << "a"
                                         << "abc" << 9 << 0;
        // A start of 0 is not raised to 1, where the letter would be found.
        QTest::newRow("before the text") << "a"
                                         << "abc" << 0 << 0;
    }
    void posFrom()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, expected);
        QCOMPARE(PosFrom(pattern, text, from), expected);
    }
};

QTEST_GUILESS_MAIN(TestTagCase)
#include "test_tagcase.moc"

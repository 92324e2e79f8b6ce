/*
 * Checks UpperCaseTags and LowerCaseTags, which change the case of tag and attribute names in
 * mixed HTML and PHP text, and PosFrom, a search from a given position. A row of the case tables
 * holds one text with both expected results, and tagCase sends that text through both functions.
 * The mixedDocuments table feeds the same body with PHP, script and style content that must pass
 * unchanged. Columns have to exist before the first row, so each data function starts with them.
 */
#include "shell/uTagCase.h"

#include <QTest>

namespace {

// A table of texts with their upper-cased and lower-cased tags.
void addColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
}

// Reads the literals as UTF-8 because some rows hold accented letters.
void row(const char *name, const char *text, const char *upper, const char *lower)
{
    QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(upper)
                        << QString::fromUtf8(lower);
}

} // namespace

class TestTagCase : public QObject
{
    Q_OBJECT

private slots:
    void tagCase_data()
    {
        addColumns();
        row("empty", "", "", "");
        row("names change, values stay", "<p class='x'>Text</p>", "<P CLASS='x'>Text</P>",
            "<p class='x'>Text</p>");
        row("comment kept", "<!-- <B>keep</B> --><B>x</B>", "<!-- <B>keep</B> --><B>x</B>",
            "<!-- <B>keep</B> --><b>x</b>");
        row("unclosed comment keeps the rest", "<i>a</i><!-- a <b>", "<I>a</I><!-- a <b>",
            "<i>a</i><!-- a <b>");
        // The five characters <!--> count as a whole comment, so the b after them is still a tag.
        row("shortest comment", "<!-->x<b>", "<!-->x<B>", "<!-->x<b>");
        row("lone less-than", "a < b", "a < b", "a < b");
        row("less-than in text is not a tag", "a < b > c", "a < b > c", "a < b > c");
        row("open tag without end", "<b>x</b> <Br", "<B>x</B> <Br", "<b>x</b> <Br");
        // Unlike an attribute value, the word html changes here.
        row("declaration words change", "<!DOCTYPE html>", "<!DOCTYPE HTML>", "<!doctype html>");
        // Only ASCII letters change: dïv becomes DïV.
        row("non-ASCII letters keep their case", "<dïv tïtle=\"Été\">Été</dïv>",
            "<DïV TïTLE=\"Été\">Été</DïV>", "<dïv tïtle=\"Été\">Été</dïv>");
        row("line breaks inside a tag", "<a\r\nhref=X>t</a>", "<A\r\nHREF=X>t</A>",
            "<a\r\nhref=X>t</a>");
        // The > inside quotes does not end the tag, so Id after it still changes, and blanks
        // around = do not turn the value into a name.
        row("value holding > and a spaced =", "<a title = \"a>b\" Id=x>",
            "<A TITLE = \"a>b\" ID=x>", "<a title = \"a>b\" id=x>");
        row("self-closed and empty attribute", "<Input Disabled/>", "<INPUT DISABLED/>",
            "<input disabled/>");
        row("CDATA kept", "<![CDATA[<B>]]><B>", "<![CDATA[<B>]]><B>", "<![CDATA[<B>]]><b>");
    }
    void tagCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QCOMPARE(UpperCaseTags(text), upper);
        QCOMPARE(LowerCaseTags(text), lower);
    }

    // Mixed documents: PHP blocks, scripts and styles come out exactly as they went in.
    void mixedDocuments_data()
    {
        addColumns();
        row("whole block", "<?php echo \"Hi $name\"; ?><b>", "<?php echo \"Hi $name\"; ?><B>",
            "<?php echo \"Hi $name\"; ?><b>");
        row("arrow and comparison", "<?php if ($o->A > $b) { ?><P>",
            "<?php if ($o->A > $b) { ?><P>", "<?php if ($o->A > $b) { ?><p>");
        // Inside a PHP string ?> does not end the block; in the line comment of the next row it
        // does, as in PHP itself.
        row("?> inside a string", "<?php $s = '?><B>'; ?><B>", "<?php $s = '?><B>'; ?><B>",
            "<?php $s = '?><B>'; ?><b>");
        row("line comment ends at ?>", "<?php // Note ?><b>", "<?php // Note ?><B>",
            "<?php // Note ?><b>");
        row("short and echo tags", "<div><?= $Title ?><? $X ?></div>",
            "<DIV><?= $Title ?><? $X ?></DIV>", "<div><?= $Title ?><? $X ?></div>");
        row("PHP inside an attribute value", "<a href=\"<?php echo $u ?>\">x</a>",
            "<A HREF=\"<?php echo $u ?>\">x</A>", "<a href=\"<?php echo $u ?>\">x</a>");
        row("PHP in place of an attribute", "<p <?php echo $Attr ?> Id=\"a\">",
            "<P <?php echo $Attr ?> ID=\"a\">", "<p <?php echo $Attr ?> id=\"a\">");
        row("file of PHP only", "<?php\n$a = \"<div>\";\n", "<?php\n$a = \"<div>\";\n",
            "<?php\n$a = \"<div>\";\n");
        row("CRLF block", "<?php\r\n$A = 1;\r\n?>\r\n<B>t</B>",
            "<?php\r\n$A = 1;\r\n?>\r\n<B>t</B>", "<?php\r\n$A = 1;\r\n?>\r\n<b>t</b>");
        // The closing tag is found though its case differs from the opening one, and a<b before it
        // opens no tag.
        row("script contents", "<script Type=\"text/javascript\">if (a<b) x='<B>';</SCRIPT><b>",
            "<SCRIPT TYPE=\"text/javascript\">if (a<b) x='<B>';</SCRIPT><B>",
            "<script type=\"text/javascript\">if (a<b) x='<B>';</script><b>");
        row("style contents", "<style>Body { Color: Red }</style>",
            "<STYLE>Body { Color: Red }</STYLE>", "<style>Body { Color: Red }</style>");
        row("unclosed script keeps the rest", "<script>var A;", "<SCRIPT>var A;", "<script>var A;");
    }
    // Works because QFETCH reads the current row of the running test, here one from
    // mixedDocuments_data.
    void mixedDocuments() { tagCase(); }

    void posFrom_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        // Positions count from 1, and 0 means not found. In a<b<c the sign stands at 2 and 4, so a
        // search from 3 gives 4.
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
        // Four characters less three plus one makes 2 the last start at which --> fits; from 3 the
        // answer is 0.
        QTest::newRow("last fitting position") << "-->"
                                               << "a-->" << 2 << 2;
        QTest::newRow("beyond the last fitting position") << "-->"
                                                          << "a-->" << 3 << 0;
        QTest::newRow("beyond the text") << "a"
                                         << "abc" << 9 << 0;
        // A start of 0 finds nothing; it does not count as 1.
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

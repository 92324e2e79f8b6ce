// The webtokens command-line front end: its output format, which tests, benchmarks and later tools
// read, and its handling of encodings and bad arguments.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// What one run of the front end leaves behind. Standard output and standard error are kept apart
// so that a test can require the first to be empty while it checks the second, as badArguments
// does.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the binary as a separate process and blocks for up to 60000 ms. The arguments go over as a
// list without a shell, so a temporary path with spaces in it stays one argument. QProcess buffers
// both channels, which is why they can be read after the wait.
Run webtokens(const QStringList &args)
{
    QProcess p;
    p.start(WEBTOKENS_BINARY, args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Returns the full path of the new file. The directory object has to outlive each run that reads
// the path, because QTemporaryDir removes its contents when it is destroyed.
QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // Opened without QIODevice::Text, so line ends such as "\r\n" reach the disk unchanged on
    // every platform.
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The local QFile closes, and so flushes, as the function returns; the child process started
    // afterwards finds the whole content.
    return path;
}

} // namespace

// Each test builds its own temporary directory and starts its own processes, so the slots share no
// state and can be run singly or reordered.
class TestWebTokensCli : public QObject
{
    Q_OBJECT

private slots:
    void printsTokensAndRangePerLine()
    {
        QTemporaryDir dir;
        const QString file = writeFile(dir, "a.html", "<p class=x>\r\n&amp;<!-- c\n");
        const Run r = webtokens({"--highlighter", "html", "--ml-version", "1", file});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("1\t0\t1\tstkMLTag\tML: Tag\n"
                                "1\t1\t1\tstkMLTagName\tML: Tag name\n"
                                "1\t2\t1\tstkMLWhitespace\tML: Whitespace\n"
                                "1\t3\t5\tstkMLTagKey\tML: Key\n"
                                "1\t8\t1\tstkMLSymbol\tML: Symbol\n"
                                "1\t9\t1\tstkMLTagKeyValue\tML: Value\n"
                                "1\t10\t1\tstkMLTag\tML: Tag\n"
                                "range\t00000047\n"
                                "2\t0\t5\tstkMLEscape\tML: Escaped amps\n"
                                "2\t5\t6\tstkMLComment\tML: Comment\n"
                                "range\t00002047\n"
                                "range\t00002047\n"));
    }

    // Columns count UTF-16 code units: a character outside the BMP takes two.
    void utf16ColumnsAndWindows1252()
    {
        QTemporaryDir dir;
        // Here "a" is column 0, the surrogate pair columns 1 and 2, "b" column 3: a text token of
        // length 4. The space is column 4, so "<" starts at 5. Counting code points would give 3
        // and 4 instead.
        const QString utf8 = writeFile(dir, "u.xml", QString("a\U0001F600b <x>").toUtf8());
        Run r = webtokens({"--highlighter", "xml", utf8});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith("1\t0\t4\tstkMLText\t"), qPrintable(r.out));
        QVERIFY(r.out.contains("1\t5\t1\tstkMLTag\t"));
        // Not valid UTF-8: read as windows-1252, one column per byte.
        const QString ansi = writeFile(dir, "w.xml", QByteArray("\x80\xe9 <x>"));
        // 0x80 is a continuation byte that cannot begin a UTF-8 sequence, which forces the
        // fallback. Both bytes become one UTF-16 unit each, hence length 2.
        r = webtokens({"--highlighter", "xml", ansi});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith("1\t0\t2\tstkMLText\t"), qPrintable(r.out));
    }

    // Every highlighter the front end offers: the kinds it makes of a small file, and the range
    // word it ends the file with (the language in the top three bits).
    void everyHighlighter_data()
    {
        QTest::addColumn<QString>("highlighter");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("lastRange");
        // The text stops right after the opening style tag, so the last word already carries
        // language 1 (0x20000000 >> 29), the same word the css row ends with.
        QTest::newRow("html") << "html" << QByteArray("<b>x<style>")
                              << QStringList{"stkMLTag", "stkMLTagName", "stkMLTag", "stkMLText",
                                             "stkMLTag", "stkMLTagName", "stkMLTag"}
                              << "20000000";
        QTest::newRow("wml") << "wml" << QByteArray("<card>")
                             << QStringList{"stkMLTag", "stkMLTagName", "stkMLTag"} << "00000013";
        QTest::newRow("xml") << "xml" << QByteArray("<?x?>")
                             << QStringList{"stkMLTag", "stkMLTagName", "stkMLTag"} << "00000000";
        QTest::newRow("smarty") << "smarty" << QByteArray("a{$b}")
                                << QStringList{"stkMLText", "stkMLTag", "stkPhpKey",
                                               "stkPhpVariable", "stkMLTag"}
                                << "00000000";
        QTest::newRow("css") << "css" << QByteArray("p{}")
                             << QStringList{"stkCssSelector", "stkCssSymbol", "stkCssSymbol"}
                             << "20000000";
        QTest::newRow("js") << "js" << QByteArray("var x")
                            << QStringList{"stkEsKey", "stkEsWhitespace", "stkEsIdentifier"}
                            << "40000000";
        // Language 3 (0x60800000 >> 29). Punctuation is not merged: "();" gives three symbol
        // tokens.
        QTest::newRow("php") << "php" << QByteArray("a<?php f();")
                             << QStringList{"stkPhpInlineText", "stkMLTag",         "stkPhpKey",
                                            "stkPhpWhitespace", "stkPhpIdentifier", "stkPhpSymbol",
                                            "stkPhpSymbol",     "stkPhpSymbol"}
                             << "60800000";
        // Plain PHP embeds nothing, so "?>" is two symbols there.
        QTest::newRow("phpplain") << "phpplain" << QByteArray("echo 1?>")
                                  << QStringList{"stkPhpKey", "stkPhpWhitespace", "stkPhpNumber",
                                                 "stkPhpSymbol", "stkPhpSymbol"}
                                  << "60800000";
    }

    void everyHighlighter()
    {
        QFETCH(QString, highlighter);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, kinds);
        QFETCH(QString, lastRange);
        QTemporaryDir dir;
        const Run r = webtokens({"--highlighter", highlighter, writeFile(dir, "f", text)});
        QCOMPARE(r.exitCode, 0);
        QStringList got;
        QString range;
        int end = 0;
        // Skipping empty parts drops the empty string after the output's last newline, which would
        // otherwise fail the field count below.
        for (const QString &line : r.out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            if (f.at(0) == "range") {
                // Overwritten by each range row, so the last one remains for the final comparison.
                range = f.value(1);
                continue;
            }
            // line, start column, length, kind, attribute; the tokens tile the line
            QCOMPARE(f.size(), 5);
            QCOMPARE(f.at(0), QString("1"));
            // A token has to start where the previous one ended; with the positive length below,
            // this rules out gaps, overlaps and empty tokens. For "p{}" end goes 0, 1, 2, 3.
            QCOMPARE(f.at(1).toInt(), end);
            QVERIFY(f.at(2).toInt() > 0);
            end += f.at(2).toInt();
            got << f.at(3);
        }
        // Compares UTF-16 columns with a byte count, which agree because the row texts are ASCII.
        // A new row with other characters would break this.
        QCOMPARE(end, int(text.size()));
        QCOMPARE(got, kinds);
        QCOMPARE(range, lastRange);
    }

    // Heredoc and nowdoc closers: indented ones (and one followed by more of the expression)
    // end the text, and the line after each is code again; a closer at the line's start with
    // nothing but ";" after it ends the text as it always did. A nowdoc's range word carries its
    // mark (bit 27).
    void heredocClosers()
    {
        QTemporaryDir dir;
        const QString file = writeFile(dir, "h.php",
                                       "<?php\n$a = <<<EOT\n  x\n  EOT;\n$b = [<<<'N'\n    y\n"
                                       "    N, 1];\n$c = <<<OLD\nz\nOLD;\n$d;\n");
        const Run r = webtokens({"--highlighter", "php", file});
        QCOMPARE(r.exitCode, 0);
        QStringList rows = r.out.split('\n');
        const qsizetype from = rows.indexOf("3\t0\t3\tstkPhpString\tPHP: String");
        QVERIFY2(from > 0, qPrintable(r.out));
        rows = rows.mid(from);
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const QString &row) {
                                      return row.startsWith("5\t") || row.startsWith("8\t");
                                  }),
                   rows.end());
        QCOMPARE(rows, QStringList({"3\t0\t3\tstkPhpString\tPHP: String",
                                    "range\t66080000",
                                    "4\t0\t5\tstkPhpKey\tPHP: Keyword",
                                    "4\t5\t1\tstkPhpSymbol\tPHP: Symbol",
                                    "range\t60800000",
                                    "range\t6dd40000",
                                    "6\t0\t5\tstkPhpString\tPHP: String",
                                    "range\t6dd40000",
                                    "7\t0\t5\tstkPhpKey\tPHP: Keyword",
                                    "7\t5\t1\tstkPhpSymbol\tPHP: Symbol",
                                    "7\t6\t1\tstkPhpWhitespace\tPHP: Whitespace",
                                    "7\t7\t1\tstkPhpNumber\tPHP: Number",
                                    "7\t8\t1\tstkPhpSymbol\tPHP: Symbol",
                                    "7\t9\t1\tstkPhpSymbol\tPHP: Symbol",
                                    "range\t60800000",
                                    "range\t64000000",
                                    "9\t0\t1\tstkPhpString\tPHP: String",
                                    "range\t64000000",
                                    "10\t0\t3\tstkPhpKey\tPHP: Keyword",
                                    "10\t3\t1\tstkPhpSymbol\tPHP: Symbol",
                                    "range\t60800000",
                                    "11\t0\t1\tstkPhpKey\tPHP: Keyword",
                                    "11\t1\t1\tstkPhpVariable\tPHP: Variable",
                                    "11\t2\t1\tstkPhpSymbol\tPHP: Symbol",
                                    "range\t60800000",
                                    "range\t60800000",
                                    ""}));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Exit code 2 stands for arguments that are refused, 1 for a file that cannot be read.
        QTest::newRow("no file") << QStringList{} << 2;
        QTest::newRow("unknown highlighter") << QStringList{"--highlighter", "cobol", "x"} << 2;
        QTest::newRow("markup version out of range") << QStringList{"--ml-version", "12", "x"} << 2;
        QTest::newRow("markup version of another highlighter")
            << QStringList{"--highlighter", "wml", "--ml-version", "2", "x"} << 2;
        QTest::newRow("missing file") << QStringList{"/nonexistent/file.html"} << 1;
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Run r = webtokens(args);
        QCOMPARE(r.exitCode, exitCode);
        // A failed run must leave standard output empty, so that a program reading the tokens
        // never takes an error message for a row.
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.startsWith("webtokens: ") || r.err.startsWith("usage: "));
    }
};

// Runs on QCoreApplication, which is enough for QProcess and needs no display.
QTEST_GUILESS_MAIN(TestWebTokensCli)
#include "test_webtokens.moc"

/*
 * Checks functions that work on plain strings without an editor: they capitalize, escape, trim and
 * indent text, turn lines into PHP output statements, make and remove comments, build time stamps
 * and find the next or previous bookmark. Tables of inputs and expected results drive the larger
 * tests, and line breaks are part of what is compared. phpOutputRuns goes further and lets a real
 * php program parse and run the generated statements, so php must be installed. The time stamp
 * tests pass in a fixed time, so they do not depend on the clock.
 */
#include "shell/uTextCommands.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestTextCommands : public QObject
{
    Q_OBJECT

private slots:
    void capitalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        // An apostrophe inside a word does not start a new one, so the n in O'neil stays small,
        // but digits and hyphens do: 1st becomes 1St.
        QTest::newRow("apostrophe, digits, hyphen") << "o'neil and 1st hello-world"
                                                    << "O'neil And 1St Hello-World";
        QTest::newRow("upper case lowered first") << "HELLO wORLD"
                                                  << "Hello World";
        QTest::newRow("non-ASCII letters are letters") << u8("ÉCOLE ÆØÅ") << u8("École Æøå");
        QTest::newRow("non-ASCII word starts") << u8("straße über") << u8("Straße Über");
        QTest::newRow("line breaks") << "one\r\ntwo\nthree"
                                     << "One\r\nTwo\nThree";
        // With no letter before it the apostrophe does not shield the next letter, so the t is
        // raised.
        QTest::newRow("apostrophe at a word start") << "'tis"
                                                    << "'Tis";
    }
    void capitalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CapitalizeWords(text), expected);
    }

    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("doubleQuotes");
        QTest::addColumn<bool>("surround");
        QTest::addColumn<QString>("expected");
        // Quotes that already have a backslash are left alone: those around hi gain one each,
        // those around x keep theirs. The outer pair that surround adds stays unescaped.
        QTest::newRow("double, surround")
            << "say \"hi\" and \\\"x\\\"" << true << true << "\"say \\\"hi\\\" and \\\"x\\\"\"";
        QTest::newRow("double, plain")
            << "say \"hi\" and \\\"x\\\"" << true << false << "say \\\"hi\\\" and \\\"x\\\"";
        QTest::newRow("empty stays empty with surround") << "" << true << true << "";
        QTest::newRow("single leaves double quotes")
            << "it's \"x\" \\'y\\'" << false << true << "'it\\'s \"x\" \\'y\\''";
        QTest::newRow("non-ASCII and CRLF")
            << u8("«é»\r\n\"") << true << false << u8("«é»\r\n\\\"");
        QTest::newRow("no quotes, surround") << "abc" << false << true << "'abc'";
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(bool, doubleQuotes);
        QFETCH(bool, surround);
        QFETCH(QString, expected);
        const QString result =
            doubleQuotes ? EscapeDoubleQuotes(text, surround) : EscapeSingleQuotes(text, surround);
        // The second pass below is only for results without surround, because it would escape the
        // outer quotes.
        QCOMPARE(result, expected);
        // Escaping twice gives the same: every quote is escaped exactly once.
        if (!surround)
            QCOMPARE(doubleQuotes ? EscapeDoubleQuotes(result, false)
                                  : EscapeSingleQuotes(result, false),
                     expected);
    }

    void trim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("both");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("LF lines") << "  a  \n\tb\t\n"
                                  << "a\nb\n"
                                  << "a  \nb\t\n"
                                  << "  a\n\tb\n";
        // The \r of a CRLF is part of the break and survives right trimming. A last line of blanks
        // becomes empty in every mode, as trimming from either side alone takes it all.
        QTest::newRow("CRLF kept, blank last line emptied") << "  a \r\n   "
                                                            << "a\r\n"
                                                            << "a \r\n"
                                                            << "  a\r\n";
        QTest::newRow("CR lines") << " a \r b "
                                  << "a\rb"
                                  << "a \rb "
                                  << " a\r b";
        QTest::newRow("non-ASCII white space is not trimmed")
            << u8("\u00a0é \n") << u8("\u00a0é\n") << u8("\u00a0é \n") << u8("\u00a0é\n");
        // These characters below the space are trimmed like blanks, while the no-break space in
        // the row above is not.
        QTest::newRow("control characters") << "\x01x\x1f"
                                            << "x"
                                            << "x\x1f"
                                            << "\x01x";
    }
    void trim()
    {
        QFETCH(QString, text);
        QFETCH(QString, both);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCOMPARE(TrimLines(text, TTrimMode::Both), both);
        QCOMPARE(TrimLines(text, TTrimMode::Left), left);
        QCOMPARE(TrimLines(text, TTrimMode::Right), right);
    }

    void lineIndent_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own line") << QStringList{"  a", "\t b"} << 1 << "\t ";
        QTest::newRow("empty lines skipped") << QStringList{"    a", "", ""} << 2 << "    ";
        QTest::newRow("white space only") << QStringList{"x", "   "} << 1 << "   ";
        QTest::newRow("nothing above") << QStringList{"", ""} << 1 << "";
        // A line with text ends the search even without an indent; the two blanks above are not
        // taken.
        QTest::newRow("no indent") << QStringList{"  a", "b"} << 1 << "";
    }
    void lineIndent()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        QFETCH(QString, expected);
        QCOMPARE(FindLineIndent(lines, line), expected);
    }

    // Selection, indentation of the caret line, leading white space of the first line, form
    // (0-11), line break -> result.
    void phpOutput_data()
    {
        // form is an index into PhpOutputForms, so reordering that table breaks these rows. 0 and
        // 1 are print with double and single quotes, 2 and 3 the same for echo, 4 and 5 the quoted
        // text alone; 6, 9 and 11 add an escape suffix and a semicolon.
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("indent");
        QTest::addColumn<QString>("startIndent");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("eol");
        QTest::addColumn<QString>("expected");
        QTest::newRow("print, two lines") << "a\r\nb"
                                          << ""
                                          << "" << 0 << "\r\n"
                                          << "print \"a\";\r\nprint \"b\";";
        QTest::newRow("empty line kept") << "a\n\nb"
                                         << ""
                                         << "" << 0 << "\n"
                                         << "print \"a\";\n\nprint \"b\";";
        QTest::newRow("line break at the end kept") << "a\nb\n"
                                                    << ""
                                                    << "" << 2 << "\n"
                                                    << "echo \"a\";\necho \"b\";\n";
        // indent is what comes off the following lines, startIndent what is put before the new
        // statements after the first. With four blanks for both, the lines keep their place; with
        // an empty startIndent, as in the next row, the statement for c moves to the margin.
        QTest::newRow("indentation taken off and repeated")
            << "a\n    b\n    c"
            << "    "
            << "    " << 3 << "\n"
            << "echo 'a';\n    echo 'b';\n    echo 'c';";
        QTest::newRow("inner white space kept") << "a    b\n    c"
                                                << "    "
                                                << "" << 0 << "\n"
                                                << "print \"a    b\";\nprint \"c\";";
        // Backslashes are doubled, so PHP prints the two characters \n and does not read them as a
        // line break.
        QTest::newRow("quote and backslash escaped") << "say \"hi\" \\n"
                                                     << ""
                                                     << "" << 0 << "\n"
                                                     << "print \"say \\\"hi\\\" \\\\n\";";
        QTest::newRow("non-ASCII") << u8("Größe €") << ""
                                   << "" << 4 << "\n"
                                   << u8("\"Größe €\"");
        QTest::newRow("double quotes and LF") << "x"
                                              << ""
                                              << "" << 6 << "\n"
                                              << "\"x\\n\";";
        QTest::newRow("single quotes and CR") << "x"
                                              << ""
                                              << "" << 9 << "\n"
                                              << "'x\\r';";
        QTest::newRow("single quotes and tab") << "x"
                                               << ""
                                               << "" << 11 << "\n"
                                               << "'x\\t';";
        QTest::newRow("single quotes") << "x"
                                       << ""
                                       << "" << 5 << "\n"
                                       << "'x'";
        QTest::newRow("print single") << "x"
                                      << ""
                                      << "" << 1 << "\n"
                                      << "print 'x';";
        QTest::newRow("leading empty line adds no line") << "\nb"
                                                         << ""
                                                         << "" << 0 << "\n"
                                                         << "\nprint \"b\";";
        QTest::newRow("PHP code in a line stays whole") << "$a ?? $b?->c"
                                                        << ""
                                                        << "" << 5 << "\n"
                                                        << "'$a ?? $b?->c'";
    }
    void phpOutput()
    {
        QFETCH(QString, selection);
        QFETCH(QString, indent);
        QFETCH(QString, startIndent);
        QFETCH(int, form);
        QFETCH(QString, eol);
        QFETCH(QString, expected);
        const TPhpOutputForm &f = PhpOutputForms.at(form);
        QCOMPARE(ConvertLinesToPhpOutput(selection, indent, startIndent, f.Keyword, f.Quote,
                                         f.Suffix, f.Terminator, eol),
                 expected);
    }

    // Every form of every line parses, and running it outputs the line exactly (plus the
    // suffix's character in double quotes).
    void phpOutputRuns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("markup with double quotes") << "<div class=\"x\">Hello</div>";
        QTest::newRow("single quotes") << "it's 'quoted'";
        // The last backslash stands right before the closing quote and would escape it if it were
        // not doubled.
        QTest::newRow("backslashes") << "C:\\path\\ and \\n \\";
        // In a double-quoted PHP string a dollar sign can begin a variable, as in $name or ${x};
        // left unescaped, these would be replaced or fail to parse.
        QTest::newRow("what double quotes would read") << "{$} $a[ ${x} $name";
        QTest::newRow("non-ASCII") << u8("café ÆØÅ");
    }
    void phpOutputRuns()
    {
        QFETCH(QString, line);
        const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
        QVERIFY2(!php.isEmpty(), "php is not on the PATH");
        const QString separator = QStringLiteral("\n--8<--\n");
        QString program = QStringLiteral("<?php\n");
        QStringList expected;
        // Puts every form into one program with a separator after each, so a row starts php twice
        // in all and not anew for each form.
        for (const TPhpOutputForm &f : PhpOutputForms) {
            const QString statement =
                PhpOutputStatement(line, f.Keyword, f.Quote, f.Suffix, f.Terminator);
            // Forms without a keyword are bare expressions, so echo is put before them to make
            // their value visible, with a semicolon where the statement has none.
            if (QLatin1String(f.Keyword).isEmpty())
                program += QStringLiteral("echo ") + statement +
                           (statement.endsWith(QLatin1Char(';')) ? "" : ";");
            else
                program += statement;
            program += QStringLiteral("\necho \"\\n--8<--\\n\";\n");
            QString suffix = QLatin1String(f.Suffix);
            // Double quotes make PHP turn \n, \r and \t into the real characters, so the expected
            // text does the same; in single quotes the suffix is expected as written.
            if (QLatin1String(f.Quote) == QLatin1String("\""))
                suffix.replace(QLatin1String("\\n"), QLatin1String("\n"))
                    .replace(QLatin1String("\\r"), QLatin1String("\r"))
                    .replace(QLatin1String("\\t"), QLatin1String("\t"));
            expected << line + suffix;
        }
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("out.php")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(program.toUtf8());
        // Closing flushes the buffer; php could otherwise find the file empty or cut short.
        file.close();
        // The first round only parses the file (-l), so a syntax error shows by itself; the
        // second, without arguments, runs it.
        for (const QStringList &args : {QStringList{QStringLiteral("-l")}, QStringList{}}) {
            QProcess run;
            // Keeps Xdebug, where installed, from adding to the output that is compared.
            run.start(php, QStringList{QStringLiteral("-dxdebug.mode=off")} + args +
                               QStringList{file.fileName()});
            QVERIFY(run.waitForFinished(30000));
            const QString out = QString::fromUtf8(run.readAllStandardOutput());
            QVERIFY2(run.exitCode() == 0, qPrintable(out + program));
            // The program prints a separator after the last form too, so the split ends with an
            // empty piece, matched by the added QString().
            if (args.isEmpty())
                QCOMPARE(out.split(separator), expected << QString());
        }
    }

    void commentTexts()
    {
        // "//" and "#" on every line, empty ones included; a closing line break stays one.
        QCOMPARE(PrefixLines("a\r\n\r\nb", "//", "\r\n"), QString("//a\r\n//\r\n//b"));
        QCOMPARE(PrefixLines("a\nb\n", "#", "\n"), QString("#a\n#b\n"));
        QCOMPARE(PrefixLines(u8("é"), "//", "\n"), u8("//é"));
        // Documentation comments: empty lines stay empty, the indentation repeats.
        QCOMPARE(DocCommentBody("a\nb", "", "\r\n"), QString(" * a\r\n * b\r\n */"));
        QCOMPARE(DocCommentBody("a\n\nb", "  ", "\n"), QString("   * a\n\n   * b\n   */"));
        QCOMPARE(DocCommentBody("a\nb\n", "", "\n"), QString(" * a\n * b\n */\n"));
        // HTML comments on lines of their own.
        QCOMPARE(HtmlCommentLines("a\r\nb", "\r\n"), QString("<!--\r\na\r\nb\r\n-->"));
        QCOMPARE(HtmlCommentLines("a\n", "\n"), QString("<!--\na\n-->\n"));
        // Uncomment takes off a leading "//", else a leading "#", nothing else.
        QCOMPARE(UncommentText("// note"), QString(" note"));
        QCOMPARE(UncommentText("//// x"), QString("// x"));
        QCOMPARE(UncommentText("# x // y"), QString(" x // y"));
        QCOMPARE(UncommentText("/* a # b */"), QString("/* a # b */"));
    }

    void selectionLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("trailing");
        QTest::newRow("empty") << "" << QStringList{""} << false;
        QTest::newRow("mid-line end") << "a\r\nb" << QStringList{"a", "b"} << false;
        QTest::newRow("closing break") << "a\r\n" << QStringList{"a"} << true;
        // A lone break also gives one empty line; only the trailing flag tells it from empty text.
        QTest::newRow("only a break") << "\n" << QStringList{""} << true;
        // CR, LF and CRLF each count as one break. The last CRLF sets the flag, and the one before
        // it leaves the empty fourth line.
        QTest::newRow("mixed breaks") << "a\rb\nc\r\n\r\n"
                                      << QStringList{"a", "b", "c", ""} << true;
    }
    void selectionLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, trailing);
        // Starts as the opposite of the expected value, so the test fails if the function leaves
        // it unset.
        bool trailingBreak = !trailing;
        QCOMPARE(SelectionLines(text, &trailingBreak), lines);
        QCOMPARE(trailingBreak, trailing);
    }

    void timestamps()
    {
        const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
        // Built with the system locale, because the stamp's format follows it; a fixed string
        // would match only under some locales.
        const QString stamp = QLocale::system().toString(now.date(), QLocale::ShortFormat) + ' ' +
                              QLocale::system().toString(now.time(), QLocale::LongFormat);
        QCOMPARE(TimestampNow(now), stamp);
        const TTimestampTexts one = TimestampTexts(1, now);
        QCOMPARE(one.Opening, "// <!-- Tarvelo :: Timestamp [" + stamp + "] -->");
        QVERIFY(one.Closing.isEmpty());
        QCOMPARE(TimestampTexts(2, now).Opening, "<!-- Tarvelo :: Timestamp [" + stamp + "] -->");
        // Forms 3 and 4 put the stamp behind the comment, where 1 and 2 hold it inside, and form 4
        // has a closing text as well.
        QCOMPARE(TimestampTexts(3, now).Opening, "// <!-- Tarvelo :: Timestamp -->" + stamp);
        QCOMPARE(TimestampTexts(4, now).Opening, "<!-- Tarvelo :: Timestamp -->" + stamp);
        QCOMPARE(TimestampTexts(4, now).Closing, QString("<!-- /Timestamp -->"));
        // The number 5 names no form and gives an empty opening.
        QVERIFY(TimestampTexts(5, now).Opening.isEmpty());
    }

    // Bookmarks as "number:line:column" entries, caret line and column, line count -> the
    // numbers that Next and Previous go to.
    void bookmarks_data()
    {
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::newRow("none") << QStringList{} << 5 << 1 << 10 << -1 << -1;
        QTest::newRow("wraps from the caret line")
            << QStringList{"1:3:1", "2:9:2"} << 9 << 5 << 10 << 1 << 2;
        QTest::newRow("nearest both ways")
            << QStringList{"0:2:1", "1:4:1", "2:8:1"} << 5 << 1 << 10 << 2 << 1;
        QTest::newRow("same line, right and left")
            << QStringList{"3:5:2", "4:5:9"} << 5 << 5 << 10 << 4 << 3;
        QTest::newRow("last line before wrapping to the first")
            << QStringList{"0:1:1", "1:10:5"} << 5 << 1 << 10 << 1 << 0;
        QTest::newRow("equal distance: smaller column")
            << QStringList{"0:7:9", "1:7:3"} << 5 << 1 << 10 << 1 << 1;
        QTest::newRow("equal place: lower number")
            << QStringList{"6:7:3", "2:7:3"} << 5 << 1 << 10 << 2 << 2;
        // The caret's own place comes last: with nothing else set, the search comes round to the
        // bookmark the caret stands on.
        QTest::newRow("only one, at the caret") << QStringList{"5:4:2"} << 4 << 2 << 10 << 5 << 5;
    }
    void bookmarks()
    {
        QFETCH(QStringList, marks);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, lines);
        QFETCH(int, next);
        QFETCH(int, previous);
        TBookmarks bm;
        for (const QString &m : marks) {
            // The fields are number, line and column; the number is the index into bm, and the
            // entry's first member marks it as set.
            const QStringList f = m.split(':');
            bm[f[0].toInt()] = {true, f[1].toInt(), f[2].toInt()};
        }
        QCOMPARE(NextBookmark(bm, line, column, lines), next);
        QCOMPARE(PreviousBookmark(bm, line, column, lines), previous);
    }
};

QTEST_GUILESS_MAIN(TestTextCommands)
#include "test_textcommands.moc"

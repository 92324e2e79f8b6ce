// The PHP code beautifier: its layout rules on small inputs checked by hand, PHP's own tokenizer
// as the oracle over the fixtures, the caret and line breaks of an editor, progress events and
// hostile input.
#include "codeintel/beautifier/uWebCodeFormat.h"
#include "syntax/WebLineSource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "Name=value;..." onto the options; unknown names fail the test.
bool applyOptions(TCodeFormatOptions &o, const QString &spec)
{
    // Empty parts are skipped, so the empty spec that many rows carry sets nothing, returns true
    // and leaves the defaults in force.
    for (const QString &item : spec.split(u';', Qt::SkipEmptyParts)) {
        const QString name = item.section(u'=', 0, 0);
        // A value that is missing or not a number reads as 0, so a bare "Name" switches a Boolean
        // off. Negative values pass through, as "MaxEmpytLines=-1" needs.
        const int value = item.section(u'=', 1).toInt();
        bool known = false;
// Expands to one comparison for each entry of CODE_FORMAT_OPTIONS, so an option added to that list
// can be used in a spec without a change here. The name has to match the property's spelling
// exactly, case included.
#define APPLY_OPTION(prop, element, type, def)                                                     \
    if (name == QLatin1String(#prop)) {                                                            \
        o.Set##prop(type(value));                                                                  \
        known = true;                                                                              \
    }
        CODE_FORMAT_OPTIONS(APPLY_OPTION)
#undef APPLY_OPTION
        if (!known)
            return false;
    }
    return true;
}

// Splits the text into lines, runs the formatter over them and returns its output. Callers that
// only want the text of a second pass leave ok out. The formatter keeps its options between calls,
// so a test can pass the same object twice.
QString formatText(TWebCodeFormat &f, const QString &text, bool *ok = nullptr)
{
    bool success = false;
    QString out;
    f.FormatLines(TWebLineList::SplitLines(text), success, out);
    if (ok)
        *ok = success;
    return out;
}

// Gives the defaults with every Boolean inverted at once and all other options left as they are.
// Together with a run on the defaults, each Boolean is thus exercised in both states, though not
// in every combination.
TCodeFormatOptions flippedOptions()
{
    TCodeFormatOptions o;
// This is no template, so the compiler still checks the branch that if constexpr discards. The
// setter call has to compile for options of other types too, not only for the Booleans it runs
// for.
#define FLIP_OPTION(prop, element, type, def)                                                      \
    if constexpr (std::is_same_v<type, bool>)                                                      \
        o.Set##prop(!bool(def));
    CODE_FORMAT_OPTIONS(FLIP_OPTION)
#undef FLIP_OPTION
    return o;
}

// An editor held in memory.
class TMemoryEditor : public ICodeFormatEditor
{
public:
    // Held as one string with Break between the lines. Nothing is converted on the way in, so a
    // test sees exactly the line breaks that the formatter wrote.
    QString Text;
    QString Break = QStringLiteral("\n");
    // All three count from 1, so a test takes 1 off before it indexes a list or a string with
    // them.
    int Line = 1, Char = 1, Top = 1;
    // Tells a run that wrote nothing from one that wrote back the same text.
    int Replacements = 0;

    // Empty parts are kept: a text that ends in a break yields a last, empty line, and an empty
    // text yields one empty line.
    QStringList Lines() const override { return Text.split(Break); }
    QString LineBreak() const override { return Break; }
    int CaretLine() const override { return Line; }
    int CaretChar() const override { return Char; }
    int TopLine() const override { return Top; }
    void ReplaceText(const QString &text, bool) override
    {
        Text = text;
        ++Replacements;
    }
    // Stores the position unclamped, so a caret outside the text would show up in a comparison.
    void SetCaret(int line, int ch) override
    {
        Line = line;
        Char = ch;
    }
    void SetTopLine(int line) override { Top = line; }
};

} // namespace

// Qt Test calls a slot's "_data" partner first and then runs the slot once for each row, with
// QFETCH reading the columns by name. Most slots build their own formatter and share no state. The
// recurring check is the fixed point: formatting the output again must give the same output. Exact
// text is compared for the defaults and for chosen options, while PHP itself judges the runs with
// flipped options.
class TestCodeFormat : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a spec for applyOptions, an input and the exact output. The expected text is
    // also fed back in as input, so it has to be a layout that the formatter leaves alone.
    void layout_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one-line block") << ""
                                        << "<?php echo 1; ?>"
                                        << "<?php echo 1; ?>";
        QTest::newRow("if/else braces")
            << ""
            << "<?php\nif($a){echo 1;}else{echo 2;}\n"
            << "<?php\nif ($a)\n{\n    echo 1;\n} else\n{\n    echo 2;\n}\n";
        // The option moves the brace of the if only. The braces of the class and of the function
        // stay on lines of their own.
        QTest::newRow("braces on the header line")
            << "AddNewLineBeforeBrace=0"
            << "<?php\nclass A{function f(){if($a){g();}}}\n"
            << "<?php\nclass A\n{\n    function f()\n    {\n        if ($a) {\n"
               "            g();\n        }\n    }\n}\n";
        // "else if" is laid out as an else whose body is another if, so the second echo sits two
        // levels deep. The while back at column 0 shows that both levels end with that single
        // statement.
        QTest::newRow("single statements")
            << ""
            << "<?php\nif ($a) echo 1;\nelse if ($b) echo 2;\nwhile ($c) $c--;\n"
            << "<?php\nif ($a)\n    echo 1;\nelse\n    if ($b)\n        echo 2;\n"
               "while ($c)\n    $c--;\n";
        // Only the bodies stay on their header's line. The if after the else still moves to a line
        // of its own.
        QTest::newRow("single statements kept")
            << "KeepSingleIfInstrInSingleLine=1"
            << "<?php\nif ($a) echo 1;\nelse if ($b) echo 2;\nwhile ($c) $c--;\n"
            << "<?php\nif ($a) echo 1;\nelse\n    if ($b) echo 2;\nwhile ($c) $c--;\n";
        // The semicolon straight after the header is the whole body, so the next statement must
        // not be indented as if it belonged to the declare.
        QTest::newRow("empty statement body") << ""
                                              << "<?php\ndeclare(ticks=1);\n$a = 1;\n"
                                              << "<?php\ndeclare (ticks = 1);\n$a = 1;\n";
        QTest::newRow("parentheses tight") << ""
                                           << "<?php\nf( );\ng( $a,$b );\n"
                                           << "<?php\nf();\ng($a, $b);\n";
        // The blanks go inside the parentheses of g only: the empty pair of f and the nested h($b)
        // stay tight.
        QTest::newRow("parentheses spaced")
            << "SpaceAfterOpenParentheses=1;SpaceBeforeCloseParentheses=1"
            << "<?php\nf();\ng($a, h($b));\n"
            << "<?php\nf();\ng( $a, h($b) );\n";
        // A minus after "=" or "(" is a sign and stays tight against its operand. Between two
        // operands it gets a blank on both sides, and after return it is followed by a blank too.
        QTest::newRow("minus") << ""
                               << "<?php\n$a = -1;\n$b = f(-2);\nreturn -$c;\n$d=$e-1;\n"
                               << "<?php\n$a = -1;\n$b = f(-2);\nreturn - $c;\n$d = $e - 1;\n";
        // The braces of "->{$d}" and "${$h}" belong to an expression. Taken for blocks, they would
        // be spread over several lines.
        QTest::newRow("array and inline braces")
            << ""
            << "<?php\n$a = array (1);\n$b = $c->{$d};\n$g = ${$h};\n"
            << "<?php\n$a = array(1);\n$b = $c->{$d};\n$g = ${$h};\n";
        // A line comment stays behind its statement, while a block comment in the same place moves
        // to the next line.
        QTest::newRow("comments after statements")
            << ""
            << "<?php\n$a = 1; // one\n$b = 2; /* two */\n$c = 3;\n"
            << "<?php\n$a = 1; // one\n$b = 2;\n/* two */\n$c = 3;\n";
        // Every line after the first gets its star one column to the right of the slash. The line
        // "@return int" had no star and is given one.
        QTest::newRow("doc comment stars")
            << ""
            << "<?php\nfunction f() {\n/**\n       * Doc\n  @return int\n       */\nreturn 1;\n}\n"
            << "<?php\nfunction f()\n{\n    /**\n     * Doc\n     * @return int\n     */\n"
               "    return 1;\n}\n";
        // The text and the end marker keep their columns although the block around them is
        // indented, because blanks added there would become part of the string.
        QTest::newRow("heredoc at column 0")
            << ""
            << "<?php\nif ($a) {\n$s = <<<EOT\n  keep\nEOT;\n}\n"
            << "<?php\nif ($a)\n{\n    $s = <<<EOT\n  keep\nEOT;\n}\n";
        QTest::newRow("switch levels")
            << ""
            << "<?php\nswitch ($a) {\ncase 1:\necho 1;\nbreak;\ndefault:\necho 2;\n}\n"
            << "<?php\nswitch ($a)\n{\n    case 1:\n        echo 1;\n        break;\n"
               "    default:\n        echo 2;\n}\n";
        // Without braces the colon opens the level. Both elseif and else step back to the column
        // of the if, and endif closes the level, so the last echo is at column 0.
        QTest::newRow("alternative syntax")
            << ""
            << "<?php\nif ($a):\necho 1;\nelseif ($b):\necho 2;\nelse:\necho 3;\nendif;\necho 4;\n"
            << "<?php\nif ($a):\n    echo 1;\nelseif ($b):\n    echo 2;\nelse:\n    echo 3;\n"
               "endif;\necho 4;\n";
        // Six line breaks in a row are five blank lines. Three breaks are left, which makes two
        // blank lines.
        QTest::newRow("blank lines cut to 2") << ""
                                              << "<?php\n$a = 1;\n\n\n\n\n\n$b = 2;\n"
                                              << "<?php\n$a = 1;\n\n\n$b = 2;\n";
        // With -1 there is no limit, and the five blank lines stay.
        QTest::newRow("blank lines kept") << "MaxEmpytLines=-1"
                                          << "<?php\n$a = 1;\n\n\n\n\n\n$b = 2;\n"
                                          << "<?php\n$a = 1;\n\n\n\n\n\n$b = 2;\n";
        // With nothing outside PHP, a block left open at the end still counts as success and the
        // text is laid out. The same fault after HTML fails, see untouched_data.
        QTest::newRow("unclosed single block") << ""
                                               << "<?php\nif ($a) {\necho 1;\n"
                                               << "<?php\nif ($a)\n{\n    echo 1;\n";
        // The line is not cut at column 80 sharp. It runs on to the operator after the last call
        // that crosses the limit, which makes it 92 characters wide, and the rest follows one
        // level deeper, at column 8.
        QTest::newRow("word wrap 20/80")
            << ""
            << "<?php\nif ($a) {\n$x = foo(aaaaaaaaaa, bbbbbbbbbb) + barbarbarbar(cccccccccc) + "
               "bazbazbazbaz(dddddddddd) . quxqux;\n}\n"
            << "<?php\nif ($a)\n{\n    $x = foo(aaaaaaaaaa, bbbbbbbbbb) + barbarbarbar(cccccccccc) "
               "+ "
               "bazbazbazbaz(dddddddddd) .\n        quxqux;\n}\n";
        // The backslash in "?\?=" keeps C++ from seeing a trigraph. In "1 . 2" the blanks stay
        // although SpaceAroundPeriod is off, since "1.2" would be a single number.
        QTest::newRow("operators in parts")
            << "SpaceAroundQuestionMark=0;SpaceAroundPeriod=0"
            << "<?php\n$a = $b ?? $c; $d ?\?= 1; $e = 2 ** 3; $f **= 2; f(...$g);\n"
               "$h = $i <=> $j; $k = $l?->m; $n = new \\A\\B(); $o = 1 . 2;\n"
            << "<?php\n$a = $b??$c;\n$d?\?= 1;\n$e = 2 ** 3;\n$f **= 2;\nf(...$g);\n"
               "$h = $i <=> $j;\n$k = $l?->m;\n$n = new \\A\\B();\n$o = 1 . 2;\n";
        // The tightened "f()" shows that the second block was formatted, while the text around
        // both blocks and the one-line echo stay as they were.
        QTest::newRow("html kept") << ""
                                   << "<p>\n  <?php echo 1 ?>\n</p>\n<?php\nf( );\n?>\n<b>\n"
                                   << "<p>\n  <?php echo 1 ?>\n</p>\n<?php\nf();\n?>\n<b>\n";
    }
    // A closure's body is a block wherever the closure stands: a statement a line, its closing
    // brace on a line of its own followed by the rest of the expression; the header's blanks
    // stay ("use" is a keyword to PHP), and a closure in a header leaves that header's body be.
    void closureLayout_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The closure's braces line up with the statement that holds the closure, not with the
        // parenthesis it stands in.
        QTest::newRow("in arguments and assigned")
            << ""
            << "<?php\n$r = array_map(function ($i) { return $i * 2; }, [1, 2]);\n"
               "$f = function () use ($a) { $a++; return $a; };\n"
            << "<?php\n$r = array_map(function ($i)\n{\n    return $i * 2;\n}, [1, 2]);\n"
               "$f = function () use ($a)\n{\n    $a++;\n    return $a;\n};\n";
        // Each nested body is indented from the line its closure begins on: the inner return has 4
        // columns and the innermost has 8. Both options are off here, which puts a closure's brace
        // on its header line.
        QTest::newRow("static, typed, nested, arrow")
            << "AddNewLineBeforeBrace=0;OneTrueBrace=0"
            << "<?php\nusort($l, static function ($a, $b): int { return $a <=> $b; });\n"
               "$k = fn ($x) => array_map(function ($y) { return function () use ($y) "
               "{ return $y; }; }, $x);\n"
            << "<?php\nusort($l, static function ($a, $b) : int {\n    return $a <=> $b;\n});\n"
               "$k = fn($x) => array_map(function ($y) {\n    return function () use ($y) {\n"
               "        return $y;\n    };\n}, $x);\n";
        // The echo after the header is still the single statement of the if, although the closure
        // inside that header had braces and statements of its own. The last echo at column 0 shows
        // that the level was given back.
        QTest::newRow("in an if header, with a switch")
            << "AddNewLineBeforeBrace=0;OneTrueBrace=0"
            << "<?php\nif (f(function ($k) { switch ($k) { case 1: return 2; } })) echo 1;\n"
               "echo 3;\n"
            << "<?php\nif (f(function ($k) {\n    switch ($k) {\n        case 1:\n"
               "            return 2;\n    }\n}))\n    echo 1;\necho 3;\n";
        // Semicolons between the parentheses of a for end no statement, not even within a closure
        // that is itself an argument. With OneTrueBrace left at its default, the closure's brace
        // goes to its own line while those of the two for loops do not.
        QTest::newRow("for headers keep their semicolons")
            << "AddNewLineBeforeBrace=0"
            << "<?php\nfor ($i = 0; $i < 2; $i++) { f(function () { for (;;) { break; } }); }\n"
            << "<?php\nfor ($i = 0; $i < 2; $i++) {\n    f(function ()\n    {\n"
               "        for (;; ) {\n            break;\n        }\n    });\n}\n";
    }
    // QFETCH reads the row of the test that is running, so the body of layout works on the rows of
    // closureLayout_data. The column names therefore have to be the same in both.
    void closureLayout() { layout(); }

    // The closures fixture with the defaults and with every Boolean flipped: no statement shares
    // a line with a closing brace, no line begins with what follows one, "use" keeps its blanks
    // and a second pass changes nothing (PHP's tokens and parse: phpOracle).
    void closureFixture()
    {
        QFile in(QStringLiteral(TARVELO_TEST_DATA "/codeformat/closures.php"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString input = QString::fromUtf8(in.readAll());
        for (int flip = 0; flip < 2; ++flip) {
            TWebCodeFormat f;
            if (flip)
                f.Options() = flippedOptions();
            bool ok = false;
            const QString out = formatText(f, input, &ok);
            QVERIFY(ok);
            QCOMPARE(formatText(f, out), out);
            // Finds a statement followed by a closing brace, with or without blanks between them,
            // such as "return 1; }".
            static const QRegularExpression statementThenBrace(QStringLiteral(";\\s*\\}"));
            // A line that opens with a comma or a closing parenthesis means that the rest of the
            // expression was parted from the closure's brace.
            static const QRegularExpression restAlone(QStringLiteral("^\\s*[,)]"));
            for (const QString &line : out.split(u'\n')) {
                QVERIFY2(!line.contains(statementThenBrace), qPrintable(line));
                QVERIFY2(!line.contains(restAlone), qPrintable(line));
            }
            QVERIFY(out.contains(QStringLiteral(") use (")));
            QVERIFY(!out.contains(QStringLiteral(")use")));
            // The same spot in both layouts. With the flipped options the blanks after commas go,
            // while blanks before ")" and ";" appear, which also proves that the flip took effect.
            QVERIFY(
                out.contains(flip ? QStringLiteral("},[1,2] ) ;") : QStringLiteral("}, [1, 2]);")));
        }
    }

    // Checks one row in four steps: the spec names known options, the run succeeds, the output
    // matches exactly, and a second pass over that output changes nothing. Both passes use one
    // formatter, so state left over from the first would show in the second.
    void layout()
    {
        QFETCH(QString, options);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        TWebCodeFormat f;
        QVERIFY(applyOptions(f.Options(), options));
        bool ok = false;
        const QString out = formatText(f, input, &ok);
        QVERIFY(ok);
        QCOMPARE(out, expected);
        QCOMPARE(formatText(f, out), out);
    }

    // A failed run (an unclosed block after text outside PHP) leaves the text as it was; so
    // does a file without PHP.
    void untouched_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("unclosed after html") << "<p>x</p>\r\n<?php\r\nif ($a) {\r\necho 1;\r\n"
                                             << false;
        QTest::newRow("no php") << "<html>\r\n <body a='x'>\r\n</html>" << true;
        // The explicit length carries the string past its embedded NUL, where a plain C string
        // would end.
        QTest::newRow("binary") << QString::fromLatin1("\x01\x02\xff<b>\x00\x7f</b>\r\n", 15)
                                << true;
    }
    void untouched()
    {
        QFETCH(QString, input);
        QFETCH(bool, succeeds);
        TWebCodeFormat f;
        // The rows end their lines with CRLF and the comparison is exact, so the formatter has to
        // join the lines with the same break.
        f.SetLineBreak(QStringLiteral("\r\n"));
        // Starts as the opposite of the expected value, so a result that was never written cannot
        // pass.
        bool ok = !succeeds;
        QCOMPARE(formatText(f, input, &ok), input);
        QCOMPARE(ok, succeeds);
    }

    // PHP's tokens of every fixture survive formatting with the defaults and with every Boolean
    // flipped, the output parses, and formatting it again changes nothing.
    void phpOracle()
    {
        // Looked up on the PATH. On a machine without PHP the whole test is skipped, since its
        // outputs are only worth writing when they can be compared.
        const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
        if (php.isEmpty())
            QSKIP("php is not installed");
        // Deleted with its contents when the function returns, which is after PHP has finished
        // reading.
        QTemporaryDir dir;
        QFile list(dir.filePath(QStringLiteral("list.txt")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        const QDir fixtures(QStringLiteral(TARVELO_TEST_DATA "/codeformat"));
        const QStringList names = fixtures.entryList({QStringLiteral("*.php")}, QDir::Files);
        // Guards against a wrong path: with no fixtures found, the loops below would pass without
        // testing anything.
        QVERIFY(names.size() >= 3);
        // One label for each line of the list, added in the same order, since the answers are
        // matched to their cases by index.
        QStringList cases;
        for (int flip = 0; flip < 2; ++flip) {
            TWebCodeFormat f;
            if (flip)
                f.Options() = flippedOptions();
            for (const QString &name : names) {
                QFile in(fixtures.filePath(name));
                QVERIFY(in.open(QIODevice::ReadOnly));
                bool ok = false;
                const QString out = formatText(f, QString::fromUtf8(in.readAll()), &ok);
                QVERIFY2(ok, qPrintable(name));
                // QVERIFY2 is used in place of QCOMPARE so that a failure names the fixture.
                QVERIFY2(formatText(f, out) == out, qPrintable(name));
                // The pass number goes in front, as in "0-closures.php" and "1-closures.php", so
                // that the second pass does not overwrite the files of the first.
                const QString outName = dir.filePath(QStringLiteral("%1-%2").arg(flip).arg(name));
                // Declared inside the loop, so it is closed and flushed at the end of each round,
                // before PHP starts.
                QFile o(outName);
                QVERIFY(o.open(QIODevice::WriteOnly));
                o.write(out.toUtf8());
                // One case a line, with tabs between the source path, the output path and the
                // token changes. The last field depends on the options, so it differs from pass to
                // pass as they do.
                list.write((in.fileName() + u'\t' + outName + u'\t' +
                            CodeFormatTokenChanges(f.Options()) + u'\n')
                               .toUtf8());
                cases << QStringLiteral("%1 (%2)").arg(name, flip ? "flipped" : "defaults");
            }
        }
        // Flushes the list. Lines still in the buffer would be missing when the script reads the
        // file.
        list.close();
        QProcess p;
        p.start(php, {"-dxdebug.mode=off", QStringLiteral(BEAUTIFY_CHECK_SCRIPT), list.fileName()});
        QVERIFY(p.waitForFinished(60000));
        const QList<QByteArray> answers = p.readAllStandardOutput().split('\n');
        // The script answers one line per case, "ok" or a message. Past the end, value() gives an
        // empty array, so a script that stopped early fails the first case without an answer
        // instead of reading out of range.
        for (int i = 0; i < cases.size(); ++i)
            QVERIFY2(answers.value(i) == "ok",
                     qPrintable(cases[i] + ": " + QString::fromUtf8(answers.value(i))));
    }

    // Formatting changes layout only. Where PHP reads a keyword's spelling as a name (a member,
    // a constant, an enum case, a named argument, a namespace segment) it keeps its case; text
    // PHP does not run (with its default settings, "<?xml" and "<?" open nothing) and every
    // character of a comment stay; a second pass changes nothing, with the defaults and with every
    // Boolean flipped. Where php is installed, it checks that it reads the same tokens.
    void keepsCode_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // with the defaults
        // For input that already has the default layout. The text is expected back unchanged from
        // the defaults only; the flipped options may lay it out differently.
        const auto same = [](const char *name, const QString &text) {
            QTest::newRow(name) << text << text;
        };
        same("namespace segments", "<?php\nnamespace X\\Exception;\nuse App\\Exception\\NotFound;\n"
                                   "throw new Exception\\NotFound();\n");
        // A constant's name can follow a type or a comma as well as the const itself: LIST and
        // DEFAULT stay in capitals in both places.
        same("constant names", "<?php\nclass A\n{\n    const FUNCTION = 1;\n"
                               "    const string LIST = 'a', DEFAULT = 'b';\n}\n");
        same("enum case name", "<?php\nenum E\n{\n    case DEFAULT;\n    case Exception;\n}\n");
        same("named arguments", "<?php\nf(ARRAY: 1, default: 2, name: 3);\n");
        // In the method declaration an ampersand stands between "function" and the name, and
        // FOREACH still has to be read as a name.
        same("member names", "<?php\n$a->LIST();\n$b = A::DEFAULT;\nclass A\n{\n"
                             "    public function &FOREACH()\n    {\n    }\n}\n");
        same("xml declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n"
                                "<?php echo $a; ?>\n</list>\n");
        same("short open tag", "<p><? echo  $a ?></p>\n<?php\necho $b;\n?>\n");
        same("comments keep control characters", "<?php\n// end\x1A\n/* one\x1A */\n$a = 1;\n");
        // The statement has to stay on the next line: joined to the comment's line, it would
        // become part of the comment.
        same("line comment before an unbraced statement",
             "<?php\nif ($a == null) // build once\n    $b = 1;\n");
        same("line comment before a brace", "<?php\nif ($a) // why\n{\n    $b = 1;\n}\n");
        // IF, ECHO, NULL and TRUE change to lower case. LIST after "::" and the argument name
        // Exception are names and keep theirs, as does $A, because PHP's variables are
        // case-sensitive.
        QTest::newRow("keywords and constants lower-cased")
            << "<?php\nIF ($A) ECHO NULL;\nELSE Foo::LIST(TRUE, Exception: FALSE);\n"
            << "<?php\nif ($A)\n    echo null;\nelse\n    Foo::LIST(true, Exception: false);\n";
        // PHP 8 code laid out as its PHP 5 neighbours are.
        QTest::newRow("typed properties and parameters")
            << "<?php\nclass A {\npublic int $x;\nprivate ?string $s = null;\n"
               "function f(Foo $a, ?int $b, array $c) {}\n}\n"
            << "<?php\nclass A\n{\n    public int $x;\n    private ?string $s = null;\n"
               "    function f(Foo $a, ?int $b, array $c)\n    {\n    }\n}\n";
        // In an enum a case is a member, so what follows it stays on the same level. In a switch
        // the statements after a case go one level deeper. The row has both, one after the other,
        // to show that the first does not affect the second.
        QTest::newRow("enum cases as members")
            << "<?php\nenum Suit {\ncase Hearts;\ncase Spades;\nconst Wild = self::Spades;\n}\n"
               "switch ($a) {\ncase 1:\nbreak;\n}\n"
            << "<?php\nenum Suit\n{\n    case Hearts;\n    case Spades;\n"
               "    const Wild = self::Spades;\n}\nswitch ($a)\n{\n    case 1:\n        "
               "break;\n}\n";
        // Only the comma between two arms breaks the line. Those in the condition list "1, 2" and
        // inside the call f([1, 2], $b) do not, and the trailing comma adds no empty arm.
        QTest::newRow("match arms one a line")
            << "<?php\n$v = match($a) { 1, 2 => 'low', default => f([1, 2], $b) };\n"
               "echo match(true) {$c => 1,\n};\n"
            << "<?php\n$v = match ($a) {\n    1, 2 => 'low',\n    default => f([1, 2], $b)\n};\n"
               "echo match (true) {\n    $c => 1,\n};\n";
        // The question mark of "?->" is tight on both sides and that of a ternary is not, so the
        // two have to be told apart.
        QTest::newRow("static and nullsafe operators")
            << "<?php\n$a = static :: X;\n$b = $p ?-> m() ?-> n;\n$c = $d ? $e : $f;\n"
            << "<?php\n$a = static::X;\n$b = $p?->m()?->n;\n$c = $d ? $e : $f;\n";
        // What the options remove or lay out differently must still give a fixed point: a comment
        // removed after an opening tag, blank lines before a bare block, a nullable type at the
        // wrap column.
        same("doc comment on the opening tag's line", "<?php /** doc */\n\nnamespace a;\n");
        same("line comment on the opening tag's line", "<?php // c\n$x = 1;\n");
        // The one-line comment stays on the line of its tag. After the block comment the code
        // moves to a new line, and the comment's second line loses its leading blank.
        QTest::newRow("comments on opening tags' lines")
            << "<?php # c\n\n$x = 1; ?>\n<?php /* a\n b */ $y = 2;\n"
            << "<?php # c\n\n$x = 1; ?>\n<?php /* a\nb */\n$y = 2;\n";
        // The block has no header of its own. It has to stay on the level of the statements around
        // it, with the blank line and the comment still in front.
        QTest::newRow("bare block after a comment")
            << "<?php\nfunction f($a) {\n    foreach ($a as $i) {\n        $x = 1;\n\n"
               "        // c\n        {\n            $y = 2;\n        }\n    }\n}\n"
            << "<?php\nfunction f($a)\n{\n    foreach ($a as $i)\n    {\n        $x = 1;\n\n"
               "        // c\n        {\n            $y = 2;\n        }\n    }\n}\n";
        // After readonly or static a question mark starts a nullable type. Taken for a ternary, it
        // would be given a blank before the type's name.
        QTest::newRow("modifiers before nullable types")
            << "<?php\nclass P {\npublic function __construct(public readonly ?int $x = null, "
               "readonly ?string $y = null) {}\npublic readonly ?int $z;\nstatic ?self $i;\n}\n"
            << "<?php\nclass P\n{\n    public function __construct(public readonly ?int $x = null, "
               "readonly ?string $y = null)\n    {\n    }\n    public readonly ?int $z;\n"
               "    static ?self $i;\n}\n";
        // The three dots stay tight against what they spread. In "$h . .5" the first dot joins
        // strings and the second belongs to the number.
        QTest::newRow("spread and variadics")
            << "<?php\nf(... $a);\nfunction g(int ...$b) {}\n$c = [...$d, ...$e];\n"
               "$f = strlen(...);\n$g = $h . .5;\n"
            << "<?php\nf(...$a);\nfunction g(int ...$b)\n{\n}\n$c = [...$d, ...$e];\n"
               "$f = strlen(...);\n$g = $h . .5;\n";
        // The "#[" opens an attribute, though a plain "#" starts a line comment.
        same("attributes, union types, arrow functions",
             "<?php\n#[Pure, Attr(1)]\nfunction h(int | string | null $a = new Foo(b: 1)) : ?Foo\n"
             "{\n}\n$a = static fn(?int $v) : ?int => $v ?? 0;\n$b ?\?= $c?->d;\n");
        // Input cut inside a token.
        same("cut name", "<?php\nnamespace X\\Excep");
        same("cut member", "<?php\n$a->LIS");
        same("cut comment", "<?php\n/* one\x1A");
        same("cut open tag", "<p><?ph");
        same("cut declaration", "<?xm");
        same("cut string", "<?php\n$s = \"abc");
        same("cut string over lines", "<?php\n$s = 'a\n  b");
        same("cut heredoc", "<?php\n$s = <<<EOT\nabc");
    }
    void keepsCode()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QStringList list;
        for (int flip = 0; flip < 2; ++flip) {
            TWebCodeFormat f;
            if (flip)
                f.Options() = flippedOptions();
            bool ok = false;
            const QString out = formatText(f, input, &ok);
            QVERIFY(ok);
            // Only the default layout has an expected text. The flipped one is judged by the fixed
            // point below and by PHP's tokens.
            if (!flip)
                QCOMPARE(out, expected);
            QCOMPARE(formatText(f, out), out);
            // The script compares files, so the input is saved next to the output, as "0-in.php"
            // and "0-out.php" in the first pass.
            const std::pair<QString, QString> files[] = {{"in.php", input}, {"out.php", out}};
            for (const auto &[name, text] : files) {
                QFile file(dir.filePath(QStringLiteral("%1-%2").arg(flip).arg(name)));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(text.toUtf8());
            }
            list << dir.filePath(QStringLiteral("%1-in.php").arg(flip)) + u'\t' +
                        dir.filePath(QStringLiteral("%1-out.php").arg(flip)) + u'\t' +
                        CodeFormatTokenChanges(f.Options());
        }
        // Looked up only after both passes, so without PHP every row has still been checked for
        // layout and fixed point, and just the token comparison is left out.
        const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
        if (php.isEmpty())
            QSKIP("php is not installed: its tokens were not compared");
        QFile listFile(dir.filePath(QStringLiteral("list.txt")));
        QVERIFY(listFile.open(QIODevice::WriteOnly));
        listFile.write((list.join(u'\n') + u'\n').toUtf8());
        listFile.close();
        QProcess p;
        p.start(php,
                {"-dxdebug.mode=off", QStringLiteral(BEAUTIFY_CHECK_SCRIPT), listFile.fileName()});
        QVERIFY(p.waitForFinished(60000));
        const QList<QByteArray> answers = p.readAllStandardOutput().split('\n');
        QVERIFY2(answers.value(0) == "ok", ("defaults: " + answers.value(0)).constData());
        QVERIFY2(answers.value(1) == "ok",
                 ("every Boolean flipped: " + answers.value(1)).constData());
    }

    void editorCaretAndLineBreaks_data()
    {
        QTest::addColumn<QString>("lineBreak");
        QTest::newRow("LF") << "\n";
        QTest::newRow("CRLF") << "\r\n";
        QTest::newRow("CR") << "\r";
    }
    void editorCaretAndLineBreaks()
    {
        QFETCH(QString, lineBreak);
        TMemoryEditor e;
        e.Break = lineBreak;
        e.Text =
            QStringList{"<?php", "", "", "", "if($a){", "$value=compute($a);", "}"}.join(lineBreak);
        // The caret inside "compute", three lines below the top line.
        e.Line = 6;
        // Character 12 is the "u" of "compute", whose first letter is at character 8.
        e.Char = 12;
        e.Top = 3;
        TWebCodeFormat f;
        QVERIFY(f.FormatEditor(e, e, true));
        QCOMPARE(e.Replacements, 1);
        // The last, empty entry stands for a line break at the end of the text, which the input
        // did not have.
        const QStringList expected = {
            "<?php", "", "", "", "if ($a)", "{", "    $value = compute($a);", "}", ""};
        QCOMPARE(e.Text, expected.join(lineBreak));
        QCOMPARE(e.Line, 7);
        // The caret lands on the first letter of the word it was in: 4 columns of indentation and
        // the 9 characters of "$value = " put the "c" at character 14.
        QCOMPARE(e.Char, 14);
        QCOMPARE(expected[e.Line - 1].mid(e.Char - 1, 7), QString("compute"));
        // The distance from the top line stays at 3, as it was with 6 and 3, so the text does not
        // jump on the screen.
        QCOMPARE(e.Line - e.Top, 3);

        // A run that fails touches nothing.
        e.Text = QStringList{"<b>", "<?php", "{"}.join(lineBreak);
        // The counter still holds the replacement of the first run.
        e.Replacements = 0;
        QVERIFY(!f.FormatEditor(e, e, true));
        QCOMPARE(e.Replacements, 0);
    }

    void progress()
    {
        QList<TCodeFormatCallbackType> events;
        QList<int> positions;
        quint64 now = 0, step = 0;
        // The injected clock moves on by step at every reading. Progress then depends on how often
        // the formatter asks for the time, not on how fast the machine is, and with a step of 0 no
        // time passes.
        TWebCodeFormat f([&now, &step] { return now += step; });
        // The lambda writes to locals by reference; they are declared before the formatter and so
        // outlive it. A QVERIFY that fails in here leaves only the lambda, but the test is still
        // marked as failed.
        QObject::connect(&f, &TWebCodeFormat::OnProgress,
                         [&](TCodeFormatCallbackType type, int position, int max) {
                             events << type;
                             positions << position;
                             QVERIFY(position <= max);
                         });
        // The loop adds fifty statements such as "$a3 = 3;", since arg() fills both places with
        // the number. That is work enough for many readings of the clock.
        QStringList lines{"<?php"};
        for (int i = 0; i < 50; ++i)
            lines << QStringLiteral("$a%1 = %1;").arg(i);
        bool ok = false;
        QString out;
        // Shorter than one interval: nothing at all.
        f.FormatLines(lines, ok, out);
        QVERIFY(ok);
        QVERIFY(events.isEmpty());
        // Each step of the clock a fifth of an interval: a show, progress, one hide at the end.
        step = 100;
        f.FormatLines(lines, ok, out);
        // More than three events mean that at least two came between the one show and the one
        // hide.
        QVERIFY(events.size() > 3);
        QCOMPARE(events.count(cfctShow), 1);
        QCOMPARE(events.first(), cfctShow);
        QCOMPARE(events.count(cfctHide), 1);
        QCOMPARE(events.last(), cfctHide);
        // Positions may repeat but never go back, and this covers those sent with the show and the
        // hide as well.
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
    }

    // Hostile input finishes in time proportional to its size and never crashes.
    void hostileInput_data()
    {
        QTest::addColumn<QString>("input");
        // If each brace stood on its own line with four columns a level, the indentation would
        // come to about 400 million characters. The limit checked in hostileInput is 10,004,000
        // for this input, so the indentation has to stop growing at some depth.
        QTest::newRow("nested braces") << "<?php\n" + QString(10000, u'{') + QString(10000, u'}');
        // None of the closing braces has a block to close, nor has the endif, so the level must
        // not sink below zero.
        QTest::newRow("too many closing") << "<?php\n" + QString(10000, u'}') + "echo 1;\nendif;";
        QTest::newRow("unterminated string") << QStringLiteral("<?php\n$a = 'abc\n\ndef");
        QTest::newRow("unterminated comment") << QStringLiteral("<?php\n/* abc\n\n");
        QTest::newRow("unterminated heredoc") << QStringLiteral("<?php\n$a = <<<EOT\nabc\n");
        // In a quoted string "?>" is plain text, but in a line comment it ends the PHP block. To
        // PHP the second line is therefore text outside PHP, up to the next opening tag.
        QTest::newRow("close tag in strings")
            << QStringLiteral("<?php $a = '?>'; // ?>\n/* ?> */ $b = \"?>\"; ?>\n<?php echo 1;");
        QString binary = QStringLiteral("<?php ");
        // 7919 and 767 (0x2FF) have no common factor, so the values run through every code unit
        // from 0 to 766 before they repeat, about 26 times in all. There is no random source, so a
        // failure can be reproduced.
        for (int i = 0; i < 20000; ++i)
            binary += QChar(ushort((i * 7919) % 0x2FF));
        QTest::newRow("binary bytes") << binary;
        // 27 characters repeated 200,000 times give 5.4 million on one line. A step whose cost
        // grows with the square of the line's length would show here.
        QTest::newRow("5 MB line")
            << "<?php " + QStringLiteral("$a=f(1,'x')+2;if($b){$c++;}").repeated(200000);
    }
    void hostileInput()
    {
        // Whether the run succeeds is not checked, because broken input may fail. What counts is
        // that it returns, gives some text and keeps that text within bounds.
        QFETCH(QString, input);
        TWebCodeFormat f;
        bool ok = false;
        QString out;
        f.FormatLines(TWebLineList::SplitLines(input), ok, out);
        QVERIFY(!out.isEmpty());
        // The 1000 leaves room for very short inputs, where a few added line breaks and blanks
        // weigh heavily.
        QVERIFY2(out.size() < input.size() * 500 + 1000, "the output grows out of proportion");
    }
};

// The include that follows is needed because the Q_OBJECT class is defined in a source file: its
// generated meta-object code has to be compiled in here.
QTEST_MAIN(TestCodeFormat)
#include "test_codeformat.moc"

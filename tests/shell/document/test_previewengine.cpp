// The engine side of previews, the PHP manual, printing and export: exporters and their escaping,
// the local web server mapping, manual page names, the CHM reader, and runs of the real PHP
// interpreter (output, messages, time-out, stop, output limit, missing interpreter).
#include "shell/document/uCodePages.h"
#include "shell/uChmFile.h"
#include "shell/uExporters.h"
#include "shell/uPhpRun.h"
#include "shell/uPreviewPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the missing parent folders first, so tests can name paths such as run/a.php below a fresh
// temporary folder. The bytes are flushed when the QFile goes out of scope, so they are on disk
// for a child process started afterwards. A failed QVERIFY returns from this helper alone: the
// test is marked as failed, but the caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, the same as an empty file. Compare the result with
// non-empty bytes, or check separately that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document of three styles: plain, bold red keyword, italic green comment.
TExportDocument mixedDocument(const QString &keyword, const QString &rest)
{
    TExportDocument d;
    d.Styles = {TExportStyle{0x000000}, TExportStyle{0xFF0000, true},
                TExportStyle{0x008000, false, true}};
    // The number in each run is an index into Styles, not an order of first use: the keyword takes
    // style 1 and the text after it style 0. The last run carries its own line end, so a line
    // break inside a styled run is covered too.
    d.Runs = {{keyword, 1}, {rest, 0}, {QStringLiteral("// note\n"), 2}};
    return d;
}

// Runs one script to its end, with the script's folder as working directory, and returns the
// result that came with the finished signal. A default result comes back if no signal arrives.
// TimeoutMs and OutputLimit are left as the caller set them on the run, so one object can serve
// several runs.
TPhpRunResult runScript(TPhpRun &run, const QString &interpreter, const QString &script,
                        const QString &output)
{
    QSignalSpy finished(&run, &TPhpRun::finished);
    run.Start(interpreter, TPhpRun::Arguments(script), QFileInfo(script).path(), output);
    // QSignalSpy::wait counts only signals that arrive after it begins. The run must therefore
    // give finished from the event loop, for failures as well; one emitted inside Start would go
    // unnoticed here for the whole 60 seconds. A TimeoutMs set by a test has to stay below this
    // wait for TimedOut to be seen.
    if (!finished.wait(60000))
        return {};
    return finished.first().first().value<TPhpRunResult>();
}

} // namespace

// The spy keeps signal arguments as QVariant, so the result type must be known to the meta-type
// system to be taken out again with value().
Q_DECLARE_METATYPE(TPhpRunResult)

class TestPreviewEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<TPhpRunResult>();
        // The TeX functions take no code page argument, so their expected bytes and the cp1252 in
        // the preamble depend on this call. It runs once, before the first test, and holds for all
        // of them.
        SelectCodePage(0); // windows-1252
    }

    // Each format's special characters: markup, braces, backslashes and non-ASCII text.
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QByteArray>("tex");
        // Only HTML has to escape the angle brackets and quotes. RTF passes this text unchanged,
        // and TeX changes just the ampersand.
        QTest::newRow("markup") << "<a href=\"x\">&"
                                << QByteArray("&lt;a href=&quot;x&quot;&gt;&amp;")
                                << QByteArray("<a href=\"x\">&") << QByteArray("<a href=\"x\">\\&");
        // The empty braces after \textbackslash end the command name; without them the b that
        // follows would be read as part of it.
        QTest::newRow("braces") << "{ $a = \\b; }" << QByteArray("{ $a = \\b; }")
                                << QByteArray("\\{ $a = \\\\b; \\}")
                                << QByteArray("\\{ \\$a = \\textbackslash{}b; \\}");
        QTest::newRow("tex specials")
            << "100% #1 a_b ^ ~" << QByteArray("100% #1 a_b ^ ~") << QByteArray("100% #1 a_b ^ ~")
            << QByteArray("100\\% \\#1 a\\_b \\^{} \\~{}");
        QTest::newRow("latin") << QString::fromUtf8("caf\u00e9 \u20ac")
                               << QByteArray("caf&#233; &#8364;")
                               << QByteArray("caf\\u233? \\u8364?") << QByteArray("caf\xe9 \x80");
        // The emoji U+1F600 is the surrogate pair D83D DE00. HTML needs the whole code point,
        // 128512. RTF takes signed 16-bit numbers, so each half is written less 65536: 55357
        // becomes -10179 and 56832 becomes -8704. TeX puts one "?" for each UTF-16 unit, hence two
        // for the emoji and one for the Chinese character.
        QTest::newRow("outside the code page")
            << QString::fromUtf8("\u4e2d \U0001F600") << QByteArray("&#20013; &#128512;")
            << QByteArray("\\u20013? \\u-10179?\\u-8704?") << QByteArray("? ??");
        // The blank after \tab ends the control word and is not shown as text. The line end
        // becomes \par, with the newline kept only to break the source.
        QTest::newRow("tab and line") << "a\tb\nc" << QByteArray("a\tb\nc")
                                      << QByteArray("a\\tab b\\par\nc") << QByteArray("a\tb\nc");
    }

    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, html);
        QFETCH(QByteArray, rtf);
        QFETCH(QByteArray, tex);
        QCOMPARE(EscapeHtml(text).toUtf8(), html);
        QCOMPARE(EscapeRtf(text), rtf);
        QCOMPARE(EscapeTex(text), tex);
    }

    // The three exports of one document: colours and font styles of the styles used, the text
    // escaped, and nothing of a style no run uses.
    void exportFormats()
    {
        TExportDocument d =
            mixedDocument(QStringLiteral("echo"), QStringLiteral(" \"<b>{x}</b>\";\n"));
        // This fourth style has index 3, which no run refers to. Its colour is unlike the others,
        // so a trace of it in an output can be searched for.
        d.Styles.append(TExportStyle{0x123456}); // unused

        const QString html = QString::fromUtf8(ExportHtml(d));
        QVERIFY(html.contains(".s1 { color: #ff0000; font-weight: bold; }"));
        QVERIFY(html.contains(".s2 { color: #008000; font-style: italic; }"));
        QVERIFY(!html.contains("#123456"));
        // mixedDocument sets neither a title nor a font, so this line and the next check what a
        // document gets by default.
        QVERIFY(html.contains("<title>Untitled</title>"));
        QVERIFY(html.contains("font-family: 'Courier New', monospace; font-size: 13px"));
        // The line ends stay inside the spans, since pre shows them as they are. Style 0 gets a
        // span of its own like the others.
        QVERIFY(html.contains("<pre>\n<span class=\"s1\">echo</span><span class=\"s0\"> "
                              "&quot;&lt;b&gt;{x}&lt;/b&gt;&quot;;\n</span><span class=\"s2\">// "
                              "note\n</span></pre>"));

        const QByteArray rtf = ExportRtf(d);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
        // The colour table opens with an empty entry, the reader's automatic colour, so the style
        // with index n is written as \cf(n+1): the keyword's style 1 is \cf2.
        QVERIFY(rtf.contains(
            "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"));
        QVERIFY(rtf.contains(
            "{\\cf2\\b echo}{\\cf1  \"<b>\\{x\\}</b>\";\\par\n}{\\cf3\\i // note\\par\n}"));
        // The unused colour 0x123456 has a red part of 0x12, which is 18 in decimal.
        QVERIFY(!rtf.contains("\\red18"));
        QVERIFY(rtf.endsWith("}\n"));

        const QByteArray tex = ExportTex(d);
        QVERIFY(tex.contains("\\usepackage[cp1252]{inputenc}"));
        QVERIFY(tex.contains("\\definecolor{s1}{RGB}{255,0,0}"));
        QVERIFY(tex.contains("\\definecolor{s2}{RGB}{0,128,0}"));
        // Unlike in HTML and RTF, the newline that ends a run stands after the closing brace of
        // \textcolor, not inside it.
        QVERIFY(
            tex.contains("\\textcolor{s1}{\\textbf{echo}}\\textcolor{s0}{ \"<b>\\{x\\}</b>\";}\n"
                         "\\textcolor{s2}{\\textit{// note}}\n"));
        // All runs share one alltt environment; it is not opened again for each style or line.
        QCOMPARE(tex.count("\\begin{alltt}"), 1);
        QVERIFY(tex.endsWith("\\end{alltt}\n\\end{document}\n"));
    }

    // The address of a copy below the document root, and where the root does not hold it.
    void localhostAddress_data()
    {
        // An empty address in the last column means that the root does not hold the path. The test
        // also takes from it what LocalhostRootContains must answer.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("address");
        QTest::newRow("port 80") << "/var/www/site/a.php"
                                 << "/var/www/"
                                 << "http://localhost"
                                 << "80"
                                 << "http://localhost:80/site/a.php";
        QTest::newRow("no port") << "/var/www/a.php"
                                 << "/var/www/"
                                 << "http://localhost"
                                 << ""
                                 << "http://localhost/a.php";
        // The root is cut off exactly as given. Without its end slash the rest is "/a.php", and
        // joining that to the server with a slash gives two.
        QTest::newRow("root without slash") << "/var/www/a.php"
                                            << "/var/www"
                                            << "http://localhost"
                                            << "80"
                                            << "http://localhost:80//a.php";
        QTest::newRow("server with slash") << "/srv/h/a.php"
                                           << "/srv/h/"
                                           << "http://127.0.0.1/"
                                           << "8080"
                                           << "http://127.0.0.1:8080/a.php";
        // The root need not begin the path: "www/" is found in the middle, and what follows it,
        // "x/b.htm", becomes the address.
        QTest::newRow("root inside the path") << "/home/u/www/x/b.htm"
                                              << "www/"
                                              << "http://h"
                                              << "81"
                                              << "http://h:81/x/b.htm";
        // An unescaped # would start a fragment and an unescaped ? a query, so the server would be
        // asked for a different file. The slashes between folders stay as they are.
        QTest::newRow("blanks and signs") << "/w/my dir/a#1?.php"
                                          << "/w/"
                                          << "http://h"
                                          << ""
                                          << "http://h/my%20dir/a%231%3F.php";
        QTest::newRow("outside") << "/home/u/a.php"
                                 << "/var/www/"
                                 << "http://h"
                                 << "80"
                                 << "";
        QTest::newRow("case differs") << "/var/WWW/a.php"
                                      << "/var/www/"
                                      << "http://h"
                                      << "80"
                                      << "";
    }

    void localhostAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, address);
        QCOMPARE(LocalhostRootContains(path, root), !address.isEmpty());
        QCOMPARE(LocalhostAddress(path, root, server, port), address);
    }

    void copyNames()
    {
        QCOMPARE(LocalhostCopyName("/w/", ".php", 3), QString("/w/Tarvelo_tmp3.php"));
        // The viewed file's name is kept whole in front, its extension included, and the given
        // extension still ends the name.
        QCOMPARE(LocalhostViewCopyName("/w/", "a.php", ".php", 4),
                 QString("/w/a.php_tarv_tmp4.php"));
    }

    // Manual pages: "function." + the word, "_" to "-", lower case; with or without the language.
    void manualPages()
    {
        QCOMPARE(PhpManualFunctionPage("mysql_connect"), QString("function.mysql-connect"));
        QCOMPARE(PhpManualFunctionPage("Str_Replace"), QString("function.str-replace"));
        QCOMPARE(PhpManualPagePath("function.mysql-connect", "en", false),
                 QString("en/function.mysql-connect.html"));
        QCOMPARE(PhpManualPagePath("function.mysql-connect", "en", true),
                 QString("function.mysql-connect.html"));
        // The language keeps its capitals and underscore; only PhpManualFunctionPage turns "_"
        // into "-" and lowers the case.
        QCOMPARE(PhpManualPagePath("funcref", "pt_BR", false), QString("pt_BR/funcref.html"));
        // An empty language falls back to "en". Online pages end in .php, those of a local manual
        // in .html.
        QCOMPARE(PhpManualOnlineAddress("function.strlen", ""),
                 QString("https://www.php.net/manual/en/function.strlen.php"));
    }

    void printMacros()
    {
        const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 6));
        QCOMPARE(ExpandPrintMacros("$PAGENUM$ / $PAGECOUNT$", 2, 7, when), QString("2 / 7"));
        // A name between dollar signs that is not a known macro stays in the text as typed.
        QCOMPARE(ExpandPrintMacros("$PAGENUM$/$PAGECOUNT$ $X$", 1, 1, when), QString("1/1 $X$"));
        const QString stamp = ExpandPrintMacros("$DATE$ $TIME$", 1, 1, when);
        // The expected text is built from the system locale, so the test holds on a machine of any
        // language: the date in the short format, the time in the long one.
        QCOMPARE(stamp, QLocale::system().toString(when.date(), QLocale::ShortFormat) + ' ' +
                            QLocale::system().toString(when.time(), QLocale::LongFormat));
    }

    // A CHM file compiled here by the Free Pascal help compiler, read back through chmlib.
    void chmReader()
    {
        const QString chmcmd = QStandardPaths::findExecutable("chmcmd");
        QVERIFY2(!chmcmd.isEmpty(), "chmcmd (Debian fp-utils) is needed to build the CHM fixture");
        const QString root = m_dir.filePath("chm");
        // The two bytes at the end are é in UTF-8, so the later comparison shows that the page
        // comes back byte for byte, without any decoding.
        const QByteArray page = "<html><body><h1>str_replace</h1>\xc3\xa9</body></html>";
        writeFile(root + "/en/function.str-replace.html", page);
        writeFile(root + "/en/index.html", "<html><body>index</body></html>");
        writeFile(
            root + "/manual.hhp",
            "[OPTIONS]\r\nCompiled file=manual.chm\r\nDefault topic=en/index.html\r\n"
            "Title=Manual\r\n\r\n[FILES]\r\nen/index.html\r\nen/function.str-replace.html\r\n");
        QProcess compiler;
        compiler.setWorkingDirectory(root);
        // The project names its files relative to its own folder, which is why the compiler is
        // started there.
        compiler.start(chmcmd, {"--no-html-scan", "manual.hhp"});
        QVERIFY(compiler.waitForFinished(30000));
        // waitForFinished tells only that the process ended, not that it succeeded; the file
        // itself is the proof.
        QVERIFY(QFileInfo::exists(root + "/manual.chm"));

        TChmFile chm;
        QVERIFY(chm.Open(root + "/manual.chm"));
        QVERIFY(chm.Contains("/en/function.str-replace.html"));
        // A name is found with or without the leading slash.
        QVERIFY(chm.Contains("en/index.html"));
        QVERIFY(!chm.Contains("/en/function.nothing.html"));
        QByteArray bytes;
        QVERIFY(chm.Read("/en/function.str-replace.html", &bytes));
        QCOMPARE(bytes, page);
        QVERIFY(!chm.Read("/en/missing.html", &bytes));
        // The buffer still held the page from the read before, so this shows that a failed Read
        // empties it.
        QVERIFY(bytes.isEmpty());

        // Not a CHM file, or no file at all.
        writeFile(root + "/fake.chm", QByteArray(4096, 'x'));
        QVERIFY(!chm.Open(root + "/fake.chm"));
        // The object had manual.chm open until now. A failed Open leaves nothing open, not the
        // earlier file.
        QVERIFY(!chm.IsOpen());
        QVERIFY(!chm.Open(root + "/missing.chm"));
    }

    // A real run: standard output is the page, standard error the messages, Xdebug off.
    void phpRun()
    {
        const QString php = TPhpRun::ResolveInterpreter("php");
        QVERIFY(!php.isEmpty());
        QCOMPARE(TPhpRun::Arguments("/s/a.php", "/etc/php.ini"),
                 QStringList({"-dxdebug.mode=off", "-c", "/etc/php.ini", "-f", "/s/a.php"}));

        const QString script = m_dir.filePath("run/a.php");
        // The page shows 42 and then "off", both where Xdebug is not installed and where it is
        // loaded with no mode active. The warning goes to standard error by hand, so its text does
        // not depend on the PHP version, and it must come back without its line end.
        writeFile(script, "<?php echo '<p>', 6 * 7, '</p>', (function_exists('xdebug_info') && "
                          "xdebug_info('mode') ? 'on' : 'off');\n"
                          "fwrite(STDERR, \"PHP Warning:  odd in a.php on line 2\\n\");");
        TPhpRun run;
        const TPhpRunResult result = runScript(run, php, script, m_dir.filePath("run/out.htm"));
        QCOMPARE(result.Status, TPhpRunResult::Finished);
        QCOMPARE(readFile(m_dir.filePath("run/out.htm")), QByteArray("<p>42</p>off"));
        QCOMPARE(result.Messages, QStringList({"PHP Warning:  odd in a.php on line 2"}));

        // php-cgi prints no headers with -f.
        const QString cgi = TPhpRun::ResolveInterpreter("php-cgi");
        QVERIFY(!cgi.isEmpty());
        // The same object runs again, as a run that has finished can be followed by another.
        const TPhpRunResult viaCgi = runScript(run, cgi, script, m_dir.filePath("run/cgi.htm"));
        QCOMPARE(viaCgi.Status, TPhpRunResult::Finished);
        QCOMPARE(readFile(m_dir.filePath("run/cgi.htm")), QByteArray("<p>42</p>off"));
    }

    // The arguments typed for a run: split into words as a shell splits them, nothing expanded,
    // and "--" first so that a word beginning with "-" is the script's, not the interpreter's. A
    // quote never closed gives no words and says which.
    void scriptArguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("error");
        const QString none;
        // Blank text gives no words at all, not even the "--".
        QTest::newRow("blank") << " \t\n " << QStringList() << none;
        QTest::newRow("query") << "a=1&b=2" << QStringList({"--", "a=1&b=2"}) << none;
        QTest::newRow("words") << " one \t two\nthree "
                               << QStringList({"--", "one", "two", "three"}) << none;
        QTest::newRow("shell quoting")
            << "a 'b c' \"\" d\\ e" << QStringList({"--", "a", "b c", "", "d e"}) << none;
        // Quoted and bare pieces that touch form one word: x=, "a b", 'c d' and e join to "x=a bc
        // de". The empty quotes stand apart and so make an empty word.
        QTest::newRow("quotes join")
            << "x=\"a b\"'c d'e ''" << QStringList({"--", "x=a bc de", ""}) << none;
        QTest::newRow("single quotes keep all")
            << "'a\\b \"c\" $d'" << QStringList({"--", "a\\b \"c\" $d"}) << none;
        // Inside double quotes a backslash is dropped only before $, `, " and another backslash;
        // before the a it stays.
        QTest::newRow("backslashes in double quotes")
            << "\"\\$ \\` \\\" \\\\ \\a\"" << QStringList({"--", "$ ` \" \\ \\a"}) << none;
        QTest::newRow("backslashes outside")
            << "\\'a \\\" \\\\ \\x" << QStringList({"--", "'a", "\"", "\\", "x"}) << none;
        // A backslash and the newline after it both vanish, so "a" and "b" join, while the pair
        // standing between blanks adds no empty word. Double quotes do the same.
        QTest::newRow("line continuation")
            << "a\\\nb \\\n c \"d\\\ne\"" << QStringList({"--", "ab", "c", "de"}) << none;
        QTest::newRow("trailing backslash") << "a b\\" << QStringList({"--", "a", "b\\"}) << none;
        QTest::newRow("nothing expanded")
            << "$HOME ~ *.php `id` #c a;b|c"
            << QStringList({"--", "$HOME", "~", "*.php", "`id`", "#c", "a;b|c"}) << none;
        QTest::newRow("option-like") << "-v --help" << QStringList({"--", "-v", "--help"}) << none;
        // Characters are counted from 1: a, a blank, then the quote at 3.
        QTest::newRow("unclosed double quote")
            << "a \"b c" << QStringList()
            << "The double quote at character 3 is never closed. Close it, or put a backslash "
               "before it to pass it on as it is.";
        // The single quote at character 4 lies inside double quotes and opens nothing, so the one
        // at 7 is named.
        QTest::newRow("unclosed single quote")
            << "a \"'\" 'b" << QStringList()
            << "The single quote at character 7 is never closed. Close it, or put a backslash "
               "before it to pass it on as it is.";
        QTest::newRow("escaped quote at the end") << "\"a\\\"" << QStringList()
                                                  << "The double quote at character 1 is never "
                                                     "closed. Close it, or put a backslash before "
                                                     "it to pass it on as it is.";
    }
    void scriptArguments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(QString, error);
        // Starting from a text that is no real message shows that success clears the error instead
        // of leaving it alone.
        QString why = "not set";
        QCOMPARE(TPhpRun::ScriptArguments(text, &why), words);
        QCOMPARE(why, error);
    }

    // The words reach the script: as $argv through php, as the query ($_GET) through php-cgi.
    void phpRunWithArguments()
    {
        const QString script = m_dir.filePath("args/a.php");
        // $argv begins with the script's own name, which array_slice leaves out. The "--" shows up
        // in neither result, because the interpreter takes it for itself.
        writeFile(script, "<?php echo json_encode(PHP_SAPI == 'cli' ? array_slice($argv, 1) : "
                          "$_GET);");
        const QStringList words = TPhpRun::ScriptArguments("a=1&b=x -v \"c d\"");
        for (const auto &[name, expected] :
             {std::pair{"php", QByteArray("[\"a=1&b=x\",\"-v\",\"c d\"]")},
              std::pair{"php-cgi",
                        QByteArray("{\"a\":\"1\",\"b\":\"x\",\"-v\":\"\",\"c_d\":\"\"}")}}) {
            const QString interpreter = TPhpRun::ResolveInterpreter(QLatin1String(name));
            QVERIFY(!interpreter.isEmpty());
            TPhpRun run;
            QSignalSpy finished(&run, &TPhpRun::finished);
            const QString output = m_dir.filePath(QStringLiteral("args/%1.htm").arg(name));
            // runScript passes the script alone, so the run is started by hand here to add the
            // words after it.
            run.Start(interpreter, TPhpRun::Arguments(script) + words, m_dir.filePath("args"),
                      output);
            QVERIFY(finished.wait(60000));
            QCOMPARE(readFile(output), expected);
        }
    }

    // A script that never ends is ended at the time-out; one that is stopped ends at once; one
    // that prints without end is cut at the limit. The page keeps what came before.
    void phpRunEnds()
    {
        const QString php = TPhpRun::ResolveInterpreter("php");
        const QString endless = m_dir.filePath("run/endless.php");
        writeFile(endless, "<?php echo 'started'; flush(); while (true) { usleep(1000); }");
        TPhpRun run;
        // Long enough for the interpreter to start and echo on a loaded machine.
        run.TimeoutMs = 6000;
        TPhpRunResult result = runScript(run, php, endless, m_dir.filePath("run/f.htm"));
        QCOMPARE(result.Status, TPhpRunResult::TimedOut);
        QCOMPARE(readFile(m_dir.filePath("run/f.htm")), QByteArray("started"));
        QVERIFY(!run.IsRunning());

        // Ten minutes is far beyond the waits below, so only Stop can end this run in time.
        run.TimeoutMs = 600000;
        QSignalSpy finished(&run, &TPhpRun::finished);
        run.Start(php, TPhpRun::Arguments(endless), QString(), m_dir.filePath("run/s.htm"));
        QVERIFY(run.IsRunning());
        // A second Start during a run is refused and returns false; the first run goes on and is
        // the one stopped below.
        QVERIFY(
            !run.Start(php, TPhpRun::Arguments(endless), QString(), m_dir.filePath("run/t.htm")));
        QTest::qWait(300);
        run.Stop();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().value<TPhpRunResult>().Status, TPhpRunResult::Stopped);

        const QString flood = m_dir.filePath("run/flood.php");
        // Sixteen chunks of 65536 bytes make exactly the 1048576 of the limit, while the script
        // goes on writing. The time-out is still ten minutes, so it is the limit that ends the
        // run.
        writeFile(flood, "<?php $s = str_repeat('x', 65536); while (true) { echo $s; }");
        run.OutputLimit = 1024 * 1024;
        result = runScript(run, php, flood, m_dir.filePath("run/flood.htm"));
        QCOMPARE(result.Status, TPhpRunResult::OutputTooLarge);
        QCOMPARE(result.OutputBytes, qint64(1024 * 1024));
        // Both the count reported and the file on disk must stop at the limit to the byte; nothing
        // past it is written.
        QCOMPARE(QFileInfo(m_dir.filePath("run/flood.htm")).size(), qint64(1024 * 1024));
    }

    // No interpreter, a file that is not a program, an output page that cannot be written.
    void phpRunFailures()
    {
        QVERIFY(TPhpRun::ResolveInterpreter("").isEmpty());
        QVERIFY(TPhpRun::ResolveInterpreter("no-such-php-here").isEmpty());
        QVERIFY(TPhpRun::ResolveInterpreter(m_dir.filePath("missing/php")).isEmpty());

        const QString notProgram = m_dir.filePath("run/php");
        writeFile(notProgram, "not a program");
        // A path is accepted if the file is there, even though this one has no execute permission.
        // That it cannot run shows only at Start, as FailedToStart.
        QCOMPARE(TPhpRun::ResolveInterpreter(notProgram), notProgram);
        const QString script = m_dir.filePath("run/a.php");
        TPhpRun run;
        TPhpRunResult result = runScript(run, notProgram, script, m_dir.filePath("run/n.htm"));
        QCOMPARE(result.Status, TPhpRunResult::FailedToStart);
        QVERIFY(!result.ErrorText.isEmpty());
        QVERIFY(!run.IsRunning());

        // The interpreter is a real one, so the output is what fails: the run does not create
        // missing folders for it. The object is used again straight after a failed start.
        result = runScript(run, TPhpRun::ResolveInterpreter("php"), script,
                           m_dir.filePath("no/such/folder/out.htm"));
        QCOMPARE(result.Status, TPhpRunResult::OutputFailed);
    }
};

// A core application without a GUI is enough, so no display is needed; its event loop delivers the
// process signals that the waits depend on.
QTEST_GUILESS_MAIN(TestPreviewEngine)
#include "test_previewengine.moc"

// The PHP message list's engine: which output lines become messages, in what order, with what
// line number and text, and where a message leads; then the same on the real interpreters'
// output (php and php-cgi, messages on standard error or as HTML in the page, PHP 8.2's uncaught
// exceptions, warnings, deprecations and parse errors).
#include "shell/uPhpRun.h"
#include "tools/uPhpMessages.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Feeds output lines to ParsePhpOutput and message texts to PhpMessageSource, first from fixed
// tables and then from scripts run by an installed interpreter. A real run goes in a fixed order:
// write the script, plan the run, make the planned copy, start it, wait for finished, then parse
// the logged messages followed by the lines of the page. The scripts live in one temporary folder
// shared by the tests, where each row gets a subfolder named after its data tag, so no row meets
// another's files.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed QVERIFY leaves only this helper; the calling test is marked failed but goes on to
    // its next statement.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Kind, line and text of each message, one string each.
QStringList describe(const QList<TPhpMessage> &messages)
{
    QStringList out;
    // A message without a line number shows as two bars in a row, as in "Notice||1 Notice".
    for (const TPhpMessage &m : messages)
        out << m.Kind + '|' + m.Line + '|' + m.Message;
    return out;
}

} // namespace

// Lets the spy's QVariant be turned back into a result with value<TPhpRunResult>(). It specialises
// a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TPhpRunResult)

class TestPhpMessages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void parse_data()
    {
        // An empty copy means that no name is to be replaced. Each expected message is written in
        // the form describe() gives.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QStringList>("messages");

        // Only the file name is exchanged: "/x/" stays and "Tarvelo_output_tmp.php" becomes
        // "index.php", the name of the document that parse() passes.
        QTest::newRow("copy's name becomes the document's")
            << QStringList{"Parse error: syntax error in /x/Tarvelo_output_tmp.php on line 7"}
            << "Tarvelo_output_tmp.php"
            << QStringList{"Parse error|7|Parse error: syntax error in /x/index.php on line 7"};
        // The copy's name must match with its extension. With a .phtml copy, the second line's
        // .php name is another file and stays as it is.
        QTest::newRow("copy of a .phtml document")
            << QStringList{"PHP Notice:  n in /x/Tarvelo_output_tmp.phtml on line 2",
                           "PHP Notice:  n in /x/Tarvelo_output_tmp.php on line 3"}
            << "Tarvelo_output_tmp.phtml"
            << QStringList{"Notice|2|PHP Notice:  n in /x/index.php on line 2",
                           "Notice|3|PHP Notice:  n in /x/Tarvelo_output_tmp.php on line 3"};
        // The groups come out as fatal errors, parse errors, warnings, notices. The first notice
        // is the first line of output, yet it lands behind all four kinds of more serious message.
        QTest::newRow("grouped by kind, each in output order")
            << QStringList{"PHP Notice:  first on line 1",   "PHP Warning:  w on line 2",
                           "PHP Parse error:  p on line 30", "PHP Fatal error:  f on line 4",
                           "PHP Notice:  second on line 5",  "PHP Fatal error:  g on line 6"}
            << "" << QStringList{"Fatal error|4|PHP Fatal error:  f on line 4",
                                 "Fatal error|6|PHP Fatal error:  g on line 6",
                                 "Parse error|30|PHP Parse error:  p on line 30",
                                 "Warning|2|PHP Warning:  w on line 2",
                                 "Notice|1|PHP Notice:  first on line 1",
                                 "Notice|5|PHP Notice:  second on line 5"};
        // Warnings go before deprecations, although the deprecation was printed first.
        QTest::newRow("warnings and deprecations")
            << QStringList{"PHP Deprecated:  d on line 3",
                           "PHP Warning:  Undefined variable $x in /x/a.php on line 2"}
            << ""
            << QStringList{"Warning|2|PHP Warning:  Undefined variable $x in /x/a.php on line 2",
                           "Deprecated|3|PHP Deprecated:  d on line 3"};
        // "Warning" and "Deprecated" without a colon after them are plain text, while a bare
        // "Notice" does count, as the row with "1 Notice" shows.
        QTest::newRow("case counts, the word alone is no warning")
            << QStringList{"fatal error: x on line 1", "NOTICE: y", "Warning signs on line 4",
                           "Deprecated API in use"}
            << "" << QStringList{};
        // Frames count only after the fatal error's "Stack trace:", so the look-alike "#0" line
        // printed earlier by the script is left out. "#1 {main}" names no file and the "thrown in"
        // line repeats the error, so neither becomes a message. The fatal error's 3 comes from
        // "h.php:3", and the frame's 12 from "main.php(12)", not from the "(2)" in the folder
        // name.
        QTest::newRow("uncaught exception with its trace")
            << QStringList{"PHP Notice:  n on line 5",
                           "page text",
                           "#0 /x/a.php(1): printed by the script",
                           "PHP Fatal error:  Uncaught Exception: boom in /x/h.php:3",
                           "Stack trace:",
                           "#0 /x/a b(2)/main.php(12): f(7)",
                           "#1 {main}",
                           "  thrown in /x/h.php on line 3"}
            << ""
            << QStringList{"Fatal error|3|PHP Fatal error:  Uncaught Exception: boom in /x/h.php:3",
                           "Stack trace|12|#0 /x/a b(2)/main.php(12): f(7)",
                           "Notice|5|PHP Notice:  n on line 5"};
        // One line gives a message for each kind it names, in the order of the kinds and not of
        // the words in the line.
        QTest::newRow("two kinds in one line")
            << QStringList{"Notice: after a Fatal error"} << ""
            << QStringList{"Fatal error||Notice: after a Fatal error",
                           "Notice||Notice: after a Fatal error"};
        // Without "on line N" a number may still be found inside a word, so "a2b.php" gives 2. The
        // 1 in front of "Notice" is not taken.
        QTest::newRow("no digits, digits inside words")
            << QStringList{"Fatal error: Allowed memory exhausted", "Notice: x in a2b.php line",
                           "1 Notice"}
            << ""
            << QStringList{"Fatal error||Fatal error: Allowed memory exhausted",
                           "Notice|2|Notice: x in a2b.php line", "Notice||1 Notice"};
        // The tags go before the line is read, so "<b>12</b>" gives 12 and the text keeps its two
        // blanks after the colon. The lone "<br />" gives no message.
        QTest::newRow("the page's bold markup")
            << QStringList{"<br />", "<b>Fatal error</b>:  boom in "
                                     "<b>/x/Tarvelo_output_tmp.php</b> on line <b>12</b><br />"}
            << "Tarvelo_output_tmp.php"
            << QStringList{"Fatal error|12|Fatal error:  boom in /x/index.php on line 12"};
        // Everything before the word "Notice" is dropped, the "( ! )" included. The digits in the
        // colspan and colour attributes must not be taken for the line, which is the 2 in italics.
        QTest::newRow("the debugger's error table")
            << QStringList{"<tr><th align='left' bgcolor='#f57900' colspan=\"5\"><span "
                           "style='background-color: #cc0000'>( ! )</span> Notice: careful in "
                           "/x/index.php on line <i>2</i></th></tr>"}
            << "" << QStringList{"Notice|2|Notice: careful in /x/index.php on line 2"};
    }

    void parse()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, copy);
        QFETCH(QStringList, messages);
        // An older message already in the list shows that parsing appends and does not clear.
        QList<TPhpMessage> items{{"Notice", "1", "kept from before", "/old.php"}};
        // The result tells whether this call found something, not whether the list holds anything:
        // the row without messages must give false although the old entry is there.
        QCOMPARE(ParsePhpOutput(lines, copy, "/x/index.php", items), !messages.isEmpty());
        QCOMPARE(describe(items.mid(1)), messages);
        QCOMPARE(items.first().Message, QString("kept from before"));
        // FileName is the document that was run, even for a message whose text names another file,
        // such as /x/h.php. The file to jump to comes from PhpMessageSource instead.
        for (const TPhpMessage &m : items.mid(1))
            QCOMPARE(m.FileName, QString("/x/index.php"));
        // The lines come back rewritten.
        for (const QString &line : std::as_const(lines)) {
            // ParsePhpOutput changes the caller's list in place. The check on the copy's name is
            // skipped when there is none, because contains() finds an empty string in every line.
            QVERIFY(!line.contains("<b>") && !line.contains("<br />"));
            QVERIFY(copy.isEmpty() || !line.contains(copy));
        }
    }

    void source_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("line");
        QTest::newRow("parse error")
            << "Parse error: syntax error, unexpected '}' in /site/index.php on line 12"
            << "/site/index.php"
            << "12";
        QTest::newRow("line inside the text")
            << "PHP Parse error:  Unclosed '(' on line 3 in /a b/x.php on line 4"
            << "/a b/x.php"
            << "4";
        QTest::newRow("no file") << "Fatal error: boom"
                                 << ""
                                 << "";
        QTest::newRow("uncaught, colon line")
            << "PHP Fatal error:  Uncaught Error: f() in /s/a.php:5"
            << "/s/a.php"
            << "5";
        // The number follows the last colon, so the ": " inside the folder name stays part of the
        // path. The blank after 15 does no harm.
        QTest::newRow("path with a colon and blanks")
            << "PHP Fatal error:  Uncaught Error: f() in /s/a: b/c d.php:15 "
            << "/s/a: b/c d.php"
            << "15";
        // " in " occurs twice and the path starts after the second one. The file need not exist
        // for that.
        QTest::newRow("\" in \" in the text, the file gone")
            << "PHP Fatal error:  Uncaught Exception: boom in loop in /gone/h.php:3"
            << "/gone/h.php"
            << "3";
        // The file ends at the first bracketed number followed by a colon. "(1)" is followed by
        // ".php" and so belongs to the name, and "(5): " comes later, among the arguments.
        QTest::newRow("stack frame") << "#1 /s/a (1).php(12): f('x(5): ')"
                                     << "/s/a (1).php"
                                     << "12";
        QTest::newRow("frame without a file") << "#2 {main}"
                                              << ""
                                              << "";
    }
    void source()
    {
        // Line is compared as text, so a message that leads nowhere has an empty line and not 0.
        QFETCH(QString, message);
        QFETCH(QString, file);
        QFETCH(QString, line);
        const TPhpMessageSource source = PhpMessageSource(message);
        QCOMPARE(source.File, file);
        QCOMPARE(source.Line, line);
    }

    // A notice before a fatal error, through php and php-cgi, in a .phtml document: the fatal
    // error comes first, both with their lines and the document's own name. Logged to standard
    // error (Debian's php.ini) or printed into the page as HTML.
    void realInterpreters_data()
    {
        // PHP starts logged messages with "PHP " but not those it shows in the page; prefix holds
        // that difference for the expected texts.
        QTest::addColumn<QString>("interpreter");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("php") << "php" << QStringList{} << "PHP ";
        QTest::newRow("php-cgi") << "php-cgi" << QStringList{} << "PHP ";
        // Display on and log off leaves the page as the only place where the messages can appear,
        // there with HTML markup.
        QTest::newRow("php-cgi, HTML page")
            << "php-cgi" << QStringList{"-ddisplay_errors=1", "-dlog_errors=0", "-dhtml_errors=1"}
            << "";
    }
    void realInterpreters()
    {
        QFETCH(QString, interpreter);
        QFETCH(QStringList, settings);
        QFETCH(QString, prefix);
        qRegisterMetaType<TPhpRunResult>();
        const QString document =
            m_dir.filePath(QString("%1/my page.phtml").arg(QTest::currentDataTag()));
        writeFile(document, "<p>\n<?php trigger_error('careful', E_USER_NOTICE); ?>\n</p>\n"
                            "<?php trigger_error('boom', E_USER_ERROR);\n");
        const TPhpRunPlan plan = TPhpRun::Plan(TPhpRun::Run, interpreter, QString(), false,
                                               document, true, QString(), QString());
        QVERIFY(!plan.Program.isEmpty());
        // The interpreter runs the copy, so it has to be there before Start. Its name is what
        // ParsePhpOutput later turns back into the document's.
        QFile::copy(document, plan.ScriptCopy);
        TPhpRun run;
        // The spy is connected before Start, so that the signal of a very short run is not missed.
        QSignalSpy finished(&run, &TPhpRun::finished);
        QStringList arguments = plan.Arguments;
        // Each setting goes in right behind the first argument, so they end up in reverse order.
        // That does no harm while every setting names a different directive.
        for (const QString &s : settings)
            arguments.insert(1, s);
        run.Start(plan.Program, arguments, plan.WorkingFolder, plan.OutputFile);
        // The macro keeps the event loop running while it waits, which the signals of the run
        // need; a plain blocking wait would not do.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
        const TPhpRunResult result = finished.first().first().value<TPhpRunResult>();
        QFile page(plan.OutputFile);
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Both places are joined, so the same check serves the logged rows and the HTML row.
        QStringList lines = result.Messages;
        lines += QString::fromUtf8(page.readAll()).split('\n');

        QList<TPhpMessage> items;
        QVERIFY(ParsePhpOutput(lines, GetFileNameOf(plan.ScriptCopy), document, items));
        // The comparison covers the whole list, so an extra message fails the test as surely as a
        // missing one.
        QCOMPARE(
            describe(items),
            QStringList(
                {"Fatal error|4|" + prefix + "Fatal error:  boom in " + document + " on line 4",
                 "Notice|2|" + prefix + "Notice:  careful in " + document + " on line 2"}));
        QCOMPARE(PhpMessageSource(items.first().Message).File, document);
    }

    // PHP 8.2's own messages, from scripts in a folder whose name holds ": " and blanks: each
    // listed message leads to the file and line it names (an included file's, not the run's).
    void php82Messages_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("helper");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("jumps");
        const QByteArray thrower = "<?php\nfunction thrower()\n{\n    throw new "
                                   "RuntimeException('boom in loop');\n}\n";
        const QByteArray includer = "<?php\nrequire __DIR__ . '/helper.php';\n\nthrower();\n";
        const QStringList logged{"-ddisplay_errors=0", "-dlog_errors=1",
                                 "-derror_log=", "-dhtml_errors=0"};
        const QStringList page{"-ddisplay_errors=1", "-dlog_errors=0", "-dhtml_errors=1"};
        QTest::newRow("uncaught exception in an included file")
            << includer << thrower << logged
            << QStringList{"Fatal error|helper.php|4", "Stack trace|main.php|4"};
        QTest::newRow("uncaught exception, HTML page")
            << includer << thrower << page
            << QStringList{"Fatal error|helper.php|4", "Stack trace|main.php|4"};
        QTest::newRow("uncaught Error")
            << includer
            << QByteArray("<?php\n" + QByteArray(7, '\n') +
                          "function thrower()\n{\n    nope();\n}\n")
            << logged << QStringList{"Fatal error|helper.php|11", "Stack trace|main.php|4"};
        // The explicit QByteArray matters, as QTest wants each value in the exact type of its
        // column. An empty helper means that no helper.php is written.
        QTest::newRow("warning") << QByteArray("<?php\n$a = 1;\necho $x;\n") << QByteArray()
                                 << logged << QStringList{"Warning|main.php|3"};
        QTest::newRow("deprecated") << QByteArray("<?php\n\nstrlen(null);\n") << QByteArray()
                                    << logged << QStringList{"Deprecated|main.php|3"};
        QTest::newRow("parse error") << QByteArray("<?php\nif (1) {\n}\n}\n") << QByteArray()
                                     << logged << QStringList{"Parse error|main.php|4"};
    }
    void php82Messages()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, helper);
        QFETCH(QStringList, settings);
        QFETCH(QStringList, jumps);
        qRegisterMetaType<TPhpRunResult>();
        // For the row "warning" this gives "php 8: warning/". The closing slash lets file names be
        // appended directly and the whole prefix be cut off again below.
        const QString folder =
            m_dir.filePath(QString("php 8: %1/").arg(QTest::currentDataTag()).replace(',', ' '));
        const QString document = folder + "main.php";
        writeFile(document, script);
        if (!helper.isEmpty())
            writeFile(folder + "helper.php", helper);
        const TPhpRunPlan plan = TPhpRun::Plan(TPhpRun::Run, "php", QString(), false, document,
                                               true, QString(), QString());
        QVERIFY(!plan.Program.isEmpty());
        // QFile::copy does not overwrite, so this also fails if a copy is already there. The copy
        // must lie beside main.php, or the script's __DIR__ would not lead to helper.php.
        QVERIFY(QFile::copy(document, plan.ScriptCopy));
        QStringList arguments = plan.Arguments;
        // Reporting level -1 turns on every kind of message, deprecations included, whatever the
        // machine's php.ini says.
        for (const QString &s : settings + QStringList{"-derror_reporting=-1"})
            arguments.insert(1, s);
        TPhpRun run;
        QSignalSpy finished(&run, &TPhpRun::finished);
        run.Start(plan.Program, arguments, plan.WorkingFolder, plan.OutputFile);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
        const TPhpRunResult result = finished.first().first().value<TPhpRunResult>();
        QFile page(plan.OutputFile);
        QVERIFY(page.open(QIODevice::ReadOnly));
        QStringList lines = result.Messages;
        lines += QString::fromUtf8(page.readAll()).split('\n');

        QList<TPhpMessage> items;
        // On failure the output is printed, since what the installed PHP really wrote is the first
        // thing needed.
        QVERIFY2(ParsePhpOutput(lines, GetFileNameOf(plan.ScriptCopy), document, items),
                 qPrintable(lines.join('\n')));
        QStringList found;
        for (const TPhpMessage &m : std::as_const(items)) {
            const TPhpMessageSource source = PhpMessageSource(m.Message);
            QString file = source.File;
            // Files of this row shrink to their bare names. A path outside the folder stays whole
            // and so shows up as a mismatch.
            if (file.startsWith(folder))
                file = file.mid(folder.size());
            found << m.Kind + '|' + file + '|' + source.Line;
        }
        // Order and number must match too. The line compared is the one read from the message
        // text, not the message's own Line field.
        QVERIFY2(found == jumps, qPrintable(found.join(", ") + "\n---\n" + lines.join('\n')));
    }

private:
    static QString GetFileNameOf(const QString &path) { return QFileInfo(path).fileName(); }
};

// No window is needed, but the core application is: its event loop delivers the signals of the
// run.
QTEST_GUILESS_MAIN(TestPhpMessages)
#include "test_phpmessages.moc"

// The live syntax check: the scan for the engine's error tokens and todo and bug comments, the
// reading of what PHP prints, and the whole check through the code manager with the real PHP
// interpreter and with fake ones that hang, flood or cannot run.

#include "../SyntaxCheckFixture.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/uConOutputCatcher.h"
#include "codeintel/uWebSyntaxCheck.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

class TestSyntaxCheck : public QObject
{
    Q_OBJECT

private slots:
    // The comment scan and the engine's error tokens, line by line.
    void scan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("todoPrefix");
        QTest::addColumn<bool>("engineCheck");
        QTest::addColumn<QStringList>("todos");
        QTest::addColumn<QStringList>("bugs");
        QTest::addColumn<QStringList>("errors");

        QTest::newRow("lower-case prefix in a PHP comment")
            << "<?php\n$a = 1; //todo: check the total\n"
            << "TODO:" << true << QStringList{"2:16  check the total"} << QStringList{}
            << QStringList{};
        QTest::newRow("markup comment")
            << "<p>\n  <!--TODO:header-->\n</p>"
            << "TODO:" << true << QStringList{"2:12 header"} << QStringList{} << QStringList{};
        QTest::newRow("bug in PHP, todo in markup on the next line")
            << "<?php //BUG: off by one ?>\n<!--todo: later-->"
            << "TODO:" << true << QStringList{"2:10  later"} << QStringList{"1:13  off by one ?>"}
            << QStringList{};
        QTest::newRow("prefix with . and ( matched literally")
            << "<?php\n//FIX(1).a\n//FIX1Xa\n"
            << "FIX(1)." << true << QStringList{"2:10 a"} << QStringList{} << QStringList{};
        QTest::newRow("no text after the prefix")
            << "<?php //TODO:\n"
            << "TODO:" << true << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("undefined tag")
            << "<html>\n<foo>x</foo>"
            << "TODO:" << true << QStringList{} << QStringList{}
            << QStringList{"2:2 HTML Invalid tag \"foo\"", "2:9 HTML Invalid tag \"foo\""};
        QTest::newRow("engine check off keeps the comments")
            << "<foo><!--TODO:x-->"
            << "TODO:" << false << QStringList{"1:15 x"} << QStringList{} << QStringList{};
    }
    void scan()
    {
        QFETCH(QString, text);
        QFETCH(QString, todoPrefix);
        QFETCH(bool, engineCheck);
        QFETCH(QStringList, todos);
        QFETCH(QStringList, bugs);
        QFETCH(QStringList, errors);
        TWebEngine engine;
        TWebHtmlSyn highlighter;
        highlighter.SetEngine(&engine);
        highlighter.BaseOptions()->SetUseEngineOptions(true);
        TWebSyntaxCheckSettings settings;
        settings.TodoItemsPrefix1 = todoPrefix;
        settings.WebSyntaxCheck = engineCheck;
        std::atomic<bool> aborted{false};
        TCodeSyntaxErrorItems engineErrors;
        TCodeUserItems todoList;
        TCodeUserItems bugList;
        ScanWebSyntax(TWebLineList::SplitLines(text), settings, &highlighter, aborted, engineErrors,
                      todoList, bugList);
        QCOMPARE(describe(todoList), todos);
        QCOMPARE(describe(bugList), bugs);
        QCOMPARE(describe(engineErrors), errors);
    }

    // What PHP prints, in its plain and HTML forms; anything else gives no error.
    void phpOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("PHP 8 plain, line break before the kind")
            << "\nParse error: syntax error, unexpected token \";\" in /tmp/phpAb12.php on line "
               "7\nErrors parsing /tmp/phpAb12.php"
            << QStringList{"7:1 Parse error syntax error, unexpected token \";\""};
        QTest::newRow("HTML form")
            << "<br />\n<b>Parse error</b>:  Unclosed '{' in <b>/tmp/x.php</b> on line "
               "<b>12</b><br />\nErrors parsing /tmp/x.php"
            << QStringList{"12:1 Parse error Unclosed '{'"};
        QTest::newRow("no error") << "No syntax errors detected in /tmp/x.php" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void phpOutput()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, errors);
        QCOMPARE(describe(ParsePhpSyntaxOutput(output)), errors);
    }

    void arguments()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("php.ini");
        QFile(ini).open(QIODevice::WriteOnly);
        const QStringList tail{"-d",
                               "display_errors=1",
                               "-d",
                               "log_errors=0",
                               "-d",
                               "html_errors=0",
                               "-dxdebug.mode=off",
                               "/t/a.php"};
        QCOMPARE(PhpSyntaxCheckArguments("/t/a.php", ini), QStringList({"-l", "-c", ini}) + tail);
        QCOMPARE(PhpSyntaxCheckArguments("/t/a.php", dir.filePath("missing.ini")),
                 QStringList{"-l"} + tail);
        QCOMPARE(PhpSyntaxCheckArguments("/t/a.php", QString()), QStringList{"-l"} + tail);
    }

    // The real interpreter with Debian's php.ini.
    void realPhp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("parse error on line 7")
            << "<?php\n$a = 1;\n\n\n\n\n$b = ;\n$c = 2;\n"
            << QStringList{"7:1 Parse error syntax error, unexpected token \";\""};
        QTest::newRow("redeclared function") << "<?php\nfunction f() {}\nfunction f() {}\n"
                                             << QStringList{"3:1 Fatal error Cannot redeclare f()"};
        QTest::newRow("clean") << "<?php\necho 'ok';\n" << QStringList{};
        QTest::newRow("UTF-8 names and strings")
            << QString::fromUtf8("<?php\nfunction привет($имя) {\n    return \"日本 $имя\";\n}\n"
                                 "$größe = привет('Ω');\n")
            << QStringList{};
    }
    void realPhp()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, errors);
        TCheckedDocument doc(text);
        QTRY_VERIFY_WITH_TIMEOUT(doc.deliveries > 0, 30000);
        QCOMPARE(doc.phpErrors.size(), 1);
        // Each error as expected; the redeclaration goes on with where f() was declared first.
        const QStringList got = doc.phpErrors.first();
        QCOMPARE(got.size(), errors.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(got.at(i).startsWith(errors.at(i)), qPrintable(got.at(i)));
        QCOMPARE(doc.engineErrors.size(), 1);
        QVERIFY(doc.tempFiles().isEmpty());
    }

    // Code that PHP 8.2 accepts gives no row in the Syntax Check window: neither PHP's lint nor
    // the engine's error tokens report anything. Each file is checked as the open document.
    void validModernPhp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("namespaces")
            << "<?php\nnamespace App\\Models;\n\nuse DateTime;\nuse App\\Contracts\\{Shape, "
               "Sized};\nuse App\\Contracts\\\n    {Other};\n\nfunction helper() { return new "
               "\\DateTime('now'); }\necho namespace\\helper()->format('Y'), \\strlen('x'), "
               "\\PHP_EOL;\n";
        QTest::newRow("separator before a line break at the end")
            << "<?php\nuse Vendor\\Package\\\n{A, B};";
        QTest::newRow("traits, enums and readonly")
            << "<?php\ntrait Greets { public function hi() { yield 1; yield from [2]; } }\n"
               "trait Waves { public function hi() { return 2; } }\n"
               "enum Suit: string { case Hearts = 'H'; }\nclass Enum {}\n"
               "final class Box\n{\n    use Greets, Waves { Greets::hi insteadof Waves; }\n"
               "    public readonly int $n;\n    public function __construct(callable $f)\n"
               "    {\n        $this->n = match (true) { default => 1 };\n"
               "        $g = fn($x) => $x?->y ?? new Enum();\n"
               "        try { goto end; } finally { echo __DIR__, __NAMESPACE__; }\n"
               "        end:\n    }\n}\n";
        QTest::newRow("numbers")
            << "<?php\n$a = [0b1010, 0o17, 0X1F, 1_000_000, 1.5e1_0, 1., .5, 0x7f_ff];\n";
        QTest::newRow("nowdoc") << "<?php\n$s = <<<'EOT'\n  $config['null'] = {$a  \\x;\n  "
                                   "EOT;\necho \"{$o->m(')')}\";\n";
        QTest::newRow("attributes and spread")
            << "<?php\n#[Pure]\nfunction f(int ...$a): ?int { return $a[0] ** 2 <=> 1; }\n";
    }
    void validModernPhp()
    {
        QFETCH(QString, text);
        TCheckedDocument doc(text);
        QTRY_VERIFY_WITH_TIMEOUT(doc.deliveries > 0, 30000);
        QCOMPARE(doc.phpErrors.size(), 1);
        QCOMPARE(doc.phpErrors.first(), QStringList());
        QCOMPARE(doc.engineErrors.size(), 1);
        QCOMPARE(doc.engineErrors.first(), QStringList());
    }

    // A newer edit drops the check under way, and the interpreter it runs; destroying the manager
    // ends a check under way. Neither leaves the copy behind.
    void abortedAndShutdown()
    {
        QTemporaryDir bin;
        const QString slow =
            writeScript(bin.path(), "php", "echo started >> \"$0.log\"\nexec sleep 60\n");
        TCheckedDocument doc("<?php //TODO:one\n", slow);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(slow + ".log"), 30000);
        QCOMPARE(doc.tempFiles().size(), 1);
        doc.editor.Text = "<?php //TODO:two\n";
        doc.manager->EditorChanged(&doc.editor);
        // The aborted run is killed and its copy removed; the next one starts after the pause.
        QTRY_VERIFY_WITH_TIMEOUT(doc.manager->SyntaxCheckWorker()->IsWorkerIdle(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(QFile(slow + ".log").size(), qint64(16), 30000);
        QCOMPARE(doc.deliveries, 0);
        QCOMPARE(doc.tempFiles().size(), 1);
        doc.manager->CloseEditor(&doc.editor);
        doc.manager.reset();
        QVERIFY(doc.tempFiles().isEmpty());
    }

    // Interpreters that cannot run, hang or flood, and a copy that cannot be written: the engine
    // check and the comments still arrive, and the worker comes free.
    void badInterpreters_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("writableTemp");
        QTest::addColumn<bool>("runs");
        QTest::newRow("no interpreter") << QByteArray() << false << true << false;
        QTest::newRow("not executable") << QByteArray("exit 0\n") << false << true << false;
        QTest::newRow("never exits") << QByteArray("exec sleep 60\n") << true << true << true;
        QTest::newRow("prints 100 MB")
            << QByteArray("exec head -c 100000000 /dev/zero\n") << true << true << true;
        QTest::newRow("prints errors forever")
            << QByteArray("exec yes 'Parse error: x in y on line 1'\n") << true << true << true;
        QTest::newRow("temporary folder not writable")
            << QByteArray("exit 0\n") << true << false << false;
    }
    void badInterpreters()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, executable);
        QFETCH(bool, writableTemp);
        QFETCH(bool, runs);
        QTemporaryDir bin;
        QString php = bin.filePath("php");
        if (!script.isEmpty()) {
            // Every run leaves a mark first.
            php = writeScript(bin.path(), "php", "touch \"$0.ran\"\n" + script);
            if (!executable)
                QFile::setPermissions(php, QFile::ReadOwner | QFile::WriteOwner);
        }
        TCheckedDocument doc("<foo>\n<?php //TODO:still found\n", php);
        doc.manager->SyntaxCheckWorker()->TimeoutMs = 1000;
        if (!writableTemp)
            doc.manager->SyntaxCheck().TempFolder = QStringLiteral("/proc");
        QTRY_VERIFY_WITH_TIMEOUT(doc.deliveries > 0, 30000);
        QCOMPARE(doc.todos, QStringList{"2:14 still found"});
        QCOMPARE(doc.engineErrors.last(), QStringList{"1:2 HTML Invalid tag \"foo\""});
        QCOMPARE(doc.phpErrors.last(), QStringList{});
        QCOMPARE(QFile::exists(php + ".ran"), runs);
        QTRY_VERIFY_WITH_TIMEOUT(doc.manager->SyntaxCheckWorker()->IsWorkerIdle(), 30000);
        QVERIFY(doc.tempFiles().isEmpty());
    }

    // Keys typed faster than the pause: each one drops the check under way, no two interpreters
    // ever run at once, and the results arrive once, after the last key.
    void typing()
    {
        QTemporaryDir bin;
        // Reports when the previous run is still alive as it starts.
        const QString php = writeScript(
            bin.path(), "php",
            "p=\"$0.pid\"\nif [ -f \"$p\" ] && kill -0 \"$(cat \"$p\")\" 2>/dev/null; then echo "
            "overlap >> \"$0.log\"; fi\necho $$ > \"$p\"\necho run >> \"$0.log\"\nexec sleep "
            "0.3\n");
        TCheckedDocument doc("<?php //TODO:0\n", php);
        // A short pause first, so checks start between the keys and are dropped by the next.
        doc.manager->SyntaxCheckTimer()->setInterval(100);
        doc.type(10, 200, [](int key) { return QStringLiteral("<?php //TODO:%1\n").arg(key); });
        QTRY_VERIFY_WITH_TIMEOUT(doc.manager->SyntaxCheckWorker()->IsWorkerIdle(), 30000);
        QFile log(php + ".log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray runs = log.readAll();
        QVERIFY2(runs.count("run") > 1, runs.constData());
        QVERIFY2(!runs.contains("overlap"), runs.constData());

        doc.settle();
        doc.type(25, 200, [](int key) { return QStringLiteral("<?php //TODO:key %1\n").arg(key); });
        QTRY_VERIFY_WITH_TIMEOUT(doc.deliveries > 0, 30000);
        QCOMPARE(doc.todos, QStringList{"1:14 key 25"});
        QTest::qWait(1500);
        QCOMPARE(doc.deliveries, 1);
    }
};

QTEST_GUILESS_MAIN(TestSyntaxCheck)
#include "test_syntaxcheck.moc"

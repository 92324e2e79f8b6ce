// Declaration search over the parsed files and the code navigator: moving between declarations
// and the phpDoc blocks it writes, driven on lines held in memory.
#include "codeintel/CodeContainer.h"
#include "codeintel/CodeNavigator.h"
#include "codeintel/WebCodeManager.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../shell/TestFiles.h"

namespace {

// An editor over lines in memory, with a PHP-aware highlighter's range words kept current.
class TMemoryEditor : public QObject, public ICodeNavigatorEditor
{
public:
    // The engine is attached and the text scanned here, so the lines carry current range words
    // before the editor is handed to a manager. FEngine is declared before FHighlighter and so
    // outlives it on destruction.
    explicit TMemoryEditor(const QString &text)
    {
        FHighlighter.SetEngine(&FEngine);
        FLines.SetText(text);
        FLines.Rescan(FHighlighter);
    }
    // The interface asks for a mutable object from a const method, hence the cast. The tests pass
    // the same object to OpenEditor and WhenParsed, which is how a navigator call and a manager
    // call refer to one editor.
    QObject *EditorObject() const override { return const_cast<TMemoryEditor *>(this); }
    const IWebLineSource *Lines() const override { return &FLines; }
    TWebBase *Highlighter() const override { return &FHighlighter; }
    int CaretLine() const override { return Line; }
    int CaretColumn() const override { return Column; }
    void SetCaret(int line, int column) override
    {
        Line = line;
        Column = column;
    }
    // Centring also puts the caret in column 1, so a command that wants another column must set
    // the caret after centring. The expected stop 11:10 in adjacentDeclarations depends on that
    // order.
    void CentreLine(int line) override
    {
        Centred = line;
        SetCaret(line, 1);
    }
    void SelectText(int, int, int) override {}
    void InsertLine(int line, const QString &text) override
    {
        QVERIFY(Blocks > 0); // every edit is inside an undo block
        FLines.InsertLine(line - 1, text);
        FLines.Rescan(FHighlighter);
    }
    void BeginEditBlock() override { ++Blocks; }
    void EndEditBlock() override { ++Ends; }
    // The user types: the whole text is replaced.
    void Retype(const QString &text)
    {
        // Caret and block counters stay as they are, and no manager is told. A test that retypes
        // must call EditorChanged itself for the new text to be noticed.
        FLines.SetText(text);
        FLines.Rescan(FHighlighter);
    }

    QStringList Text() const
    {
        QStringList out;
        for (int i = 0; i < FLines.LineCount(); ++i)
            out << FLines.Line(i);
        return out;
    }

    int Line = 1;
    int Column = 1;
    int Centred = 0;
    // Blocks and Ends are running totals, not a nesting depth: closing a block leaves Blocks
    // alone. One finished editing command therefore reads 1 and 1, and a check-only call must
    // leave both untouched.
    int Blocks = 0;
    int Ends = 0;

private:
    TWebEngine FEngine;
    mutable TWebHtmlSyn FHighlighter;
    TWebLineList FLines;
};

// Handed to SetEditorTextReader, so the parser works on the lines in memory. The cast is
// unchecked: every editor opened in a manager that uses this reader has to be a TMemoryEditor.
// Joining with a line feed keeps parsed line numbers equal to the editor's.
bool readMemoryEditor(QObject *editor, QByteArray &text)
{
    text = static_cast<TMemoryEditor *>(editor)->Text().join(QLatin1Char('\n')).toUtf8();
    return true;
}

// The expected positions in the tests are counted from 1 in this text. For getValue, four spaces,
// "public " and "function " take 20 columns, so its name stands at 5:21. Inserting or reindenting
// a line here shifts the expectations of nearly every test below.
const char *const Shop = "<?php\n"
                         "class Shop\n"
                         "{\n"
                         "    const LIMIT = 3;\n"
                         "    public function getValue($a = -1, $b = 'x', $c)\n"
                         "    {\n"
                         "        return $a;\n"
                         "    }\n"
                         "    function reset() { $this->v = 0; }\n"
                         "}\n"
                         "function helper($on = TRUE, &$list = .5) {\n"
                         "    if ($on) { $budget = 1; }\n"
                         "}\n"
                         "$x = 1;\n"
                         "$x = 2;\n"
                         "$x = 3;\n";

// The queue is held until the editor is attached; otherwise the parser thread could take the entry
// while it is still a bare path, and these names exist only in memory. The editor opened last ends
// up as the active one.
void open(TWebCodeManager &m, const QString &path, TMemoryEditor &editor)
{
    m.LockQueue();
    m.AddFile(path);
    m.OpenEditor(path, &editor);
    m.SetActiveEditor(&editor);
    m.UnlockQueue();
}

// Opened, and its text parsed: the navigator's commands act at once.
bool openParsed(TWebCodeManager &m, const QString &path, TMemoryEditor &editor)
{
    open(m, path, editor);
    // The wait keeps processing events while it polls, for at most 20 seconds, and returns false
    // on timeout. Callers wrap the call in QVERIFY so that a parse that never finishes stops the
    // test there.
    return QTest::qWaitFor([&] { return m.FileState(path) == cfsParsed; }, 20000);
}

} // namespace

// Each test slot builds its own manager and editors, so nothing carries over between tests or data
// rows. A slot ending in _data supplies the rows for the slot of the same name, which runs once
// per row.
class TestNavigator : public QObject
{
    Q_OBJECT

private slots:
    void search_data()
    {
        QTest::addColumn<int>("kinds");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("found"); // "file:line:char name"
        const QStringList none;
        QTest::newRow("method by exact name") << int(cskFunction) << "getValue"
                                              << "" << QStringList{"a.php:5:21 getValue"};
        // Shop has getValue and the second file has GetValue; neither matches, so names are
        // compared with their letter case.
        QTest::newRow("other letter case") << int(cskFunction) << "getvalue"
                                           << "" << none;
        // Each assignment is a declaration of its own, reported in line order. The position is
        // that of the name after the dollar sign, hence column 2.
        QTest::newRow("variable assigned three times")
            << int(cskVariable) << "x"
            << "a.php" << QStringList{"a.php:14:2 x", "a.php:15:2 x", "a.php:16:2 x"};
        QTest::newRow("file filter") << int(cskFunction) << ""
                                     << "b.php" << QStringList{"b.php:1:16 GetValue"};
        QTest::newRow("file filter is exact") << int(cskFunction) << ""
                                              << "B.php" << none;
        // Kinds are bit flags: joined with a bitwise or, they ask for several at once, and the
        // results still come in the order of the text.
        QTest::newRow("classes and constants")
            << int(cskClass | cskConstant) << ""
            << "a.php" << QStringList{"a.php:2:7 Shop", "a.php:4:11 LIMIT"};
        // Shop exists, but as a class; the kind mask rules it out even though the name matches.
        QTest::newRow("kind not asked") << int(cskInterface) << "Shop"
                                        << "" << none;
    }
    void search()
    {
        QFETCH(int, kinds);
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QStringList, found);
        TWebCodeManager m;
        m.SetEditorTextReader(readMemoryEditor);
        TMemoryEditor a(Shop);
        TMemoryEditor b("<?php function GetValue() {}\n");
        open(m, "a.php", a);
        open(m, "b.php", b);
        QTRY_COMPARE(m.FileState("a.php"), int(cfsParsed));
        QTRY_COMPARE(m.FileState("b.php"), int(cfsParsed));
        // SearchDeclarations returns whether the parser is still working, so the thread has to be
        // idle before the result can be expected to be false.
        QTRY_VERIFY(!m.IsThreadWorking());
        TCodeSearchRecArray results;
        QVERIFY(!m.SearchDeclarations(quint32(kinds), results, name, file));
        QStringList got;
        for (const TCodeSearchRec &r : std::as_const(results)) {
            got << QString("%1:%2:%3 %4").arg(r.FileName).arg(r.Line).arg(r.Char).arg(r.Name);
            QCOMPARE(r.Item->NameText(), r.Name);
        }
        // Both lists are compared in order, so a row also fixes the sequence in which declarations
        // are returned.
        QCOMPARE(got, found);
        TWebCodeManager::FreeSearchResults(results);
        QVERIFY(results.isEmpty());
    }

    // Checks that a search made halfway through parsing reports that work is going on and returns
    // exactly the declarations of the files finished so far: 200 files of 50 functions, so 10000
    // in the end.
    void searchWhileParsing()
    {
        QTemporaryDir dir;
        TWebCodeManager m;
        QStringList files;
        for (int i = 0; i < 200; ++i) {
            QString text = "<?php\n";
            for (int f = 0; f < 50; ++f)
                text += QString("function f%1_%2($a) { return $a; }\n").arg(i).arg(f);
            files << dir.filePath(QString("f%1.php").arg(i));
            writeAll(files.last(), text.toUtf8());
        }
        for (const QString &f : std::as_const(files))
            m.AddFile(f);
        QTRY_VERIFY(m.FileState(files.last()) == cfsParsed); // the newest goes first
        // With the queue held the thread cannot go on: the search sees part of the files.
        m.LockQueue();
        TCodeSearchRecArray results;
        // Search and count happen under the same lock, so both see the same set of parsed files.
        // With 30 files done, for example, the search must return 1500 records.
        const bool working = m.SearchDeclarations(cskFunction, results);
        int parsed = 0;
        for (const QString &f : std::as_const(files))
            parsed += m.FileState(f) == cfsParsed;
        // Released before the checks, because a failing QVERIFY returns from the slot at once and
        // would leave the queue held while the manager is destroyed.
        m.UnlockQueue();
        QVERIFY(working);
        QCOMPARE(results.size(), parsed * 50);
        QVERIFY(parsed < files.size());
        QTRY_VERIFY_WITH_TIMEOUT(!m.IsThreadWorking(), 60000);
        QVERIFY(!m.SearchDeclarations(cskFunction, results));
        // The array still held the first search's records, at least the 50 of the newest file.
        // Exactly 10000 now shows that a search replaces the contents instead of appending.
        QCOMPARE(results.size(), 200 * 50);
    }

    void adjacentDeclarations()
    {
        TWebCodeManager m;
        m.SetEditorTextReader(readMemoryEditor);
        TMemoryEditor e(Shop);
        QVERIFY(openParsed(m, "a.php", e));
        TCodeNavigator *nav = m.Navigator();
        const quint32 kinds = cskFunction | cskClass;
        QStringList visited;
        // Five steps over four matching declarations: the fifth must leave the caret at 11:10.
        // LIMIT at 4:11 is passed over because constants are not among the kinds asked for.
        for (int i = 0; i < 5; ++i) {
            nav->NextDeclaration(e, kinds);
            visited << QString("%1:%2").arg(e.Line).arg(e.Column);
        }
        // Shop, getValue, reset, helper, then nothing after the last one.
        QCOMPARE(visited, (QStringList{"2:7", "5:21", "9:14", "11:10", "11:10"}));
        QCOMPARE(e.Centred, 11);
        nav->PreviousDeclaration(e, kinds);
        QCOMPARE(QString("%1:%2").arg(e.Line).arg(e.Column), QString("9:14"));
        e.SetCaret(1, 1);
        nav->PreviousDeclaration(e, kinds);
        QCOMPARE(QString("%1:%2").arg(e.Line).arg(e.Column), QString("1:1"));
        nav->NextDeclaration(e, cskVariable | cskConstant);
        QCOMPARE(QString("%1:%2").arg(e.Line).arg(e.Column), QString("4:11"));

        // A document the manager does not know: nothing moves.
        TMemoryEditor stranger(Shop);
        // The stranger holds the same text but was never opened in the manager. Its block count
        // must stay 0, so a refused command does not even open an empty undo block.
        nav->NextDeclaration(stranger, kinds);
        QCOMPARE(stranger.Line, 1);
        QVERIFY(!nav->CommentFunction(stranger, false, false));
        QVERIFY(!nav->CommentAllFunctions(stranger, false, false));
        QCOMPARE(stranger.Text(), e.Text());
        QCOMPARE(stranger.Blocks, 0);
    }

    // A command given to the manager runs once the editor's current text is parsed: an edit
    // made just before is seen; commands of one editor run in their order; a command whose text
    // is never parsed within its time, or whose file leaves the queue, is dropped unrun. Without
    // that parse the navigator itself neither moves nor writes.
    void commandsWaitForTheParse()
    {
        TWebCodeManager m;
        bool readable = true;
        // The reader captures the flag by reference, so clearing it later makes every following
        // read fail and keeps new text from being parsed.
        m.SetEditorTextReader([&](QObject *editor, QByteArray &text) {
            return readable && readMemoryEditor(editor, text);
        });
        TMemoryEditor e(Shop);
        open(m, "a.php", e);
        TCodeNavigator *nav = m.Navigator();
        e.SetCaret(17, 1);
        QStringList done;
        // False means the command did not run within the call. Both commands are still counted as
        // waiting right after, and run while QTRY_COMPARE processes events.
        QVERIFY(!m.WhenParsed(&e, [&] {
            nav->NextDeclaration(e, cskFunction);
            done << "next";
        }));
        QVERIFY(!m.WhenParsed(&e, [&] { done << "second"; }));
        QCOMPARE(m.WaitingCommands(), 2);
        QTRY_COMPARE(done, (QStringList{"next", "second"}));
        QCOMPARE(e.Line, 17); // nothing after the caret yet
        QCOMPARE(m.WaitingCommands(), 0);
        // Parsed: at once.
        QVERIFY(m.WhenParsed(&e, [&] { done << "now"; }));
        QCOMPARE(done.size(), 3);

        // Typed and at once asked for: the command runs with the parse of the new text.
        e.Retype(QString(Shop) + "function later() {}\n");
        m.EditorChanged(&e);
        QVERIFY(!m.WhenParsed(&e, [&] { nav->NextDeclaration(e, cskFunction); }));
        // Called directly, past the waiting list: the new text is not parsed yet, so the caret
        // must stay in column and line until the queued command moves it.
        nav->NextDeclaration(e, cskFunction);
        QCOMPARE(e.Line, 17);
        QTRY_COMPARE(QString("%1:%2").arg(e.Line).arg(e.Column), QString("17:10"));
        e.Retype(QString(Shop) + "function later() {}\nfunction last() {}\n");
        m.EditorChanged(&e);
        e.SetCaret(18, 1);
        bool commented = false;
        m.WhenParsed(&e, [&] { commented = nav->CommentFunction(e, false, false); });
        QTRY_VERIFY(commented);
        QCOMPARE(e.Text().mid(17, 2), (QStringList{"/**", " * last()"}));

        // Never parsed within the wait: nothing moves, nothing is written.
        readable = false;
        e.Retype(Shop);
        m.EditorChanged(&e);
        const QStringList before = e.Text();
        // Inside getValue and inside Shop, where both comment commands succeed once the text is
        // parsed. Their refusal below can therefore only come from the missing parse.
        e.SetCaret(7, 5);
        int ran = 0;
        // The short limit of 300 lets the command lapse well before QTRY_COMPARE gives up; the
        // count of waiting commands then falls to 0 with ran still 0.
        QVERIFY(!m.WhenParsed(
            &e, [&] { ++ran; }, false, 300));
        QVERIFY(!nav->CommentFunction(e, false, false));
        QVERIFY(!nav->CommentClass(e, false, "", "", "", "", ""));
        QTRY_COMPARE(m.WaitingCommands(), 0);
        QCOMPARE(ran, 0);
        QCOMPARE(e.Text(), before);

        // Removed while a command waits for it.
        QVERIFY(!m.WhenParsed(&e, [&] { ++ran; }));
        QCOMPARE(m.WaitingCommands(), 1);
        m.RemoveFile("a.php");
        QCOMPARE(m.WaitingCommands(), 0);
        QCOMPARE(m.FileState("a.php"), -1);
        // For a removed file WhenParsed also returns false, although nothing is left waiting.
        // False alone thus does not promise that the command will run later; the short wait gives
        // a stray run the chance to show.
        QVERIFY(!m.WhenParsed(&e, [&] { ++ran; }));
        QTest::qWait(50);
        QCOMPARE(ran, 0);
    }

    void commentFunction_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("block");
        // Parameter types come from the default values: -1 gives integer, a quoted text string, no
        // default mixed. The block takes over the indentation of the declaration, and a body that
        // returns a value gets a bare return tag.
        QTest::newRow("method with return") << 7 << 5 << true
                                            << QStringList{"    /**",
                                                           "     * Shop::getValue()",
                                                           "     * ",
                                                           "     * @param integer $a",
                                                           "     * @param string $b",
                                                           "     * @param mixed $c",
                                                           "     * @return",
                                                           "     */"};
        // Column 5 is the first letter of public, so a function's range begins at its modifiers
        // and not at the function keyword. The empty block means that only the result and the undo
        // counts are checked.
        QTest::newRow("on the modifiers") << 5 << 5 << true << QStringList{};
        QTest::newRow("without return") << 9 << 30 << true
                                        << QStringList{"    /**", "     * Shop::reset()", "     * ",
                                                       "     * @return void", "     */"};
        // The reference sign of the second parameter is left out of its tag, and TRUE counts as
        // bool in capitals too.
        QTest::newRow("function") << 12 << 1 << true << QStringList{"/**",
                                                                    " * helper()",
                                                                    " * ",
                                                                    " * @param bool $on",
                                                                    " * @param integer $list",
                                                                    " * @return void",
                                                                    " */"};
        QTest::newRow("between functions") << 10 << 1 << false << QStringList{};
        QTest::newRow("before any") << 1 << 1 << false << QStringList{};
        QTest::newRow("after the last") << 14 << 1 << false << QStringList{};
    }
    void commentFunction()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, found);
        QFETCH(QStringList, block);
        TWebCodeManager m;
        m.SetEditorTextReader(readMemoryEditor);
        TMemoryEditor e(Shop);
        QVERIFY(openParsed(m, "a.php", e));
        e.SetCaret(line, column);
        const QStringList before = e.Text();
        QCOMPARE(m.Navigator()->CommentFunction(e, true, false), found);
        QCOMPARE(e.Text(), before); // check only changes nothing
        QCOMPARE(m.Navigator()->CommentFunction(e, false, false), found);
        if (!found) {
            QCOMPARE(e.Text(), before);
            return;
        }
        // One block after two calls: the check-only call opened none.
        QCOMPARE(e.Blocks, 1);
        QCOMPARE(e.Ends, 1);
        if (block.isEmpty())
            return;
        // The block stands where the declaration was; the line above it is centred.
        QCOMPARE(e.Text().mid(e.Centred, block.size()), block);
        QCOMPARE(e.Text().size(), before.size() + block.size());
    }

    void commentWithoutParameters()
    {
        TWebCodeManager m;
        m.SetEditorTextReader(readMemoryEditor);
        TMemoryEditor e(Shop);
        QVERIFY(openParsed(m, "a.php", e));
        e.SetCaret(12, 1);
        QVERIFY(m.Navigator()->CommentFunction(e, false, true));
        QCOMPARE(e.Text().mid(10, 5),
                 (QStringList{"/**", " * helper()", " * ", " * @return void", " */"}));
    }

    void commentClass()
    {
        TWebCodeManager m;
        m.SetEditorTextReader(readMemoryEditor);
        TMemoryEditor e(Shop);
        QVERIFY(openParsed(m, "a.php", e));
        e.SetCaret(4, 5);
        QVERIFY(m.Navigator()->CommentClass(e, false, "public", "1.0", "2026 Me", "Ann", "shop"));
        QCOMPARE(e.Text().mid(1, 10),
                 (QStringList{"/**", " * Shop", " * ", " * @package shop", " * @author Ann",
                              " * @copyright 2026 Me", " * @version 1.0", " * @access public",
                              " */", "class Shop"}));
        e.SetCaret(22, 1); // helper, outside the class
        QVERIFY(!m.Navigator()->CommentClass(e, true, "", "", "", "", ""));
    }

    // Every function and method gets its block, the caret stays, and PHP reads the blocks back
    // as the doc comments of its functions.
    void commentAllFunctions()
    {
        TWebCodeManager m;
        m.SetEditorTextReader(readMemoryEditor);
        TMemoryEditor e(Shop);
        QVERIFY(openParsed(m, "a.php", e));
        e.SetCaret(9, 3);
        QVERIFY(m.Navigator()->CommentAllFunctions(e, true, false));
        QCOMPARE(e.Blocks, 0);
        QVERIFY(m.Navigator()->CommentAllFunctions(e, false, false));
        // All three blocks share a single undo block, so one undo takes the whole command back.
        QCOMPARE(e.Blocks, 1);
        QCOMPARE(QString("%1:%2").arg(e.Line).arg(e.Column), QString("9:3"));
        const QStringList text = e.Text();
        // The count compares whole lines, so the two indented openings of the methods and the one
        // of helper are counted separately and add up to 3.
        QCOMPARE(text.count("    /**") + text.count("/**"), 3);

        const QString php = QStandardPaths::findExecutable("php");
        if (php.isEmpty())
            QSKIP("php is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath("shop.php");
        writeAll(file, text.join(QLatin1Char('\n')).toUtf8());
        QProcess lint;
        lint.start(php, {"-l", file});
        QVERIFY(lint.waitForFinished(30000));
        QCOMPARE(lint.exitCode(), 0);
        QProcess read;
        read.start(php, {"-dxdebug.mode=off", "-r",
                         "require $argv[1];"
                         "foreach ([new ReflectionMethod('Shop', 'getValue'),"
                         "          new ReflectionMethod('Shop', 'reset'),"
                         "          new ReflectionFunction('helper')] as $f)"
                         "  echo $f->getDocComment(), \"\\n--\\n\";",
                         file});
        QVERIFY(read.waitForFinished(30000));
        const QString out = QString::fromUtf8(read.readAllStandardOutput());
        // A function without a doc comment would print only the separator; the empty part is
        // skipped, and the count then falls below 3.
        const QStringList docs = out.split("\n--\n", Qt::SkipEmptyParts);
        QCOMPARE(docs.size(), 3);
        // PHP returns a doc comment from its opening sign on, so the first line has lost its
        // indentation while the others keep theirs.
        QCOMPARE(docs.at(0), QString("/**\n     * Shop::getValue()\n     * \n"
                                     "     * @param integer $a\n     * @param string $b\n"
                                     "     * @param mixed $c\n     * @return\n     */"));
        // Commenting all functions writes a bare return tag for reset and helper, whereas
        // commentFunction expects void for the same two.
        QCOMPARE(docs.at(1),
                 QString("/**\n     * Shop::reset()\n     * \n     * @return\n     */"));
        QCOMPARE(docs.at(2), QString("/**\n * helper()\n * \n * @param bool $on\n"
                                     " * @param integer $list\n * @return\n */"));
    }
};

// Starts the tests with a core application and no GUI, which still gives the event processing the
// waits need. The moc include follows because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNavigator)
#include "test_navigator.moc"

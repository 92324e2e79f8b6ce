// Template auto-completion: the list layouts, the token before the caret, the expansion at the
// caret's column, and Ctrl+J in an editor.
#include "authoring/uAutoCompleteList.h"
#include "authoring/ui/uSynAutoComplete.h"
#include "shell/ui/editor/uCodeEditor.h"

#include "EditorMarks.h"

#include <QTest>

using namespace EditorMarks;

// Checks template completion from the text of a list to the key press in an editor. Three
// table-driven cases pair a _data slot of rows with a slot that runs once for each row: parsing
// list lines into names, descriptions and bodies, finding the token before a column, and expanding
// that token with Ctrl+J. The editor texts carry their caret as a mark, which set() turns into a
// position and get() writes back. The last case covers which editors a completion serves, and what
// is left when one of them is deleted.
class TestAutoComplete : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QStringList>("bodies");
        // The empty line under "[e |]" is dropped, so its body is just "x". A tab parts name and
        // description as the bar does, and the last header counts without a closing bracket or a
        // body.
        QTest::newRow("sections")
            << QStringList{"[if | condition]", "if (|) {", "}", "[e |]", "", "x", "[n\tdesc"}
            << QStringList{"if", "e", "n"} << QStringList{"condition", "", "desc"}
            << QStringList{"if (|) {\r\n}", "x", ""};
        // A line without a leading equal sign names an entry. The lines with one, less the sign,
        // form its body and are joined with CR LF.
        QTest::newRow("equal signs") << QStringList{"arr", "=array(|)", "", "fn", "=function", "=}"}
                                     << QStringList{"arr", "fn"} << QStringList{"", ""}
                                     << QStringList{"array(|)", "function\r\n}"};
        // A body before any name goes to the first named entry.
        QTest::newRow("nameless body")
            << QStringList{"[ | x]", "lost", "[a | ]", "b"} << QStringList{"a"} << QStringList{""}
            << QStringList{"lost\r\nb"};
        QTest::newRow("empty") << QStringList() << QStringList() << QStringList() << QStringList();
    }
    void parse()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, names);
        QFETCH(QStringList, descriptions);
        QFETCH(QStringList, bodies);
        const TAutoCompleteEntries entries = ParseCompletionList(lines);
        QCOMPARE(entries.Names, names);
        QCOMPARE(entries.Descriptions, descriptions);
        QCOMPARE(entries.Bodies, bodies);
    }

    void token_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("token");
        QTest::newRow("word") << "  fore" << 7 << "fore";
        QTest::newRow("after parenthesis") << "f(bar" << 6 << "bar";
        QTest::newRow("after dot") << "a.b" << 4 << "b";
        QTest::newRow("tag") << "x <table" << 9 << "<table";
        // Columns count from 1 and give the place of the caret: at column 4 of "abcdef" three
        // characters stand before it, so the token is "abc".
        QTest::newRow("mid word") << "abcdef" << 4 << "abc";
        QTest::newRow("after blank") << "ab " << 4 << "";
        QTest::newRow("beyond the end") << "ab" << 9 << QString();
    }
    void token()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, token);
        const QString got = CompletionToken(line, column, "()[]{}.");
        QCOMPARE(got, token);
        // QString compares null and empty as equal, so the null result for a column past the
        // line's end needs a check of its own.
        QCOMPARE(got.isNull(), token.isNull());
    }

    // Ctrl+J in an editor, with the list the user would keep.
    void expand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start tag") << "<html>‸"
                                   << "<html>‸</html>";
        // The letter fits table, tr and trow alike, so nothing is inserted. "ta" fits only table,
        // and the exact name "tr" wins over the longer trow.
        QTest::newRow("ambiguous t") << "t‸"
                                     << "t‸";
        QTest::newRow("ta") << "ta‸"
                            << "<table>\n  <tr>‸</tr>\n</table>";
        QTest::newRow("tr over trow") << "tr‸"
                                      << "<tr>‸</tr>";
        QTest::newRow("trow") << "trow‸"
                              << "<tr class=\"row\">‸</tr>";
        // The token includes the bracket, and no name in the list starts with "<b"; the entry b
        // does not count.
        QTest::newRow("'<' taken in") << "<b‸"
                                      << "<b‸";
        QTest::newRow("after a blank") << "x b‸"
                                       << "x <b>‸</b>";
        // Eight characters stand before the token, so the body's further lines gain eight blanks:
        // the <tr> line has 8 + 2 = 10.
        QTest::newRow("column 9") << "        ta‸"
                                  << "        <table>\n          <tr>‸</tr>\n        </table>";
        QTest::newRow("caret on line 2, column 9") << "  f(a, fn‸"
                                                   << "  f(a, function () {\n          ‸\n       }";
        QTest::newRow("case") << "HTML‸"
                              << "<html>‸</html>";
        // A body without a bar leaves the caret behind the inserted text.
        QTest::newRow("no marker") << "x lf‸"
                                   << "x a\n    b‸";
        QTest::newRow("trailing line break") << "one‸"
                                             << "a‸";
        QTest::newRow("array line") << "arr‸"
                                    << "$a = [\n[1, 2]‸,\n];";
        QTest::newRow("caret beyond the line end") << "ta\n‸"
                                                   << "ta\n‸";
        // The indent counts characters, not bytes: "€ " is two characters but four bytes in UTF-8,
        // and the <tr> line gets 2 + 2 blanks.
        QTest::newRow("non-ASCII before") << "€ ta‸"
                                          << "€ <table>\n    <tr>‸</tr>\n  </table>";
    }
    void expand()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TCodeEditor editor;
        editor.SetLineEnding(1);
        editor.setEolMode(QsciScintilla::EolUnix);
        editor.AddCompletionKey(QKeySequence("Ctrl+J"));
        TSynAutoComplete completion(&editor);
        completion.SetEditor(&editor);
        completion.SetEntries(CompletionEntriesFromItems({
            {"<html>", "<html>|</html>"},
            {"html", "<html>|</html>"},
            {"table", "<table>\n  <tr>|</tr>\n</table>"},
            {"tr", "<tr>|</tr>"},
            {"trow", "<tr class=\"row\">|</tr>"},
            {"b", "<b>|</b>"},
            {"fn", "function () {\n   |\n}"},
            {"lf", "a\n  b"},
            {"one", "a|\n"},
            {"arr", "$a = [\n[1, 2]|,\n];"},
        }));
        set(&editor, text);
        const QString original = editor.text();
        QTest::keyClick(&editor, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(get(&editor), expected);
        // One undo must bring back the whole text, so an expansion has to be a single undo step.
        // Rows that insert nothing have no step to take back.
        if (editor.text() != original) {
            editor.undo();
            QCOMPARE(editor.text(), original);
        }
    }

    void servesEditors()
    {
        // On the heap, because the editor has to be deleted while the completion still lives.
        auto *editor = new TCodeEditor;
        TSynAutoComplete completion(nullptr);
        QVERIFY(!completion.AddEditor(nullptr));
        completion.SetEditor(editor);
        // Adding the editor already set succeeds but must not enter it twice, hence the count of
        // 1.
        QVERIFY(completion.AddEditor(editor));
        QCOMPARE(completion.EditorCount(), 1);
        // The caret stands right behind "x", which names an entry, so only the read-only state can
        // keep Execute from inserting "y".
        editor->setReadOnly(true);
        completion.SetAutoCompleteList({"[x]", "y"});
        editor->setText("x");
        editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, 1);
        completion.Execute(editor);
        QCOMPARE(editor->text(), QString("x"));
        delete editor;
        QCOMPARE(completion.EditorCount(), 0);
        QCOMPARE(completion.Editor(), nullptr);
    }
};

QTEST_MAIN(TestAutoComplete)
#include "test_autocomplete.moc"

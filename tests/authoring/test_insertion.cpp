// The roads by which text reaches a document (wrap, buffer, direct insertion) and the PHP and
// phpDoc insert commands built on them.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/uPhpInsertTexts.h"
#include "authoring/ui/uInsertionChannel.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "authoring/ui/uPhpInsertCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainItems.h"
#include "shell/ui/host/uWorkbench.h"

#include "EditorMarks.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace EditorMarks;

// Drives the insertions through a real main window: a test opens a document, fills it from a
// string with marks, inserts through the channel or by triggering a menu action, and reads the
// document back with the marks. In these strings ‸ is the caret and ⟨ ⟩ enclose the selection. One
// form serves all slots, and cleanup closes the documents after each of them, so a slot starts
// without any. Settings changed on the form outlive the slot that changed them.
class TestInsertion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Created in initTestCase, once the configuration folder is redirected, and deleted in
    // cleanupTestCase; it has no parent that would do so.
    TMainForm *m_form = nullptr;

    TInsertionChannel *channel() { return TMainAssembly::AuthoringCommands(*m_form)->Channel; }
    TPhpInsertCommands *php() { return TMainAssembly::AuthoringCommands(*m_form)->PhpCommands; }
    // A lineEnding of 0 means CR LF, any other value LF. The number is set on the editor and the
    // matching mode on the Scintilla base, so that both agree.
    TCodeEditor *newDocument(int lineEnding)
    {
        TMainChildForm *window = m_form->New();
        window->EditMemo()->SetLineEnding(lineEnding);
        window->EditMemo()->setEolMode(lineEnding == 0 ? QsciScintilla::EolWindows
                                                       : QsciScintilla::EolUnix);
        return window->EditMemo();
    }
    void closeDocuments()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            // The flag is cleared first so that close() meets no unsaved changes.
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // QTRY_VERIFY runs the event loop while it waits, which gives windows that are removed
        // later the time to leave the list.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }
    QAction *item(const char *name)
    {
        // value(0) gives a null pointer for an empty list, where first() would not be allowed.
        return FindItems(m_form, TMainAssembly::MDIArea(*m_form), QLatin1String(name)).value(0);
    }

private slots:
    void initTestCase()
    {
        // Must come before the form is built, so that whatever it reads from the configuration
        // folder comes from the temporary one and not from the user's.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm;
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // The expected texts below contain "\t" wherever a skeleton is indented, so the tab is
        // fixed here.
        TMainAssembly::Host(*m_form).Workbench.SessionFiles().IndentText = QStringLiteral("\t");
    }
    void cleanupTestCase()
    {
        closeDocuments();
        delete m_form;
    }
    void cleanup() { closeDocuments(); }

    // The text and expected columns use a plain "\n", which the test turns into the document's
    // ending. The before and after columns are passed on as they are, so their CR LF has to be
    // converted by the insertion itself.
    void wrap_data()
    {
        QTest::addColumn<int>("lineEnding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expected");
        QTest::newRow("selected word") << 1 << "a ⟨word⟩ b"
                                       << "<b>"
                                       << "</b>"
                                       << "a <b>⟨word⟩</b> b";
        QTest::newRow("caret") << 1 << "a ‸b"
                               << "<b>"
                               << "</b>"
                               << "a <b>‸</b>b";
        // With nothing to put behind it, the caret ends up after the inserted text.
        QTest::newRow("empty after, caret") << 1 << "x‸"
                                            << "<br />"
                                            << ""
                                            << "x<br />‸";
        // The selection is kept, not replaced: the inserted text goes in front of it.
        QTest::newRow("empty after, selection") << 1 << "⟨x⟩"
                                                << "<br />"
                                                << ""
                                                << "<br />⟨x⟩";
        QTest::newRow("lines") << 1 << "a⟨l1\nl2⟩b"
                               << "<div>"
                               << "</div>"
                               << "a<div>⟨l1\nl2⟩</div>b";
        // Both parts change from CR LF to LF. The two blanks in front of the caret are not
        // repeated on the new lines, which start with the given tab or at the margin.
        QTest::newRow("CR LF + indent, LF document") << 1 << "  ‸"
                                                     << "<?php\r\n\t"
                                                     << "\r\n?>"
                                                     << "  <?php\n\t‸\n?>";
        QTest::newRow("CR LF + indent, CR LF document") << 0 << "x\n‸"
                                                        << "<?php\r\n\t"
                                                        << "\r\n?>"
                                                        << "x\n<?php\n\t‸\n?>";
        // In UTF-8 the four characters before the caret take 2 + 2 + 3 + 1 = 8 bytes. A mix-up of
        // character and byte counts would put the caret in the wrong place, which plain ASCII rows
        // cannot show.
        QTest::newRow("non-ASCII before the caret") << 1 << "äö€ ‸;"
                                                    << "f("
                                                    << ")"
                                                    << "äö€ f(‸);";
        QTest::newRow("non-ASCII selection") << 0 << "ü\n⟨€x⟩ y"
                                             << "<i>"
                                             << "</i>"
                                             << "ü\n<i>⟨€x⟩</i> y";
    }
    void wrap()
    {
        QFETCH(int, lineEnding);
        QFETCH(QString, text);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, expected);
        const QString eol = lineEnding == 0 ? "\r\n" : "\n";
        TCodeEditor *editor = newDocument(lineEnding);
        set(editor, text, eol);
        // Taken after the line endings are in place, so that it can be compared directly with the
        // text after the undo.
        const QString original = editor->text();
        channel()->WrapSelection(before, after);
        bool caretAtStart = false;
        QCOMPARE(get(editor, &caretAtStart), withEol(expected, eol));
        // Required of every row: after a wrap the caret stands at the start of the selection, not
        // at its end.
        QVERIFY(caretAtStart);
        // A single undo must take back both parts, so the two insertions have to form one undo
        // step.
        editor->undo();
        QCOMPARE(editor->text(), original);
        // The twin for callers without a selection.
        if (!text.contains(QChar(0x27E8))) {
            set(editor, text, eol);
            // Rows with U+27E8, the opening selection mark, are left out. For the others the pair
            // must give the same text and caret as WrapSelection.
            channel()->InsertTextPair(before, after);
            QCOMPARE(get(editor), withEol(expected, eol));
        }
    }

    void undoSteps()
    {
        TCodeEditor *editor = newDocument(1);
        set(editor, "‸");
        channel()->WrapSelection("<a>", "</a>");
        // The caret stands between the first pair, so the second pair nests inside it and the
        // typed x lands innermost.
        channel()->WrapSelection("<b>", "</b>");
        QTest::keyClicks(editor, "x");
        QCOMPARE(editor->text(), QString("<a><b>x</b></a>"));
        // Typing is a step apart from the wrap before it: the first undo removes only the x, the
        // second only the inner pair.
        editor->undo();
        QCOMPARE(editor->text(), QString("<a><b></b></a>"));
        editor->undo();
        QCOMPARE(editor->text(), QString("<a></a>"));
        // The focus must be in the editor after the insertions. It may arrive late from the window
        // system, hence the waiting form.
        QTRY_VERIFY(editor->hasFocus());
    }

    void buffer()
    {
        TInsertBuffer *memo = channel()->MemoInsert;
        // No document: nothing changes, and the buffer is emptied so the text inserts later.
        memo->SetText("<hr />");
        QCOMPARE(memo->Text(), QString());
        TCodeEditor *editor = newDocument(0);
        set(editor, "a⟨bc⟩d", "\r\n");
        // Setting the text is the insertion: it replaces the selected "bc", leaves the caret
        // behind the new text and empties the buffer again.
        memo->SetText("1\r\n2");
        QCOMPARE(get(editor), QString("a1\r\n2‸d"));
        QCOMPARE(memo->Text(), QString());
        // The same text a second time must insert again. It goes in at the caret, so "a1\r\n2" is
        // followed by another "1\r\n2" before the d.
        memo->SetText("1\r\n2");
        QCOMPARE(get(editor), QString("a1\r\n21\r\n2‸d"));
        // Only the second insertion is undone, so each one is its own step.
        editor->undo();
        QCOMPARE(editor->text(), QString("a1\r\n2d"));
        // Direct insertion.
        set(editor, "⟨x⟩");
        channel()->InsertDirect("$_SERVER[\"PHP_SELF\"]");
        QCOMPARE(get(editor), QString("$_SERVER[\"PHP_SELF\"]‸"));
    }

    void indentAndEnding()
    {
        TMainAssembly::Host(*m_form).Workbench.SessionFiles().IndentText = QString();
        QCOMPARE(channel()->IndentText(), QString());
        // A bare LF inside the indentation comes back as CR LF, the form in which the insert texts
        // carry their line breaks.
        TMainAssembly::Host(*m_form).Workbench.SessionFiles().IndentText = "  \n  ";
        QCOMPARE(channel()->IndentText(), QString("  \r\n  "));
        // Puts the tab back, because the later slots use the same form and expect it.
        TMainAssembly::Host(*m_form).Workbench.SessionFiles().IndentText = "\t";
        QCOMPARE(EmptyElementEnding(2), QString(">"));
        QCOMPARE(EmptyElementEnding(3), QString(" />"));
        // The free function above takes the version as a number, while the channel's method reads
        // it from this setting at each call: 0 gives the HTML ending and 4 the XHTML one.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbVersionHTML.ItemIndex", 0);
        QCOMPARE(channel()->EmptyElementEnding(), QString(">"));
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbVersionHTML.ItemIndex", 4);
        QCOMPARE(channel()->EmptyElementEnding(), QString(" />"));
    }

    void phpCommands_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The item column holds the object name of an action. The same statement can hang on
        // several items, as this row and the next show with two names for the if skeleton.
        QTest::newRow("if, selection") << "btn_item_php_statements1"
                                       << "⟨$a > 1⟩"
                                       << "if (⟨$a > 1⟩) {\n\t\n}";
        QTest::newRow("if, caret") << "itemPHPCS_1"
                                   << "‸"
                                   << "if (‸) {\n\t\n}";
        QTest::newRow("if else") << "itemPHPCS_2"
                                 << "‸"
                                 << "if (‸) {\n\n\t} else {\n\n}";
        QTest::newRow("switch") << "btnJavaScriptStatements9"
                                << "‸"
                                << "switch (‸){ \n\tcase :\n\tbreak;\n\n\tcase :\n\tbreak;\n\n"
                                   "\tcase :\n\tbreak;\n\n\tdefault :\n}";
        // Here the selection becomes the body, while the if skeletons take it as the condition.
        QTest::newRow("do while") << "itemPHPCS_6"
                                  << "⟨f();⟩"
                                  << "do {\n\t⟨f();⟩\n} while ();";
        QTest::newRow("continue") << "btnJavaScriptStatements"
                                  << "‸"
                                  << "continue;‸";
        // The whole statement goes in front and nothing behind, so a selection ends up after
        // "return();" and not between the parentheses.
        QTest::newRow("return") << "btn_item_php_statements13"
                                << "⟨x⟩"
                                << "return();⟨x⟩";
        QTest::newRow("php tags") << "ItemPHPInsert"
                                  << "⟨echo 1;⟩"
                                  << "<?php\n\t⟨echo 1;⟩\n?>";
        QTest::newRow("short tags") << "btn_item_php_tags2"
                                    << "‸"
                                    << "<?\n\t‸\n?>";
        QTest::newRow("class") << "btnClass"
                               << "⟨Foo⟩"
                               << "class ⟨Foo⟩{\n\t\n}";
        QTest::newRow("function") << "btn_item_php_function"
                                  << "‸"
                                  << "function ‸(){\n\t\n}";
        QTest::newRow("variable") << "btnVariable"
                                  << "⟨a⟩"
                                  << "$⟨a⟩;";
        QTest::newRow("include") << "btn_item_php_includefile"
                                 << "⟨a.php⟩"
                                 << "include ('⟨a.php⟩');";
        QTest::newRow("require_once") << "itemPHPCS_17"
                                      << "‸"
                                      << "require_once ('‸');";
        // Server variables replace the selection, unlike the statements, which wrap it.
        QTest::newRow("PHP_SELF") << "btn_item_php_servervariables1"
                                  << "⟨x⟩"
                                  << "$_SERVER[\"PHP_SELF\"]‸";
        QTest::newRow("AUTH_TYPE") << "btn_item_php_servervariables34"
                                   << "‸"
                                   << "$_SERVER[\"AUTH_TYPE\"]‸";
        // Without a selection the caret waits on the first star line, and one more empty star line
        // follows.
        QTest::newRow("DocBlock, caret") << "TBXItem178"
                                         << "‸"
                                         << "/**\n*‸\n*\n*/";
        // Each selected line gets "* " in front and the caret ends behind the block, with nothing
        // selected.
        QTest::newRow("DocBlock, lines") << "TBXItem178"
                                         << "⟨a\nb⟩"
                                         << "/**\n* a\n* b\n*/‸";
        QTest::newRow("@param tag") << "btn_phpdoc_18"
                                    << "‸"
                                    << "@param ‸";
        QTest::newRow("@param tag, toolbar") << "btn_toolbar_phpdoc_18"
                                             << "⟨$a⟩"
                                             << "@param ⟨$a⟩";
        // An inline tag is closed by its brace at once, and the caret goes behind the blank after
        // it.
        QTest::newRow("inline tag") << "btn_phpdoc_36"
                                    << "‸"
                                    << "{@tutorial} ‸";
        // The fixed tags end without the blank that the numbered tag items add, so the caret
        // touches the word.
        QTest::newRow("@param fixed") << "btn_phpdoc_param"
                                      << "‸"
                                      << "@param‸";
        QTest::newRow("@staticvar fixed") << "btn_phpdoc_staticvar"
                                          << "‸"
                                          << "@staticvar‸";
    }
    void phpCommands()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TCodeEditor *editor = newDocument(1);
        set(editor, text);
        // The fetched column is also called item and hides the method, so the call needs this->.
        // An empty name gives a null action, which the next check reports.
        QAction *action = item.isEmpty() ? nullptr : this->item(item.toLatin1().constData());
        QVERIFY2(action, qPrintable(item));
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(get(editor), expected);
    }

    void itemsFollowTheDocuments()
    {
        // No document is open at this point, since cleanup closed those of the slot before.
        QVERIFY(!item("ItemPHPInsert")->isEnabled());
        QVERIFY(!item("MenuItemPHP")->isEnabled());
        // The phpDoc toolbar button stays enabled without a document, unlike the PHP menu entries,
        // so its items can be triggered in that state.
        QVERIFY(item("btn_toolbar_phpdoc")->isEnabled());
        QVERIFY(!item("ItemPHPphpDoc")->isVisible());
        QCOMPARE(PhpServerVariables().size(), 34);
        QCOMPARE(PhpDocTags().size(), 35);
        QCOMPARE(PhpDocFixedTags().size(), 28);
        // The toolbar's tag items wrap, which does nothing without a document.
        item("btn_toolbar_phpdoc_18")->trigger();
        newDocument(1);
        QVERIFY(item("ItemPHPInsert")->isEnabled());
        QVERIFY(item("MenuItemJavaScript")->isEnabled());
    }

    // The skeletons around a sample selection inside "<?php" are code PHP accepts.
    void skeletonsPassPhpLint_data()
    {
        // Each selection is chosen to be valid at the place where its skeleton puts it: a
        // condition for if, three expressions with their semicolons for for, a bare name for
        // class.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("selection");
        QTest::newRow("if") << "itemPHPCS_1"
                            << "$a > 1";
        QTest::newRow("if else") << "itemPHPCS_2"
                                 << "$a > 1";
        QTest::newRow("while") << "itemPHPCS_5"
                               << "$a < 3";
        QTest::newRow("for") << "itemPHPCS_7"
                             << "$i = 0; $i < 3; $i++";
        QTest::newRow("foreach") << "itemPHPCS_8"
                                 << "$list as $x";
        QTest::newRow("class") << "btnClass"
                               << "Sample";
        QTest::newRow("function") << "btnFunction"
                                  << "sample";
        QTest::newRow("include") << "itemPHPCS_14"
                                 << "sample.php";
        QTest::newRow("declare") << "itemPHPCS_12"
                                 << "ticks=1";
        QTest::newRow("declare single") << "itemPHPCS_12B"
                                        << "ticks=1";
    }
    void skeletonsPassPhpLint()
    {
        QFETCH(QString, item);
        QFETCH(QString, selection);
        TCodeEditor *editor = newDocument(1);
        set(editor, "<?php\n⟨" + selection + "⟩\n");
        // Wraps the selection in place. For the first row the file then reads "<?php", "if ($a >
        // 1) {", an indented empty line and "}".
        this->item(item.toLatin1().constData())->trigger();
        QTemporaryDir dir;
        const QString file = dir.filePath("sample.php");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(editor->text().toUtf8());
        // Closing writes out what is still buffered; php would otherwise read an incomplete file.
        out.close();
        QProcess php;
        // With -l php only parses the file and does not run it, so the file named in the include
        // row need not exist. With -n no php.ini is read, which keeps local settings out of the
        // result.
        php.start("php", {"-dxdebug.mode=off", "-n", "-l", file});
        // Also fails when php cannot be started, so this slot needs php on the search path.
        QVERIFY(php.waitForFinished(30000));
        QVERIFY2(php.exitCode() == 0,
                 qPrintable(editor->text() + "\n" + php.readAllStandardOutput()));
    }
};

// The full main creates a QApplication, which the main window and its editors need.
QTEST_MAIN(TestInsertion)
#include "test_insertion.moc"

// The document window's editor: highlighter choice by item and by file, colour schemes shared
// through the main window's highlighters, options from the settings store, and the bracket
// auto-indent after a line break.

#include "../TestFiles.h"
#include "app/document/MainCld.h"
#include "app/document/uDocumentHighlighterMenu.h"
#include "app/document/uElidedToolButton.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/uMainActions.h"
#include "app/mainform/uMainMenus.h"
#include "codeintel/WebCodeManager.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "syntax/WebEngine.h"
#include "syntax/ui/StockLexers.h"
#include "syntax/ui/WebLexer.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using SB = QsciScintillaBase;

namespace {

// Names the lexer style at the first occurrence of needle, moved on by skip bytes; the needle has
// to be in the text. Asked for "$v" with skip 1, it reads the style of the v. An editor without a
// lexer gives an empty string, so the comparison fails cleanly.
QString attributeAt(TMainChildForm *w, const QString &needle, int skip = 0)
{
    // Scintilla colours text only as far as it needs to, so the whole text, from 0 to the end
    // (-1), is styled first; otherwise the style read below could be out of date.
    w->EditMemo()->SendScintilla(SB::SCI_COLOURISE, 0ul, -1l);
    // Scintilla positions count bytes, hence the search in the UTF-8 form; a QString index would
    // fall short after a non-ASCII letter.
    const int at = int(w->EditMemo()->text().toUtf8().indexOf(needle.toUtf8())) + skip;
    const int style = int(w->EditMemo()->SendScintilla(SB::SCI_GETSTYLEAT, at));
    return w->EditorLexer() ? w->EditorLexer()->description(style) : QString();
}

} // namespace

// One main window serves every test, so what a test changes in it lasts until something puts it
// back. cleanup closes the documents and resets the settings store after each row, but it neither
// calls actSetChanges nor restores action shortcuts; the tests that touch those undo it
// themselves.
class TestEditorOptions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    // Owned here: made in initTestCase and deleted in cleanupTestCase, so it is gone before the
    // temporary directories are removed with the test object.
    TMainForm *m_form = nullptr;

    // Writes the bytes to disk and lets the main form load them, so the choices made on opening
    // are tested too. Returns null when the form refuses the file, which callers check first.
    TMainChildForm *open(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files.filePath(name);
        writeAll(path, bytes);
        if (!m_form->OpenDocument(path))
            return nullptr;
        return TMainAssembly::ActiveDocument(*m_form);
    }

private slots:
    void initTestCase()
    {
        // Has to precede the form's construction, so that a lookup of the XDG configuration
        // directory finds the temporary one instead of the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void cleanupTestCase() { delete m_form; }

    void cleanup()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            // Clearing the flag first leaves close() no unsaved text to ask about; a question box
            // would hold up the run.
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // A closed window may leave the list only once events are processed, so this waits instead
        // of testing once.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        // Tests such as optionsFromSettings and smartEnd leave their values in the store and rely
        // on this line.
        TMainAssembly::Host(*m_form).Workbench.Settings().Reset();
    }

    // Written once the window is on the screen.
    void schemeFilesWrittenAtStart()
    {
        const QString folder = TMainAssembly::UserDataFolder() + QStringLiteral("Syntax");
        QTRY_COMPARE(QDir(folder).entryList(QDir::Files).size(), 12);
    }

    // Pairs a menu item with the language() name of the lexer it must attach. Even the "none" item
    // leaves a lexer on the editor, the one named URI.
    void highlighterByItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("language");
        QTest::newRow("intelligent") << "SyntaxItemMulti2"
                                     << "HTML/XHTML/XML";
        QTest::newRow("php") << "SyntaxItemPHP"
                             << "PHP";
        QTest::newRow("css") << "SyntaxItemCSS"
                             << "CSS";
        QTest::newRow("sql") << "SyntaxItemSQL"
                             << "SQL";
        QTest::newRow("python") << "SyntaxItemPython"
                                << "Python";
        QTest::newRow("vbscript") << "SyntaxItemVB"
                                  << "VBScript";
        QTest::newRow("none") << "SyntaxItemNone"
                              << "URI";
    }

    void highlighterByItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, language);
        TMainChildForm *w = open("a.txt", "x\n");
        QVERIFY(w);
        // Starts from a known other highlighter, so the second choice is a real switch even if the
        // item is the one a.txt opens with; only the python row repeats itself.
        w->SelectHighlighterItem(QStringLiteral("SyntaxItemPython"));
        w->SelectHighlighterItem(item);
        QCOMPARE(w->CheckedHighlighterItem(), item);
        QCOMPARE(w->EditMemo()->lexer() ? QString::fromLatin1(w->EditMemo()->lexer()->language())
                                        : QString(),
                 language);
    }

    // The highlighter menu: the item chosen by the file is checked and bold, the button shows the
    // language versions; a click on another item attaches its highlighter and moves the marks.
    void highlighterMenu()
    {
        TMainChildForm *w = open("menu.php", "<?php $a = 1; ?>\n");
        QVERIFY(w);
        TDocumentHighlighterMenu *menu = w->HighlighterMenu();
        QVERIFY(menu);
        // The button as the document opens shows the versions, shortened to its width.
        const QString opened = menu->btn_syntax->text().replace("&&", "&");
        QVERIFY2(opened.startsWith("PHP 5") && opened.endsWith(QChar(0x2026)), qPrintable(opened));
        // The drop-down's items are made when it first opens.
        emit menu->PopupEditorHighlighters->aboutToShow();
        // The SQL dialect items are passed over, so that a check mark on a dialect does not count
        // as a second chosen highlighter.
        auto checkedItems = [menu] {
            QStringList names;
            for (QAction *a : menu->PopupEditorHighlighters->findChildren<QAction *>())
                if (a->isChecked() && a->objectName().startsWith("SyntaxItem") &&
                    !a->objectName().startsWith("SyntaxItemSQL_"))
                    names << a->objectName();
            return names;
        };
        // There is no name filter here: any bold action counts, so a mark left on an earlier item
        // fails the comparison. Sorting removes the order in which the actions were made.
        auto boldItems = [menu] {
            QStringList names;
            for (QAction *a : menu->PopupEditorHighlighters->findChildren<QAction *>())
                if (a->font().bold())
                    names << a->objectName();
            names.sort();
            return names;
        };
        QCOMPARE(checkedItems(), QStringList{"SyntaxItemMulti2"});
        // Two items are bold though one is checked: SyntaxItemMulti as well as the chosen
        // SyntaxItemMulti2. The round brackets keep the comma in the list from splitting the
        // macro's arguments.
        QCOMPARE(boldItems(), QStringList({"SyntaxItemMulti", "SyntaxItemMulti2"}));
        QCOMPARE(menu->ButtonCaption(),
                 QString("PHP 5, XHTML 1.0 Transitional, CSS 2 & JavaScript"));
        QCOMPARE(menu->btn_syntax->toolTip(),
                 QString("Intelligent Highlighting (PHP 5, XHTML 1.0 Transitional, CSS 2 & "
                         "JavaScript)"));
        QCOMPARE(menu->btn_syntax->minimumWidth(), 260);
        // A caption wider than the button ends in an ellipsis; the tooltip has it whole.
        menu->btn_syntax->resize(260, menu->btn_syntax->height());
        // A button reads a single & as a mnemonic mark, so a literal one is stored doubled;
        // undoing that gives the text as it looks.
        const QString shown = menu->btn_syntax->text().replace("&&", "&");
        QVERIFY2(shown.startsWith("PHP 5") && shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(menu->btn_syntax->fontMetrics().horizontalAdvance(shown) < 260);

        menu->Item("SyntaxItemPython")->trigger();
        QCOMPARE(w->CheckedHighlighterItem(), QString("SyntaxItemPython"));
        QVERIFY(qobject_cast<QsciLexerPython *>(w->EditMemo()->lexer()));
        QCOMPARE(checkedItems(), QStringList{"SyntaxItemPython"});
        QCOMPARE(boldItems(), QStringList{"SyntaxItemPython"});
        QCOMPARE(menu->ButtonCaption(), QString("Python"));

        // Versions from the settings reach the captions.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbVersionHTML.ItemIndex", 1);
        // actSetChanges is not called after storing the version: choosing the item is enough to
        // bring it into the caption.
        menu->Item("SyntaxItemHTML")->trigger();
        QCOMPARE(menu->ButtonCaption(), QString("HTML (HTML 4.01 Transitional)"));
        QCOMPARE(menu->Item("SyntaxItemHTML")->text(), QString("HTML (HTML 4.01 Transitional)"));
        QCOMPARE(menu->btn_syntax->minimumWidth(), 200);
        QCOMPARE(boldItems(), QStringList{"SyntaxItemHTML"});

        // A dialect item chooses SQL with that dialect.
        menu->PopupEditorHighlighters->findChild<QAction *>("SyntaxItemSQL_MYSQL")->trigger();
        QCOMPARE(w->CheckedHighlighterItem(), QString("SyntaxItemSQL"));
        QCOMPARE(checkedItems(), QStringList{"SyntaxItemSQL"});
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.Highlighters()->SqlDialect(), sqlMySQL);
        QVERIFY(qobject_cast<TSqlLexer *>(w->EditMemo()->lexer()));
        // The dialect lives in the main window's highlighters and outlasts this document, and
        // cleanup does not set it, so it is put back here.
        TMainAssembly::Host(*m_form).Workbench.Highlighters()->SetSqlDialect(sqlStandard);
    }

    // "No syntax" on a php.ini gives the INI highlighter, whatever the case of its name.
    void noSyntaxOnPhpIni()
    {
        TMainChildForm *w = open("PHP.INI", "[PHP]\nx=1\n");
        QVERIFY(w);
        w->SelectHighlighterItem(QStringLiteral("SyntaxItemNone"));
        QVERIFY(qobject_cast<QsciLexerProperties *>(w->EditMemo()->lexer()));
    }

    // A PHP file opens coloured; a SQL dialect chosen in one document reaches every SQL document.
    void openedDocumentsAreColoured()
    {
        TMainChildForm *w = open("page.php", "<p class=\"a\"><?php $v = 1; ?></p>\n");
        QVERIFY(w);
        QCOMPARE(w->CheckedHighlighterItem(), QStringLiteral("SyntaxItemMulti2"));
        QCOMPARE(attributeAt(w, "$v", 1), QStringLiteral("PHP: Variable"));
        QCOMPARE(attributeAt(w, "class"), QStringLiteral("ML: Key"));

        TMainChildForm *a = open("a.sql", "select 1;\n");
        TMainChildForm *b = open("b.sql", "select 2;\n");
        QVERIFY(a && b);
        QCOMPARE(b->CheckedHighlighterItem(), QStringLiteral("SyntaxItemSQL"));
        a->SelectSqlDialect(sqlMySQL);
        for (TMainChildForm *doc : {a, b}) {
            auto *sql = qobject_cast<TSqlLexer *>(doc->EditMemo()->lexer());
            QVERIFY(sql);
            QCOMPARE(sql->Dialect(), int(sqlMySQL));
            // The blanks on both sides match a whole word of the first keyword set. auto_increment
            // is a MySQL word, so the word list has to follow the dialect number.
            QVERIFY(QByteArray(sql->keywords(1)).contains(" auto_increment "));
        }
    }

    // Changed engine options re-colour every document that follows the engine.
    // The code manager's delays are the milliseconds the settings' lists show.
    void codeManagerDelays()
    {
        TWebCodeManager *manager = TMainAssembly::Host(*m_form).Code->CodeManager();
        QCOMPARE(manager->WaitAfterFileChange(), 250);
        const struct
        {
            // The next-parser wait is the index times 10 ms: 3 gives 30 and 10 gives 100. The
            // file-change delay is no plain multiple of its index: 2 gives 1000 ms, 11 and 12 both
            // give 5500, and 21 gives 10000.
            int fileChange, expectedMs, nextParser, expectedWait;
        } rows[] = {{2, 1000, 3, 30}, {11, 5500, 10, 100}, {12, 5500, 0, 0}, {21, 10000, 1, 10}};
        for (const auto &r : rows) {
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
                "cb_codemanager_completion_filechange.ItemIndex", r.fileChange);
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
                "cb_codemanager_completion_nextparser.ItemIndex", r.nextParser);
            m_form->actSetChanges();
            QCOMPARE(manager->WaitAfterFileChange(), r.expectedMs);
            QCOMPARE(manager->ThreadWaitAfterProcess(), r.expectedWait);
        }
        // cleanup would reset the store without telling the manager, so both are put back here.
        TMainAssembly::Host(*m_form).Workbench.Settings().Reset();
        m_form->actSetChanges();
        QCOMPARE(manager->WaitAfterFileChange(), 250);
    }

    // Upper-case DIV tells the HTML versions apart. The default is XHTML 1.0, whose names are
    // lower-case, so DIV is undefined; index 1 is HTML 4.01, where case does not matter, so the
    // same text becomes a known tag. One document is plain HTML and one holds PHP, as both must
    // follow the engine.
    void settingsChangeRecolours()
    {
        TMainChildForm *a = open("a.html", "<DIV>x</DIV>\n");
        TMainChildForm *b = open("b.php", "<DIV><?php $x ?></DIV>\n");
        QVERIFY(a && b);
        QCOMPARE(attributeAt(a, "DIV", 1), QStringLiteral("ML: Undefined tag name"));
        QCOMPARE(attributeAt(b, "DIV", 1), QStringLiteral("ML: Undefined tag name"));
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("cbVersionHTML.ItemIndex"), 1);
        m_form->actSetChanges();
        QCOMPARE(attributeAt(a, "DIV", 1), QStringLiteral("ML: Tag name"));
        QCOMPARE(attributeAt(b, "DIV", 1), QStringLiteral("ML: Tag name"));
        TMainAssembly::Host(*m_form).Workbench.Settings().Reset();
        m_form->actSetChanges();
        QCOMPARE(attributeAt(a, "DIV", 1), QStringLiteral("ML: Undefined tag name"));

        // The code manager follows the same versions.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("cbVersionPHP.ItemIndex"), 0);
        m_form->actSetChanges();
        QCOMPARE(TMainAssembly::Host(*m_form).Code->CodeManager()->PhpVersion(), spvPhp4);
        TMainAssembly::Host(*m_form).Workbench.Settings().Reset();
        m_form->actSetChanges();
        QCOMPARE(TMainAssembly::Host(*m_form).Code->CodeManager()->PhpVersion(), spvPhp5);
    }

    // The first values are stored before the document opens, so the new window has to pick them up
    // without actSetChanges. The tabs-to-spaces value is stored while the window is open, which
    // tests the other path.
    void optionsFromSettings()
    {
        TSettingsStore &s = TMainAssembly::Host(*m_form).Workbench.Settings();
        s.SetValue(QStringLiteral("intEditorTabWidthUpDownSmall.Position"), 7);
        s.SetValue(QStringLiteral("edtRightEdgeUpDown.Position"), 80);
        // Stored with blue in the higher byte and red in the lowest: 0x00EEDDCC is red CC, green
        // DD and blue EE, as the paper colour below expects.
        s.SetValue(QStringLiteral("colEditorBackground.SelectedColor"), 0x00EEDDCC);
        s.SetValue(QStringLiteral("chkEditorShowGutter.Checked"), false);
        s.SetValue(QStringLiteral("selEditorInsertCaret.ItemIndex"), 0);
        TMainChildForm *w = open("o.txt", "x\n");
        QVERIFY(w);
        QCOMPARE(w->EditMemo()->tabWidth(), 7);
        QCOMPARE(w->EditMemo()->edgeColumn(), 80);
        QCOMPARE(w->EditMemo()->edgeMode(), QsciScintilla::EdgeLine);
        QCOMPARE(w->EditMemo()->paper(), QColor(0xCC, 0xDD, 0xEE));
        QCOMPARE(w->EditMemo()->marginWidth(0), 0);
        QCOMPARE(w->EditMemo()->SendScintilla(SB::SCI_GETCARETSTYLE), long(SB::CARETSTYLE_BLOCK));

        // Tabs to spaces takes effect at the next key press.
        QVERIFY(w->EditMemo()->indentationsUseTabs());
        s.SetValue(QStringLiteral("chkEditorTabsToSpaces.Checked"), true);
        // Still true right after storing: the open editor has not taken the new value yet.
        QVERIFY(w->EditMemo()->indentationsUseTabs());
        w->EditMemo()->setFocus();
        QTest::keyClick(w->EditMemo(), Qt::Key_End);
        QTRY_VERIFY(!w->EditMemo()->indentationsUseTabs());
    }

    void bracketAutoIndent_data()
    {
        QTest::addColumn<QString>("before"); // "|" marks the caret
        QTest::addColumn<bool>("bracketIndent");
        QTest::addColumn<QString>("after");
        // The closing brace goes to a third line at the opening line's indent, 4, and the caret
        // gets a line between them at 8.
        QTest::newRow("between braces")
            << "    if (a) {|}" << true << "    if (a) {\n        |\n    }";
        // Blanks between the brace and the caret do not hide the brace, and they stay on the first
        // line. The new indent is the next multiple of the tab width, not the old indent plus 4:
        // from 2 it goes to 4.
        QTest::newRow("after brace and blanks") << "  x {  |" << true << "  x {  \n    |";
        QTest::newRow("before the brace") << "  x |{" << true << "  x \n  |{";
        QTest::newRow("no brace") << "  x;|" << true << "  x;\n  |";
        QTest::newRow("off: editor's auto-indent only")
            << "    if (a) {|}" << false << "    if (a) {\n    |}";
    }

    // The marker is taken out of the text, its place becomes the caret, and after the key it is
    // put back at the new caret, so one comparison covers both text and position.
    void bracketAutoIndent()
    {
        QFETCH(QString, before);
        QFETCH(bool, bracketIndent);
        QFETCH(QString, after);
        TSettingsStore &s = TMainAssembly::Host(*m_form).Workbench.Settings();
        s.SetValue(QStringLiteral("chkEditorAutoIndentBracket.Checked"), bracketIndent);
        s.SetValue(QStringLiteral("chkEditorTabsToSpaces.Checked"), true);
        s.SetValue(QStringLiteral("intEditorTabWidthUpDownSmall.Position"), 4);
        TMainChildForm *w = open("b.php", "");
        QVERIFY(w);
        w->EditMemo()->SetLineEnding(1);
        // An indentation width of 0 makes Scintilla use the tab width, so the 4 from the settings
        // governs both.
        w->EditMemo()->setIndentationWidth(0);
        const int caret = int(before.indexOf(QLatin1Char('|')));
        w->EditMemo()->setText(QString(before).remove(QLatin1Char('|')));
        w->EditMemo()->SendScintilla(SB::SCI_GOTOPOS, caret);
        w->EditMemo()->setFocus();
        QTest::keyClick(w->EditMemo(), Qt::Key_Return);
        QString text = w->EditMemo()->text();
        text.insert(int(w->EditMemo()->SendScintilla(SB::SCI_GETCURRENTPOS)), QLatin1Char('|'));
        QCOMPARE(text, after);
    }

    void smartEnd_data()
    {
        QTest::addColumn<QString>("before"); // "|" marks the caret, "[" the selection's anchor
        QTest::addColumn<bool>("smart");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        // A row's value must have exactly its column's type, so the modifiers travel as int and
        // are turned back at the key click.
        const int none = Qt::NoModifier;
        // Smart End stops behind the last character that is neither blank nor tab: position 5,
        // after abc, and not 8 at the line break.
        QTest::newRow("to the text's end") << "|  abc \t \nx" << true << none << "  abc| \t \nx";
        // Already at 5, the key goes on to 8, so a second press reaches the real end.
        QTest::newRow("then to the line's end")
            << "  abc| \t \nx" << true << none << "  abc \t |\nx";
        QTest::newRow("from the trailing blanks")
            << "  abc  | \nx" << true << none << "  abc|   \nx";
        QTest::newRow("no trailing blanks") << "a|bc\nx" << true << none << "abc|\nx";
        // A line of blanks has no text to stop behind, so the caret goes to its end and not to its
        // start.
        QTest::newRow("blank line") << "x\n|   \ny" << true << none << "x\n   |\ny";
        QTest::newRow("off: the line's end") << "|  abc  \nx" << false << none << "  abc  |\nx";
        QTest::newRow("Shift extends")
            << "|  abc  \nx" << true << int(Qt::ShiftModifier) << "[  abc|  \nx";
    }

    void smartEnd()
    {
        QFETCH(QString, before);
        QFETCH(bool, smart);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("chkEditorSmartEnd.Checked"), smart);
        TMainChildForm *w = open("e.php", "");
        QVERIFY(w);
        w->EditMemo()->SetLineEnding(1);
        w->EditMemo()->setWrapMode(QsciScintilla::WrapNone);
        const int caret = int(before.indexOf(QLatin1Char('|')));
        w->EditMemo()->setText(QString(before).remove(QLatin1Char('|')));
        w->EditMemo()->SendScintilla(SB::SCI_GOTOPOS, caret);
        w->EditMemo()->setFocus();
        QTest::keyClick(w->EditMemo(), Qt::Key_End, Qt::KeyboardModifiers(modifiers));
        QString text = w->EditMemo()->text();
        const int pos = int(w->EditMemo()->SendScintilla(SB::SCI_GETCURRENTPOS));
        const int anchor = int(w->EditMemo()->SendScintilla(SB::SCI_GETANCHOR));
        // The caret marker goes in first, which leaves the anchor's offset valid as long as the
        // anchor lies before the caret, as it does in the Shift row.
        text.insert(pos, QLatin1Char('|'));
        if (anchor != pos)
            text.insert(anchor, QLatin1Char('['));
        QCOMPARE(text, after);
    }

    // The completion command answers to the main window's completion key alone, in open
    // windows and in windows opened afterwards.
    void completionShortcut()
    {
        QAction *completion =
            TMainAssembly::MainActions(*m_form)->Action(QStringLiteral("aAutoCompletion"));
        TMainChildForm *a = open("c.php", "<?php\n");
        QVERIFY(a);
        QCOMPARE(a->EditMemo()->CompletionKeys(), QList<QKeySequence>{QKeySequence("Ctrl+J")});
        // Counts requests over the whole test, so a count that stays at 1 shows the old key no
        // longer works.
        QSignalSpy requests(a->EditMemo(), &TCodeEditor::completionRequested);
        a->EditMemo()->setFocus();
        QTest::keyClick(a->EditMemo(), Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(a->EditMemo()->text(), QStringLiteral("<?php\n"));

        completion->setShortcut(QKeySequence("Ctrl+Space"));
        TMainAssembly::Menus(*m_form)->aSetShortcutExecute();
        QCOMPARE(a->EditMemo()->CompletionKeys(), QList<QKeySequence>{QKeySequence("Ctrl+Space")});
        QTest::keyClick(a->EditMemo(), Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(requests.size(), 1);
        QTest::keyClick(a->EditMemo(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(requests.size(), 2);
        TMainChildForm *b = open("d.php", "<?php\n");
        QVERIFY(b);
        QCOMPARE(b->EditMemo()->CompletionKeys(), QList<QKeySequence>{QKeySequence("Ctrl+Space")});

        // A command without a key leaves the editor none.
        completion->setShortcut(QKeySequence());
        TMainAssembly::Menus(*m_form)->aSetShortcutExecute();
        QVERIFY(a->EditMemo()->CompletionKeys().isEmpty());
        // The action belongs to the shared main window and cleanup leaves it alone, so the default
        // key is put back.
        completion->setShortcut(TMainActions::DefaultShortcut(QStringLiteral("aAutoCompletion")));
        TMainAssembly::Menus(*m_form)->aSetShortcutExecute();
        QCOMPARE(b->EditMemo()->CompletionKeys(), QList<QKeySequence>{QKeySequence("Ctrl+J")});
    }
};

QTEST_MAIN(TestEditorOptions)
#include "test_editoroptions.moc"

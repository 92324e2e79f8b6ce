// The main window's edit commands on real document windows, offscreen: each menu item on a small
// document (selection, whole document, no selection, CRLF, PHP inside HTML, non-ASCII text), one
// undo restoring the text, bookmarks with their wrap-round, and the command keys reaching the
// program's commands instead of the editor's own.
#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/commands/uMainEditCommands.h"
#include "shell/uTextCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorErrorHint.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "syntax/ui/editor/uEditorLineSource.h"

#include "../../ModalReply.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Markers of the fixtures: the caret, and the start and end of the selection.
const QChar kCaret(0x2038);
// Fixtures use either the caret marker or a pair of selection markers; open() relies on this when
// it turns marker offsets into offsets of the plain text.
const QChar kSelStart(0x27E6);
const QChar kSelEnd(0x27E7);

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Line and index (characters) of an offset of a text with LF, CR LF or CR line breaks.
void lineIndexOf(const QString &text, qsizetype offset, int *line, int *index)
{
    *line = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        // In a CR LF pair the CR is passed over and the LF does the counting, so the pair is one
        // break. For "a\r\nb" and offset 3 the LF at 2 sets the line to 1 and start to 3, which
        // gives index 0.
        if (text[i] == u'\n' ||
            (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
            ++*line;
            start = i + 1;
        }
    }
    *index = int(offset - start);
}

} // namespace

// One main window, built in initTestCase, serves all tests, and cleanup() closes the documents
// after each test and each data row. A test therefore begins without documents, but settings it
// changed in the window may still be in force. The usual course is open() for the fixture, item()
// for the menu action, then a comparison of the editor's text, with withCaret() where the caret
// matters.
class TestEditCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the documents that open() writes. Like the configuration directory it is deleted with
    // the test object.
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;
    // Numbers the files, so two fixtures of one run never share a path and a document opened
    // earlier cannot be taken for the new one.
    int m_count = 0;

    // A document of that extension holding the text; "\n" in the fixture becomes the line break
    // given. Markers set the caret or the selection.
    TCodeEditor *open(const QString &fixture, const QString &extension = QStringLiteral("php"),
                      const QString &eol = QStringLiteral("\n"))
    {
        QString text = fixture;
        // This comes before the markers are looked up, so the offsets found below already include
        // the added CR characters.
        text.replace(QLatin1Char('\n'), eol);
        const qsizetype caret = text.indexOf(kCaret);
        const qsizetype selStart = text.indexOf(kSelStart);
        QString plain = text;
        plain.remove(kCaret).remove(kSelStart).remove(kSelEnd);
        const QString path = m_files.path() + QStringLiteral("/doc%1.").arg(++m_count) + extension;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        // The file is opened without the Text flag, so the line breaks reach the disk exactly as
        // the fixture asks for them.
        file.write(plain.toUtf8());
        file.close();
        if (!m_form->OpenDocument(path))
            return nullptr;
        // The document just opened is expected to be the active one; its editor is what the tests
        // work on.
        TCodeEditor *e = TMainAssembly::ActiveDocument(*m_form)->EditMemo();
        int line = 0, index = 0;
        // A selection takes precedence over a caret marker. With neither, the caret stays where
        // opening the document put it.
        if (selStart >= 0) {
            // The start marker lies before the end marker and is missing from the plain text,
            // hence the 1: in "⟦a⟧" the end marker is at 2, but the selection ends at offset 1.
            const qsizetype selEnd = text.indexOf(kSelEnd) - 1;
            int l2 = 0, i2 = 0;
            lineIndexOf(plain, selStart, &line, &index);
            lineIndexOf(plain, selEnd, &l2, &i2);
            e->setSelection(line, index, l2, i2);
        } else if (caret >= 0) {
            lineIndexOf(plain, caret, &line, &index);
            e->setCursorPosition(line, index);
        }
        return e;
    }

    // The text with the caret marked.
    static QString withCaret(TCodeEditor *e)
    {
        // The text of a line includes its line break, so the sizes of the lines above add up to
        // the offset of the caret's line. In "ab\r\nc" with the caret behind "c" that is 4 + 1 =
        // 5.
        int line = 0, index = 0;
        e->getCursorPosition(&line, &index);
        QString text = e->text();
        qsizetype offset = 0;
        for (int l = 0; l < line; ++l)
            offset += e->text(l).size();
        return text.insert(offset + index, kCaret);
    }

    QAction *item(const char *name) const
    {
        // The main window's own item, not a document's menu item of the same name.
        for (QAction *action : m_form->findChildren<QAction *>(QLatin1String(name))) {
            // Climbs the parents until it meets the MDI area or runs out of them. Running out
            // means the action does not belong to a document window, and that one is returned.
            const QObject *o = action;
            while (o && o != TMainAssembly::MDIArea(*m_form))
                o = o->parent();
            if (!o)
                return action;
        }
        return nullptr;
    }

    TMainEditCommands *editCommands() const { return m_form->findChild<TMainEditCommands *>(); }

    void closeAll()
    {
        // With the modified flag cleared, closing has no unsaved changes to ask about; a question
        // would stop the run.
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // A closed window may leave the list only when the event loop runs again, so this waits
        // instead of checking once.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

private slots:
    void initTestCase()
    {
        // Has to be set before the main window is built, so that configuration looked up under
        // this variable goes to the temporary directory and not to the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanupTestCase() { delete m_form; }
    void cleanup() { closeAll(); }

    // Each item on a document: the text afterwards (caret marked where it matters), and one undo
    // giving back the text as it was.
    void commands_data()
    {
        // "item" is the object name of the action. "before" and "after" are written with "\n"
        // whatever the crlf flag says, and commands() converts both. With caretShown the expected
        // text contains the caret marker, so text and caret position are checked together; without
        // it the caret is ignored.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("caretShown");
        const QString c = kCaret, s = kSelStart, e = kSelEnd;
        auto row = [](const char *name, const char *item, const char *ext, bool crlf,
                      const QString &before, const QString &after, bool caretShown = false) {
            QTest::newRow(name) << QString::fromLatin1(item) << QString::fromLatin1(ext) << crlf
                                << before << after << caretShown;
        };
        // Case and tags.
        row("capitalize selection", "MenuItemEditCapFirstLetterSel", "txt", false,
            "x " + s + "o'neil and 1st hello-world" + e + " Y", "x O'neil And 1St Hello-World Y");
        // The selection stops inside a word: "wo" becomes "Wo", while "RLD" outside it keeps its
        // case.
        row("capitalize selection ending mid-line", "MenuItemEditCapFirstLetterSel", "txt", false,
            s + "hello wo" + e + "RLD", "Hello WoRLD");
        row("capitalize document, non-ASCII", "MenuItemEditCapFirstLetterAll", "txt", true,
            u8("ÉCOLE\ncafé ") + c + "BAR", u8("École\nCafé ") + c + "Bar", true);
        // Without a selection the "Sel" items change nothing, and commands() then also demands
        // that nothing can be undone.
        row("capitalize, empty selection", "MenuItemEditCapFirstLetterSel", "txt", false,
            "ab" + c + "c", "ab" + c + "c", true);
        row("upper-case tags of a selection, PHP inside", "btn_case_sel_html_uppercase", "php",
            false, "<p>" + s + "<div class='a'><?php echo $x->y; ?></div>" + e + "</p>",
            "<p><DIV CLASS='a'><?php echo $x->y; ?></DIV></p>");
        // Markup inside a comment is not a tag, so "<B>keep</B>" keeps its capitals.
        row("lower-case tags of the document", "btn_case_all_html_lowercase", "html", true,
            "<!-- <B>keep</B> -->\n<B>X</B>" + c, "<!-- <B>keep</B> -->\n<b>X</b>" + c, true);
        row("upper-case tags, non-ASCII values", "btn_case_all_html_uppercase", "html", false,
            u8("<a title='é'>é</a>"), u8("<A TITLE='é'>é</A>"));
        row("upper case of the document", "MenuItemEditCaseUppercase", "txt", false,
            u8("äbc Åx café"), u8("ÄBC ÅX CAFÉ"));
        row("lower case of a selection", "MenuItemEditCaseSelLowercase", "txt", false,
            s + u8("ÀÅ") + "B" + e + "C", u8("àåb") + "C");
        // Entities and tags.
        row("special characters to code, selection", "btnSpecialCharToCodeSel", "html", false,
            "x" + s + u8("Café & ©") + e, "xCaf&eacute; &amp; &copy;");
        row("special characters to code, document", "btnSpecialCharToCodeAll", "html", true,
            u8("ü\n\"a\""), "&uuml;\n&quot;a&quot;");
        // Decoding goes one level deep: "&amp;lt;" becomes "&lt;" and not "<". The entity behind
        // the selection stays as it is.
        row("code to special characters, selection", "btnCodeToSpecialCharSel", "html", false,
            s + "&amp;lt;" + e + " &amp;", "&lt; &amp;");
        row("code to special characters, document", "btnCodeToSpecialCharAll", "html", false,
            "&eacute;t&eacute;", u8("été"));
        row("remove tags, selection", "btnHtmlRemoveTagsSel", "html", false,
            "<i>" + s + "<p>a <b>b</b></p> c" + e + "</i>", "<i>a b c</i>");
        // The PHP block goes together with the tags, its code included, so that "x" is all that is
        // left of the first line.
        row("remove tags, document with PHP", "btnHtmlRemoveTagsAll", "php", true,
            "<p><?php echo 1; ?>x</p>\n<b>y</b>", "x\ny");
        // Quotes.
        row("escape double quotes and put quotes around", "btnEscapeDoubleQuotesExtended", "php",
            false, s + "say \"hi\" and \\\"x\\\"" + e, "\"say \\\"hi\\\" and \\\"x\\\"\"");
        row("escape double quotes", "btnEscapeDoubleQuotes", "php", false, s + u8("«\"é\"»") + e,
            u8("«\\\"é\\\"»"));
        row("escape single quotes, CRLF selection", "btnEscapeSingleQuotes", "php", true,
            s + "it's\nO'k" + e, "it\\'s\nO\\'k");
        row("escape single quotes and put quotes around", "btnEscapeSingleQuotesExtended", "php",
            false, s + "a'b" + e, "'a\\'b'");
        // This item puts quotes around a selection, yet with nothing selected it must not leave an
        // empty pair of quotes behind.
        row("escape, empty selection inserts nothing", "btnEscapeDoubleQuotesExtended", "php",
            false, "a" + c + "b", "a" + c + "b", true);
        // Trimming keeps the caret's line and column.
        row("trim", "btn_trim_default", "txt", true, "  a  \n\tb" + c + "\t\n   ",
            "a\nb" + c + "\n", true);
        // Only the left side is trimmed, so the blanks after "a" and the tab after "b" stay. The
        // caret is at column 0 and has nothing to its left to lose.
        row("trim left", "btn_trim_left", "txt", false, "  a  \n" + c + "\tb\t",
            "a  \n" + c + "b\t", true);
        row("trim right", "btn_trim_right", "txt", false, "  a  \n\tb\t", "  a\n\tb");
        // Lines.
        row("duplicate line", "MenuItemEditDuplicateLine", "txt", true, "a" + c + "b\nc",
            "ab\n" + c + "ab\nc", true);
        // The last line has no line break to copy, so one is put between the two lines. The caret
        // ends up at the start of the copy.
        row("duplicate the last line", "MenuItemEditDuplicateLine", "txt", false, u8("x\ngrüß") + c,
            u8("x\ngrüß\n") + c + u8("grüß"), true);
        // Convert to PHP.
        row("print, two lines", "btnConvertToPHP1", "php", false, s + "a\nb" + e,
            "print \"a\";\nprint \"b\";");
        // Each line with text becomes its own statement, but an empty one stays empty and does not
        // turn into print "".
        row("print, empty line kept, CRLF", "btnConvertToPHP1", "php", true, s + "a\n\nb" + e,
            "print \"a\";\n\nprint \"b\";");
        // With no selection an empty statement is inserted and the caret is left between the
        // quotes, ready for typing.
        row("print, no selection", "btnConvertToPHP1", "php", false, "x" + c,
            "xprint \"" + c + "\";", true);
        row("print single", "btnConvertToPHP2", "php", false, s + "a" + e, "print 'a';");
        // The selection begins behind the first line's indentation but takes in the second line's,
        // which has to end up before the echo and not inside its string.
        row("echo double, indented", "btnConvertToPHP3", "php", false, "    " + s + "a\n    b" + e,
            "    echo \"a\";\n    echo \"b\";");
        row("echo single, non-ASCII", "btnConvertToPHP4", "php", false, s + u8("grüß") + e,
            u8("echo 'grüß';"));
        row("double quotes", "btnConvertToPHP5", "php", false, s + "a" + e, "\"a\"");
        row("single quotes", "btnConvertToPHP6", "php", false, s + "a" + e, "'a'");
        // The expected text contains a backslash and the letter n, not a line break, so the line
        // break conversion in commands() leaves it alone.
        row("double quotes and linefeed", "btnConvertToPHP7", "php", false, s + "a" + e,
            "\"a\\n\";");
        row("single quotes and linefeed", "btnConvertToPHP8", "php", false, s + "a" + e, "'a\\n';");
        row("double quotes and carriage return", "btnConvertToPHP9", "php", false, s + "a" + e,
            "\"a\\r\";");
        row("single quotes and carriage return", "btnConvertToPHP10", "php", false, s + "a" + e,
            "'a\\r';");
        row("double quotes and tab", "btnConvertToPHP11", "php", false, s + "a" + e, "\"a\\t\";");
        // The caret goes before the escape sequence, so typed text comes ahead of the tab.
        row("single quotes and tab, no selection", "btnConvertToPHP12", "php", false, c,
            "'" + c + "\\t';", true);
        // The selection ends at column 0 of the line with "b". That line is not touched, and the
        // final line break does not yield an empty statement.
        row("whole lines keep the following line", "btnConvertToPHP3", "php", false,
            s + "a\n" + e + "b", "echo \"a\";\nb");
        // Comments.
        row("comment with //, three lines, one empty", "btn_item_php_linecomment", "php", false,
            s + "a\n\nb" + e, "//a\n//\n//b");
        // With no selection the slashes go in at the caret, not at the start of the line, and the
        // caret moves behind them.
        row("comment with // at the caret", "btn_php_comment_line", "php", false, "x" + c + "y",
            "x//" + c + "y", true);
        row("comment with #, CRLF", "btn_item_php_linecomment2", "php", true, s + "a\nb" + e,
            "#a\n#b");
        row("comment with # at the caret", "btnComment", "php", false, c + "y", "#" + c + "y",
            true);
        row("comment with /** */, whole lines", "btn_item_php_blockcomment", "php", false,
            s + "a\nb" + e, "/**\n * a\n * b\n */");
        // The comment takes the two blanks in front of the selection as its indentation. The
        // second line keeps its own two blanks as well, after the star: "   * " and "  b" give "
        // *   b".
        row("comment with /** */, indented", "btn_php_comment_block", "php", true,
            "  " + s + "a\n  b" + e, "  /**\n   * a\n   *   b\n   */");
        // The new lines take the indentation of the caret's line, two blanks, even though the
        // comment itself opens behind the "x".
        row("comment with /** */, no selection", "btn_item_php_blockcomment", "php", false,
            "  x" + c, "  x/**\n   * " + c + "\n   */", true);
        row("HTML comment", "btn_item_HtmlComment", "html", false, s + "<b>x</b>" + e,
            "<!--\n<b>x</b>\n-->");
        row("HTML comment, no selection", "btn_item_HtmlComment", "html", false, "a" + c,
            "a<!-- " + c + " -->", true);
        // The whole comment goes, text included, over all its lines; the blank between it and "$x"
        // is not part of it and stays.
        row("remove a block comment", "btn_item_php_linecommentremove", "php", false,
            "<?php\n/* a\n b" + c + "\n */ $x = 1; ?>", "<?php\n $x = 1; ?>");
        // The caret behind the last character still counts as being at the comment. The blank
        // before the slashes and the line break after the comment remain.
        row("remove a line comment ending at the caret", "btn_item_php_linecommentremove", "php",
            true, "<?php $a = 1; // note" + c + "\n?>", "<?php $a = 1; \n?>");
        // The item is named after PHP but also removes a markup comment, going by what is at the
        // caret.
        row("remove an HTML comment around PHP", "btn_item_php_linecommentremove", "php", false,
            "<p><!-- a" + c + " --></p><?php ?>", "<p></p><?php ?>");
        row("remove comment, SQL document", "btn_item_php_linecommentremove", "sql", false,
            "select 1; -- a" + c, "select 1; -- a" + c, true);
        // Here "//" is just text of a block comment opened on the line above, so it must not be
        // taken for the start of a line comment.
        row("uncomment inside a block comment's later line", "btn_item_php_lineuncomment", "php",
            false, "<?php /* a\n// b" + c + " */ ?>", "<?php /* a\n// b" + c + " */ ?>", true);
        row("remove comment, none at the caret", "btn_item_php_linecommentremove", "php", false,
            "<?php $a" + c + " = 1; ?>", "<?php $a" + c + " = 1; ?>", true);
        // Unlike removing, uncommenting takes away the two slashes alone. The blanks on both sides
        // of them stay, which explains the two blanks before "note".
        row("uncomment //", "btn_item_php_lineuncomment", "php", false,
            "<?php $a = 1; // no" + c + "te\n?>", "<?php $a = 1;  note\n?>");
        row("uncomment #, PHP inside HTML", "btn_item_php_lineuncomment", "php", true,
            "<p><?php $a; #x" + c + "\n?></p>", "<p><?php $a; x\n?></p>");
        row("uncomment, no comment", "btn_item_php_lineuncomment", "php", false,
            "<?php $a = 1;" + c + " ?>", "<?php $a = 1;" + c + " ?>", true);
        // The selection covers the second line alone, so the first keeps its slashes. The fixture
        // has no PHP tag: selected lines are uncommented without one.
        row("uncomment selected lines", "btn_item_php_lineuncomment", "php", false,
            "  //a\n" + s + "//b" + e, "  //a\nb");
        row("remove comment // of the toolbar", "btn_php_uncomment", "php", false,
            s + "//a\n//b" + e, "a\nb");
    }
    void commands()
    {
        QFETCH(QString, item);
        QFETCH(QString, extension);
        QFETCH(bool, crlf);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, caretShown);
        const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        TCodeEditor *e = open(before, extension, eol);
        QVERIFY(e);
        // LineEnding() gives 0 for CR LF and 1 for LF. A fixture without a line break tells the
        // editor nothing about its kind, so it is not asked there.
        if (before.contains(QLatin1Char('\n')))
            QCOMPARE(e->LineEnding(), crlf ? 0 : 1);
        // Rebuilds the text that open() wrote, to confirm that loading changed nothing and to have
        // something to compare with after the undo.
        QString original = before;
        original.replace(QLatin1Char('\n'), eol);
        original.remove(kCaret).remove(kSelStart).remove(kSelEnd);
        QCOMPARE(e->text(), original);
        // The local variable "item" hides the method of that name, hence the "this->".
        QAction *action = this->item(item.toLatin1().constData());
        QVERIFY2(action, qPrintable(item));
        action->trigger();
        QString expected = after;
        expected.replace(QLatin1Char('\n'), eol);
        if (caretShown) {
            QCOMPARE(withCaret(e), expected);
        } else {
            QCOMPARE(e->text(), expected);
        }
        // One undo gives the text back; a command that changed nothing left nothing to undo.
        if (e->text() == original) {
            QVERIFY(!e->isUndoAvailable());
        } else {
            e->undo();
            QCOMPARE(e->text(), original);
            // A command that recorded its change in several steps would still have something to
            // undo here, so this proves that it is a single step.
            QVERIFY(!e->isUndoAvailable());
        }
    }

    // The forwarding items act on the active document; without one they do nothing.
    void forwardingItems()
    {
        for (const char *name : {"MenuItemEditUndo", "MenuItemEditDuplicateLine",
                                 "btn_trim_default", "btnConvertToPHP1", "btn_bookmark_next", "T3",
                                 "G3", "btn_item_php_linecomment", "btn_item_php_lineuncomment"})
            item(name)->trigger(); // no document: nothing happens, nothing breaks
        TCodeEditor *e = open(u8("one\ntwo\nthree ") + kCaret + "four");
        // Deletes from the caret to the end of the line, here "four"; the blank before the caret
        // stays.
        item("MenuItemEditDeleteEOL")->trigger();
        QCOMPARE(e->text(), QString("one\ntwo\nthree "));
        item("MenuItemEditUndo")->trigger();
        QCOMPARE(e->text(), QString("one\ntwo\nthree four"));
        item("MenuItemEditRedo")->trigger();
        QCOMPARE(e->text(), QString("one\ntwo\nthree "));
        // Index 1 is inside "two", the second line. It disappears with its line break, leaving no
        // empty line.
        e->setCursorPosition(1, 1);
        item("MenuItemEditDeleteLine")->trigger();
        QCOMPARE(e->text(), QString("one\nthree "));
        item("MenuItemEditSelectAll")->trigger();
        QCOMPARE(e->selectedText(), e->text());
        // The selection touches both lines, so each gets a tab, and a single undo has to take both
        // away again.
        e->setSelection(0, 0, 1, 2);
        item("btn_indent")->trigger();
        QCOMPARE(e->text(), QString("\tone\n\tthree "));
        e->undo();
        QCOMPARE(e->text(), QString("one\nthree "));
        e->setCursorPosition(1, 0);
        item("btn_indent")->trigger();
        item("btn_unindent")->trigger();
        QCOMPARE(e->text(), QString("one\nthree "));

        // Word wrap follows the item and shows in the Edit menu.
        const bool wrapped = e->wrapMode() != QsciScintilla::WrapNone;
        // The mode is compared with the one found before, so the test does not depend on whether
        // wrapping is on at the start.
        item("MenuItemEditWordwrap")->trigger();
        QCOMPARE(e->wrapMode() != QsciScintilla::WrapNone, !wrapped);
        QMenu *edit = m_form->findChild<QMenu *>(QStringLiteral("MenuItemEdit"));
        // The check mark is brought up to date when the menu is about to show. The signal is
        // emitted by hand, as the menu is never opened here.
        emit edit->aboutToShow();
        QCOMPARE(item("MenuItemEditWordwrap")->isChecked(), !wrapped);
        // Either way, lines keep their layouts for the shown page only, never all of them (a
        // layout of every line of a long document costs more memory than its text).
        for (int i = 0; i < 2; ++i) {
            QVERIFY(e->SendScintilla(QsciScintillaBase::SCI_GETLAYOUTCACHE) !=
                    QsciScintillaBase::SC_CACHE_DOCUMENT);
            // Two rounds look at the cache once in each mode, and the second toggle returns to the
            // mode from before the loop.
            item("MenuItemEditWordwrap")->trigger();
        }

        // The "Selected Text" parts follow the selection.
        QMenu *caseMenu = m_form->findChild<QMenu *>(QStringLiteral("btn_case"));
        // Moving the caret drops the selection. The submenu's state is refreshed by aboutToShow,
        // so the signal has to come after the change of selection and before the check.
        e->setCursorPosition(0, 0);
        emit caseMenu->aboutToShow();
        QVERIFY(!caseMenu->findChild<QMenu *>(QStringLiteral("btn_case_sel"))
                     ->menuAction()
                     ->isEnabled());
        e->setSelection(0, 0, 0, 2);
        emit caseMenu->aboutToShow();
        QVERIFY(caseMenu->findChild<QMenu *>(QStringLiteral("btn_case_sel"))
                    ->menuAction()
                    ->isEnabled());
        QMenu *toCode = m_form->findChild<QMenu *>(QStringLiteral("btnSpecialCharToCode"));
        e->setCursorPosition(0, 0);
        emit toCode->aboutToShow();
        QVERIFY(!item("btnSpecialCharToCodeSel")->isEnabled());

        // Jump and select to the matching tag.
        TCodeEditor *html = open("<div>" + QString(kCaret) + "<b>x</b></div>", "html");
        // Index 6 is the "b" of "<b>". The closing tag starts at 9, so its name is at 11, where
        // the jump has to land.
        html->setCursorPosition(0, 6);
        item("MenuItemEditJumpBrace")->trigger();
        int line = 0, index = 0;
        html->getCursorPosition(&line, &index);
        QCOMPARE(index, 11);
        // The jump has moved the caret into the closing tag, so it is put back first. The
        // selection then covers both tags and what is between them.
        html->setCursorPosition(0, 6);
        item("MenuItemEditSelectBrace")->trigger();
        QCOMPARE(html->selectedText(), QString("<b>x</b>"));
    }

    // Timestamps around a selection or at the caret, one undo each.
    void timestamps()
    {
        // A fixed time makes the inserted texts and those of TimestampTexts agree; reading the
        // clock twice could give different seconds.
        const QDateTime now(QDate(2026, 12, 12), QTime(13, 4, 5));
        for (int mode = 1; mode <= 4; ++mode) {
            const TTimestampTexts texts = TimestampTexts(mode, now);
            TCodeEditor *e = open(QString(kSelStart) + "x" + kSelEnd + "y", "html", "\r\n");
            editCommands()->InsertTimestamp(mode, now);
            QCOMPARE(e->text(), texts.Opening + "x" + texts.Closing + "y");
            // The selection must still hold the "x" alone, not the texts put around it.
            QCOMPARE(e->selectedText(), QString("x"));
            e->undo();
            QCOMPARE(e->text(), QString("xy"));
            // Now without a selection, between "x" and "y": the caret has to end between the
            // opening and the closing text.
            e->setCursorPosition(0, 1);
            editCommands()->InsertTimestamp(mode, now);
            QCOMPARE(withCaret(e), "x" + texts.Opening + kCaret + texts.Closing + "y");
        }
        QVERIFY(item("btnTimestampMode1"));
        QVERIFY(item("btnTimestampMode4"));
    }

    // Bookmarks from the items: toggling at the caret's column, going to them, the submenus, and
    // next/previous going round the document.
    void bookmarks()
    {
        QStringList doc;
        for (int i = 1; i <= 12; ++i)
            doc << QStringLiteral("line %1 of the text").arg(i);
        TCodeEditor *e = open(doc.join(QLatin1Char('\n')), "txt");
        TEditorGutter *gutter = TMainAssembly::ActiveDocument(*m_form)->Gutter();
        e->SetCaret(3, 4);
        item("T1")->trigger();
        e->SetCaret(9, 2);
        item("T2")->trigger();
        QCOMPARE(gutter->BookmarkLine(1), 2);
        QCOMPARE(gutter->BookmarkColumn(1), 3);
        QCOMPARE(gutter->BookmarkLine(2), 8);

        QMenu *toggle = m_form->findChild<QMenu *>(QStringLiteral("btn_bookmark_toggle"));
        // The check marks are refreshed as the submenu opens, so the signal stands in for opening
        // it.
        emit toggle->aboutToShow();
        QVERIFY(item("T1")->isChecked() && item("T2")->isChecked() && !item("T0")->isChecked());
        QMenu *go = m_form->findChild<QMenu *>(QStringLiteral("btn_bookmark_goto"));
        emit go->aboutToShow();
        QVERIFY(item("G1")->isVisible() && !item("G0")->isVisible());
        // The submenu hides the entries of unset bookmarks just while it is open. An invisible
        // QAction is disabled too, so its shortcut would stay dead if it were not shown again.
        emit go->aboutToHide();
        QVERIFY(item("G0")->isVisible());

        // Starting from somewhere else shows that the item restores the column as well as the
        // line.
        e->SetCaret(1, 1);
        item("G2")->trigger();
        QCOMPARE(e->CaretLine(), 9);
        QCOMPARE(e->CaretColumn(), 2);
        // Right of bookmark 2 on its line: next goes round to line 3, previous back to line 9.
        e->SetCaret(9, 6);
        item("btn_bookmark_next")->trigger();
        QCOMPARE(e->CaretLine(), 3);
        QCOMPARE(e->CaretColumn(), 4);
        item("btn_bookmark_next")->trigger();
        QCOMPARE(e->CaretLine(), 9);
        item("btn_bookmark_prev")->trigger();
        QCOMPARE(e->CaretLine(), 3);
        item("btn_bookmark_prev")->trigger(); // round from the start to the end
        QCOMPARE(e->CaretLine(), 9);
        // Toggling on the bookmark's line clears it.
        item("T2")->trigger();
        // A line of -1 means that the bookmark is not set.
        QCOMPARE(gutter->BookmarkLine(2), -1);
        // A bookmark moves with the text.
        e->SetCaret(1, 1);
        e->insert(QStringLiteral("new\n"));
        item("btn_bookmark_next")->trigger();
        QCOMPARE(e->CaretLine(), 4);
    }

    // The status bar's attribute panel follows the caret: the attribute of the token under it,
    // with "ML: " named after the markup version.
    void attributePanel()
    {
        TCodeEditor *e = open("<p class='x'>hi</p>\n<?php $a = 1; // c ?>\n", "php");
        QLabel *label = m_form->findChild<QLabel *>(QStringLiteral("AttributeLabel"));
        QVERIFY(label);
        QCOMPARE(label->toolTip(), QString("Attribute"));
        // The panel's prefix depends on this setting, so the expected captions are built from its
        // current value: an index below 3 means HTML, and from 3 on XHTML.
        const int version = TMainAssembly::Host(*m_form).Workbench.Settings().Int(
            QStringLiteral("cbVersionHTML.ItemIndex"));
        const QString ml = version < 3 ? QStringLiteral("HTML: ") : QStringLiteral("XHTML: ");
        const struct
        {
            // Both numbers count from 0. In the second line index 7 is the "a" of "$a" and 15 the
            // second slash; the line has 21 characters, so index 21 is just behind the last one.
            int line, index;
            QString caption;
        } rows[] = {
            {0, 1, ml + "Tag name"}, {0, 3, ml + "Key"},      {0, 10, ml + "Quoted value"},
            {0, 13, ml + "Text"},    {1, 7, "PHP: Variable"}, {1, 15, "PHP: Comment"},
            {1, 21, QString()}, // past the line's end
        };
        for (const auto &row : rows) {
            e->setCursorPosition(row.line, row.index);
            // The label may change a moment after the caret has moved, so this waits for the text.
            QTRY_COMPARE(label->text(), row.caption);
        }
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        TBufferCoord at{2, 1};
        // The version is passed in directly here, so both prefixes are covered whatever the
        // setting says.
        QCOMPARE(TMainEditCommands::AttributeCaption(window->LineSource()->Highlighter(),
                                                     *window->LineSource(), at, 1),
                 QString("HTML: Tag name"));
        QCOMPARE(TMainEditCommands::AttributeCaption(window->LineSource()->Highlighter(),
                                                     *window->LineSource(), at, 4),
                 QString("XHTML: Tag name"));
        // Without a highlighter there is no attribute to name, and the caption is empty.
        QCOMPARE(TMainEditCommands::AttributeCaption(nullptr, *window->LineSource(), at, 1),
                 QString());
    }

    // A PHP syntax error: the mark with its line colour, and the hint a moment later; an edit
    // takes both away.
    void phpErrorMark()
    {
        TCodeEditor *e = open("<?php\n$a = \n?>\n");
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        TEditorGutter *gutter = window->Gutter();
        window->ShowPhpErrorMark(2, QStringLiteral("syntax error"));
        // The result is a bit mask with one bit for each marker number, so each mark is tested by
        // shifting 1 by its number.
        QVERIFY(e->markersAtLine(1) & (1u << 13));
        QVERIFY(e->markersAtLine(1) & (1u << TEditorGutter::MarkerErrorLine));
        QTRY_VERIFY(gutter->ErrorHint()->IsShown());
        QCOMPARE(gutter->ErrorHint()->Popup()->text(), QString("syntax error"));
        e->insert(QStringLiteral(" "));
        // The hint must be gone as soon as the edit is made, so nothing waits here. Zero below
        // means that no marker at all is left on the line.
        QVERIFY(!gutter->ErrorHint()->IsShown());
        QCOMPARE(e->markersAtLine(1), 0u);
    }

    // The command keys in a document's editor run the program's commands, not the editor's own
    // (comment, uncomment, lower case, duplicate selection).
    void commandKeys()
    {
        // Key commands reach the actions of the active window, so the test waits for activation
        // before it sends any.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        TCodeEditor *e = open("<?php\n$a = 1;" + QString(kCaret) + "\n?>");
        e->setFocus();
        QTest::keyClick(e, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(e->text(), QString("<?php\n$a = 1;//\n?>"));
        // The command leaves the caret behind the slashes, so what is typed next becomes the text
        // of the comment.
        QTest::keyClicks(e, QStringLiteral(" note"));
        QCOMPARE(e->text(), QString("<?php\n$a = 1;// note\n?>"));
        QTest::keyClick(e, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e->text(), QString("<?php\n$a = 1; note\n?>"));
        // Ctrl+U is not the editor's lower case but the Underline command, Ctrl+D not its
        // duplicate: Ctrl+D is Jump to Declaration of the document's menu.
        QStringList asked;
        // Ends the connection when the test returns. It is declared after "asked", so it is
        // destroyed first and the lambda cannot run with a list that is gone.
        QObject listener;
        connect(TMainAssembly::ActiveDocument(*m_form)->ContextMenu(),
                &TDocumentContextMenu::GotoDeclaration, &listener,
                [&asked](const QString &name) { asked << name; });
        e->setSelection(1, 0, 1, 2);
        QTest::keyClick(e, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(e->text(), QString("<?php\n<u>$a</u> = 1; note\n?>"));
        e->undo();
        QCOMPARE(e->text(), QString("<?php\n$a = 1; note\n?>"));
        // Index 8 is the "n" of "note". The request must carry that word, and the unchanged text
        // shows that nothing was duplicated.
        e->setCursorPosition(1, 8);
        QTest::keyClick(e, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(e->text(), QString("<?php\n$a = 1; note\n?>"));
        QCOMPARE(asked, QStringList({"note"}));
        // Ctrl+Shift+3 toggles bookmark 3, Ctrl+3 goes there.
        e->setCursorPosition(2, 1);
        QTest::keyClick(e, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->Gutter()->BookmarkLine(3), 2);
        e->setCursorPosition(0, 0);
        QTest::keyClick(e, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(e->CaretLine(), 3);
    }

    // An editor command pressed while a tool panel has the focus leaves the focus in the editor:
    // what the user types next goes into the document.
    void commandsFocusEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        const int ctrl = int(Qt::ControlModifier);
        // The dialog is answered with 3, so the "x" typed afterwards lands at the start of the
        // third line. The other two commands leave the caret at the start of the document.
        QTest::newRow("go to line") << int(Qt::Key_G) << (ctrl | int(Qt::ShiftModifier))
                                    << "<?php\nif (1) {\nx$a = 1;\n}\n";
        QTest::newRow("word wrap") << int(Qt::Key_R) << ctrl << "x<?php\nif (1) {\n$a = 1;\n}\n";
        QTest::newRow("matching brace")
            << int(Qt::Key_M) << ctrl << "x<?php\nif (1) {\n$a = 1;\n}\n";
    }

    void commandsFocusEditor()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        TCodeEditor *e = open(QString(kCaret) + "<?php\nif (1) {\n$a = 1;\n}\n");
        QVERIFY(e);
        // Owned here and not left to the main window, which lives on for other tests. The field is
        // a child of the dock and goes with it.
        auto dock = std::make_unique<QDockWidget>(QStringLiteral("Panel"), m_form);
        auto *field = new QLineEdit(dock.get());
        dock->setWidget(field);
        m_form->addDockWidget(Qt::LeftDockWidgetArea, dock.get());
        dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(field));
        // Puts the focus into the panel, and the check after it matters: if the focus were still
        // in the editor, the test would pass without showing anything.
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        {
            // Go to Line asks for the line.
            TModalReply answer([](QWidget *modal) {
                auto *edit = modal->findChild<QLineEdit *>();
                QVERIFY(edit);
                edit->setText(QStringLiteral("3"));
                QTest::keyClick(edit, Qt::Key_Return);
            });
            // The key goes to the panel's field, as it would for a user. The reply to the dialog
            // is set up beforehand, since the dialog opens while this key press is being handled.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            Qt::KeyboardModifiers(modifiers));
            // Go to Line must ask exactly once, and the other commands must open no dialog.
            QCOMPARE(answer.Seen, key == Qt::Key_G ? 1 : 0);
        }
        // The desktop gives the window back its activation when a dialog closes.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        // The cast gives both sides the same type, which the comparison needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(e->text(), typed);
        // The typed "x" must not have gone to the panel as well.
        QVERIFY(field->text().isEmpty());
        // Ends without word wrap whichever row ran, as the same main window serves what comes
        // next.
        if (e->wrapMode() != QsciScintilla::WrapNone)
            QTest::keyClick(e, Qt::Key_R, Qt::ControlModifier);
    }
};

// The tests need real widgets, so this entry point creates a full QApplication.
QTEST_MAIN(TestEditCommands)
#include "test_editcommands.moc"

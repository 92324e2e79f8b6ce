// The completion popup and the parameter hint on real editors: keys typed into a document whose
// code manager's parser thread runs, the lists that open, filtering, the keys of the list, its
// placing and sizing, and what happens to a list whose document goes away.
#include "codeintel/WebCodeManager.h"
#include "codeintel/insight/ui/uCodeCompletionHooks.h"
#include "codeintel/insight/ui/uCodeParamHintWindow.h"
#include "codeintel/insight/ui/uWebCodeCompletion.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/ui/editor/uEditorLineSource.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QListView>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include "../../shell/TestFiles.h"

namespace {

// A document: an editor with its web highlighter and lines, bound to the code manager.
struct TDocument
{
    // Builds an editor that is ready for completion. The highlighter gets its engine before the
    // line source gets the highlighter, and the text is set before the change signal is connected,
    // so loading the text is not reported to the manager as an edit.
    TDocument(TWebCodeManager &m, TCodeCompletionHooks &hooks, const QString &path,
              const QString &text)
        : Lines(&Editor)
    {
        Highlighter.SetEngine(&Engine);
        Lines.SetHighlighter(&Highlighter);
        Editor.resize(600, 300);
        Editor.setText(text);
        hooks.Attach(&Editor, &Lines);
        // Each later edit tells the manager that this editor changed. The lambda holds the manager
        // by reference, so the manager has to outlive the document.
        QObject::connect(&Editor, &QsciScintilla::textChanged, &Editor,
                         [&m, this] { m.EditorChanged(&Editor); });
        writeAll(path, QByteArray());
        // Held as the main window holds it, so the thread reads the editor, not the empty file.
        m.LockQueue();
        // Adding the file and binding its editor happen under one queue lock; with the lock
        // released between them, the parser thread could pick up the file before it has an editor
        // to read.
        m.AddFile(path);
        m.OpenEditor(path, &Editor);
        m.UnlockQueue();
    }
    // The order of these members matters: the line source is built on the editor's address and is
    // handed the highlighter, so it is declared last, built last and destroyed first.
    TWebEngine Engine;
    TWebPhpCliSyn Highlighter;
    TCodeEditor Editor;
    TEditorLineSource Lines;
};

// The callback through which the manager reads an editor's text as UTF-8. The cast is unchecked
// and holds because the tests register only TCodeEditor objects with OpenEditor.
bool readEditor(QObject *editor, QByteArray &text)
{
    text = static_cast<TCodeEditor *>(editor)->text().toUtf8();
    return true;
}

// Collects the insert texts of the rows left after filtering, in the order the list shows them. A
// variable's insert text has no dollar sign, so $abc is compared as abc. Without a provider the
// result is empty.
QStringList shownNames(const TWebCodeCompletion &popup)
{
    QStringList names;
    if (TCodeInsight *p = popup.Provider())
        for (int i = 0; i < p->ShownCount(); ++i)
            names << p->GetInsertText(i);
    return names;
}

// One manager with its hooks, a temporary directory and the open documents. Members are destroyed
// in reverse order, so the directory goes last, after everything that uses a file in it.
class TSession
{
public:
    TSession() : Hooks(new TCodeCompletionHooks(&M, nullptr))
    {
        // Must be set before the first document opens: the text exists only in the editor, while
        // the file on disk is empty.
        M.SetEditorTextReader(readEditor);
        M.SetWaitAfterFileChange(50);
    }
    // The editors go while the manager and its hooks still exist, because both were given pointers
    // to them.
    ~TSession() { Docs.clear(); }

    // Opens a document, makes it the active one and returns once the parser thread has finished
    // with it, so a test can ask for completion at once. The reference stays valid when more
    // documents open, because the vector holds pointers and the documents themselves do not move.
    TDocument &open(const QString &name, const QString &text)
    {
        Docs.push_back(std::make_unique<TDocument>(M, *Hooks, Dir.filePath(name), text));
        TDocument &doc = *Docs.back();
        doc.Editor.show();
        doc.Editor.activateWindow();
        doc.Editor.setFocus();
        M.SetActiveEditor(&doc.Editor);
        // The QTRY macro leaves its function with a plain return when it fails, which a function
        // returning a reference cannot compile. Inside the lambda it can; a timeout then marks the
        // test as failed, but open() still goes on and returns the document.
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(M.FileState(Dir.filePath(name)), int(cfsParsed), 20000);
        }();
        // the caret at the end of the text
        const int last = doc.Editor.lines() - 1;
        // For a text that ends in a newline the last line is empty, so the caret lands at column 0
        // of a fresh line; for one ending in "$x = zq" it lands at column 7, right after the word.
        doc.Editor.setCursorPosition(last, doc.Editor.text(last).size());
        return doc;
    }
    TWebCodeCompletion &popup() { return *Hooks->Popup(); }
    // Types as the user does: into the list while it shows, else into the editor.
    void type(TDocument &doc, const QString &text)
    {
        // The target is chosen again for every character, since any key may open or close the
        // list. Only Latin-1 characters can be typed this way; toLatin1 turns others into 0.
        for (const QChar c : text) {
            QWidget *target = popup().isVisible() ? static_cast<QWidget *>(popup().List())
                                                  : static_cast<QWidget *>(&doc.Editor);
            QTest::keyClick(target, c.toLatin1());
        }
    }
    // The same choice of target as type(), for keys that have no character or need modifiers.
    void key(TDocument &doc, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = popup().isVisible() ? static_cast<QWidget *>(popup().List())
                                              : static_cast<QWidget *>(&doc.Editor);
        QTest::keyClick(target, key, mods);
    }
    // Polls with qWait, which runs the event loop, so timers and queued calls can open the list
    // meanwhile. It gives up after 20 seconds and returns false without failing the test, so
    // callers wrap it in QVERIFY.
    bool waitForList()
    {
        QDeadlineTimer deadline(20000);
        while (!popup().isVisible() && !deadline.hasExpired())
            QTest::qWait(20);
        return popup().isVisible();
    }

    QTemporaryDir Dir;
    TWebCodeManager M;
    TCodeCompletionHooks *Hooks; // owned by the manager
    std::vector<std::unique_ptr<TDocument>> Docs;
};

const char *const Classes = "<?php\n"
                            "abstract class A {\n"
                            "  public $pa; protected $qa; private $ra;\n"
                            "  public static function sa($one, $two = 2) {}\n"
                            "}\n"
                            "final class B extends A {\n"
                            "  public $pb;\n"
                            "  function fb() {\n"
                            "    \n"
                            "  }\n"
                            "}\n"
                            "class C extends B {}\n"
                            "$abc = 1;\n"
                            "function abcdef() {}\n";

} // namespace

// Every test builds its own TSession, so no document, list or parser state passes from one to the
// next.
class TestCompletionPopup : public QObject
{
    Q_OBJECT

private slots:
    void typedLists_data()
    {
        QTest::addColumn<int>("line"); // 0: a new last line
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("contains");
        QTest::addColumn<QStringList>("lacks");
        // After a dollar sign only variables belong in the list, so the function abcdef must be
        // absent although its name begins like $abc.
        QTest::newRow("dollar") << 0 << "$" << QStringList{"abc"} << QStringList{"abcdef"};
        // Inside B the list holds B's own members and the public and protected ones inherited from
        // A, but not A's private $ra. The constructor is offered although no class here declares
        // one.
        QTest::newRow("this arrow")
            << 9 << "$this->" << QStringList{"pb", "fb", "pa", "qa", "sa", "__construct"}
            << QStringList{"ra", "abc"};
        // From outside the class, only static members follow the double colon; sa is declared in A
        // and reaches B by inheritance.
        QTest::newRow("double colon")
            << 0 << "B::" << QStringList{"sa"} << QStringList{"pa", "pb", "fb"};
        // A is abstract and cannot be instantiated, so it is left out; B is final, which does not
        // prevent creating it.
        QTest::newRow("new") << 0 << "$o = new " << QStringList{"B", "C"} << QStringList{"A"};
        // B is final and cannot be extended, and D is the class being declared, so neither may be
        // offered. The abstract A may.
        QTest::newRow("extends") << 0 << "class D extends " << QStringList{"A", "C"}
                                 << QStringList{"B", "D"};
        // No shortcut is pressed here: the list has to open by itself after the letters. The
        // variable abc is shorter than the typed abcd and cannot match.
        QTest::newRow("letter and the auto-trigger")
            << 0 << "abcd" << QStringList{"abcdef"} << QStringList{"abc"};
    }
    void typedLists()
    {
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QStringList, contains);
        QFETCH(QStringList, lacks);
        TSession s;
        TDocument &doc = s.open("shop.php", Classes);
        if (line > 0)
            doc.Editor.setCursorPosition(line - 1, 4);
        s.type(doc, typed);
        QVERIFY(s.waitForList());
        const QStringList names = shownNames(s.popup());
        for (const QString &name : contains)
            QVERIFY2(names.contains(name), qPrintable(name + " missing: " + names.join(' ')));
        for (const QString &name : lacks)
            QVERIFY2(!names.contains(name), qPrintable(name + " listed: " + names.join(' ')));
        // While the list shows, the file's state is held; closing the list must release it at
        // once, as the second comparison does not wait.
        QCOMPARE(s.M.FileState(s.Dir.filePath("shop.php")), int(cfsHeld));
        s.key(doc, Qt::Key_Escape);
        QVERIFY(!s.popup().isVisible());
        QCOMPARE(s.M.FileState(s.Dir.filePath("shop.php")), int(cfsParsed));
    }

    void arrowKeyStopsTheAutoTrigger()
    {
        TSession s;
        s.M.SetCompletionAutoTimer(300);
        TDocument &doc = s.open("shop.php", Classes);
        s.type(doc, "abcd");
        // Moving the caret has to cancel the pending automatic list, which would otherwise open
        // for a position the user has left.
        s.key(doc, Qt::Key_Left);
        QVERIFY(!s.M.AutoTriggerArmed());
        // Waits well past the 300 set above, so a trigger that was still armed would have opened
        // the list by now.
        QTest::qWait(1000);
        QVERIFY(!s.popup().isVisible());
    }

    void keysOfTheList()
    {
        TSession s;
        // The text ends in a newline, so typing starts on the empty line with index 3. The
        // functions stand in the reverse of alphabetical order, which shows that the list sorts
        // them.
        TDocument &doc = s.open("k.php", "<?php\nfunction zqfoo($a) {}\nfunction zqbar() {}\n");
        // typing filters the list and types the character
        s.type(doc, "zq");
        s.key(doc, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        QCOMPARE(shownNames(s.popup()), (QStringList{"zqbar", "zqfoo"}));
        s.type(doc, "f");
        QCOMPARE(doc.Editor.text(3), QStringLiteral("zqf"));
        QCOMPARE(s.popup().Provider()->Prefix(), QStringLiteral("zqf"));
        QCOMPARE(shownNames(s.popup()), QStringList{"zqfoo"});
        // Backspace takes the last character from the prefix and the text
        s.key(doc, Qt::Key_Backspace);
        QCOMPARE(doc.Editor.text(3), QStringLiteral("zq"));
        QCOMPARE(s.popup().Provider()->Prefix(), QStringLiteral("zq"));
        QCOMPARE(shownNames(s.popup()).size(), 2);
        // "(" accepts the function and is typed after it
        s.type(doc, "fo");
        // The prefix is zqfo at this point. The bracket completes it to zqfoo and is then inserted
        // itself, giving "zqfoo(" with no closing bracket added.
        s.type(doc, "(");
        QVERIFY(!s.popup().isVisible());
        QCOMPARE(doc.Editor.text(3), QStringLiteral("zqfoo("));
        // Only "not held" is required, not "parsed", because the text was just edited and the file
        // may be waiting for its next parse.
        QCOMPARE(s.M.FileState(s.Dir.filePath("k.php")) == cfsHeld, false);

        // Backspace on an empty prefix closes the list and still deletes
        doc.Editor.setText("<?php\necho ");
        // Column 5 is just after the space behind echo, so there is no word to the left of the
        // caret and the prefix is empty.
        doc.Editor.setCursorPosition(1, 5);
        s.key(doc, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        QCOMPARE(s.popup().Provider()->Prefix(), QString());
        s.key(doc, Qt::Key_Backspace);
        QVERIFY(!s.popup().isVisible());
        QCOMPARE(doc.Editor.text(1), QStringLiteral("echo"));

        // Right arrow on a word character extends the prefix, on a break character it closes
        doc.Editor.setText("<?php\nzqfoo;");
        doc.Editor.setCursorPosition(1, 2);
        s.key(doc, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        s.key(doc, Qt::Key_Right);
        QCOMPARE(s.popup().Provider()->Prefix(), QStringLiteral("zqf"));
        // CaretColumn counts from 1, while setCursorPosition counts from 0: the caret went from
        // index 2 to index 3, which is column 4.
        QCOMPARE(doc.Editor.CaretColumn(), 4);
        // Two more steps reach index 5, the end of zqfoo, with the list still open. The next step
        // passes the semicolon, which closes the list and leaves the caret at index 6, column 7.
        for (int i = 0; i < 2; ++i)
            s.key(doc, Qt::Key_Right);
        QVERIFY(s.popup().isVisible());
        s.key(doc, Qt::Key_Right);
        QVERIFY(!s.popup().isVisible());
        QCOMPARE(doc.Editor.CaretColumn(), 7);
    }

    // With the list open, Ctrl and a key act on the list's text, never as the editor's word
    // commands; the list closes and the editor has the focus again.
    void ctrlKeysOfTheList_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("selected");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = ctrl | int(Qt::ShiftModifier);
        // The caret starts at index 6, between zq and fo. The prefix zq begins at index 4, where
        // Ctrl+Left ends; one character to the right is index 7, and deleting one character
        // removes the f.
        const QString text = "x = zqfo + 1;";
        QTest::newRow("Ctrl+Backspace deletes nothing")
            << int(Qt::Key_Backspace) << ctrl << text << 6 << "";
        QTest::newRow("Ctrl+Left goes back over the prefix")
            << int(Qt::Key_Left) << ctrl << text << 4 << "";
        QTest::newRow("Ctrl+Right moves one character")
            << int(Qt::Key_Right) << ctrl << text << 7 << "";
        QTest::newRow("Ctrl+Shift+Right selects one character")
            << int(Qt::Key_Right) << ctrlShift << text << 7 << "f";
        QTest::newRow("Ctrl+Delete deletes one character")
            << int(Qt::Key_Delete) << ctrl << "x = zqo + 1;" << 6 << "";
        QTest::newRow("Ctrl+Shift+Left selects nothing")
            << int(Qt::Key_Left) << ctrlShift << text << 4 << "";
        QTest::newRow("Ctrl+End only closes") << int(Qt::Key_End) << ctrl << text << 6 << "";
    }

    void ctrlKeysOfTheList()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, line);
        QFETCH(int, caret);
        QFETCH(QString, selected);
        TSession s;
        TDocument &doc = s.open("c.php", "<?php\nfunction zqfoo($a) {}\nfunction zqbar() {}\n"
                                         "x = zqfo + 1;");
        doc.Editor.setCursorPosition(3, 6);
        // A window gets its focus some time after it is shown, so the test waits for it before
        // sending keys to whichever widget has the focus.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&doc.Editor));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        QCOMPARE(s.popup().Provider()->Prefix(), QString("zq"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.popup().List()));
        // Ctrl goes down first, on its own, then the key: each to the widget with the focus.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control, Qt::ControlModifier);
        // The focus widget is looked up again here: had Ctrl alone closed the list, this key would
        // go to the editor and run its word command, and the comparisons below would catch it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QVERIFY(!s.popup().isVisible());
        QCOMPARE(doc.Editor.text(3), line);
        int l = 0, c = 0;
        doc.Editor.getCursorPosition(&l, &c);
        QCOMPARE(l, 3);
        QCOMPARE(c, caret);
        QCOMPARE(doc.Editor.selectedText(), selected);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&doc.Editor));
    }

    // The list holds the keyboard while it shows, so keys typed fast reach its window even after
    // a key closed it: they still type into the editor, in order, none lost.
    void keysSentToTheClosedList()
    {
        TSession s;
        TDocument &doc = s.open("f.php", "<?php\nfunction zqfoo($a) {}\n$x = zq");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&doc.Editor));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        // Taken while the list is open. The keys below go to this window itself, not to the focus
        // widget, as the window system would deliver them.
        QWindow *listWindow = s.popup().windowHandle();
        QVERIFY(listWindow);
        // A space closes the list without accepting zqfoo, so the line reads "$x = zq " before the
        // late keys arrive.
        QTest::keyClick(QApplication::focusWidget(), ' ');
        QVERIFY(!s.popup().isVisible());
        // What the window system had already sent to the list's window when it closed.
        QTest::keyClick(listWindow, '=');
        QTest::keyClick(listWindow, ' ');
        QTest::keyClick(listWindow, Qt::Key_Backspace);
        QTest::keyClick(listWindow, '1');
        // The late keys in turn: the equals sign, a space, Backspace removing that space, then the
        // digit. Any key lost or out of order would give a different line.
        QCOMPARE(doc.Editor.text(2), QStringLiteral("$x = zq =1"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&doc.Editor));
    }

    // The addresses in the description pane show as links; a click on one opens it, a click
    // elsewhere opens nothing.
    void descriptionLinks()
    {
        QList<QUrl> opened;
        m_opened = &opened;
        // Qt calls the named method instead of starting a browser for these schemes. The lookup is
        // by name at run time, so renaming urlOpened means changing these strings too.
        QDesktopServices::setUrlHandler("http", this, "urlOpened");
        QDesktopServices::setUrlHandler("https", this, "urlOpened");
        // A failed check returns from the test early, so the handlers and the pointer are reset by
        // a guard. It is declared after the list it protects and therefore runs before that list
        // is destroyed.
        const auto unset = qScopeGuard([this] {
            QDesktopServices::unsetUrlHandler("http");
            QDesktopServices::unsetUrlHandler("https");
            m_opened = nullptr;
        });
        TSession s;
        TDocument &doc = s.open("d.php", "<?php\n/**\n * Read https://example.com/zq?a=1 first,"
                                         " or (www.example.org).\n */\nfunction zqlink() {}\n");
        s.type(doc, "zql");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&doc.Editor));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        QPlainTextEdit *pane = s.popup().Description();
        QVERIFY(pane->isVisible());
        const QString text = pane->toPlainText();
        // Clicks the character at a position in the pane's text. The cursor rectangle lies at the
        // character's left edge, in viewport coordinates, so the click is moved two pixels right
        // to land on the character.
        const auto click = [pane](int position) {
            QTextCursor cursor(pane->document());
            cursor.setPosition(position);
            QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier,
                              pane->cursorRect(cursor).center() + QPoint(2, 0));
        };
        const struct
        {
            QString address;
            QString url;
        } links[] = {{"https://example.com/zq?a=1", "https://example.com/zq?a=1"},
                     {"www.example.org", "http://www.example.org"}};
        for (const auto &link : links) {
            const int at = int(text.indexOf(link.address));
            QVERIFY2(at >= 0, qPrintable(text));
            const QTextBlock block = pane->document()->findBlock(at);
            bool shown = false;
            // The underline is looked for among the layout's additional formats, whose positions
            // count from the start of the block, hence the subtraction. Start and length must both
            // match, so a link that runs on into the punctuation fails.
            for (const QTextLayout::FormatRange &range : block.layout()->formats())
                shown |= range.start == at - block.position() &&
                         range.length == link.address.size() && range.format.fontUnderline();
            QVERIFY2(shown, qPrintable(link.address));
            opened.clear();
            click(at + int(link.address.size()) / 2);
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.first().toString(), link.url);
            // Clicking in the description must not close the list.
            QVERIFY(s.popup().isVisible());
        }
        opened.clear();
        click(int(text.indexOf("Read")) + 1);
        QCOMPARE(opened.size(), 0);
    }

public:
    // Public and invokable rather than a private slot, because Qt Test takes private slots for
    // test functions.
    Q_INVOKABLE void urlOpened(const QUrl &url)
    {
        if (m_opened)
            m_opened->append(url);
    }

private:
    // Points to a local list of descriptionLinks while that test runs and is null otherwise.
    QList<QUrl> *m_opened = nullptr;

private slots:
    void placingAndSizing()
    {
        TSession s;
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        TDocument &doc = s.open("p.php", "<?php\n/**\n * one\n * two\n * three\n * four\n * five\n"
                                         " * six\n * seven\n */\nfunction longdoc() {}\n"
                                         "function longer() {}\n");
        // Near the top of the screen's usable area there is room beneath the caret line, so the
        // list opens downwards.
        doc.Editor.move(work.left() + 10, work.top() + 10);
        s.type(doc, "lo");
        s.key(doc, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        TWebCodeCompletion &popup = s.popup();
        QVERIFY(!popup.ShownAbove());
        QVERIFY(popup.geometry().top() >= popup.Anchor().y());
        // the list's rows: list rows times the row height, and whole rows when resized
        QCOMPARE(popup.List()->height(), popup.ListRows() * popup.RowHeight());
        // Asks for a width of 50 and a list area of five rows plus 7 pixels. The width is raised
        // to the minimum of 100 and the extra pixels are dropped, leaving five whole rows.
        popup.resize(50, popup.height() - popup.List()->height() + popup.RowHeight() * 5 + 7);
        QCOMPARE(popup.width(), 100);
        QCOMPARE(popup.ListRows(), 5);
        QCOMPARE(popup.List()->height(), 5 * popup.RowHeight());
        // A height of 10 is too small for any list, so the minimum of three rows applies.
        popup.resize(200, 10);
        QCOMPARE(popup.ListRows(), 3);
        // a long description shows five rows
        s.type(doc, "ngd");
        QCOMPARE(shownNames(popup), QStringList{"longdoc"});
        QVERIFY(popup.Description()->isVisible());
        QCOMPARE(popup.DescriptionRows(), 5);
        s.key(doc, Qt::Key_Escape);

        // near the bottom of the screen the list opens above the caret line, its description
        // pane above the list, and stays there when filtered again
        doc.Editor.move(work.left() + 10, work.bottom() - doc.Editor.height() + 40);
        doc.Editor.setCursorPosition(doc.Editor.lines() - 1, 0);
        doc.Editor.ensureCursorVisible();
        s.type(doc, "lo");
        s.key(doc, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        QVERIFY(popup.ShownAbove());
        // The manager keeps its own record of the list being above the caret line; closing the
        // list has to clear it, as the last check shows.
        QVERIFY(s.M.CompletionListAbove());
        s.type(doc, "ngd");
        QVERIFY(popup.ShownAbove());
        QVERIFY(popup.Description()->isVisible());
        QVERIFY(popup.Description()->geometry().bottom() < popup.List()->geometry().top());
        QVERIFY(popup.geometry().bottom() < popup.Anchor().y());
        s.key(doc, Qt::Key_Escape);
        QVERIFY(!s.M.CompletionListAbove());
    }

    void documentGoesWhileTheListShows()
    {
        TSession s;
        TDocument &one = s.open("one.php", "<?php $abc = 1;\n");
        TDocument &two = s.open("two.php", "<?php $xyz = 1;\n");
        s.type(two, "$");
        QVERIFY(s.waitForList());
        // The list belongs to two.php, yet one.php is held as well: an open list holds the
        // manager's other files too.
        QCOMPARE(s.M.FileState(s.Dir.filePath("one.php")), int(cfsHeld));
        s.M.SetActiveEditor(&one.Editor); // switching
        QVERIFY(!s.popup().isVisible());
        QCOMPARE(s.M.FileState(s.Dir.filePath("one.php")), int(cfsParsed));

        s.type(one, "$");
        QVERIFY(s.waitForList());
        // Only the manager's binding ends here; the editor object lives on in the session's
        // documents until the session ends.
        s.M.CloseEditor(&one.Editor); // closing
        QVERIFY(!s.popup().isVisible());
        // Any state but held will do, since the point is only that closing the document let the
        // other file go.
        QVERIFY(s.M.FileState(s.Dir.filePath("two.php")) != cfsHeld);
    }

    void parameterHint()
    {
        TSession s;
        TDocument &doc = s.open("h.php", "<?php\n");
        s.type(doc, "str_replace($a, ");
        // The open call already has one argument and a comma, so the caret is in the second
        // parameter. BoldIndex counts from 1 and is therefore 2, which is $replace.
        s.key(doc, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
        TCodeParamHintWindow *hint = s.Hooks->HintWindow();
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->Result().BoldIndex, 2);
        const QList<TCodeParamHintWindow::TRun> runs =
            TCodeParamHintWindow::LineRuns(hint->Result().Lines.first(), 2);
        QString text, bold;
        // The runs joined together give back the whole line, and the bold ones give the
        // highlighted parameter.
        for (const auto &run : runs) {
            text += run.Text;
            if (run.Bold)
                bold += run.Text;
        }
        QVERIFY2(text.startsWith("str_replace(") && text.endsWith(")"), qPrintable(text));
        QVERIFY2(bold.contains("$replace"), qPrintable(bold));
        s.key(doc, Qt::Key_Escape);
        QVERIFY(!hint->isVisible());
    }

    // A hint whose description holds quoted default values: the description line shows them
    // and nothing in it is bold; the signature bolds the parameter the caret is in.
    void parameterHintQuotedDefaults()
    {
        TSession s;
        TDocument &doc = s.open("q.php", "<?php\n");
        s.type(doc, "simplexml_load_string(");
        s.key(doc, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
        TCodeParamHintWindow *hint = s.Hooks->HintWindow();
        QVERIFY(hint->isVisible());
        const QStringList lines = hint->Result().Lines;
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join(u'|')));
        // Splits one hint line into its full text and its bold part. It appends, so the strings
        // passed in must start empty.
        auto read = [&](int line, QString &text, QString &bold) {
            for (const auto &run :
                 TCodeParamHintWindow::LineRuns(lines.at(line), hint->Result().BoldIndex)) {
                text += run.Text;
                if (run.Bold)
                    bold += run.Text;
            }
        };
        QString signature, signatureBold, description, descriptionBold;
        read(0, signature, signatureBold);
        // The description is split with the same bold index as the signature and also contains a
        // parameter list, yet none of its parameters may come out bold.
        read(1, description, descriptionBold);
        QCOMPARE(signatureBold, QString("string $data"));
        QVERIFY2(description.startsWith("simplexml_load_string(string $data, ?string $class_name "
                                        "= \"SimpleXMLElement\", int $options = 0, string "
                                        "$namespace_or_prefix = \"\", bool $is_prefix = false)"),
                 qPrintable(description));
        QCOMPARE(descriptionBold, QString());
        s.key(doc, Qt::Key_Escape);
    }

    // The list is as high as the rows it shows: with one or two items, one or two rows.
    void listHeightFollowsItems()
    {
        TSession s;
        TDocument &doc =
            s.open("r.php", "<?php\nfunction zqfirst() {}\nfunction zqsecond() {}\n\n");
        s.type(doc, "zq");
        s.key(doc, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(s.waitForList());
        TWebCodeCompletion &popup = s.popup();
        QCOMPARE(shownNames(popup), QStringList({"zqfirst", "zqsecond"}));
        // ListRows is the number of rows the list has room for, not the number of items; it has to
        // exceed two here, or the height checks below would prove nothing.
        QVERIFY(popup.ListRows() > 2);
        // A hidden pane still reports a height, so it counts as 0 unless it is visible. The popup
        // must be exactly the list plus this, with no gap left when the list shrinks.
        auto pane = [&] {
            return popup.Description()->isVisible() ? popup.Description()->height() : 0;
        };
        QCOMPARE(popup.List()->height(), 2 * popup.RowHeight());
        QCOMPARE(popup.height(), popup.List()->height() + pane());
        s.type(doc, "s");
        QCOMPARE(shownNames(popup), QStringList({"zqsecond"}));
        QCOMPARE(popup.List()->height(), popup.RowHeight());
        QCOMPARE(popup.height(), popup.List()->height() + pane());
        // The prefix goes from zqs back to zq, so the second item returns and the list has to grow
        // again, not only shrink.
        s.key(doc, Qt::Key_Backspace);
        QCOMPARE(shownNames(popup).size(), 2);
        QCOMPARE(popup.List()->height(), 2 * popup.RowHeight());
        s.key(doc, Qt::Key_Escape);
    }
};

QTEST_MAIN(TestCompletionPopup)
#include "test_completionpopup.moc"

// The editor aids of the document windows, on a real editor offscreen: brackets, quotes and tags
// closed while typing, phpDoc continuation, the matching display, the jump and select commands,
// keys the program's actions own, gutter bookmarks and Open File at Cursor.
#include "../../IndicatorRuns.h"
#include "app/document/uDocumentContextMenu.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/uXmlLists.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorErrorHint.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/editor/uEditorHost.h"
#include "shell/ui/editor/uEditorPositions.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uEditorLineSource.h"
#include "syntax/ui/editor/uEditorMatching.h"
#include "syntax/ui/editor/uEditorTypingAids.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// The document window as its editor's aids see it: what it answers, and what they asked of it.
struct TFakeEditorHost : IEditorHost
{
    QString SyntaxItem() const override { return item; }
    QString DocumentFolder() const override { return folder; }
    bool OpenDocument(const QString &path) override
    {
        // Always reports success, so the aids take the open as done and never fall back on the
        // dialog because of it. A test for "not opened" therefore looks at opened staying empty,
        // not at a failed call.
        opened = path;
        return true;
    }
    void ShowOpenDialog(const QString &fileName) override { proposed = fileName; }
    void GotoDeclaration(const QString &) override {}
    void ShowParamHint() override { ++paramHints; }
    bool CompletionVisible() const override { return completionVisible; }
    int SessionCount() const override { return sessions; }
    QString EvaluatedExpression() const override { return shown; }
    void EvaluateAt(const QString &expression, const QPoint &) override
    {
        // Every call is logged, and the expression becomes what EvaluatedExpression answers from
        // then on, as if its tip were showing. hoverEvaluation relies on this pair: the log shows
        // how often the aids asked, and the remembered expression lets them see that asking again
        // is needless.
        evaluated << expression;
        shown = expression;
    }
    // Counts the request only; shown keeps its expression, so EvaluatedExpression still answers
    // the old one after a hide.
    void HideEvaluateTip() override { ++hidden; }
    void ToggleBreakpoint(int line) override { toggled = line; }
    void ShowBookmarkMenu(int, const QPoint &) override { ++menus; }
    int PhpErrorLine() const override { return errorLine; }
    bool IsSnippetDrag(const QDropEvent *) const override { return false; }
    void InsertSnippet() override {}

    QString item;
    QString folder;
    QString opened, proposed;
    int paramHints = 0;
    bool completionVisible = false;
    int sessions = 0;
    QStringList evaluated;
    QString shown;
    int hidden = 0;
    // Lines reach the host 0-based, so 0 would be a real line and -1 is what "nothing toggled" has
    // to look like.
    int toggled = -1;
    int menus = 0;
    // 0-based like toggled; -1 stands for a document without a PHP error.
    int errorLine = -1;
};

// The window as the editor's context menu sees it: the answers a test gives it.
struct TFakeMenuHost : IDocumentMenuHost
{
    // Each answer follows one pattern: call the function the test has put in, or else decline with
    // null, false or an empty string. The check comes first because calling an empty std::function
    // throws, so a test sets only the answers its menu items need and the rest behave like a
    // cancelled dialog or an absent item.
    QAction *MainItem(const QString &name) override { return mainItem ? mainItem(name) : nullptr; }
    bool AskComment(const QString &header, QString *comment) override
    {
        return askComment && askComment(header, comment);
    }
    bool AskColor(QColor *colour) override { return askColor && askColor(colour); }
    bool SelectSnippetCategory(const QString &category) override
    {
        return selectSnippetCategory && selectSnippetCategory(category);
    }
    QString SelectedSnippetCategory() override
    {
        return selectedSnippetCategory ? selectedSnippetCategory() : QString();
    }
    QList<QStringList> *SnippetList() override { return snippetList ? snippetList() : nullptr; }
    QString SnippetFolder() override { return snippetFolder ? snippetFolder() : QString(); }
    bool AskSnippet(QString *name, QString *text) override
    {
        return askSnippet && askSnippet(name, text);
    }

    // The tests fill these with lambdas that mostly capture their own locals by reference, so a
    // function must not be called once the block that set it has ended. Assigning a new lambda, as
    // editColor and inlineItems do for the cancelled dialog, replaces the earlier answer.
    std::function<QAction *(const QString &name)> mainItem;
    std::function<bool(const QString &header, QString *comment)> askComment;
    std::function<bool(QColor *colour)> askColor;
    std::function<bool(const QString &category)> selectSnippetCategory;
    std::function<QString()> selectedSnippetCategory;
    std::function<QList<QStringList> *()> snippetList;
    std::function<QString()> snippetFolder;
    std::function<bool(QString *name, QString *text)> askSnippet;
};

// The desktop's browser: what the program hands it.
class TUrlCatcher : public QObject
{
    Q_OBJECT

public:
    TUrlCatcher()
    {
        // URL handlers are global to the process. Qt finds the method by its name, "open", through
        // the meta-object, which is why it must be a slot of a class with Q_OBJECT. While the
        // catcher lives, http and https addresses land in Urls and no browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~TUrlCatcher() override
    {
        // The handlers must go before the object does, or a later openUrl in another test would
        // still be directed at a destroyed receiver.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    QStringList Urls;

public slots:
    // The fully encoded form keeps percent escapes as they would be sent, so webSearch can compare
    // "%28%24a" literally; the prettier display form could decode some of them.
    void open(const QUrl &url) { Urls << url.toString(QUrl::FullyEncoded); }
};

// An editor with the document window's aids over a highlighter of the given item.
struct TFixture
{
    // The order of construction matters: the line source needs the editor, and the matching and
    // typing aids take the line source, which should have its highlighter by then. The context
    // menu comes last since it is handed the aids, the matching and the gutter. The default item
    // is the mixed HTML and PHP syntax; tests of a single language pass their own.
    explicit TFixture(const QString &item = QStringLiteral("SyntaxItemMulti2"))
    {
        host.item = item;
        // The window takes ownership of its central widget, which is why the editor is a plain
        // pointer that nothing here deletes.
        window.setCentralWidget(editor);
        ApplyDocumentKeyTable(editor);
        lines = std::make_unique<TEditorLineSource>(editor);
        highlighter.reset(CreateDocumentHighlighter(item, nullptr));
        lines->SetHighlighter(highlighter.get());
        matching = new TEditorMatching(editor, lines.get(), &settings, &window);
        aids = new TEditorTypingAids(editor, lines.get(), &settings, host, &window);
        gutter = new TEditorGutter(editor, &settings, host, &window);
        menu =
            new TDocumentContextMenu(editor, aids, matching, gutter, &settings, menuHost, &window);
    }

    // Text with "|" standing for the caret.
    void setText(const QString &text)
    {
        // The text must contain the marker, since its index is used unchecked. Only the first "|"
        // is taken out; a second one stays in the document as an ordinary character.
        const qsizetype at = text.indexOf(QLatin1Char('|'));
        QString plain = text;
        plain.remove(at, 1);
        editor->LoadText(plain);
        editor->SetCaret(1, 1);
        // Scintilla positions count bytes, not characters, so the text before the marker is
        // measured in UTF-8. For "<?php f|(a); ?>" that is 7 bytes, which puts the caret between
        // "f" and "(", the same 7 that matchingDisplay expects as the start of its first range.
        const int pos = lines->PositionOf({1, 1}) +
                        int(plain.left(at).toUtf8().size()); // fixtures are one-byte text
        editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, pos);
    }
    QString textWithCaret() const
    {
        const int pos = int(editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
        // The marker goes into the UTF-8 bytes because the caret position is a byte offset;
        // inserted into the QString it would land too far right after any character longer than
        // one byte. One comparison then checks the text and the caret together.
        QByteArray bytes = editor->text().toUtf8();
        bytes.insert(pos, '|');
        return QString::fromUtf8(bytes);
    }
    void set(const char *name, const QVariant &value)
    {
        // A setting the store refuses fails the test here. QVERIFY returns from this helper only,
        // so the calling test runs on, already marked as failed.
        QVERIFY(settings.SetValue(QLatin1String(name), value));
    }

    // Both fakes are declared before the window and so outlive it and the editor it owns. Likewise
    // the line source is declared after the highlighter it points to and is destroyed first.
    // Reordering these members changes what is still alive while the fixture is taken down.
    TFakeEditorHost host;
    TFakeMenuHost menuHost;
    QMainWindow window;
    TCodeEditor *editor = new TCodeEditor;
    TSettingsStore settings;
    std::unique_ptr<TWebBase> highlighter;
    std::unique_ptr<TEditorLineSource> lines;
    TEditorMatching *matching = nullptr;
    TEditorTypingAids *aids = nullptr;
    TEditorGutter *gutter = nullptr;
    TDocumentContextMenu *menu = nullptr;
};

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot repeatedly when one of the
// same name with "_data" supplies rows. Each case builds its own fixture or editor, so no caret,
// text or bookmark carries over from one to the next.
class TestTyping : public QObject
{
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void phpDocContinuation();
    void matchingDisplay_data();
    void matchingDisplay();
    void matchingStyles();
    void matchingFollowsKeys();
    void jumpAndSelect_data();
    void jumpAndSelect();
    void lineSourceFollowsEdits();
    void positionsAsTheEditorCounts_data();
    void positionsAsTheEditorCounts();
    void actionsOwnTheirKeys();
    void gutterBookmarks();
    void gutterModes();
    void lineNumberClicks();
    void bookmarkCommands();
    void popupOwnKeys();
    void fileNameAroundColumn_data();
    void fileNameAroundColumn();
    void openFileAtCursor();
    void doubleClickSelectsComment();
    void popupCaptions_data();
    void popupCaptions();
    void editColor_data();
    void editColor();
    void characterCase();
    void uncommentMoreLines();
    void inlineItems();
    void webSearch();
    void forwardedItems();
    void gutterPopup();
    void mirroredSubmenus();
    void specialLineColours();
    void phpErrorHint();
    void phpErrorHintStaysOnScreen();
    void hoverEvaluation();
    void parameterHintKeys();
    void snippetItems();
};

// Each row is a document with its caret, the characters typed into it one after another, and the
// document and caret expected at the end. The item chooses the highlighter, and with it which
// language the aids believe the caret is in.
void TestTyping::typing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    const QString multi = QStringLiteral("SyntaxItemMulti2");
    const QString php = QStringLiteral("SyntaxItemPHP");
    const QString xml = QStringLiteral("SyntaxItemXML");
    auto row = [](const char *name, const QString &item, const char *before, const char *keys,
                  const char *after) {
        QTest::newRow(name) << item << QString::fromUtf8(before) << QString::fromUtf8(keys)
                            << QString::fromUtf8(after);
    };
    row("paren closed", multi, "<?php $a = f| ?>", "(", "<?php $a = f(|) ?>");
    // The first key gives "f(|)" with a closed pair, and the second finds that bracket at the
    // caret and moves past it. Without the step the result would be "f())".
    row("typed close steps over", multi, "<?php $a = f| ?>", "()", "<?php $a = f()| ?>");
    // Nothing was opened here, so there is no bracket to step over and the typed one must still
    // arrive in the text.
    row("close without open inserted", multi, "<?php $a = | ?>", ")", "<?php $a = )| ?>");
    row("brackets and braces", multi, "<?php if (1) | ?>", "{[", "<?php if (1) {[|]} ?>");
    // Typing "f(g(" leaves two closed brackets to the right of the caret. The two typed ones pass
    // them one at a time, so nested pairs need a step for each level.
    row("nested typing steps over", multi, "<?php | ?>", "f(g(1))", "<?php f(g(1))| ?>");
    row("quote pair in code", multi, "<?php $a = | ?>", "\"", "<?php $a = \"|\" ?>");
    row("single quote pair in code", multi, "<?php $a = | ?>", "'", "<?php $a = '|' ?>");
    // The opening quote brings its partner, the letters go between them, and the last typed quote
    // passes the partner. If it were inserted instead, the line would end with two quotes before
    // the semicolon. The comma, space and "$" on the way must not end the pair.
    row("typed string ends with one quote", multi, "<?php | ?>", "echo \"Hello, $name\";",
        "<?php echo \"Hello, $name\";| ?>");
    row("typed single-quoted string", multi, "<?php | ?>", "f('a', 'b');",
        "<?php f('a', 'b');| ?>");
    row("quote typed in brackets", multi, "<?php | ?>", "f(\"x\")", "<?php f(\"x\")| ?>");
    // After the first key the caret is inside a string, where the other kind of quote is an
    // ordinary character and gets no partner.
    row("other quote kind inserted", multi, "<?php $a = | ?>", "\"'", "<?php $a = \"'|\" ?>");
    row("quote inside a PHP string", multi, "<?php $a = \"ab| ?>", "\"", "<?php $a = \"ab\"| ?>");
    // This closing quote was in the document from the start, not put there by the typing aid, so
    // the typed one is inserted in front of it. Compare the rows above, where a quote added while
    // typing is stepped over. The attribute and JavaScript rows keep the same rule.
    row("quote inside a single-quoted string", multi, "<?php $a = 'ab|'; ?>", "'",
        "<?php $a = 'ab'|'; ?>");
    row("quote in an attribute value", multi, "<a href=\"x|\">", "\"", "<a href=\"x\"|\">");
    // Between tags a brace is only text. The next row types the same key in a PHP block of the
    // same kind of document and gets its partner, so the language at the caret decides and not the
    // document's item.
    row("brace between tags", multi, "<p>|</p>", "{", "<p>{|</p>");
    row("brace in a PHP block of HTML", multi, "<p><?php if (1) | ?></p>", "{",
        "<p><?php if (1) {|} ?></p>");
    row("div closed", multi, "<div|", ">", "<div>|</div>");
    row("div with attributes closed", multi, "<div class=\"a\"|", ">", "<div class=\"a\">|</div>");
    // HTML's br has no end tag. The three rows from here cover the cases in which ">" must add
    // nothing: an element without content, an end tag, and a tag closed by its own slash.
    row("line break left alone", multi, "<br|", ">", "<br>|");
    row("closing tag left alone", multi, "<p></p|", ">", "<p></p>|");
    row("self-closed tag left alone", multi, "<p/|", ">", "<p/>|");
    // XML has no fixed list of elements, so whatever name was opened is closed; only the slash
    // form in the next row holds that back.
    row("any XML element closed", xml, "<item|", ">", "<item>|</item>");
    row("self-closed XML element left alone", xml, "<item/|", ">", "<item/>|");
    row("PHP file: no markup context", php, "<?php $x = | ?>", "[", "<?php $x = [|] ?>");
    row("CSS braces in a style block", multi, "<style>p |</style>", "{", "<style>p {|}</style>");
    // Three different openers in a row, and none gets a partner: a comment is prose, where a lone
    // bracket or quote is common.
    row("nothing closed in an HTML comment", multi, "<!-- | -->", "(\"[", "<!-- (\"[| -->");
    row("quote in a JavaScript string", multi, "<script>var a = 'x|';</script>", "'",
        "<script>var a = 'x'|';</script>");
    row("quote in a CSS string", multi, "<style>p { content: \"a| }</style>", "\"",
        "<style>p { content: \"a\"| }</style>");
    // An attribute is code: its typed brackets step over the closed ones.
    row("typed attribute", multi, "<?php\n|\nclass A {}",
        "#[\\Attribute(\\Attribute::TARGET_CLASS)]",
        "<?php\n#[\\Attribute(\\Attribute::TARGET_CLASS)]|\nclass A {}");
    // In PHP "#" alone starts a line comment, in which nothing would be closed or stepped over,
    // but "#[" starts an attribute. Were it taken for a comment from the first key on, the
    // brackets typed after it would behave differently.
    row("typed attribute in a PHP file", php, "<?php |", "#[A([1])]", "<?php #[A([1])]|");
    // A quote does not end a heredoc, so unlike the row that types one inside a double-quoted
    // string, this one opens a new pair in the text.
    row("quote in a heredoc is closed", multi, "<?php $a = <<<EOT\nab |\nEOT;\n?>", "\"",
        "<?php $a = <<<EOT\nab \"|\"\nEOT;\n?>");
}

void TestTyping::typing()
{
    QFETCH(QString, item);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    TFixture f(item);
    f.setText(before);
    // The keys go through the editor's normal key handling one by one, so the aids see every state
    // in between, such as the pair closed by the first of two keys.
    QTest::keyClicks(f.editor, keys);
    QCOMPARE(f.textWithCaret(), after);
}

void TestTyping::phpDocContinuation()
{
    TFixture f(QStringLiteral("SyntaxItemPHP"));
    // The expected texts hold bare line feeds, so the editor must insert the same kind of line
    // break on Enter whatever the platform's own is.
    f.editor->SetLineEnding(1);
    f.setText(QStringLiteral("<?php\n/**|\n"));
    QTest::keyClick(f.editor, Qt::Key_Return);
    QCOMPARE(f.textWithCaret(), QStringLiteral("<?php\n/**\n * |\n"));
    QTest::keyClicks(f.editor, QStringLiteral("text"));
    QTest::keyClick(f.editor, Qt::Key_Return);
    QCOMPARE(f.textWithCaret(), QStringLiteral("<?php\n/**\n * text\n * |\n"));

    // Outside a doc comment Enter is only a line break; so is it with the setting off.
    f.setText(QStringLiteral("<?php\n// a * b|\n"));
    QTest::keyClick(f.editor, Qt::Key_Return);
    QCOMPARE(f.textWithCaret(), QStringLiteral("<?php\n// a * b\n|\n"));
    f.set("cb_phpdoc_autoinsert.Checked", false);
    f.setText(QStringLiteral("<?php\n/**|\n"));
    QTest::keyClick(f.editor, Qt::Key_Return);
    QCOMPARE(f.textWithCaret(), QStringLiteral("<?php\n/**\n|\n"));
}

// Text with the caret, and the byte ranges the display marks ("" when nothing), with the colour
// it uses ("matched", "unmatched" or "").
void TestTyping::matchingDisplay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ifElse");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("colour");
    // Most rows leave the if/else option at false. A row with empty runs expects no mark at all,
    // and its empty colour tells the test to skip the colour check.
    auto row = [](const char *name, const char *text, const char *runs, const char *colour,
                  bool ifElse = false) {
        QTest::newRow(name) << QString::fromLatin1(text) << ifElse << QString::fromLatin1(runs)
                            << QString::fromLatin1(colour);
    };
    // Ranges are half open and count bytes from 0. In "<?php f(a); ?>" the brackets are bytes 7
    // and 9, hence "7-8 9-10". The next row has the caret at 10, behind the closing bracket, and
    // expects the same two marks: the character on either side of the caret can start the match.
    row("bracket at caret", "<?php f|(a); ?>", "7-8 9-10", "matched");
    row("bracket left of caret", "<?php f(a)|; ?>", "7-8 9-10", "matched");
    row("unclosed bracket", "<?php f|(a; ?>", "7-8", "unmatched");
    // Only the names are marked, not the angle brackets or the slash: "div" covers bytes 1 to 4 in
    // the opening tag and 8 to 11 in the closing one.
    row("tag names", "<|div>x</div>", "1-4 8-11", "matched");
    row("foreach and endforeach", "<?php |foreach ($a as $b): endforeach; ?>", "6-13 26-36",
        "matched");
    // A keyword without its end gets no mark, whereas the lone bracket two rows up is painted in
    // the unmatched colour.
    row("unclosed while shows nothing", "<?php |while (1): ?>", "", "");
    row("try and catch", "<?php |try { } catch (E $e) { } ?>", "6-9 14-19", "matched");
    row("if not matched by default", "<?php |if (1): else: endif; ?>", "", "");
    // With the option on, "if" at 6-8 pairs with "else" at 14-18. The next row starts from the
    // else and must give the same two ranges, so the match works in both directions.
    row("simple if/else: if finds else", "<?php |if (1): else: endif; ?>", "6-8 14-18", "matched",
        true);
    row("simple if/else: else finds if", "<?php if (1): |else: endif; ?>", "6-8 14-18", "matched",
        true);
}

void TestTyping::matchingDisplay()
{
    QFETCH(QString, text);
    QFETCH(bool, ifElse);
    QFETCH(QString, runs);
    QFETCH(QString, colour);
    TFixture f;
    f.set("chkMatchingIfElse.Checked", ifElse);
    f.setText(text);
    // Called directly so that the result is there at once; nothing in this test shows the window
    // or waits for events.
    f.matching->UpdateDisplay();
    QCOMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorFill), runs);
    if (!colour.isEmpty()) {
        // The two numbers are 0xC0FFC0, a light green that reads the same in either byte order,
        // and 0xC0C0FF, which is a light red because the low byte is red: 255, then green 192 and
        // blue 192.
        const long fore = f.editor->SendScintilla(QsciScintilla::SCI_INDICGETFORE,
                                                  TEditorMatching::IndicatorFill);
        // Scintilla colours are 0x00BBGGRR like the settings' colour numbers.
        QCOMPARE(fore, colour == QLatin1String("matched") ? 12648384L : 12632319L);
    }
}

void TestTyping::matchingStyles()
{
    TFixture f;
    f.setText(QStringLiteral("<?php f|(a); ?>"));
    // A selection suppresses the drawing and still erases the previous match.
    f.matching->UpdateDisplay();
    QVERIFY(!IndicatorRuns(f.editor, TEditorMatching::IndicatorFill).isEmpty());
    // No UpdateDisplay call follows: the change of selection alone has to erase the marks drawn
    // just before.
    f.editor->setSelection(0, 0, 0, 3);
    QCOMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorFill), QString());
    // Bold and underline colour the text and underline it instead of filling the background.
    f.set("rb_bracket_style_normal.Checked", false);
    // In the store the two radio buttons are separate values, so switching one on does not switch
    // the other off; both have to be set. The gutter tests below do the same with their mode
    // buttons.
    f.set("rb_bracket_style_bold_underline.Checked", true);
    // Column 8 counts from 1 and is the place in front of the bracket at byte 7. Setting the caret
    // also drops the selection, which would otherwise keep the display empty.
    f.editor->SetCaret(1, 8);
    f.matching->UpdateDisplay();
    QCOMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorFill), QString());
    QCOMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorText), QStringLiteral("7-8 9-10"));
    QCOMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorUnderline),
             QStringLiteral("7-8 9-10"));
    // Switched off: nothing.
    f.set("chkEditorBracket.Checked", false);
    f.matching->UpdateDisplay();
    QCOMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorText), QString());
}

// Keys typed into the shown editor: the display follows each change of the text, also one that
// leaves the caret where it was, and is found on a long line at its far end.
void TestTyping::matchingFollowsKeys()
{
    // Unlike the two tests above, UpdateDisplay is never called here. The window is shown and
    // active, keys go to the widget that has the focus, and the marks must follow by themselves.
    // They may come a little later, so the comparisons retry.
    TFixture f;
    f.window.show();
    f.editor->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // 13 characters repeated 20000 times make a single line of 260000 bytes, full of brackets and
    // quotes that a search along the line has to get past.
    const QString filler = QStringLiteral("$a[1] = 'x'; ").repeated(20000);
    f.setText(QStringLiteral("<?php $x = (a|); ") + filler + QStringLiteral("?>"));
    QTest::qWait(50);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTRY_COMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorFill),
                 QStringLiteral("11-12 13-14"));
    // Delete takes away the bracket right of the caret and leaves the caret at byte 13, so an
    // update tied to caret movement alone would keep the old marks.
    QTest::keyClick(focus, Qt::Key_Delete);
    QTRY_COMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorFill), QString());
    // The bracket comes back with the caret now behind it, at byte 14, so the same pair is found
    // from its other side.
    QTest::keyClick(focus, Qt::Key_ParenRight);
    QTRY_COMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorFill),
                 QStringLiteral("11-12 13-14"));
    // The counterpart far along a long line is still found.
    f.setText(QStringLiteral("<?php $x = (") + filler + QStringLiteral("|); ?>"));
    QTest::keyClick(focus, Qt::Key_Right);
    // "<?php $x = (" is 12 bytes with the opening bracket at 11, and the closing one follows the
    // filler at 12 + 260000 = 260012. The Right key has just moved the caret past it.
    const qsizetype close = 12 + filler.size();
    QTRY_COMPARE(IndicatorRuns(f.editor, TEditorMatching::IndicatorFill),
                 QStringLiteral("11-12 %1-%2").arg(close).arg(close + 1));
}

// An empty jumped or selected column means the command finds no pair: it returns false, and the
// caret or the selection must stay as it was.
void TestTyping::jumpAndSelect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("jumped");
    QTest::addColumn<QString>("selected");
    auto row = [](const char *name, const char *text, const char *jumped, const char *selected) {
        QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(jumped)
                            << QString::fromLatin1(selected);
    };
    // A jump to the closing bracket lands in front of it, so the caret ends between the two. A
    // jump back in the next row lands in front of the opening one. The selection always includes
    // both brackets, here with the nested pair inside.
    row("opening bracket", "<?php f|(a, (b)); ?>", "<?php f(a, (b)|); ?>", "(a, (b))");
    row("closing bracket", "<?php f(a, (b))|; ?>", "<?php f|(a, (b)); ?>", "(a, (b))");
    // For tags the caret goes to the start of the other tag's name, behind "<" or "</", while the
    // selection takes both tags whole with their angle brackets.
    row("opening tag", "<d|iv><p>x</p></div>", "<div><p>x</p></|div>", "<div><p>x</p></div>");
    row("closing tag", "<div>x</di|v>", "<|div>x</div>", "<div>x</div>");
    // The display does mark try and catch, as a row of matchingDisplay shows; the jump and select
    // commands do not act on that pair.
    row("try is no jump pair", "<?php |try { } catch (E $e) { } ?>", "", "");
    row("unclosed bracket", "<?php f|(a; ?>", "", "");
}

void TestTyping::jumpAndSelect()
{
    QFETCH(QString, text);
    QFETCH(QString, jumped);
    QFETCH(QString, selected);
    TFixture f;
    f.setText(text);
    QCOMPARE(f.matching->JumpToMatchingBrace(), !jumped.isEmpty());
    QCOMPARE(f.textWithCaret(), jumped.isEmpty() ? text : jumped);
    // The jump has moved the caret, so the text is loaded afresh to let the selection start from
    // the same place.
    f.setText(text);
    QCOMPARE(f.matching->SelectToMatchingBrace(), !selected.isEmpty());
    QCOMPARE(f.editor->selectedText(), selected);
}

void TestTyping::lineSourceFollowsEdits()
{
    TFixture f;
    QStringList doc;
    for (int i = 0; i < 2000; ++i)
        doc << QStringLiteral("<p>line %1</p>").arg(i);
    f.editor->LoadText(doc.join(QLatin1Char('\n')));
    // A match near the end reads the range words once; moving the caret reads none again.
    f.lines->ResetLinesScanned();
    // Positions of this call count lines from 0, so this is the tenth line from the end. The scan
    // this causes is the one the test measures, which is why the counter was reset after loading.
    f.editor->setCursorPosition(1990, 1);
    const qint64 first = f.lines->LinesScanned();
    QVERIFY(first > 0);
    f.editor->setCursorPosition(1985, 1);
    f.editor->setCursorPosition(1980, 1);
    // Equal counts mean both moves were answered from what was already scanned. Both go upwards,
    // to lines the first scan had passed.
    QCOMPARE(f.lines->LinesScanned(), first);
    // Opening a comment on line 1 changes every range word below it.
    f.editor->SetCaret(1, 1);
    f.editor->insert(QStringLiteral("<!-- "));
    f.editor->setCursorPosition(1990, 1);
    TSynTokenMatched m;
    // Column 1 of the line is in "<p>", which would normally find its end tag. No match means the
    // line is now known to lie inside the unclosed comment, so an edit at the top did discard the
    // stored state of a line far below.
    QCOMPARE(f.matching->FindMatchAtCaret(m), int(smrNone));
}

// Line breaks of all three kinds and characters of one to four bytes. The four-byte one counts as
// two in a QString, so bytes, characters and QString units all differ on its line.
void TestTyping::positionsAsTheEditorCounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral("abc\n\ndef\tg\n");
    QTest::newRow("two-byte, CR LF") << QStringLiteral("caf\u00e9 \u00e9t\u00e9\r\nx\u00e9\r\n");
    QTest::newRow("three and four bytes, CR")
        << QStringLiteral("\u20ac1\r\U0001F600a\U0001F600\rb");
}

// The counting the editor control does in one call gives what QsciScintilla's character steps
// give, at every character of the text and for an index past the line's end.
void TestTyping::positionsAsTheEditorCounts()
{
    QFETCH(QString, text);
    TCodeEditor editor;
    editor.LoadText(text);
    const long length = editor.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    // Stepping with SCI_POSITIONAFTER visits character boundaries only, never the middle of a
    // multi-byte character. The end of the text is checked too, since the loop leaves after the
    // comparisons; it must leave there, because the step does not go beyond the end.
    for (long pos = 0;; pos = editor.SendScintilla(QsciScintilla::SCI_POSITIONAFTER, pos)) {
        // The two pairs start from different values, so a function that leaves its results unset
        // shows up as a difference and not as an accidental match.
        int line = -1, index = -1, qline = -2, qindex = -2;
        EditorLineIndex(&editor, pos, &line, &index);
        editor.lineIndexFromPosition(int(pos), &qline, &qindex);
        QCOMPARE(QPair(line, index), QPair(qline, qindex));
        editor.SendScintilla(QsciScintilla::SCI_GOTOPOS, pos);
        EditorCaret(&editor, &line, &index);
        QCOMPARE(QPair(line, index), QPair(qline, qindex));
        QCOMPARE(EditorCaretLine(&editor), qline);
        QCOMPARE(editor.CaretLine(), qline + 1);
        QCOMPARE(editor.CaretColumn(), qindex + 1);
        if (pos >= length)
            break;
    }
    // text(line) includes the line break, so the loop runs over the break and two places beyond
    // it, and both conversions have to agree there as well.
    for (int line = 0; line < editor.lines(); ++line)
        for (int index = 0; index <= int(editor.text(line).size()) + 2; ++index)
            QCOMPARE(EditorPosition(&editor, line, index),
                     long(editor.positionFromLineIndex(line, index)));
    // A change before the caret that leaves it at the same byte changes its column.
    editor.LoadText(QStringLiteral("\u00e9x"));
    // Byte 3 is behind "x", since the accented letter takes two bytes; two characters precede the
    // caret, so the column is 3. Replacing those two bytes by "ab" leaves the caret at byte 3 but
    // puts three characters before it, so the column becomes 4. A column remembered by position
    // alone would be out of date.
    editor.SendScintilla(QsciScintilla::SCI_GOTOPOS, 3L);
    QCOMPARE(editor.CaretColumn(), 3);
    editor.SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, 0L, 2L);
    editor.SendScintilla(QsciScintilla::SCI_REPLACETARGET, 2L, "ab");
    QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), 3L);
    QCOMPARE(editor.CaretColumn(), 4);
    // The column goes on from the last one counted: typed at the caret, deleted before and
    // after it, text put in before it, moved back, to another line and back, it is always the
    // editor's count.
    using S = QsciScintilla;
    editor.LoadText(QStringLiteral("a\u00e9\u4e2db\nc\u00e9d\u00e9"));
    // The steps run on one document, each from the state the last one left, so their order is part
    // of the test: every one changes either the caret or the text around it, and the column is
    // compared after each.
    const std::function<void(S *)> steps[] = {
        [](S *e) { e->SendScintilla(S::SCI_LINEEND); },
        [](S *e) { e->SendScintilla(S::SCI_ADDTEXT, 2L, "\xc3\xa9"); },
        [](S *e) { e->SendScintilla(S::SCI_ADDTEXT, 1L, "z"); },
        [](S *e) { e->SendScintilla(S::SCI_DELETEBACK); },
        [](S *e) { e->SendScintilla(S::SCI_CHARLEFT); },
        [](S *e) { e->SendScintilla(S::SCI_CHARLEFT); },
        [](S *e) { e->SendScintilla(S::SCI_CLEAR); },
        [](S *e) { e->SendScintilla(S::SCI_INSERTTEXT, 0UL, "\xc3\xa9x"); },
        [](S *e) { e->SendScintilla(S::SCI_CHARRIGHT); },
        [](S *e) { e->SendScintilla(S::SCI_LINEDOWN); },
        [](S *e) { e->SendScintilla(S::SCI_LINEUP); },
        [](S *e) { e->SendScintilla(S::SCI_DELETERANGE, 0L, 1L); },
        [](S *e) { e->SendScintilla(S::SCI_HOME); },
    };
    for (const auto &step : steps) {
        step(&editor);
        int line = -1, index = -1;
        editor.lineIndexFromPosition(int(editor.SendScintilla(S::SCI_GETCURRENTPOS)), &line,
                                     &index);
        QCOMPARE(editor.CaretColumn(), index + 1);
    }
}

void TestTyping::actionsOwnTheirKeys()
{
    TFixture f;
    QStringList fired;
    for (const QKeySequence &key :
         {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
          QKeySequence(Qt::CTRL | Qt::Key_U), QKeySequence(Qt::CTRL | Qt::Key_D),
          QKeySequence(Qt::CTRL | Qt::Key_3), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_3)}) {
        auto *action = new QAction(&f.window);
        action->setShortcut(key);
        f.window.addAction(action);
        // The key is captured by value because the loop variable is gone when the action fires;
        // the list is captured by reference and outlives every key press here.
        QObject::connect(action, &QAction::triggered, &f.window,
                         [&fired, key] { fired << key.toString(); });
    }
    f.editor->LoadText(QStringLiteral("First Line\nsecond line\n"));
    f.window.show();
    f.editor->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Selected text gives the editor something to change should it act on one of these keys
    // itself.
    f.editor->setSelection(0, 0, 0, 5);
    for (auto [key, mods] :
         {std::pair<Qt::Key, Qt::KeyboardModifiers>{Qt::Key_L, Qt::ControlModifier},
          {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
          {Qt::Key_U, Qt::ControlModifier},
          {Qt::Key_D, Qt::ControlModifier},
          {Qt::Key_3, Qt::ControlModifier},
          {Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier}})
        QTest::keyClick(f.editor, key, mods);
    // Each action fires once, in the order pressed. The unchanged text below shows the other half:
    // the editor did not also run a command of its own for the same key.
    QCOMPARE(fired,
             QStringList({"Ctrl+L", "Ctrl+Shift+L", "Ctrl+U", "Ctrl+D", "Ctrl+3", "Ctrl+Shift+3"}));
    QCOMPARE(f.editor->text(), QStringLiteral("First Line\nsecond line\n"));
    // Ctrl+Y is redo.
    f.editor->SetCaret(1, 1);
    // Typing puts "x" in front, undo removes it, and redo brings it back, so the final text
    // differs from the loaded one only if Ctrl+Y really redid the step.
    QTest::keyClicks(f.editor, QStringLiteral("x"));
    QTest::keyClick(f.editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.editor->text(), QStringLiteral("xFirst Line\nsecond line\n"));
}

void TestTyping::gutterBookmarks()
{
    TFixture f;
    // Takes the gutter out of its default mode, in which a click asks for a menu, and makes it set
    // bookmarks directly.
    f.set("rb_gutter_bookmark_manager.Checked", false);
    f.set("rb_gutter_bookmark.Checked", true);
    QStringList doc;
    for (int i = 0; i < 20; ++i)
        doc << QStringLiteral("line %1").arg(i);
    f.editor->LoadText(doc.join(QLatin1Char('\n')));
    for (int line : {4, 6, 8})
        f.gutter->GutterClick(line, {});
    QCOMPARE(f.gutter->BookmarkLine(0), 4);
    QCOMPARE(f.gutter->BookmarkLine(1), 6);
    QCOMPARE(f.gutter->BookmarkLine(2), 8);
    // The marks margin holds a bookmark's box whole, and the box its digit.
    QVERIFY(f.editor->marginWidth(TEditorGutter::MarkMargin) > TEditorGutter::BookmarkImageSize);
    const QImage box = TEditorGutter::BookmarkImage(7);
    int white = 0;
    // Counts the light pixels of one box. The digit is drawn light, so more than a handful of them
    // proves that it is there and not cut away.
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            white += box.pixelColor(x, y).lightness() > 200;
    QVERIFY(white > 5);
    // A click on a bookmark removes it; the next one fills the gap.
    f.gutter->GutterClick(6, {});
    QCOMPARE(f.gutter->BookmarkLine(1), -1);
    f.gutter->GutterClick(10, {});
    QCOMPARE(f.gutter->BookmarkLine(1), 10);
    for (int line = 11; line < 18; ++line)
        f.gutter->GutterClick(line, {});
    QCOMPARE(f.gutter->FreeBookmark(), -1);
    // An eleventh does nothing.
    f.gutter->GutterClick(19, {});
    QCOMPARE(f.editor->markersAtLine(19), 0u);
    // A mark that is no bookmark goes with every mark of its line.
    f.editor->markerDefine(QsciScintilla::Circle, 17);
    f.editor->markerAdd(4, 17);
    f.gutter->ClearBookmark(0);
    f.gutter->GutterClick(4, {});
    QCOMPARE(f.editor->markersAtLine(4), 0u);
}

void TestTyping::gutterModes()
{
    TFixture f;
    f.editor->LoadText(QStringLiteral("one\ntwo words\nthree\n"));
    // References into the fake host, so each later comparison reads the current count without
    // asking again.
    const int &menus = f.host.menus, &toggled = f.host.toggled;
    f.gutter->GutterClick(1, {}); // "Breakpoint/bookmark" is the default
    QCOMPARE(menus, 1);
    QCOMPARE(toggled, -1);
    f.set("rb_gutter_bookmark_manager.Checked", false);
    f.set("rb_gutter_breakpoint.Checked", true);
    f.gutter->GutterClick(2, {});
    QCOMPARE(toggled, 2);
    f.set("rb_gutter_breakpoint.Checked", false);
    f.set("rb_gutter_line.Checked", true);
    // The selection has the line's words without its line break, so typing afterwards would not
    // join it to the next line.
    f.gutter->GutterClick(1, {});
    QCOMPARE(f.editor->selectedText(), QStringLiteral("two words"));
    f.set("rb_gutter_line.Checked", false);
    f.set("rb_gutter_none.Checked", true);
    // Drops the selection left by the line mode, so that the last check can tell whether the click
    // in the "None" mode made a new one.
    f.editor->selectAll(false);
    f.gutter->GutterClick(0, {});
    QCOMPARE(menus, 1);
    QCOMPARE(toggled, 2);
    QVERIFY(!f.editor->hasSelectedText());
}

// A click on the line numbers is a gutter click: it acts by the gutter mode, and with "None"
// it does nothing (the editor does not select the line either).
void TestTyping::lineNumberClicks()
{
    TFixture f;
    f.editor->LoadText(QStringLiteral("one\ntwo words\nthree\nfour\n"));
    f.window.resize(400, 300);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(f.editor->marginWidth(TEditorGutter::NumberMargin) > 0);
    const int &toggled = f.host.toggled;
    // Aims at the middle of a line's number: half the margin's width across, and from the line's
    // top half a text height down. The margins are part of the viewport, so the coordinates need
    // no shift, and the click runs through the same mouse handling as a user's.
    auto clickNumber = [&](int line) {
        const long start = f.editor->positionFromLineIndex(line, 0);
        const int y =
            int(f.editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, start)) +
            int(f.editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line)) / 2;
        QTest::mouseClick(f.editor->viewport(), Qt::LeftButton, {},
                          QPoint(f.editor->marginWidth(TEditorGutter::NumberMargin) / 2, y));
    };
    f.set("rb_gutter_bookmark_manager.Checked", false);
    f.set("rb_gutter_breakpoint.Checked", true);
    clickNumber(2);
    QCOMPARE(toggled, 2);
    f.set("rb_gutter_breakpoint.Checked", false);
    f.set("rb_gutter_none.Checked", true);
    clickNumber(1);
    QCOMPARE(toggled, 2);
    QVERIFY(!f.editor->hasSelectedText());
}

void TestTyping::bookmarkCommands()
{
    TFixture f;
    f.editor->LoadText(QStringLiteral("a\nb\nc\nd\n"));
    // markersAtLine returns one bit for each marker number, so the line colour's marker is tested
    // through its own bit.
    const unsigned lineColour = 1u << TEditorGutter::MarkerBookmarkLine;
    f.editor->SetCaret(2, 1);
    f.gutter->ToggleBookmark(3);
    QCOMPARE(f.gutter->BookmarkLine(3), 1);
    QVERIFY(f.editor->markersAtLine(1) & lineColour);
    f.editor->SetCaret(4, 1);
    f.gutter->ToggleBookmark(3); // moves it, with its line colour
    QCOMPARE(f.gutter->BookmarkLine(3), 3);
    // No marker at all may remain on the old line, neither the numbered box nor the line colour,
    // or a moved bookmark would seem to be in two places.
    QCOMPARE(f.editor->markersAtLine(1), 0u);
    QVERIFY(f.editor->markersAtLine(3) & lineColour);
    f.editor->SetCaret(1, 1);
    f.gutter->GotoBookmark(3);
    QCOMPARE(f.editor->CaretLine(), 4);
    f.gutter->ToggleBookmark(3); // on the caret line: cleared
    QCOMPARE(f.gutter->BookmarkLine(3), -1);
    QCOMPARE(f.editor->markersAtLine(3), 0u);
}

void TestTyping::popupOwnKeys()
{
    // Before the main window hands over its keys, the context menu shows its own.
    TFixture f;
    // No main item is set in the fake host, so the keys can only come from the menu itself. Both
    // ends of the number range are sampled for the bookmark items.
    const QList<QPair<const char *, const char *>> keys = {
        {cmd::btn_jumptodeclaration, "Ctrl+D"},
        {cmd::EditPopupOpenInclude, "Ctrl+Return"},
        {cmd::EditPopupLookupPHP, "F1"},
        {cmd::EditPopupRedo, "Ctrl+Y"},
        {cmd::itemWordwrap, "Ctrl+R"},
        {cmd::EditUnComment1, "Ctrl+Shift+L"},
        {cmd::ToggleBookmarkItems[0], "Ctrl+Shift+0"},
        {cmd::ToggleBookmarkItems[7], "Ctrl+Shift+7"},
        {cmd::GotoBookmarkItems[0], "Ctrl+0"},
        {cmd::GotoBookmarkItems[9], "Ctrl+9"},
    };
    for (const auto &[name, key] : keys) {
        QAction *item = f.menu->Item(QLatin1String(name));
        QVERIFY2(item, name);
        // The portable form spells the key names the same on every platform and in every language,
        // which a native text would not.
        QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), QLatin1String(key));
    }
}

void TestTyping::fileNameAroundColumn_data()
{
    // Columns count from 1. In "include 'inc/a.php';" the name starts at index 9, which is column
    // 10, and fills columns 10 to 18; column 19 is the closing quote and already gives nothing.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("inside") << "include 'inc/a-b_c.php';" << 13 << "inc/a-b_c.php";
    QTest::newRow("at start") << "include 'inc/a.php';" << 10 << "inc/a.php";
    QTest::newRow("right after the name") << "include 'inc/a.php';" << 19 << "";
    QTest::newRow("beyond the line") << "a.php" << 9 << "";
    // Column 4 is the second Danish letter when characters are counted. Counted in bytes the
    // letters would take two places each and the column would point elsewhere.
    QTest::newRow("Danish letters")
        << QString::fromUtf8("x æøå.txt y") << 4 << QString::fromUtf8("æøå.txt");
}

void TestTyping::fileNameAroundColumn()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, name);
    QCOMPARE(FileNameAroundColumn(line, column), name);
}

void TestTyping::openFileAtCursor()
{
    QTemporaryDir dir;
    // The file has to exist, though empty, because the command distinguishes a name it can find in
    // the document's folder from one it can only propose.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("inc")));
    QFile file(dir.filePath(QStringLiteral("inc/part.php")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TFixture f;
    QString &opened = f.host.opened, &proposed = f.host.proposed;
    // The folder is handed over with its trailing slash; the path expected below has a single one
    // between folder and name.
    f.host.folder = dir.path() + QLatin1Char('/');
    f.setText(QStringLiteral("<?php include 'inc/pa|rt.php'; ?>"));
    f.aids->actOpenInclude();
    QCOMPARE(opened, dir.filePath(QStringLiteral("inc/part.php")));
    QVERIFY(proposed.isEmpty());
    opened.clear();
    f.setText(QStringLiteral("<?php include 'lib/mis|sing.php'; ?>"));
    f.aids->actOpenInclude();
    QVERIFY(opened.isEmpty());
    // A name that leads to no file goes to the open dialog, and without its folder part:
    // "lib/missing.php" is proposed as "missing.php".
    QCOMPARE(proposed, QStringLiteral("missing.php"));
    // Nothing at the caret: nothing happens.
    proposed.clear();
    f.setText(QStringLiteral("<?php include 'x.php'; |?>"));
    f.aids->actOpenInclude();
    QVERIFY(opened.isEmpty() && proposed.isEmpty());
}

void TestTyping::doubleClickSelectsComment()
{
    TFixture f;
    f.editor->SetLineEnding(1);
    f.editor->LoadText(QStringLiteral("<?php /* one\ntwo */ $a = 1; // end\n?>"));
    // Index 10 is within the comment's first line, yet the selection must reach across the line
    // break to its end on the next.
    f.editor->setCursorPosition(0, 10);
    QVERIFY(f.aids->SelectCommentAtCaret());
    QCOMPARE(f.editor->selectedText(), QStringLiteral("/* one\ntwo */"));
    // Index 18 is the "e" of "end". A line comment is selected from its slashes to the end of the
    // line, without the line break.
    f.editor->setCursorPosition(1, 18);
    QVERIFY(f.aids->SelectCommentAtCaret());
    QCOMPARE(f.editor->selectedText(), QStringLiteral("// end"));
    // Outside a comment the selection stays.
    f.editor->setSelection(1, 7, 1, 9);
    QVERIFY(!f.aids->SelectCommentAtCaret());
    QCOMPARE(f.editor->selectedText(), QStringLiteral("$a"));
}

// Captions and visibility the popup handler sets, for the caret in a text ("|"), or a selection
// of the first line when the text has none.
void TestTyping::popupCaptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("google");
    QTest::addColumn<QString>("php");
    QTest::addColumn<bool>("openEnabled");
    // The open and jump items are enabled when there is a word at the caret, and every caption
    // starts with that word. The empty line row has neither, and the captions fall back to their
    // plain forms.
    QTest::newRow("word") << "<?php echo| $a; ?>" << false << "echo \u00BB PHP Manual"
                          << "echo \u00BB Google"
                          << "echo \u00BB PHP (www.php.net)" << true;
    QTest::newRow("empty line") << "\n|\n"
                                << false << "PHP Manual"
                                << "Google"
                                << "PHP (www.php.net)" << false;
    // With a selection the two search captions name the selected text, while the manual's caption
    // keeps the word, so the items look at different things.
    QTest::newRow("selection") << "<?php echo| $a; ?>" << true << "echo \u00BB PHP Manual"
                               << "[Selected Text] \u00BB Google"
                               << "[Selected Text] \u00BB PHP (www.php.net)" << true;
}

void TestTyping::popupCaptions()
{
    QFETCH(QString, text);
    QFETCH(bool, select);
    QFETCH(QString, help);
    QFETCH(QString, google);
    QFETCH(QString, php);
    QFETCH(bool, openEnabled);
    // Turns written-out escapes into the characters they stand for; text that already holds the
    // characters passes through unchanged.
    auto unescape = [](QString s) {
        return s.replace(QStringLiteral("\\u00BB"), QString(QChar(0xBB)))
            .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    };
    TFixture f;
    f.setText(unescape(text));
    if (select)
        f.editor->setSelection(0, 6, 0, 10);
    // Runs what happens when the menu is about to open, without opening it, so there is no menu
    // for the test to close.
    f.menu->EditPopupPopup();
    QCOMPARE(f.menu->Item(QStringLiteral("EditPopupLookupPHP"))->text(), unescape(help));
    QCOMPARE(f.menu->Item(QStringLiteral("btn_popup_search_google"))->text(), unescape(google));
    QCOMPARE(f.menu->Item(QStringLiteral("btn_popup_search_php"))->text(), unescape(php));
    QCOMPARE(f.menu->Item(QStringLiteral("EditPopupOpenInclude"))->isEnabled(), openEnabled);
    QCOMPARE(f.menu->Item(QStringLiteral("btn_jumptodeclaration"))->isEnabled(), openEnabled);
    QVERIFY(!f.menu->Item(QStringLiteral("btnEditColor"))->isVisible());
}

void TestTyping::editColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("after");
    // A short colour doubles each digit, so "abc" is offered to the dialog as #aabbcc. The chosen
    // blue is written back with six capital digits even where only three stood.
    QTest::newRow("three digits") << "p { color: #a|bc; }" << true << "#aabbcc"
                                  << "p { color: #0000FF; }";
    QTest::newRow("six digits") << "p { color: #12|34aB; }" << true << "#1234ab"
                                << "p { color: #0000FF; }";
    QTest::newRow("no hash") << "x = 12|34ab;" << false << ""
                             << "";
    // Four hex digits are no colour here, just as a missing "#" or a letter beyond "f" is not; in
    // these rows the item stays hidden and the remaining columns are empty.
    QTest::newRow("four digits") << "p { color: #ab|cd; }" << false << ""
                                 << "";
    QTest::newRow("not hex") << "a { color: #ab|g; }" << false << ""
                             << "";
}

void TestTyping::editColor()
{
    QFETCH(QString, text);
    QFETCH(bool, visible);
    QFETCH(QString, initial);
    QFETCH(QString, after);
    TFixture f(QStringLiteral("SyntaxItemCSS"));
    f.setText(text);
    QCOMPARE(f.menu->IsHexColorAtCaret(), visible);
    if (!visible)
        return;
    QString offered;
    // Plays the dialog: it notes the colour it was opened with, picks blue and accepts. The
    // offered name comes out in small letters, so "#1234aB" is expected as "#1234ab".
    f.menuHost.askColor = [&offered](QColor *colour) {
        offered = colour->name();
        *colour = QColor(0, 0, 255);
        return true;
    };
    f.menu->btnEditColorClick();
    QCOMPARE(offered, initial);
    QCOMPARE(f.editor->text(), after);
    // Cancel leaves the text.
    f.menuHost.askColor = [](QColor *) { return false; };
    f.setText(text);
    f.menu->btnEditColorClick();
    QCOMPARE(f.editor->text(), QString(text).remove(QLatin1Char('|')));
}

void TestTyping::characterCase()
{
    TFixture f;
    // Every letter with a case changes; the selection covers the changed text, however long.
    f.editor->LoadText(QString::fromUtf8("CAFÉ ÆØÅ straße xyz"));
    // 15 characters: four, three and six letters with two spaces between them, up to the end of
    // "straße". "xyz" stays outside and must not change.
    f.editor->setSelection(0, 0, 0, 15);
    f.menu->ChangeCase(false, false);
    QCOMPARE(f.editor->text(), QString::fromUtf8("café æøå straße xyz"));
    f.menu->ChangeCase(true, false);
    // The sharp s becomes two letters in capitals, so the text grows by one character. The
    // selection has to grow with it, to 16, or it would lose the last letter.
    QCOMPARE(f.editor->text(), QString::fromUtf8("CAFÉ ÆØÅ STRASSE xyz"));
    QCOMPARE(f.editor->selectedText(), QString::fromUtf8("CAFÉ ÆØÅ STRASSE"));
    f.editor->SetCaret(1, 3);
    // The second argument makes the change cover the whole text, with no selection needed: "xyz"
    // was small already, the rest turns small. "STRASSE" becomes "strasse", since the way back to
    // the sharp s is not known. The caret keeps its column.
    f.menu->ChangeCase(false, true);
    QCOMPARE(f.editor->text(), QString::fromUtf8("café æøå strasse xyz"));
    QCOMPARE(f.editor->CaretColumn(), 3);
    // One undo step takes the whole change back.
    f.editor->undo();
    QCOMPARE(f.editor->text(), QString::fromUtf8("CAFÉ ÆØÅ STRASSE xyz"));
}

void TestTyping::uncommentMoreLines()
{
    TFixture f;
    f.editor->SetLineEnding(1);
    f.editor->LoadText(QStringLiteral("  // one // two\n//three\nfour\n"));
    // Starts in the middle of the first line and ends in the second, but both lines are treated
    // whole: the slashes at index 2 lie before the selection and go too. Each "//" is removed,
    // also the second one in a line, and the spaces around it stay, hence three before "one" and
    // two after it.
    f.editor->setSelection(0, 4, 1, 7);
    f.menu->aUnCommentMoreLines();
    QCOMPARE(f.editor->text(), QStringLiteral("   one  two\nthree\nfour\n"));
    // The selection runs from the first line's start to where the shortened text ends.
    QCOMPARE(f.editor->selectedText(), QStringLiteral("   one  two\nthree"));
    // Without a selection: the caret line, the caret moved left by what went before it.
    f.editor->LoadText(QStringLiteral("a // b\n"));
    // The caret is at the line's end, column 7. Two characters disappear before it, so it has to
    // end at column 5 to stay behind the "b".
    f.editor->SetCaret(1, 7);
    f.menu->aUnCommentMoreLines();
    QCOMPARE(f.editor->text(), QStringLiteral("a  b\n"));
    QCOMPARE(f.editor->CaretColumn(), 5);
}

void TestTyping::inlineItems()
{
    TFixture f;
    QString header;
    // An empty proposal is answered with "word"; a proposal made from the selection is accepted as
    // it is. The header is kept to show which kind of item was asked for.
    f.menuHost.askComment = [&header](const QString &h, QString *comment) {
        header = h;
        *comment = comment->isEmpty() ? QStringLiteral("word") : *comment;
        return true;
    };
    f.setText(QStringLiteral("<?php | ?>"));
    f.menu->InsertInlineItem(0);
    QCOMPARE(header, QStringLiteral("Inline Todo Item"));
    // Within PHP the item is a line comment, with prefix and text joined directly; in the HTML
    // part below, the same command family writes an HTML comment.
    QCOMPARE(f.textWithCaret(), QStringLiteral("<?php //TODO:word| ?>"));
    f.set("edt_bug_html_prefix.Text", QStringLiteral("FIX:"));
    f.setText(QStringLiteral("<p>old|</p>"));
    // The selected "old" becomes the dialog's proposal, and the finished item replaces it, so the
    // word appears once in the result.
    f.editor->setSelection(0, 3, 0, 6);
    f.menu->InsertInlineItem(3);
    QCOMPARE(header, QStringLiteral("Inline Bug Item"));
    QCOMPARE(f.editor->text(), QStringLiteral("<p><!--FIX:old--></p>"));
    // From here on the dialog is cancelled, and inserting an item must leave the text exactly as
    // it is.
    f.menuHost.askComment = [](const QString &, QString *) { return false; };
    f.menu->InsertInlineItem(2);
    QCOMPARE(f.editor->text(), QStringLiteral("<p><!--FIX:old--></p>"));
}

void TestTyping::webSearch()
{
    TFixture f;
    TUrlCatcher browser;
    const QStringList &opened = browser.Urls;
    f.setText(QStringLiteral("<?php str|len($a); ?>"));
    f.menu->WebSearch(1);
    f.menu->WebSearch(0);
    // Selects "strlen($a", with characters that mean something in a URL. They must arrive escaped,
    // the bracket as %28 and the dollar as %24, whereas the first two searches take just the word
    // at the caret.
    f.editor->setSelection(0, 6, 0, 15);
    f.menu->WebSearch(5);
    QCOMPARE(opened, QStringList({"http://www.google.com/search?hl=us&q=strlen",
                                  "https://www.php.net/strlen",
                                  "http://en.wikipedia.org/wiki/strlen%28%24a"}));
}

void TestTyping::forwardedItems()
{
    TFixture f;
    QStringList fired;
    for (const char *name : {"btn_item_php_linecomment", "ItemUndo", "acDebugToggleBreakpoint",
                             "btn_case_sel_html_uppercase", "aUncommentSingleLineComment"}) {
        auto *action = new QAction(&f.window);
        action->setObjectName(QLatin1String(name));
        QObject::connect(action, &QAction::triggered, &f.window,
                         [&fired, name] { fired << QLatin1String(name); });
    }
    f.menuHost.mainItem = [&f](const QString &name) {
        return f.window.findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
    };
    f.editor->LoadText(QStringLiteral("// x\n"));
    for (const char *item : {"EditComment1", "EditPopupUndo", "miToggleBreakpoint",
                             "EditPopupCaseSelTagsUpper", "EditUnComment1"})
        f.menu->Item(QLatin1String(item))->trigger();
    QCOMPARE(fired, QStringList({"btn_item_php_linecomment", "ItemUndo", "acDebugToggleBreakpoint",
                                 "btn_case_sel_html_uppercase", "aUncommentSingleLineComment"}));
    // Key Lock makes the editor read-only while checked.
    QAction *lock = f.menu->Item(QStringLiteral("Edit_Keylock"));
    // The item is checkable, so a second trigger unchecks it and the editor can be edited again.
    lock->trigger();
    QVERIFY(f.editor->isReadOnly());
    lock->trigger();
    QVERIFY(!f.editor->isReadOnly());
    // Jump and select act on the matching brace.
    f.setText(QStringLiteral("<?php f|(a); ?>"));
    f.menu->Item(QStringLiteral("btn_popup_jumpbraces"))->trigger();
    QCOMPARE(f.textWithCaret(), QStringLiteral("<?php f(a|); ?>"));
    // Starts where the jump left the caret, in front of the closing bracket, and still selects the
    // whole pair.
    f.menu->Item(QStringLiteral("btn_popup_selectbraces"))->trigger();
    QCOMPARE(f.editor->selectedText(), QStringLiteral("(a)"));
}

void TestTyping::gutterPopup()
{
    TFixture f;
    f.editor->LoadText(QStringLiteral("a\nb\n"));
    QStringList shown;
    bool configure = false;
    // PopupForGutter returns only when its menu has closed, so the look at the menu must be queued
    // beforehand and run from the menu's own event loop. The close at the end is what lets the
    // call below return; without it the test would hang.
    QTimer::singleShot(0, f.menu->EditPopup(), [&] {
        for (QAction *a : f.menu->EditPopup()->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->objectName();
        configure = f.menu->Item(QStringLiteral("btn_configure_gutter"))->isVisible();
        f.menu->EditPopup()->close();
    });
    f.menu->PopupForGutter(1, QPoint(10, 10));
    // The items the gutter's menu shows, in their order and without separators. The configure item
    // belongs to this form of the menu alone, as the checks after it show.
    QCOMPARE(shown, QStringList({"miToggleBreakpoint", "miToggleBookmarks", "miGotoBookmarks",
                                 "btn_configure_gutter"}));
    QVERIFY(configure);
    // Afterwards the menu is whole again.
    QVERIFY(f.menu->Item(QStringLiteral("EditComment1"))->isVisible());
    QVERIFY(!f.menu->Item(QStringLiteral("btn_configure_gutter"))->isVisible());
}

void TestTyping::mirroredSubmenus()
{
    TFixture f;
    // The main window's documentation and SVN submenus, shown by the editor's menu as they are.
    QMenu docs, svn;
    QAction *wizard = docs.addAction(QStringLiteral("Wizard"));
    QAction *commit = svn.addAction(QStringLiteral("Commit"));
    // Hands over each submenu through its menu action, the way a main window item that opens a
    // submenu is held.
    f.menuHost.mainItem = [&](const QString &name) -> QAction * {
        if (name == QLatin1String("btnDocumentation"))
            return docs.menuAction();
        if (name == QLatin1String("btn_svn"))
            return svn.menuAction();
        return nullptr;
    };
    for (const auto &[item, expected] :
         {std::pair<const char *, QAction *>{"btn_phpdocumentor", wizard},
          {"btn_popup_svn", commit}}) {
        QMenu *sub = f.menu->Item(QLatin1String(item))->menu();
        QVERIFY(sub);
        // Sent by hand, since the items are fetched when the submenu is about to open; no menu has
        // to appear on screen.
        emit sub->aboutToShow();
        QCOMPARE(sub->actions(), QList<QAction *>({expected}));
        emit sub->aboutToShow(); // opened again: still once
        // The submenu must be emptied before it is filled again, or every opening would add the
        // same action once more.
        QCOMPARE(sub->actions().size(), 1);
    }
    // Without the main window's submenu it stays empty.
    f.menuHost.mainItem = [](const QString &) { return nullptr; };
    QMenu *sub = f.menu->Item(QStringLiteral("btn_popup_svn"))->menu();
    emit sub->aboutToShow();
    QVERIFY(sub->actions().isEmpty());
    QVERIFY(!wizard->parent() || wizard->parent() == &docs); // the items stay the main window's
}

// The colour the editor paints near the right end of a line (0-based).
static QColor lineColour(TCodeEditor *editor, int line)
{
    // Reads the painted picture, so it covers what the user sees after all markers are blended.
    // Five pixels from the right edge is clear of the text only as long as the lines are short,
    // and half a text height down avoids the line's borders.
    const QImage image = editor->viewport()->grab().toImage();
    const long pos = editor->positionFromLineIndex(line, 0);
    const int y = int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, pos)) +
                  int(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0L)) / 2;
    return image.pixelColor(image.width() - 5, y);
}

// Colours equal but for the editor's rounding when it blends a line colour (one unit or two).
static bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 &&
           qAbs(a.blue() - b.blue()) <= 2;
}

void TestTyping::specialLineColours()
{
    TFixture f;
    f.window.resize(400, 300);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // The caret line's own background would otherwise be mixed into the colours measured here.
    f.editor->setCaretLineVisible(false);
    f.editor->LoadText(QStringLiteral("a\nb\nc\nd\ne\nf\n"));
    const QColor plain = lineColour(f.editor, 4);
    const QColor error(255, 192, 192), mark(155, 204, 255), sky(0xA6, 0xCA, 0xF0);

    // The PHP error line, while errors are marked and not only reported in the status bar.
    const int errorMark = f.gutter->AddMark(1, 13);
    QVERIFY(near(lineColour(f.editor, 1), error));
    // Changing the setting does not repaint by itself: ApplyLineColours has to follow each time.
    // The mark stays on its line, and only its colour goes.
    f.set("chk_realtimesyntaxcheck_silent.Checked", true);
    f.gutter->ApplyLineColours();
    QVERIFY(near(lineColour(f.editor, 1), plain));
    f.set("chk_realtimesyntaxcheck_silent.Checked", false);
    f.gutter->ApplyLineColours();
    f.gutter->DeleteMark(errorMark);
    QVERIFY(near(lineColour(f.editor, 1), plain));
    QCOMPARE(f.editor->markersAtLine(1), 0u);

    // Search results only while result highlighting is on; clearing the marks clears the colour.
    f.gutter->AddMark(2, 17);
    QVERIFY(near(lineColour(f.editor, 2), plain));
    f.set("btn_search_mark_highlight.Checked", true);
    f.gutter->ApplyLineColours();
    QVERIFY(near(lineColour(f.editor, 2), mark));
    // Highlighting is still on here, so the plain colour can only come from the marks being gone.
    f.menu->actClearMarks();
    QVERIFY(near(lineColour(f.editor, 2), plain));

    // A bookmark, mark 11, and the line a jump highlighted, which wins over the rest until the
    // caret moves.
    f.gutter->SetBookmark(0, 3);
    QVERIFY(near(lineColour(f.editor, 3), mark));
    f.gutter->AddMark(0, 11);
    QVERIFY(near(lineColour(f.editor, 0), QColor(207, 177, 188)));
    // Counts from 1, unlike the 0-based marks: 4 is the line of the bookmark set at 3. When the
    // caret moves to another line the bookmark's colour must come back from underneath.
    f.matching->SetHighlightedLine(4); // 1-based: the bookmarked line
    QVERIFY(near(lineColour(f.editor, 3), sky));
    f.editor->setCursorPosition(5, 0);
    QVERIFY(near(lineColour(f.editor, 3), mark));
}

void TestTyping::phpErrorHint()
{
    TFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.editor->LoadText(QStringLiteral("<?php\n$a = \n?>\n"));
    TEditorErrorHint *hint = f.gutter->ErrorHint();
    // Nothing to show without an error.
    hint->Activate();
    QVERIFY(!hint->IsShown());
    hint->SetError(1, QStringLiteral("syntax error, unexpected end of file"));
    // The first entry of the delay list is 10 ms, so the hint comes soon, but through the timer;
    // hence the retrying check.
    hint->Schedule(TEditorGutter::ErrorHintDelay(0));
    QTRY_VERIFY(hint->IsShown());
    QCOMPARE(hint->Popup()->text(), QStringLiteral("syntax error, unexpected end of file"));
    // Below the error line, at its start.
    const long pos = f.editor->positionFromLineIndex(1, 0);
    // The popup is placed in screen coordinates, so the line's top is mapped from the viewport to
    // the screen before the two are compared.
    const QPoint lineTop = f.editor->viewport()->mapToGlobal(
        QPoint(0, int(f.editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, pos))));
    QVERIFY(hint->Popup()->y() > lineTop.y());
    hint->Close();
    QVERIFY(!hint->IsShown());
    // A click on the error line's gutter shows it again; elsewhere not.
    f.set("rb_gutter_bookmark_manager.Checked", false);
    f.set("rb_gutter_none.Checked", true);
    // The gutter asks the host for the error line, 0-based. Its hint comes up even in the "None"
    // mode, in which a click does nothing else.
    f.host.errorLine = 1;
    f.gutter->GutterClick(0, {});
    QVERIFY(!hint->IsShown());
    f.gutter->GutterClick(1, {});
    QVERIFY(hint->IsShown());
    hint->Close();
    // While the completion list shows, the timer does not pop it up.
    f.host.completionVisible = true;
    hint->Schedule(0);
    // A delay of 0 would have fired long before 50 ms are over, so a hint still hidden was held
    // back by the completion list.
    QTest::qWait(50);
    QVERIFY(!hint->IsShown());
    // Cleared: gone for good.
    hint->Clear();
    hint->Activate();
    QVERIFY(!hint->IsShown());
    // The delay list of the preferences.
    const QList<QPair<int, int>> delays = {{0, 10},     {1, 250},   {3, 1000},   {12, 5500},
                                           {13, 5500},  {14, 6000}, {22, 10000}, {23, 11000},
                                           {32, 20000}, {99, 10}};
    for (const auto &[item, ms] : delays)
        QCOMPARE(TEditorGutter::ErrorHintDelay(item), ms);
}

// The hint shows beside its line, on the screen, or not at all: nothing while the line is
// scrolled out of view; above the line when the line sits at the screen's bottom.
void TestTyping::phpErrorHintStaysOnScreen()
{
    TFixture f;
    const QRect room = f.window.screen()->availableGeometry();
    // A QRect's bottom is its last row, so the window starts 300 rows above the row after it and
    // ends exactly at the lower edge of the usable screen. There is then no room for a hint below
    // the window.
    f.window.setGeometry(room.left(), room.bottom() + 1 - 300, 500, 300);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QString text = QStringLiteral("<?php\n");
    for (int i = 1; i < 400; ++i)
        text += QStringLiteral("$a%1 = %1;\n").arg(i);
    f.editor->LoadText(text);
    TEditorErrorHint *hint = f.gutter->ErrorHint();
    const int errorLine = 200;
    // Taller than what is left of the window below its last line.
    hint->SetError(errorLine, QStringLiteral("syntax error,\nunexpected\nend of file"));
    f.editor->setFirstVisibleLine(0);
    hint->Activate();
    QVERIFY2(!hint->IsShown(), "shown for a line out of view");

    // The error line the last one in view, at the screen's bottom.
    const int shown = int(f.editor->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    // Makes the error line the last one in view: with 15 lines on screen, for example, the first
    // would be 186 and the fifteenth 200.
    f.editor->setFirstVisibleLine(errorLine - shown + 1);
    hint->Activate();
    QVERIFY(hint->IsShown());
    const QRect placed = hint->Popup()->frameGeometry();
    QVERIFY2(room.contains(placed), qPrintable(QStringLiteral("hint at %1,%2 %3x%4")
                                                   .arg(placed.x())
                                                   .arg(placed.y())
                                                   .arg(placed.width())
                                                   .arg(placed.height())));
    const long pos = f.editor->positionFromLineIndex(errorLine, 0);
    const int lineTop =
        f.editor->viewport()
            ->mapToGlobal(QPoint(
                0, int(f.editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, pos))))
            .y();
    // The hint ends above the line, so the erroneous code stays readable. The next check limits
    // the gap to the hint's own height plus two pixels, which keeps it from drifting far from its
    // line.
    QVERIFY(placed.bottom() < lineTop);
    QVERIFY(placed.bottom() >= lineTop - placed.height() - 2);
}

void TestTyping::hoverEvaluation()
{
    TFixture f;
    f.window.resize(500, 200);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.editor->LoadText(QStringLiteral("<?php $total = f($n) + 1; ?>"));
    // Finds a point just inside the character at the index; the small shift avoids the border with
    // the character before or the line above.
    auto pointAt = [&f](int index) {
        const long pos = f.editor->positionFromLineIndex(0, index);
        return QPoint(
            int(f.editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0L, pos)) + 2,
            int(f.editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, pos)) + 3);
    };
    QPoint anchor;
    QCOMPARE(f.aids->HoverExpression(pointAt(9), &anchor), QStringLiteral("$total"));
    // Index 6 is the dollar sign, which counts as part of the variable just like its letters. The
    // anchor is optional, so null is passed where it does not matter.
    QCOMPARE(f.aids->HoverExpression(pointAt(6), nullptr), QStringLiteral("$total"));
    QCOMPARE(f.aids->HoverExpression(pointAt(15), nullptr), QString()); // "f" is no variable
    QCOMPARE(f.aids->HoverExpression(pointAt(18), nullptr), QStringLiteral("$n"));
    // In the selection: the selected text.
    f.editor->setSelection(0, 15, 0, 24);
    // Index 20 is a space, where no variable stands, so the answer can only come from the
    // selection around it. Clearing the selection afterwards lets the mouse part below find
    // variables again.
    QCOMPARE(f.aids->HoverExpression(pointAt(20), nullptr), QStringLiteral("f($n) + 1"));
    f.editor->setSelection(0, 0, 0, 0);

    // While a session runs, resting the mouse evaluates once per new expression.
    const QStringList &evaluated = f.host.evaluated;
    const int &hidden = f.host.hidden;
    f.host.sessions = 1;
    QTest::mouseMove(f.editor->viewport(), pointAt(9));
    QTRY_COMPARE(evaluated, QStringList({"$total"}));
    QTest::mouseMove(f.editor->viewport(), pointAt(8));
    // Long enough for an evaluation to have come if the mouse resting on another letter of the
    // same variable caused one.
    QTest::qWait(700);
    QCOMPARE(evaluated, QStringList({"$total"})); // the window shows it already
    QTest::mouseMove(f.editor->viewport(), pointAt(15));
    // The mouse now rests on the function's name, which gives no expression, so the aids ask the
    // host to hide its tip.
    QTRY_COMPARE(hidden, 1);
    // Without a session the mouse does nothing.
    f.host.sessions = 0;
    QTest::mouseMove(f.editor->viewport(), pointAt(18));
    QTest::qWait(700);
    QCOMPARE(evaluated, QStringList({"$total"}));
}

void TestTyping::parameterHintKeys()
{
    TFixture f;
    f.editor->LoadText(QStringLiteral("<?php f(1, 2); ?>"));
    // The expected numbers below are running totals of the requests, so each line depends on all
    // the key presses before it.
    const int &shown = f.host.paramHints;
    int &sessions = f.host.sessions;
    auto press = [&f](Qt::Key key) {
        // Press and release are sent one by one because they count separately: Ctrl asks for the
        // hint on both, 0 to 2, while an arrow key asks only once, 2 to 3, and Escape not at all.
        QTest::keyPress(f.editor, key);
        QTest::keyRelease(f.editor, key);
    };
    // Ctrl: on pressing and on releasing.
    press(Qt::Key_Control);
    QCOMPARE(shown, 2);
    press(Qt::Key_Right);
    QCOMPARE(shown, 3);
    press(Qt::Key_Escape);
    QCOMPARE(shown, 3);
    QTest::mouseClick(f.editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(shown, 4);
    // Without "Trigger with key 'Ctrl'": Ctrl does nothing, other keys still do.
    f.set("chkEditorTooltipKey.Checked", false);
    press(Qt::Key_Control);
    QCOMPARE(shown, 4);
    press(Qt::Key_Left);
    QCOMPARE(shown, 5);
    // While debugging, released keys and mouse buttons bring nothing; nor with auto trigger off.
    sessions = 1;
    press(Qt::Key_Left);
    QTest::mouseClick(f.editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(shown, 5);
    sessions = 0;
    f.set("chkEditorTooltip.Checked", false);
    press(Qt::Key_Left);
    QCOMPARE(shown, 5);
}

void TestTyping::snippetItems()
{
    TFixture f;
    QTemporaryDir folder;
    // One existing entry whose name sorts behind the new one, so the position of the added snippet
    // can be checked.
    QList<QStringList> list = {{"zeta", "z"}};
    QString selectedCategory = QStringLiteral("PHP");
    QStringList asked;
    bool answer = true;
    // The panel knows only the category "PHP"; every other name is answered with false.
    f.menuHost.selectSnippetCategory = [](const QString &category) {
        return category == QLatin1String("PHP");
    };
    f.menuHost.selectedSnippetCategory = [&selectedCategory] { return selectedCategory; };
    f.menuHost.snippetList = [&list] { return &list; };
    f.menuHost.snippetFolder = [&folder] { return folder.path() + QLatin1Char('/'); };
    // Notes the proposed name and text as "name|text" before putting in the new name. The name is
    // changed even when the answer is a cancel, so the caller has to go by the returned value.
    f.menuHost.askSnippet = [&](QString *name, QString *text) {
        asked << *name + QLatin1Char('|') + *text;
        *name = QStringLiteral("alpha");
        return answer;
    };
    QAction *submenu = f.menu->Item(QStringLiteral("EditPopupMakeSnippet"));
    QVERIFY(submenu && submenu->menu());
    QCOMPARE(submenu->menu()->actions().size(), 13);

    // The caption follows the selection or the word.
    f.setText(QStringLiteral("<?php echo| 1; ?>"));
    f.menu->EditPopupPopup();
    QCOMPARE(submenu->text(), QStringLiteral("echo » Snippet"));
    f.editor->setSelection(0, 6, 0, 12);
    f.menu->EditPopupPopup();
    QCOMPARE(submenu->text(), QStringLiteral("[Selected Text] » Code Snippets"));

    // A category the panel has: the dialog with the selection; saved into that category's file.
    f.menu->Item(QStringLiteral("TBXItem10"))->trigger();
    QCOMPARE(asked, QStringList({"Untitled|echo 1"}));
    // The new entry stands before "zeta": the list is kept in order by name and not simply
    // appended to.
    QCOMPARE(list, QList<QStringList>({{"alpha", "echo 1"}, {"zeta", "z"}}));
    QList<QStringList> saved;
    // Read back from disk, which shows that the whole list was written to the file of the selected
    // category, not just the new entry.
    QCOMPARE(LoadSnippetsXml(&saved, folder.path() + QLatin1Char('/'), "snippets_php.xml"),
             TListLoadResult::Loaded);
    QCOMPARE(saved.size(), 2);
    // A category the panel lacks: nothing; "General" opens the dialog all the same.
    f.menu->Item(QStringLiteral("TBXItem14"))->trigger();
    QCOMPARE(asked.size(), 1);
    answer = false;
    f.menu->Item(QStringLiteral("TBXItem11"))->trigger();
    QCOMPARE(asked.size(), 2);
    // The second dialog was opened and asked, then cancelled, so the list still has its two
    // entries.
    QCOMPARE(list.size(), 2); // cancelled
    // A selected category without a file saves nothing.
    answer = true;
    selectedCategory = QStringLiteral("Smarty");
    f.menu->Item(QStringLiteral("TBXItem11"))->trigger();
    // The snippet enters the list in memory, a second "alpha" beside the first, since equal names
    // are not merged. Only the file is missing, because the category has none.
    QCOMPARE(list.size(), 3);
    QVERIFY(!QFile::exists(folder.path() + "/snippets_smarty.xml"));

    // Most names are simply put in small letters, but "C#" needs a spelling that suits a file
    // name. An empty result marks a category that is not stored.
    const QList<QPair<QString, QString>> files = {{"General", "snippets_general.xml"},
                                                  {"JavaScript", "snippets_javascript.xml"},
                                                  {"C#", "snippets_csharp.xml"},
                                                  {"Smarty", ""}};
    for (const auto &[category, file] : files)
        QCOMPARE(TDocumentContextMenu::SnippetFileName(category), file);
}

// Supplies main with the application object that widgets need and runs the slots of TestTyping.
// The moc output included after it is required because the Q_OBJECT classes are defined in a
// source file and not in a header.
QTEST_MAIN(TestTyping)
#include "test_typing.moc"

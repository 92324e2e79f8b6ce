// The editor adapter of the web highlighters on a plain QsciScintilla: token styles at chosen
// places, re-styling after edits (same result as styling afresh, and no more lines than needed),
// and engine options re-colouring every open document.

#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebHighlighterMisc.h"
#include "syntax/ui/UriLexer.h"
#include "syntax/ui/WebLexer.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <Qsci/qsciscintilla.h>

#include <QtTest>

#include <memory>

using SB = QsciScintillaBase;

namespace {

struct TEditor
{
    std::unique_ptr<QsciScintilla> ed;
    TWebLexer *lexer = nullptr;

    // On the program's editor (whose undo and redo are told as one change) or a plain one.
    TEditor(TWebBase *h, const QString &text, bool codeEditor = false)
        : ed(codeEditor ? std::make_unique<TCodeEditor>() : std::make_unique<QsciScintilla>())
    {
        ed->resize(600, 400);
        lexer = new TWebLexer(h, ed.get());
        ed->setLexer(lexer);
        ed->setText(text);
        styleAll();
    }
    void styleAll() { ed->SendScintilla(SB::SCI_COLOURISE, 0ul, -1l); }
    // Styles what an edit left unstyled, as a paint of the whole text would.
    void styleRest()
    {
        const long from = ed->SendScintilla(SB::SCI_GETENDSTYLED);
        ed->SendScintilla(SB::SCI_COLOURISE, (unsigned long)from, -1l);
    }
    int bytePos(const QString &needle, int nth = 0) const
    {
        const QByteArray text = ed->text().toUtf8();
        int at = -1;
        for (int i = 0; i <= nth; ++i)
            at = text.indexOf(needle.toUtf8(), at + 1);
        return at;
    }
    QString attributeAt(int pos) const
    {
        const int style = int(ed->SendScintilla(SB::SCI_GETSTYLEAT, pos));
        return lexer->description(style);
    }
    QByteArray styles() const
    {
        const int n = int(ed->SendScintilla(SB::SCI_GETLENGTH));
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out.append(char(ed->SendScintilla(SB::SCI_GETSTYLEAT, i)));
        return out;
    }
    void replace(const QString &needle, const QString &with)
    {
        const int at = bytePos(needle);
        QVERIFY2(at >= 0, qPrintable(needle));
        ed->SendScintilla(SB::SCI_SETTARGETSTART, at);
        ed->SendScintilla(SB::SCI_SETTARGETEND, int(at + needle.toUtf8().size()));
        const QByteArray w = with.toUtf8();
        ed->SendScintilla(SB::SCI_REPLACETARGET, (unsigned long)w.size(), w.constData());
    }
};

// The first line that differs, for a readable failure.
QString firstDifference(const TEditor &a, const TEditor &b)
{
    const QByteArray sa = a.styles(), sb = b.styles();
    for (int i = 0; i < qMin(sa.size(), sb.size()); ++i) {
        if (sa[i] != sb[i]) {
            const int line = int(a.ed->SendScintilla(SB::SCI_LINEFROMPOSITION, i));
            return QStringLiteral("line %1: %2 vs %3 in \"%4\"")
                .arg(line + 1)
                .arg(a.lexer->description(sa[i]), b.lexer->description(sb[i]),
                     a.ed->text(line).trimmed());
        }
    }
    return sa.size() == sb.size() ? QString() : QStringLiteral("lengths differ");
}

const char kMixed[] = "<html><!-- note -->\n"
                      "<p>\xC3\xA9<b title=\"x\">\xF0\x9F\x98\x80</b><u>z</u>\n"
                      "<style>\n"
                      "p.intro { color: red; }\n"
                      "</style>\n"
                      "<script>\n"
                      "var x = \"s\"; // c\n"
                      "</script>\n"
                      "<body class=\"a\">Text &amp; <?php $v = strlen(\"q\"); /* multi\n"
                      "line */ ?></body>\n"
                      "</html>\n";

} // namespace

class TestWebLexer : public QObject
{
    Q_OBJECT

private slots:
    void tokenStyles_data();
    void tokenStyles();
    void restyleAfterEdit_data();
    void restyleAfterEdit();
    void multiLineUndoRedo_data();
    void multiLineUndoRedo();
    void restylesOnlyChangedLines();
    void typedKeyStyledAtOnce();
    void attachStylesWhatIsShown();
    void engineOptionRecoloursDocuments_data();
    void engineOptionRecoloursDocuments();
    void attributeColoursReachEditor();
    void activeLanguagesSendNoStyles();
    void uriAddresses_data();
    void uriAddresses();
    void uriLexerMarksAndOpens();
};

void TestWebLexer::tokenStyles_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("attribute");
    QTest::newRow("tag name") << "html" << 0 << "ML: Tag name";
    QTest::newRow("comment") << "note" << 0 << "ML: Comment";
    QTest::newRow("key after 2-byte char") << "title" << 0 << "ML: Key";
    QTest::newRow("tag after 4-byte char") << "u" << 0 << "ML: Tag name";
    QTest::newRow("text after 4-byte char") << "z" << 0 << "ML: Text";
    QTest::newRow("css class") << "intro" << 0 << "Css: Class selector";
    QTest::newRow("css property") << "color" << 0 << "Css: Property";
    QTest::newRow("css value") << "red" << 0 << "Css: Value";
    QTest::newRow("js keyword") << "var" << 0 << "Es: Key";
    QTest::newRow("js string") << "\"s\"" << 0 << "Es: String";
    QTest::newRow("js comment") << "// c" << 0 << "Es: Comment";
    QTest::newRow("attribute") << "class" << 0 << "ML: Key";
    QTest::newRow("entity") << "&amp;" << 0 << "ML: Escaped amps";
    QTest::newRow("php variable") << "v" << 1 << "PHP: Variable";
    QTest::newRow("php function") << "strlen" << 0 << "PHP: Function";
    QTest::newRow("php string") << "\"q\"" << 0 << "PHP: String";
    QTest::newRow("php comment second line") << "line */" << 0 << "PHP: Comment";
    QTest::newRow("markup after php") << "body" << 1 << "ML: Tag name";
}

void TestWebLexer::tokenStyles()
{
    QFETCH(QString, needle);
    QFETCH(int, nth);
    QFETCH(QString, attribute);
    TMainHighlighters hl;
    TEditor e(hl.WebHtml, QString::fromUtf8(kMixed));
    const int at = e.bytePos(needle, nth);
    QVERIFY(at >= 0);
    QCOMPARE(e.attributeAt(at), attribute);
    QCOMPARE(e.attributeAt(at + needle.toUtf8().size() - 1), attribute);
}

void TestWebLexer::restyleAfterEdit_data()
{
    QTest::addColumn<QString>("highlighter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("with");
    const QString php = QStringLiteral("<?php\n$a = 1;\n/* one\n$b = 2;\ntwo */\n$c = 3;\n"
                                       "echo <<<EOT\nhere $d\nEOT;\n$e = 4;\n?>\n<p>x</p>\n");
    QTest::newRow("comment opened") << "php" << php << "$a = 1;"
                                    << "/* $a = 1;";
    QTest::newRow("comment start removed") << "php" << php << "/* one"
                                           << "one";
    QTest::newRow("comment end removed") << "php" << php << "two */"
                                         << "two";
    QTest::newRow("heredoc end renamed") << "php" << php << "EOT;"
                                         << "EOX;";
    QTest::newRow("heredoc start removed") << "php" << php << "<<<EOT"
                                           << "nothing";
    QTest::newRow("line joined into comment") << "php" << php << "one\n$b"
                                              << "one $b";
    QTest::newRow("php closed early") << "php" << php << "$c = 3;"
                                      << "?>";
    QTest::newRow("style opened") << "html" << QString::fromUtf8(kMixed) << "<p>"
                                  << "<style>";
    QTest::newRow("script closed") << "html" << QString::fromUtf8(kMixed) << "var x"
                                   << "</script>";
    QTest::newRow("markup comment opened") << "html" << QString::fromUtf8(kMixed) << "<style>"
                                           << "<!--x";
}

void TestWebLexer::restyleAfterEdit()
{
    QFETCH(QString, highlighter);
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(QString, with);
    TMainHighlighters hl;
    TWebBase *h = highlighter == QLatin1String("php") ? static_cast<TWebBase *>(hl.WebPHP)
                                                      : static_cast<TWebBase *>(hl.WebHtml);
    TEditor edited(h, text);
    edited.replace(needle, with);
    edited.styleRest();
    TEditor fresh(h, edited.ed->text());
    QCOMPARE(firstDifference(edited, fresh), QString());

    // And back again.
    edited.replace(with, needle);
    edited.styleRest();
    TEditor original(h, text);
    QCOMPARE(firstDifference(edited, original), QString());
}

void TestWebLexer::multiLineUndoRedo_data()
{
    QTest::addColumn<QString>("text");
    // Replacements made as one undo step: needle, replacement, needle, ...
    QTest::addColumn<QStringList>("edits");
    const QString php = QStringLiteral("<?php\nfunction f()\n{\n    $q = 1;\n    /* a\n    b */\n"
                                       "    echo <<<EOT\n  $v\nEOT;\n}\n?>\n<p>end</p>\n");
    QTest::newRow("lines with an open string put in")
        << php << QStringList{"    $q = 1;", "    $s = \"x\"y\";\n    $t = 2;\n    $q = 1;"};
    QTest::newRow("lines put around a line")
        << php
        << QStringList{"    $q = 1;", "    $c = f(\"a\"b\", \"c\");\n    if ($c) {\n$q = 1;",
                       "    /* a", "}\n    /* a"};
    QTest::newRow("lines holding a comment start removed")
        << php << QStringList{"    $q = 1;\n    /* a\n", ""};
    QTest::newRow("comment end joined to the line above")
        << php << QStringList{"a\n    b */", "a b */"};
    QTest::newRow("heredoc start replaced by more lines")
        << php << QStringList{"    echo <<<EOT\n", "    echo '\n    x\n    y';\n    echo \"\n"};
    QTest::newRow("php closed by lines put in")
        << php << QStringList{"    $q = 1;\n", "?>\n<b>\n<?php\n    $q = '\n"};
    QTest::newRow("one line split into many") << php << QStringList{"$q = 1;", "$q\n=\n\"\n1\n;"};
    QTest::newRow("code with an odd quote put around a line")
        << QStringLiteral("<?php\nif ($a) {\n    $q = 1;\n}\n?>\n<p class=\"x\">end</p>\n")
        << QStringList{"    $q = 1;",
                       "    /* c */\n$l = c(\"db\", \"p\"w\");\nif (!$l) {\n   die(\"x\");\n}\n"
                       "    $q = 1;\n\n/* d */\nclose($l);"};
    const QString html = QString::fromUtf8(kMixed);
    QTest::newRow("style and script opened over lines")
        << html << QStringList{"<p>", "<style>\np {\n<script>\nvar s = '"};
}

// A change of many lines, undone and done again, leaves every line as styling the text afresh
// would, on the program's editor and on a plain one; so does a later edit above it.
void TestWebLexer::multiLineUndoRedo()
{
    QFETCH(QString, text);
    QFETCH(QStringList, edits);
    TMainHighlighters hl;
    TWebBase *h = text.startsWith("<?php") ? static_cast<TWebBase *>(hl.WebPHP)
                                           : static_cast<TWebBase *>(hl.WebHtml);
    for (const bool codeEditor : {true, false}) {
        const QString kind = codeEditor ? "program's editor: " : "plain editor: ";
        TEditor e(h, text, codeEditor);
        e.ed->SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
        e.ed->beginUndoAction();
        for (int i = 0; i + 1 < edits.size(); i += 2)
            e.replace(edits.at(i), edits.at(i + 1));
        e.ed->endUndoAction();
        const QString edited = e.ed->text();
        QVERIFY(edited != text);
        auto sameAsFresh = [&](const QString &expected, const char *step) {
            e.styleRest();
            QCOMPARE(e.ed->text(), expected);
            const TEditor fresh(h, expected);
            QVERIFY2(firstDifference(e, fresh).isEmpty(),
                     qPrintable(kind + step + ": " + firstDifference(e, fresh)));
        };
        sameAsFresh(edited, "edited");
        for (int round = 0; round < 2; ++round) {
            e.ed->undo();
            sameAsFresh(text, "undone");
            e.ed->redo();
            sameAsFresh(edited, "redone");
        }
        // Undone and done again without styling in between, then a key typed into the last
        // line, below the change.
        e.ed->undo();
        e.ed->redo();
        const long lastLine = e.ed->SendScintilla(SB::SCI_GETLINECOUNT) - 2;
        e.ed->SendScintilla(SB::SCI_INSERTTEXT,
                            e.ed->SendScintilla(SB::SCI_POSITIONFROMLINE, lastLine), "y");
        QString below = edited;
        below.insert(below.lastIndexOf(u'\n', -2) + 1, u'y');
        sameAsFresh(below, "edited below");
        // The key and the change undone without styling, then a key typed into the first line.
        e.ed->undo();
        e.ed->undo();
        e.ed->SendScintilla(SB::SCI_INSERTTEXT, 0ul, "x");
        sameAsFresh("x" + text, "edited above");
    }
}

void TestWebLexer::restylesOnlyChangedLines()
{
    TMainHighlighters hl;
    QString text = QStringLiteral("<?php\n");
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("$v%1 = strlen(\"x\"); // line %1\n").arg(i);
    text += QStringLiteral("?>\n");
    TEditor e(hl.WebPHP, text);

    // A new character in a line whose end state stays: only that line.
    e.lexer->ResetLinesStyled();
    e.replace(QStringLiteral("$v10 "), QStringLiteral("$v10x "));
    e.styleRest();
    QCOMPARE(e.lexer->LinesStyled(), 1);

    // A new line that changes nothing below: the new line and the one it pushed down.
    e.lexer->ResetLinesStyled();
    e.replace(QStringLiteral("$v21 "), QStringLiteral("$n = 1;\n$v21 "));
    e.styleRest();
    QCOMPARE(e.lexer->LinesStyled(), 2);

    // An opened comment re-styles everything below.
    e.lexer->ResetLinesStyled();
    e.replace(QStringLiteral("$v100 "), QStringLiteral("/* $v100 "));
    e.styleRest();
    QCOMPARE(e.lexer->LinesStyled(), 300 - 100 + 1);
    QCOMPARE(e.attributeAt(e.bytePos(QStringLiteral("$v200")) + 1), QStringLiteral("PHP: Comment"));
    // A change inside the comment stays on its line.
    e.lexer->ResetLinesStyled();
    e.replace(QStringLiteral("$v200 "), QStringLiteral("$w200 "));
    e.styleRest();
    QCOMPARE(e.lexer->LinesStyled(), 1);
    // Closing it re-styles from there down.
    e.lexer->ResetLinesStyled();
    e.replace(QStringLiteral("// line 150"), QStringLiteral("*/"));
    e.styleRest();
    QCOMPARE(e.lexer->LinesStyled(), 300 - 150 + 1);
    QCOMPARE(e.attributeAt(e.bytePos(QStringLiteral("$v250")) + 1),
             QStringLiteral("PHP: Variable"));

    TEditor fresh(hl.WebPHP, e.ed->text());
    QCOMPARE(firstDifference(e, fresh), QString());

    // Inside a heredoc: an edit of its body stays on its line; renaming its end re-styles below.
    QString doc = QStringLiteral("<?php\necho <<<EOT\n");
    for (int i = 0; i < 100; ++i)
        doc += QStringLiteral("body %1 $x\n").arg(i);
    doc += QStringLiteral("EOT;\n$after = 1;\n?>\n");
    TEditor h(hl.WebPHP, doc);
    h.lexer->ResetLinesStyled();
    h.replace(QStringLiteral("body 50 "), QStringLiteral("body fifty "));
    h.styleRest();
    QCOMPARE(h.lexer->LinesStyled(), 1);
    h.lexer->ResetLinesStyled();
    h.replace(QStringLiteral("EOT;"), QStringLiteral("EOX;"));
    h.styleRest();
    QCOMPARE(h.attributeAt(h.bytePos(QStringLiteral("= 1;"))), QStringLiteral("PHP: String"));
    QVERIFY(h.lexer->LinesStyled() >= 3);
}

// Attaching the lexer to a long document styles what is shown and a little more; the rest is
// styled when asked for, with the same result.
void TestWebLexer::attachStylesWhatIsShown()
{
    TMainHighlighters hl;
    QString text = QStringLiteral("<?php\n");
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("$v%1 = \"x\"; /* c */\n").arg(i);
    QsciScintilla ed;
    ed.resize(600, 400);
    ed.setText(text);
    auto *lexer = new TWebLexer(hl.WebPHP, &ed);
    ed.setLexer(lexer);
    QVERIFY(lexer->LinesStyled() > 0);
    QVERIFY2(lexer->LinesStyled() < 1000, qPrintable(QString::number(lexer->LinesStyled())));
    ed.SendScintilla(SB::SCI_COLOURISE, 0ul, -1l);
    QCOMPARE(ed.SendScintilla(SB::SCI_GETENDSTYLED), ed.SendScintilla(SB::SCI_GETLENGTH));
    TEditor fresh(hl.WebPHP, text);
    QCOMPARE(
        ed.SendScintilla(SB::SCI_GETSTYLEAT, fresh.bytePos(QStringLiteral("$v19999")) + 1),
        fresh.ed->SendScintilla(SB::SCI_GETSTYLEAT, fresh.bytePos(QStringLiteral("$v19999")) + 1));
}

void TestWebLexer::engineOptionRecoloursDocuments_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // XHTML is case-sensitive; HTML 4.01 Transitional knows "DIV".
    QTest::newRow("markup version") << "cbVersionHTML.ItemIndex" << QVariant(1) << "DIV"
                                    << "ML: Undefined tag name"
                                    << "ML: Tag name";
    QTest::newRow("short open tag") << "cb_tag_php1.Checked" << QVariant(false) << "$s"
                                    << "PHP: Variable"
                                    << "ML: Text";
}

void TestWebLexer::engineOptionRecoloursDocuments()
{
    QFETCH(QString, setting);
    QFETCH(QVariant, value);
    QFETCH(QString, needle);
    QFETCH(QString, before);
    QFETCH(QString, after);
    TMainHighlighters hl;
    TSettingsStore settings;
    hl.ApplyWebEngineOptions(settings);
    const QString text = QStringLiteral("<DIV>a</DIV>\n<p><? $s ?></p>\n");
    TEditor a(hl.WebHtml, text);
    TEditor b(hl.WebHtml, QStringLiteral("<p>\n") + text);
    a.ed->show();
    b.ed->show();
    QCOMPARE(a.attributeAt(a.bytePos(needle) + 1), before);
    QCOMPARE(b.attributeAt(b.bytePos(needle) + 1), before);

    QVERIFY(settings.SetValue(setting, value));
    hl.ApplyWebEngineOptions(settings);
    // Painting asks for the styles again.
    a.ed->grab();
    b.ed->grab();
    QCOMPARE(a.attributeAt(a.bytePos(needle) + 1), after);
    QCOMPARE(b.attributeAt(b.bytePos(needle) + 1), after);
}

void TestWebLexer::attributeColoursReachEditor()
{
    TMainHighlighters hl;
    TEditor e(hl.WebPHP, QStringLiteral("<?php $x = 1; ?>"));
    TWebAttribute *var = hl.WebEngine1->Attri(TWebAttri::PhpVariable);
    const int style = e.lexer->StyleOf(var);
    // The engine paints the "$" apart; the name is the variable.
    QCOMPARE(e.attributeAt(e.bytePos(QStringLiteral("$x")) + 1), var->Name());
    // Scintilla keeps 0x00BBGGRR; #008080 is teal.
    QCOMPARE(e.ed->SendScintilla(SB::SCI_STYLEGETFORE, style), 0x808000l);
    var->Assign(
        TWebAttribute(var->Name(), TWebColor::fromRgb(0x123456), TWebColor::none(), wfsBold));
    QCOMPARE(e.ed->SendScintilla(SB::SCI_STYLEGETFORE, style), 0x563412l);
    // The editor keeps Qt's font weight (as a negative number).
    QCOMPARE(qAbs(e.ed->SendScintilla(SB::SCI_STYLEGETWEIGHT, style)), long(QFont::Bold));
}

// A caret move into another language re-colours the text with the active-language switch on. It
// is told while the editor paints, when a style set would take the graphics the editor paints
// with: the text is styled again and no style is sent. A changed setting sends its own styles.
void TestWebLexer::activeLanguagesSendNoStyles()
{
    TMainHighlighters hl;
    TWebBase *h = hl.WebHtml;
    TEditor e(h, QStringLiteral("<p class=\"a\">x</p>\n<style>p { color: red; }</style>\n"));
    h->SetActiveHighlighterSwitch(true);
    QSignalSpy colours(e.lexer, &QsciLexer::colorChanged);
    QSignalSpy papers(e.lexer, &QsciLexer::paperChanged);
    QSignalSpy fonts(e.lexer, &QsciLexer::fontChanged);
    TWebLineList lines;
    lines.SetText(e.ed->text());
    const TBufferCoord inCss{int(lines.Line(1).indexOf(QLatin1String("olor"))) + 1, 2};
    QCOMPARE(int(UpdateActiveHighlighter(*h, lines, inCss)), int(WebLanguageSet(slCss)));
    e.styleRest();
    QCOMPARE(e.attributeAt(e.bytePos(QStringLiteral("class"))),
             hl.WebEngine1->InactiveAttri()->Name());
    QCOMPARE(colours.count() + papers.count() + fonts.count(), 0);

    TWebAttribute *property = hl.WebEngine1->Attri(TWebAttri::CssProp);
    property->Assign(
        TWebAttribute(property->Name(), TWebColor::fromRgb(0x123456), TWebColor::none(), wfsBold));
    QCOMPARE(colours.count(), 1);
    QCOMPARE(fonts.count(), 1);
    QCOMPARE(colours.first().at(1).toInt(), e.lexer->StyleOf(property));
    QCOMPARE(e.ed->SendScintilla(SB::SCI_STYLEGETFORE, e.lexer->StyleOf(property)), 0x563412l);
}

void TestWebLexer::uriAddresses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("web") << "see http://example.org/a?b=1 now"
                         << QStringList{"http://example.org/a?b=1"};
    QTest::newRow("sentence end") << "at https://x.org/p." << QStringList{"https://x.org/p"};
    QTest::newRow("quoted") << "href=\"ftp://h/f\">" << QStringList{"ftp://h/f"};
    QTest::newRow("www and mail") << "www.a.org or mailto:me@a.org"
                                  << QStringList{"www.a.org", "mailto:me@a.org"};
    QTest::newRow("inside a word") << "xhttp://a.org" << QStringList{};
    QTest::newRow("scheme alone") << "http:// and news:" << QStringList{};
    QTest::newRow("capitals") << "HTTP://A.ORG" << QStringList{"HTTP://A.ORG"};
}

void TestWebLexer::uriAddresses()
{
    QFETCH(QString, line);
    QFETCH(QStringList, found);
    QStringList uris;
    for (const TUriSpan &span : FindUris(line))
        uris << line.mid(span.Start, span.Length);
    QCOMPARE(uris, found);
}

// "No syntax": addresses are styled, Ctrl+click opens one and it takes the visited style.
void TestWebLexer::uriLexerMarksAndOpens()
{
    QsciScintilla ed;
    QStringList opened;
    auto *lexer = new TUriLexer(&ed, [&opened](const QString &uri) { opened << uri; });
    ed.setLexer(lexer);
    // Addresses react to the mouse from the moment the lexer is attached, before any styling.
    for (int style : {TUriLexer::Uri, TUriLexer::VisitedUri})
        QCOMPARE(ed.SendScintilla(SB::SCI_STYLEGETHOTSPOT, style), 1l);
    ed.setText(QString::fromUtf8("caf\xC3\xA9 http://a.org/x end\nplain\n"));
    ed.SendScintilla(SB::SCI_COLOURISE, 0ul, -1l);
    const int at = int(ed.text().toUtf8().indexOf("http"));
    QCOMPARE(int(ed.SendScintilla(SB::SCI_GETSTYLEAT, at)), int(TUriLexer::Uri));
    QCOMPARE(int(ed.SendScintilla(SB::SCI_GETSTYLEAT, at + 13)), int(TUriLexer::Uri));
    QCOMPARE(int(ed.SendScintilla(SB::SCI_GETSTYLEAT, at + 14)), int(TUriLexer::Default));
    QCOMPARE(int(ed.SendScintilla(SB::SCI_GETSTYLEAT, 0)), int(TUriLexer::Default));

    QVERIFY(!lexer->OpenUriAt(1));
    QVERIFY(lexer->OpenUriAt(at + 3));
    QCOMPARE(opened, QStringList{"http://a.org/x"});
    QCOMPARE(int(ed.SendScintilla(SB::SCI_GETSTYLEAT, at)), int(TUriLexer::VisitedUri));
}

// A key typed into a line is styled as the editor takes it in, before any paint: the editor
// lays the line out once, with its final styles. A command of many changes along a line styles
// it early once, and the rest when it is painted.
void TestWebLexer::typedKeyStyledAtOnce()
{
    TMainHighlighters hl;
    const QString row = QStringLiteral("<p class=\"a\">text <?php $v = f(1); ?></p> ");
    TEditor e(hl.WebHtml, "<html>\n" + row.repeated(50) + "<\n</html>\n");
    e.ed->show();
    e.ed->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(e.ed.get()));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    const long lineEnd = e.ed->SendScintilla(SB::SCI_GETLINEENDPOSITION, 1);
    e.ed->SendScintilla(SB::SCI_GOTOPOS, lineEnd);
    QTest::keyClick(focus, 'b');
    QCOMPARE(e.ed->text(1), row.repeated(50) + "<b\n");
    QVERIFY(e.ed->SendScintilla(SB::SCI_GETENDSTYLED) > lineEnd + 1);
    QCOMPARE(e.attributeAt(int(lineEnd)), QStringLiteral("ML: Tag name"));
    // The lines below, whose start changed, when painted.
    e.styleRest();
    TEditor fresh(hl.WebHtml, e.ed->text());
    QCOMPARE(firstDifference(e, fresh), QString());

    // Every "f(1)" of the line replaced in one command: the line is scanned early once.
    e.lexer->ResetLinesStyled();
    for (int i = 0; i < 50; ++i)
        e.replace(QStringLiteral("f(1)"), QStringLiteral("g(22)"));
    QCOMPARE(e.lexer->LinesStyled(), 1);
    e.styleRest();
    QCOMPARE(e.lexer->LinesStyled(), 2);
    TEditor replaced(hl.WebHtml, e.ed->text());
    QCOMPARE(firstDifference(e, replaced), QString());
}

QTEST_MAIN(TestWebLexer)
#include "test_weblexer.moc"

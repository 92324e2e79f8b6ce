// The texts of the insert commands and of the small stylesheet, script and character dialogs,
// built without widgets; the character table is checked against PHP's own entity table.
#include "authoring/uHtmlInsertTexts.h"
#include "authoring/uMarkupDialogTexts.h"
#include "authoring/uScriptStyleInsertTexts.h"
#include "authoring/uSpecialCharacters.h"
#include "shell/document/uNewDocument.h"

#include <QCollator>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Calls the text builders as plain functions and compares the strings they return, so no widget is
// created. In the two table-driven pairs the _data slot already builds the texts while it fills
// the table, and the slot of the same name only compares two columns. Two slots hand built text to
// an outside program, php or xmllint, through its standard input and skip themselves where that
// program is not installed. The slots share no state, so each can run alone and in any order.
class TestInsertCommandTexts : public QObject
{
    Q_OBJECT

private slots:
    void specialCharactersMatchPhp();
    void specialCharactersSorted();
    void styleTexts_data();
    void styleTexts();
    void openWindow_data();
    void openWindow();
    void smarty();
    void doctypes();
    void htmlTexts();
    void xmllint();
};

// The definitions stay out of the meta-object compiler's sight: it cannot read raw strings.
#ifndef Q_MOC_RUN

// Every entity's character is the one PHP decodes it to; names are unique.
void TestInsertCommandTexts::specialCharactersMatchPhp()
{
    const QList<TSpecialCharacter> &rows = SpecialCharacters();
    QCOMPARE(rows.size(), 70);
    const QString php = QStandardPaths::findExecutable("php");
    if (php.isEmpty())
        QSKIP("php is not installed");
    // The entities go out in table order and the decoded lines come back in the same order, so
    // index i means the same row in both lists.
    QStringList entities;
    QSet<QString> names;
    for (const TSpecialCharacter &row : rows) {
        entities << row.Entity();
        names.insert(QLatin1String(row.Name));
    }
    // The set drops repeats, so 70 entries from 70 rows mean that no two rows share a name.
    QCOMPARE(names.size(), 70);
    QProcess process;
    // The script decodes one entity per line and strips only the newline before decoding. PHP
    // returns an entity it does not know unchanged, so a misspelled name fails the comparison
    // below.
    process.start(php, {"-r", "while (($l = fgets(STDIN)) !== false) echo "
                              "html_entity_decode(rtrim($l, \"\\n\"), ENT_QUOTES | "
                              "ENT_HTML401, 'UTF-8'), \"\\n\";"});
    QVERIFY(process.waitForStarted());
    process.write((entities.join('\n') + '\n').toUtf8());
    // fgets returns false only at the end of the input. With the channel left open the script
    // would keep waiting and the 30 seconds below would run out.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    // The output ends in a newline, so a plain split would give 71 parts, the last one empty.
    // SkipEmptyParts leaves 70.
    const QStringList decoded =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(decoded.size(), 70);
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(rows.at(i).Text() == decoded.at(i), qPrintable(rows.at(i).Entity()));
    // The spot checks pin single rows by position. Descriptions are compared letter for letter,
    // spelling included, so a change to the table's wording or order has to be repeated here.
    QCOMPARE(rows.at(0).Entity(), QString("&reg;"));
    QCOMPARE(QString(rows.at(8).Description), QString("Captial A acute accent"));
    QCOMPARE(QString(rows.at(56).Description), QString("Small o grave acent"));
    QCOMPARE(QString(rows.last().Description), QString("EURO"));
}

// The list order follows the characters by the locale's comparison, case-sensitive: the
// signs come before the letters.
void TestInsertCommandTexts::specialCharactersSorted()
{
    const QList<TSpecialCharacter> sorted = SortedSpecialCharacters();
    QCOMPARE(sorted.size(), 70);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // Comparing neighbours is enough, since the order is transitive. Equality is allowed because
    // different characters may collate as equal.
    for (int i = 1; i < sorted.size(); ++i)
        QVERIFY(collator.compare(sorted.at(i - 1).Text(), sorted.at(i).Text()) <= 0);
    // Searches by entity name, with case, so "Agrave" and "agrave" are different rows. The result
    // is the position in the sorted list, or -1 for a name that is not there.
    auto at = [&sorted](const char *name) {
        for (int i = 0; i < sorted.size(); ++i)
            if (QLatin1String(sorted.at(i).Name) == QLatin1String(name))
                return i;
        return -1;
    };
    QVERIFY(at("amp") < at("Agrave"));
    QVERIFY(at("lt") < at("agrave"));
}

void TestInsertCommandTexts::styleTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The ten-type row below passes this list on unchanged, so it pins the list's own order too,
    // from all to tv.
    const QStringList all = CssMediaTypes();
    QTest::newRow("link") << CssImportText("a.css", false)
                          << R"(<link href="a.css" rel="stylesheet" type="text/css" />)";
    // The true flag puts a backslash before each double quote, and an empty address still gives
    // the whole element with an empty href.
    QTest::newRow("link escaped") << CssImportText("", true)
                                  << R"(<link href=\"\" rel=\"stylesheet\" type=\"text/css\" />)";
    QTest::newRow("import two types") << CssImportRuleText("a.css", {"print", "screen"}, false)
                                      << R"(@import url("a.css") print, screen;)";
    QTest::newRow("import ten types")
        << CssImportRuleText("a.css", all, false)
        << R"(@import url("a.css") all, aural, braille, embossed, handheld, print, )"
           R"(projection, screen, tty, tv;)";
    // Without media types the semicolon follows the parenthesis directly, with no blank left over
    // from the missing list.
    QTest::newRow("import no type") << CssImportRuleText("", {}, false) << R"(@import url("");)";
    QTest::newRow("import escaped")
        << CssImportRuleText("b.css", {"tv"}, true) << R"(@import url(\"b.css\") tv;)";
    // The body is one empty line, written with CR LF whatever the platform.
    QTest::newRow("media all") << CssMediaRuleText({"all"}) << "@media all{\r\n\r\n}";
    QTest::newRow("media two") << CssMediaRuleText({"print", "screen"})
                               << "@media print, screen{\r\n\r\n}";
    // The blank after @media belongs to the type list and goes away with it.
    QTest::newRow("media none") << CssMediaRuleText({}) << "@media{\r\n\r\n}";
}

void TestInsertCommandTexts::styleTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestInsertCommandTexts::openWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // An empty option set shows the defaults: the toolbar on, the other features off, and a size
    // of 200 by 200.
    QTest::newRow("untouched") << OpenWindowText({})
                               << R"(window.open("", "","toolbar,height=200,width=200"))";
    // The blank in the window name becomes an underscore, "my win" to "my_win". Height is written
    // before width, and stays at 200 when only the width is set.
    QTest::newRow("name blank, scrollbars")
        << OpenWindowText(
               {.Url = "http://x.org/a.html", .Name = "my win", .Scrollbars = true, .Width = 300})
        << R"(window.open("http://x.org/a.html", "my_win","toolbar,scrollbars,height=200,width=300"))";
    QTest::newRow("status") << OpenWindowText({.Status = true})
                            << R"(window.open("", "","toolbar,status,height=200,width=200"))";
    // Each feature after the toolbar brings its own comma in front. With the toolbar off the list
    // therefore starts with a comma, as in ",copyhistory,height=200".
    QTest::newRow("copy history, no location")
        << OpenWindowText({.Toolbar = false, .CopyHistory = true})
        << R"(window.open("", "",",copyhistory,height=200,width=200"))";
    QTest::newRow("location before copy history")
        << OpenWindowText({.Location = true, .CopyHistory = true})
        << R"(window.open("", "","toolbar,location,copyhistory,height=200,width=200"))";
    QTest::newRow("menubar without toolbar")
        << OpenWindowText({.Toolbar = false, .Menubar = true})
        << R"(window.open("", "",",menubar,height=200,width=200"))";
    // C++ wants designated initializers in the order of declaration, so a new field must be placed
    // here where the structure has it. Toolbar is left to its default, and a width of 0 is written
    // as 0, not replaced by 200.
    QTest::newRow("every feature")
        << OpenWindowText({.Menubar = true,
                           .Status = true,
                           .Directories = true,
                           .Scrollbars = true,
                           .Resizable = true,
                           .Location = true,
                           .CopyHistory = true,
                           .Width = 0,
                           .Height = 1000})
        << R"(window.open("", "","toolbar,menubar,status,directories,scrollbars,resizable,)"
           R"(location,copyhistory,height=1000,width=0"))";
}

void TestInsertCommandTexts::openWindow()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// The Smarty tables: the ninth custom function's odd number, the class methods read from
// their captions, a caption without "()" inserting nothing.
void TestInsertCommandTexts::smarty()
{
    QCOMPARE(SmartyBuiltInTexts().size(), 16);
    const QList<TInsertWrapText> custom = SmartyCustomTexts();
    QCOMPARE(custom.size(), 18);
    // The handler's number is 19 although the row is the ninth, so handler names cannot be worked
    // out from the position in the list.
    QCOMPARE(QString(custom.at(8).Handler), QString("btn_smarty_custom_func_19Click"));
    // The text before the selection ends inside an open quote, so the selection becomes the
    // attribute's value.
    QCOMPARE(custom.at(8).Before, QString(R"({html_options values=")"));
    QCOMPARE(SmartyClassVariables().size(), 36);
    QCOMPARE(SmartyClassMethods().size(), 37);
    TInsertWrapText wrap;
    QVERIFY(SmartyClassMethodText("postfilter()", &wrap));
    QCOMPARE(wrap.Before, QString("postfilter("));
    QCOMPARE(wrap.After, QString(")"));
    // Every "()" is taken out of the caption, not just the last, before one "(" is added: "a()b()"
    // becomes "ab" and then "ab(".
    QVERIFY(SmartyClassMethodText("a()b()", &wrap));
    QCOMPARE(wrap.Before, QString("ab("));
    QVERIFY(!SmartyClassMethodText("$caching", &wrap));
    QCOMPARE(CssSelectorElements().size(), 44);
    // The second argument is the indentation. It ends the Before part, so the wrapped X lands
    // indented on a line of its own between the braces.
    const TInsertWrapText rule = CssRuleText("h1", "  ");
    QCOMPARE(rule.Before + "X" + rule.After, QString("h1 {\r\n  X\r\n}"));
}

// The ten declarations; the six markup versions of new documents are among them, and the
// two without a system identifier end right after the public one.
void TestInsertCommandTexts::doctypes()
{
    const QList<TDoctypeRow> &rows = DoctypeRows();
    QCOMPARE(rows.size(), 10);
    QCOMPARE(DoctypeText(rows.at(8)),
             QString(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">)"));
    QCOMPARE(DoctypeText(rows.at(9)), QString(R"(<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">)"));
    QCOMPARE(DoctypeText(rows.at(3)),
             QString(R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 2.0//EN" )"
                     R"("http://www.w3.org/MarkUp/DTD/xhtml2.dtd">)"));
    // The position in this array is the version number given to HtmlDoctype, so 3 has to be "XHTML
    // 1.0 Strict". The captions must match the table's exactly.
    const char *const versions[] = {"HTML 4.01 Strict",       "HTML 4.01 Transitional",
                                    "HTML 4.01 Frameset",     "XHTML 1.0 Strict",
                                    "XHTML 1.0 Transitional", "XHTML 1.0 Frameset"};
    for (int version = 0; version < 6; ++version) {
        // Stays false when no row has the caption, and also when the row's text differs from the
        // one new documents get.
        bool found = false;
        for (const TDoctypeRow &row : rows)
            if (QLatin1String(row.Caption) == QLatin1String(versions[version]))
                found = DoctypeText(row) == HtmlDoctype(version);
        QVERIFY2(found, versions[version]);
    }
}

void TestInsertCommandTexts::htmlTexts()
{
    // In the numbering of the versions above, 2 is the last HTML entry and 3 the first XHTML one,
    // so these two calls test both sides of the border.
    QCOMPARE(HorizontalLineText(2), QString("<hr>"));
    QCOMPARE(HorizontalLineText(3), QString("<hr />"));
    QCOMPARE(FormatOptionItems().size(), 16);
    QCOMPARE(FormatOptionItems().first(), QString("Normal"));
    QCOMPARE(FormatOptionItems().last(), QString("Definition"));
    // The format list and the menu's list commands wrap alike.
    const QList<TInsertWrapText> lists = HtmlListTexts("\t");
    TInsertWrapText wrap;
    QVERIFY(FormatOptionText("Numbered List", "\t", &wrap));
    QCOMPARE(wrap.Before, lists.at(0).Before);
    QCOMPARE(wrap.After, lists.at(0).After);
    QVERIFY(FormatOptionText("Bulleted List", "\t", &wrap));
    QCOMPARE(wrap.Before + wrap.After, lists.at(1).Before + lists.at(1).After);
    // The indentation given as "\t" stands before the list item; the empty one in the next case
    // leaves the item at the line start.
    QCOMPARE(wrap.Before, QString("<ul>\r\n\t<li>"));
    QVERIFY(FormatOptionText("Definition", "", &wrap));
    QCOMPARE(wrap.Before + wrap.After, QString("<dl>\r\n<dd></dd>\r\n</dl>"));
    // A caption that names no format is refused with false.
    QVERIFY(!FormatOptionText("Formatting", "", &wrap));
}
// The new XHTML document and the stylesheet link are well-formed for xmllint without the
// network.
void TestInsertCommandTexts::xmllint()
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed");
    // A bare ampersand is not well-formed XML, so the title "Ann & Bob" passes only if it was
    // escaped. The link and the line are two sibling elements, and XML allows a single root, hence
    // the wrapper around them.
    const QStringList texts = {
        NewHtmlDocumentText(nhXHtml10Transitional, "Ann & Bob", "Untitled 1", "\r\n", "utf-8"),
        "<root>" + CssImportText("a b.css", false) + HorizontalLineText(3) + "</root>"};
    for (const QString &text : texts) {
        QProcess process;
        // The option --nonet forbids fetching the document type over the network, --noout
        // suppresses the printed tree, and "-" reads standard input. Validation is not asked for,
        // so only well-formedness is tested.
        process.start(xmllint, {"--nonet", "--noout", "-"});
        QVERIFY(process.waitForStarted());
        process.write(text.toUtf8());
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitCode() == 0, qPrintable(process.readAllStandardError() + text));
    }
}

#endif

// The guiless main creates only a core application, which is enough for QProcess and needs no
// display.
QTEST_GUILESS_MAIN(TestInsertCommandTexts)
#include "test_insertcommandtexts.moc"

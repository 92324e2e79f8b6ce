// The completion list providers on lines in memory: when a list opens, what it holds, how the
// prefix filters it, the chain of names before the caret, and what accepting an item writes (one
// undo step each).
#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/insight/uCodeInsightCss.h"
#include "codeintel/insight/uCodeInsightHtml.h"
#include "codeintel/insight/uCodeInsightPhp.h"

#include <QTest>

#include "../InsightTestEditor.h"

namespace {

// Runs the PHP, HTML and CSS list providers directly, with no popup and no parser thread. A test
// writes the editor's text with "|" at the caret, lets Prepare read it, and then checks the rows
// left by Filter or the text left by AcceptItem. The PHP tests add their own items with
// AddCodeItem, while the markup tests use the rows the provider fills itself. These shared options
// set the low fourteen bits and then add two flags by name, so both are on wherever their bits
// lie.
const TCodeCompletionOptions Defaults =
    TCodeCompletionOptions::fromInt(0x3FFF) | ccoPhpShowDescInParamHint | ccoReplaceKeyword;

// Lists the insert texts in row order, so an index into the result is also the row number that
// GetDisplayText and AcceptItem take; markupAccept depends on that.
QStringList shownNames(const TCodeInsight &p)
{
    QStringList names;
    // Counts the rows that passed the filter, not the items added. The cast drops const for
    // GetInsertText, so p must not refer to an object declared const; the callers pass plain
    // locals.
    for (int i = 0; i < p.ShownCount(); ++i)
        names << const_cast<TCodeInsight &>(p).GetInsertText(i);
    return names;
}

} // namespace

// Qt Test runs each private slot, and one with a "_data" companion runs once per row of its table.
// QFETCH finds a column by name and type at run time, so a renamed or retyped column compiles and
// then fails when the test runs.
class TestCodeInsight : public QObject
{
    Q_OBJECT

private slots:
    void phpTriggers_data()
    {
        QTest::addColumn<QString>("text");
        // The trigger is the code of the typed character; the rows also use 0 for the shortcut and
        // 1 for the timer. The characters are cast because each value streamed into a row must
        // have the column's exact type, and a bare char is not an int.
        QTest::addColumn<int>("trigger");
        QTest::addColumn<bool>("opens");
        QTest::newRow("dollar starts a variable") << "<?php echo $|" << int('$') << true;
        QTest::newRow("dollar dollar") << "<?php echo $$|" << int('$') << true;
        QTest::newRow("arrow") << "<?php $a->|" << int('>') << true;
        // The blank before ">" makes it a comparison. The provider therefore has to look at the
        // character before the typed one and not just at the trigger.
        QTest::newRow("greater alone") << "<?php $a >|" << int('>') << false;
        QTest::newRow("double colon") << "<?php Foo::|" << int(':') << true;
        QTest::newRow("blank after new") << "<?php $a = new |" << int(' ') << true;
        // PHP keywords ignore case, so "NEW" has to open the list just as "new" does.
        QTest::newRow("blank after NEW") << "<?php $a = NEW |" << int(' ') << true;
        QTest::newRow("blank after extends") << "<?php class A extends |" << int(' ') << true;
        QTest::newRow("blank after echo") << "<?php echo |" << int(' ') << false;
        QTest::newRow("at in a doc comment") << "<?php /** @|" << int('@') << true;
        // One "@" has already been typed in this comment, so the second, in the middle of the same
        // line, does not open the tag list again.
        QTest::newRow("second at in a doc comment") << "<?php /** @a @|" << int('@') << false;
        QTest::newRow("timer in code") << "<?php st|" << 1 << true;
        QTest::newRow("timer in a string") << "<?php 'st|" << 1 << false;
        QTest::newRow("timer in a comment") << "<?php // st|" << 1 << false;
        // The same text and caret as the row above. An explicit request opens the list in a
        // comment where the timer must stay quiet.
        QTest::newRow("shortcut in a comment") << "<?php // st|" << 0 << true;
        // A typed letter does not open a list by itself; on this same text the timer does.
        QTest::newRow("a letter typed") << "<?php st|" << int('t') << false;
        // Nothing stands before the caret, so the look back must stop at once and not read in
        // front of the line.
        QTest::newRow("column 1 of line 1") << "|<?php" << 0 << true;
    }
    // Checks the decision alone: no item is added, so true means that a list may open here and not
    // that it would have rows.
    void phpTriggers()
    {
        QFETCH(QString, text);
        QFETCH(int, trigger);
        QFETCH(bool, opens);
        TInsightTestEditor editor(text);
        TCodeInsightPhp php;
        php.SetOptions(Defaults);
        QCOMPARE(php.Prepare(&editor, trigger), opens);
    }

    void contextChain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("chain");
        // Rows joined by "->" expect 26 and the row with "::" expects 42. Every row with an empty
        // chain expects -1, so the symbol also tells whether there is a chain at all.
        QTest::addColumn<int>("symbol");
        QTest::addColumn<QString>("prefix");
        // Read backwards from the caret, "co" is the prefix, then come "items" and "obj". The
        // chain is returned in source order and without the "$" of the variable.
        QTest::newRow("two arrows")
            << "<?php $obj->items->co|" << QStringList{"obj", "items"} << 26 << "co";
        QTest::newRow("after the arrow") << "<?php $obj->|" << QStringList{"obj"} << 26 << "";
        QTest::newRow("static") << "<?php Foo::ba|" << QStringList{"Foo"} << 42 << "ba";
        // Blanks and line breaks before an arrow do not end the chain, so the scan has to go on to
        // earlier lines.
        QTest::newRow("over lines")
            << "<?php $obj\n  ->items\n  ->|" << QStringList{"obj", "items"} << 26 << "";
        QTest::newRow("variable prefix") << "<?php $na|" << QStringList{} << -1 << "$na";
        // The prefix takes one "$" of the two. Filter reads that sign as a request for variables,
        // and phpAccept has a row where the other "$" stays in the text.
        QTest::newRow("variable variable") << "<?php $$na|" << QStringList{} << -1 << "$na";
        QTest::newRow("dollar alone") << "<?php $|" << QStringList{} << -1 << "$";
        QTest::newRow("name") << "<?php str|" << QStringList{} << -1 << "str";
        // A call's result has no name that could be looked up. The whole chain is dropped, and the
        // symbol becomes -1 although an arrow stands right before the caret.
        QTest::newRow("after a call") << "<?php foo()->|" << QStringList{} << -1 << "";
        // A chain holds one kind of separator. Mixing "::" and "->" gives no chain instead of the
        // half nearest to the caret.
        QTest::newRow("mixed separators") << "<?php Foo::$a->|" << QStringList{} << -1 << "";
        QTest::newRow("in a doc comment") << "<?php /** @au|" << QStringList{} << -1 << "au";
        QTest::newRow("word in a string") << "<?php '$ab|" << QStringList{} << -1 << "$ab";
        QTest::newRow("first column") << "|<?php" << QStringList{} << -1 << "";
        // Outside the heredoc this text would give the chain "obj" with symbol 26; inside it just
        // the word at the caret is returned.
        QTest::newRow("in a heredoc") << "<?php $a = <<<EOT\n$obj->x|\nEOT;\n"
                                      << QStringList{} << -1 << "x";
    }
    void contextChain()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, chain);
        QFETCH(int, symbol);
        QFETCH(QString, prefix);
        TInsightTestEditor editor(text);
        TCodeInsightPhp php;
        php.Prepare(&editor, 0);
        QStringList gotChain;
        // Starts at a value that no row expects, so a GetContextChain that leaves its output
        // untouched fails the comparison.
        int gotSymbol = 0;
        QString gotPrefix;
        php.GetContextChain(gotChain, gotSymbol, gotPrefix);
        QCOMPARE(gotChain, chain);
        QCOMPARE(gotSymbol, symbol);
        QCOMPARE(gotPrefix, prefix);
    }

    // Guards the backward scan against input whose length could exhaust the stack or take far too
    // long.
    void longChainsAndLinesEnd()
    {
        // A chain of 1,000 arrows, a 1 MB line: the scan ends, with the names of the chain.
        QString chain = QStringLiteral("<?php $a");
        for (int i = 0; i < 1000; ++i)
            chain += QStringLiteral("->b");
        TInsightTestEditor editor(chain + QStringLiteral("->|"));
        TCodeInsightPhp php;
        php.Prepare(&editor, 0);
        QStringList names;
        int symbol = 0;
        QString prefix;
        php.GetContextChain(names, symbol, prefix);
        // "$a" and the 1,000 names "b" make 1,001; the final arrow adds none, because what follows
        // it would be the prefix.
        QCOMPARE(names.size(), 1001);

        TInsightTestEditor wide(QStringLiteral("<?php $x = '") + QString(1 << 20, u'a') +
                                QStringLiteral("'; $y|"));
        // The same provider is prepared a second time with another editor, so nothing kept from
        // the first text may reach the new prefix.
        php.Prepare(&wide, 0);
        php.GetContextChain(names, symbol, prefix);
        QCOMPARE(prefix, QStringLiteral("$y"));
    }

    // Keeps one set of five items and changes the prefix, the options and the mode, to show which
    // of these decides the rows and which the selection.
    void phpFilter()
    {
        TCodeItemManager m;
        TCodeContainer c(&m);
        TCodeItem *name = c.AddVariable("name");
        // Made by the manager and put in no container, so the test frees it itself. It shares its
        // name with the function below, so a result with one "nap" shows that the kind was
        // filtered as well as the name.
        TCodeItem *nap = m.NewItem("nap", cikParameter);
        TCodeItem *napFunc = c.AddFunction("nap");
        TCodeItem *nameFunc = c.AddFunction("Name_of");
        TCodeItem *na = c.AddFunction("na");
        TInsightTestEditor editor("<?php |");
        TCodeInsightPhp php;
        php.SetOptions(Defaults);
        php.Prepare(&editor, 0);
        // This order matters: until SortItems is called, the expected lists keep the order in
        // which the items were added.
        for (TCodeItem *item : {nameFunc, name, nap, napFunc, na})
            php.AddCodeItem(item);
        php.Filter("$na"); // variables and parameters only, without the "$"
        QCOMPARE(shownNames(php), (QStringList{"name", "nap"}));
        // Both "name" and "nap" begin with "na", but neither equals it, so no row is selected.
        QCOMPARE(php.SelectedIndex(), -1);
        php.Filter("NA"); // no variables; the exact match is selected over earlier ones
        QCOMPARE(shownNames(php), (QStringList{"Name_of", "nap", "na"}));
        // Case is ignored, so "NA" equals "na" in row 2, and that row wins over "Name_of" and
        // "nap", which match just at their start.
        QCOMPARE(php.SelectedIndex(), 2);
        php.Filter("nam");
        QCOMPARE(php.SelectedIndex(), -1); // no exact match selects nothing...
        php.SetOptions(Defaults | ccoSelectFirstIfNoMatch);
        // Filters again with the same prefix after the option has changed, so the option is the
        // one difference between this selection and the last.
        php.Filter("nam");
        QCOMPARE(php.SelectedIndex(), 0); // ...unless asked to
        php.Filter("");
        // An empty prefix drops the test of the kind too: the variable and the parameter are back
        // beside the three functions.
        QCOMPARE(php.ShownCount(), 5);
        php.SetCompletionMode(ccmPhpMembers); // properties by their names after "->"
        php.Filter("nam");
        QCOMPARE(shownNames(php), (QStringList{"Name_of", "name"}));
        php.SortItems();
        // Sorting ignores case, so "name" comes before "Name_of". The test filters again after
        // SortItems before it reads the rows by index.
        php.Filter("");
        QCOMPARE(shownNames(php), (QStringList{"na", "name", "Name_of", "nap", "nap"}));
        // Freed last, once the rows that name this item have been read.
        m.FreeItem(nap);
    }

    // Builds by hand the items a parser would deliver, then checks that modifiers, owners and
    // parameters all reach the text of a row.
    void phpDisplayTexts()
    {
        TCodeItemManager m;
        TCodeFileContainer file(&m);
        TCodeItem *cls = file.AddClass("Shop");
        // The cast is unchecked and holds because the members of an item made by AddClass are a
        // class container.
        auto *members = static_cast<TCodeClassContainer *>(cls->Members());
        members->ParentName = QStringLiteral("Base");
        members->ClassModifier = 1;
        members->AddName(QStringLiteral("Countable"));
        TCodeItem *method = members->AddFunction("make");
        method->Flags = cifPublic | cifStatic;
        // The owner is set by hand; the description "Method of Shop class." below takes the class
        // name from it.
        method->SetFunctionOwner(members);
        method->SetReturnsByRef(true);
        TCodeItem *a = m.NewItem("a", cikParameter);
        TCodeItem *b = m.NewParameter("b", "1");
        b->SetOptional(true);
        b->SetByRef(true);
        // Parameters form a linked list: the method points to the first one and each points on
        // through Next. The order of the links is the order in the signature.
        method->SetFirstParam(a);
        a->Next = b;
        TCodeItem *prop = members->AddVariable("count");
        prop->Flags = cifProtected | cifVar;
        prop->SetMemberOwner(members);
        TCodeItem *global = file.AddVariable("g");
        TCodeItem *tag = m.NewItem("author", cikDocTag);

        TInsightTestEditor editor("<?php |");
        TCodeInsightPhp php;
        php.SetOptions(Defaults);
        php.Prepare(&editor, 0);
        for (TCodeItem *item : {cls, method, prop, global, tag})
            php.AddCodeItem(item);
        // The empty filter shows all five items in the order they were added, so rows 0 to 4 are
        // the class, the method, the property, the global and the tag.
        php.Filter("");
        // Character 27 divides a row's text into parts. The class members have it twice in a row,
        // the other rows once.
        const QString esc(QChar(27));
        QCOMPARE(php.GetDisplayText(0),
                 "abstract class " + esc + "Shop extends Base implements Countable");
        // Traces each setting: the flags give "public static", returning by reference gives the
        // "&" before the name, and the second parameter shows brackets for optional, "&" for by
        // reference and " = 1" for its default.
        QCOMPARE(php.GetDisplayText(1),
                 "public static function " + esc + esc + "&make($a, [&$b = 1])");
        QCOMPARE(php.GetDisplayText(2), "protected var" + esc + esc + "$count");
        QCOMPARE(php.GetDisplayText(3), "var " + esc + "$g");
        QCOMPARE(php.GetDisplayText(4), "phpDocumentor " + esc + "@author ");
        QCOMPARE(php.GetDescription(1), QStringLiteral("Method of Shop class.\r\n"));
        QCOMPARE(int(php.GetImage(1)), int(cciPhpFunction));
        QCOMPARE(int(php.GetImage(4)), int(cciPhpDoc));
        m.FreeItem(tag);
    }

    void phpAccept_data()
    {
        QTest::addColumn<QString>("text");
        // Tells whether the rest of the word to the right of the caret is overwritten or kept.
        QTest::addColumn<bool>("replaceKeyword");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed"); // the character that accepts, or empty
        QTest::addColumn<QString>("expected");
        const int f = cikFunction, v = cikVariable, d = cikDocTag;
        QTest::newRow("function before )") << "<?php foo(st|)" << true << f << "strlen"
                                           << ""
                                           << "<?php foo(strlen(|))";
        // A "(" already follows, so the name is written alone; adding parentheses would give
        // "strlen()($s)".
        QTest::newRow("function before (") << "<?php st|($s)" << true << f << "strlen"
                                           << ""
                                           << "<?php strlen|($s)";
        // The kept letter becomes the start of the argument, so "(" is written without a ")" that
        // would cut it off.
        QTest::newRow("function before a letter") << "<?php st|x" << false << f << "strlen"
                                                  << ""
                                                  << "<?php strlen(|x";
        QTest::newRow("function at the end") << "<?php st|" << true << f << "strlen"
                                             << ""
                                             << "<?php strlen(|)";
        // The typed "(" is left to the key press, which this test does not pass on to the editor,
        // so the expected text stops after the name.
        QTest::newRow("typed parenthesis") << "<?php st|" << true << f << "strlen"
                                           << "("
                                           << "<?php strlen|";
        QTest::newRow("keep the word") << "<?php str|len;" << false << f << "strlen"
                                       << ""
                                       << "<?php strlen(|len;";
        // The letters "len" right of the caret are removed first. What follows is then ";" and no
        // longer a letter, so the closing parenthesis is written too, unlike in the row above.
        QTest::newRow("replace the word") << "<?php str|len;" << true << f << "strlen"
                                          << ""
                                          << "<?php strlen(|);";
        QTest::newRow("variable") << "<?php $na| = 1;" << true << v << "name"
                                  << ""
                                  << "<?php $name| = 1;";
        QTest::newRow("variable variable") << "<?php $$na|" << true << v << "name"
                                           << ""
                                           << "<?php $$name|";
        // The option is off, yet "me2" is replaced: for a variable the whole word gives way.
        QTest::newRow("variable in a word") << "<?php $na|me2 = 1;" << false << v << "name"
                                            << ""
                                            << "<?php $name| = 1;";
        QTest::newRow("doc tag after @") << "<?php /** @au|" << true << d << "author"
                                         << ""
                                         << "<?php /** @author|";
        // Without an "@" before the word the acceptance adds the sign and a blank after the tag;
        // in the row above, where the "@" is there, it adds neither.
        QTest::newRow("doc tag after a blank") << "<?php /** au|" << true << d << "author"
                                               << ""
                                               << "<?php /** @author |";
    }
    void phpAccept()
    {
        QFETCH(QString, text);
        QFETCH(bool, replaceKeyword);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TCodeItemManager m;
        TCodeItem *item = m.NewItem(name, quint8(kind));
        TInsightTestEditor editor(text);
        TCodeInsightPhp php;
        TCodeCompletionOptions options = Defaults;
        // Works on a copy of the shared options, so a row changes this one flag and no other.
        options.setFlag(ccoReplaceKeyword, replaceKeyword);
        php.SetOptions(options);
        php.Prepare(&editor, 0);
        QStringList chain;
        int symbol = 0;
        QString prefix;
        php.GetContextChain(chain, symbol, prefix);
        php.AddCodeItem(item);
        // Filters with the prefix read from the text, as the manager's caller would see it, so the
        // row accepted fits the word that is replaced.
        php.Filter(prefix);
        QCOMPARE(php.ShownCount(), 1);
        if (!typed.isEmpty()) {
            // CharAction takes the character by reference and may change it, so it needs a
            // variable of its own.
            QChar c = typed.at(0);
            // Has to come before AcceptItem, which writes a different text after a typed "(" than
            // after an acceptance without a character.
            QCOMPARE(int(php.CharAction(c)), int(ccaAccept));
        }
        php.AcceptItem(0);
        QCOMPARE(editor.TextWithCaret(), expected);
        QCOMPARE(editor.UndoSteps, 1);
        m.FreeItem(item);
    }

    // The text ends inside an open call. The acceptance writes two parentheses, the first for
    // strlen and the second for foo, and leaves the caret in the inner pair.
    void closingBraceAtTheEnd()
    {
        TCodeItemManager m;
        TCodeItem *item = m.NewItem("strlen", cikFunction);
        TInsightTestEditor editor("<?php foo(st|");
        TCodeInsightPhp php;
        php.SetOptions((Defaults & ~ccoReplaceKeyword) | ccoPhpAddClosingBraceAtEnd);
        php.Prepare(&editor, 0);
        php.AddCodeItem(item);
        php.Filter("st");
        php.AcceptItem(0);
        QCOMPARE(editor.TextWithCaret(), QStringLiteral("<?php foo(strlen(|))"));
        QCOMPARE(editor.UndoSteps, 1);
        m.FreeItem(item);
    }

    void markupLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("trigger");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("contains");
        // An empty string means that there is nothing to check for absence, as the test slot skips
        // it.
        QTest::addColumn<QString>("lacks");
        const int h = TInsightTestEditor::Html, c = TInsightTestEditor::Css;
        QTest::newRow("< in text")
            << "<p>a <|" << h << int('<') << true << int(ccmHtmlOpenTag) << "div"
            << "";
        // Closing tags come from the text: "p" is open before the caret and is offered, while "br"
        // is not.
        QTest::newRow("</ in text")
            << "<p>a </|" << h << int('/') << true << int(ccmHtmlCloseTag) << "p"
            << "br";
        QTest::newRow("tag name") << "<di|" << h << 0 << true << int(ccmHtmlOpenTag) << "div"
                                  << "p";
        QTest::newRow("entity") << "a &am|" << h << 0 << true << int(ccmHtmlSpecialEntity) << "amp"
                                << "lt";
        QTest::newRow("typed &") << "a &|" << h << int('&') << true << int(ccmHtmlSpecialEntity)
                                 << "lt"
                                 << "";
        // The ";" ends the entity, so the caret is in plain text again and gets the templates
        // instead of the entities.
        QTest::newRow("complete entity")
            << "a &amp;|" << h << 0 << true << int(ccmHtmlTemplate) << "<!--  -->"
            << "";
        QTest::newRow("attributes") << "<a hr|" << h << 0 << true << int(ccmHtmlAttribute) << "href"
                                    << "title";
        QTest::newRow("between attributes")
            << "<a href=\"x\" |" << h << 0 << true << int(ccmHtmlAttribute) << "title"
            << "";
        // For a list that does not open, the mode and names are fillers; the test returns before
        // it reads them.
        QTest::newRow("quoted value") << "<a href=\"x|\"" << h << 0 << false << 0 << ""
                                      << "";
        QTest::newRow("markup comment") << "<!-- a|" << h << 0 << false << 0 << ""
                                        << "";
        QTest::newRow("templates")
            << "text|" << h << 0 << true << int(ccmHtmlTemplate) << "<!--  -->"
            << "";
        QTest::newRow("letter in text") << "text|" << h << int('t') << false << 0 << ""
                                        << "";
        QTest::newRow("property") << "p { col|" << c << 0 << true << int(ccmCssProperty) << "color"
                                  << "width";
        // The values depend on the property before the colon: "red" fits color, "bold" does not.
        QTest::newRow("values of color")
            << "p { color: |" << c << 0 << true << int(ccmCssPropertyValue) << "red"
            << "bold";
        QTest::newRow("selector") << "di|" << c << 0 << true << int(ccmCssTag) << "div"
                                  << "";
        QTest::newRow("css comment") << "p { /* col|" << c << 0 << false << 0 << ""
                                     << "";
        QTest::newRow("css string") << "p { content: 'a|'" << c << 0 << false << 0 << ""
                                    << "";
        QTest::newRow("typed letter in css") << "p { col|" << c << int('l') << false << 0 << ""
                                             << "";
    }
    void markupLists()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, trigger);
        QFETCH(bool, opens);
        QFETCH(int, mode);
        QFETCH(QString, contains);
        QFETCH(QString, lacks);
        TInsightTestEditor editor(text, TInsightTestEditor::Kind(kind));
        TCodeInsightHtml html;
        TCodeInsightCss css;
        // The two providers are separate subclasses, so both arms are cast to the base class;
        // without that the conditional has no common type and does not compile.
        TCodeInsight &p = kind == TInsightTestEditor::Css ? static_cast<TCodeInsight &>(css)
                                                          : static_cast<TCodeInsight &>(html);
        p.SetOptions(Defaults);
        QCOMPARE(p.Prepare(&editor, trigger), opens);
        if (!opens)
            return;
        QCOMPARE(int(p.CompletionMode()), mode);
        // No item was added here: Prepare has filled the rows and filtered them by the word at the
        // caret, which is why "<di" lists "div" but not "p".
        const QStringList names = shownNames(p);
        QVERIFY2(names.contains(contains), qPrintable(names.join(' ')));
        if (!lacks.isEmpty())
            QVERIFY2(!names.contains(lacks), qPrintable(lacks));
    }

    void markupAccept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The text of the row in the list, which need not equal what is written: the attribute
        // shows blanks around "=", but is written without them. An empty string skips the check.
        QTest::addColumn<QString>("display");
        const int h = TInsightTestEditor::Html, c = TInsightTestEditor::Css;
        // The document type decides how an empty element ends: "<br>" in HTML 4.01 and "<br />" in
        // XHTML.
        const int xhtml = shvXHtml10Transitional, html4 = shvHtml401Transitional;
        QTest::newRow("div") << "<di|" << h << xhtml << "div"
                             << "<div>|</div>"
                             << "<div></div>";
        // With a ">" already there, just the name is completed: no second ">" and no closing tag.
        QTest::newRow("div before >") << "<di|>" << h << xhtml << "div"
                                      << "<div|>"
                                      << "";
        QTest::newRow("br in HTML 4.01") << "<b|" << h << html4 << "br"
                                         << "<br>|"
                                         << "<br>";
        QTest::newRow("br in XHTML") << "<b|" << h << xhtml << "br"
                                     << "<br />|"
                                     << "<br />";
        QTest::newRow("closing tag") << "<p>a</|" << h << xhtml << "p"
                                     << "<p>a</p>|"
                                     << "</p>";
        QTest::newRow("entity") << "a &am|" << h << xhtml << "amp"
                                << "a &amp;|"
                                << "&amp;";
        QTest::newRow("entity before ;") << "a &am|;" << h << xhtml << "amp"
                                         << "a &amp|;"
                                         << "";
        QTest::newRow("attribute") << "<a hr|" << h << xhtml << "href"
                                   << "<a href=\"|\""
                                   << "href = \"\"";
        // The template has five lines and the caret lands on the third, the middle of the three
        // empty ones. The list shows it in one line, without the breaks.
        QTest::newRow("template") << "x |" << h << xhtml << "<?php\n\n\n\n?>"
                                  << "x <?php\n\n|\n\n?>"
                                  << "<?php?>";
        QTest::newRow("comment template") << "x |" << h << xhtml << "<!--  -->"
                                          << "x <!-- | -->"
                                          << "";
        QTest::newRow("css property") << "p { col|" << c << xhtml << "color"
                                      << "p { color: |;"
                                      << "color:";
        // The colon and the blank after it are already there, so the caret steps over them to the
        // value and nothing is written twice.
        QTest::newRow("css property before :") << "p { col|: red; }" << c << xhtml << "color"
                                               << "p { color: |red; }"
                                               << "";
    }
    void markupAccept()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, version);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(QString, display);
        TInsightTestEditor editor(text, TInsightTestEditor::Kind(kind), TWebHtmlVersion(version));
        TCodeInsightHtml html;
        TCodeInsightCss css;
        TCodeInsight &p = kind == TInsightTestEditor::Css ? static_cast<TCodeInsight &>(css)
                                                          : static_cast<TCodeInsight &>(html);
        p.SetOptions(Defaults);
        p.Prepare(&editor, 0);
        // Looks the row up by its insert text, as its position depends on the provider's own
        // tables. The check below stops the test before a -1 could reach AcceptItem.
        const int row = int(shownNames(p).indexOf(name));
        QVERIFY2(row >= 0, qPrintable(shownNames(p).join(' ')));
        if (!display.isEmpty())
            QCOMPARE(p.GetDisplayText(row), display);
        p.AcceptItem(row);
        QCOMPARE(editor.TextWithCaret(), expected);
        QCOMPARE(editor.UndoSteps, 1);
    }

    // Tries single characters against several kinds of list. The variable is set anew before each
    // CharAction, because a call may have cleared it to 0.
    void markupCharacters()
    {
        TInsightTestEditor editor("<a |", TInsightTestEditor::Html);
        TCodeInsightHtml html;
        html.SetOptions(Defaults);
        QVERIFY(html.Prepare(&editor, 0));
        QChar c = u'-'; // accept-charset: "-" extends an attribute's name
        QCOMPARE(int(html.CharAction(c)), int(ccaExtend));
        // Fills the tags in place of the attributes Prepare had found, so another kind of list can
        // be tried on the same editor.
        html.FillTags(false);
        html.Filter("");
        c = u'/';
        // With nothing typed yet, "/" begins a closing tag, so the list of opening tags gives way.
        QCOMPARE(int(html.CharAction(c)), int(ccaClose));
        html.Filter("di");
        c = u'>';
        QCOMPARE(int(html.CharAction(c)), int(ccaAccept));
        QCOMPARE(c, QChar(0)); // the acceptance writes the tag's end
        html.FillTemplates();
        c = u'a';
        // A letter extends no template, so it closes this list.
        QCOMPARE(int(html.CharAction(c)), int(ccaClose));
        QVERIFY(html.GetDescription(0).isEmpty());
        html.FillTags(false);
        html.Filter("br");
        QCOMPARE(html.GetDescription(0).left(12), QStringLiteral("Attributes: "));

        TInsightTestEditor sheet("p { col|", TInsightTestEditor::Css);
        TCodeInsightCss css;
        css.SetOptions(Defaults);
        css.Prepare(&sheet, 0);
        c = u':';
        QCOMPARE(int(css.CharAction(c)), int(ccaAccept));
        // The colon is swallowed because accepting a property writes its own; letting it through
        // would give two.
        QCOMPARE(c, QChar(0));
        c = u'-';
        QCOMPARE(int(css.CharAction(c)), int(ccaExtend));
    }

    void capacityGrows()
    {
        // More items than the room reserved: the arrays grow, nothing is written past them.
        TCodeItemManager m;
        TCodeItem *item = m.NewItem("x", cikFunction);
        TCodeInsightPhp php;
        // Sets the room far below what follows. The same item is then added 1,000 times, and
        // duplicates are kept, as each one counts as a row.
        php.SetCapacity(2);
        for (int i = 0; i < 1000; ++i)
            php.AddCodeItem(item);
        php.Filter("");
        QCOMPARE(php.ShownCount(), 1000);
        php.SetCapacity(10);
        // A capacity below the count cuts the list: of the 1,000 items 10 stay.
        QCOMPARE(php.ItemCount(), 10);
        m.FreeItem(item);
    }

    void noWebHighlighterThrows()
    {
        TCodeInsightPhp php;
        // A missing editor is reported by an exception and not by false, which would read as "no
        // list opens here".
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, php.Prepare(nullptr, 0));
    }
};

// Starts a core application without a GUI, so the tests need no display. The moc file is included
// below because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestCodeInsight)
#include "test_codeinsight.moc"

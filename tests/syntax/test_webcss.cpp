/*
 * Checks the CSS side of the syntax highlighter from the bottom up: the word tables and their
 * lookups, the tokens of short snippets, whole fixture files, malformed input, CSS interrupted by
 * PHP, and the command-line front end. The scanning tests bind a highlighter to a TWebEngine, feed
 * it text and compare a printed form of the tokens or their positions. Lines are linked by a
 * 32-bit range word: the word left at the end of one line is the state the next line starts from.
 * Tests that scan build their own engine and highlighter, so no scanner state passes from one test
 * to another.
 */
#include "WebTokenDump.h"

#include "syntax/WebAttribute.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebOptions.h"
#include "syntax/tables/WebCssData.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

// Qt Test runs the private slots in declaration order. A slot named with the suffix _data is not a
// test itself: it fills the table of rows for the slot of the same name, which then runs once per
// row and reads its columns with QFETCH.
class TestWebCss : public QObject
{
    Q_OBJECT

private slots:
    void familyShapes();
    void propertyLookup_data();
    void propertyLookup();
    void valueByVersion_data();
    void valueByVersion();
    void specialWords_data();
    void specialWords();
    void functionValues();
    void scanner_data();
    void scanner();
    void fixtures_data();
    void fixtures();
    void badInput();
    void embeddedPhp_data();
    void embeddedPhp();
    void webtokens_data();
    void webtokens();
    void rulesetWhitespace();
    void rangeQueries();
};

// These three helpers measure a NUL-terminated word and pass it to the matching lookup, which
// takes a length. A result of -1 means the word is not in that table; otherwise the result is an
// index into the table's name array.
static int prop(const char *w)
{
    return CssPropFind(w, int(qstrlen(w)));
}
static int val(const char *w)
{
    return CssValFind(w, int(qstrlen(w)));
}
static int special(const char *w)
{
    return CssSpecialFind(w, int(qstrlen(w)));
}

// The slot counts follow from the names alone (largest hash + 1), so a misspelt or missing name
// in the lists shows up here.
void TestWebCss::familyShapes()
{
    // Slots is the largest hash plus one, so 335 means the largest hash in this family is 334.
    // With 90 slots in use the table has gaps, and changing a name list can move either number.
    QCOMPARE(CssFamilyShape(0).Slots, 335);
    QCOMPARE(CssFamilyShape(0).UsedSlots, 90);
    QCOMPARE(CssFamilyShape(1).Slots, 273);
    QCOMPARE(CssFamilyShape(1).UsedSlots, 112);
    QCOMPARE(CssFamilyShape(2).Slots, 191);
    QCOMPARE(CssFamilyShape(2).UsedSlots, 38);
    // The round trip from index to name and back also rules out duplicates: two equal names at
    // different indexes would both look up to one id, and the other index would fail.
    for (int id = 0; id < CssPropCount; ++id)
        QCOMPARE(prop(CssPropNames[id]), id);
    for (int id = 0; id < CssValCount; ++id)
        QCOMPARE(val(CssValNames[id]), id);
    for (int id = 0; id < CssSpecialCount; ++id)
        QCOMPARE(special(CssSpecialNames[id]), id);
}

void TestWebCss::propertyLookup_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("expected"); // property name, or empty
    QTest::addColumn<bool>("css1");
    QTest::newRow("upper") << QByteArray("COLOR") << QByteArray("color") << true;
    QTest::newRow("mixed") << QByteArray("Color") << QByteArray("color") << true;
    // The C++ literal holds a single backslash, so the word is c\olor. Property lookup skips the
    // escape and ignores case, unlike the special-word lookup tested further down.
    QTest::newRow("escaped") << QByteArray("c\\olor") << QByteArray("color") << true;
    QTest::newRow("escaped hyphen") << QByteArray("font\\-size") << QByteArray("font-size") << true;
    QTest::newRow("british") << QByteArray("colour") << QByteArray() << false;
    // A proper prefix of a real name must miss, so the lookup has to compare the length as well as
    // the letters.
    QTest::newRow("prefix") << QByteArray("colo") << QByteArray() << false;
    QTest::newRow("css2 only") << QByteArray("azimuth") << QByteArray("azimuth") << false;
    QTest::newRow("last") << QByteArray("z-index") << QByteArray("z-index") << false;
    // Far longer than the name it is built from; the lookup must answer -1 for such a word and not
    // an index.
    QTest::newRow("beyond table") << QByteArray("speak-punctuation-speak-punctuation")
                                  << QByteArray() << false;
    QTest::newRow("empty") << QByteArray("") << QByteArray() << false;
}

void TestWebCss::propertyLookup()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, expected);
    QFETCH(bool, css1);
    const int id = CssPropFind(word.constData(), int(word.size()));
    // An empty expected name marks a row whose word must not be found. The version columns have no
    // meaning without an id, so the test stops here.
    if (expected.isEmpty()) {
        QCOMPARE(id, -1);
        return;
    }
    // A miss would be -1, which must not reach the array access below.
    QVERIFY(id >= 0);
    QCOMPARE(QByteArray(CssPropNames[id]), expected);
    // Version index 0 stands for CSS1 and 1 for CSS 2.1. The rows give a column for CSS1 alone,
    // because a property that is found must belong to CSS 2.1 in either case.
    QCOMPARE(CssPropInVersion(id, 0), css1);
    QVERIFY(CssPropInVersion(id, 1));
}

void TestWebCss::valueByVersion_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<bool>("css1");
    QTest::addColumn<bool>("css21");
    // Builds the row name from its data, as in "red under width", so a failing pair can be read
    // straight from the test output.
    auto row = [](const char *v, const char *p, bool c1, bool c21) {
        QTest::addRow("%s under %s", v, p) << QByteArray(v) << QByteArray(p) << c1 << c21;
    };
    row("inherit", "color", false, true);
    row("inherit", "z-index", false, true);
    row("orange", "color", false, true);
    row("red", "color", true, true);
    // A known value under a property that does not take it is refused in both versions, so the
    // answer depends on the pair and not on the word alone.
    row("red", "width", false, false);
    // The version a value belongs to can differ by property: transparent is new in CSS 2.1 for
    // border-color, while under background-color in the next row it is already valid in CSS1.
    row("transparent", "border-color", false, true);
    row("transparent", "background-color", true, true);
    row("transparent", "border", false, true);
    row("hidden", "border-top", false, true);
    row("solid", "border-top", true, true);
    row("hidden", "border-style", false, true);
    // Values can also go away with the later version: lower-alpha is accepted in CSS1 and refused
    // in CSS 2.1, so the versions are not a simple superset of each other.
    row("lower-alpha", "list-style", true, false);
    row("upper-alpha", "list-style-type", true, false);
    row("lower-roman", "list-style-type", true, true);
    row("lower-greek", "list-style-type", false, true);
    row("behind", "azimuth", false, true);
    row("run-in", "display", false, true);
    row("block", "display", true, true);
    row("caption", "font", false, true);
    row("bold", "font", true, true);
    row("pre-wrap", "white-space", false, true);
    row("nowrap", "white-space", true, true);
    row("auto", "z-index", false, true);
    row("url", "background-image", true, true);
    row("counters", "content", false, true);
    row("invert", "outline-color", false, true);
    row("thin", "border-width", true, true);
}

void TestWebCss::valueByVersion()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, property);
    QFETCH(bool, css1);
    QFETCH(bool, css21);
    const int v = val(value.constData());
    const int p = prop(property.constData());
    // Both words must exist before they are paired. Otherwise a misspelt row would pass -1 on as
    // an index, and a refusal would say nothing about the tables.
    QVERIFY(v >= 0 && p >= 0);
    QCOMPARE(CssValAllowed(v, p, 0), css1);
    QCOMPARE(CssValAllowed(v, p, 1), css21);
}

void TestWebCss::specialWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<uint>("mask");
    QTest::newRow("px") << QByteArray("PX") << uint(CssSpecialLength);
    QTest::newRow("em") << QByteArray("em") << uint(CssSpecialLength);
    QTest::newRow("ms") << QByteArray("ms") << uint(CssNumTime);
    QTest::newRow("khz") << QByteArray("kHz") << uint(CssNumFrequency);
    QTest::newRow("grad") << QByteArray("grad") << uint(CssNumAngle);
    QTest::newRow("hover") << QByteArray("hover") << uint(CssSpecialPseudo21);
    // A word can carry several bits. The test compares the whole mask, so a missing bit and an
    // extra one both fail.
    QTest::newRow("link") << QByteArray("link") << uint(CssSpecialPseudo1 | CssSpecialPseudo21);
    QTest::newRow("left") << QByteArray("left") << uint(CssSpecialPagePseudo);
    QTest::newRow("screen") << QByteArray("screen") << uint(CssSpecialMedia);
    QTest::newRow("page") << QByteArray("page") << uint(CssSpecialAtRule);
    QTest::newRow("auto") << QByteArray("auto") << uint(CssSpecialAutoUrl);
    // Found in the table but with no category bit, so a mask of 0 is not the same as an unknown
    // word. That is why the test checks the id before the mask.
    QTest::newRow("important") << QByteArray("important") << 0u;
}

void TestWebCss::specialWords()
{
    QFETCH(QByteArray, word);
    QFETCH(uint, mask);
    const int id = special(word.constData());
    QVERIFY(id >= 0);
    QCOMPARE(uint(CssSpecialMask(id)), mask);
    // Special words compare the raw text: an escape does not match.
    QCOMPARE(special("p\\x"), -1);
}

void TestWebCss::functionValues()
{
    // Walks the whole value table, so a word wrongly marked as a function is caught as well as one
    // that lost its mark. The answer must be the same for both versions.
    for (int id = 0; id < CssValCount; ++id) {
        const QByteArray name(CssValNames[id]);
        const bool function =
            name == "attr" || name == "counter" || name == "rect" || name == "rgb" || name == "url";
        QCOMPARE(CssValIsFunction(id, 0), function);
        QCOMPARE(CssValIsFunction(id, 1), function);
    }
}

// ---- the scanner
// ---------------------------------------------------------------------------------

namespace {

// A highlighter for a row: "css1"/"css21" stand-alone, "html" (HTML 4.01 Transitional) or
// "xhtml" (XHTML 1.0 Transitional) with CSS embedded.
std::unique_ptr<TWebBase> makeHost(TWebEngine &engine, const QString &host)
{
    std::unique_ptr<TWebBase> h;
    if (host.startsWith(QLatin1String("css"))) {
        auto css = std::make_unique<TWebCssSyn>();
        css->Options()->SetCssVersion(host == QLatin1String("css1") ? scvCss1 : scvCss21);
        h = std::move(css);
    } else {
        auto html = std::make_unique<TWebHtmlSyn>();
        html->Options()->SetHtmlVersion(host == QLatin1String("html") ? shvHtml401Transitional
                                                                      : shvXHtml10Transitional);
        h = std::move(html);
    }
    h->SetEngine(&engine);
    return h;
}

} // namespace

void TestWebCss::scanner_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *host, const char *text, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(host) << QString::fromLatin1(text)
                            << QString::fromLatin1(expected);
    };
    // selectors
    row("ruleset", "css21", "a:hover { color: red; }",
        "[a]CssSelector [:]CssSymbol [hover]CssSpecial [{]CssSymbol [color]CssProp [:]CssSymbol "
        "[red]CssVal [;]CssSymbol [}]CssSymbol");
    row("css1 hover", "css1", "a:hover", "[a]CssSelector [:]CssSymbol [hover]CssError");
    // CSS1 has no child, sibling, universal or attribute selectors, so their symbols are errors.
    // The scanner does not enter an attribute selector at "[" either: x is read as an ordinary,
    // unknown element name.
    row("css1 combinators", "css1", "a > b * i + p[x]",
        "[a]CssSelector [>]CssError [b]CssSelector [*]CssError [i]CssSelector [+]CssError "
        "[p]CssSelector [[]CssError [x]CssSelectorUndef []]CssError");
    row("css21 combinators", "css21", "a > b + i",
        "[a]CssSelector [>]CssSymbol [b]CssSelector [+]CssSymbol [i]CssSelector");
    row("id and class", "css21", "#main .x div.y",
        "[#]CssSymbol [main]CssSelectorId [.]CssSymbol [x]CssSelectorClass [div]CssSelector "
        "[.]CssSymbol [y]CssSelectorClass");
    // A "#" or "." counts as a symbol when a valid name follows directly. Here 1 cannot start a
    // name, and a blank separates "." from x, so x is judged as an element name instead.
    row("bad id and class", "css21", "#1 . x",
        "[#]CssError [1]CssError [.]CssError [x]CssSelectorUndef");
    // DIV matches in upper case in the stand-alone highlighter. Compare the XHTML row below, where
    // case counts.
    row("not stylable", "css21", "html script foo DIV",
        "[html]CssSelectorUndef [script]CssSelectorUndef [foo]CssSelectorUndef [DIV]CssSelector");
    row("escaped selector", "css21", "d\\iv", "[d\\iv]CssSelectorUndef");
    row("attribute selector", "css21", "[title~=\"x\"] [lang|=en] [a=b]",
        "[[]CssSymbol [title]CssVal [~=]CssSymbol [\"x\"]CssValString []]CssSymbol [[]CssSymbol "
        "[lang]CssVal [|=]CssSymbol [en]CssValString []]CssSymbol [[]CssSymbol [a]CssVal "
        "[=]CssSymbol [b]CssValString []]CssSymbol");
    // An error inside the brackets does not end the attribute selector: b is still read as its
    // value and "]" still closes it, so p is a selector again.
    row("attribute selector error", "css21", "[a~b] p",
        "[[]CssSymbol [a]CssVal [~]CssError [b]CssValString []]CssSymbol [p]CssSelector");
    // lang is valid when an argument list follows. In a:lang the parenthesis is missing, so the
    // name itself is the error, and the next selector scans normally.
    row("lang", "css21", "p:lang(en, fr) a:lang b:visited",
        "[p]CssSelector [:]CssSymbol [lang]CssSpecial [(]CssSymbol [en]CssVal [,]CssSymbol "
        "[fr]CssVal [)]CssSymbol [a]CssSelector [:]CssSymbol [lang]CssError [b]CssSelector "
        "[:]CssSymbol [visited]CssSpecial");
    row("pseudo undefined", "css21", "p:second-child",
        "[p]CssSelector [:]CssSymbol "
        "[second-child]CssError");
    row("stray characters", "css21", "p % ^", "[p]CssSelector [%]CssError [^]CssError");
    // at-rules
    row("import", "css21", "@import url(\"a.css\") screen, print;",
        "[@]CssSymbol [import]CssSpecial [url]CssVal [(]CssSymbol [\"a.css\"]CssValString "
        "[)]CssSymbol [screen]CssVal [,]CssSymbol [print]CssVal [;]CssSymbol");
    row("import unquoted", "css1", "@import url( a.css ) tv;",
        "[@]CssSymbol [import]CssSpecial [url]CssVal [(]CssSymbol [a.css]CssValString "
        "[)]CssSymbol [tv]CssVal [;]CssSymbol");
    // In the place of a medium an unknown word becomes CssValUndef, not an error, and the rule
    // goes on to its semicolon.
    row("import string", "css21", "@import 'a.css' paper;",
        "[@]CssSymbol [import]CssSpecial ['a.css']CssValString [paper]CssValUndef [;]CssSymbol");
    // The selector's tag id shares bits with the prelude steps; the keyword clears them.
    row("import after a selector", "css21", "p @import 'a.css';",
        "[p]CssSelector [@]CssSymbol [import]CssSpecial ['a.css']CssValString [;]CssSymbol");
    // An at-rule that the version lacks leaves the scanner in selector state, so screen is taken
    // for an unknown element.
    row("css1 media", "css1", "@media screen",
        "[@]CssSymbol [media]CssError [screen]CssSelectorUndef");
    // Two braces are opened and three are closed. The first "}" ends the ruleset, the second ends
    // the media block, and the third has nothing left to close.
    row("media block", "css21", "@media screen, print { p { color: red } } }",
        "[@]CssSymbol [media]CssSpecial [screen]CssVal [,]CssSymbol [print]CssVal [{]CssSymbol "
        "[p]CssSelector [{]CssSymbol [color]CssProp [:]CssSymbol [red]CssVal [}]CssSymbol "
        "[}]CssSymbol [}]CssError");
    row("at-rule inside media", "css21", "@media all { @import",
        "[@]CssSymbol [media]CssSpecial [all]CssVal [{]CssSymbol [@]CssSymbol [import]CssError");
    row("font-face", "css21", "@font-face",
        "[@]CssSymbol [font]CssError [-]CssError "
        "[face]CssSelectorUndef");
    row("page", "css21", "@page :first { margin: 1in }",
        "[@]CssSymbol [page]CssSpecial [:]CssSymbol [first]CssSpecial [{]CssSymbol "
        "[margin]CssProp [:]CssSymbol [1]CssValNumber [in]CssSymbol [}]CssSymbol");
    row("charset", "css21", "@charset \"utf-8\";",
        "[@]CssSymbol [charset]CssSpecial [\"utf-8\"]CssValString [;]CssSymbol");
    row("markup comment delimiters", "css21", "<!-- p {} -->",
        "[<!--]MLComment [p]CssSelector [{]CssSymbol [}]CssSymbol [-->]MLComment");
    // comments
    row("comment", "css21", "p /* a */ {", "[p]CssSelector [/* a */]CssComment [{]CssSymbol");
    // The line ends inside a comment inside a value. The range word has to carry both facts, the
    // open comment and the property that was being given a value, or red on the second line could
    // not be recognised as a value of color.
    row("comment across lines resumes the value", "css21", "p { color: /* one\ntwo */ red }",
        "[p]CssSelector [{]CssSymbol [color]CssProp [:]CssSymbol [/* one]CssComment | "
        "[two */]CssComment [red]CssVal [}]CssSymbol");
    row("unclosed comment", "css21", "/* a\nb\nc",
        "[/* a]CssComment | [b]CssComment | "
        "[c]CssComment");
    // The comment opens at the very end of one line and closes at the very start of the next, so
    // neither part has any comment text.
    row("comment at line end", "css21", "p /*\n*/ a",
        "[p]CssSelector [/*]CssComment | [*/]CssComment [a]CssSelector");
    // properties and values
    row("property case and escapes", "css21", "{ COLOR: red; c\\olor: red; colour: red }",
        "[{]CssSymbol [COLOR]CssProp [:]CssSymbol [red]CssVal [;]CssSymbol [c\\olor]CssProp "
        "[:]CssSymbol [red]CssVal [;]CssSymbol [colour]CssPropUndef [:]CssSymbol "
        "[red]CssValUndef [}]CssSymbol");
    row("css2 property in css1", "css1", "{ azimuth: left }",
        "[{]CssSymbol [azimuth]CssPropUndef [:]CssSymbol [left]CssValUndef [}]CssSymbol");
    // Without a property the colon is an error and the value is undefined. In the second
    // declaration x has no colon, so the "}" that cuts it short is marked instead.
    row("missing property", "css21", "{ : red; x }",
        "[{]CssSymbol [:]CssError [red]CssValUndef [;]CssSymbol [x]CssPropUndef [}]CssError");
    row("slash rule", "css21", "{ font: 12px/1.5 serif }",
        "[{]CssSymbol [font]CssProp [:]CssSymbol [12]CssValNumber [px]CssSymbol [/]CssSymbol "
        "[1.5]CssValNumber [serif]CssVal [}]CssSymbol");
    // Whether a number is valid depends on the property: -10em is refused for width and accepted
    // for margin, and 2.5 is refused for z-index. A bare 0 needs no unit, while width: 5 does. The
    // unit stays a symbol even when its number is refused.
    row("numbers", "css21",
        "{ width: 10em; width: -10em; margin: -10em; z-index: 2.5; line-height: 0; width: 0; "
        "width: 5; width: .5em; font-size: 10PX; font-weight: 700; width: 50% }",
        "[{]CssSymbol [width]CssProp [:]CssSymbol [10]CssValNumber [em]CssSymbol [;]CssSymbol "
        "[width]CssProp [:]CssSymbol [-10]CssValUndef [em]CssSymbol [;]CssSymbol [margin]CssProp "
        "[:]CssSymbol [-10]CssValNumber [em]CssSymbol [;]CssSymbol [z-index]CssProp [:]CssSymbol "
        "[2.5]CssValUndef [;]CssSymbol [line-height]CssProp [:]CssSymbol [0]CssValNumber "
        "[;]CssSymbol [width]CssProp [:]CssSymbol [0]CssValNumber [;]CssSymbol [width]CssProp "
        "[:]CssSymbol [5]CssValUndef [;]CssSymbol [width]CssProp [:]CssSymbol [.5]CssValNumber "
        "[em]CssSymbol [;]CssSymbol [font-size]CssProp [:]CssSymbol [10]CssValNumber "
        "[PX]CssSymbol [;]CssSymbol [font-weight]CssProp [:]CssSymbol [700]CssValUndef "
        "[;]CssSymbol [width]CssProp [:]CssSymbol [50]CssValNumber [%]CssSymbol [}]CssSymbol");
    // CSS 2.1 joins a number and an unknown unit into one error token, 10qq. The CSS1 row that
    // follows splits the same text into two undefined tokens.
    row("unknown unit css21", "css21", "{ width: 10qq; width: 1. }",
        "[{]CssSymbol [width]CssProp [:]CssSymbol [10qq]CssError [;]CssSymbol [width]CssProp "
        "[:]CssSymbol [1.]CssError [}]CssSymbol");
    row("unknown unit css1", "css1", "{ width: 10qq }",
        "[{]CssSymbol [width]CssProp [:]CssSymbol [10]CssValUndef [qq]CssValUndef [}]CssSymbol");
    // A colour takes six hex digits or three. With #ffff the first three are taken and the fourth
    // is left over as undefined; with #ff there are too few, so "#" itself is the error. Under
    // width the shape is right but the property takes no colour, so the digits are undefined.
    row("colours", "css21",
        "{ color: #fff; color: #ffffff; color: #ffff; width: #fff; color: #ff }",
        "[{]CssSymbol [color]CssProp [:]CssSymbol [#]CssSymbol [fff]CssValNumber [;]CssSymbol "
        "[color]CssProp [:]CssSymbol [#]CssSymbol [ffffff]CssValNumber [;]CssSymbol "
        "[color]CssProp [:]CssSymbol [#]CssSymbol [fff]CssValNumber [f]CssValUndef [;]CssSymbol "
        "[width]CssProp [:]CssSymbol [#]CssSymbol [fff]CssValUndef [;]CssSymbol [color]CssProp "
        "[:]CssSymbol [#]CssError [ff]CssValUndef [}]CssSymbol");
    // font-family takes free words, commas and strings. color takes none of them, so the same list
    // gives undefined values and an error for the comma.
    row("free words, commas, strings", "css21",
        "{ font-family: Arial, \"Times\"; color: Arial, \"Times\" }",
        "[{]CssSymbol [font-family]CssProp [:]CssSymbol [Arial]CssSymbol [,]CssSymbol "
        "[\"Times\"]CssValString [;]CssSymbol [color]CssProp [:]CssSymbol [Arial]CssValUndef "
        "[,]CssError [\"Times\"]CssValUndef [}]CssSymbol");
    // The argument of url is one string token whether quoted or not, so the slash and the dot in
    // img/a.png are not scanned as symbols. Blanks around a quoted argument are allowed.
    row("url", "css21", "{ background: url(img/a.png); background: url( \"a.png\" ) }",
        "[{]CssSymbol [background]CssProp [:]CssSymbol [url]CssVal [(]CssSymbol "
        "[img/a.png]CssValString [)]CssSymbol [;]CssSymbol [background]CssProp [:]CssSymbol "
        "[url]CssVal [(]CssSymbol [\"a.png\"]CssValString [)]CssSymbol [}]CssSymbol");
    // A function name is accepted because of the parenthesis after it, so url alone is undefined
    // although the property takes it.
    row("url without parenthesis", "css21", "{ background: url }",
        "[{]CssSymbol [background]CssProp [:]CssSymbol [url]CssValUndef [}]CssSymbol");
    // rgb takes whole numbers or percentages separated by commas. 1.5 is an error, and in "1 2"
    // the second number is one because a comma was due; the closing parenthesis still returns to
    // the value.
    row("rgb", "css21", "{ color: rgb(255, 0, 50%); color: rgb(1.5, 0, 0); color: rgb(1 2) }",
        "[{]CssSymbol [color]CssProp [:]CssSymbol [rgb]CssVal [(]CssSymbol [255]CssValNumber "
        "[,]CssSymbol [0]CssValNumber [,]CssSymbol [50]CssValNumber [%]CssSymbol [)]CssSymbol "
        "[;]CssSymbol [color]CssProp [:]CssSymbol [rgb]CssVal [(]CssSymbol [1.5]CssError "
        "[,]CssSymbol [0]CssValNumber [,]CssSymbol [0]CssValNumber [)]CssSymbol [;]CssSymbol "
        "[color]CssProp [:]CssSymbol [rgb]CssVal [(]CssSymbol [1]CssValNumber [2]CssError "
        "[)]CssSymbol [}]CssSymbol");
    // Arguments of rect follow the rule for lengths: 0 may stand without a unit and 5 may not.
    row("rect", "css21", "{ clip: rect(1px, auto, 0, 5) }",
        "[{]CssSymbol [clip]CssProp [:]CssSymbol [rect]CssVal [(]CssSymbol [1]CssValNumber "
        "[px]CssSymbol [,]CssSymbol [auto]CssVal [,]CssSymbol [0]CssValNumber [,]CssSymbol "
        "[5]CssValUndef [)]CssSymbol [}]CssSymbol");
    row("attr and counter", "css21",
        "{ content: attr(title) counter(c, 'x'); content: counters(a) }",
        "[{]CssSymbol [content]CssProp [:]CssSymbol [attr]CssVal [(]CssSymbol [title]CssVal "
        "[)]CssSymbol [counter]CssVal [(]CssSymbol [c]CssVal [,]CssSymbol ['x']CssValString "
        "[)]CssSymbol [;]CssSymbol [content]CssProp [:]CssSymbol [counters]CssVal [(]CssError "
        "[a]CssValUndef [)]CssError [}]CssSymbol");
    row("important", "css21", "{ color: red !important; color: red ! foo; }",
        "[{]CssSymbol [color]CssProp [:]CssSymbol [red]CssVal [!]CssSymbol [important]CssSpecial "
        "[;]CssSymbol [color]CssProp [:]CssSymbol [red]CssVal [!]CssSymbol [foo]CssError "
        "[;]CssSymbol [}]CssSymbol");
    // The same text is scanned again as CSS 2.1 in the next row with the opposite result for all
    // three values, which shows that the version option reaches the value check.
    row("version of values", "css1",
        "{ list-style-type: lower-alpha; color: inherit; color: orange }",
        "[{]CssSymbol [list-style-type]CssProp [:]CssSymbol [lower-alpha]CssVal [;]CssSymbol "
        "[color]CssProp [:]CssSymbol [inherit]CssValUndef [;]CssSymbol [color]CssProp "
        "[:]CssSymbol [orange]CssValUndef [}]CssSymbol");
    row("version of values css21", "css21",
        "{ list-style-type: lower-alpha; color: inherit; color: orange }",
        "[{]CssSymbol [list-style-type]CssProp [:]CssSymbol [lower-alpha]CssValUndef "
        "[;]CssSymbol [color]CssProp [:]CssSymbol [inherit]CssVal [;]CssSymbol [color]CssProp "
        "[:]CssSymbol [orange]CssVal [}]CssSymbol");
    // A stray "{" inside a value opens no new level, so a single "}" still closes the ruleset.
    row("brace in value", "css21", "{ color: { }",
        "[{]CssSymbol [color]CssProp [:]CssSymbol "
        "[{]CssError [}]CssSymbol");
    // strings
    row("escaped line end css21", "css21", "{ content: \"abc\\\ndef\"; }",
        "[{]CssSymbol [content]CssProp [:]CssSymbol [\"abc\\]CssValString | [def\"]CssValString "
        "[;]CssSymbol [}]CssSymbol");
    row("escaped line end css1", "css1", "{ quotes: \"abc\\",
        "[{]CssSymbol [quotes]CssPropUndef "
        "[:]CssSymbol [\"abc\\]CssError");
    // Without the backslash the string ends as an error at the line end, but the declaration stays
    // open: none on the next line is still checked as a value of content.
    row("unescaped line end", "css21", "{ content: \"abc\nnone }",
        "[{]CssSymbol [content]CssProp [:]CssSymbol [\"abc]CssError | [none]CssVal [}]CssSymbol");
    row("escaped quote", "css21", "{ content: 'it\\'s' }",
        "[{]CssSymbol [content]CssProp [:]CssSymbol ['it\\'s']CssValString [}]CssSymbol");
    // the closing style tag
    row("style block", "html", "<style>p { color: red }</style>",
        "[<]MLTag [style]MLTagName [>]MLTag [p]CssSelector [{]CssSymbol [color]CssProp "
        "[:]CssSymbol [red]CssVal [}]CssSymbol [</]MLTag [style]MLTagName [>]MLTag");
    row("style end in html is any case", "html", "<style>p {</STYLE >",
        "[<]MLTag [style]MLTagName [>]MLTag [p]CssSelector [{]CssSymbol [</]MLTag "
        "[STYLE]MLTagName [>]MLTag");
    // XHTML accepts the end tag in lower case alone. </STYLE> is therefore scanned as CSS,
    // character by character, and the style block stays open.
    row("style end in xhtml is lower case", "xhtml", "<style>p</STYLE>",
        "[<]MLTag [style]MLTagName [>]MLTag [p]CssSelector [<]CssError [/]CssError "
        "[STYLE]CssSelectorUndef [>]CssSymbol");
    row("xhtml selectors have case", "xhtml", "<style>DIV div</style>",
        "[<]MLTag [style]MLTagName [>]MLTag [DIV]CssSelectorUndef [div]CssSelector [</]MLTag "
        "[style]MLTagName [>]MLTag");
    // The end tag wins over an open comment, whose token stops just before "</". The next row
    // shows the same for an open string, which then counts as unfinished and becomes an error.
    row("style end inside a comment", "html", "<style>/* a </style>",
        "[<]MLTag [style]MLTagName [>]MLTag [/* a ]CssComment [</]MLTag [style]MLTagName "
        "[>]MLTag");
    row("style end inside a string", "html", "<style>{ content: \"a</style>",
        "[<]MLTag [style]MLTagName [>]MLTag [{]CssSymbol [content]CssProp [:]CssSymbol "
        "[\"a]CssError [</]MLTag [style]MLTagName [>]MLTag");
    // Stand-alone CSS has no surrounding markup to return to, so "</" gets no special treatment.
    row("style end in the stand-alone highlighter", "css21", "</style>",
        "[<]CssError [/]CssError [style]CssSelectorUndef [>]CssSymbol");
    row("style never closed", "html", "<style>\np {\ncolor: red",
        "[<]MLTag [style]MLTagName [>]MLTag | [p]CssSelector [{]CssSymbol | [color]CssProp "
        "[:]CssSymbol [red]CssVal");
}

void TestWebCss::scanner()
{
    QFETCH(QString, host);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TWebEngine engine;
    auto h = makeHost(engine, host);
    QCOMPARE(WebTokenDump(*h, text), expected);
}

// The ruleset whitespace attribute holds from the "{" token on and still while "}" is the
// current token; the token after "}" is back to the plain one.
void TestWebCss::rulesetWhitespace()
{
    TWebEngine engine;
    TWebCssSyn h;
    h.SetEngine(&engine);
    TWebAttribute *plain = engine.Attri(TWebAttri::CssWhitespace);
    TWebAttribute *ruleset = engine.Attri(TWebAttri::CssRulesetWhitespace);
    const QString line = QStringLiteral("p { } a");
    h.ResetRange();
    h.SetLine(line, 0);
    QStringList seen;
    for (; !h.GetEol(); h.Next()) {
        // Slot 4 is where the highlighter reports its current whitespace attribute. It is read
        // after each token and noted as "+" for the ruleset attribute, "-" for the plain one and
        // "?" for anything else.
        TWebAttribute *ws = h.GetDefaultAttribute(4);
        seen << h.GetToken() + QLatin1String(ws == ruleset ? "+" : ws == plain ? "-" : "?");
        if (h.GetTokenKind() == stkCssWhitespace)
            QCOMPARE(h.GetTokenAttribute(), ws);
    }
    // The double blanks are a joining blank followed by a whitespace token, which is itself a
    // blank with its mark.
    QCOMPARE(seen.join(QLatin1Char(' ')), QStringLiteral("p-  - {+  + }+  - a-"));
    // A line that starts inside a ruleset installs the ruleset attribute.
    h.SetRange(WebScanLine(h, 0x20000000, QStringLiteral("p {"), 0));
    // SetLine already scans the first token, so the range must be set before it. The start word
    // above has no bits outside the top three, and the scan of "p {" turns it into a state inside
    // a ruleset.
    h.SetLine(QStringLiteral(" color"), 1);
    QCOMPARE(h.GetDefaultAttribute(4), ruleset);
}

// Gives a null string when the file cannot be opened, which a caller cannot tell from an empty
// file. TARVELO_TEST_DATA has to be a string literal set by the build, since it is joined to "/"
// by literal concatenation.
static QString readFixture(const QString &name)
{
    QFile f(QStringLiteral(TARVELO_TEST_DATA "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Every fixture scans to tokens that tile each line, and editing any line then re-scanning from
// it, as the editor does, stores the same range words as a full scan.
void TestWebCss::fixtures_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("file");
    QTest::newRow("sample.css") << "css21"
                                << "sample.css";
    QTest::newRow("mixed.html") << "html"
                                << "mixed.html";
    QTest::newRow("mixed.html as xhtml") << "xhtml"
                                         << "mixed.html";
}

void TestWebCss::fixtures()
{
    QFETCH(QString, host);
    QFETCH(QString, file);
    const QString text = readFixture(file);
    // Without this check a missing fixture would scan as empty text and the checks below would
    // prove nothing.
    QVERIFY(!text.isEmpty());
    TWebEngine engine;
    auto h = makeHost(engine, host);
    // Both helpers return an empty string when nothing is wrong and a description otherwise, so
    // comparing with an empty string puts the description into the failure message.
    QCOMPARE(WebTilingFault(*h, TWebLineList::SplitLines(text)), QString());
    QCOMPARE(WebIncrementalFault(*h, text), QString());
}

// Malformed input of any size scans without a crash: random bytes, a megabyte of nested brackets
// on one line, and many lines of them.
void TestWebCss::badInput()
{
    TWebEngine engine;
    for (const char *host : {"css21", "html"}) {
        auto h = makeHost(engine, QLatin1String(host));
        // The fixed seed gives the same characters on each run, so a failure can be repeated. The
        // generator is made anew per host, which gives both hosts the same 400 lines.
        QRandomGenerator random(20081);
        QStringList lines;
        for (int i = 0; i < 400; ++i) {
            QString line;
            // Lengths run from 0 to 59, so empty lines occur too. About half of the characters are
            // printable ASCII and the rest come from 0 to 0x17F, which takes in control characters
            // and letters beyond Latin-1.
            const int length = random.bounded(60);
            for (int j = 0; j < length; ++j)
                line +=
                    QChar(random.bounded(2) ? random.bounded(0x20, 0x7F) : random.bounded(0x180));
            lines << line;
        }
        QCOMPARE(WebTilingFault(*h, lines), QString());
        // Lines started from arbitrary stored states, as a damaged or foreign range word would
        // hand them in: the language is kept and every other bit is random.
        const quint32 language = h->GetRange() & 0xE0000000u;
        // The two masks split the word into 3 language bits and 29 state bits. With 400 lines and
        // 4000 rounds, each line is scanned from ten random states.
        for (int i = 0; i < 4000; ++i) {
            const quint32 range = language | (random.generate() & 0x1FFFFFFFu);
            const QString &line = lines.at(i % lines.size());
            QList<TWebToken> tokens;
            WebScanLine(*h, range, line, i, &tokens);
            int pos = 0;
            for (const TWebToken &t : tokens) {
                // Tokens must follow each other without a gap or overlap and must not be empty; a
                // scanner that returns empty tokens could stay at one position forever. The
                // message gives the range word in hex, which is what is needed to repeat the
                // failure.
                QVERIFY2(t.pos == pos && t.len > 0, qPrintable(QString::number(range, 16)));
                pos += t.len;
            }
            QVERIFY2(pos == line.size(), qPrintable(QString::number(range, 16)));
        }
        for (const char *unit : {"(", "[", "{", "url(", "rgb(", "/*", "\\", "\"", "<!--", "</"}) {
            const QString big = QString::fromLatin1(unit).repeated(1 << 20 / int(qstrlen(unit)));
            QCOMPARE(WebTilingFault(*h, {big}), QString());
            // Here the same units are spread over 2000 lines, so whatever stays open at a line end
            // goes through the range word again and again.
            QCOMPARE(WebTilingFault(*h, QStringList(2000, QString::fromLatin1(unit).repeated(50))),
                     QString());
        }
    }
}

// A PHP block suspends CSS in any state; after it CSS goes on where it stood. The rows give the
// tokens after the PHP close tag (the PHP tokens themselves are the PHP scanner's).
void TestWebCss::embeddedPhp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("in a value") << "<style>p { color: <?php echo $c; ?>; }</style>"
                                << "[?>]MLTag [;]CssSymbol [}]CssSymbol [</]MLTag "
                                   "[style]MLTagName [>]MLTag";
    QTest::newRow("in a string") << "<style>p { content: \"a<?php echo 1; ?>b\" }"
                                 << "[?>]MLTag [b\"]CssValString [}]CssSymbol";
    // The blank after the PHP close tag belongs to the resumed comment, so the token starts with
    // it.
    QTest::newRow("in a comment") << "<style>/* a <?php ?> b */ p {"
                                  << "[?>]MLTag [ b */]CssComment [p]CssSelector [{]CssSymbol";
    QTest::newRow("in a selector") << "<style>p<?php ?>.x {"
                                   << "[?>]MLTag [.]CssSymbol [x]CssSelectorClass [{]CssSymbol";
    // The PHP block spans three lines, so the suspended CSS state has to last through the range
    // words of lines that are scanned as PHP.
    QTest::newRow("across lines") << "<style>p { color: <?php\n$x = 1;\n?> red }"
                                  << "[?>]MLTag [red]CssVal [}]CssSymbol";
    QTest::newRow("in a url") << "<style>p { background: url(<?php ?>a.png) }"
                              << "[?>]MLTag [a.png]CssValString [)]CssSymbol [}]CssSymbol";
}

void TestWebCss::embeddedPhp()
{
    QFETCH(QString, text);
    QFETCH(QString, after);
    TWebEngine engine;
    auto h = makeHost(engine, QStringLiteral("html"));
    const QString dump = WebTokenDump(*h, text);
    // Compares the end of the dump alone, so changes in how PHP itself is split into tokens do not
    // break this test.
    QVERIFY2(dump.endsWith(after), qPrintable(dump));
}

// The command-line front end prints, for the CSS and the JavaScript highlighter, the tokens and
// end range words the engine makes of the file.
void TestWebCss::webtokens_data()
{
    QTest::addColumn<QString>("highlighter");
    QTest::addColumn<QString>("file");
    QTest::newRow("css") << "css"
                         << "sample.css";
    QTest::newRow("js") << "js"
                        << "sample.js";
}

void TestWebCss::webtokens()
{
    QFETCH(QString, highlighter);
    QFETCH(QString, file);
    QProcess p;
    p.start(QStringLiteral(WEBTOKENS_BINARY),
            {"--highlighter", highlighter, QStringLiteral(TARVELO_TEST_DATA "/") + file});
    // Waits up to a minute. The result is also false when the program could not be started, so a
    // wrong binary path fails here and not in the comparison.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());

    TWebEngine engine;
    std::unique_ptr<TWebBase> h;
    if (highlighter == QLatin1String("css"))
        h = std::make_unique<TWebCssSyn>();
    else
        h = std::make_unique<TWebEsSyn>();
    h->SetEngine(&engine);
    const QStringList lines = TWebLineList::SplitLines(readFixture(file));
    h->ResetRange();
    quint32 range = h->GetRange();
    QString expected;
    for (int i = 0; i < lines.size(); ++i) {
        QList<TWebToken> tokens;
        // The end word of one line is the start word of the next, beginning with the word of a
        // freshly reset highlighter. Scanning lines out of order or from a fixed word would break
        // constructs that span lines.
        range = WebScanLine(*h, range, lines.at(i), i, &tokens);
        for (const TWebToken &t : tokens) {
            // A token row has the line number counted from 1, the position and length within the
            // line, and the kind. The last tab stands for the attribute column, which is left
            // empty.
            expected += QStringLiteral("%1\t%2\t%3\t%4\t")
                            .arg(i + 1)
                            .arg(t.pos)
                            .arg(t.len)
                            .arg(WebTokenKindName(t.kind));
            expected += QLatin1String("\n");
        }
        // The range word is printed as eight hex digits with leading zeros, so a value of 1 reads
        // 00000001.
        expected += QStringLiteral("range\t%1\n").arg(range, 8, 16, QLatin1Char('0'));
    }
    // Compare without the attribute column, which follows the CSS range.
    QStringList got;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        const QStringList cols = line.split(QLatin1Char('\t'));
        // Token rows have five columns and lose the fifth but keep its tab. Range rows have two
        // and pass unchanged, as does the empty piece after the final newline, which gives the
        // joined text the same ending as the expected one.
        got << (cols.size() == 5
                    ? QStringList(cols.mid(0, 4)).join(QLatin1Char('\t')) + QLatin1Char('\t')
                    : line);
    }
    QCOMPARE(got.join(QLatin1Char('\n')), expected);
    // The attribute column was cut off above, so one known row per language checks that it is
    // printed at all.
    QVERIFY(out.contains(highlighter == QLatin1String("css") ? "\tstkCssProp\tCss: Property\n"
                                                             : "\tstkEsKey\tEs: Key\n"));
}

// The CSS range and the open declaration's property after each token, as completion reads them.
void TestWebCss::rangeQueries()
{
    TWebEngine engine;
    TWebCssSyn h;
    h.SetEngine(&engine);
    h.ResetRange();
    h.SetLine(QStringLiteral("p { color: rgb(1, /* c */ 2); x"), 0);
    QStringList seen;
    for (; !h.GetEol(); h.Next())
        if (h.GetTokenKind() != stkCssWhitespace)
            seen << QStringLiteral("%1:%2:%3")
                        .arg(h.GetToken())
                        .arg(h.GetCssRange())
                        .arg(h.GetCssPropertyId());
    // Entries read token:range:property. The property is still -1 on the word color and becomes 33
    // at the colon, once the declaration is open. The range turns to 7 on rgb, before its
    // parenthesis, holds through the comment and falls back to 5 at ")". The semicolon clears the
    // property, so x starts again from 4 and -1.
    QCOMPARE(seen.join(QLatin1Char(' ')),
             QStringLiteral("p:0:-1 {:4:-1 color:4:-1 ::5:33 rgb:7:33 (:7:33 1:7:33 ,:7:33 "
                            "/* c */:7:33 2:7:33 ):5:33 ;:4:-1 x:4:-1"));
}

// No application object is created, so tests here cannot rely on a running event loop; webtokens
// waits for its process with a blocking call. The moc file has to be included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_APPLESS_MAIN(TestWebCss)
#include "test_webcss.moc"

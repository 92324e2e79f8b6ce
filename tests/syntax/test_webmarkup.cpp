// The markup scanner and the markup keyword tables: each rule as a row of text and the tokens it
// must give, and the names that one markup version knows and another does not.

#include "WebTestUtil.h"

#include "syntax/WebEngine.h"
#include "syntax/tables/WebMLTables.h"

#include <QTest>

#include <memory>

using WebTestUtil::render;

namespace {

// A markup highlighter for a markup version 0-9, attached to `engine`, with CSS and JavaScript
// embedding as the HTML highlighter has them.
std::unique_ptr<TWebBase> markupHighlighter(TWebEngine &engine, int mlVersion)
{
    // The returned highlighter keeps working with `engine`, so a caller has to declare the engine
    // first; locals are destroyed in reverse order, and the highlighter then goes before it.
    std::unique_ptr<TWebBase> h;
    // One number covers three enumerations. 0 to 5 are cast straight to TWebHtmlVersion, 6 to 8
    // belong to WML and 9 is plain XML, which has no version to set.
    if (mlVersion <= 5) {
        auto html = std::make_unique<TWebHtmlSyn>();
        html->Options()->SetHtmlVersion(TWebHtmlVersion(mlVersion));
        h = std::move(html);
    } else if (mlVersion <= 8) {
        auto wml = std::make_unique<TWebWmlSyn>();
        // The WML enumeration counts from 0, so 6 (WML 1.1) becomes 0 and 8 becomes 2.
        wml->Options()->SetWmlVersion(TWebWmlVersion(mlVersion - 6));
        h = std::move(wml);
    } else {
        h = std::make_unique<TWebXmlSyn>();
    }
    h->SetEngine(&engine);
    return h;
}

} // namespace

// Qt Test runs each slot without the _data suffix, once per row where a _data slot of the same
// name exists. The class holds no state: every slot that scans builds its own engine and
// highlighter, so no row depends on an earlier one.
class TestWebMarkup : public QObject
{
    Q_OBJECT

private slots:
    void scan_data();
    void scan();
    void tableShapes();
    void attributeRows_data();
    void attributeRows();
    void nameAvailability_data();
    void nameAvailability();
    void styleAndScriptSwitchLanguage_data();
    void styleAndScriptSwitchLanguage();
    void phpBlocksInsideMarkup_data();
    void phpBlocksInsideMarkup();
    void embeddedBlocksHandBack_data();
    void embeddedBlocksHandBack();
    void unclosedQuotedValueEndsWithItsLine();
    void doctypeAndCommentContinueOnNextLine();
};

// An expected string lists the tokens in order as Kind(text), joined by single spaces, and must
// account for the whole input, whitespace included. Rows often come in pairs that differ only in
// version, which shows where HTML 4.01 (1), XHTML (4) and XML (9) part.
void TestWebMarkup::scan_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Text and references.
    QTest::newRow("text runs stop at spaces") << 4 << "ab  cd"
                                              << "Text(ab) Whitespace(  ) Text(cd)";
    QTest::newRow("a lone > is an error") << 4 << "a>b"
                                          << "Text(a) Error(>) Text(b)";
    // The brace is a token of its own although it has the same kind as the text around it, so
    // "a{b" gives three Text tokens and not one.
    QTest::newRow("{ always ends a text run") << 4 << "a{b"
                                              << "Text(a) Text({) Text(b)";
    QTest::newRow("entity") << 4 << "&copy;"
                            << "Escape(&copy;)";
    // A known name is not enough: without the semicolon the reference is an error, and the token
    // ends where the name does.
    QTest::newRow("entity without ;") << 4 << "&copy x"
                                      << "Error(&copy) Whitespace( ) Text(x)";
    QTest::newRow("unknown entity") << 4 << "&foo;"
                                    << "Error(&foo;)";
    // XML documents may declare entities of their own, so version 9 accepts a name that version 4
    // rejects in the row above.
    QTest::newRow("any entity in XML") << 9 << "&foo;"
                                       << "Escape(&foo;)";
    QTest::newRow("empty decimal reference") << 4 << "&#;"
                                             << "Error(&#;)";
    QTest::newRow("decimal reference") << 4 << "&#65;"
                                       << "Escape(&#65;)";
    QTest::newRow("hex reference") << 4 << "&#x4A;"
                                   << "Escape(&#x4A;)";
    QTest::newRow("upper-case X in HTML 4.01") << 1 << "&#X41;"
                                               << "Escape(&#X41;)";
    // XHTML takes only a lower-case x. The error covers just "&#", and scanning resumes in plain
    // text at the X, so the digits and the semicolon become ordinary text.
    QTest::newRow("upper-case X in XHTML") << 4 << "&#X41;"
                                           << "Error(&#) Text(X41;)";
    QTest::newRow("hex reference without digits") << 4 << "&#xg;"
                                                  << "Error(&#x) Text(g;)";
    // Entity lookup must not fold case, since &Aacute; and &aacute; are two different characters.
    // The all-capitals form matches neither.
    QTest::newRow("entity names keep their case") << 4 << "&Aacute;&aacute;&AACUTE;"
                                                  << "Escape(&Aacute;) Escape(&aacute;) "
                                                     "Error(&AACUTE;)";
    QTest::newRow("ampersand alone") << 4 << "& b"
                                     << "Error(&) Whitespace( ) Text(b)";

    // Tags.
    QTest::newRow("HTML 4.01 attribute without value")
        << 1 << "<input disabled>"
        << "Tag(<) TagName(input) Whitespace( ) TagKey(disabled) Tag(>)";
    // The error falls on the ">" and not on the attribute name: only there is it certain that
    // neither a value nor "/>" follows.
    QTest::newRow("XHTML attribute without value, plain > on an empty element")
        << 4 << "<input disabled>"
        << "Tag(<) TagName(input) Whitespace( ) TagKey(disabled) Error(>)";
    QTest::newRow("XHTML empty element closed with />")
        << 4 << "<input value='x' />"
        << "Tag(<) TagName(input) Whitespace( ) TagKey(value) Symbol(=) TagKeyValueQuoted('x') "
           "Whitespace( ) Tag(/>)";
    // An empty element has no closing tag, so the name is an Error here and not a TagNameUndef:
    // the tag is known but used in the wrong place.
    QTest::newRow("closing an empty element")
        << 1 << "<br></br>"
        << "Tag(<) TagName(br) Tag(>) Tag(</) Error(br) Tag(>)";
    // Only the slash is marked. The ">" keeps its Tag kind and still ends the tag, so one mistake
    // does not spill into the following text.
    QTest::newRow("/> on a non-empty element in XHTML")
        << 4 << "<p />"
        << "Tag(<) TagName(p) Whitespace( ) Error(/) Tag(>)";
    QTest::newRow("/> in XML on any tag") << 9 << "<p/>"
                                          << "Tag(<) TagName(p) Tag(/>)";
    QTest::newRow("/> on a closing XML tag") << 9 << "</p/>"
                                             << "Tag(</) TagName(p) Error(/) Tag(>)";
    QTest::newRow("unknown tag and its attributes")
        << 4 << "<foo bar=\"1\">"
        << "Tag(<) TagNameUndef(foo) Whitespace( ) TagKeyUndef(bar) Symbol(=) "
           "TagKeyValueQuoted(\"1\") Tag(>)";
    QTest::newRow("HTML 4.01 names in any case")
        << 1 << "<TABLE BORDER=1>"
        << "Tag(<) TagName(TABLE) Whitespace( ) TagKey(BORDER) Symbol(=) TagKeyValue(1) Tag(>)";
    // The same input as the row above apart from the quotes, but XHTML compares names exactly, so
    // TABLE counts as unknown and BORDER along with it.
    QTest::newRow("XHTML names in lower case only")
        << 4 << "<TABLE BORDER=\"1\">"
        << "Tag(<) TagNameUndef(TABLE) Whitespace( ) TagKeyUndef(BORDER) Symbol(=) "
           "TagKeyValueQuoted(\"1\") Tag(>)";
    // The unquoted value is marked as a whole and the scanner then goes on inside the tag as
    // usual.
    QTest::newRow("unquoted value in XHTML")
        << 4 << "<td width=5>"
        << "Tag(<) TagName(td) Whitespace( ) TagKey(width) Symbol(=) "
           "Error(5) Tag(>)";
    // In XHTML the slash before ">" is left to the closing "/>", so the value is just "a". In HTML
    // 4.01, as the next row shows, a slash is an ordinary character of an unquoted value.
    QTest::newRow("unquoted value stops before />")
        << 4 << "<img src=a/>"
        << "Tag(<) TagName(img) Whitespace( ) TagKey(src) Symbol(=) Error(a) Tag(/>)";
    QTest::newRow("unquoted value keeps / in HTML 4.01")
        << 1 << "<a href=a/b>"
        << "Tag(<) TagName(a) Whitespace( ) TagKey(href) Symbol(=) "
           "TagKeyValue(a/b) Tag(>)";
    QTest::newRow("value missing before >")
        << 1 << "<a href=>"
        << "Tag(<) TagName(a) Whitespace( ) TagKey(href) Symbol(=) Error(>)";
    QTest::newRow("space around =") << 1 << "<a href = x>"
                                    << "Tag(<) TagName(a) Whitespace( ) TagKey(href) Whitespace( ) "
                                       "Symbol(=) Whitespace( ) TagKeyValue(x) Tag(>)";
    QTest::newRow("stray character inside a tag")
        << 1 << "<a @ href=x>"
        << "Tag(<) TagName(a) Whitespace( ) Error(@) Whitespace( ) "
           "TagKey(href) Symbol(=) TagKeyValue(x) Tag(>)";
    QTest::newRow("< without a name") << 1 << "< p"
                                      << "Error(<) Whitespace( ) Text(p)";
    QTest::newRow("<? in HTML 4.01 without PHP") << 1 << "<?x"
                                                 << "Error(<) Text(?x)";
    // After the name of a closing tag everything up to the ">" is gathered into one Error token,
    // even a "<".
    QTest::newRow("junk in a closing tag") << 4 << "</p x<y>"
                                           << "Tag(</) TagName(p) Whitespace( ) Error(x<y) Tag(>)";
    QTest::newRow("XML declaration in XHTML")
        << 4 << "<?xml version='1.0'?>"
        << "Tag(<?) TagName(xml) Whitespace( ) TagKey(version) Symbol(=) "
           "TagKeyValueQuoted('1.0') Tag(?>)";
    // The name xml and the "<?" and "?>" brackets demand each other. With plain brackets both the
    // name and the final ">" are errors, while the attribute in between is still scanned normally.
    QTest::newRow("xml needs <? and ?>")
        << 4 << "<xml version='1'>"
        << "Tag(<) Error(xml) Whitespace( ) TagKey(version) Symbol(=) "
           "TagKeyValueQuoted('1') Error(>)";
    QTest::newRow("other tags must not follow <?") << 4 << "<?p>"
                                                   << "Tag(<?) Error(p) Tag(>)";
    QTest::newRow("XML any names")
        << 9 << "<my:Tag some-Attr=\"v\">"
        << "Tag(<) TagName(my:Tag) Whitespace( ) TagKey(some-Attr) Symbol(=) "
           "TagKeyValueQuoted(\"v\") Tag(>)";
    // XML wants "=" after a name. The missing one shows only when the next name arrives, so the
    // error is on c and not on b, and c may still take its value.
    QTest::newRow("XML attribute without value")
        << 9 << "<a b c='x'>"
        << "Tag(<) TagName(a) Whitespace( ) TagKey(b) Whitespace( ) "
           "Error(c) Symbol(=) TagKeyValueQuoted('x') Tag(>)";

    // Comments, DOCTYPE, CDATA.
    QTest::newRow("comment") << 4 << "<!-- a -->b"
                             << "Comment(<!-- a -->) Text(b)";
    QTest::newRow("-- inside a comment runs to the next >") << 4 << "<!-- a -- b -->c"
                                                            << "Comment(<!-- a -- b -->) Text(c)";
    QTest::newRow("single - inside a comment") << 4 << "<!-- a-b -->"
                                               << "Comment(<!-- a-b -->)";
    QTest::newRow("DOCTYPE in HTML 4.01 any case")
        << 1 << "<!doctype html>"
        << "Tag(<!) TagName(doctype) Whitespace( ) TagKey(html) Tag(>)";
    // XHTML knows DOCTYPE only in capitals. Once "<!" is rejected the rest is plain text, which is
    // why the final ">" becomes an error too: no tag is open for it to close.
    QTest::newRow("lower-case doctype in XHTML")
        << 4 << "<!doctype html>"
        << "Error(<!) Text(doctype) Whitespace( ) Text(html) Error(>)";
    QTest::newRow("DOCTYPE strings and stray characters")
        << 4 << "<!DOCTYPE html PUBLIC \"-//A\" 'b' [>"
        << "Tag(<!) TagName(DOCTYPE) Whitespace( ) TagKey(html) Whitespace( ) TagKey(PUBLIC) "
           "Whitespace( ) TagKeyValueQuoted(\"-//A\") Whitespace( ) TagKeyValueQuoted('b') "
           "Whitespace( ) Error([) Tag(>)";
    // The keyword has to end where its seven letters end, otherwise a longer word would open a
    // DOCTYPE by its prefix.
    QTest::newRow("DOCTYPE needs a non-letter after it") << 4 << "<!DOCTYPEX>"
                                                         << "Error(<!) Text(DOCTYPEX) Error(>)";
    // A text run inside CDATA stops before every "]", since that could begin "]]>". Here it does
    // not, so the bracket starts the next run and "a]b" comes out as "a" and "]b".
    QTest::newRow("CDATA section") << 4 << "<![CDATA[a]b ]]>"
                                   << "Tag(<![CDATA[) Text(a) Text(]b) Whitespace( ) Tag(]]>)";
    // Without CDATA support the brackets have no meaning and stay within a single text run;
    // compare the split at "]" in the row above.
    QTest::newRow("no CDATA in HTML 4.01") << 1 << "<![CDATA[x]]>"
                                           << "Error(<!) Text([CDATA[x]]) Error(>)";
    QTest::newRow("<! alone") << 4 << "<!x"
                              << "Error(<!) Text(x)";
}

// nameAvailability() calls this as well, so the three columns fetched here must exist under the
// same names and types in both data functions.
void TestWebMarkup::scan()
{
    QFETCH(int, version);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TWebEngine engine;
    auto h = markupHighlighter(engine, version);
    h->BaseOptions()->SetPhpEmbeded(false); // the markup rules alone: "<?" opens no PHP block
    QCOMPARE(render(*h, text), expected);
}

// Pins the hash tables and the name order. Slots minus used slots are the empty ones, for tags 129
// - 68 = 61. Adding, removing or renaming a name, or changing the hash, can move these numbers,
// and then they have to be updated on purpose.
void TestWebMarkup::tableShapes()
{
    using namespace WebMLTables;
    QCOMPARE(TagFamily().SlotCount(), 129);
    QCOMPARE(TagFamily().UsedSlotCount(), 68);
    QCOMPARE(AttrFamily().SlotCount(), 177);
    QCOMPARE(AttrFamily().UsedSlotCount(), 91);
    QCOMPARE(EntityFamily().SlotCount(), 112);
    QCOMPARE(EntityFamily().UsedSlotCount(), 70);
    // The named constants are plain indexes into the name arrays, so a name inserted before one of
    // these shifts it and makes the constant point at a neighbour.
    QCOMPARE(QString(MLTagNames[TagScript]), QString("script"));
    QCOMPARE(QString(MLTagNames[TagStyle]), QString("style"));
    QCOMPARE(QString(MLAttrNames[AttrLanguage]), QString("language"));
    QCOMPARE(QString(MLEntityNames[12]), QString("amp"));
    QCOMPARE(QString(MLEntityNames[15]), QString("apos"));
    QCOMPARE(QString(MLEntityNames[252]), QString("zwnj"));
}

// Each row gives the complete list of tags that accept an attribute, and that list must hold for
// every version named in the row. An empty list says that no tag accepts it there.
void TestWebMarkup::attributeRows_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QList<int>>("versions");
    QTest::addColumn<QStringList>("tags");
    // Together the two lists cover versions 0 to 8 without overlap, so an attribute with one row
    // for each is checked in all of them. Version 9 is left out, since XML takes any name.
    const QList<int> transitional{1, 2, 4, 5}, strictAndWml{0, 3, 6, 7, 8};
    QTest::newRow("language") << "language" << transitional << QStringList{"script"};
    QTest::newRow("no language") << "language" << strictAndWml << QStringList{};
    QTest::newRow("target") << "target" << transitional
                            << QStringList{"a", "area", "base", "form", "link"};
    QTest::newRow("no target") << "target" << strictAndWml << QStringList{};
    QTest::newRow("href html") << "href" << QList<int>{0, 1, 2, 3, 4, 5}
                               << QStringList{"a", "area", "base", "link"};
    QTest::newRow("href wml") << "href" << QList<int>{6, 7, 8} << QStringList{"a", "go"};
    QTest::newRow("border strict") << "border" << QList<int>{0, 3} << QStringList{"table"};
    QTest::newRow("border transitional")
        << "border" << transitional << QStringList{"img", "object", "table"};
    QTest::newRow("width strict") << "width" << QList<int>{0, 3}
                                  << QStringList{"col", "colgroup", "img", "object", "table"};
    QTest::newRow("width transitional")
        << "width" << transitional
        << QStringList{"applet", "col", "colgroup", "hr", "iframe", "img",
                       "object", "pre", "table",    "td", "th"};
    QTest::newRow("width wml") << "width" << QList<int>{6, 7, 8} << QStringList{"img"};
    QTest::newRow("xmlns") << "xmlns" << QList<int>{3, 4, 5} << QStringList{"html"};
    QTest::newRow("name xhtml strict")
        << "name" << QList<int>{3} << QStringList{"a",      "button", "input",  "map",     "meta",
                                                  "object", "param",  "select", "textarea"};
    // The name version moves between tags: in HTML 4.01 it belongs to html, from XHTML on to the
    // xml declaration. This catches a table that stores one tag list for all versions.
    QTest::newRow("version html") << "version" << QList<int>{1, 2} << QStringList{"html"};
    QTest::newRow("version xml") << "version" << QList<int>{3, 4, 5, 6, 7, 8} << QStringList{"xml"};
    QTest::newRow("encoding xml") << "encoding" << QList<int>{3, 4, 5, 6, 7, 8}
                                  << QStringList{"xml"};
}

// Turns the attribute's name into its index, then asks AttrAllowed about every tag and compares
// the collected names with the row.
void TestWebMarkup::attributeRows()
{
    using namespace WebMLTables;
    QFETCH(QString, attribute);
    QFETCH(QList<int>, versions);
    QFETCH(QStringList, tags);
    int attr = -1;
    for (int a = 0; a < AttrCount; ++a)
        if (attribute == QLatin1String(MLAttrNames[a]))
            attr = a;
    // A name missing from the table leaves -1, which must not reach AttrAllowed as an index.
    QVERIFY(attr >= 0);
    for (int v : versions) {
        QStringList allowed;
        for (int t = 0; t < TagCount; ++t)
            if (AttrAllowed(attr, v, t))
                allowed << MLTagNames[t];
        // Tags are collected in table order and lists compare element by element, so a row has to
        // name its tags in the table's order as well.
        QCOMPARE(allowed, tags);
    }
}

// The columns repeat those of scan_data() because the same function reads them.
void TestWebMarkup::nameAvailability_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString frame = "Tag(<) TagName(frame) Tag(>)";
    const QString frameUndef = "Tag(<) TagNameUndef(frame) Tag(>)";
    QTest::newRow("frame in HTML 4.01 Strict") << 0 << "<frame>" << frameUndef;
    QTest::newRow("frame in HTML 4.01 Frameset") << 2 << "<frame>" << frame;
    QTest::newRow("frame in XHTML Transitional") << 4 << "<frame>" << frameUndef;
    QTest::newRow("center in HTML 4.01 Transitional") << 1 << "<center>"
                                                      << "Tag(<) TagName(center) Tag(>)";
    QTest::newRow("center in XHTML Strict") << 3 << "<center>"
                                            << "Tag(<) TagNameUndef(center) Tag(>)";
    QTest::newRow("card in WML") << 6 << "<card>"
                                 << "Tag(<) TagName(card) Tag(>)";
    QTest::newRow("card in XHTML") << 4 << "<card>"
                                   << "Tag(<) TagNameUndef(card) Tag(>)";
    QTest::newRow("pre in WML 1.1") << 6 << "<pre>"
                                    << "Tag(<) TagNameUndef(pre) Tag(>)";
    QTest::newRow("pre in WML 1.2") << 7 << "<pre>"
                                    << "Tag(<) TagName(pre) Tag(>)";
    QTest::newRow("target on a, HTML 4.01 Transitional")
        << 1 << "<a target=x>"
        << "Tag(<) TagName(a) Whitespace( ) TagKey(target) Symbol(=) "
           "TagKeyValue(x) Tag(>)";
    // Only the attribute name is marked as undefined. Its value keeps the ordinary kind, as the
    // scanner judges the syntax of a value apart from the name before it.
    QTest::newRow("target on a, HTML 4.01 Strict")
        << 0 << "<a target=x>"
        << "Tag(<) TagName(a) Whitespace( ) TagKeyUndef(target) "
           "Symbol(=) TagKeyValue(x) Tag(>)";
    QTest::newRow("border on img, HTML 4.01 Strict")
        << 0 << "<img border=0>"
        << "Tag(<) TagName(img) Whitespace( ) TagKeyUndef(border) "
           "Symbol(=) TagKeyValue(0) Tag(>)";
    // The name attribute exists in XHTML Strict, but not on img: availability depends on version
    // and tag together, not on the name alone.
    QTest::newRow("name on img, XHTML Strict")
        << 3 << "<img name=\"a\" />"
        << "Tag(<) TagName(img) Whitespace( ) TagKeyUndef(name) "
           "Symbol(=) TagKeyValueQuoted(\"a\") Whitespace( ) Tag(/>)";
    QTest::newRow("xmlns on html in XHTML") << 3 << "<html xmlns=\"u\">"
                                            << "Tag(<) TagName(html) Whitespace( ) TagKey(xmlns) "
                                               "Symbol(=) TagKeyValueQuoted(\"u\") Tag(>)";
    // WML does not treat go as an empty element, so the slash is an error just as for "<p />" in
    // XHTML, even though the attribute is fine.
    QTest::newRow("href on go in WML") << 8 << "<go href=\"#a\"/>"
                                       << "Tag(<) TagName(go) Whitespace( ) TagKey(href) Symbol(=) "
                                          "TagKeyValueQuoted(\"#a\") Error(/) Tag(>)";
    QTest::newRow("apos in HTML 4.01") << 1 << "&apos;"
                                       << "Error(&apos;)";
    QTest::newRow("apos in XHTML") << 4 << "&apos;"
                                   << "Escape(&apos;)";
    QTest::newRow("copy in WML") << 8 << "&copy;"
                                 << "Error(&copy;)";
    QTest::newRow("nbsp in WML") << 8 << "&nbsp;"
                                 << "Escape(&nbsp;)";
    // No name is this long, so the lookup must answer "unknown" without reading beyond its table,
    // and the token must still span the whole name.
    QTest::newRow("a long made-up name hashes past the table")
        << 1 << "<zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz>"
        << "Tag(<) TagNameUndef(zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz) Tag(>)";
}

void TestWebMarkup::nameAvailability()
{
    // QFETCH reads the row of the test that is running, not of the function it stands in, so
    // scan() gets the rows of nameAvailability_data() here.
    scan();
}

// The language column is the one in force after the whole line, that is, the language in which the
// next line would start.
void TestWebMarkup::styleAndScriptSwitchLanguage_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("phpEmbeded");
    QTest::addColumn<bool>("esEmbeded");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");

    QTest::newRow("style") << 4 << true << true << "<style>" << int(slCss);
    // The element closes itself, so there is no content to hand to CSS and the line ends in
    // markup.
    QTest::newRow("self-closed style") << 4 << true << true << "<style/>" << int(slML);
    QTest::newRow("style with attributes")
        << 4 << true << true << "<style type=\"text/css\">" << int(slCss);
    QTest::newRow("script") << 4 << true << true << "<script>" << int(slEs);
    QTest::newRow("script language php, Transitional")
        << 1 << true << true << "<script language='php'>" << int(slPhpML);
    // Same result as the quoted lower-case row above: neither quotes nor letter case matter when
    // the value is compared with php.
    QTest::newRow("script language PHP unquoted")
        << 1 << true << true << "<script language=PHP>" << int(slPhpML);
    // With PHP embedding off the value has no effect and the element falls back to JavaScript.
    QTest::newRow("script language php without PHP embedding")
        << 1 << false << true << "<script language='php'>" << int(slEs);
    // Strict has no language attribute for script (see attributeRows_data), so its value does not
    // count and the script stays JavaScript.
    QTest::newRow("script language php, Strict has no language attribute")
        << 0 << true << true << "<script language='php'>" << int(slEs);
    QTest::newRow("script with type only")
        << 1 << true << true << "<script type='text/php'>" << int(slEs);
    QTest::newRow("script without JavaScript embedding")
        << 4 << true << false << "<script>" << int(slML);
    QTest::newRow("closing script tag") << 4 << true << true << "</script>" << int(slML);
}

void TestWebMarkup::styleAndScriptSwitchLanguage()
{
    QFETCH(int, version);
    QFETCH(bool, phpEmbeded);
    QFETCH(bool, esEmbeded);
    QFETCH(QString, text);
    QFETCH(int, language);
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    h.Options()->SetHtmlVersion(TWebHtmlVersion(version));
    h.Options()->SetPhpEmbeded(phpEmbeded);
    h.Options()->SetEsEmbeded(esEmbeded);
    QList<TWebToken> tokens;
    // The scan returns the packed state at the end of the line; WebRange::get takes one field out
    // of it.
    const quint32 end = WebScanLine(h, 0, text, 0, &tokens);
    QCOMPARE(int(WebRange::get(end, WebRange::Language)), language);
    QCOMPARE(tokens.last().kind, quint8(stkMLTag)); // the ">" still belongs to markup
    // Bits left over from the markup tag would be read by the embedded language as its own state.
    // Markup and PHP results are not held to this.
    if (language != slML && language != slPhpML)
        QCOMPARE(end & WebRange::HostMask, 0u); // the new language starts clean
}

void TestWebMarkup::phpBlocksInsideMarkup_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("shortTags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // PHP embedding is on in all these rows, yet with short tags off "<?xml" is still the XML
    // declaration. With them on, in the next row, "<?" opens PHP and xml is a mere identifier.
    QTest::newRow("XML declaration, short tags off")
        << 4 << false << "<?xml version='1.0'?>"
        << "Tag(<?) TagName(xml) Whitespace( ) TagKey(version) Symbol(=) "
           "TagKeyValueQuoted('1.0') Tag(?>)";
    QTest::newRow("XML declaration, short tags on") << 4 << true << "<?xml?>"
                                                    << "Tag(<?) PhpIdentifier(xml) Tag(?>)";
    QTest::newRow("<? in HTML 4.01, short tags off") << 1 << false << "<?x"
                                                     << "Error(<) Text(?x)";
    // The block splits the value in two tokens of the same kind. After "?>" the scanner must still
    // know that it is within double quotes, or the y and the closing quote would be read as an
    // attribute.
    QTest::newRow("inside a quoted value")
        << 4 << true << "<a title=\"x<?php echo 1; ?>y\">"
        << "Tag(<) TagName(a) Whitespace( ) TagKey(title) Symbol(=) TagKeyValueQuoted(\"x) "
           "Tag(<?) PhpKey(php) PhpWhitespace( ) PhpKey(echo) PhpWhitespace( ) PhpNumber(1) "
           "PhpSymbol(;) PhpWhitespace( ) Tag(?>) TagKeyValueQuoted(y\") Tag(>)";
    QTest::newRow("between attributes")
        << 4 << true << "<a <?php ?> href=\"x\">"
        << "Tag(<) TagName(a) Whitespace( ) Tag(<?) PhpKey(php) PhpWhitespace( ) Tag(?>) "
           "Whitespace( ) TagKey(href) Symbol(=) TagKeyValueQuoted(\"x\") Tag(>)";
    // An unquoted value does not resume after the block. The first ">" belongs to "?>", the second
    // one closes the tag.
    QTest::newRow("ends an unquoted value")
        << 1 << true << "<a href=x<?=1?>>"
        << "Tag(<) TagName(a) Whitespace( ) TagKey(href) Symbol(=) TagKeyValue(x) Tag(<?) "
           "PhpKey(=) PhpNumber(1) Tag(?>) Tag(>)";
    QTest::newRow("inside a comment")
        << 4 << true << "<!-- a <?php ?> b -->"
        << "Comment(<!-- a ) Tag(<?) PhpKey(php) PhpWhitespace( ) Tag(?>) Comment( b -->)";
    // The opening mark is a token by itself when PHP follows at once, and the "-->" after the
    // block must still be recognised as the comment's end.
    QTest::newRow("right after <!--")
        << 4 << true << "<!--<?php ?>-->"
        << "Comment(<!--) Tag(<?) PhpKey(php) PhpWhitespace( ) Tag(?>) Comment(-->)";
    QTest::newRow("inside a DOCTYPE string")
        << 4 << true << "<!DOCTYPE a \"<?php ?>\">"
        << "Tag(<!) TagName(DOCTYPE) Whitespace( ) TagKey(a) Whitespace( ) "
           "TagKeyValueQuoted(\") Tag(<?) PhpKey(php) PhpWhitespace( ) Tag(?>) "
           "TagKeyValueQuoted(\") Tag(>)";
    QTest::newRow("in a closing tag")
        << 4 << true << "</p <?php ?>>"
        << "Tag(</) TagName(p) Whitespace( ) Tag(<?) PhpKey(php) PhpWhitespace( ) Tag(?>) Tag(>)";
    QTest::newRow("inside CDATA")
        << 4 << true << "<![CDATA[a<?php ?>]]>"
        << "Tag(<![CDATA[) Text(a) Tag(<?) PhpKey(php) PhpWhitespace( ) Tag(?>) Tag(]]>)";
}

void TestWebMarkup::phpBlocksInsideMarkup()
{
    QFETCH(int, version);
    QFETCH(bool, shortTags);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TWebEngine engine;
    auto h = markupHighlighter(engine, version);
    // Both switches are set explicitly, so the rows do not depend on the defaults of the HTML
    // highlighter.
    h->BaseOptions()->SetPhpEmbeded(true);
    h->BaseOptions()->SetPhpShortOpenTag(shortTags);
    QCOMPARE(render(*h, text), expected);
}

// A " / " in the expected text marks a line break, so the script row shows state being carried
// over two line ends.
void TestWebMarkup::embeddedBlocksHandBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The ">" already switches to CSS, as the language test shows, but "</style>" follows directly
    // and CSS yields no token before markup takes over again.
    QTest::newRow("empty style element enters CSS and leaves at once")
        << "<style></style>"
        << "Tag(<) TagName(style) Tag(>) Tag(</) TagName(style) Tag(>)";
    QTest::newRow("self-closed style never enters CSS")
        << "<style/>x"
        << "Tag(<) TagName(style) Error(/) Tag(>) Text(x)";
    QTest::newRow("script over lines")
        << "<script>\nx\n</script>y"
        << "Tag(<) TagName(script) Tag(>) / EsIdentifier(x) / Tag(</) TagName(script) Tag(>) "
           "Text(y)";
}

void TestWebMarkup::embeddedBlocksHandBack()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // No option is set here: the rows rely on the highlighter's defaults, in which CSS and
    // JavaScript embedding are on.
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    QCOMPARE(render(h, text), expected);
}

void TestWebMarkup::unclosedQuotedValueEndsWithItsLine()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    QList<quint32> ends;
    // The open quote spoils only its own line. The next one starts among the attribute names, so y
    // is an unknown attribute, the quote a stray character, and href an error because y still
    // lacks its value.
    QCOMPARE(render(h, "<a title=\"x\ny\" href=\"z\">", &ends),
             QString("Tag(<) TagName(a) Whitespace( ) TagKey(title) Symbol(=) Error(\"x) / "
                     "TagKeyUndef(y) Error(\") Whitespace( ) Error(href) Symbol(=) "
                     "TagKeyValueQuoted(\"z\") Tag(>)"));
    // The state stored for line one confirms it: the scanner expects an attribute name next, not
    // the rest of a value.
    QCOMPARE(WebRange::get(ends[0], WebRange::MLRange), quint32(srsMLTagKey));
}

void TestWebMarkup::doctypeAndCommentContinueOnNextLine()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    // After "--" any ">" ends the comment, and that waiting state survives the line end: the "--"
    // is on the second line, the ">" that closes it on the third.
    QCOMPARE(render(h, "<!-- a\nb -- c\nd > e"),
             QString("Comment(<!-- a) / Comment(b -- c) / Comment(d >) Whitespace( ) Text(e)"));
    // An unclosed string is an error up to its line end but leaves the DOCTYPE open, so the ">" on
    // the third line is a Tag and not a stray character.
    QCOMPARE(render(h, "<!DOCTYPE html\n\"x\n>"),
             QString("Tag(<!) TagName(DOCTYPE) Whitespace( ) TagKey(html) / Error(\"x) / Tag(>)"));
}

// No window system is needed, only a core application. The class is declared in this source file,
// so the generated .moc has to be included here for its slots to be found.
QTEST_GUILESS_MAIN(TestWebMarkup)
#include "test_webmarkup.moc"

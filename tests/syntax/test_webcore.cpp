// The engine core: range word fields, the scan cycle and language switching, attributes, and how
// options travel between the engine and its highlighters.

#include "../BorrowedText.h"
#include "WebTestUtil.h"

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebOptions.h"
#include "syntax/tables/WebKeywords.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Exercises a TWebEngine together with the highlighters attached to it, going from the bit fields
// of the range word up to reads that resume in the middle of a very long line. The class has no
// fields, so the tests share nothing through it and build their engines and highlighters as
// locals. Where tokens are needed, a test attaches a highlighter with SetEngine, gives it a start
// range, hands over a line and then steps with Next until GetEol. The option tests change settings
// on the engine or on a highlighter and look at which side wins. The last two tests record reads
// as TReadToken lists and compare resumed reads with a read from the line's start.
class TestWebCore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in the order they are declared. A slot whose name
    // ends in _data is not a test itself: it fills the table of rows for the slot of the same
    // name, which then runs once per row.
    void rangeFieldsKeepNeighbours_data();
    void rangeFieldsKeepNeighbours();
    void engineRangeAccessors();
    void plainPhpStartsInPhpCode();
    void attributeRegistrySortedAndDefaults();
    void attributeChangeReachesHighlighters();
    void inactiveLanguagePaintsInactive();
    void noEngineGivesEndOfLine();
    void destroyingEngineDetachesHighlighters();
    void nulBytesScanAsSpaces();
    void newHighlighterDefaults();
    void followingEngineIgnoresVersionsKeepsEmbedding();
    void useEngineOptionsCopiesVersionAndCompareTable();
    void engineChangeReloadsOnlyFollowers();
    void markupTablesFollowMLVersion();
    void assignToRespectsDestinationRules();
    void smartyDelimiters_data();
    void smartyDelimiters();
    void xmlNeverFollowsByDefault();
    void activeLanguagesAt_data();
    void activeLanguagesAt();
    void styleAtLineEndSwitchesOnTheNextStep();
    void defaultAttributes();
    void longLineReadFromKeptStates_data();
    void longLineReadFromKeptStates();
    void keptLineOutlivesBorrowedText();
};

// The values are wider than their fields on purpose, so each row also shows that the surplus high
// bits are cut off: 300 in 7 bits leaves 44, 9 in 3 bits leaves 1, and 12 in 3 bits leaves 4.
void TestWebCore::rangeFieldsKeepNeighbours_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint32>("value");
    // 200 is 11001000 in binary, so its low three bits are 0 and the field must read back as 0.
    QTest::newRow("js range takes the low 3 bits of 200") << 14 << 3 << 200u;
    QTest::newRow("markup tag id") << 0 << 7 << 300u;
    QTest::newRow("markup range") << 13 << 4 << 0xFFu;
    QTest::newRow("php range") << 23 << 3 << 9u;
    QTest::newRow("language") << 29 << 3 << 12u;
    QTest::newRow("heredoc id") << 17 << 9 << 0x3FFu;
}

// Two properties are checked for each row: the field reads back the value cut to its width, and
// the bits outside the field's mask are the same as before the write.
void TestWebCore::rangeFieldsKeepNeighbours()
{
    QFETCH(int, shift);
    QFETCH(int, width);
    QFETCH(quint32, value);
    const WebRange::Field f{unsigned(shift), unsigned(width)};
    // An all-zero word shows bits wrongly set beside the field, an all-ones word shows bits
    // wrongly cleared, and the mixed pattern has neighbours of both sorts.
    for (quint32 start : {0u, 0xFFFFFFFFu, 0xA5A5A5A5u}) {
        const quint32 r = WebRange::set(start, f, value);
        QCOMPARE(WebRange::get(r, f), value & ((1u << width) - 1));
        QCOMPARE(r & ~f.mask(), start & ~f.mask());
    }
}

// The engine's accessors work on the instance given to SetInstance, so their writes can be seen
// directly in inst.Range.
void TestWebCore::engineRangeAccessors()
{
    TWebEngine engine;
    TWebInstance inst;
    engine.SetInstance(&inst);
    inst.Range = 0xFFFFFFFF;
    // The arguments are width, position, value, while the table rows of the field test give the
    // shift before the width. Swapping the first two would address other bits.
    engine.SetRangeInt(3, 14, 200);
    QCOMPARE(engine.GetRangeInt(3, 14), 200u & 7);
    // Writing 200 into three bits stores 0 and so clears bits 14 to 16. Setting those three again
    // must give back all ones, which proves that no other bit was touched.
    QCOMPARE(inst.Range | (7u << 14), 0xFFFFFFFFu);
    engine.SetRangeBit(12, false);
    QVERIFY(!engine.GetRangeBit(12));
    engine.SetMLRange(0x93); // masked to 7 bits, then to the 4-bit field
    QCOMPARE(engine.GetMLRange(), quint8(0x3));
    // 80 fits into the 7 bits of the tag id, whose largest value is 127, so it comes back whole.
    engine.SetTagIdField(80);
    QCOMPARE(engine.GetTagIdField(), 80u);
}

// ResetRange gives the start state of the highlighter's own base language, and it does so here
// without an engine.
void TestWebCore::plainPhpStartsInPhpCode()
{
    TWebPhpPlainSyn h;
    h.ResetRange();
    // The top three bits hold the language, here 3, and bit 23 sets the PHP range field to 1. The
    // two words below hold only a language, 1 and 2, with all other bits clear.
    QCOMPARE(h.GetRange(), 0x60800000u);
    TWebCssSyn css;
    css.ResetRange();
    QCOMPARE(css.GetRange(), 0x20000000u);
    TWebEsSyn es;
    es.ResetRange();
    QCOMPARE(es.GetRange(), 0x40000000u);
}

void TestWebCore::attributeRegistrySortedAndDefaults()
{
    TWebEngine engine;
    QCOMPARE(engine.AttributeCount(), 54);
    // Demanding strictly less, not less or equal, proves the order and also that no two names
    // differ only by case.
    for (int i = 1; i < engine.AttributeCount(); ++i)
        QVERIFY(QString::compare(engine.AttributeAt(i - 1)->Name(), engine.AttributeAt(i)->Name(),
                                 Qt::CaseInsensitive) < 0);
    // Both ends just outside the valid indexes 0 to 53 must give null.
    QVERIFY(!engine.AttributeAt(-1) && !engine.AttributeAt(54));
    QCOMPARE(engine.KindAttribute(stkNull), nullptr);
    QCOMPARE(engine.KindAttribute(stkPhpKey)->Name(), QString("PHP: Keyword"));
    QCOMPARE(engine.KindAttribute(stkPhpInlineText)->Name(), QString("PHP: Inline text"));
    QCOMPARE(engine.KindAttribute(stkMLError)->Style(), quint8(wfsBold | wfsUnderline));
    TWebAttribute dup("php: keyword", TWebColor::none(), TWebColor::none(), 0);
    QVERIFY(!engine.AddAttribute(&dup)); // names are unique without regard to case
}

// A change to one attribute of the engine must signal each attached highlighter once, whatever its
// language, and leave a highlighter without an engine alone.
void TestWebCore::attributeChangeReachesHighlighters()
{
    TWebEngine engine;
    TWebHtmlSyn a;
    TWebPhpCliSyn b;
    TWebHtmlSyn detached;
    a.SetEngine(&engine);
    b.SetEngine(&engine);
    QSignalSpy spyA(&a, &TWebBase::HighlightChanged);
    QSignalSpy spyB(&b, &TWebBase::HighlightChanged);
    QSignalSpy spyC(&detached, &TWebBase::HighlightChanged);
    TWebAttribute *key = engine.Attri(TWebAttri::PhpKey);
    key->SetForeground(TWebColor::fromRgb(0x123456));
    QCOMPARE(spyA.count(), 1);
    QCOMPARE(spyB.count(), 1);
    QCOMPARE(spyC.count(), 0);
    QCOMPARE(key->Foreground(), TWebColor::fromRgb(0x123456));
    // The new colour replaces only the current value. The default stays beside it, which is how
    // IsChanged can tell that the attribute was altered.
    QCOMPARE(key->ForegroundDefault(), TWebColor::fromRgb(0x0000FF));
    QVERIFY(key->IsChanged());
}

void TestWebCore::inactiveLanguagePaintsInactive()
{
    TWebEngine engine;
    TWebPhpPlainSyn h;
    h.SetEngine(&engine);
    h.ResetRange();
    h.SetLine("echo", 0);
    QCOMPARE(h.GetTokenAttribute(), engine.KindAttribute(h.GetTokenKind()));
    // The current token is PHP, so leaving only markup active must change its paint at once,
    // without setting the line again.
    h.SetActiveLanguages(WebLanguageSet(slML));
    QCOMPARE(h.GetTokenAttribute(), engine.InactiveAttri());
    while (!h.GetEol())
        h.Next();
    QCOMPARE(h.GetTokenAttribute(), nullptr); // the end of the line has no attribute
    h.SetActiveHighlighterSwitch(true);       // narrows to the class's own language
    QCOMPARE(h.ActiveLanguages(), WebLanguageSet(slPhpML));
    h.SetActiveHighlighterSwitch(false);
    QCOMPARE(h.ActiveLanguages(), WebAllLanguages);
}

// A highlighter without an engine has nothing to scan with, so even a line full of tags counts as
// finished straight away. The getters must still answer with fixed values instead of reaching for
// the missing engine.
void TestWebCore::noEngineGivesEndOfLine()
{
    TWebHtmlSyn h;
    h.ResetRange();
    h.SetLine("<p>text</p>", 0);
    QVERIFY(h.GetEol());
    QCOMPARE(h.GetTokenAttribute(), nullptr);
    QCOMPARE(h.GetDefaultAttribute(0), nullptr);
    QCOMPARE(h.GetPhpRange(), 1);
    QCOMPARE(h.GetTagId(), -1);
    QCOMPARE(h.GetCssPropertyId(), -1);
    QCOMPARE(h.GetAttribCount(), 0);
}

// The highlighters are declared outside the inner block so that they outlive the engine, which is
// destroyed at the closing brace. It has to clear their pointers, or the later SetLine would use
// an engine that is gone.
void TestWebCore::destroyingEngineDetachesHighlighters()
{
    TWebHtmlSyn a;
    TWebCssSyn b;
    {
        TWebEngine engine;
        a.SetEngine(&engine);
        b.SetEngine(&engine);
        QCOMPARE(engine.Highlighters().size(), 2);
    }
    QCOMPARE(a.Engine(), nullptr);
    QCOMPARE(b.Engine(), nullptr);
    a.SetLine("<p>", 0);
    QVERIFY(a.GetEol());
}

void TestWebCore::nulBytesScanAsSpaces()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    QList<TWebToken> nuls, spaces;
    // The string is built from a QChar because a literal starting with a NUL would be taken as
    // empty. Equal token lists mean that positions and lengths agree too, not only the kinds.
    const quint32 r1 = WebScanLine(h, 0, QString(QChar(0)).repeated(5) + "x", 0, &nuls);
    const quint32 r2 = WebScanLine(h, 0, QString("     x"), 0, &spaces);
    QCOMPARE(nuls, spaces);
    QCOMPARE(r1, r2);
}

// MLVersion is one number shared by the markup families, as the values here and in the tests below
// show: 4 for a new HTML highlighter, 6 to 8 for WML, 9 for XML and 0 for CSS, which has no markup
// of its own.
void TestWebCore::newHighlighterDefaults()
{
    TWebHtmlSyn html;
    const TWebOptions &o = html.Options()->Record();
    QCOMPARE(o.MLVersion, quint8(4));
    QVERIFY(o.PhpEmbeded && o.CssEmbeded && o.EsEmbeded);
    QVERIFY(o.PhpShortOpenTag && !o.PhpAspTags);
    QVERIFY(!html.Options()->UseEngineOptions());
    QVERIFY(html.DefaultFilter().isEmpty());

    TWebWmlSyn wml;
    QCOMPARE(wml.Options()->MLVersion(), quint8(8));
    wml.Options()->SetWmlVersion(swvWml11);
    QCOMPARE(wml.Options()->MLVersion(), quint8(6));

    TWebSmartySyn smarty;
    QCOMPARE(smarty.Options()->MLVersion(), quint8(4));
    QVERIFY(!smarty.Options()->PhpEmbeded() && smarty.Options()->CssEmbeded());
    TWebCssSyn css;
    QCOMPARE(css.Options()->MLVersion(), quint8(0));
    TWebPhpCliSyn cli;
    QVERIFY(cli.Options()->PhpEmbeded() && !cli.Options()->CssEmbeded());
}

void TestWebCore::followingEngineIgnoresVersionsKeepsEmbedding()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    // From here on the version setters of the highlighter are dropped, so the two getters below
    // still report the engine's versions and not the ones just set.
    h.Options()->SetUseEngineOptions(true);
    QVERIFY(h.Options()->FollowsEngine());
    h.Options()->SetPhpVersion(spvPhp4);
    QCOMPARE(h.Options()->PhpVersion(), spvPhp5);
    h.Options()->SetHtmlVersion(shvHtml401Strict);
    QCOMPARE(h.Options()->HtmlVersion(), shvXHtml10Transitional);
    // Embedding flags are the exception: they belong to the highlighter even while it follows the
    // engine, so this setter takes effect.
    h.Options()->SetPhpEmbeded(false);
    QVERIFY(!h.Options()->PhpEmbeded());
    engine.Options()->SetPhpAspTags(true); // embedding flags survive a reload from the engine
    QVERIFY(h.Options()->PhpAspTags());
    QVERIFY(!h.Options()->PhpEmbeded());
    QVERIFY(h.Options()->CssEmbeded());
}

void TestWebCore::useEngineOptionsCopiesVersionAndCompareTable()
{
    TWebEngine engine;
    // Set before the highlighter follows, so the value can reach it only by the copy made when
    // following is switched on.
    engine.Options()->SetHtmlVersion(shvHtml401Transitional);
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    QCOMPARE(h.Options()->MLVersion(), quint8(4)); // not following yet
    // The tables are compared by address. The identity table keeps upper and lower case apart,
    // while the fold table, in use once the HTML 4.01 version arrives, treats them alike.
    QCOMPARE(h.Instance().CompareTable, WebKeywords::IdentityTable.data());
    QSignalSpy spy(&h, &TWebBase::HighlightChanged);
    h.Options()->SetUseEngineOptions(true);
    QCOMPARE(h.Options()->MLVersion(), quint8(1));
    QCOMPARE(h.Instance().CompareTable, WebKeywords::FoldTable.data());
    QVERIFY(spy.count() >= 1);
}

void TestWebCore::engineChangeReloadsOnlyFollowers()
{
    TWebEngine engine;
    TWebHtmlSyn follower, own;
    TWebWmlSyn wml;
    follower.SetEngine(&engine);
    own.SetEngine(&engine);
    wml.SetEngine(&engine);
    follower.Options()->SetUseEngineOptions(true);
    wml.Options()->SetUseEngineOptions(true);
    QSignalSpy spyOwn(&own, &TWebBase::HighlightChanged);
    // The engine holds HTML and WML versions side by side, and each follower takes the one for its
    // own family: the HTML follower ends with 2 and the WML one with 7.
    engine.Options()->SetHtmlVersion(shvHtml401Frameset);
    engine.Options()->SetWmlVersion(swvWml12);
    engine.Options()->SetCssVersion(scvCss1);
    QCOMPARE(follower.Options()->MLVersion(), quint8(2));
    QCOMPARE(follower.Options()->CssVersion(), scvCss1);
    QCOMPARE(wml.Options()->MLVersion(), quint8(7));
    QCOMPARE(own.Options()->MLVersion(), quint8(4));
    QCOMPARE(own.Options()->CssVersion(), scvCss21);
    QVERIFY(spyOwn.count() >= 1); // reloaded and repainted, but its own options stay
}

void TestWebCore::markupTablesFollowMLVersion()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    h.Options()->SetUseEngineOptions(true);
    auto kindOfName = [&] {
        QList<TWebToken> tokens;
        // Range 0 starts the line in plain markup. The tokens are "<", "FRAME" and ">", so index 1
        // is the name.
        WebScanLine(h, 0, "<FRAME>", 0, &tokens);
        return tokens.at(1).kind;
    };
    QCOMPARE(kindOfName(), quint8(stkMLTagNameUndef)); // XHTML: lower case, no frame
    engine.Options()->SetHtmlVersion(shvHtml401Frameset);
    QCOMPARE(kindOfName(), quint8(stkMLTagName)); // any case, frameset knows frame
    // Case is ignored here as well, but the strict version of HTML has no frame element, so the
    // name is unknown for a different reason than in the XHTML case.
    engine.Options()->SetHtmlVersion(shvHtml401Strict);
    QCOMPARE(kindOfName(), quint8(stkMLTagNameUndef));
}

// AssignTo goes by the rules of the destination, so what arrives depends on whether the
// destination follows its engine at that moment.
void TestWebCore::assignToRespectsDestinationRules()
{
    TWebEngine engine;
    TWebHtmlSyn src, dst;
    src.Options()->SetHtmlVersion(shvHtml401Strict);
    src.Options()->SetPhpEmbeded(false);
    dst.SetEngine(&engine);
    dst.Options()->SetUseEngineOptions(true);
    src.Options()->AssignTo(*dst.Options());
    // UseEngineOptions is copied last, so the version was still dropped while dst followed.
    QCOMPARE(dst.Options()->HtmlVersion(), shvXHtml10Transitional);
    QVERIFY(!dst.Options()->PhpEmbeded());
    // The source does not follow an engine, and that setting is copied too, so the destination
    // stops following once the copy is done.
    QVERIFY(!dst.Options()->UseEngineOptions());
}

// The left delimiter must begin with "{" and the right one with "}". A value that lacks the brace
// gets it put in front, and one that has it is kept, so the same input gives different results on
// the two sides: "{{" stays as it is on the left but becomes "}{{" on the right.
void TestWebCore::smartyDelimiters_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("already braced") << "{{"
                                    << "{{"
                                    << "}{{";
    QTest::newRow("other first character") << "<!--"
                                           << "{<!--"
                                           << "}<!--";
    QTest::newRow("empty") << ""
                           << "{"
                           << "}";
    QTest::newRow("right brace") << "}}"
                                 << "{}}"
                                 << "}}";
}

void TestWebCore::smartyDelimiters()
{
    QFETCH(QString, value);
    QFETCH(QString, left);
    QFETCH(QString, right);
    TWebSmartySyn h;
    QCOMPARE(h.Options()->SmartyLDelim(), QString("{"));
    QCOMPARE(h.Options()->SmartyRDelim(), QString("}"));
    h.Options()->SetSmartyLDelim(value);
    h.Options()->SetSmartyRDelim(value);
    QCOMPARE(h.Options()->SmartyLDelim(), left);
    QCOMPARE(h.Options()->SmartyRDelim(), right);
}

void TestWebCore::xmlNeverFollowsByDefault()
{
    TWebEngine engine;
    TWebXmlSyn h;
    h.SetEngine(&engine);
    // The markup version is 9 both before and after following, unlike the HTML and WML
    // highlighters, which take theirs from the engine.
    QCOMPARE(h.Options()->MLVersion(), quint8(9));
    QVERIFY(!h.Options()->PhpShortOpenTag());
    QVERIFY(!h.Options()->UseEngineOptions());
    engine.Options()->SetPhpShortOpenTag(true);
    QVERIFY(!h.Options()->PhpShortOpenTag());
    h.Options()->SetUseEngineOptions(true); // following still keeps XML's markup version
    QCOMPARE(h.Options()->MLVersion(), quint8(9));
}

// Columns count from 1. In "<style>x" the ">" is column 7 and the "x" column 8, so the two rows on
// that text sit on either side of the change from markup to CSS.
void TestWebCore::activeLanguagesAt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<quint32>("range");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("languages");
    // Only the language field is set, giving 0x20000000: the state of a line that begins inside a
    // style block.
    const quint32 inCss = WebRange::set(0, WebRange::Language, slCss);
    QTest::newRow("text") << "html" << 0u << "<p>text" << 5 << int(WebLanguageSet(slML));
    QTest::newRow("first column of a CSS line")
        << "html" << inCss << "a { }" << 1 << int(WebLanguageSet(slCss));
    QTest::newRow("right after <style>")
        << "html" << 0u << "<style>x" << 8 << int(WebLanguageSet(slCss));
    QTest::newRow("on the > of <style>")
        << "html" << 0u << "<style>x" << 7 << int(WebLanguageSet(slML));
    // The text has seven columns and no token after the ">", so CSS can be reported only if the
    // switch at the line's end is counted.
    QTest::newRow("past the end of a <style> line")
        << "html" << 0u << "<style>" << 9 << int(WebLanguageSet(slCss));
    QTest::newRow("PHP code") << "phpplain" << 0x60800000u << "echo 1;" << 3
                              << int(WebPhpLanguages);
}

void TestWebCore::activeLanguagesAt()
{
    QFETCH(QString, kind);
    QFETCH(quint32, range);
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(int, languages);
    TWebEngine engine;
    std::unique_ptr<TWebBase> h;
    if (kind == "html")
        h = std::make_unique<TWebHtmlSyn>();
    else
        h = std::make_unique<TWebPhpPlainSyn>();
    h->SetEngine(&engine);
    QCOMPARE(int(h->GetActiveLanguagesAt(range, line, 0, column)), languages);
}

// The switch to CSS waits for the step after the ">" and must happen even when that step only
// reaches the end of the line, or the next line would start in the wrong language.
void TestWebCore::styleAtLineEndSwitchesOnTheNextStep()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    h.SetRange(0x12345 & WebRange::MLTagId.mask()); // a leftover tag id
    // SetLine already stands on the first token, "<", so two steps lead over the tag name to ">".
    h.SetLine("<style>", 0);
    h.Next();
    h.Next();
    QCOMPARE(h.GetToken(), QString(">"));
    QCOMPARE(h.GetTokenKind(), stkMLTag);
    QCOMPARE(h.GetLanguage(), quint8(slML)); // the ">" still belongs to markup
    h.Next();
    QVERIFY(h.GetEol());
    QCOMPARE(h.GetTokenAttribute(), nullptr);
    QCOMPARE(h.GetRange(), quint32(slCss) << 29); // CSS, its bits clear
}

// The index picks a role such as whitespace or string, and the answer depends on the language the
// highlighter is in at that point, not only on its class.
void TestWebCore::defaultAttributes()
{
    TWebEngine engine;
    TWebPhpCliSyn h;
    h.SetEngine(&engine);
    h.ResetRange();
    h.SetLine("text", 0);
    QCOMPARE(h.GetDefaultAttribute(0), engine.Attri(TWebAttri::PhpCliInlineText));
    QCOMPARE(h.GetDefaultAttribute(1), nullptr);
    TWebHtmlSyn html;
    html.SetEngine(&engine);
    // The range is set before the line so that the HTML highlighter starts it inside script.
    html.SetRange(WebRange::set(0, WebRange::Language, slEs));
    html.SetLine("x", 0);
    QCOMPARE(html.GetDefaultAttribute(4), engine.Attri(TWebAttri::EsWhitespace));
    QCOMPARE(html.GetDefaultAttribute(3), engine.Attri(TWebAttri::EsString));
    html.SetEnabled(false); // whitespace of the highlighter's own base language
    QCOMPARE(html.GetDefaultAttribute(4), engine.Attri(TWebAttri::MLWhitespace));
}

// One token as a read met it: where, what, how painted, and the range word after it.
struct TReadToken
{
    int pos, len, kind;
    TWebAttribute *attribute;
    quint32 range;
    // Compares every member, the attribute by its address. Two reads can therefore be equal only
    // if their highlighters use the same engine.
    friend bool operator==(const TReadToken &, const TReadToken &) = default;
};

// The tokens from the current one on, at most `count`.
static QList<TReadToken> readOn(TWebBase &h, int count = INT_MAX)
{
    QList<TReadToken> tokens;
    // Next runs before the count is checked again, so a read cut short leaves h on the first token
    // not yet taken, and a second call goes on without a gap.
    for (; !h.GetEol() && tokens.size() < count; h.Next())
        tokens.append({h.GetTokenPos(), h.GetTokenLen(), h.GetTokenKindOrdinal(),
                       h.GetTokenAttribute(), h.GetRange()});
    return tokens;
}

void TestWebCore::longLineReadFromKeptStates_data()
{
    // Each row is repeated 2000 times to make the line. Even the style row, with 39 characters,
    // gives 78000, long enough for many states to be kept along it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("row");
    QTest::newRow("markup, PHP, script and style")
        << "html"
        << "<div class=\"row\"><span id=\"a1\">caf\u00e9 &amp; text</span> <?php if ($items[1] "
           "> 0) { echo htmlspecialchars($name . \"-1\"); } ?> <script>function g1(a) { return "
           "[a, (a + 1)].join(','); }</script> <style>.c1 { color: #336699; margin: 0 4px; "
           "}</style> ";
    // Whitespace after a ruleset changes its attribute one token late.
    QTest::newRow("style rulesets") << "css"
                                    << ".c1 { color: red; }  p  { margin: 0 } \t";
    QTest::newRow("PHP doc comment tags") << "phpplain"
                                          << " * @param int $a @return string {@link x} ";
    QTest::newRow("script") << "js"
                            << "var a = [1, 'x', /re/g]; if (a) { b(\"s\"); } /* c */ ";
}

// A look at a point far along a long line goes on from a state kept while the line was read
// before: it meets the tokens, attributes and range words a read from the line's start meets,
// and the languages there are the same.
void TestWebCore::longLineReadFromKeptStates()
{
    QFETCH(QString, kind);
    QFETCH(QString, row);
    TWebEngine engine;
    const WebTestUtil::Factory factory = WebTestUtil::factoryFor(kind);
    QVERIFY(factory);
    auto make = [&] {
        std::unique_ptr<TWebBase> h = factory();
        h->SetEngine(&engine);
        return h;
    };
    // A PHP doc comment runs on from the line before, its lines led by "*".
    const bool doc = kind == "phpplain";
    const QString line = (doc ? QString(" * ") : QString()) + row.repeated(2000);
    auto fresh = make();
    fresh->ResetRange();
    if (doc) {
        // Reading the opening line to its end leaves the range word of an open doc comment, which
        // then becomes the start of the long line. For the other kinds the start is the plain
        // reset range.
        fresh->SetLine("/**", 2);
        readOn(*fresh);
    }
    const quint32 start = fresh->GetRange();
    fresh->SetLine(line, 3);
    // The reference for everything below: one read from the line's start by a highlighter that has
    // seen no part of the line before.
    const QList<TReadToken> whole = readOn(*fresh);

    auto kept = make();
    kept->SetRange(start);
    kept->SetLine(line, 3);
    QCOMPARE(readOn(*kept), whole);
    // States are kept as a side effect of reading, so this holds only after the full read just
    // above.
    QVERIFY(kept->KeptStates() > 10);
    // A few columns read on to the line's end and compare the languages there; columns all
    // along the line (each resuming from another kept state) read on for a few tokens.
    const QList<int> ends = {0, 1, int(line.size()) - 3, int(line.size()), int(line.size()) + 5};
    // The end columns come first in the list, and the loop relies on that: an index below
    // ends.size() marks a column to be read through to the line's end.
    QList<int> columns = ends;
    for (int column = 2; column < line.size(); column += 611)
        columns << column;
    for (int i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        const bool toEnd = i < ends.size();
        // Another line read in between leaves nothing of its own behind.
        kept->SetRange(start);
        kept->SetLine("@a @b", 9);
        readOn(*kept);
        kept->SetRange(start);
        // The range has to be set first, because a kept state is good only for the same start
        // range, line number and text.
        kept->SetLineBefore(line, 3, column);
        // The read may resume well before the column but not at or after it. For column 0 the
        // bound is raised to 1, which leaves position 0 as the only choice.
        QVERIFY(kept->GetTokenPos() < qMax(column, 1));
        const QList<TReadToken> rest = readOn(*kept, toEnd ? INT_MAX : 40);
        QVERIFY(!rest.isEmpty());
        // Positions are part of the comparison, so although the row repeats, a token can match
        // only its own place in the full read.
        const qsizetype at = whole.indexOf(rest.first());
        QVERIFY2(at >= 0, qPrintable(QString("column %1").arg(column)));
        QCOMPARE(rest, toEnd ? whole.mid(at) : whole.mid(at, rest.size()));
        for (int p : {column, column + 1})
            if (toEnd)
                QCOMPARE(kept->GetActiveLanguagesAt(start, line, 3, p),
                         make()->GetActiveLanguagesAt(start, line, 3, p));
    }
    kept->SetRange(start);
    kept->SetLineBefore(line, 3, int(line.size()));
    // Shows that the kept states were really used: a read from the start would stand at 0, far
    // from the end.
    QVERIFY(kept->GetTokenPos() > line.size() - 5000);
    // Another text, start range or line number keeps nothing from before.
    QString changed = line;
    // The length stays the same, so only the text itself can tell the two lines apart.
    changed[10] = QLatin1Char('\'');
    kept->SetRange(start);
    kept->SetLineBefore(changed, 3, int(line.size()));
    QCOMPARE(kept->GetTokenPos(), 0);
    kept->SetRange(start);
    kept->SetLineBefore(line, 4, int(line.size()));
    QCOMPARE(kept->GetTokenPos(), 0);
    // Flipping the lowest bit gives a start range that is sure to differ from the one the states
    // were kept for.
    kept->SetRange(start ^ 1u);
    kept->SetLineBefore(line, 3, int(line.size()));
    QCOMPARE(kept->GetTokenPos(), 0);
}

// The line handed in may borrow its characters from a text that goes before the next read (the
// parser thread's lines point into the file's text, freed after each file); the states kept along
// a long line hold for another line of the same number and length only when its text is the
// same, which is told without reading the characters that went.
void TestWebCore::keptLineOutlivesBorrowedText()
{
    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    const QString row = QStringLiteral("<p class=\"a\">text</p> ");
    // 22 characters, so the 50000 repeats make one line of 1100000 characters.
    const QString firstText = row.repeated(50000);
    // Takes three tokens from where the highlighter resumes and leaves it on the fourth, so a
    // following readOn can carry on to the line's end.
    auto readFrom = [&](const QString &line, int column) {
        h.ResetRange();
        h.SetLineBefore(line, 0, column);
        return readOn(h, 3);
    };
    auto first = std::make_unique<TBorrowedText>(firstText);
    readFrom(first->Text(), 0);
    // Reads the rest of the line, which is what lays down the states that must later be refused.
    readOn(h);
    QVERIFY(h.KeptStates() > 10);
    // Another file's first line, as long, read after the first file's text went: its tokens
    // stand one column further on.
    const QString secondText = " " + firstText.chopped(1);
    const TBorrowedText second(secondText);
    // From here on the characters behind the first line are gone, so the highlighter must not go
    // back to them to compare the lines.
    first.reset();

    TWebHtmlSyn fresh;
    fresh.SetEngine(&engine);
    fresh.ResetRange();
    fresh.SetLine(secondText, 0);
    const QList<TReadToken> whole = readOn(fresh);
    const int far = int(secondText.size()) - 100;
    const QList<TReadToken> read = readFrom(second.Text(), far);
    QVERIFY(!read.isEmpty());
    // Nothing has been kept for the second text yet, so the read begins with its very first token
    // although a far column was asked for.
    QCOMPARE(read.first(), whole.first());
    // Read once, the same text read again goes on from a state kept along it.
    readOn(h);
    const QList<TReadToken> again = readFrom(second.Text(), far);
    // Now the read must resume within 5000 characters of the column asked for, and the check after
    // it makes sure that the token found there belongs to this text.
    QVERIFY(again.first().pos > far - 5000);
    QVERIFY(whole.contains(again.first()));
}

// Provides main with a QCoreApplication, so the tests run without a display. The moc output is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestWebCore)
#include "test_webcore.moc"

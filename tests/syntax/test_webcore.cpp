// The engine core: range word fields, the scan cycle and language switching, attributes, and how
// options travel between the engine and its highlighters.

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebKeywords.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebOptions.h"

#include <QSignalSpy>
#include <QTest>

class TestWebCore : public QObject
{
    Q_OBJECT

private slots:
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
};

void TestWebCore::rangeFieldsKeepNeighbours_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint32>("value");
    QTest::newRow("js range takes the low 3 bits of 200") << 14 << 3 << 200u;
    QTest::newRow("markup tag id") << 0 << 7 << 300u;
    QTest::newRow("markup range") << 13 << 4 << 0xFFu;
    QTest::newRow("php range") << 23 << 3 << 9u;
    QTest::newRow("language") << 29 << 3 << 12u;
    QTest::newRow("heredoc id") << 17 << 9 << 0x3FFu;
}

void TestWebCore::rangeFieldsKeepNeighbours()
{
    QFETCH(int, shift);
    QFETCH(int, width);
    QFETCH(quint32, value);
    const WebRange::Field f{unsigned(shift), unsigned(width)};
    for (quint32 start : {0u, 0xFFFFFFFFu, 0xA5A5A5A5u}) {
        const quint32 r = WebRange::set(start, f, value);
        QCOMPARE(WebRange::get(r, f), value & ((1u << width) - 1));
        QCOMPARE(r & ~f.mask(), start & ~f.mask());
    }
}

void TestWebCore::engineRangeAccessors()
{
    TWebEngine engine;
    TWebInstance inst;
    engine.SetInstance(&inst);
    inst.Range = 0xFFFFFFFF;
    engine.SetRangeInt(3, 14, 200);
    QCOMPARE(engine.GetRangeInt(3, 14), 200u & 7);
    QCOMPARE(inst.Range | (7u << 14), 0xFFFFFFFFu);
    engine.SetRangeBit(12, false);
    QVERIFY(!engine.GetRangeBit(12));
    engine.SetMLRange(0x93); // masked to 7 bits, then to the 4-bit field
    QCOMPARE(engine.GetMLRange(), quint8(0x3));
    engine.SetTagIdField(80);
    QCOMPARE(engine.GetTagIdField(), 80u);
}

void TestWebCore::plainPhpStartsInPhpCode()
{
    TWebPhpPlainSyn h;
    h.ResetRange();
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
    for (int i = 1; i < engine.AttributeCount(); ++i)
        QVERIFY(QString::compare(engine.AttributeAt(i - 1)->Name(), engine.AttributeAt(i)->Name(),
                                 Qt::CaseInsensitive) < 0);
    QVERIFY(!engine.AttributeAt(-1) && !engine.AttributeAt(54));
    QCOMPARE(engine.KindAttribute(stkNull), nullptr);
    QCOMPARE(engine.KindAttribute(stkPhpKey)->Name(), QString("PHP: Keyword"));
    QCOMPARE(engine.KindAttribute(stkPhpInlineText)->Name(), QString("PHP: Inline text"));
    QCOMPARE(engine.KindAttribute(stkMLError)->Style(), quint8(wfsBold | wfsUnderline));
    TWebAttribute dup("php: keyword", TWebColor::none(), TWebColor::none(), 0);
    QVERIFY(!engine.AddAttribute(&dup)); // names are unique without regard to case
}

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
    h.SetActiveLanguages(WebLanguageSet(slML));
    QCOMPARE(h.GetTokenAttribute(), engine.InactiveAttri());
    h.SetActiveHighlighterSwitch(true); // narrows to the class's own language
    QCOMPARE(h.ActiveLanguages(), WebLanguageSet(slPhpML));
    h.SetActiveHighlighterSwitch(false);
    QCOMPARE(h.ActiveLanguages(), WebAllLanguages);
}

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
    const quint32 r1 = WebScanLine(h, 0, QString(QChar(0)).repeated(5) + "x", 0, &nuls);
    const quint32 r2 = WebScanLine(h, 0, QString("     x"), 0, &spaces);
    QCOMPARE(nuls, spaces);
    QCOMPARE(r1, r2);
}

QTEST_GUILESS_MAIN(TestWebCore)
#include "test_webcore.moc"

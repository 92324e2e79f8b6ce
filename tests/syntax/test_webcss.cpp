#include "syntax/WebCssData.h"

#include <QTest>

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
};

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
    QCOMPARE(CssFamilyShape(0).Slots, 335);
    QCOMPARE(CssFamilyShape(0).UsedSlots, 90);
    QCOMPARE(CssFamilyShape(1).Slots, 273);
    QCOMPARE(CssFamilyShape(1).UsedSlots, 112);
    QCOMPARE(CssFamilyShape(2).Slots, 191);
    QCOMPARE(CssFamilyShape(2).UsedSlots, 38);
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
    QTest::newRow("escaped") << QByteArray("c\\olor") << QByteArray("color") << true;
    QTest::newRow("escaped hyphen") << QByteArray("font\\-size") << QByteArray("font-size") << true;
    QTest::newRow("british") << QByteArray("colour") << QByteArray() << false;
    QTest::newRow("prefix") << QByteArray("colo") << QByteArray() << false;
    QTest::newRow("css2 only") << QByteArray("azimuth") << QByteArray("azimuth") << false;
    QTest::newRow("last") << QByteArray("z-index") << QByteArray("z-index") << false;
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
    if (expected.isEmpty()) {
        QCOMPARE(id, -1);
        return;
    }
    QVERIFY(id >= 0);
    QCOMPARE(QByteArray(CssPropNames[id]), expected);
    QCOMPARE(CssPropInVersion(id, 0), css1);
    QVERIFY(CssPropInVersion(id, 1));
}

void TestWebCss::valueByVersion_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<bool>("css1");
    QTest::addColumn<bool>("css21");
    auto row = [](const char *v, const char *p, bool c1, bool c21) {
        QTest::addRow("%s under %s", v, p) << QByteArray(v) << QByteArray(p) << c1 << c21;
    };
    row("inherit", "color", false, true);
    row("inherit", "z-index", false, true);
    row("orange", "color", false, true);
    row("red", "color", true, true);
    row("red", "width", false, false);
    row("transparent", "border-color", false, true);
    row("transparent", "background-color", true, true);
    row("transparent", "border", false, true);
    row("hidden", "border-top", false, true);
    row("solid", "border-top", true, true);
    row("hidden", "border-style", false, true);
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
    QTest::newRow("link") << QByteArray("link") << uint(CssSpecialPseudo1 | CssSpecialPseudo21);
    QTest::newRow("left") << QByteArray("left") << uint(CssSpecialPagePseudo);
    QTest::newRow("screen") << QByteArray("screen") << uint(CssSpecialMedia);
    QTest::newRow("page") << QByteArray("page") << uint(CssSpecialAtRule);
    QTest::newRow("auto") << QByteArray("auto") << uint(CssSpecialAutoUrl);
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
    for (int id = 0; id < CssValCount; ++id) {
        const QByteArray name(CssValNames[id]);
        const bool function =
            name == "attr" || name == "counter" || name == "rect" || name == "rgb" || name == "url";
        QCOMPARE(CssValIsFunction(id, 0), function);
        QCOMPARE(CssValIsFunction(id, 1), function);
    }
}

QTEST_APPLESS_MAIN(TestWebCss)
#include "test_webcss.moc"

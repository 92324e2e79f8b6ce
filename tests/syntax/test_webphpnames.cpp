/*
 * Checks a fixed table of PHP keyword and function names: the data behind each id, the hash slots
 * that index the ids, and the lookup from a word to an id for a PHP version. The data-driven tests
 * compare chosen rows, while the loops walk all ids or slots and compare totals, so that a change
 * to the data moves at least one expected number. Ids are positions in the table, so inserting or
 * removing a name shifts the ids after it and the literals here must move with them. The tests
 * share no state and can run in any order.
 */
#include "syntax/WebPhpNames.h"

#include <QTest>

#include <cstring>

namespace {

const uint8_t *bytes(const QByteArray &a)
{
    // The result points into the array's own buffer, so it is valid only while that array lives
    // and is not modified.
    return reinterpret_cast<const uint8_t *>(a.constData());
}

int findName(const QByteArray &word, int phpVersion)
{
    // The length is passed explicitly, so the lookup gets an empty word as length 0 and need not
    // rely on a terminator.
    return TWebPhpNames::find(bytes(word), int(word.size()), phpVersion);
}

// These values are passed as the version argument of existsIn and find; outOfRange uses 2 as a
// version that must find nothing.
constexpr int Php4 = 0;
constexpr int Php5 = 1;

} // namespace

// Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once per row added
// there. A failing QVERIFY or QCOMPARE returns from the running slot at once, so later checks in
// it are skipped.
class TestWebPhpNames : public QObject
{
    Q_OBJECT

private slots:
    // Ids, names and versions that code intelligence relies on.
    void ids_data()
    {
        // Each value streamed into a row must have exactly its column's type, in column order.
        // That is why the sub-kinds below are written 0u and 1u, and why the kinds are held as
        // uint.
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<uint>("kind");
        QTest::addColumn<bool>("php4");
        QTest::addColumn<bool>("php5");
        QTest::addColumn<uint>("subKind");
        const uint kw = TWebPhpNames::KindKeyword, fn = TWebPhpNames::KindFunction;
        QTest::newRow("first keyword") << 0 << QByteArray("__CLASS__") << kw << true << true << 0u;
        QTest::newRow("abstract") << 5 << QByteArray("abstract") << kw << false << true << 0u;
        QTest::newRow("cfunction") << 14 << QByteArray("cfunction") << kw << true << false << 0u;
        QTest::newRow("class") << 15 << QByteArray("class") << kw << true << true << 1u;
        QTest::newRow("clone") << 16 << QByteArray("clone") << kw << false << true << 1u;
        QTest::newRow("echo") << 24 << QByteArray("echo") << kw << true << true << 0u;
        QTest::newRow("extends") << 37 << QByteArray("extends") << kw << true << true << 3u;
        QTest::newRow("function") << 43 << QByteArray("function") << kw << true << true << 1u;
        QTest::newRow("implements") << 46 << QByteArray("implements") << kw << false << true << 3u;
        QTest::newRow("instanceof") << 49 << QByteArray("instanceof") << kw << false << true << 1u;
        QTest::newRow("interface") << 52 << QByteArray("interface") << kw << false << true << 1u;
        QTest::newRow("new") << 55 << QByteArray("new") << kw << true << true << 1u;
        QTest::newRow("old_function")
            << 58 << QByteArray("old_function") << kw << true << false << 0u;
        QTest::newRow("true") << 73 << QByteArray("true") << kw << true << true << 0u;
        QTest::newRow("last keyword") << 79 << QByteArray("xor") << kw << true << true << 0u;
        // Ids 79 and 80 pin the border between the first block of keywords and the functions.
        QTest::newRow("first function")
            << 80 << QByteArray("__halt_compiler") << fn << true << true << 0u;
        QTest::newRow("abs") << 81 << QByteArray("abs") << fn << true << true << 0u;
        QTest::newRow("aggregate") << 86 << QByteArray("aggregate") << fn << true << false << 0u;
        QTest::newRow("array_combine")
            << 129 << QByteArray("array_combine") << fn << false << true << 0u;
        // The name echo is in the table twice, as keyword 24 and as function 648; find_data
        // expects the keyword to win.
        QTest::newRow("echo function") << 648 << QByteArray("echo") << fn << true << true << 0u;
        QTest::newRow("mb_ereg") << 1971 << QByteArray("mb_ereg") << fn << true << false << 0u;
        QTest::newRow("mysqli_connect")
            << 2310 << QByteArray("mysqli_connect") << fn << false << true << 0u;
        QTest::newRow("pack") << 2968 << QByteArray("pack") << fn << true << true << 0u;
        QTest::newRow("PDF_activate_item")
            << 2992 << QByteArray("PDF_activate_item") << fn << false << true << 0u;
        QTest::newRow("strlen") << 3937 << QByteArray("strlen") << fn << true << true << 0u;
        QTest::newRow("last function")
            << 4397 << QByteArray("zlib_get_coding_type") << fn << true << true << 0u;
    }
    void ids()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, name);
        QFETCH(uint, kind);
        QFETCH(bool, php4);
        QFETCH(bool, php5);
        QFETCH(uint, subKind);
        // This comparison is case-sensitive, so it fixes the stored spelling, such as the capitals
        // of PDF_activate_item, although lookups ignore case.
        QCOMPARE(QByteArray(TWebPhpNames::name(id)), name);
        QCOMPARE(TWebPhpNames::nameLength(id), int(name.size()));
        QCOMPARE(TWebPhpNames::kind(id), kind);
        QCOMPARE(TWebPhpNames::existsIn(id, Php4), php4);
        QCOMPARE(TWebPhpNames::existsIn(id, Php5), php5);
        QCOMPARE(TWebPhpNames::subKind(id), subKind);
        // No bits outside kind, versions and sub-kind.
        QCOMPARE(TWebPhpNames::mask(id) & ~(TWebPhpNames::MaskKind | TWebPhpNames::MaskPhp4 |
                                            TWebPhpNames::MaskPhp5 | TWebPhpNames::MaskSubKind),
                 0u);
    }

    void outOfRange()
    {
        // The pointer itself is compared, because a QByteArray built from it would not tell a null
        // name from an empty one.
        QVERIFY(TWebPhpNames::name(-1) == nullptr);
        QVERIFY(TWebPhpNames::name(TWebPhpNames::NameCount) == nullptr);
        QCOMPARE(TWebPhpNames::mask(TWebPhpNames::NameCount), 0u);
        QVERIFY(TWebPhpNames::slot(TWebPhpNames::SlotCount).empty());
        QVERIFY(TWebPhpNames::slot(-1).empty());
        // strlen exists in both versions, so the -1 here can come only from the version number.
        QCOMPARE(findName("strlen", 2), -1);
        QCOMPARE(findName("", Php5), -1);
    }

    // The shape of the whole table: counts by kind and version, the keyword version lists, the
    // families the function data is made of and the slots they hash into. A lost, doubled or
    // mistyped line of the data shows here.
    void tableShape()
    {
        int keywords = 0, laterKeywords = 0, both = 0, only4 = 0, only5 = 0, noUnderscore = 0;
        QList<int> kw4Only, kw5Only;
        QMap<QByteArray, QPair<int, int>> families; // prefix -> (all, PHP 5 only)
        // None of these prefixes begins another, so a function counts for at most one family.
        // Matching is case-sensitive, hence the capitals in "PDF_".
        const QList<QByteArray> prefixes = {"ncurses_", "PDF_",   "newt_", "mysqli_", "imagick_",
                                            "pg_",      "maxdb_", "ps_",   "cpdf_",   "imap_"};
        for (int id = 0; id < TWebPhpNames::NameCount; ++id) {
            const bool p4 = TWebPhpNames::existsIn(id, Php4), p5 = TWebPhpNames::existsIn(id, Php5);
            // With this checked, "not in PHP 4" means "PHP 5 only" in the counts below.
            QVERIFY(p4 || p5);
            // This test must come first: these keywords have ids above the functions, so they
            // would otherwise be checked and counted as functions.
            if (id >= TWebPhpNames::LaterKeywordId) {
                QCOMPARE(TWebPhpNames::kind(id), TWebPhpNames::KindKeyword);
                QVERIFY(!p4);
                ++laterKeywords;
                continue;
            }
            if (id < TWebPhpNames::FirstFunctionId) {
                QCOMPARE(TWebPhpNames::kind(id), TWebPhpNames::KindKeyword);
                ++keywords;
                if (!p5)
                    kw4Only << id;
                if (!p4)
                    kw5Only << id;
                continue;
            }
            QCOMPARE(TWebPhpNames::kind(id), TWebPhpNames::KindFunction);
            QCOMPARE(TWebPhpNames::subKind(id), 0u);
            if (p4 && p5)
                ++both;
            else if (p4)
                ++only4;
            else
                ++only5;
            const QByteArray n(TWebPhpNames::name(id));
            if (!n.contains('_'))
                ++noUnderscore;
            for (const QByteArray &p : prefixes) {
                if (n.startsWith(p)) {
                    ++families[p].first;
                    if (!p4)
                        ++families[p].second;
                }
            }
            // Dictionary order, case ignored, except where a digit sorts after "_" or a letter.
            const QByteArray prev(TWebPhpNames::name(id - 1));
            // The first function is skipped because its predecessor is the keyword xor, which
            // sorts after "__halt_compiler". Byte order puts digits before "_" and letters: the 6
            // of base64_decode is 0x36 and "_" is 0x5F, so a predecessor with "_" at that place
            // compares greater.
            if (id > TWebPhpNames::FirstFunctionId && prev.toLower() > n.toLower()) {
                const QList<QByteArray> knownDigitOrder = {"base64_decode", "image2wbmp", "nl2br",
                                                           "geoip_country_code3_by_name",
                                                           "spl_autoload_call"};
                QVERIFY2(knownDigitOrder.contains(n), n.constData());
            }
        }
        QCOMPARE(keywords, 80);
        QCOMPARE(laterKeywords, TWebPhpNames::LaterKeywordCount);
        // The three counts add up to 4318 functions, which are ids 80 to 4397 and agree with the
        // last function row in ids_data.
        QCOMPARE(both, 2736);
        QCOMPARE(only5, 1531);
        QCOMPARE(only4, 51);
        QCOMPARE(noUnderscore, 536);
        QCOMPARE(kw4Only, QList<int>({14, 58}));
        // With the two PHP 4 keywords above, these 14 leave 64 of the first 80 keywords in both
        // versions.
        QCOMPARE(kw5Only, QList<int>({5, 13, 16, 35, 39, 46, 49, 52, 60, 62, 63, 64, 72, 74}));
        QCOMPARE(families["ncurses_"], qMakePair(160, 0));
        // 138 names, 51 of them PHP 5 only, leave 87 that PHP 4 has too.
        QCOMPARE(families["PDF_"], qMakePair(138, 51));
        QCOMPARE(families["newt_"].first, 116);
        QCOMPARE(families["newt_"].second, 115);
        QCOMPARE(families["mysqli_"], qMakePair(112, 112));
        QCOMPARE(families["imagick_"], qMakePair(108, 108));
        QCOMPARE(families["pg_"].first, 107);
        QCOMPARE(families["maxdb_"].first, 91);
        QCOMPARE(families["ps_"].first, 73);
        QCOMPARE(families["cpdf_"].first, 72);
        QCOMPARE(families["imap_"].first, 71);
    }

    void slotTable()
    {
        int filled = 0, single = 0, largest = 0, total = 0, maxHash = 0;
        for (int h = 0; h < TWebPhpNames::SlotCount; ++h) {
            const auto ids = TWebPhpNames::slot(h);
            if (ids.empty())
                continue;
            ++filled;
            single += ids.size() == 1;
            largest = std::max(largest, int(ids.size()));
            total += int(ids.size());
            // Slots are visited in ascending order, so the last assignment leaves the highest slot
            // in use.
            maxHash = h;
            for (size_t i = 0; i < ids.size(); ++i) {
                const int id = ids[i];
                const QByteArray n(TWebPhpNames::name(id));
                // Hashing the stored name again must lead back to the slot that lists it, or a
                // lookup would search the wrong slot.
                QCOMPARE(TWebPhpNames::hash(reinterpret_cast<const uint8_t *>(n.constData()),
                                            int(n.size())),
                         h);
                // Strictly ascending ids rule out duplicates within a slot and put a keyword of
                // the first block before a function of the same name.
                if (i > 0)
                    QVERIFY(ids[i - 1] < ids[i]);
            }
        }
        // A name has one hash and a slot holds no id twice, so this total means that no id is left
        // out.
        QCOMPARE(total, TWebPhpNames::NameCount);
        QCOMPARE(filled, 464);
        QCOMPARE(single, 60);
        QCOMPARE(largest, 34);
        QCOMPARE(maxHash, 644);
        // The slot holds keyword echo, function echo and pack, so it covers both a repeated name
        // and a plain collision.
        const auto s31 = TWebPhpNames::slot(31);
        QCOMPARE(QList<int>(s31.begin(), s31.end()), QList<int>({24, 648, 2968}));
    }

    void find_data()
    {
        // The two numbers are the ids expected for PHP 4 and PHP 5, with -1 for not found.
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("php4");
        QTest::addColumn<int>("php5");
        QTest::newRow("true") << QByteArray("true") << 73 << 73;
        QTest::newRow("TRUE") << QByteArray("TRUE") << 73 << 73;
        QTest::newRow("True") << QByteArray("True") << 73 << 73;
        QTest::newRow("try is PHP 5") << QByteArray("try") << -1 << 74;
        QTest::newRow("public is PHP 5") << QByteArray("public") << -1 << 64;
        QTest::newRow("old_function is PHP 4") << QByteArray("old_function") << 58 << -1;
        QTest::newRow("ECHO is the keyword") << QByteArray("ECHO") << 24 << 24;
        QTest::newRow("print keyword wins") << QByteArray("print") << 61 << 61;
        QTest::newRow("strlen") << QByteArray("strlen") << 3937 << 3937;
        QTest::newRow("StrLen") << QByteArray("StrLen") << 3937 << 3937;
        QTest::newRow("pack in the echo slot") << QByteArray("pack") << 2968 << 2968;
        QTest::newRow("aggregate is PHP 4") << QByteArray("aggregate") << 86 << -1;
        QTest::newRow("array_combine is PHP 5") << QByteArray("array_combine") << -1 << 129;
        QTest::newRow("abs") << QByteArray("abs") << 81 << 81;
        QTest::newRow("PDF family any case") << QByteArray("pdf_activate_item") << -1 << 2992;
        QTest::newRow("unknown") << QByteArray("strlenx") << -1 << -1;
        // The word is pack spelled backwards: the same letters in another order must not match.
        QTest::newRow("same hash other name") << QByteArray("kcap") << -1 << -1;
        QTest::newRow("hash beyond the table")
            << QByteArray("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz") << -1 << -1;
        // The hex escape ends at e9 because n is not a hex digit; a following letter from a to f
        // would become part of it.
        QTest::newRow("high bytes do not fold") << QByteArray("str\xe9n") << -1 << -1;
        // Later keywords have ids above the functions, yet are found in any case like the others.
        QTest::newRow("namespace is PHP 5") << QByteArray("Namespace") << -1 << 4405;
        QTest::newRow("__TRAIT__ is PHP 5") << QByteArray("__TRAIT__") << -1 << 4411;
    }
    void find()
    {
        QFETCH(QByteArray, word);
        QFETCH(int, php4);
        QFETCH(int, php5);
        QCOMPARE(findName(word, Php4), php4);
        QCOMPARE(findName(word, Php5), php5);
    }

    // Every name is found for each version that has it: as itself, or as the keyword of the
    // same name, which comes first.
    void everyNameIsFound()
    {
        for (int id = 0; id < TWebPhpNames::NameCount; ++id) {
            const QByteArray n(TWebPhpNames::name(id));
            for (int v : {Php4, Php5}) {
                if (!TWebPhpNames::existsIn(id, v))
                    continue;
                const int found = findName(n, v);
                // For example, looking up the name of id 648 gives 24, the keyword echo.
                if (found != id) {
                    // The range is checked first, so that a result of -1 fails here with the name
                    // as message, before it is used as an id.
                    QVERIFY2(found >= 0 && found < TWebPhpNames::KeywordCount, n.constData());
                    QCOMPARE(QByteArray(TWebPhpNames::name(found)).toLower(), n.toLower());
                }
            }
        }
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestWebPhpNames)
#include "test_webphpnames.moc"

// The auto-correction list: entry lines, the list file, whole-text correction and the word before
// the caret, as tables.
#include "shell/uAutoCorrect.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Table-driven tests that feed short strings through the auto-correction functions and compare the
// results. Qt Test pairs each slot with its "_data" slot by name and runs it once per row; QFETCH
// and QTEST look columns up by name at run time. Whole-text correction and the caret lookup share
// one fixture list, so a changed entry can shift results in both tables. The list file test has no
// table and works in a temporary folder.
Q_DECLARE_METATYPE(TAutoCorrectEntry)

namespace {

// The entries are chosen to collide: "adn" is the beginning of "adnd", and "a" and "b" correct
// into each other.
QList<TAutoCorrectEntry> list()
{
    return AutoCorrectEntries({
        QStringLiteral("teh\tthe"),
        QStringLiteral("dont\tdon't"),
        QStringLiteral("(c)\t\u00A9"),
        QStringLiteral("adn\tand"),
        QStringLiteral("adnd\tand so on"),
        QStringLiteral("recieve\treceive"),
        QStringLiteral("gr\u00F6\u00DFe\tGr\u00F6\u00DFe"),
        QStringLiteral("empty"),     // no correction: never used
        QStringLiteral("\tnothing"), // no original: never used
        QStringLiteral("a\tb"),      // a correction is not corrected again
        QStringLiteral("b\ta"),
    });
}

} // namespace

class TestAutoCorrect : public QObject
{
    Q_OBJECT

private slots:
    void splitEntries_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("correction");
        QTest::newRow("one tab") << "teh\tthe"
                                 << "teh"
                                 << "the";
        // Splitting at the last tab lets an original contain tabs, while a correction cannot.
        QTest::newRow("two tabs: the last splits") << "a\tb\tc"
                                                   << "a\tb"
                                                   << "c";
        QTest::newRow("no tab") << "word"
                                << "word"
                                << "";
        QTest::newRow("trailing tab") << "word\t"
                                      << "word"
                                      << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void splitEntries()
    {
        QFETCH(QString, line);
        const TAutoCorrectEntry entry = SplitAutoCorrectEntry(line);
        QTEST(entry.Original, "original");
        QTEST(entry.Correction, "correction");
    }

    // The list file: lines of any line break and encoding; a missing file leaves the list alone.
    void listFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(AutoCorrectFileName));
        // The seed entry shows both outcomes: it must survive a failed load and be gone after a
        // successful one.
        QList<TAutoCorrectEntry> entries{{QStringLiteral("kept"), QStringLiteral("yes")}};
        // Nothing has been written to the path yet, so this is the missing-file case.
        QVERIFY(!LoadAutoCorrectFile(path, &entries));
        QCOMPARE(entries.size(), 1);

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The accented letters are written as UTF-8 bytes, and the line breaks mix CRLF with a
        // bare LF. The last original is 310 characters long, so a short fixed line buffer would
        // cut off its correction.
        file.write("teh\tthe\r\nr\xC3\xA9sum\xC3\xA9\tCV\nlong line " + QByteArray(300, 'x') +
                   "\tshort\r\n");
        // Closing flushes the buffered bytes; without it the load could see an incomplete file.
        file.close();
        QVERIFY(LoadAutoCorrectFile(path, &entries));
        // Three, not four: the load replaces the list, and the final line break adds no empty
        // entry.
        QCOMPARE(entries.size(), 3);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(entries[0], (TAutoCorrectEntry{QStringLiteral("teh"), QStringLiteral("the")}));
        QCOMPARE(entries[1].Original, QStringLiteral("r\u00E9sum\u00E9"));
        QCOMPARE(entries[2].Correction, QStringLiteral("short"));
    }

    void correctText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("maintainCase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("words") << "teh cat adn teh dog" << true << true << "the cat and the dog";
        // Letters, digits and the underscore all continue a word, so only the last "teh" stands
        // alone.
        QTest::newRow("only whole words")
            << "tehran adnan _teh teh1 teh" << true << true << "tehran adnan _teh teh1 the";
        QTest::newRow("punctuation around") << "(teh), \"adn\"; teh.\n"
                                            << true << true << "(the), \"and\"; the.\n";
        // An all-capitals word gives an all-capitals correction, a leading capital only a leading
        // capital.
        QTest::newRow("capitals kept")
            << "Teh TEH teh DONT Dont" << true << true << "The THE the DON'T Don't";
        QTest::newRow("case ignored, not kept") << "Teh TEH" << true << false << "the the";
        QTest::newRow("case matters") << "Teh TEH teh" << false << true << "Teh TEH the";
        QTest::newRow("longest original first") << "adnd adn" << true << true << "and so on and";
        // An original edged by symbols needs no word boundary: the "(c)" right after "f" is
        // replaced too.
        QTest::newRow("original of symbols")
            << "Copyright (c) 2008, f(c)" << true << true << "Copyright \u00A9 2008, f\u00A9";
        // The correction's own capital stays although the text is lower case, and the "r" in the
        // second word blocks a match.
        QTest::newRow("non-ASCII words") << "die gr\u00F6\u00DFe, gr\u00F6\u00DFer" << true << true
                                         << "die Gr\u00F6\u00DFe, gr\u00F6\u00DFer";
        // Running the entries one after another would turn "a b" into "b b" and then "a a".
        QTest::newRow("one pass: no chain") << "a b ab" << true << true << "b a ab";
        QTest::newRow("unused entries") << "empty nothing" << true << true << "empty nothing";
        QTest::newRow("CRLF lines") << "teh\r\nadn\r\n" << true << true << "the\r\nand\r\n";
        QTest::newRow("PHP code") << "<?php // recieve teh\n$teh = recieve(); ?>" << true << true
                                  << "<?php // receive the\n$the = receive(); ?>";
        QTest::newRow("empty text") << "" << true << true << "";
    }
    void correctText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, maintainCase);
        // The braces fill two neighbouring bools by position, so swapped values would still
        // compile; the rows with unequal flags catch that.
        QTEST(AutoCorrectText(text, list(), {ignoreCase, maintainCase}), "expected");
    }

    // The word before the caret: where it starts and what replaces it.
    void wordBefore_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("replacement");
        // "echo " takes five characters, so the word starts at index 5.
        QTest::newRow("word") << "echo teh" << 5 << "the";
        QTest::newRow("capital") << "Teh" << 0 << "The";
        QTest::newRow("longest") << "x adnd" << 2 << "and so on";
        QTest::newRow("symbols") << "a(c)" << 1 << "\u00A9";
        // A start of -1 means no match is expected; here the "m" makes "teh" part of a longer
        // word.
        QTest::newRow("end of a longer word") << "mteh" << -1 << "";
        QTest::newRow("not at the end") << "teh " << -1 << "";
        QTest::newRow("empty") << "" << -1 << "";
    }
    void wordBefore()
    {
        QFETCH(QString, before);
        QFETCH(int, start);
        qsizetype at = -1;
        QString replacement;
        // The empty braces take the default options, which must ignore case and keep capitals for
        // "Teh" to give "The".
        const bool found = AutoCorrectWordBefore(before, list(), {}, &at, &replacement);
        QCOMPARE(found, start >= 0);
        // Position and replacement are compared only after a match, so the replacement column of
        // the -1 rows is just a filler.
        if (found) {
            QCOMPARE(int(at), start);
            QTEST(replacement, "replacement");
        }
    }
};

QTEST_GUILESS_MAIN(TestAutoCorrect)
#include "test_autocorrect.moc"

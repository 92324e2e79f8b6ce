/*
 * Checks the path, text and HTML helpers, the temporary file functions and the message table by
 * comparing their results with fixed expectations. Tests with a data function take their inputs
 * from its rows, while the others hold their cases inline. The temporary file tests work on the
 * real file system, and one of them skips itself unless the system's temporary folder is unusable.
 * The message test reads its expectations from a text file in the test data folder, whose line
 * order has to match the table's.
 */
#include "shell/dlgConstants.h"
#include "shell/uGeneral.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// Qt Test runs the private slots. It calls a slot ending in _data first, then the slot of the same
// name once for each row, so the names and types in QFETCH must match the columns added there.
class TestGeneral : public QObject
{
    Q_OBJECT

private slots:
    void getFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder") << "/srv/www/a.php"
                                << "a.php";
        // Only a slash separates folders: a colon or backslash is an ordinary character in a file
        // name and must come through.
        QTest::newRow("colon is a name character") << "/srv/C:a.php"
                                                   << "C:a.php";
        QTest::newRow("backslash is a name character") << "/srv/x\\a.php"
                                                       << "x\\a.php";
        QTest::newRow("bare name") << "a.php"
                                   << "a.php";
        QTest::newRow("trailing slash") << "/srv/www/"
                                        << "";
    }
    void getFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(GetFileName(path), expected);
    }

    void textBefore()
    {
        QCOMPARE(TextBefore("key=value", "="), QString("key"));
        // A separator that is not found gives an empty string, not the whole text, so the result
        // is the same as for a separator at the very start.
        QCOMPARE(TextBefore("key=value", ":"), QString());
        QCOMPARE(TextBefore("=value", "="), QString());
    }

    void splitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty pieces kept") << "a,,b"
                                           << "," << QStringList{"a", "", "b"};
        // Empty text still makes one empty piece, so the list has size 1, not 0.
        QTest::newRow("empty text") << ""
                                    << "," << QStringList{""};
        QTest::newRow("trailing separator") << "a,"
                                            << "," << QStringList{"a", ""};
        QTest::newRow("long separator") << "a<>b<>c"
                                        << "<>" << QStringList{"a", "b", "c"};
    }
    void splitText()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, expected);
        // The old entry shows that SplitText replaces what the list held; appending would leave
        // "stale" in front.
        QStringList list{"stale"};
        SplitText(list, text, separator);
        QCOMPARE(list, expected);
    }

    void entities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("amp and copy") << QString("a & b \u00A9") << "a &amp; b &copy;";
        QTest::newRow("latin letters")
            << QString("\u00C6 \u00E5 \u00FF") << "&AElig; &aring; &yuml;";
        // These two signs sit among the accented letters in Latin-1 but are not letters, so
        // neither direction changes them.
        QTest::newRow("times and divide stay")
            << QString("\u00D7\u00F7") << QString("\u00D7\u00F7");
        QTest::newRow("quote, reg, euro") << QString("\"\u00AE\u20AC") << "&quot;&reg;&euro;";
        QTest::newRow("plain") << "abc"
                               << "abc";
    }
    void entities()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(TextToHtmlEntities(text), html);
        QCOMPARE(HtmlEntitiesToText(html), text);
    }

    void entitiesRoundTripOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("escaped entity") << "&copy; &amp;euro; &AElig;";
        QTest::newRow("stray ampersands") << "a & b && c &; &unknown; &";
        QTest::newRow("mixed") << QString("\u00E9t\u00E9 &eacute; \u20AC <b>\"x\"</b>");
    }
    void entitiesRoundTripOnce()
    {
        // Decoding gives back exactly what was encoded: an entity the text held literally stays.
        QFETCH(QString, text);
        QCOMPARE(HtmlEntitiesToText(TextToHtmlEntities(text)), text);
        QCOMPARE(HtmlEntitiesToText("&amp;copy;"), QString("&copy;"));
    }

    void stripTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bold") << "a <b>bold</b> text"
                              << "a bold text";
        QTest::newRow("no tags") << "plain"
                                 << "plain";
        // The last < has no > after it, so it is text and stays.
        QTest::newRow("unclosed kept") << "a <b>x</b> < y"
                                       << "a x < y";
        // A tag runs from the first < to the next >, so "<<a>" goes and "b>" stays, its > having
        // no opening left.
        QTest::newRow("nested open") << "<<a>b>"
                                     << "b>";
    }
    void stripTags()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripTags(text), expected);
    }

    void tempFiles()
    {
        const QString folder = GetTempFolder();
        QVERIFY(folder.endsWith('/'));
        QFileInfo folderInfo(folder);
        QVERIFY(folderInfo.isDir());
        QCOMPARE(int(folderInfo.permissions() & (QFile::ReadGroup | QFile::ReadOther)), 0);

        const QString name = MakeTempFileName(".php");
        QVERIFY(name.startsWith(folder));
        QVERIFY(name.endsWith(".tmp.php"));
        QFileInfo info(name);
        // The call makes the empty file as well as the name, which keeps the name taken for the
        // next call.
        QVERIFY(info.exists());
        QCOMPARE(info.size(), 0);
        QVERIFY(MakeTempFileName(".php") != name);
        QVERIFY(QFile::remove(name));
    }

    // Run with TMPDIR naming a folder that cannot be made (see CMakeLists.txt): the private
    // folder is made elsewhere, still the user's own, and its files have names of their own.
    void tempFolderWithoutSystemTemp()
    {
        // mkpath also succeeds when the folder already exists, so an ordinary run skips here.
        if (QDir().mkpath(QDir::tempPath()))
            QSKIP("the system's temporary folder is usable here");
        QVERIFY(HasPrivateTempFolder());
        const QString folder = GetTempFolder();
        QVERIFY(QFileInfo(folder).isDir());
        // Made in a folder of the user's own, not one that others may write to.
        const QFileInfo parent(QFileInfo(QDir::cleanPath(folder)).absolutePath());
        // cleanPath drops the closing slash first; with it, absolutePath would give the folder
        // itself instead of its parent.
        QVERIFY2(!(parent.permissions() & QFile::WriteOther), qPrintable(folder));
        QVERIFY2(!parent.absoluteFilePath().startsWith("/tmp"), qPrintable(folder));
        QCOMPARE(int(QFileInfo(folder).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)),
                 0);
        const QString name = MakeTempFileName(".htm");
        QVERIFY(name.startsWith(folder));
        QVERIFY(MakeTempFileName(".htm") != name);
    }

    void messageTexts()
    {
        // The whole table, key by key and in order, against the list of texts the program shows.
        QFile file(TARVELO_TEST_DATA "/message_texts.txt");
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int i = 0;
        while (!file.atEnd()) {
            // The last character is cut as the line break, so the file's last line must end with
            // one too.
            const QString line = QString::fromUtf8(file.readLine()).chopped(1);
            if (line.startsWith('#'))
                continue;
            const QString key = line.section('\t', 0, 0);
            // Everything after the first tab is the text, further tabs included.
            const QString text = line.section('\t', 1);
            // Stops the test before an index past the table is turned into a TMsg.
            QVERIFY2(i < TfrmConstants::Count(), qPrintable(key));
            QCOMPARE(TfrmConstants::KeyName(TMsg(i)), key);
            QCOMPARE(TfrmConstants::Text(TMsg(i)), text);
            QCOMPARE(TfrmConstants::Text(key), text);
            ++i;
        }
        // A list that ends early would pass the loop, so the number of lines read is checked too.
        // A new message needs its line at the same place in the list and both counts raised.
        QCOMPARE(i, 156);
        QCOMPARE(TfrmConstants::Count(), 156);
        QCOMPARE(TfrmConstants::Text("lblNoSuchKey"), QString());
    }
};

QTEST_GUILESS_MAIN(TestGeneral)
#include "test_general.moc"

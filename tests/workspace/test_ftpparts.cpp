/*
 * Checks the FTP helpers that work on text, numbers and local files alone, with no server or
 * connection. Listing bytes are parsed into entries, whose names are then tested for keeping their
 * bytes, for how they are shown and for whether they may be used on the server or locally. Other
 * tests cover size rounding, transfer percentages under a clock moved by hand, log levels and
 * message patterns. The last one works on a book file set through static calls, so that setting
 * outlives the test unless it is taken back.
 */
#include "workspace/ftp/FtpExtraFileData.h"
#include "workspace/ftp/FtpKeptCopies.h"
#include "workspace/ftp/FtpListParser.h"
#include "workspace/ftp/FtpListRows.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/FtpTransferProgress.h"
#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uRemoteFileNames.h"

#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <limits>

// Most cases are tables: the slot ending in "_data" adds rows, and its partner runs once for each.
// Dates are compared only where the test passes in a fixed "now", so the results do not change
// with the day the tests run.
class TestFtpParts : public QObject
{
    Q_OBJECT

private slots:
    // Sizes are divided by 1024 and a tie goes to the even neighbour: 512 bytes are 0.5 and give
    // 0, 1536 are 1.5 and give 2, 2560 are 2.5 and give 2. One byte more, 2561, is past the tie
    // and gives 3.
    void sizeKB_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("kb");
        QTest::newRow("empty") << qint64(0) << qint64(0);
        QTest::newRow("below half") << qint64(511) << qint64(0);
        QTest::newRow("half to even 0") << qint64(512) << qint64(0);
        QTest::newRow("1.5 to even 2") << qint64(1536) << qint64(2);
        QTest::newRow("2.5 to even 2") << qint64(2560) << qint64(2);
        QTest::newRow("above half") << qint64(2561) << qint64(3);
        // 5 << 32 is 21,474,836,480 bytes, and dividing by 1024 takes off ten bits, which leaves 5
        // << 22. A 32-bit step on the way would lose the value.
        QTest::newRow("beyond 4 GiB") << (qint64(5) << 32) << (qint64(5) << 22);
    }
    void sizeKB()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, kb);
        TExtraFileData data;
        data.Size = bytes;
        QCOMPARE(data.SizeKB(), kb);
    }

    // Each row is one listing line with the fields expected from it. The parser is given 1 March
    // 2026, 12:00 as the present, and the years of the lines that show a time instead of a year
    // follow from that.
    void listingParser_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("links");
        QTest::addColumn<QString>("owner");
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
        Q_UNUSED(now);
        QTest::newRow("unix file, time")
            << QByteArray("-rw-r--r--   1 owner    group        1536 Feb 10 09:05 index.php")
            << "index.php" << int(TFtpItemType::ditFile) << qint64(1536) << "-rw-r--r--"
            << QDateTime(QDate(2026, 2, 10), QTime(9, 5)) << 1 << QString("owner");
        // The line has no year. 24 December 2026 would lie after the given present, so the entry
        // belongs to 2025, while "Feb 10" in the row above stays in 2026.
        QTest::newRow("unix file, last year")
            << QByteArray("-rw-r--r--   1 owner    group          10 Dec 24 18:00 old.txt")
            << "old.txt" << int(TFtpItemType::ditFile) << qint64(10) << "-rw-r--r--"
            << QDateTime(QDate(2025, 12, 24), QTime(18, 0)) << 1 << QString("owner");
        // With a year in place of the time, the clock part becomes midnight. The name runs to the
        // end of the line, so its blank is kept.
        QTest::newRow("unix folder, year, name with blanks")
            << QByteArray("drwxr-xr-x   2 owner    group        4096 Jan 01  2020 my docs")
            << "my docs" << int(TFtpItemType::ditDirectory) << qint64(4096) << "drwxr-xr-x"
            << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << 2 << QString("owner");
        // The name ends before " -> ": the target is not part of it. The entry keeps the type of a
        // link, whatever the target is.
        QTest::newRow("unix link")
            << QByteArray("lrwxrwxrwx   1 owner    group          11 Feb 10 09:05 up -> ../shared")
            << "up" << int(TFtpItemType::ditSymbolicLink) << qint64(11) << "lrwxrwxrwx"
            << QDateTime(QDate(2026, 2, 10), QTime(9, 5)) << 1 << QString("owner");
        // With one column missing, the size must be found from the date side: 42 is the number
        // just before the month, and the one name left counts as the owner.
        QTest::newRow("unix without group")
            << QByteArray("-rw-r--r-- 1 ftp 42 Mar 01 10:00 a.txt") << "a.txt"
            << int(TFtpItemType::ditFile) << qint64(42) << "-rw-r--r--"
            << QDateTime(QDate(2026, 3, 1), QTime(10, 0)) << 1 << QString("ftp");
        // Owner and group are numbers here, so a search for the first number after the link count
        // would take 1000 for the size. The 42 next to the date is the right one.
        QTest::newRow("numbers for owner and group, hard links")
            << QByteArray("-rw-r--r--    3 1000     1000           42 Mar 01 10:00 hard.php")
            << "hard.php" << int(TFtpItemType::ditFile) << qint64(42) << "-rw-r--r--"
            << QDateTime(QDate(2026, 3, 1), QTime(10, 0)) << 3 << QString("1000");
        QTest::newRow("neither owner nor group")
            << QByteArray("-rw-r--r-- 1 42 Mar 01 10:00 a.txt") << "a.txt"
            << int(TFtpItemType::ditFile) << qint64(42) << "-rw-r--r--"
            << QDateTime(QDate(2026, 3, 1), QTime(10, 0)) << 1 << QString();
        // In DOS style the month comes first and "20" is read as 2020, while 10:15PM becomes
        // 22:15. The format has no permissions, link count or owner, which gives an empty text, -1
        // and an empty text.
        QTest::newRow("dos folder")
            << QByteArray("12-31-20  10:15PM       <DIR>          images") << "images"
            << int(TFtpItemType::ditDirectory) << qint64(0) << ""
            << QDateTime(QDate(2020, 12, 31), QTime(22, 15)) << -1 << QString("");
        // The year may also have four digits. 12:30AM is half past midnight, so the hour becomes 0
        // and not 12.
        QTest::newRow("dos file") << QByteArray("01-02-2021  12:30AM             1234 read me.txt")
                                  << "read me.txt" << int(TFtpItemType::ditFile) << qint64(1234)
                                  << "" << QDateTime(QDate(2021, 1, 2), QTime(0, 30)) << -1
                                  << QString("");
    }
    // The "total 8" line in front must yield no entry, so exactly one item comes back. The same
    // item then goes through the conversion to the data kept for a list row.
    void listingParser()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(qint64, size);
        QFETCH(QString, permissions);
        QFETCH(QDateTime, date);
        QFETCH(int, links);
        QFETCH(QString, owner);
        const QList<TFtpListItem> items = ParseFtpListing(
            "total 8\r\n" + line + "\r\n", QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].FileName, name);
        QCOMPARE(int(items[0].ItemType), type);
        QCOMPARE(items[0].Size, size);
        QCOMPARE(items[0].PermissionDisplay, permissions);
        QCOMPARE(items[0].ModifiedDate, date);
        QCOMPARE(items[0].LinkCount, links);
        QCOMPARE(items[0].Owner, owner);
        const TExtraFileData data = TExtraFileData::CreateFromListItem(items[0]);
        QCOMPARE(data.IsDirectory, type == int(TFtpItemType::ditDirectory));
        // A link is marked as a link only. Its target may be a folder, but the listing line does
        // not say so, and the folder flag stays false.
        QCOMPARE(data.IsLink, type == int(TFtpItemType::ditSymbolicLink));
        QVERIFY(!data.IconName.isEmpty());
    }

    // A name is the exact text after the date column, leading blanks and tabs kept. A name
    // holding a line break arrives as two lines: the entry keeps its whole name, with the break
    // it had, also one that ends the name. A line that starts like an entry is never taken for
    // the rest of a name, and an entry line without a name gives an empty name.
    // A listed permission text read as a mode: the set-id and sticky bits from the x places,
    // and -1 for a text with a character its place cannot hold.
    void permissionMode_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("mode");
        QTest::newRow("plain") << "-rw-r-----" << 0640;
        // A small "s" stands for both the special bit and the x bit: rws is 7 with 4000 added, r-x
        // is 5 and --- is 0, together 04750. A capital "S" or "T" sets the special bit without x,
        // so r-S in the next row adds 2000 and only 4.
        QTest::newRow("set-user-id") << "-rwsr-x---" << 04750;
        QTest::newRow("set-group-id, no x") << "-rwxr-S---" << 02740;
        QTest::newRow("all three") << "drwsr-sr-t" << 07755;
        // The last group rwT gives 6 for r and w and adds 1000 for the sticky bit, hence 01776.
        // With a small "t" it would be 01777.
        QTest::newRow("sticky, no x") << "drwxrwxrwT" << 01776;
        QTest::newRow("s in the others' place") << "-rw-r--r-s" << -1;
        QTest::newRow("t in the owner's place") << "-rwtr--r--" << -1;
        QTest::newRow("letters in the wrong places") << "-tSxrw-rws" << -1;
        // Nine characters: the type letter and nine permission places make ten, and a shorter text
        // is refused as a whole rather than read in part.
        QTest::newRow("too short") << "-rw-r--r-" << -1;
        QTest::newRow("none (DOS listing)") << "" << -1;
    }
    void permissionMode()
    {
        QFETCH(QString, display);
        QFETCH(int, mode);
        QCOMPARE(FtpPermissionMode(display), mode);
    }

    // Ten entries are expected from more than ten physical lines. Only names are compared, so no
    // "now" is passed in, and the year chosen for these dates does not matter.
    void listingNamesWithBreaks()
    {
        const QList<TFtpListItem> items =
            ParseFtpListing("total 8\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 two\r\nlines.txt\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 lf\nonly\nthree\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 \r\n"
                            "crw-rw-rw-   1 root root 1, 3 Jan 01 12:00 null\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00  lead\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 \ttab\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 x\n\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 x\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 y\ntotal 5\r\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 last.txt\r\n");
        QStringList names;
        for (const TFtpListItem &item : items)
            names.append(item.FileName);
        QCOMPARE(names, QStringList({"two\r\nlines.txt", "lf\nonly\nthree", "", "null", " lead",
                                     "\ttab", "x\n", "x", "y\ntotal 5", "last.txt"}));
        // A listing of LF lines (converted in text mode) ends such a name with an empty line.
        const QList<TFtpListItem> converted =
            ParseFtpListing("-rw-r--r--   1 o g 5 Jan 01 12:00 x\n\n"
                            "-rw-r--r--   1 o g 5 Jan 01 12:00 x\n");
        QCOMPARE(converted.size(), 2);
        QCOMPARE(converted[0].FileName, QString("x\n"));
        QCOMPARE(converted[1].FileName, QString("x"));
    }

    // A listed name keeps its bytes, UTF-8 or not: it gives them back exactly, names of other
    // bytes never come out alike, and bytes that are not UTF-8 show as "\xE9" (an overlong "/"
    // is no "/"). Such a name may name a file on the server, never a local file.
    void listedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9.txt") << QString("caf\u00E9.txt");
        // The replacement character written as proper UTF-8 is an ordinary character and is shown
        // as itself. It must not be mixed up with bytes that could not be decoded.
        QTest::newRow("replacement character")
            << QByteArray("caf\xEF\xBF\xBD.txt") << QString("caf\uFFFD.txt");
        QTest::newRow("Latin-1") << QByteArray("caf\xE9.txt") << QString("caf\\xE9.txt");
        // The literal is split because a hex escape takes in all hex digits that follow, and "b"
        // is one. C0 AF would decode to 0x2F, the slash, but in more bytes than needed, which
        // makes it invalid UTF-8.
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF"
                                                      "b")
                                        << QString("a\\xC0\\xAFb");
        // ED A0 80 works out to U+D800, half of a surrogate pair, which UTF-8 does not allow. The
        // row after it works out to U+110000, one past the last valid code point.
        QTest::newRow("encoded surrogate")
            << QByteArray("\xED\xA0\x80x") << QString("\\xED\\xA0\\x80x");
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << QString("\\xF4\\x90\\x80\\x80");
        // E2 announces a sequence of three bytes, but only two are there, so both are shown as
        // escapes.
        QTest::newRow("cut short") << QByteArray("\xE2\x82") << QString("\\xE2\\x82");
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80")
                               << QString::fromUtf8("\xF0\x9F\x98\x80");
    }
    void listedBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QList<TFtpListItem> items =
            ParseFtpListing("total 1\r\n-rw-r--r--   1 o g 5 Jan 01 12:00 " + bytes + "\r\n");
        QCOMPARE(items.size(), 1);
        const QString name = items.first().FileName;
        QCOMPARE(FtpNameBytes(name), bytes);
        QCOMPARE(FtpShownName(name), shown);
        // All rows pass as names on the server, whatever their bytes. The check for local names
        // below accepts only those that are valid UTF-8.
        QCOMPARE(ListedNameFault(name), QString());
        const bool utf8 = QByteArrayView(bytes).isValidUtf8();
        QCOMPARE(LocalNameFault(name).isEmpty(), utf8);
        if (!utf8)
            QCOMPARE(ShownListedName(name), shown);
    }

    // Every byte from 0x01 to 0xFF, alone and all in one name, comes back exactly, also from the
    // text the list shows (which a rename in place edits); no two single bytes give the same name
    // or are shown alike.
    void everyByteComesBack()
    {
        // Zero is left out of the loop, since a NUL makes a name refused. The slash and the line
        // breaks are included: turning bytes into a name and back does not judge them, that is
        // left to the fault checks.
        QSet<QString> names, shown;
        QByteArray all;
        // Returns the fault text in place of the name if the shown text cannot be read back, so a
        // failing comparison prints the reason.
        const auto fromShown = [](const QString &name) {
            QString fault;
            const QString back = FtpNameFromShown(FtpShownName(name), &fault);
            return fault.isEmpty() ? back : fault;
        };
        // The counter is an int because a char could not go past 0xFF to end the loop.
        for (int byte = 1; byte <= 0xFF; ++byte) {
            const QByteArray one(1, char(byte));
            const QString name = FtpNameFromBytes(one);
            QCOMPARE(FtpNameBytes(name), one);
            QCOMPARE(fromShown(name), name);
            names.insert(name);
            shown.insert(FtpShownName(name));
            all += char(byte);
        }
        QCOMPARE(names.size(), 0xFF);
        QCOMPARE(shown.size(), 0xFF);
        // The bytes stand in rising order, so a lead byte such as 0xC3 is followed by 0xC4 and
        // never by a continuation byte. Those from 0x80 up therefore form no valid sequence and
        // all have to survive as raw bytes.
        QCOMPARE(FtpNameBytes(FtpNameFromBytes(all)), all);
        QCOMPARE(fromShown(FtpNameFromBytes(all)), FtpNameFromBytes(all));
        // A name whose text looks like an escape is shown apart from the byte.
        QVERIFY(FtpShownName(FtpNameFromBytes("caf\\xE9")) !=
                FtpShownName(FtpNameFromBytes("caf\xE9")));
    }

    // Sizes whose sum no 64-bit number holds: the listing's total stops at the largest one.
    void listingTotalSaturates()
    {
        // The first size is the largest signed 64-bit number, so adding the second file's single
        // byte would overflow. The file count is not affected and still includes both.
        const TFtpListRows rows = TFtpListRows::FromListing(
            QByteArray("-rw-r--r--   1 o g 9223372036854775807 Jan 01 12:00 huge\r\n"
                       "-rw-r--r--   1 o g 1 Jan 01 12:00 one\r\n"),
            false, {});
        QCOMPARE(rows.FileCount, 2);
        QCOMPARE(rows.TotalBytes, std::numeric_limits<qint64>::max());
    }

    // A listed name is one plain name, or it is refused with the reason.
    void listedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fault");
        QTest::newRow("plain") << "index.php"
                               << "";
        QTest::newRow("blanks and dots") << " a..b "
                                         << "";
        // The longest name allowed. The limit is counted in bytes, as the last row shows: 128
        // characters of two bytes each make 256 and are refused.
        QTest::newRow("255 bytes") << QString(255, u'n') << "";
        QTest::newRow("empty") << ""
                               << "the name is empty";
        QTest::newRow(".") << "."
                           << "the name stands for a folder itself";
        QTest::newRow("..") << ".."
                            << "the name stands for a folder itself";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "the name holds \"/\"";
        // The slash is reported here, not the two dots: only a name that is exactly "." or ".."
        // gets the reason about standing for a folder itself.
        QTest::newRow("upward") << "../x"
                                << "the name holds \"/\"";
        QTest::newRow("backslash") << "..\\x"
                                   << "the name holds \"\\\"";
        // Put together from pieces, because a plain literal would end at the NUL and leave just
        // "a".
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b"
                             << "the name holds a NUL character";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "the name holds a line break";
        QTest::newRow("10,000 characters")
            << QString(10000, u'n') << "the name is longer than 255 bytes";
        QTest::newRow("256 bytes in 128 characters")
            << QString(128, QChar(0xe9)) << "the name is longer than 255 bytes";
    }
    void listedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, fault);
        QCOMPARE(ListedNameFault(name), fault);
        QCOMPARE(IsPlainListedName(name), fault.isEmpty());
        // Refused names are shown to the user too, so even the one of 10,000 characters must come
        // out short, and the one with CR LF on a single line.
        QVERIFY(ShownListedName(name).size() <= 83);
        QVERIFY(!ShownListedName(name).contains(u'\n'));
    }

    void progressPercentages()
    {
        // Time comes from this variable through the clock callback, so the test decides how much
        // of it passes and needs no real waiting.
        qint64 now = 0;
        TProgressIndicator progress;
        progress.SetClock([&now] { return now; });
        const qint64 max = 50LL * 1024 * 1024;
        progress.SetMax(max);
        progress.Start();
        TTransferProgressInfo info;
        progress.Calculate(0, info);
        QVERIFY(!info.Changed); // nothing moved yet, nothing reported
        QList<int> reported;
        // 50 MiB in steps of 64 KiB makes 800 steps, 8 to a percent. The first step is 0.125 % and
        // already counts as 1, so percentages are rounded up, and of the 800 calls only 100 report
        // a change.
        for (qint64 bytes = 64 * 1024; bytes <= max; bytes += 64 * 1024) {
            now += 10;
            progress.Calculate(bytes, info);
            if (info.Changed)
                reported.append(info.Percent);
            QVERIFY(info.Percent >= 1 && info.Percent <= 100);
        }
        QCOMPARE(reported.size(), 100);
        QCOMPARE(reported.first(), 1);
        QCOMPARE(reported.last(), 100);
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
        QCOMPARE(info.TimeLeft, 0.0);

        // The last percent survives Start: a new transfer starting at 100 % reports nothing.
        progress.Start();
        now += 10;
        progress.Calculate(max, info);
        QCOMPARE(info.Percent, 100);
        QVERIFY(!info.Changed);
        QCOMPARE(progress.LastPercent, 100);

        // Rate and remaining time: 1 MiB in 1 s of a 3 MiB file.
        TProgressIndicator rate;
        qint64 clock = 0;
        rate.SetClock([&clock] { return clock; });
        rate.SetMax(3 * 1024 * 1024);
        rate.Start();
        clock = 1000;
        rate.Calculate(1024 * 1024, info);
        // 1 MiB of 3 MiB is 33.3 %, rounded up to 34.
        QCOMPARE(info.Percent, 34);
        // The value counts ten-thousandths: 1,048,576 bytes in 1000 ms are rounded to 1049 per ms,
        // and 1,049,001 / 1024 is 1024.4150, stored as 10244150.
        QCOMPARE(info.KBPerSecond, qint64(10244150)); // (1049 * 1000 + 1) / 1024, 4 decimals
        // The remaining time is a fraction of a day: 2 MiB are left at 1 MiB per second, so 2
        // seconds out of 86400.
        QCOMPARE(info.TimeLeft, 2.0 / 86400.0);

        // A transfer the system took in within its first millisecond still reports its 100 %.
        TProgressIndicator instant;
        instant.SetClock([&clock] { return clock; });
        instant.SetMax(200 * 1024);
        instant.Start();
        // The clock has not moved since Start, so the elapsed time is zero and no rate can be
        // divided out of it. The percentage must not depend on the rate.
        instant.Calculate(200 * 1024, info);
        QCOMPARE(info.Percent, 100);
        QVERIFY(info.Changed);

        // No size: nothing reported.
        TProgressIndicator none;
        none.SetClock([&clock] { return clock; });
        none.Start();
        clock += 100;
        // The same info object still holds 100 and a set flag from the transfer above, so
        // Calculate has to overwrite both even when the maximum is zero and there is nothing to
        // report.
        none.Calculate(100, info);
        QCOMPARE(info.Percent, 0);
        QVERIFY(!info.Changed);
    }

    void progressEvents()
    {
        TProgressIndicator progress;
        QList<qint64> seen;
        progress.SetOnProgress([&seen](qint64 position, qint64) { seen.append(position); });
        progress.SetMax(10);
        progress.SetPosition(0); // the current position: no event
        progress.SetPosition(4);
        progress.SetPosition(4);
        progress.SetPosition(10);
        // Only a real change of position raises an event: the starting 0 and the repeated 4 are
        // left out.
        QCOMPARE(seen, QList<qint64>({4, 10}));
        // A new maximum puts the position back to 0 without an event, so the count of two stays. A
        // listener does not hear of the reset.
        progress.SetMax(20);
        QCOMPARE(progress.Position(), 0);
        QCOMPARE(seen.size(), 2);
    }

    void loggerLevels()
    {
        QObject owner;
        TLogger logger(&owner);
        QStringList lines;
        logger.LogLevel = TLogLevel::logWarn;
        // The handler logs a second line while the first is still being delivered. Only "error"
        // leads to another line, so the nesting ends after one level, and "again" follows "error"
        // in the list.
        QObject::connect(&logger, &TLogger::lineLogged, [&](TLogLevel, const QString &message) {
            lines.append(message);
            if (message == "again")
                return;
            if (message == "error")
                logger.Error("again"); // the lock lets a handler log
        });
        logger.Debug("debug");
        logger.Info("info");
        logger.Warn("warn");
        logger.Error("error");
        QCOMPARE(lines, QStringList({"warn", "error", "again"}));

        // Without an owner nothing is emitted, not even an error, which is above any threshold
        // used here.
        TLogger orphan(nullptr);
        bool called = false;
        QObject::connect(&orphan, &TLogger::lineLogged, [&] { called = true; });
        orphan.Error("x");
        QVERIFY(!called);
    }

    void messageFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("result");
        QTest::newRow("indexed") << "User %0:s connected to %1:s" << QStringList({"me", "host"})
                                 << "User me connected to host";
        QTest::newRow("sequential") << "Get %s" << QStringList({"a.txt"}) << "Get a.txt";
        // The second argument is itself a percent sign. Inserted text is not read again as part of
        // the pattern, so it stays a plain character.
        QTest::newRow("percent") << "%0:s%1:s at %2:s" << QStringList({"5", "%", "1.5"})
                                 << "5% at 1.5";
        QTest::newRow("escaped") << "100%% %s" << QStringList({"done"}) << "100% done";
        // Index 1 asks for a second argument that was not given. It is replaced by nothing, and
        // the blanks on both sides of it remain.
        QTest::newRow("missing") << "a %1:s b" << QStringList({"x"}) << "a  b";
    }
    void messageFormat()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, args);
        QFETCH(QString, result);
        QCOMPARE(FtpFormat(pattern, args), result);
        // A text for which no translation is found comes back unchanged, so the English wording
        // serves as the fallback.
        QCOMPARE(TranslateDomainText("visualftp", "Ready"), QString("Ready"));
    }

    // The account of the copies saves left keeps their names as bytes (a name that is not
    // UTF-8, a name of 255 bytes) in a file only the user may read; a copy whose save still runs
    // is not handed out, one it left is, once, and a forgotten one never.
    void keptCopiesBook()
    {
        QTemporaryDir data;
        const QString book = data.filePath("copies.txt");
        TFtpKeptCopies::SetFile(book);
        // The book's path is static state. The guard takes it back even when a failed check leaves
        // the test early, and, declared after the folder, it does so before the folder is removed.
        const auto unset = qScopeGuard([] { TFtpKeptCopies::SetFile(QString()); });
        // Host, port and user, one per line, form the key. A copy is found only with the same key
        // and the same file path, as the lookup with another host shows.
        const QString server = "127.0.0.1\n21\ntester";
        const QString raw = FtpNameFromBytes("/www/caf\xE9.php");
        const QString rawCopy = FtpNameFromBytes("/www/.caf\xE9.php.tarvelo-a1b2c3");
        // One dot, 239 letters and an ending of 15 characters make a file name of 255 bytes, the
        // limit the listing rules allow for one name.
        const QString longCopy = "/www/." + QString(239, u'n') + ".tarvelo-x1y2z3";
        TFtpKeptCopies::Made({server, raw, rawCopy, 40});
        TFtpKeptCopies::Made({server, raw, longCopy, 50});
        // The word struct is needed because a function of the same name hides the type. The mask
        // 0777 below strips the bits for the file type and leaves only the permissions.
        struct stat made
        {
        };
        QCOMPARE(::stat(QFile::encodeName(book).constData(), &made), 0);
        QCOMPARE(int(made.st_mode & 0777), 0600);
        // Both copies are recorded but neither is marked as left, so nothing is handed out. If one
        // were, a save still running could lose its copy to someone else.
        QVERIFY(TFtpKeptCopies::TakeLeft(server, raw).isEmpty());
        TFtpKeptCopies::Left(server, rawCopy);
        TFtpKeptCopies::Forget(server, longCopy);
        QVERIFY(TFtpKeptCopies::TakeLeft("other\n21\ntester", raw).isEmpty());
        // Only the first copy is marked as left, and the second was forgotten, so one remains. The
        // failed lookup for the other host must not have used it up.
        const QList<TFtpKeptCopies::TCopy> left = TFtpKeptCopies::TakeLeft(server, raw);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].Temp, rawCopy);
        QCOMPARE(FtpNameBytes(left[0].Temp), QByteArray("/www/.caf\xE9.php.tarvelo-a1b2c3"));
        QCOMPARE(left[0].Bytes, 40);
        QVERIFY(TFtpKeptCopies::TakeLeft(server, raw).isEmpty());
        // Taking the last entry out also removes the book file, so no empty one stays behind.
        QVERIFY(!QFile::exists(book));
    }
};

QTEST_MAIN(TestFtpParts)
#include "test_ftpparts.moc"

// The date and time texts on a fixed clock, in the C and German locales.
#include "authoring/uUnitDate.h"

#include <QTest>

// Checks the date and time texts against fixed moments instead of the system clock. The table test
// hands each moment and locale straight to DateRowText, while the other test calls the routines
// without parameters, which take the moment from the replaceable DateClock and the language from
// the default QLocale. That test therefore swaps both globals and puts them back at its end.
class TestUnitDate : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        // Qt Test calls rows() once for each newRow below; the column names and types must match
        // its QFETCH lines.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("at");
        // The position in this list is the TDateRow value, so the order of the texts matters.
        QTest::addColumn<QStringList>("texts");
        // Tuesday 3 March 2026, five past nine in the morning.
        const QDateTime morning(QDate(2026, 3, 3), QTime(9, 5, 7));
        const QDateTime afternoon(QDate(2026, 12, 24), QTime(13, 45));
        // At exactly 00:00:00 the seventh text drops its time and is just 1 Jan 2026, while the
        // eighth keeps 00:00.
        const QDateTime midnight(QDate(2026, 1, 1), QTime(0, 0));
        QTest::newRow("C morning")
            << "C" << morning
            << QStringList{"3 March 2026",        "Tuesday, 3 March 2026", "March 2026",
                           "3 Mar 2026",          "09:05:07 AM",           "09:05",
                           "3 Mar 2026 09:05:07", "3 Mar 2026 09:05"};
        QTest::newRow("de_DE morning")
            << "de_DE" << morning
            << QStringList{"3 März 2026",       "Dienstag, 3 März 2026", "März 2026",
                           "03.03.26",          "09:05:07 AM",           "09:05",
                           "03.03.26 09:05:07", "03.03.26 09:05"};
        // German stays on the 24-hour clock and still gets the mark: 13:45:00 PM.
        QTest::newRow("de_DE afternoon")
            << "de_DE" << afternoon
            << QStringList{"24 Dezember 2026",  "Donnerstag, 24 Dezember 2026",
                           "Dezember 2026",     "24.12.26",
                           "13:45:00 PM",       "13:45",
                           "24.12.26 13:45:00", "24.12.26 13:45"};
        QTest::newRow("C midnight")
            << "C" << midnight << QStringList{"1 January 2026", "Thursday, 1 January 2026",
                                              "January 2026",   "1 Jan 2026",
                                              "00:00:00 AM",    "00:00",
                                              "1 Jan 2026",     "1 Jan 2026 00:00"};
        // A locale whose long time has its own AM/PM keeps its 12-hour clock and writes the
        // mark once.
        QTest::newRow("en_US afternoon")
            << "en_US" << afternoon
            << QStringList{"24 December 2026",    "Thursday, 24 December 2026",
                           "December 2026",       "12/24/26",
                           "1:45:00 PM",          "13:45",
                           "12/24/26 1:45:00 PM", "12/24/26 13:45"};
    }
    void rows()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, at);
        QFETCH(QStringList, texts);
        QStringList actual;
        // The cast needs enum values that run from 0 without gaps. QCOMPARE also compares the
        // lengths, so a new row needs a text in every data row above.
        for (int row = 0; row < kDateRowCount; ++row)
            actual << DateRowText(TDateRow(row), at, QLocale(locale));
        QCOMPARE(actual, texts);
    }

    // The routines read the clock at each call, in the default locale.
    void routinesReadTheClock()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale("de_DE"));
        QDateTime now(QDate(2026, 3, 3), QTime(9, 5, 7));
        const auto clock = DateClock;
        // Captured by reference, so the added minute below reaches the routines without setting
        // DateClock again.
        DateClock = [&now] { return now; };
        QCOMPARE(TimeHourMinute(), QString("09:05"));
        now = now.addSecs(60);
        const QStringList texts{DateDayMonthYear(), DateWeekdayDayMonthYear(),
                                DateMonthYear(),    DateShort(),
                                TimeAmPm(),         TimeHourMinute(),
                                DateTimeShort(),    DateShortTimeHourMinute()};
        QCOMPARE(texts,
                 QStringList({"3 März 2026", "Dienstag, 3 März 2026", "März 2026", "03.03.26",
                              "09:06:07 AM", "09:06", "03.03.26 09:06:07", "03.03.26 09:06"}));
        DateClock = clock;
        QLocale::setDefault(saved);
    }
};

QTEST_GUILESS_MAIN(TestUnitDate)
#include "test_unitdate.moc"

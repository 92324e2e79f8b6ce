#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

// The eight date and time texts the date and time dialog offers, from the local date and time
// at the moment each is asked for, with month and weekday names and the short date and long
// time formats of the locale (QLocale(), the user's own unless a default was set). The long time
// is written without its time zone.

// The clock the routines read: the local time now (tests set a fixed one).
extern std::function<QDateTime()> DateClock;

// The rows in the dialog's order.
enum class TDateRow
{
    DayMonthYear,           // 3 March 2026
    WeekdayDayMonthYear,    // Tuesday, 3 March 2026
    MonthYear,              // March 2026
    Short,                  // the short date
    TimeAmPm,               // the long time and " AM" or " PM"
    HourMinute,             // 09:05
    DateTimeShort,          // short date and long time, no time at midnight
    DateShortTimeHourMinute // short date and 09:05
};
constexpr int kDateRowCount = 8;

// The text of a row at a given moment in a given locale.
QString DateRowText(TDateRow row, const QDateTime &at, const QLocale &locale = QLocale());
// The short date of a day.
QString DateShortText(QDate date, const QLocale &locale = QLocale());

QString DateDayMonthYear();
QString DateWeekdayDayMonthYear();
QString DateMonthYear();
QString DateShort();
QString TimeAmPm();
QString TimeHourMinute();
QString DateTimeShort();
QString DateShortTimeHourMinute();

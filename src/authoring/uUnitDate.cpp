/*
 * Builds each date and time text in one place, DateRowText, from a moment and a locale. The
 * functions without parameters pass it the present reading of DateClock and the default locale.
 * The long time goes through helpers that edit the locale's format string before formatting, so
 * that unwanted fields are gone before any text exists.
 */
#include "uUnitDate.h"

// Must hold a callable whenever a text is asked for, since calling an empty std::function throws.
std::function<QDateTime()> DateClock = [] { return QDateTime::currentDateTime(); };

namespace {

// The format without its unquoted fields made of `letters` (and the blanks they leave).
QString withoutFields(const QString &format, const QString &letters)
{
    QString result;
    bool quoted = false;
    // Quotes are copied along with the text they enclose, so the result is still a valid format. A
    // doubled quote toggles twice and leaves the state as it was.
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && letters.contains(c))
            continue;
        result += c;
    }
    // "HH:mm:ss t" loses its "t" and then the blank at the end, giving "HH:mm:ss". Runs of white
    // space inside the format also shrink to one plain blank.
    return result.simplified();
}

// Skips quoted text, so a letter in a literal word is not taken for a field.
bool hasField(const QString &format, const QString &letters)
{
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && letters.contains(c))
            return true;
    }
    return false;
}

QString longTimeFormat(const QLocale &locale)
{
    return withoutFields(locale.timeFormat(QLocale::LongFormat), QStringLiteral("t"));
}

QString longTime(QTime time, const QLocale &locale)
{
    return locale.toString(time, longTimeFormat(locale));
}

QString hourMinute(QTime time)
{
    return QString::asprintf("%02d:%02d", time.hour(), time.minute());
}

// The long time, then " AM" or " PM". A locale whose long time carries its own AM/PM keeps its
// 12-hour clock, without writing the mark twice.
QString timeAmPm(QTime time, const QLocale &locale)
{
    // With the format "h:mm:ss AP", 15:04:05 first gives "3:04:05 PM", is stripped to "3:04:05"
    // and ends as "3:04:05 PM". With "HH:mm:ss" nothing is stripped and the result is "15:04:05
    // PM".
    const QString format = longTimeFormat(locale);
    QString text = locale.toString(time, format);
    if (hasField(format, QStringLiteral("aA"))) {
        for (const QString &mark : {locale.amText(), locale.pmText()}) {
            if (mark.isEmpty())
                continue;
            text.remove(mark, Qt::CaseInsensitive);
        }
        text = text.simplified();
    }
    // Noon counts as PM and midnight as AM.
    return text + (time.hour() >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM"));
}

} // namespace

QString DateShortText(QDate date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString DateRowText(TDateRow row, const QDateTime &at, const QLocale &locale)
{
    const QDate date = at.date();
    const QTime time = at.time();
    const QString month = locale.monthName(date.month(), QLocale::LongFormat);
    const QString year = QString::number(date.year());
    switch (row) {
    case TDateRow::DayMonthYear:
        return QString::number(date.day()) + QLatin1Char(' ') + month + QLatin1Char(' ') + year;
    case TDateRow::WeekdayDayMonthYear:
        return locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ") +
               QString::number(date.day()) + QLatin1Char(' ') + month + QLatin1Char(' ') + year;
    case TDateRow::MonthYear:
        return month + QLatin1Char(' ') + year;
    case TDateRow::Short:
        return DateShortText(date, locale);
    case TDateRow::TimeAmPm:
        return timeAmPm(time, locale);
    case TDateRow::HourMinute:
        return hourMinute(time);
    case TDateRow::DateTimeShort:
        // Only exactly 00:00:00.000 drops the time; a millisecond later it is written.
        if (time == QTime(0, 0))
            return DateShortText(date, locale);
        return DateShortText(date, locale) + QLatin1Char(' ') + longTime(time, locale);
    case TDateRow::DateShortTimeHourMinute:
        return DateShortText(date, locale) + QLatin1Char(' ') + hourMinute(time);
    }
    // Reached only by a value that is no named row.
    return QString();
}

// Reads the clock anew, as do the functions below, so two calls in a row can fall on different
// days.
QString DateDayMonthYear()
{
    return DateRowText(TDateRow::DayMonthYear, DateClock());
}

QString DateWeekdayDayMonthYear()
{
    return DateRowText(TDateRow::WeekdayDayMonthYear, DateClock());
}

QString DateMonthYear()
{
    return DateRowText(TDateRow::MonthYear, DateClock());
}

QString DateShort()
{
    return DateRowText(TDateRow::Short, DateClock());
}

QString TimeAmPm()
{
    return DateRowText(TDateRow::TimeAmPm, DateClock());
}

QString TimeHourMinute()
{
    return DateRowText(TDateRow::HourMinute, DateClock());
}

QString DateTimeShort()
{
    return DateRowText(TDateRow::DateTimeShort, DateClock());
}

QString DateShortTimeHourMinute()
{
    return DateRowText(TDateRow::DateShortTimeHourMinute, DateClock());
}

#include "workspace/ftp/FtpListParser.h"

#include "workspace/ftp/uRemoteFileNames.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

int monthNumber(const QString &name)
{
    static const char *const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = name.toLower();
    for (int i = 0; i < 12; ++i)
        if (lower == QLatin1String(kMonths[i]))
            return i + 1;
    return 0;
}

// The dates of one listing, which repeat (files copied together share their minute): each is
// worked out once, as making a local date asks the time zone.
struct TListingDates
{
    explicit TListingDates(const QDateTime &now) : Now(now), Soon(now.addDays(1)) {}

    // A date "Mon dd hh:mm" (hour >= 0) of the year up to a day after now, or "Mon dd yyyy".
    QDateTime Date(int year, int month, int day, int hour, int minute)
    {
        const auto make = [&] {
            if (hour < 0)
                return QDateTime(QDate(year, month, day), QTime(0, 0));
            QDateTime date(QDate(Now.date().year(), month, day), QTime(hour, minute));
            return date > Soon ? date.addYears(-1) : date;
        };
        // Only dates that can be told apart by their numbers are kept.
        if (year < 0 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 ||
            hour > 23 || minute < 0 || minute > 59)
            return make();
        const qint64 key = (((qint64(year) * 13 + month) * 32 + day) * 25 + hour + 1) * 60 + minute;
        if (const auto found = Known.constFind(key); found != Known.cend())
            return *found;
        const QDateTime date = make();
        // A listing may hold any number of dates: the table is bounded.
        if (Known.size() >= 4096)
            Known.clear();
        Known.insert(key, date);
        return date;
    }

    const QDateTime Now;
    const QDateTime Soon;
    QHash<qint64, QDateTime> Known;
};

// A listing line and the text its form is read from: the line itself, or, when it holds bytes
// that are not UTF-8, a copy of the same length with U+FFFD in their place (the expressions read
// text, not bytes). A name is cut from the line itself, at the place the copy matched it.
struct TListingLine
{
    QString Line;
    QString Matched;
};

bool parseUnix(const TListingLine &text, TListingDates &dates, TFtpListItem *item)
{
    const QString &line = text.Matched;
    static const QRegularExpression re(QStringLiteral(
        R"(^([\-dlbcps])([rwxsStT\-]{9})[+@.]?\s+(\d+)\s+(?:(\S+)(?:\s+.+?)?\s+)?(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})(?: (.*))?$)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return false;
    const QChar type = m.captured(1).at(0);
    item->PermissionDisplay = m.captured(1) + m.captured(2);
    bool counted = false;
    const int links = m.capturedView(3).toInt(&counted);
    item->LinkCount = counted ? links : -1;
    // The owner's name or number as the server shows it, from the line itself (it may be bytes
    // that are not UTF-8).
    if (m.capturedLength(4) > 0)
        item->Owner = text.Line.mid(m.capturedStart(4), m.capturedLength(4));
    item->Size = m.captured(5).toLongLong();
    item->SizeAvail = true;
    const int month = monthNumber(m.captured(6));
    const int day = m.captured(7).toInt();
    const QStringView timeOrYear = m.capturedView(8);
    if (month > 0) {
        // "h:mm", "hh:mm" or a year, as the expression took them.
        const qsizetype colon = timeOrYear.indexOf(u':');
        if (colon >= 0) {
            item->ModifiedDate = dates.Date(0, month, day, timeOrYear.left(colon).toInt(),
                                            timeOrYear.mid(colon + 1).toInt());
        } else {
            item->ModifiedDate = dates.Date(timeOrYear.toInt(), month, day, -1, 0);
        }
    }
    QString name = text.Line.mid(m.capturedStart(9), m.capturedLength(9));
    if (type == u'l') {
        const qsizetype arrow = name.indexOf(QLatin1String(" -> "));
        if (arrow >= 0) {
            item->LinkedItemName = name.mid(arrow + 4);
            name.truncate(arrow);
        }
        item->ItemType = item->LinkedItemName.endsWith(u'/') ? TFtpItemType::ditSymbolicLinkDir
                                                             : TFtpItemType::ditSymbolicLink;
    } else if (type == u'd') {
        item->ItemType = TFtpItemType::ditDirectory;
    } else if (type == u'-') {
        item->ItemType = TFtpItemType::ditFile;
    } else {
        item->ItemType = TFtpItemType::ditOther;
    }
    item->FileName = name;
    return true;
}

bool parseDos(const TListingLine &text, TFtpListItem *item)
{
    const QString &line = text.Matched;
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{2})-(\d{2})-(\d{2}|\d{4})\s+(\d{1,2}):(\d{2})\s*([AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return false;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString half = m.captured(6).toUpper();
    if (half == QLatin1String("PM") && hour < 12)
        hour += 12;
    else if (half == QLatin1String("AM") && hour == 12)
        hour = 0;
    item->ModifiedDate = QDateTime(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                                   QTime(hour, m.captured(5).toInt()));
    if (m.captured(7) == QLatin1String("<DIR>")) {
        item->ItemType = TFtpItemType::ditDirectory;
    } else {
        item->ItemType = TFtpItemType::ditFile;
        item->Size = m.captured(7).toLongLong();
        item->SizeAvail = true;
    }
    item->FileName = text.Line.mid(m.capturedStart(8), m.capturedLength(8));
    return true;
}

// Whether a line that is no entry starts like one. A "total" line after an entry is the rest
// of its name: servers write that line only before the entries.
bool looksLikeListingLine(const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:[\-dlbcps][rwxsStT\-]{9}|\d{2}-\d{2}-\d{2,4}\s))"));
    return re.match(line).hasMatch();
}

} // namespace

void ReadFtpListing(const QByteArray &listing, const std::function<void(TFtpListItem &&)> &take,
                    const QDateTime &now)
{
    // A listing may be a million lines: the text is read a line at a time and never held whole a
    // second time. The entry read last is held until the lines after it cannot add to its name.
    std::optional<TFtpListItem> held;
    // A listing repeats a few permission texts: the records share one copy of each.
    QSet<QString> permissions;
    QSet<QString> owners;
    TListingDates dates(now);
    // The line break that ended the entry just read, while its name may go on in the next line.
    QString openBreak;
    const auto lineBreak = [](bool crlf) {
        return crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    };
    for (qsizetype start = 0; start < listing.size();) {
        qsizetype end = listing.indexOf('\n', start);
        if (end < 0)
            end = listing.size();
        TListingLine text;
        const QByteArrayView bytes = QByteArrayView(listing).sliced(start, end - start);
        const bool utf8 = bytes.isValidUtf8();
        text.Line = utf8 ? QString::fromUtf8(bytes) : FtpNameFromBytes(bytes);
        start = end + 1;
        QString &line = text.Line;
        const bool crlf = line.endsWith(u'\r');
        if (crlf)
            line.chop(1);
        text.Matched = line;
        if (!utf8) {
            for (qsizetype i = 0; i < line.size(); ++i)
                if (FtpRawByte(line, i) >= 0)
                    text.Matched[i] = QChar::ReplacementCharacter;
        }
        TFtpListItem item;
        if (parseUnix(text, dates, &item) || parseDos(text, &item)) {
            if (!item.PermissionDisplay.isEmpty())
                item.PermissionDisplay = *permissions.insert(item.PermissionDisplay);
            if (!item.Owner.isEmpty())
                item.Owner = *owners.insert(item.Owner);
            if (held)
                take(std::move(*held));
            openBreak = item.LinkedItemName.isEmpty() ? lineBreak(crlf) : QString();
            held = std::move(item);
        } else if (!openBreak.isEmpty() && line.isEmpty()) {
            // An empty line after an entry: its name ended with a line break, which it keeps
            // (and is refused for), rather than pass for another entry's plain name.
            held->FileName += openBreak;
            openBreak.clear();
        } else if (!openBreak.isEmpty() && !line.isEmpty() && !looksLikeListingLine(line)) {
            // A name holding a line break reaches us as two lines: the entry gets its whole name.
            held->FileName += openBreak + line;
            openBreak = lineBreak(crlf);
        } else {
            openBreak.clear();
        }
    }
    if (held)
        take(std::move(*held));
}

QList<TFtpListItem> ParseFtpListing(const QByteArray &listing, const QDateTime &now)
{
    QList<TFtpListItem> items;
    // One record per line at most.
    items.reserve(listing.count('\n') + 1);
    ReadFtpListing(
        listing, [&items](TFtpListItem &&item) { items.append(std::move(item)); }, now);
    return items;
}

int FtpPermissionMode(QStringView display)
{
    if (display.size() != 10)
        return -1;
    int mode = 0;
    int special = 0;
    for (int k = 0; k < 3; ++k) {
        const QChar r = display.at(1 + k * 3);
        const QChar w = display.at(2 + k * 3);
        const QChar x = display.at(3 + k * 3);
        if ((r != u'r' && r != u'-') || (w != u'w' && w != u'-'))
            return -1;
        // The owner's and the group's x place carry their set-id bit, the others' the sticky
        // bit: lower case with the x bit, upper case without it.
        const QChar mark = k < 2 ? u's' : u't';
        const bool exec = x == u'x' || x == mark;
        if (!exec && x != u'-' && x != mark.toUpper())
            return -1;
        mode = mode * 8 + (r == u'r' ? 4 : 0) + (w == u'w' ? 2 : 0) + (exec ? 1 : 0);
        if (x.toLower() == mark)
            special |= 04000 >> k;
    }
    return special | mode;
}

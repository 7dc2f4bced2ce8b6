/*
 * Reads and formats the user's calendar entries. The two query functions each run a prepared
 * statement on a query the caller supplies, closing it before and after, and map each row through
 * readRow. The text helpers build the month, day and time texts, and DayColumnWidths splits the
 * day grid's width. Announcer is a single function-local instance created on first use.
 */
#include "gaf/UserCalendar.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/FrequencyRules.h"
#include "core/data/DataMod.h"

namespace UserCalendar {

namespace {

// A row of "SELECT * FROM M_CC_USER_CALENDAR", read by the table's column order.
Entry readRow(const TJUVAQuery& q)
{
    // Column numbers are 1-based table positions, and columns 2, 6 and 8 are not read. Date, user,
    // link and time lose trailing blanks; title and comments are kept as stored.
    Entry e;
    e.ID = q.GetFieldInteger(1);
    e.Date = RightTrimmed(q.GetFieldString(3));
    e.UserID = RightTrimmed(q.GetFieldString(4));
    e.Link = RightTrimmed(q.GetFieldString(5));
    e.Title = q.GetFieldString(7);
    e.Comments = q.GetFieldString(9);
    e.Time = RightTrimmed(q.GetFieldString(10));
    return e;
}

} // namespace

QString MonthYear(const QDate& date)
{
    return FrequencyRules::MonthName(date.month()) + QLatin1Char(' ') + QString::number(date.year());
}

QString MonthHeading(const QDate& date)
{
    return QStringLiteral("Month Calendar: ") + MonthYear(date);
}

QString DayHeading(const QDate& date)
{
    return QStringLiteral("Day Calendar: ") + QString::number(date.day()) + QLatin1Char(' ') + MonthYear(date);
}

QString TimeText(int hour, int minute)
{
    // An out-of-range hour or minute gives an invalid QTime, whose toString is an empty string.
    return QTime(hour, minute).toString(QStringLiteral("HH:mm"));
}

DayColumns DayColumnWidths(int frameWidth)
{
    // A width of 387 leaves 300 to share: Title gets 200 and Comments 100. Any width of 87 or less
    // gives 0 to both.
    const double shared = std::max(0, frameWidth - 87);
    DayColumns c;
    // Each share is rounded on its own; a width of 88 shares 1, giving Title 1 and Comments 0.
    c.Title = int(std::lround(shared * 2 / 3));
    c.Comments = int(std::lround(shared / 3));
    return c;
}

QList<Entry> DayEntries(TJUVAQuery& q, const QString& userID, const QString& dateText)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM M_CC_USER_CALENDAR WHERE TheUserID=? AND CalendarDate=? "));
    q.PrepareSQL();
    q.SetParamString(1, userID);
    q.SetParamString(2, dateText);
    q.Execute();
    QList<Entry> entries;
    while (q.Fetch())
        entries.append(readRow(q));
    q.CloseQuery();
    // "HH:mm" texts sort as the times do; an entry without a time comes first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // An empty time sorts before any "HH:mm", and equal times fall back to ascending ID. For
        // example, ("",7), ("09:05",3) and ("09:05",2) sort as 7, 2, 3.
        return std::pair(a.Time, a.ID) < std::pair(b.Time, b.ID);
    });
    return entries;
}

std::optional<Entry> ReadEntry(TJUVAQuery& q, int id)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM M_CC_USER_CALENDAR WHERE UserCalendar_ID =? "));
    q.PrepareSQL();
    q.SetParamInteger(1, id);
    q.Execute();
    std::optional<Entry> entry;
    // Only the first fetched row is read.
    if (q.Fetch())
        entry = readRow(q);
    q.CloseQuery();
    return entry;
}

Announcer& Announcer::instance()
{
    // A function-local static, constructed once on the first call; C++11 makes that first
    // construction thread-safe.
    static Announcer announcer;
    return announcer;
}

} // namespace UserCalendar

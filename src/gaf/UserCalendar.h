#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class TJUVAQuery;

// The user's calendar (M_CC_USER_CALENDAR) as the calendar frame and its
// dialogs show it: headings, the day grid's column widths and the entries.
// Entries are added only by JCommon::AddCalendarItem.
namespace UserCalendar {

// "March 2024": the month's English name and the year.
QString MonthYear(const QDate& date);
// "Month Calendar: March 2024".
QString MonthHeading(const QDate& date);
// "Day Calendar: 7 March 2024".
QString DayHeading(const QDate& date);
// The time of an entry, "HH:mm" ("09:05").
QString TimeText(int hour, int minute);

// The day grid's columns in pixels: the hidden entry id, "Time", and "Title"
// and "Comments" sharing the frame's width less 87 two to one (never below 0).
struct DayColumns
{
    int Id = 2;
    int Time = 40;
    int Title = 0;
    int Comments = 0;
};
DayColumns DayColumnWidths(int frameWidth);

struct Entry
{
    int ID = 0;
    QString Date;     // "yyyy/MM/dd"
    QString Time;     // "HH:mm", empty for a reminder's entry
    QString UserID;
    QString Link;     // the GAF key
    QString Title;
    QString Comments;
};

// The user's entries of the day ("yyyy/MM/dd"): those without a time (the
// reminders of the day) first, then the others by time; entries of the same
// time in the order they were added.
QList<Entry> DayEntries(TJUVAQuery& q, const QString& userID, const QString& dateText);
// One entry; none when there is no such row.
std::optional<Entry> ReadEntry(TJUVAQuery& q, int id);

// Tells the calendar frames of an entry the user added, so that a frame
// showing that day lists it at once.
class Announcer : public QObject
{
    Q_OBJECT
public:
    static Announcer& instance();

signals:
    void entryAdded(const QString& userID, const QString& dateText);
};

} // namespace UserCalendar

#include "core/FrequencyCalendar.h"

#include <QList>

#include <stdexcept>

#include "core/JCommon.h"
#include "core/data/DataMod.h"

namespace JCommon {

namespace {
const QString kWeekDays[] = {QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                             QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
                             QStringLiteral("Sunday")};
const QString kMonths[] = {QStringLiteral("January"),   QStringLiteral("February"), QStringLiteral("March"),
                           QStringLiteral("April"),     QStringLiteral("May"),      QStringLiteral("June"),
                           QStringLiteral("July"),      QStringLiteral("August"),   QStringLiteral("September"),
                           QStringLiteral("October"),   QStringLiteral("November"), QStringLiteral("December")};

struct Reminder
{
    int freqNo = 0;
    QString refNo;
    QString title;
    QString freqType;
};

// What a date offers to the rules.
struct DateFacts
{
    QString weekDay;
    QString month;
    int day = 0;
    int week = 0;
    bool lastDayOfMonth = false;
};

bool dayRuleHit(const DateFacts& f, int weekNo, const QString& weekDay, const QString& lastDay,
                const QString& firstDay, int dayOfMonth)
{
    return (weekNo == f.week && weekDay == f.weekDay) || (lastDay == QLatin1String("Y") && f.lastDayOfMonth)
        || (firstDay == QLatin1String("Y") && f.day == 1) || dayOfMonth == f.day;
}

bool weekDayRuleHit(const QString& table, int freqNo, const DateFacts& f)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE FreqNo=? AND TheWeekDay=? ").arg(table));
    q.PrepareSQL();
    q.SetParamInteger(1, freqNo);
    q.SetParamString(2, f.weekDay);
    q.Execute();
    const bool hit = q.Fetch();
    q.CloseQuery();
    return hit;
}

bool monthlyRuleHit(int freqNo, const DateFacts& f)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FREQMONTHLY WHERE FreqNo=?"));
    q.PrepareSQL();
    q.SetParamInteger(1, freqNo);
    q.Execute();
    bool hit = false;
    while (!hit && q.Fetch())
        hit = dayRuleHit(f, q.GetFieldInteger(2), q.GetFieldString(3), q.GetFieldString(4), q.GetFieldString(5),
                         q.GetFieldInteger(6));
    q.CloseQuery();
    return hit;
}

bool yearlyRuleHit(int freqNo, const DateFacts& f, int year)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FREQYEARLY WHERE FreqNo=?"));
    q.PrepareSQL();
    q.SetParamInteger(1, freqNo);
    q.Execute();
    bool hit = false;
    while (!hit && q.Fetch()) {
        if (!IsYearlyRecurrenceYear(q.GetFieldString(8), q.GetFieldInteger(9), q.GetFieldInteger(10), year))
            continue;
        hit = q.GetFieldString(4) == f.month
            && dayRuleHit(f, q.GetFieldInteger(2), q.GetFieldString(3), q.GetFieldString(5), q.GetFieldString(6),
                          q.GetFieldInteger(7));
    }
    q.CloseQuery();
    return hit;
}

bool calendarItemExists(const QString& userID, const QString& dateText, const QString& link)
{
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(
        QStringLiteral("SELECT * FROM M_CC_USER_CALENDAR WHERE TheUserID=? AND CalendarDate=? AND LinkToUse=?"));
    q.PrepareSQL();
    q.SetParamString(1, userID);
    q.SetParamString(2, dateText);
    q.SetParamString(3, link);
    q.Execute();
    const bool found = q.Fetch();
    q.CloseQuery();
    return found;
}

QList<Reminder> gafReminders(const QString& userID)
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FREQUENCY_V4 WHERE TheUserID=? AND FREQDEFINED='Y' "));
    q.PrepareSQL();
    q.SetParamString(1, userID);
    q.Execute();
    QList<Reminder> reminders;
    while (q.Fetch()) {
        Reminder r {q.GetFieldInteger(1), q.GetFieldString(2), q.GetFieldString(3), q.GetFieldString(8)};
        if (r.refNo.size() == 9) // a GAF key; document keys have 17 characters
            reminders.append(r);
    }
    q.CloseQuery();
    return reminders;
}
} // namespace

int WeekOfMonth(const QDate& date)
{
    const int s = QDate(date.year(), date.month(), 1).dayOfWeek();
    const int d = date.day();
    const int k = s >= 5 ? d - (8 - s) : d + s - 1;
    if (k <= 0) {
        const QDate lastOfPrevious = QDate(date.year(), date.month(), 1).addDays(-1);
        return WeekOfMonth(lastOfPrevious);
    }
    int w = (k + 6) / 7;
    const int daysInMonth = date.daysInMonth();
    const int e = QDate(date.year(), date.month(), daysInMonth).dayOfWeek();
    if (e <= 3 && daysInMonth - d < e)
        w = 1;
    return w;
}

int GenerateFrequencyCalendar(const QString& userID, const QString& dateText)
{
    const QDate date = YMDToDate(dateText);
    DateFacts facts;
    facts.weekDay = kWeekDays[date.dayOfWeek() - 1];
    facts.month = kMonths[date.month() - 1];
    facts.day = date.day();
    facts.week = WeekOfMonth(date);
    facts.lastDayOfMonth = date.day() == date.daysInMonth();

    int added = 0;
    for (const Reminder& r : gafReminders(userID)) {
        bool hit = false;
        QString prefix;
        if (r.freqType == QLatin1String("Daily")) {
            hit = weekDayRuleHit(QStringLiteral("J_FREQDAILY"), r.freqNo, facts);
            prefix = QStringLiteral("Daily Frequency=");
        } else if (r.freqType == QLatin1String("Weekly")) {
            hit = weekDayRuleHit(QStringLiteral("J_FREQWEEKLY"), r.freqNo, facts);
            prefix = QStringLiteral("Weekly Frequency=");
        } else if (r.freqType == QLatin1String("Monthly")) {
            hit = monthlyRuleHit(r.freqNo, facts);
            prefix = QStringLiteral("Monthly Frequency=");
        } else if (r.freqType == QLatin1String("Yearly")) {
            hit = yearlyRuleHit(r.freqNo, facts, date.year());
            prefix = QStringLiteral("Yearly Frequency=");
        }
        if (!hit || calendarItemExists(userID, dateText, r.refNo))
            continue;
        const QString source = prefix + QString::number(r.freqNo);
        AddCalendarItem(QStringLiteral("G"), dateText, QString(), userID, r.refNo, source, r.title, source, QString());
        ++added;
    }
    return added;
}

} // namespace JCommon

#include "core/FrequencyCalendar.h"

#include <QList>

#include <stdexcept>

#include "core/FrequencyRules.h"
#include "core/JCommon.h"
#include "core/data/DataMod.h"

namespace JCommon {

namespace {
struct Reminder
{
    int freqNo = 0;
    QString refNo;
    QString title;
    QString freqType;
};

// Whether a rule row of the reminder is due on date.
bool reminderDue(const FrequencyRules::RuleTable& table, int freqNo, const QDate& date)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(QLatin1String(table.table), QLatin1String(table.keyColumn)));
    q.PrepareSQL();
    q.SetParamInteger(1, freqNo);
    q.Execute();
    bool hit = false;
    while (!hit && q.Fetch())
        hit = FrequencyRules::RuleHits(table.kind, FrequencyRules::ReadRule(q, table), date) > 0;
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

int GenerateFrequencyCalendar(const QString& userID, const QString& dateText)
{
    const QDate date = YMDToDate(dateText);
    int added = 0;
    for (const Reminder& r : gafReminders(userID)) {
        const FrequencyRules::RuleTable* table = FrequencyRules::TableFor(r.freqType, false);
        const bool hit = table && reminderDue(*table, r.freqNo, date);
        if (!hit || calendarItemExists(userID, dateText, r.refNo))
            continue;
        const QString source = r.freqType + QStringLiteral(" Frequency=") + QString::number(r.freqNo);
        AddCalendarItem(QStringLiteral("G"), dateText, QString(), userID, r.refNo, source, r.title, source, QString());
        ++added;
    }
    return added;
}

} // namespace JCommon

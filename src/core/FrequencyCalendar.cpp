/*
 * Turns a user's GAF re-reading reminders into calendar items for one day.
 * GenerateFrequencyCalendar locks the user's J_FREQUENCY_V4 rows inside a transaction and lists
 * the defined reminders whose reference is a GAF key. It looks up each reminder's rule table by
 * frequency type. It adds an item when a rule row hits the date and the user has no item with that
 * reference on that date. All helpers share one query and close it before and after each
 * statement, so the reminder list is read in full before the other statements reuse the query.
 */
#include "core/FrequencyCalendar.h"

#include <QList>

#include <stdexcept>

#include "core/FrequencyRules.h"
#include "core/JCommon.h"
#include "core/data/DataMod.h"

namespace JCommon {

namespace {
// One defined reminder row: its frequency number, reference key, title and frequency type.
struct Reminder
{
    int freqNo = 0;
    QString refNo;
    QString title;
    QString freqType;
};

// Whether a rule row of the reminder is due on date.
bool reminderDue(TJUVAQuery& q, const FrequencyRules::RuleTable& table, int freqNo, const QDate& date)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(QLatin1String(table.table), QLatin1String(table.keyColumn)));
    q.PrepareSQL();
    q.SetParamInteger(1, freqNo);
    q.Execute();
    bool hit = false;
    // Stops at the first rule row that hits; any hit count above 0 makes the reminder due.
    while (!hit && q.Fetch())
        hit = FrequencyRules::RuleHits(table.kind, FrequencyRules::ReadRule(q, table), date) > 0;
    q.CloseQuery();
    return hit;
}

bool calendarItemExists(TJUVAQuery& q, const QString& userID, const QString& dateText, const QString& link)
{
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

QList<Reminder> gafReminders(TJUVAQuery& q, const QString& userID)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FREQUENCY_V4 WHERE TheUserID=? AND FREQDEFINED='Y' "));
    q.PrepareSQL();
    q.SetParamString(1, userID);
    q.Execute();
    QList<Reminder> reminders;
    while (q.Fetch()) {
        // Columns 1, 2, 3 and 8 of J_FREQUENCY_V4 are read by position, so the table's column
        // order must not change.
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
    return GenerateFrequencyCalendar(DataWrapper->Query(3), userID, dateText);
}

int GenerateFrequencyCalendar(TJUVAQuery& q, const QString& userID, const QString& dateText)
{
    // The date is converted once, before the transaction starts.
    const QDate date = YMDToDate(dateText);
    int added = 0;
    RunInTransaction(*q.DBConnection, [&] {
        // Reset inside the body, so the count starts at 0 on every run of it.
        added = 0;
        // Another client making the same day's items waits here until this
        // one has committed, and then finds them.
        LockRows(q, QStringLiteral("J_FREQUENCY_V4"), QStringLiteral("FreqNo"), QStringLiteral("TheUserID = ?"),
                 [&](TJUVAQuery& lock) { lock.SetParamString(1, userID); });
        for (const Reminder& r : gafReminders(q, userID)) {
            // A frequency type with no table is skipped, as is a reminder with no hitting rule row
            // or one that already has an item for its GAF key on that date.
            const FrequencyRules::RuleTable* table = FrequencyRules::TableFor(r.freqType, false);
            const bool hit = table && reminderDue(q, *table, r.freqNo, date);
            if (!hit || calendarItemExists(q, userID, dateText, r.refNo))
                continue;
            // E.g. Weekly reminder 12 gets the text "Weekly Frequency=12", which is passed twice
            // to the item.
            const QString source = r.freqType + QStringLiteral(" Frequency=") + QString::number(r.freqNo);
            AddCalendarItem(q, QStringLiteral("G"), dateText, QString(), userID, r.refNo, source, r.title, source,
                            QString());
            ++added;
        }
    });
    return added;
}

} // namespace JCommon

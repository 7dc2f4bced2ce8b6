/*
 * Builds the week view of re-reading reminders without a window. CollectDue reads the current
 * user's defined reminders and drops those whose division the user lacks. It then tests each
 * stored rule against the seven days of a TWeekTable and passes every hit to WeekRows, which folds
 * the hits into one row per reference. Weekday names and indexes are converted through
 * FrequencyRules::DayName of a fixed Monday, so WeekRows accepts only the names that function
 * produces. Query slot 2 serves the division check, the rule reads and the employee lookup in
 * turn.
 */
#include "library/FrequencyView.h"

#include "core/CurrentUser.h"
#include "core/FrequencyRules.h"
#include "core/PendingWork.h"
#include "core/data/DataMod.h"

namespace FrequencyView {

namespace {
const QString kTypeSeparator = QStringLiteral(", ");

struct Reminder
{
    int number = 0;
    QString refNo, title, type, employee;
};
} // namespace

QString WeekdayName(int index)
{
    return FrequencyRules::DayName(QDate(2024, 1, 1).addDays(index)); // a Monday
}

int WeekdayIndex(const QString& weekdayName)
{
    // Compares against the names WeekdayName produces, so the match follows DayName's spelling;
    // the name of the Wednesday two days after the fixed Monday gives 2.
    for (int i = 0; i < 7; ++i)
        if (WeekdayName(i) == weekdayName)
            return i;
    return -1;
}

void WeekRows::AddOccurrence(const QString& refNo, const QString& title, const QString& typeName,
                             const QString& weekdayName, const QString& employee)
{
    const int day = WeekdayIndex(weekdayName);
    // A name outside the seven produced by WeekdayName adds nothing.
    if (day < 0)
        return;
    // A row is appended only when no row has the reference, so at most one row per reference
    // exists and the first match ends the search; the first reminder's title and employee stay.
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        if (it->refNo != refNo)
            continue;
        // Example: a row with types "Daily" becomes "Daily, Weekly" for a weekly hit, and a second
        // daily hit leaves it unchanged.
        if (!it->types.split(kTypeSeparator).contains(typeName))
            it->types += kTypeSeparator + typeName;
        it->due[size_t(day)] = true;
        return;
    }
    WeekRow row{refNo, title, typeName, employee, {}};
    row.due[size_t(day)] = true;
    m_rows.append(row);
}

bool UserHasDivisionAccess(const QString& divAbbr)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_DIV D, J_USRDIV_V4 UD WHERE D.ABBR=? AND D.Division = UD.Division \n"
                                " AND UD.THEUSERID=?"));
    q.PrepareSQL();
    q.SetParamString(1, divAbbr);
    q.SetParamString(2, CurrentUserID);
    q.Execute();
    const bool held = q.Fetch();
    q.CloseQuery();
    return held;
}

void CollectDue(const TWeekTable& week, WeekRows& rows)
{
    // Reminders are read completely and slot 1 is closed before the per-reminder queries on slot 2
    // start; columns 1, 2, 3, 8 and 11 fill number, reference, title, type and employee.
    QList<Reminder> reminders;
    {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM J_FREQUENCY_V4 WHERE TheUserID=? AND FREQDEFINED='Y' "));
        q.PrepareSQL();
        q.SetParamString(1, CurrentUserID);
        q.Execute();
        while (q.Fetch())
            reminders.append({q.GetFieldString(1).toInt(), q.GetFieldString(2).trimmed(),
                              q.GetFieldString(3).trimmed(), q.GetFieldString(8).trimmed(),
                              q.GetFieldString(11).trimmed()});
        q.CloseQuery();
    }
    for (const Reminder& r : reminders) {
        // The first three characters of the reference serve as the division abbreviation.
        if (!UserHasDivisionAccess(r.refNo.left(3)))
            continue;
        const FrequencyRules::RuleTable* table = FrequencyRules::TableFor(r.type, false);
        // A type without a rule table contributes no days.
        if (!table)
            continue;
        TJUVAQuery& q = DataWrapper->Query(2);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE %2=?")
                         .arg(QLatin1String(table->table), QLatin1String(table->keyColumn)));
        q.PrepareSQL();
        q.SetParamInteger(1, r.number);
        q.Execute();
        while (q.Fetch()) {
            const FrequencyRules::Rule rule = FrequencyRules::ReadRule(q, *table);
            // Days 1 to 7 of the week are each tested, so a rule that hits several days marks each
            // of them.
            for (int k = 1; k <= 7; ++k)
                if (FrequencyRules::RuleHits(table->kind, rule, week.date(k)) > 0)
                    rows.AddOccurrence(r.refNo, r.title, r.type, week[k].DayName, r.employee);
        }
        q.CloseQuery();
    }
}

QString EmployeeRemark(const QString& code)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT DisplayName FROM J_USER_V4 WHERE TheUserID=?"));
        q.PrepareSQL();
        q.SetParamString(1, code);
        q.Execute();
        // An unknown user keeps the code; when several rows come back, the last name wins.
        QString name = code;
        while (q.Fetch())
            name = q.GetFieldString(1).trimmed();
        q.CloseQuery();
        return name;
    } catch (const DatabaseError&) {
        q.CloseQuery();
        return QString();
    }
}

Target TargetFor(const QString& refNo)
{
    if (refNo.isEmpty())
        return Target::Nothing;
    // Only a length of exactly 9 opens a GAF; any other non-empty length, such as 12, opens a
    // document.
    return refNo.size() == 9 ? Target::Gaf : Target::Document;
}

} // namespace FrequencyView

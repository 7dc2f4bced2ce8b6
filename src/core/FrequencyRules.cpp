/*
 * Decides whether reminder and training frequency rules fall on a date. Each rule kind has a
 * RuleTable that gives its database table, its key column and the column positions of the rule
 * fields. There is one set of tables for reading reminders and one for training. TableFor picks a
 * table by type name, and ReadRule reads the query's current row through those positions. RuleHits
 * counts how many conditions of the rule the date meets. A position of 0 means the table has no
 * such field, and that field reads as empty or 0.
 */
#include "core/FrequencyRules.h"

#include "core/JCommon.h"
#include "core/data/DataMod.h"

namespace FrequencyRules {

namespace {
// Indexed by QDate::dayOfWeek minus one, Monday being 1.
const QString kDayNames[] = {QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                             QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
                             QStringLiteral("Sunday")};
const QString kMonthNames[] = {QStringLiteral("January"),   QStringLiteral("February"), QStringLiteral("March"),
                               QStringLiteral("April"),     QStringLiteral("May"),      QStringLiteral("June"),
                               QStringLiteral("July"),      QStringLiteral("August"),   QStringLiteral("September"),
                               QStringLiteral("October"),   QStringLiteral("November"), QStringLiteral("December")};

// kind, table, key, then the positions of weekNo, weekDay, month, lastDay, firstDay, dayOfMonth,
// useYears, yearInterval, startYear. The training tables keep the day of the month as text:
// read as a number, an empty or non-numeric one is no rule.
const RuleTable kReading[] = {
    {Kind::Daily, "J_FREQDAILY", "FreqNo", 0, 2, 0, 0, 0, 0, 0, 0, 0},
    {Kind::Weekly, "J_FREQWEEKLY", "FreqNo", 0, 2, 0, 0, 0, 0, 0, 0, 0},
    {Kind::Monthly, "J_FREQMONTHLY", "FreqNo", 2, 3, 0, 4, 5, 6, 0, 0, 0},
    {Kind::Yearly, "J_FREQYEARLY", "FreqNo", 2, 3, 4, 5, 6, 7, 8, 9, 10},
};
// The same column positions as kReading; only the table and key column differ.
const RuleTable kTraining[] = {
    {Kind::Daily, "M_TRAIN_FREQDAILY", "CompulsaryID", 0, 2, 0, 0, 0, 0, 0, 0, 0},
    {Kind::Weekly, "M_TRAIN_FREQWEEKLY", "CompulsaryID", 0, 2, 0, 0, 0, 0, 0, 0, 0},
    {Kind::Monthly, "M_TRAIN_FREQMONTHLY", "CompulsaryID", 2, 3, 0, 4, 5, 6, 0, 0, 0},
    {Kind::Yearly, "M_TRAIN_FREQYEARLY", "CompulsaryID", 2, 3, 4, 5, 6, 7, 8, 9, 10},
};

QString text(const TJUVAQuery& q, int column)
{
    // Positions outside 1 to the field count, including 0, give an empty string.
    return column > 0 && column <= q.GetFieldCount() ? q.GetFieldString(column).trimmed() : QString();
}

// NULL, empty and anything that is not a whole number read as 0.
int number(const TJUVAQuery& q, int column)
{
    return text(q, column).toInt();
}

// Week n (1-4) and weekday: the month's n-th such weekday; 5: its last one.
bool weekHit(const Rule& rule, const QDate& date)
{
    if (rule.weekDay != DayName(date))
        return false;
    // Week 2 covers days 8 to 14, so Tuesday the 10th hits a Tuesday rule with weekNo 2.
    if (rule.weekNo >= 1 && rule.weekNo <= 4)
        return WeekOfMonth(date) == rule.weekNo;
    // E.g. Friday the 27th of a 30-day month: 27 + 7 = 34 > 30, so no Friday follows and it is the
    // last one.
    return rule.weekNo == 5 && date.day() + 7 > date.daysInMonth();
}

bool dayOfMonthHit(const Rule& rule, const QDate& date)
{
    // Rules outside 1 to 31, including an unread 0, never hit.
    if (rule.dayOfMonth < 1 || rule.dayOfMonth > 31)
        return false;
    // A day past the month's end falls on its last day: dayOfMonth 31 hits on 30 April, and 30
    // hits on 28 February of a common year.
    return date.day() == qMin(rule.dayOfMonth, date.daysInMonth());
}
} // namespace

const RuleTable* TableFor(const QString& type, bool training)
{
    const RuleTable* tables = training ? kTraining : kReading;
    // Four tables in each array, in the order of names; the type must match exactly, including
    // case.
    for (int i = 0; i < 4; ++i) {
        static const char* const names[] = {"Daily", "Weekly", "Monthly", "Yearly"};
        if (type == QLatin1String(names[i]))
            return &tables[i];
    }
    return nullptr;
}

Rule ReadRule(const TJUVAQuery& q, const RuleTable& table)
{
    Rule r;
    r.weekDay = text(q, table.weekDay);
    r.weekNo = number(q, table.weekNo);
    r.month = text(q, table.month);
    r.lastDay = text(q, table.lastDay) == QLatin1String("Y");
    r.firstDay = text(q, table.firstDay) == QLatin1String("Y");
    r.dayOfMonth = number(q, table.dayOfMonth);
    r.useYears = text(q, table.useYears);
    r.yearInterval = number(q, table.yearInterval);
    r.startYear = number(q, table.startYear);
    return r;
}

int WeekOfMonth(const QDate& date)
{
    // Days 1 to 7 are week 1, 8 to 14 week 2, and 29 to 31 week 5.
    return (date.day() - 1) / 7 + 1;
}

QString DayName(const QDate& date)
{
    return kDayNames[date.dayOfWeek() - 1];
}

QString MonthName(int month)
{
    // Months outside 1 to 12 give an empty name.
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : QString();
}

bool IsYearDue(const Rule& rule, int year)
{
    return JCommon::IsYearlyRecurrenceYear(rule.useYears, rule.yearInterval, rule.startYear, year);
}

int RuleHits(Kind kind, const Rule& rule, const QDate& date)
{
    // An invalid date hits nothing.
    if (!date.isValid())
        return 0;
    // Daily and Weekly rules hit only when the row's weekday name equals the date's.
    if (kind == Kind::Daily || kind == Kind::Weekly)
        return rule.weekDay == DayName(date) ? 1 : 0;
    // A Yearly rule must also match the month name and a due year before its day conditions count.
    if (kind == Kind::Yearly && (rule.month != MonthName(date.month()) || !IsYearDue(rule, date.year())))
        return 0;
    // Each condition met adds 1. E.g. a rule with lastDay set and dayOfMonth 31 scores 2 on 30
    // April, and callers test only for a value above 0.
    return int(weekHit(rule, date)) + int(rule.lastDay && date.day() == date.daysInMonth())
        + int(rule.firstDay && date.day() == 1) + int(dayOfMonthHit(rule, date));
}

} // namespace FrequencyRules

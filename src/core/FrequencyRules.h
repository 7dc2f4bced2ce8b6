#pragma once

#include <QDate>
#include <QString>

class TJUVAQuery;

// The one evaluator of re-reading and training reminder rules, used by the
// calendar, the counters of pending work and the week view. It reads rule rows
// that a caller fetched and answers for a given date; it runs no statement and
// never looks at the clock.
namespace FrequencyRules {

enum class Kind { Daily, Weekly, Monthly, Yearly };

// One rule row, read whole; a NULL column reads as 0 or empty.
struct Rule
{
    QString weekDay;      // "Monday" ... "Sunday"
    int weekNo = 0;       // 1-4: the n-th such weekday of the month, 5: the last one
    QString month;        // yearly rules: "January" ... "December"
    bool lastDay = false; // the month's last day
    bool firstDay = false;
    int dayOfMonth = 0;   // 1-31; a day past the month's end means its last day; 0: none
    QString useYears;     // yearly rules: "Y": only every yearInterval years after startYear
    int yearInterval = 0;
    int startYear = 0;
};

// Where a reminder type keeps its rule rows. Table and column names are fixed
// here; none comes from data. Column positions are 1-based, 0 = not present.
struct RuleTable
{
    Kind kind;
    const char* table;
    const char* keyColumn;
    int weekNo, weekDay, month, lastDay, firstDay, dayOfMonth, useYears, yearInterval, startYear;
};

// The rule table of a reminder type ("Daily", "Weekly", "Monthly", "Yearly")
// among the re-reading (J_FREQ*) or the training (M_TRAIN_FREQ*) tables;
// nullptr for any other type.
const RuleTable* TableFor(const QString& type, bool training);

// The rule in the current row of q, a row of "SELECT * FROM <table> ...".
Rule ReadRule(const TJUVAQuery& q, const RuleTable& table);

// 1 for days 1-7 of the month, 2 for 8-14, 3 for 15-21, 4 for 22-28, 5 for 29-31.
int WeekOfMonth(const QDate& date);
// "Monday" ... "Sunday" and "January" ... "December".
QString DayName(const QDate& date);
QString MonthName(int month);

// Whether a yearly rule applies in year (JCommon::IsYearlyRecurrenceYear).
bool IsYearDue(const Rule& rule, int year);

// How many of the rule's tests hold on date. Daily and weekly rules have one
// test, the weekday. Monthly and yearly rules have four: week and weekday, last
// day, first day and day of the month; a yearly rule holds only in its named
// month and in a year it is due. A rule is due on date when hits > 0.
int RuleHits(Kind kind, const Rule& rule, const QDate& date);

} // namespace FrequencyRules

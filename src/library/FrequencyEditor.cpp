/*
 * Edits the current user's reminders. A J_FREQUENCY_V4 row names a reminder and its type, and rows
 * in one of four rule tables (daily, weekly, monthly, yearly) say when it falls due. Load reads
 * one type's rule rows into a Definition. Save replaces them in one transaction and marks the
 * reminder defined when at least one rule row results, using the same count that RuleRowCount
 * gives from a Definition alone. All statements go through run on DataWrapper->Query(1), or on the
 * query handed to CreateReminder. Yearly saves keep the year test already stored per month, since
 * a Definition carries none.
 */
#include "library/FrequencyEditor.h"

#include <algorithm>

#include "core/CurrentUser.h"
#include "core/FrequencyRules.h"
#include "core/data/DataMod.h"
#include "library/FrequencyView.h"

namespace FrequencyEditor {

namespace {
// The four rule tables; deleteRuleRows clears one FreqNo from all of them.
const char* const kRuleTables[] = {"J_FREQDAILY", "J_FREQWEEKLY", "J_FREQMONTHLY", "J_FREQYEARLY"};

void run(TJUVAQuery& q, const QString& sql, const QVariantList& values)
{
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i) {
        // Int values are bound as integers and everything else as its string form; freqNo binds as
        // an integer and "Y" as a string.
        if (values[i].typeId() == QMetaType::Int)
            q.SetParamInteger(i + 1, values[i].toInt());
        else
            q.SetParamString(i + 1, values[i].toString());
    }
    q.Execute();
    // The query is closed right after execution with no fetch, so run serves only statements that
    // return no rows.
    q.CloseQuery();
}

void deleteRuleRows(TJUVAQuery& q, int freqNo)
{
    // Table names come from the fixed list; only FreqNo is bound.
    for (const char* table : kRuleTables)
        run(q, QStringLiteral("DELETE FROM %1 WHERE FreqNo=?").arg(QLatin1String(table)), {freqNo});
}

// Later checks override earlier ones: day of month beats first day, which beats last day, which
// beats week. A rule with WeekNo 2, a valid weekday and DayOfMonth 15 gives DayOfMonth 15. A week
// choice also needs WeekNo 1-4 and a weekday that maps to an index.
MonthChoice choiceOf(const FrequencyRules::Rule& rule)
{
    MonthChoice c;
    const int weekDay = FrequencyView::WeekdayIndex(rule.weekDay);
    if (rule.weekNo >= 1 && rule.weekNo <= 4 && weekDay >= 0)
        c = {MonthChoice::Week, rule.weekNo, weekDay, 1};
    if (rule.lastDay)
        c = {MonthChoice::LastDay, 1, 0, 1};
    if (rule.firstDay)
        c = {MonthChoice::FirstDay, 1, 0, 1};
    if (rule.dayOfMonth >= 1 && rule.dayOfMonth <= 31)
        c = {MonthChoice::DayOfMonth, 1, 0, rule.dayOfMonth};
    return c;
}

struct YearTest
{
    QString useYears;
    int interval = 0;
    int startYear = 0;
    bool stored = false;
};

// The year test stored for each month, and the first stored one.
std::array<YearTest, 13> storedYearTests(TJUVAQuery& q, int freqNo)
{
    // Index 12 holds the first row in fetch order and serves as the fallback for months with no
    // row of their own.
    std::array<YearTest, 13> tests{}; // 0-11 by month, 12 the first row
    const FrequencyRules::RuleTable& table = *FrequencyRules::TableFor(QStringLiteral("Yearly"), false);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FREQYEARLY WHERE FreqNo=?"));
    q.PrepareSQL();
    q.SetParamInteger(1, freqNo);
    q.Execute();
    while (q.Fetch()) {
        const FrequencyRules::Rule rule = FrequencyRules::ReadRule(q, table);
        const YearTest test{rule.useYears, rule.yearInterval, rule.startYear, true};
        // The first row found wins; later rows for the same month are ignored.
        if (!tests[12].stored)
            tests[12] = test;
        for (int m = 0; m < 12; ++m)
            if (rule.month == FrequencyRules::MonthName(m + 1) && !tests[size_t(m)].stored)
                tests[size_t(m)] = test;
    }
    q.CloseQuery();
    return tests;
}

void insertChoice(TJUVAQuery& q, int freqNo, const MonthChoice& c, const QString& month, const YearTest& year)
{
    // An empty month means a monthly rule row.
    const bool yearly = !month.isEmpty();
    const QString table = yearly ? QStringLiteral("J_FREQYEARLY") : QStringLiteral("J_FREQMONTHLY");
    QStringList columns{QStringLiteral("FreqNo")};
    QVariantList values{freqNo};
    switch (c.kind) {
    case MonthChoice::None:
        // Nothing is inserted, so a month whose choice is None loses its rows on Save.
        return;
    case MonthChoice::Week:
        columns << QStringLiteral("WeekNo") << QStringLiteral("TheWeekDay");
        values << c.weekNo << FrequencyView::WeekdayName(c.weekDay);
        break;
    case MonthChoice::LastDay:
        columns << QStringLiteral("LastDay");
        values << QStringLiteral("Y");
        break;
    case MonthChoice::FirstDay:
        columns << QStringLiteral("FirstDay");
        values << QStringLiteral("Y");
        break;
    case MonthChoice::DayOfMonth:
        columns << QStringLiteral("DayOfMonth");
        values << c.day;
        break;
    }
    if (yearly) {
        columns << QStringLiteral("TheMonth");
        values << month;
        // Without a stored year test the three year columns are left out of the INSERT.
        if (year.stored) {
            columns << QStringLiteral("UseYears") << QStringLiteral("YearInterval") << QStringLiteral("StartYear");
            values << year.useYears << year.interval << year.startYear;
        }
    }
    // One placeholder per column. A monthly week choice, for example, has FreqNo, WeekNo and
    // TheWeekDay, so three "?".
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    run(q, QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values);
}
} // namespace

bool IsKnownType(const QString& type)
{
    // Known types are those that have a rule table.
    return FrequencyRules::TableFor(type, false) != nullptr;
}

QList<Reminder> UserReminders()
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FREQUENCY_V4 \n WHERE THEUSERID = ?"));
    q.PrepareSQL();
    q.SetParamString(1, CurrentUserID);
    q.Execute();
    QList<Reminder> reminders;
    // The fields come from columns 1, 2, 3, 8 and 10 of SELECT *, so they depend on the table's
    // column order; FreqNo is parsed from text.
    while (q.Fetch())
        reminders.append({q.GetFieldString(1).toInt(), q.GetFieldString(2).trimmed(), q.GetFieldString(3).trimmed(),
                          q.GetFieldString(8).trimmed(), q.GetFieldString(10).trimmed()});
    q.CloseQuery();
    return reminders;
}

int CreateReminder(const QString& refNo, const QString& title, const QString& type)
{
    return CreateReminder(DataWrapper->Query(1), CurrentUserID, refNo, title, type);
}

int CreateReminder(TJUVAQuery& q, const QString& userID, const QString& refNo, const QString& title,
                   const QString& type)
{
    return InsertWithNextKey(q, QStringLiteral("J_FREQUENCY_V4"), QStringLiteral("FreqNo"), [&](TJUVAQuery& query, int key) {
        // Rule rows already bearing the new key are removed before the reminder row is inserted,
        // so none attach to it.
        deleteRuleRows(query, key);
        run(query,
            QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, Title, TheUserID, Div, Dep, Wfl, FreqType, "
                           "FreqDefined) VALUES(?,?,?,?,?,?,?,?,?)"),
            {key, refNo, title, userID, refNo.mid(0, 3), refNo.mid(4, 3), refNo.mid(8, 3), type,
             QStringLiteral("N")});
    });
}

void DeleteReminder(int freqNo)
{
    TJUVAQuery& q = DataWrapper->Query(1);
    // The reminder and its rule rows are deleted together or not at all.
    RunInTransaction(*q.DBConnection, [&] {
        run(q, QStringLiteral("DELETE FROM J_FREQUENCY_V4 WHERE FreqNo=?"), {freqNo});
        deleteRuleRows(q, freqNo);
    });
}

Definition Load(int freqNo, const QString& type)
{
    Definition d;
    const FrequencyRules::RuleTable* table = FrequencyRules::TableFor(type, false);
    // An unknown type gives an empty Definition.
    if (!table)
        return d;
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE FreqNO=?").arg(QLatin1String(table->table)));
    q.PrepareSQL();
    q.SetParamInteger(1, freqNo);
    q.Execute();
    bool first = true;
    while (q.Fetch()) {
        const FrequencyRules::Rule rule = FrequencyRules::ReadRule(q, *table);
        const int weekDay = FrequencyView::WeekdayIndex(rule.weekDay);
        switch (table->kind) {
        case FrequencyRules::Kind::Daily:
            if (weekDay >= 0)
                d.daily[size_t(weekDay)] = true;
            break;
        case FrequencyRules::Kind::Weekly:
            // For weekly reminders only the first row counts.
            if (first)
                d.weekly = weekDay;
            break;
        case FrequencyRules::Kind::Monthly:
            // For monthly reminders the last row with a valid choice wins.
            if (MonthChoice c = choiceOf(rule); c.kind != MonthChoice::None)
                d.monthly = c;
            break;
        case FrequencyRules::Kind::Yearly:
            for (int m = 0; m < 12; ++m) {
                if (rule.month != FrequencyRules::MonthName(m + 1))
                    continue;
                // The month is marked used even when its row gives no valid choice.
                d.useMonth[size_t(m)] = true;
                if (MonthChoice c = choiceOf(rule); c.kind != MonthChoice::None)
                    d.months[size_t(m)] = c;
            }
            break;
        }
        first = false;
    }
    q.CloseQuery();
    return d;
}

int RuleRowCount(const QString& type, const Definition& d)
{
    const FrequencyRules::RuleTable* table = FrequencyRules::TableFor(type, false);
    if (!table)
        return 0;
    switch (table->kind) {
    case FrequencyRules::Kind::Daily:
        return int(std::count(d.daily.begin(), d.daily.end(), true));
    case FrequencyRules::Kind::Weekly:
        return d.weekly >= 0 && d.weekly < 7 ? 1 : 0;
    case FrequencyRules::Kind::Monthly:
        return d.monthly.kind != MonthChoice::None ? 1 : 0;
    case FrequencyRules::Kind::Yearly: {
        int n = 0;
        // A month counts only when it is used and has a choice, because insertChoice writes
        // nothing for None.
        for (size_t m = 0; m < 12; ++m)
            n += d.useMonth[m] && d.months[m].kind != MonthChoice::None ? 1 : 0;
        return n;
    }
    }
    return 0;
}

bool Save(int freqNo, const QString& type, const Definition& d)
{
    const FrequencyRules::RuleTable* table = FrequencyRules::TableFor(type, false);
    if (!table)
        return false;
    TJUVAQuery& q = DataWrapper->Query(1);
    // Computed from the Definition before the transaction, matching the rows that will be
    // inserted.
    const bool defined = RuleRowCount(type, d) > 0;
    RunInTransaction(*q.DBConnection, [&] {
        const std::array<YearTest, 13> years =
            table->kind == FrequencyRules::Kind::Yearly ? storedYearTests(q, freqNo) : std::array<YearTest, 13>{};
        // Only this type's table is cleared; rows of this FreqNo in the other rule tables remain.
        run(q, QStringLiteral("DELETE FROM %1 WHERE FreqNo=?").arg(QLatin1String(table->table)), {freqNo});
        switch (table->kind) {
        case FrequencyRules::Kind::Daily:
            for (int day = 0; day < 7; ++day)
                if (d.daily[size_t(day)])
                    run(q, QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES(?,?) "),
                        {freqNo, FrequencyView::WeekdayName(day)});
            break;
        case FrequencyRules::Kind::Weekly:
            if (d.weekly >= 0 && d.weekly < 7)
                run(q, QStringLiteral("INSERT INTO J_FREQWEEKLY (FreqNo, TheWeekDay) VALUES(?,?) "),
                    {freqNo, FrequencyView::WeekdayName(d.weekly)});
            break;
        case FrequencyRules::Kind::Monthly:
            insertChoice(q, freqNo, d.monthly, QString(), YearTest());
            break;
        case FrequencyRules::Kind::Yearly:
            for (int m = 0; m < 12; ++m)
                if (d.useMonth[size_t(m)])
                    insertChoice(q, freqNo, d.months[size_t(m)], FrequencyRules::MonthName(m + 1),
                                 years[size_t(m)].stored ? years[size_t(m)] : years[12]);
            break;
        }
        // FreqDefined is updated inside the same transaction as the rule rows.
        run(q,
            defined ? QStringLiteral("UPDATE J_FREQUENCY_V4 SET FreqDefined='Y' WHERE FreqNo=? ")
                    : QStringLiteral("UPDATE J_FREQUENCY_V4 SET FreqDefined='N' WHERE FreqNo=? "),
            {freqNo});
    });
    // False for an unknown type as well as for a definition with no rule rows.
    return defined;
}

} // namespace FrequencyEditor

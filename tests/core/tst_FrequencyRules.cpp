/*
 * Checks the calendar arithmetic behind recurring reminders and the PendingWork helpers. The
 * dueDays helper walks a date range one day at a time. It keeps each day on which
 * FrequencyRules::RuleHits returns a positive count, so most rule tests compare short "MM-dd"
 * lists. weekRule builds a Rule from only a week number and a weekday name. Data-driven slots pair
 * a _data table with a slot that fetches its columns, while other slots loop over whole decades or
 * build week tables to check invariants. The last slots test halving, course-warning dates and
 * which person is responsible for a given status.
 */
#include <QtTest>

#include "core/FrequencyRules.h"
#include "core/PendingWork.h"

using FrequencyRules::Kind;
using FrequencyRules::Rule;

// Registering Rule as a metatype lets it be a QTest column and travel through QFETCH in ruleDays.
Q_DECLARE_METATYPE(FrequencyRules::Rule)

namespace {
// Only weekNo and weekDay are set and every other field keeps its Rule default, so a test that
// needs a month or a year interval changes the returned copy.
Rule weekRule(int weekNo, const QString& weekDay)
{
    Rule r;
    r.weekNo = weekNo;
    r.weekDay = weekDay;
    return r;
}

// The days of [from, to] on which the rule is due, as "MM-dd".
QStringList dueDays(Kind kind, const Rule& rule, const QDate& from, const QDate& to)
{
    QStringList days;
    // Both ends are inclusive: from 30 Sept to 13 Oct the loop tests 14 days.
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        // Only the sign of the hit count matters here; hitsAddUp checks that the count can be
        // higher than one.
        if (FrequencyRules::RuleHits(kind, rule, d) > 0)
            days.append(d.toString(QStringLiteral("MM-dd")));
    }
    return days;
}
} // namespace

class TestFrequencyRules : public QObject
{
    Q_OBJECT

private slots:
    // Weeks are blocks of seven day numbers, not calendar rows: 1 March 2024 is a Friday, yet day
    // 7 (a Thursday) is still week 1 and day 8 starts week 2; days 29-31 form week 5.
    void weekOfMonth_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("week");
        for (const auto& [day, week] : {std::pair {1, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}, {21, 3}, {22, 4},
                                        {28, 4}, {29, 5}, {31, 5}})
            QTest::addRow("day %d", day) << day << week;
    }

    void weekOfMonth()
    {
        QFETCH(int, day);
        QFETCH(int, week);
        // March 2024 has 31 days, so the row for day 31 is a real date.
        QCOMPARE(FrequencyRules::WeekOfMonth(QDate(2024, 3, day)), week);
    }

    // Each kind of rule over a stretch of days: the days it is due.
    void ruleDays_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("due");
        Rule last;
        last.lastDay = true;
        Rule first;
        first.firstDay = true;
        Rule day31;
        day31.dayOfMonth = 31;
        Rule day32;
        day32.dayOfMonth = 32;
        // The yearly rows reuse this October rule; everySecond copies it and adds a two-year
        // interval from 2021.
        Rule october = weekRule(1, QStringLiteral("Monday"));
        october.month = QStringLiteral("October");
        Rule everySecond = october;
        everySecond.useYears = QStringLiteral("Y");
        everySecond.yearInterval = 2;
        everySecond.startYear = 2021;
        // The table stores Kind as an int, and ruleDays turns it back with Kind(kind).
        const int monthly = int(Kind::Monthly);
        // Week 1 means days 1-7: October 2024 starts on a Tuesday, so Monday 30 Sept is outside
        // the month and the first Monday is 7 Oct.
        QTest::newRow("week 1 Mon, Oct starts Tue") << monthly << weekRule(1, "Monday") << QDate(2024, 9, 30)
                                                    << QDate(2024, 10, 13) << QStringList {"10-07"};
        QTest::newRow("week 1 Sun, Oct starts Sun") << monthly << weekRule(1, "Sunday") << QDate(2023, 9, 25)
                                                    << QDate(2023, 10, 8) << QStringList {"10-01"};
        // August 2025 has Fridays on 1, 8, 15, 22 and 29; week 4 (days 22-28) picks the 22nd, not
        // the fourth Friday counted from the end.
        QTest::newRow("week 4 Fri, five Fridays") << monthly << weekRule(4, "Friday") << QDate(2025, 8, 18)
                                                  << QDate(2025, 8, 31) << QStringList {"08-22"};
        QTest::newRow("week 5 = last Fri") << monthly << weekRule(5, "Friday") << QDate(2025, 8, 18)
                                           << QDate(2025, 8, 31) << QStringList {"08-29"};
        // February 2025 has no day 29, so week 5 falls back to the month's last Friday, the 28th.
        QTest::newRow("week 5 in Feb = week 4") << monthly << weekRule(5, "Friday") << QDate(2025, 2, 1)
                                                << QDate(2025, 2, 28) << QStringList {"02-28"};
        // An empty weekday matches no day, so all of April 2024 yields nothing even with a valid
        // week number.
        QTest::newRow("weekday always tested") << monthly << weekRule(2, "") << QDate(2024, 4, 1)
                                               << QDate(2024, 4, 30) << QStringList {};
        QTest::newRow("week 0 and 6: none") << monthly << weekRule(6, "Monday") << QDate(2024, 4, 1)
                                            << QDate(2024, 4, 30) << QStringList {};
        // The range crosses into March but stops before 31 March, so only 29 Feb, the leap-year
        // last day, is due.
        QTest::newRow("last day, leap year") << monthly << last << QDate(2024, 2, 26) << QDate(2024, 3, 3)
                                             << QStringList {"02-29"};
        QTest::newRow("first day") << monthly << first << QDate(2025, 12, 29) << QDate(2026, 1, 4)
                                   << QStringList {"01-01"};
        // Day 31 in a 28-day month becomes its last day; 1 March is not hit, so the day does not
        // spill into the next month.
        QTest::newRow("day 31 in Feb = its last") << monthly << day31 << QDate(2025, 2, 24) << QDate(2025, 3, 2)
                                                  << QStringList {"02-28"};
        // Day numbers above 31 never match, even in a 31-day month.
        QTest::newRow("day 32: none") << monthly << day32 << QDate(2025, 1, 1) << QDate(2025, 1, 31)
                                      << QStringList {};
        // One date per year shows that the month restricts the rule: 1 Oct 2023 is a Sunday, so
        // the first Monday is the 2nd.
        QTest::newRow("yearly Oct wk1 Mon 2023") << int(Kind::Yearly) << october << QDate(2023, 1, 1)
                                                 << QDate(2023, 12, 31) << QStringList {"10-02"};
        QTest::newRow("yearly Oct wk1 Mon 2024") << int(Kind::Yearly) << october << QDate(2024, 1, 1)
                                                 << QDate(2024, 12, 31) << QStringList {"10-07"};
        // 2025 is 2021 + 2*2, so the rule is due; 1 Oct 2025 is a Wednesday, which makes Monday
        // the 6th.
        QTest::newRow("every second year, due") << int(Kind::Yearly) << everySecond << QDate(2025, 1, 1)
                                                << QDate(2025, 12, 31) << QStringList {"10-06"};
        QTest::newRow("every second year, not due") << int(Kind::Yearly) << everySecond << QDate(2024, 1, 1)
                                                    << QDate(2024, 12, 31) << QStringList {};
        // For a daily rule the week number 0 plays no part: in the week of 28 Apr 2025 only
        // Wednesday the 30th is due.
        QTest::newRow("daily Wednesday") << int(Kind::Daily) << weekRule(0, "Wednesday") << QDate(2025, 4, 28)
                                         << QDate(2025, 5, 4) << QStringList {"04-30"};
    }

    void ruleDays()
    {
        QFETCH(int, kind);
        QFETCH(Rule, rule);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, due);
        QCOMPARE(dueDays(Kind(kind), rule, from, to), due);
    }

    // Each of the 62 rules the frequency editor writes (week 1-4 with a weekday,
    // last day, first day, day 1-31) falls due on exactly one day of every month.
    void editorRulesOncePerMonth()
    {
        QList<Rule> rules;
        for (int week = 1; week <= 4; ++week)
            for (int d = 0; d < 7; ++d)
                rules.append(weekRule(week, FrequencyRules::DayName(QDate(2024, 1, 1).addDays(d))));
        Rule last;
        last.lastDay = true;
        Rule first;
        first.firstDay = true;
        rules << last << first;
        for (int day = 1; day <= 31; ++day) {
            Rule r;
            r.dayOfMonth = day;
            rules.append(r);
        }
        for (const Rule& rule : rules) {
            // January 2020 to December 2030 covers both leap and common Februaries and months
            // starting on every weekday.
            for (QDate month(2020, 1, 1); month.year() <= 2030; month = month.addMonths(1)) {
                // The range is the whole month: 1 Feb 2024 plus daysInMonth - 1 = 28 days reaches
                // 29 Feb.
                const QStringList due = dueDays(Kind::Monthly, rule, month, month.addDays(month.daysInMonth() - 1));
                // The message lists every rule field and the month, so a failure shows which rule
                // broke where.
                QVERIFY2(due.size() == 1, qPrintable(QStringLiteral("week %1 %2 last %3 first %4 day %5 in %6")
                                                         .arg(rule.weekNo)
                                                         .arg(rule.weekDay)
                                                         .arg(rule.lastDay)
                                                         .arg(rule.firstDay)
                                                         .arg(rule.dayOfMonth)
                                                         .arg(month.toString(QStringLiteral("yyyy-MM")))));
            }
        }
    }

    // A yearly "October, week 1, Monday" moves with the calendar; every second
    // year from a start year S is due in S+2 ... S+20 and never after.
    void yearlyAcrossYears()
    {
        Rule october = weekRule(1, QStringLiteral("Monday"));
        october.month = QStringLiteral("October");
        QStringList days;
        // 1 October falls on Sun, Tue, Wed, Thu and Fri in 2023-2027, so the first Monday moves to
        // 2, 7, 6, 5 and 4.
        for (int year = 2023; year <= 2027; ++year)
            days += dueDays(Kind::Yearly, october, QDate(year, 1, 1), QDate(year, 12, 31));
        QCOMPARE(days, QStringList({"10-02", "10-07", "10-06", "10-05", "10-04"}));

        Rule first;
        first.firstDay = true;
        first.month = QStringLiteral("March");
        first.useYears = QStringLiteral("Y");
        first.yearInterval = 2;
        first.startYear = 2000;
        QList<int> dueYears;
        // Only 1 March is tested in each year, so the result reflects the year filter alone.
        for (int year = 1998; year <= 2030; ++year)
            if (FrequencyRules::RuleHits(Kind::Yearly, first, QDate(year, 3, 1)) > 0)
                dueYears.append(year);
        // The start year 2000 itself is excluded, and the series ends after ten intervals at 2020.
        QCOMPARE(dueYears, QList<int>({2002, 2004, 2006, 2008, 2010, 2012, 2014, 2016, 2018, 2020}));
    }

    // Every test of a row counts: a first day that is also day 1 and week 1's Wednesday hits three times.
    void hitsAddUp()
    {
        Rule r = weekRule(1, QStringLiteral("Wednesday"));
        r.firstDay = true;
        r.dayOfMonth = 1;
        // 1 Jan 2025 is a Wednesday: the first day, day 1 and week 1's Wednesday each add one hit;
        // 8 Jan matches none of them.
        QCOMPARE(FrequencyRules::RuleHits(Kind::Monthly, r, QDate(2025, 1, 1)), 3);
        QCOMPARE(FrequencyRules::RuleHits(Kind::Monthly, r, QDate(2025, 1, 8)), 0);
        r.lastDay = true;
        r.firstDay = false;
        r.dayOfMonth = 31;
        r.weekNo = 5;
        // 31 Dec 2025 is a Wednesday in week 5 (days 29-31), and it is the last day and day 31, so
        // it scores three again.
        QCOMPARE(FrequencyRules::RuleHits(Kind::Monthly, r, QDate(2025, 12, 31)), 3);
    }

    void weekTable_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QList<int>>("weeks");
        QTest::addColumn<int>("lastDay");  // record with LastDay, 0 none
        QTest::addColumn<int>("firstDay"); // record with FirstDay, 0 none
        // 28 Apr is week 4 and 29-30 Apr week 5, then May starts again at week 1; 30 Apr carries
        // LastDay (k=3) and 1 May carries FirstDay (k=4).
        QTest::newRow("Wed 30 April 2025") << QDate(2025, 4, 30) << "2025/04/28" << QList<int> {4, 5, 5, 1, 1, 1, 1} << 3 << 4;
        // A Sunday belongs to the week starting on the previous Monday; no month boundary falls in
        // it, so 0 means neither flag is set on any day.
        QTest::newRow("a Sunday") << QDate(2025, 5, 11) << "2025/05/05" << QList<int> {1, 1, 1, 2, 2, 2, 2} << 0 << 0;
        QTest::newRow("year end") << QDate(2025, 12, 31) << "2025/12/29" << QList<int> {5, 5, 5, 1, 1, 1, 1} << 3 << 4;
        // 28 Feb 2028 is a Monday, so the leap day is k=2 with LastDay and 1 March is k=3 with
        // FirstDay.
        QTest::newRow("29 Feb 2028") << QDate(2028, 2, 29) << "2028/02/28" << QList<int> {4, 5, 1, 1, 1, 1, 1} << 2 << 3;
    }

    void weekTable()
    {
        QFETCH(QDate, day);
        QFETCH(QString, monday);
        QFETCH(QList<int>, weeks);
        QFETCH(int, lastDay);
        QFETCH(int, firstDay);
        // The table is indexed 1 to 7 from Monday, which the last check ties to
        // MondayBasedDayOfWeek.
        const TWeekTable t = TWeekTable::For(day);
        QCOMPARE(t[1].DateText, monday);
        QCOMPARE(t[1].DayName, QStringLiteral("Monday"));
        QCOMPARE(t[7].DayName, QStringLiteral("Sunday"));
        for (int k = 1; k <= 7; ++k) {
            QCOMPARE(t[k].WeekOfMonth, weeks.at(k - 1));
            // k never reaches 0, so a 0 in the data means that no entry carries the flag.
            QCOMPARE(t[k].LastDay, k == lastDay);
            QCOMPARE(t[k].FirstDay, k == firstDay);
            QCOMPARE(t.date(k), QDate::fromString(monday, QStringLiteral("yyyy/MM/dd")).addDays(k - 1));
            QCOMPARE(t[k].MonthName, FrequencyRules::MonthName(t[k].Month));
            QCOMPARE(MondayBasedDayOfWeek(t.date(k)), k);
        }
    }

    void halving_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("count");
        // The rows map 0 to 0, each of 1-3 to 1, and 5 to 2, so a non-zero count never halves to
        // zero.
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 1;
        QTest::newRow("5") << 5 << 2;
    }

    void halving()
    {
        QFETCH(int, hits);
        QFETCH(int, count);
        QCOMPARE(PendingWork::Halved(hits), count);
    }

    void courseWarns_data()
    {
        QTest::addColumn<QString>("warn");
        QTest::addColumn<QString>("course");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("warns");
        // With a period of 5 the warning starts five days before the warn date: 20 - 5 = 15 June.
        QTest::newRow("before the moved date") << "2025-06-20" << "2025-06-30" << 5 << QDate(2025, 6, 14) << false;
        QTest::newRow("from the moved date") << "2025-06-20" << "2025-06-30" << 5 << QDate(2025, 6, 15) << true;
        // Going 5 days back from 3 June would leave June, and then the warning starts only on the
        // warn date itself.
        QTest::newRow("period leaves the month") << "2025/06/03" << "2025/06/30" << 5 << QDate(2025, 6, 2) << false;
        QTest::newRow("then the warn date itself") << "2025/06/03" << "2025/06/30" << 5 << QDate(2025, 6, 3) << true;
        // With no period the warning still holds on the course day and stops the day after.
        QTest::newRow("course day") << "2025/06/20" << "2025/06/30" << 0 << QDate(2025, 6, 30) << true;
        QTest::newRow("course past") << "2025/06/20" << "2025/06/30" << 0 << QDate(2025, 7, 1) << false;
        // Texts with a time after the date are read by their date part; both the dash and the
        // slash forms are accepted.
        QTest::newRow("time after the date") << "2025-06-20 00:00:00" << "2025-06-30 08:00" << 0 << QDate(2025, 6, 21) << true;
        // A date the parser cannot read, or an empty one, gives no warning.
        QTest::newRow("unreadable warn date") << "20.06.2025" << "2025/06/30" << 0 << QDate(2025, 6, 21) << false;
        QTest::newRow("unreadable course date") << "2025/06/20" << "soon" << 0 << QDate(2025, 6, 21) << false;
        QTest::newRow("empty") << "" << "" << 0 << QDate(2025, 6, 21) << false;
    }

    void courseWarns()
    {
        QFETCH(QString, warn);
        QFETCH(QString, course);
        QFETCH(int, period);
        QFETCH(QDate, today);
        QFETCH(bool, warns);
        QCOMPARE(PendingWork::CourseWarns(warn, course, period, today), warns);
    }

    void responsiblePersons()
    {
        using namespace PendingWork;
        // For "WORK PROG", an empty second person gives the first person, and otherwise the third
        // person is used when set; other statuses give an empty string.
        QCOMPARE(AuditResponsible("CAPTURED", "A", "P", "M"), QStringLiteral("A"));
        QCOMPARE(AuditResponsible("WORK PROG", "A", "P", "M"), QStringLiteral("M"));
        QCOMPARE(AuditResponsible("WORK PROG", "A", "P", ""), QStringLiteral("P"));
        QCOMPARE(AuditResponsible("WORK PROG", "A", "", "M"), QStringLiteral("A"));
        QCOMPARE(AuditResponsible("CLOSED", "A", "P", "M"), QString());
        // A captured case goes to the last person; one in progress goes to the first person unless
        // that person is empty.
        QCOMPARE(CaseResponsible("CAPTURED", "O", "I"), QStringLiteral("I"));
        QCOMPARE(CaseResponsible("WORK PROG", "O", "I"), QStringLiteral("O"));
        QCOMPARE(CaseResponsible("WORK PROG", "", "I"), QStringLiteral("I"));
        QCOMPARE(CaseResponsible("", "O", "I"), QString());
        // In progress, the fallback is nested: no O gives I, no N gives O, and otherwise X wins
        // over N.
        QCOMPARE(InsuranceResponsible("CAPTURED", "O", "N", "X", "I"), QStringLiteral("I"));
        QCOMPARE(InsuranceResponsible("WORK PROG", "O", "N", "X", "I"), QStringLiteral("X"));
        QCOMPARE(InsuranceResponsible("WORK PROG", "O", "N", "", "I"), QStringLiteral("N"));
        QCOMPARE(InsuranceResponsible("WORK PROG", "O", "", "X", "I"), QStringLiteral("O"));
        QCOMPARE(InsuranceResponsible("WORK PROG", "", "N", "X", "I"), QStringLiteral("I"));
    }
};

QTEST_GUILESS_MAIN(TestFrequencyRules)
#include "tst_FrequencyRules.moc"

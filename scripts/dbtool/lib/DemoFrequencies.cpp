/*
 * Seeds re-reading reminders in J_FREQUENCY_V4 together with their rule rows in the daily, weekly,
 * monthly and yearly tables. Seeder reads the QUA and OPS documents once, hands them out in turn
 * to each new reminder and numbers reminders from 1 in call order. Each rule row carries the
 * FreqNo that reminder returned. Every call to rule, workDays or everyMonth must therefore be
 * given the number of a reminder already inserted.
 */
#include "DemoFrequencies.h"

#include <QStringList>

#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWorkDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};

struct Document
{
    QString key;
    QString title;
};

// Reads the keys and titles sorted by key, so the same database always gives the reminders the
// same documents; GetFieldString is 1-based and the values are trimmed.
QList<Document> documents(TJUVAQuery& q)
{
    QList<Document> docs;
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT FullKey, Title FROM J_PROC_V4 WHERE Div IN ('QUA', 'OPS') ORDER BY FullKey"));
    q.PrepareSQL();
    q.Execute();
    while (q.Fetch())
        docs.append({q.GetFieldString(1).trimmed(), q.GetFieldString(2).trimmed()});
    q.CloseQuery();
    return docs;
}

// One monthly rule: week 1-4 with Wednesday, or (0) the last day.
QVariantHash monthRule(int week)
{
    if (week == 0)
        return {{"LastDay", "Y"}};
    return {{"WeekNo", week}, {"TheWeekDay", "Wednesday"}};
}

class Seeder
{
public:
    // The document list is read once, when the Seeder is built; reminder assumes it is not empty.
    Seeder(TJUVAQuery& q)
        : m_q(q)
        , m_docs(documents(q))
    {
    }

    int reminder(const QString& user, const QString& type, const QString& defined = QStringLiteral("Y"),
                 const QString& employee = QString(), const QString& remark = QString())
    {
        // Hands out the documents round-robin, so the seventeenth reminder over sixteen documents
        // reuses the first one.
        const Document& doc = m_docs.at(m_next++ % m_docs.size());
        ++m_freqNo;
        // Div, Dep and Wfl come from fixed positions of a DIV-DEP-WFL-NNNNN key; a remark is
        // appended to the title in square brackets.
        QVariantHash row{{"FreqNo", m_freqNo},       {"RefNo", doc.key},           {"TheUserID", user},
                         {"Div", doc.key.mid(0, 3)}, {"Dep", doc.key.mid(4, 3)},  {"Wfl", doc.key.mid(8, 3)},
                         {"FreqType", type},         {"FreqDefined", defined},
                         {"Title", remark.isEmpty() ? doc.title : doc.title + " [" + remark + "]"}};
        if (!employee.isEmpty())
            row.insert(QStringLiteral("EmployeeUserID"), employee);
        SeedData::insert(m_q, QStringLiteral("J_FREQUENCY_V4"), row);
        return m_freqNo;
    }

    // The row is taken by value, so adding FreqNo leaves the caller's hash unchanged.
    void rule(const char* table, int freqNo, QVariantHash row)
    {
        row.insert(QStringLiteral("FreqNo"), freqNo);
        SeedData::insert(m_q, QLatin1String(table), row);
    }

    // Writes five daily rows, Monday to Friday.
    void workDays(int freqNo)
    {
        for (const char* day : kWorkDays)
            rule("J_FREQDAILY", freqNo, {{"TheWeekDay", day}});
    }

    // Copies the same day rule into twelve yearly rows, one for each month.
    void everyMonth(int freqNo, const QVariantHash& monthRow)
    {
        for (const char* month : kMonths) {
            QVariantHash row = monthRow;
            row.insert(QStringLiteral("TheMonth"), month);
            rule("J_FREQYEARLY", freqNo, row);
        }
    }

private:
    TJUVAQuery& m_q;
    QList<Document> m_docs;
    int m_next = 0;
    int m_freqNo = 0;
};
} // namespace

// FreqNo runs 1 daily, 2 weekly, 3 to 7 monthly, 8 to 12 yearly (twelve rows each), 13 daily with
// an employee, 14 weekly with no rule row, then 15 daily and 16 yearly for the second user.
void seedFrequencies(TJUVAQuery& q)
{
    Seeder s(q);
    const QString jsmith = QStringLiteral("JSMITH");
    s.workDays(s.reminder(jsmith, QStringLiteral("Daily")));
    s.rule("J_FREQWEEKLY", s.reminder(jsmith, QStringLiteral("Weekly")), {{"TheWeekDay", "Wednesday"}});
    for (int week : {1, 2, 3, 4, 0})
        s.rule("J_FREQMONTHLY", s.reminder(jsmith, QStringLiteral("Monthly")), monthRule(week));
    for (int week : {1, 2, 3, 4, 0})
        s.everyMonth(s.reminder(jsmith, QStringLiteral("Yearly")), monthRule(week));
    s.workDays(s.reminder(jsmith, QStringLiteral("Daily"), QStringLiteral("Y"), QStringLiteral("MBROWN"),
                          QStringLiteral("Mark Brown")));
    // Marked as not defined ("N"), and no rule row is written for it.
    s.reminder(jsmith, QStringLiteral("Weekly"), QStringLiteral("N"));

    const QString mbrown = QStringLiteral("MBROWN");
    s.workDays(s.reminder(mbrown, QStringLiteral("Daily")));
    s.everyMonth(s.reminder(mbrown, QStringLiteral("Yearly")), {{"FirstDay", "Y"}});
}

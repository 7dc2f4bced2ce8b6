/*
 * Counts the user's pending work and keeps the totals in session globals. CountRun runs each
 * count's queries on one connection into a CountResult and touches no global; CountAll chains
 * every count, with openSheqItems first setting the module flags that the training count tests.
 * The single-count entry points go through countNow, which copies the globals into a result, runs
 * one count on connection 1 and writes all of it back with Apply, which also shows recorded
 * failures. The notifier helpers at the end run one statement on a query of their own and answer a
 * fallback on database errors.
 */
#include "core/PendingWork.h"

#include <QList>

#include <functional>

#include "core/CurrentUser.h"
#include "core/FrequencyRules.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

// Session counters: CountResult::Current copies them out and Apply writes them back, so a count
// that does not set a field leaves it unchanged.
int UnreadCount = 0;
int PendingDasCount = 0;
int RejectedDraftCount = 0;
int ExpiredDocCount = 0;
int PendingFormsCount = 0;
int OpenEventCount = 0;
int FutureTrainingCount = 0;
int FrequencyCount = 0;
int TrainingFrequencyCount = 0;

// The committee comes from pendingDasChecks; the module flags from the first row of M_MODULE_V4.
QString CurrentUserCommittee;
bool ModuleTableRead = false;
bool EventModuleOn = false;
bool TrainingModuleOn = false;

TWeekTable WeekTable;
TWeekTable TrainingWeekTable;

int MondayBasedDayOfWeek(const QDate& date)
{
    return date.dayOfWeek(); // Qt numbers Monday 1 to Sunday 7
}

// Fills seven slots, Monday first, for the week containing day, each with the date's text, parts,
// names, month-edge flags and week of month for the reminder rules.
TWeekTable TWeekTable::For(const QDate& day)
{
    TWeekTable t;
    // Example: a Wednesday has day of week 3 and steps back 2 days; a Monday steps back 0, a
    // Sunday 6.
    const QDate monday = day.addDays(1 - MondayBasedDayOfWeek(day));
    for (int k = 1; k <= 7; ++k) {
        const QDate d = monday.addDays(k - 1);
        WeekDayRecord& r = t.m_days.at(size_t(k - 1));
        r.DateText = d.toString(DateFormats::ShortDate);
        r.Year = d.year();
        r.Month = d.month();
        r.MonthName = FrequencyRules::MonthName(d.month());
        r.Day = d.day();
        r.DayName = FrequencyRules::DayName(d);
        r.LastDay = d.day() == d.daysInMonth();
        r.FirstDay = d.day() == 1;
        r.WeekOfMonth = FrequencyRules::WeekOfMonth(d);
    }
    return t;
}

// Rebuilds a slot's date from its stored year, month and day; reminderHits asks for k from 1 to 7.
QDate TWeekTable::date(int k) const
{
    const WeekDayRecord& r = (*this)[k];
    return QDate(r.Year, r.Month, r.Day);
}

namespace PendingWork {

namespace {

// One count run: two queries of its own on a connection, the user it counts
// for and the values it finds. It touches no global of the session and shows
// nothing, so that it can run on a thread of its own.
class CountRun
{
public:
    // Both queries share the connection; request and out are held by reference, so the caller
    // keeps them alive for the whole run.
    CountRun(TJUVAConnection& connection, const CountRequest& request, CountResult& out)
        : m_request(request)
        , m_out(out)
    {
        m_q1.DBConnection = &connection;
        m_q2.DBConnection = &connection;
    }

    void unread();
    void pendingDasChecks();
    void rejectedDrafts();
    void expiredDocuments();
    void pendingForms();
    void openSheqItems();
    void futureTraining();
    void frequencyReminders(const QDate& day);
    void trainingReminders(const QDate& day);

private:
    int countOf(const QString& sql, const QStringList& params);
    int guardedCount(const QString& table, const std::function<int()>& count);
    void fail(const QString& headline, const DatabaseError& e);
    QStringList managedSiteMembers();
    int countResponsible(const QString& select, const QStringList& columns, const QString& tail,
                         const QStringList& persons, const std::function<QString(const TJUVAQuery&)>& responsible);
    int reminderHits(const QString& reminderSql, bool training, const TWeekTable& week);

    const CountRequest& m_request;
    CountResult& m_out;
    // m_q1 serves the single statements; m_q2 carries only the rule lookups in reminderHits.
    TJUVAQuery m_q1;
    TJUVAQuery m_q2;
};

// Runs a statement that answers one count, the parameters bound in order; no
// row counts 0.
int CountRun::countOf(const QString& sql, const QStringList& params)
{
    // Closing first frees a statement an earlier failure may have left open. Parameters bind from
    // position 1. A DatabaseError is not caught here but goes to the calling count's handler.
    TJUVAQuery& q = m_q1;
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < params.size(); ++i)
        q.SetParamString(i + 1, params.at(i));
    q.Execute();
    const int n = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return n;
}

// Closing both queries frees them for the next count; the message is only queued, and Apply shows
// it after writing the values back.
void CountRun::fail(const QString& headline, const DatabaseError& e)
{
    m_q1.CloseQuery();
    m_q2.CloseQuery();
    m_out.failures.append(e.describe(headline));
}

// A count that records its failure for the user and leaves 0.
int CountRun::guardedCount(const QString& table, const std::function<int()>& count)
{
    // Only DatabaseError becomes 0 with a recorded message; other exceptions pass to the caller.
    try {
        return count();
    } catch (const DatabaseError& e) {
        fail(QStringLiteral("Error getting count from ") + table, e);
        return 0;
    }
}

// The distinct values of column 5 of the sites the user manages, in the order read.
QStringList CountRun::managedSiteMembers()
{
    // SELECT * makes column 5 the fifth column as M_SITE defines it; duplicates are dropped by
    // searching the list.
    QStringList members;
    TJUVAQuery& q = m_q1;
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM M_SITE WHERE SITEMANAGER=?"));
    q.PrepareSQL();
    q.SetParamString(1, m_request.userID);
    q.Execute();
    while (q.Fetch()) {
        const QString member = q.GetFieldString(5);
        if (!members.contains(member))
            members.append(member);
    }
    q.CloseQuery();
    return members;
}

// "(c1 = ? OR c2 = ? ...)" once for the user and once for each site member,
// with the values to bind in order.
QString personClauses(const QStringList& columns, const QStringList& persons, QStringList& params)
{
    // Example: columns {A, B} and persons {u, m} give ((A = ? OR B = ?) OR (A = ? OR B = ?)) and
    // append u, u, m, m to params, matching the placeholders left to right. openSheqItems passes
    // the user first, so persons is not empty there.
    QStringList clauses;
    for (const QString& person : persons) {
        QStringList tests;
        for (const QString& column : columns) {
            tests.append(column + QStringLiteral(" = ?"));
            params.append(person);
        }
        clauses.append(QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    return QLatin1Char('(') + clauses.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Rows of an event table whose responsible person is the user.
int CountRun::countResponsible(const QString& select, const QStringList& columns, const QString& tail,
                               const QStringList& persons,
                               const std::function<QString(const TJUVAQuery&)>& responsible)
{
    // The WHERE clause fetches rows naming the user or a managed-site member in any listed column,
    // but a row counts only when responsible picks out exactly the user's ID.
    QStringList params;
    const QString sql = select + personClauses(columns, persons, params) + tail;
    TJUVAQuery& q = m_q1;
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < params.size(); ++i)
        q.SetParamString(i + 1, params.at(i));
    q.Execute();
    int n = 0;
    while (q.Fetch()) {
        if (responsible(q) == m_request.userID)
            ++n;
    }
    q.CloseQuery();
    return n;
}

// A defined reminder: its number from column 1 (0 when not numeric) and its trimmed type from
// column 8.
struct Reminder
{
    int number = 0;
    QString type;
};

// Rule hits of the user's defined reminders in the week.
int CountRun::reminderHits(const QString& reminderSql, bool training, const TWeekTable& week)
{
    // The whole reminder list is read and m_q1 closed before any rule query runs on m_q2.
    QList<Reminder> reminders;
    {
        TJUVAQuery& q = m_q1;
        q.CloseQuery();
        q.SetSQLText(reminderSql);
        q.PrepareSQL();
        q.SetParamString(1, m_request.userID);
        q.Execute();
        while (q.Fetch())
            reminders.append({q.GetFieldString(1).toInt(), q.GetFieldString(8).trimmed()});
        q.CloseQuery();
    }
    int hits = 0;
    TJUVAQuery& q = m_q2;
    for (const Reminder& r : reminders) {
        // training picks the set of rule tables the type is looked up in; a type with no table
        // adds nothing.
        const FrequencyRules::RuleTable* table = FrequencyRules::TableFor(r.type, training);
        if (!table)
            continue;
        q.CloseQuery();
        // Table and key column names come from the rule table into the text; only the reminder
        // number is bound.
        q.SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE %2=?")
                         .arg(QLatin1String(table->table), QLatin1String(table->keyColumn)));
        q.PrepareSQL();
        q.SetParamInteger(1, r.number);
        q.Execute();
        while (q.Fetch()) {
            const FrequencyRules::Rule rule = FrequencyRules::ReadRule(q, *table);
            // Each rule is tested on all seven days: if RuleHits answers 1 on Monday and Thursday
            // and 0 elsewhere, that rule adds 2.
            for (int k = 1; k <= 7; ++k)
                hits += FrequencyRules::RuleHits(table->kind, rule, week.date(k));
        }
        q.CloseQuery();
    }
    return hits;
}

// Keeps the first ten characters, turns dashes into slashes and parses with
// DateFormats::ShortDate; text that does not fit gives an invalid QDate, which CourseWarns treats
// as no warning.
QDate readDate(const QString& text)
{
    QString t = text.trimmed().left(10);
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    return QDate::fromString(t, DateFormats::ShortDate);
}

// A statement of a timer on its own connection; failures answer fallback.
template <class Result>
Result onConnection(TJUVAConnection& connection, Result fallback, const std::function<Result(TJUVAQuery&)>& work)
{
    // A fresh query on the given connection, apart from any CountRun's queries; a DatabaseError is
    // swallowed and the fallback answered without a message.
    TJUVAQuery q;
    q.DBConnection = &connection;
    try {
        return work(q);
    } catch (const DatabaseError&) {
        return fallback;
    }
}

void CountRun::unread()
{
    // Unlike guardedCount, a failure here leaves m_out.unread at its earlier value rather than 0.
    try {
        m_out.unread = countOf(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE ReadUsr = ?"), {m_request.userID});
    } catch (const DatabaseError& e) {
        fail(QStringLiteral("Fatal ODBC error fetching NoUnrd"), e);
    }
}

void CountRun::pendingDasChecks()
{
    // Reset first, so a user with no committee row, or a failed lookup, ends with 0; a failed
    // lookup records no message and leaves the committee as it was.
    m_out.pendingDas = 0;
    try {
        TJUVAQuery& q = m_q1;
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT Comm FROM J_USRCOM_V4 WHERE TheUserid = ?"));
        q.PrepareSQL();
        q.SetParamString(1, m_request.userID);
        q.Execute();
        const bool member = q.Fetch();
        if (member)
            m_out.committee = q.GetFieldString(1);
        q.CloseQuery();
        if (!member)
            return;
    } catch (const DatabaseError&) {
        m_q1.CloseQuery();
        return; // no committee: nothing to vote on
    }
    m_out.pendingDas = guardedCount(QStringLiteral("J_DAS"), [this] {
        return countOf(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4 DC, J_DAS_V4 D "
                                      "WHERE D.ReqNo = DC.ReqNo AND DC.TheUserid = ? AND DC.Status = 0"),
                       {m_request.userID});
    });
}

void CountRun::rejectedDrafts()
{
    m_out.rejectedDrafts = guardedCount(QStringLiteral("J_DASDraft"), [this] {
        return countOf(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4 "
                                      "WHERE TheUserid = ? AND FromReqNo IS NOT NULL AND FromReqNo > 0"),
                       {m_request.userID});
    });
}

void CountRun::expiredDocuments()
{
    m_out.expired = guardedCount(QStringLiteral("Expiry"), [this] {
        // RunExpiredDocuments leaves the COUNT(*) statement executed on m_q1; this fetches its one
        // row and closes it.
        RunExpiredDocuments(m_q1, QStringLiteral("COUNT(*)"), m_request.userID);
        const int n = m_q1.Fetch() ? m_q1.GetFieldInteger(1) : 0;
        m_q1.CloseQuery();
        return n;
    });
}

void CountRun::pendingForms()
{
    m_out.pendingForms = guardedCount(QStringLiteral("J_PROC_FORMS_USERS"), [this] {
        // WaitingFormsFrom() supplies the FROM and WHERE text with one placeholder, bound to the
        // user's ID.
        return countOf(QStringLiteral("SELECT COUNT(*)") + WaitingFormsFrom(), {m_request.userID});
    });
}

void CountRun::openSheqItems()
{
    // Reset first, so a failure anywhere below leaves 0 and drops counts gathered before it.
    m_out.openEvents = 0;
    try {
        TJUVAQuery& q = m_q1;
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM M_MODULE_V4"));
        q.PrepareSQL();
        q.Execute();
        const bool row = q.Fetch();
        // Only the first row is read: Y in column 1 turns the event module on, Y in column 4, when
        // present, the training module; with no row the table counts as read with both off.
        m_out.moduleTableRead = true;
        m_out.eventModuleOn = row && q.GetFieldString(1) == QLatin1String("Y");
        m_out.trainingModuleOn = row && q.GetFieldCount() >= 4 && q.GetFieldString(4) == QLatin1String("Y");
        q.CloseQuery();
    } catch (const DatabaseError&) {
        m_q1.CloseQuery();
        // A failed read clears all three flags silently, so CountAll then skips the future
        // training count.
        m_out.moduleTableRead = m_out.eventModuleOn = m_out.trainingModuleOn = false;
        return;
    }

    // table follows the stage running, so a failure message names the table whose query failed; it
    // starts at M_SITE for the member lookup.
    QString table = QStringLiteral("M_SITE");
    try {
        const QStringList persons = QStringList {m_request.userID} + managedSiteMembers();
        const QString notDeleted = QStringLiteral(" AND (ISDEL = 'N' OR ISDEL = '')");
        // The open items are counted whether or not eventModuleOn is set; ISDEL N or empty marks a
        // live row.
        int n = 0;
        table = QStringLiteral("M_AUDIT");
        n += countResponsible(QStringLiteral("SELECT STATUS, Auditee, ActionPerson, ApprovalManager FROM M_AUDIT WHERE "),
                              {QStringLiteral("Auditee"), QStringLiteral("ActionPerson"), QStringLiteral("ApprovalManager")},
                              notDeleted, persons, [](const TJUVAQuery& r) {
                                  return AuditResponsible(r.GetFieldString(1), r.GetFieldString(2), r.GetFieldString(3),
                                                          r.GetFieldString(4));
                              });
        table = QStringLiteral("M_COMPLAINT");
        n += countResponsible(QStringLiteral("SELECT STATUS, OfficialInCharge, InsidentInvestigator FROM M_COMPLAINT WHERE "),
                              {QStringLiteral("InsidentInvestigator"), QStringLiteral("OfficialInCharge")}, notDeleted,
                              persons, [](const TJUVAQuery& r) {
                                  return CaseResponsible(r.GetFieldString(1), r.GetFieldString(2), r.GetFieldString(3));
                              });
        table = QStringLiteral("M_INSIDENT1");
        n += countResponsible(QStringLiteral("SELECT STATUS, OfficialInCharge, Investigator FROM M_INSIDENT1 WHERE "),
                              {QStringLiteral("Investigator"), QStringLiteral("OfficialInCharge")}, notDeleted, persons,
                              [](const TJUVAQuery& r) {
                                  return CaseResponsible(r.GetFieldString(1), r.GetFieldString(2), r.GetFieldString(3));
                              });
        table = QStringLiteral("M_INSURANCE1");
        n += countResponsible(
            QStringLiteral("SELECT i1.STATUS, i2.OfficialInCharge, i3.NegNameID, i3.NoNegNameID, i2.Investigator "
                           "FROM M_INSURANCE1 i1, M_INSURANCE2 i2, M_INSURANCE3 i3 "
                           "WHERE i1.INSURANCE_ID = i2.INSURANCE_ID AND i1.INSURANCE_ID = i3.INSURANCE_ID AND "),
            {QStringLiteral("i2.Investigator"), QStringLiteral("i2.OfficialInCharge"), QStringLiteral("i3.NegNameID"),
             QStringLiteral("i3.NoNegNameID")},
            QStringLiteral(" AND (i1.ISDEL = 'N' OR i1.ISDEL = '')"), persons, [](const TJUVAQuery& r) {
                return InsuranceResponsible(r.GetFieldString(1), r.GetFieldString(2), r.GetFieldString(3),
                                            r.GetFieldString(4), r.GetFieldString(5));
            });
        m_out.openEvents = n;
    } catch (const DatabaseError& e) {
        fail(QStringLiteral("Error getting count from ") + table, e);
    }
}

void CountRun::futureTraining()
{
    // Counts the user's future courses for which CourseWarns holds with the request's notify
    // period and day.
    m_out.futureTraining = guardedCount(QStringLiteral("M_TRAIN_FUTURE"), [this] {
        TJUVAQuery& q = m_q1;
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT WarnDate, CourseDate FROM M_TRAIN_FUTURE WHERE TrainUserID = ?"));
        q.PrepareSQL();
        q.SetParamString(1, m_request.userID);
        q.Execute();
        int n = 0;
        while (q.Fetch()) {
            if (CourseWarns(q.GetFieldString(1), q.GetFieldString(2), m_request.trainNotifyPeriod, m_request.today))
                ++n;
        }
        q.CloseQuery();
        return n;
    });
}

void CountRun::frequencyReminders(const QDate& day)
{
    // The week is stored before counting, so it is kept even when the count fails; hits are stored
    // raw and CountAll halves them.
    m_out.week = TWeekTable::For(day);
    m_out.frequency = guardedCount(QStringLiteral("J_FREQUENCY_V4"), [this] {
        return reminderHits(QStringLiteral("SELECT * FROM J_FREQUENCY_V4 WHERE TheUserID = ? AND FREQDEFINED = 'Y'"),
                            false, m_out.week);
    });
}

void CountRun::trainingReminders(const QDate& day)
{
    m_out.trainingWeek = TWeekTable::For(day);
    m_out.trainingFrequency = guardedCount(QStringLiteral("M_TRAIN_COMPULSARY"), [this] {
        return reminderHits(QStringLiteral("SELECT * FROM M_TRAIN_COMPULSARY WHERE TrainUserID = ? AND FREQDEFINED = 'Y'"),
                            true, m_out.trainingWeek);
    });
}

// One count of the session's user on connection 1, taken into the session's
// counters at once.
void countNow(const QDate& today, const std::function<void(CountRun&)>& count)
{
    // Starting from the current globals means Apply writes every other counter back unchanged;
    // only the fields the chosen count sets differ.
    CountResult result = CountResult::Current();
    CountRun run(DataWrapper->Connection(1), CountRequest::Current(today), result);
    count(run);
    result.Apply();
}

} // namespace

CountRequest CountRequest::Current(const QDate& today)
{
    // Without the global parameters, unread and frequency counts are off and the notify period is
    // 0.
    if (!GlobalParms)
        return {CurrentUserID, false, false, 0, today};
    return {CurrentUserID, GlobalParms->ShowRead.Value, GlobalParms->Freq.Value, GlobalParms->TrainNotifyPeriod, today};
}

CountResult CountResult::Current()
{
    CountResult r;
    r.unread = UnreadCount;
    r.pendingDas = PendingDasCount;
    r.rejectedDrafts = RejectedDraftCount;
    r.expired = ExpiredDocCount;
    r.pendingForms = PendingFormsCount;
    r.openEvents = OpenEventCount;
    r.futureTraining = FutureTrainingCount;
    r.frequency = FrequencyCount;
    r.trainingFrequency = TrainingFrequencyCount;
    r.committee = CurrentUserCommittee;
    r.moduleTableRead = ModuleTableRead;
    r.eventModuleOn = EventModuleOn;
    r.trainingModuleOn = TrainingModuleOn;
    r.week = WeekTable;
    r.trainingWeek = TrainingWeekTable;
    return r;
}

void CountResult::Apply() const
{
    UnreadCount = unread;
    PendingDasCount = pendingDas;
    RejectedDraftCount = rejectedDrafts;
    ExpiredDocCount = expired;
    PendingFormsCount = pendingForms;
    OpenEventCount = openEvents;
    FutureTrainingCount = futureTraining;
    FrequencyCount = frequency;
    TrainingFrequencyCount = trainingFrequency;
    CurrentUserCommittee = committee;
    ModuleTableRead = moduleTableRead;
    EventModuleOn = eventModuleOn;
    TrainingModuleOn = trainingModuleOn;
    WeekTable = week;
    TrainingWeekTable = trainingWeek;
    // Each failure gets its own error box with no parent, after all values are written.
    for (const QString& failure : failures)
        MessageBox::error(nullptr, failure);
}

bool CountResult::DashboardAsked() const
{
    // Rejected drafts, expired documents and pending forms are not in the sum: a user with only 3
    // expired documents gives false.
    return unread + pendingDas + frequency + futureTraining + openEvents + trainingFrequency > 0;
}

void CountUnread()
{
    countNow(Clock::today(), [](CountRun& run) { run.unread(); });
}

void CountPendingDasChecks()
{
    countNow(Clock::today(), [](CountRun& run) { run.pendingDasChecks(); });
}

void CountRejectedDrafts()
{
    countNow(Clock::today(), [](CountRun& run) { run.rejectedDrafts(); });
}

void RunExpiredDocuments(TJUVAQuery& q, const QString& columns, const QString& userID, const QString& orderBy)
{
    // A document with a fixed shelf date that has passed, in the scope of a
    // committee of the user at its division, department, workflow or own
    // level (a wider level leaves the columns below it blank), and whose
    // expiry for this shelf date the user has not acknowledged.
    // The scope test is a count, not EXISTS: MariaDB turns EXISTS into a
    // semi-join whose order follows the tables' sampled statistics, and on
    // statistics not yet analysed it starts from every committee scope and
    // reads whole divisions (about a second on the benchmark database, where
    // this takes a tenth). A counted subquery keeps one plan: the expired
    // documents by their index, each one's scopes looked up.
    q.CloseQuery();
    // columns is the select list (COUNT(*) for the counter); ORDER BY is added only when orderBy
    // is not empty.
    q.SetSQLText(QStringLiteral("SELECT ") + columns
                 + QStringLiteral(
                     " FROM J_PROC_V4 p "
                     "WHERE p.ShelfDateStatic = 'Y' AND p.Shelf < ? "
                     "AND (SELECT COUNT(*) FROM J_DASCOM dc JOIN J_USRCOM_V4 uc ON uc.Comm = dc.Comm "
                     "  WHERE uc.TheUserID = ? AND dc.Div = p.Div AND ("
                     "    (COALESCE(RTRIM(dc.Dep), '') = '' AND COALESCE(RTRIM(dc.Wfl), '') = '' AND COALESCE(RTRIM(dc.FullKey), '') = '') "
                     " OR (dc.Dep = p.Dep AND COALESCE(RTRIM(dc.Wfl), '') = '' AND COALESCE(RTRIM(dc.FullKey), '') = '') "
                     " OR (dc.Dep = p.Dep AND dc.Wfl = p.Wfl AND COALESCE(RTRIM(dc.FullKey), '') = '') "
                     " OR (dc.Dep = p.Dep AND dc.Wfl = p.Wfl AND dc.FullKey = p.FullKey))) > 0 "
                     "AND NOT EXISTS (SELECT 1 FROM J_USER_EXPIRY ue "
                     "  WHERE ue.FullKey = p.FullKey AND ue.ExpiryDate = p.Shelf AND ue.TheUserID = ?)")
                 + (orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy));
    // The statement is left executed: the caller fetches the rows and closes q.
    q.PrepareSQL();
    // Parameter 1 is the current date and time to the second; 2 and 3 are the user's ID for the
    // committee and acknowledgement tests.
    const QDateTime now = Clock::now();
    q.SetParamDateTime(1, TDateTimeParts {quint16(now.date().year()), quint16(now.date().month()),
                                          quint16(now.date().day()), quint16(now.time().hour()),
                                          quint16(now.time().minute()), quint16(now.time().second()), 0});
    q.SetParamString(2, userID);
    q.SetParamString(3, userID);
    q.Execute();
}

void CountExpiredDocuments()
{
    countNow(Clock::today(), [](CountRun& run) { run.expiredDocuments(); });
}

void CountPendingForms()
{
    countNow(Clock::today(), [](CountRun& run) { run.pendingForms(); });
}

QString FormsTurnCondition()
{
    // A user's row is due when its Status is 0 on a form with Status above 0, and it is first in
    // sequence or rows at the previous Seq exist, none with a Status other than 1. Example: at Seq
    // 3, a Seq 2 row with Status 1 lets it through; no Seq 2 row, or one with Status 0 or NULL,
    // blocks it.
    return QStringLiteral("(jpfu.Status = 0 AND jpf.Status > 0 AND (jpfu.Seq = 1 OR ("
                          "EXISTS (SELECT 1 FROM J_PROC_FORMS_USERS before1 "
                          "  WHERE before1.FORMS_ID = jpfu.FORMS_ID AND before1.Seq = jpfu.Seq - 1) "
                          "AND NOT EXISTS (SELECT 1 FROM J_PROC_FORMS_USERS before2 "
                          "  WHERE before2.FORMS_ID = jpfu.FORMS_ID AND before2.Seq = jpfu.Seq - 1 "
                          "  AND (before2.Status IS NULL OR before2.Status <> 1)))))");
}

QString WaitingFormsFrom(const QString& joins)
{
    // joins go between FROM and WHERE; the caller supplies the select list and binds the
    // placeholder to the user's ID.
    return QStringLiteral(" FROM J_PROC_FORMS jpf ") + joins
        + QStringLiteral(" WHERE jpf.Status > 0 AND EXISTS (SELECT 1 FROM J_PROC_FORMS_USERS jpfu "
                         "WHERE jpfu.FORMS_ID = jpf.FORMS_ID AND jpfu.TheUserID = ? AND ")
        + FormsTurnCondition() + QStringLiteral(")");
}

QString AuditResponsible(const QString& status, const QString& auditee, const QString& actionPerson,
                         const QString& approvalManager)
{
    // Captured audits rest with the auditee; in work with the approval manager when named, else
    // the action person, and the auditee while no action person is set; other statuses give an
    // empty name.
    if (status == QLatin1String("CAPTURED"))
        return auditee;
    if (status == QLatin1String("WORK PROG")) {
        if (actionPerson.isEmpty())
            return auditee;
        return approvalManager.isEmpty() ? actionPerson : approvalManager;
    }
    return QString();
}

QString CaseResponsible(const QString& status, const QString& officialInCharge, const QString& investigator)
{
    // Captured cases rest with the investigator; in work with the official in charge, or the
    // investigator while none is named; other statuses give an empty name.
    if (status == QLatin1String("CAPTURED"))
        return investigator;
    if (status == QLatin1String("WORK PROG"))
        return officialInCharge.isEmpty() ? investigator : officialInCharge;
    return QString();
}

QString InsuranceResponsible(const QString& status, const QString& officialInCharge, const QString& negName,
                             const QString& noNegName, const QString& investigator)
{
    // In work: no official gives the investigator, an official but no negName gives the official,
    // and with both filled the name is noNegName when set, else negName.
    if (status == QLatin1String("CAPTURED"))
        return investigator;
    if (status == QLatin1String("WORK PROG")) {
        if (officialInCharge.isEmpty())
            return investigator;
        if (negName.isEmpty())
            return officialInCharge;
        return noNegName.isEmpty() ? negName : noNegName;
    }
    return QString();
}

void CountOpenSheqItems()
{
    countNow(Clock::today(), [](CountRun& run) { run.openSheqItems(); });
}

bool CourseWarns(const QString& warnDate, const QString& courseDate, int notifyPeriod, const QDate& today)
{
    const QDate course = readDate(courseDate);
    const QDate warn = readDate(warnDate);
    // Unreadable dates, or a course already before today, give no warning.
    if (!course.isValid() || !warn.isValid() || course < today)
        return false;
    // The warning starts notifyPeriod days before the warn date, only within its month: warn on
    // the 20th with period 5 starts on the 15th; warn on the 3rd with period 5 gives day -2, so it
    // starts on the warn date.
    const int day = warn.day() - notifyPeriod;
    const QDate from = day >= 1 && day <= warn.daysInMonth() ? QDate(warn.year(), warn.month(), day) : warn;
    return today >= from;
}

void CheckFutureTraining()
{
    countNow(Clock::today(), [](CountRun& run) { run.futureTraining(); });
}

void CountFrequencyReminders(const QDate& day)
{
    countNow(day, [day](CountRun& run) { run.frequencyReminders(day); });
}

void CountTrainingReminders(const QDate& day)
{
    countNow(day, [day](CountRun& run) { run.trainingReminders(day); });
}

// Integer halving above 1: 0 and 1 stay, 4 and 5 both give 2.
int Halved(int hits)
{
    return hits > 1 ? hits / 2 : hits;
}

CountResult CountAll(TJUVAConnection& connection, const CountRequest& request, CountResult from)
{
    // from carries the previous values, so counts skipped below keep them; failures are cleared so
    // only this run's are shown.
    CountResult result = std::move(from);
    result.failures.clear();
    CountRun run(connection, request, result);
    if (request.showRead)
        run.unread();
    // openSheqItems runs before the training test below because it sets the module flags that test
    // reads.
    run.pendingDasChecks();
    run.rejectedDrafts();
    run.expiredDocuments();
    run.pendingForms();
    run.openSheqItems();
    if (result.moduleTableRead && result.trainingModuleOn)
        run.futureTraining();
    // Reset so that, with frequencies off, the reminder count is 0 rather than the previous one.
    result.frequency = 0;
    if (request.frequencies) {
        run.frequencyReminders(request.today);
        result.frequency = Halved(result.frequency);
    }
    // Training reminders run whatever the request or module flags say.
    run.trainingReminders(request.today);
    result.trainingFrequency = Halved(result.trainingFrequency);
    return result;
}

bool RunCounts(const QDate& today)
{
    // Counts on connection 1 from the current globals, writes them back and reports whether
    // anything the dashboard shows is waiting.
    const CountResult result = CountAll(DataWrapper->Connection(1), CountRequest::Current(today), CountResult::Current());
    result.Apply();
    return result.DashboardAsked();
}

int CountNewUnread(TJUVAConnection& connection, const QString& userID)
{
    // Only the user's rows not yet notified; 0 also when the query fails.
    return onConnection<int>(connection, 0, [&](TJUVAQuery& q) {
        q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE ReadUsr = ? AND Notified = 0"));
        q.PrepareSQL();
        q.SetParamString(1, userID);
        q.Execute();
        return q.Fetch() ? q.GetFieldInteger(1) : 0;
    });
}

bool MarkUnreadNotified(TJUVAConnection& connection, const QString& userID)
{
    return onConnection<bool>(connection, false, [&](TJUVAQuery& q) {
        // Marks every row of the user, not only those counted; false when the update fails.
        q.SetSQLText(QStringLiteral("UPDATE J_LATEST_V4 SET Notified = 1 WHERE ReadUsr = ?"));
        q.PrepareSQL();
        q.SetParamString(1, userID);
        q.Execute();
        return true;
    });
}

int CountNewRejectedRequests(TJUVAConnection& connection, const QString& userID)
{
    return onConnection<int>(connection, 0, [&](TJUVAQuery& q) {
        // The user's Status 3 requests with IsDel O not yet notified.
        q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4 WHERE TheUserid = ? AND Status = 3 "
                                    "AND IsDel = 'O' AND Notified = 0"));
        q.PrepareSQL();
        q.SetParamString(1, userID);
        q.Execute();
        return q.Fetch() ? q.GetFieldInteger(1) : 0;
    });
}

bool MarkRejectedNotified(TJUVAConnection& connection, const QString& userID)
{
    return onConnection<bool>(connection, false, [&](TJUVAQuery& q) {
        // Marks the user's Status 3 requests whatever their IsDel; false when the update fails.
        q.SetSQLText(QStringLiteral("UPDATE J_DAS_V4 SET Notified = 1 WHERE TheUserid = ? AND Status = 3"));
        q.PrepareSQL();
        q.SetParamString(1, userID);
        q.Execute();
        return true;
    });
}

} // namespace PendingWork

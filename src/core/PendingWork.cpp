#include "core/PendingWork.h"

#include <QList>

#include <functional>

#include "core/CurrentUser.h"
#include "core/FrequencyRules.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

int UnreadCount = 0;
int PendingDasCount = 0;
int RejectedDraftCount = 0;
int ExpiredDocCount = 0;
int PendingFormsCount = 0;
int OpenEventCount = 0;
int FutureTrainingCount = 0;
int FrequencyCount = 0;
int TrainingFrequencyCount = 0;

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

TWeekTable TWeekTable::For(const QDate& day)
{
    TWeekTable t;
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

QDate TWeekTable::date(int k) const
{
    const WeekDayRecord& r = (*this)[k];
    return QDate(r.Year, r.Month, r.Day);
}

namespace PendingWork {

namespace {
// Runs a statement that answers one count on query 1, the parameters bound
// in order; no row counts 0.
int countOf(const QString& sql, const QStringList& params)
{
    TJUVAQuery& q = DataWrapper->Query(1);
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

// A count that tells the user when it fails and leaves 0.
int guardedCount(const QString& table, const std::function<int()>& count)
{
    try {
        return count();
    } catch (const DatabaseError& e) {
        DataWrapper->Query(1).CloseQuery();
        DataWrapper->Query(2).CloseQuery();
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error getting count from ") + table));
        return 0;
    }
}

// The distinct values of column 5 of the sites the user manages, in the order read.
QStringList managedSiteMembers()
{
    QStringList members;
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM M_SITE WHERE SITEMANAGER=?"));
    q.PrepareSQL();
    q.SetParamString(1, CurrentUserID);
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
int countResponsible(const QString& select, const QStringList& columns, const QString& tail,
                     const QStringList& persons, const std::function<QString(const TJUVAQuery&)>& responsible)
{
    QStringList params;
    const QString sql = select + personClauses(columns, persons, params) + tail;
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < params.size(); ++i)
        q.SetParamString(i + 1, params.at(i));
    q.Execute();
    int n = 0;
    while (q.Fetch()) {
        if (responsible(q) == CurrentUserID)
            ++n;
    }
    q.CloseQuery();
    return n;
}

struct Reminder
{
    int number = 0;
    QString type;
};

// Rule hits of the user's defined reminders in the week.
int reminderHits(const QString& reminderSql, bool training, const TWeekTable& week)
{
    QList<Reminder> reminders;
    {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(reminderSql);
        q.PrepareSQL();
        q.SetParamString(1, CurrentUserID);
        q.Execute();
        while (q.Fetch())
            reminders.append({q.GetFieldString(1).toInt(), q.GetFieldString(8).trimmed()});
        q.CloseQuery();
    }
    int hits = 0;
    TJUVAQuery& q = DataWrapper->Query(2);
    for (const Reminder& r : reminders) {
        const FrequencyRules::RuleTable* table = FrequencyRules::TableFor(r.type, training);
        if (!table)
            continue;
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE %2=?")
                         .arg(QLatin1String(table->table), QLatin1String(table->keyColumn)));
        q.PrepareSQL();
        q.SetParamInteger(1, r.number);
        q.Execute();
        while (q.Fetch()) {
            const FrequencyRules::Rule rule = FrequencyRules::ReadRule(q, *table);
            for (int k = 1; k <= 7; ++k)
                hits += FrequencyRules::RuleHits(table->kind, rule, week.date(k));
        }
        q.CloseQuery();
    }
    return hits;
}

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
    TJUVAQuery q;
    q.DBConnection = &connection;
    try {
        return work(q);
    } catch (const DatabaseError&) {
        return fallback;
    }
}
} // namespace

void CountUnread()
{
    try {
        UnreadCount = countOf(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE ReadUsr = ?"), {CurrentUserID});
    } catch (const DatabaseError& e) {
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(nullptr, e.describe(QStringLiteral("Fatal ODBC error fetching NoUnrd")));
    }
}

void CountPendingDasChecks()
{
    PendingDasCount = 0;
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT Comm FROM J_USRCOM_V4 WHERE TheUserid = ?"));
        q.PrepareSQL();
        q.SetParamString(1, CurrentUserID);
        q.Execute();
        const bool member = q.Fetch();
        if (member)
            CurrentUserCommittee = q.GetFieldString(1);
        q.CloseQuery();
        if (!member)
            return;
    } catch (const DatabaseError&) {
        DataWrapper->Query(1).CloseQuery();
        return; // no committee: nothing to vote on
    }
    PendingDasCount = guardedCount(QStringLiteral("J_DAS"), [] {
        return countOf(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4 DC, J_DAS_V4 D "
                                      "WHERE D.ReqNo = DC.ReqNo AND DC.TheUserid = ? AND DC.Status = 0"),
                       {CurrentUserID});
    });
}

void CountRejectedDrafts()
{
    RejectedDraftCount = 0;
    RejectedDraftCount = guardedCount(QStringLiteral("J_DASDraft"), [] {
        return countOf(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4 "
                                      "WHERE TheUserid = ? AND FromReqNo IS NOT NULL AND FromReqNo > 0"),
                       {CurrentUserID});
    });
}

void RunExpiredDocuments(TJUVAQuery& q, const QString& columns, const QString& userID, const QString& orderBy)
{
    // A document with a fixed shelf date that has passed, in the scope of a
    // committee of the user at its division, department, workflow or own
    // level (a wider level leaves the columns below it blank), and whose
    // expiry for this shelf date the user has not acknowledged.
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT ") + columns
                 + QStringLiteral(
                     " FROM J_PROC_V4 p "
                     "WHERE p.ShelfDateStatic = 'Y' AND p.Shelf < ? "
                     "AND EXISTS (SELECT 1 FROM J_DASCOM dc JOIN J_USRCOM_V4 uc ON uc.Comm = dc.Comm "
                     "  WHERE uc.TheUserID = ? AND dc.Div = p.Div AND ("
                     "    (COALESCE(RTRIM(dc.Dep), '') = '' AND COALESCE(RTRIM(dc.Wfl), '') = '' AND COALESCE(RTRIM(dc.FullKey), '') = '') "
                     " OR (dc.Dep = p.Dep AND COALESCE(RTRIM(dc.Wfl), '') = '' AND COALESCE(RTRIM(dc.FullKey), '') = '') "
                     " OR (dc.Dep = p.Dep AND dc.Wfl = p.Wfl AND COALESCE(RTRIM(dc.FullKey), '') = '') "
                     " OR (dc.Dep = p.Dep AND dc.Wfl = p.Wfl AND dc.FullKey = p.FullKey))) "
                     "AND NOT EXISTS (SELECT 1 FROM J_USER_EXPIRY ue "
                     "  WHERE ue.FullKey = p.FullKey AND ue.ExpiryDate = p.Shelf AND ue.TheUserID = ?)")
                 + (orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy));
    q.PrepareSQL();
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
    ExpiredDocCount = 0;
    ExpiredDocCount = guardedCount(QStringLiteral("Expiry"), [] {
        TJUVAQuery& q = DataWrapper->Query(1);
        RunExpiredDocuments(q, QStringLiteral("COUNT(*)"), CurrentUserID);
        const int n = q.Fetch() ? q.GetFieldInteger(1) : 0;
        q.CloseQuery();
        return n;
    });
}

void CountPendingForms()
{
    PendingFormsCount = 0;
    PendingFormsCount = guardedCount(QStringLiteral("J_PROC_FORMS_USERS"), [] {
        return countOf(QStringLiteral("SELECT COUNT(*)") + WaitingFormsFrom(), {CurrentUserID});
    });
}

QString FormsTurnCondition()
{
    return QStringLiteral("(jpfu.Status = 0 AND jpf.Status > 0 AND (jpfu.Seq = 1 OR ("
                          "EXISTS (SELECT 1 FROM J_PROC_FORMS_USERS before1 "
                          "  WHERE before1.FORMS_ID = jpfu.FORMS_ID AND before1.Seq = jpfu.Seq - 1) "
                          "AND NOT EXISTS (SELECT 1 FROM J_PROC_FORMS_USERS before2 "
                          "  WHERE before2.FORMS_ID = jpfu.FORMS_ID AND before2.Seq = jpfu.Seq - 1 "
                          "  AND (before2.Status IS NULL OR before2.Status <> 1)))))");
}

QString WaitingFormsFrom(const QString& joins)
{
    return QStringLiteral(" FROM J_PROC_FORMS jpf ") + joins
        + QStringLiteral(" WHERE jpf.Status > 0 AND EXISTS (SELECT 1 FROM J_PROC_FORMS_USERS jpfu "
                         "WHERE jpfu.FORMS_ID = jpf.FORMS_ID AND jpfu.TheUserID = ? AND ")
        + FormsTurnCondition() + QStringLiteral(")");
}

QString AuditResponsible(const QString& status, const QString& auditee, const QString& actionPerson,
                         const QString& approvalManager)
{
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
    if (status == QLatin1String("CAPTURED"))
        return investigator;
    if (status == QLatin1String("WORK PROG"))
        return officialInCharge.isEmpty() ? investigator : officialInCharge;
    return QString();
}

QString InsuranceResponsible(const QString& status, const QString& officialInCharge, const QString& negName,
                             const QString& noNegName, const QString& investigator)
{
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
    OpenEventCount = 0;
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM M_MODULE_V4"));
        q.PrepareSQL();
        q.Execute();
        const bool row = q.Fetch();
        ModuleTableRead = true;
        EventModuleOn = row && q.GetFieldString(1) == QLatin1String("Y");
        TrainingModuleOn = row && q.GetFieldCount() >= 4 && q.GetFieldString(4) == QLatin1String("Y");
        q.CloseQuery();
    } catch (const DatabaseError&) {
        DataWrapper->Query(1).CloseQuery();
        ModuleTableRead = EventModuleOn = TrainingModuleOn = false;
        return;
    }

    QString table = QStringLiteral("M_SITE");
    try {
        const QStringList persons = QStringList {CurrentUserID} + managedSiteMembers();
        const QString notDeleted = QStringLiteral(" AND (ISDEL = 'N' OR ISDEL = '')");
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
        OpenEventCount = n;
    } catch (const DatabaseError& e) {
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error getting count from ") + table));
    }
}

bool CourseWarns(const QString& warnDate, const QString& courseDate, int notifyPeriod, const QDate& today)
{
    const QDate course = readDate(courseDate);
    const QDate warn = readDate(warnDate);
    if (!course.isValid() || !warn.isValid() || course < today)
        return false;
    const int day = warn.day() - notifyPeriod;
    const QDate from = day >= 1 && day <= warn.daysInMonth() ? QDate(warn.year(), warn.month(), day) : warn;
    return today >= from;
}

void CheckFutureTraining()
{
    FutureTrainingCount = 0;
    FutureTrainingCount = guardedCount(QStringLiteral("M_TRAIN_FUTURE"), [] {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT WarnDate, CourseDate FROM M_TRAIN_FUTURE WHERE TrainUserID = ?"));
        q.PrepareSQL();
        q.SetParamString(1, CurrentUserID);
        q.Execute();
        const QDate today = Clock::today();
        int n = 0;
        while (q.Fetch()) {
            if (CourseWarns(q.GetFieldString(1), q.GetFieldString(2), GlobalParms->TrainNotifyPeriod, today))
                ++n;
        }
        q.CloseQuery();
        return n;
    });
}

void CountFrequencyReminders(const QDate& day)
{
    WeekTable = TWeekTable::For(day);
    FrequencyCount = 0;
    FrequencyCount = guardedCount(QStringLiteral("J_FREQUENCY_V4"), [] {
        return reminderHits(QStringLiteral("SELECT * FROM J_FREQUENCY_V4 WHERE TheUserID = ? AND FREQDEFINED = 'Y'"),
                            false, WeekTable);
    });
}

void CountTrainingReminders(const QDate& day)
{
    TrainingWeekTable = TWeekTable::For(day);
    TrainingFrequencyCount = 0;
    TrainingFrequencyCount = guardedCount(QStringLiteral("M_TRAIN_COMPULSARY"), [] {
        return reminderHits(QStringLiteral("SELECT * FROM M_TRAIN_COMPULSARY WHERE TrainUserID = ? AND FREQDEFINED = 'Y'"),
                            true, TrainingWeekTable);
    });
}

int Halved(int hits)
{
    return hits > 1 ? hits / 2 : hits;
}

bool RunCounts(const QDate& today)
{
    if (GlobalParms->ShowRead.Value)
        CountUnread();
    CountPendingDasChecks();
    CountRejectedDrafts();
    CountExpiredDocuments();
    CountPendingForms();
    CountOpenSheqItems();
    if (ModuleTableRead && TrainingModuleOn)
        CheckFutureTraining();
    FrequencyCount = 0;
    if (GlobalParms->Freq.Value) {
        CountFrequencyReminders(today);
        FrequencyCount = Halved(FrequencyCount);
    }
    CountTrainingReminders(today);
    TrainingFrequencyCount = Halved(TrainingFrequencyCount);
    return UnreadCount + PendingDasCount + FrequencyCount + FutureTrainingCount + OpenEventCount
        + TrainingFrequencyCount
        > 0;
}

int CountNewUnread(TJUVAConnection& connection, const QString& userID)
{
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
        q.SetSQLText(QStringLiteral("UPDATE J_DAS_V4 SET Notified = 1 WHERE TheUserid = ? AND Status = 3"));
        q.PrepareSQL();
        q.SetParamString(1, userID);
        q.Execute();
        return true;
    });
}

} // namespace PendingWork
